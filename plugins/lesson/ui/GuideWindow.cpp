/*
 * Links two toggle buttons with the lesson guide in both directions: a click passes through
 * OnButton into the guide, and Sync copies the button states the guide then reports back to the
 * widgets. Sync, OnButton and the destructor reach the guide under the document's lesson lock.
 * Commands that arrive through m_commands end in OnCommand, which calls the player without taking
 * that lock.
 */
#include "plugins/lesson/ui/GuideWindow.h"

#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/CGuide.h"
#include "plugins/lesson/LessonIds.h"

#include <QPainter>

namespace lesson {

void ApplyButtonState(CRgnBtn& button, const ButtonState& state) {
  if (auto* toggle = dynamic_cast<CRgnPushButton*>(&button)) toggle->SetChecked(state.checked);
  if (state.disabled) button.Disable();
  else button.Enable();
  button.SetToolTip(state.toolTip ? LessonString(state.toolTip) : nullptr);
}

GuideWindow::GuideWindow(CEKB_Doc& document, CGuide& guide, QWidget* parent)
    : QWidget(parent), m_doc(document), m_guide(guide),
      m_commands(this, [this](UINT command) { OnCommand(command); }) {
  m_guide.SetWindow(m_commands.Window());
}

GuideWindow::~GuideWindow() {
  // Members are destroyed after this body, so the guide loses the handle while m_commands still
  // exists.
  sys::CriticalSectionLock hold(m_doc.LessonLock());
  m_guide.SetWindow(nullptr);
  if (m_doc.IsConnected()) m_guide.LampsOff();
}

BOOL GuideWindow::Create() {
  auto click = [this](UINT command) { OnButton(command); };
  if (!m_timing.Create(this, "CRgnPushButton") || !m_keys.Create(this, "CRgnPushButton")) return FALSE;
  if (!m_timing.SetShape(0, 0, click, kStripButtonShape, 4, 0, kCmdTimingButton, 5001, kFourLooks, 1) ||
      !m_keys.SetShape(49, 0, click, kStripButtonShape, 4, 0, kCmdKeysButton, 5002, kFourLooks, 1))
    return FALSE;
  m_timing.ShowButton();
  m_keys.ShowButton();
  Sync();
  return TRUE;
}

void GuideWindow::Sync() {
  sys::CriticalSectionLock hold(m_doc.LessonLock());
  ApplyButtonState(m_timing, m_guide.TimingButton());
  ApplyButtonState(m_keys, m_guide.KeysButton());
}

void GuideWindow::OnButton(UINT command) {
  {
    // The block releases the lock before Poll, so that a play command handled there reaches the
    // player unlocked. The checked state is stored first because OnModeButton is given only the
    // command.
    sys::CriticalSectionLock hold(m_doc.LessonLock());
    CRgnPushButton& button = command == kCmdTimingButton ? m_timing : m_keys;
    m_guide.SetButtonChecked(command, button.IsChecked());
    m_guide.OnModeButton(command);
  }
  Sync();
  m_commands.Poll();  // a resume asked for by the mode change
}

void GuideWindow::OnCommand(UINT command) {
  // Without the lesson lock: the player may wait for its transport thread.
  if (command == kCmdPlay) m_doc.PlayerAccess().Play();
  else if (command == kCmdStop) m_doc.PlayerAccess().Stop();
}

void GuideWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(93, 101, 118));
}

} // namespace lesson
