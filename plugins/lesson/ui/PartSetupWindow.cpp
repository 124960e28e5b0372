/*
 * Builds three toggle buttons from a table and keeps them in step with the part set-up. A click
 * goes through OnButton to the set-up, and Sync then copies the resulting states back, so that the
 * set-up has the last word on what is shown.
 */
#include "plugins/lesson/ui/PartSetupWindow.h"

#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/ui/GuideWindow.h"

#include <QPainter>

namespace lesson {

namespace {

struct ButtonSpec {
  const char* name;
  int x;
  UINT command;
  UINT picture;
};
// The rows must stay in command order, since OnButton subtracts the first command to get the
// index. The pictures are 48 pixels wide, so steps of 49 leave a one-pixel gap.
constexpr ButtonSpec kButtons[kPartButtonCount] = {
    {"BtnMelody", 0, kCmdMelodyButton, 2014},
    {"BtnLHand", 49, kCmdLeftHandButton, 2015},
    {"BtnRHand", 98, kCmdRightHandButton, 2016},
};

} // namespace

PartSetupWindow::PartSetupWindow(CPart_Setup& setup, QWidget* parent)
    : QWidget(parent), m_setup(setup) {
  setObjectName("CPart_Setup");
}

BOOL PartSetupWindow::Create() {
  auto click = [this](UINT command) { OnButton(command); };
  for (int i = 0; i < kPartButtonCount; ++i) {
    const ButtonSpec& face = kButtons[i];
    CRgnPushButton& button = m_buttons[i];
    if (!button.Create(this, face.name) ||
        !button.SetShape(face.x, 0, click, kStripButtonShape, 4, 0, face.command, face.picture,
                         kFourLooks, 1))
      return FALSE;
    button.ShowButton();
  }
  Sync();
  return TRUE;
}

void PartSetupWindow::Sync() {
  for (int i = 0; i < kPartButtonCount; ++i) ApplyButtonState(m_buttons[i], m_setup.Button(i));
}

void PartSetupWindow::OnButton(UINT command) {
  // The commands 2010, 2011 and 2012 follow the buttons' order.
  const int button = static_cast<int>(command - kCmdMelodyButton);
  // Command 2011 gives 1; 2009 would give -1 and is dropped.
  if (button < 0 || button >= kPartButtonCount) return;
  m_setup.OnPartButton(command, m_buttons[button].IsChecked());
  Sync();
}

void PartSetupWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(93, 102, 118));
}

} // namespace lesson
