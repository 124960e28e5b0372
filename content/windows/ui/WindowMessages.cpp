#include "content/windows/ui/WindowMessages.h"

#include "platform/sys/RegisteredMessage.h"

namespace windows {

UINT ZolmButtonMessage() {
  static const UINT message = sys::RegisterWindowMessage("ZOLM_BUTTON_MSG");
  return message;
}

UINT ZolmSkinUpdateMessage() {
  static const UINT message = sys::RegisterWindowMessage("ZOLM_SKIN_UPDATE_MSG");
  return message;
}

} // namespace windows
