#pragma once
// Lesson notices on their way to the lesson view: each is copied into a block of its own and
// posted to the view's window as WM_COMMAND 1027 with the block as lParam, so that it is
// handled on the UI thread after the notification that caused it has returned to the host.

#include "platform/sys/MessageTarget.h"
#include "player/PlayerContract.h"

#include <memory>

namespace lesson {

/// One posted notice: its code and a copy of the message.
struct NoticeBlock {
  int code;
  tagMPMSG message;
};

/// Posts the notice to `window`; the block is freed at once when the post fails (FALSE).
/// [UI thread]
BOOL PostNoticeBlock(sys::HWND window, int code, const tagMPMSG& message);

/// Takes over the block of a posted notice (lParam of WM_COMMAND 1027). [UI thread]
std::unique_ptr<NoticeBlock> TakeNoticeBlock(LPARAM lParam);

} // namespace lesson
