#include "plugins/lesson/LessonNotice.h"

#include "plugins/lesson/LessonIds.h"

namespace lesson {

BOOL PostNoticeBlock(sys::HWND window, int code, const tagMPMSG& message) {
  auto block = std::make_unique<NoticeBlock>(NoticeBlock{code, message});
  if (!sys::PostMessage(window, WM_COMMAND, kCmdNotice, reinterpret_cast<LPARAM>(block.get())))
    return FALSE;  // the block goes with `block`
  block.release();  // the receiver takes it over with TakeNoticeBlock
  return TRUE;
}

std::unique_ptr<NoticeBlock> TakeNoticeBlock(LPARAM lParam) {
  return std::unique_ptr<NoticeBlock>(reinterpret_cast<NoticeBlock*>(lParam));
}

} // namespace lesson
