#include "pluginhost/ui/CommandFailure.h"

#include "platform/sys/MessageBox.h"
#include "pluginhost/clients/CPluginWrapper.h"

namespace pluginui {

void ShowCommandFailure() {
  sys::MessageBox(pluginclients::kIdpCommandFailure, "The command failed.", "Zolm", sys::MB_OK);
}

} // namespace pluginui
