// CEKB_View: the lesson notices, played notes for the size dialog, and the view's end.
#include "plugins/lesson/ui/CEKB_View.h"

#include "platform/qtwindow/WindowHandle.h"
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/LessonNotice.h"
#include "plugins/lesson/ui/GradeWindow.h"
#include "plugins/lesson/ui/GuideWindow.h"
#include "plugins/lesson/ui/KeyboardSizeDialog.h"
#include "plugins/lesson/ui/NoteNumberDialog.h"
#include "plugins/lesson/ui/PartSetupWindow.h"

#include <QCoreApplication>

namespace lesson {

namespace {

constexpr DWORD kInsertionFlag = 0x20000;
constexpr DWORD kPartTrackChanges = 0x40000 | 0x80000;

} // namespace

CEKB_View::~CEKB_View() {
  if (m_doc && m_created) m_doc->SetView(nullptr);
  // Notices still queued are taken out and their blocks freed, unhandled.
  m_destroying = true;
  QCoreApplication::sendPostedEvents(this, qtwindow::MessageEvent::EventType());
}

void CEKB_View::PostNotice(int code, const tagMPMSG& message) {
  if (!m_handle || !Connected()) return;
  PostNoticeBlock(m_handle, code, message);
}

void CEKB_View::PassNoteToDialog(const tagMPEVENT& event) {
  const sys::HWND dialog = m_sizeDialog.load();
  if (!dialog) return;
  const WPARAM type = IsKeyPress(event) ? kNotePressed : kNoteReleased;
  sys::PostMessage(dialog, kNoteMessage, type, event.byPost1);
}

bool CEKB_View::event(QEvent* event) {
  if (event->type() != qtwindow::MessageEvent::EventType()) return CBaseView::event(event);
  const auto* message = static_cast<qtwindow::MessageEvent*>(event);
  if (message->message != WM_COMMAND) return true;
  if (message->wParam == kCmdNotice) {
    const std::unique_ptr<NoticeBlock> block = TakeNoticeBlock(message->lParam);
    if (block && !m_destroying) HandleNotice(block->code, block->message);
    return true;
  }
  if (!m_destroying && m_created) OnCommand(static_cast<UINT>(message->wParam));
  return true;
}

bool CEKB_View::NoticeFilter(int code, const tagMPMSG& message) {
  switch (code) {
  case 2: case 3: case 6: case 7: case 8: case 9: case 10: case 13: case 17: case 18: case 19:
  case 20: case 21:
    return true;
  case 12:
  case 15:
  case 16: {
    if (!Connected()) return false;
    const DWORD track = code != 12 && (message.dwFlags & kInsertionFlag) ? message.DstId.dwTrackID
                                                                        : message.SrcId.dwTrackID;
    _MPTRACKINFO info{};
    return m_access->FindTrackById(track, &info) && m_doc->IsPartTrackNumber(info.dwTrackNumber);
  }
  case 14: return (message.dwFlags & kPartTrackChanges) != 0;
  default: return false;
  }
}

void CEKB_View::HandleNotice(int code, const tagMPMSG& message) {
  if (!m_created || !NoticeFilter(code, message)) return;
  m_doc->CheckThruFor(code);
  UpdateViewButtons(code);
  m_partSetup.OnLessonNotify(code, message);
  m_partSetupWindow->Sync();
  m_doc->NotifyComponents(code, message);
  m_guideWindow->Sync();
  m_gradeWindow->Sync();
}

void CEKB_View::UpdateViewButtons(int code) {
  if (code != 2 && code != 3) return;
  m_displayButton.Enable();
  m_setupButton.Enable();
  m_displayButton.SetToolTip(LessonString(kStrDisplay));
  m_setupButton.SetToolTip(LessonString(kStrSetup));
  if (code == 2) {
    m_displayButton.RemoveToolTip();
    m_setupButton.Disable();
    m_setupButton.RemoveToolTip();
  }
  if (!Connected()) {
    m_displayButton.Disable();
    m_setupButton.Disable();
    m_displayButton.RemoveToolTip();
    m_setupButton.RemoveToolTip();
  }
}

} // namespace lesson
