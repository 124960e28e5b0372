// CEKB_View: creation, the display styles, painting, the menu and the set-up dialog.
#include "plugins/lesson/ui/CEKB_View.h"

#include "platform/qtwindow/WindowHandle.h"
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/ui/CMainFrame.h"
#include "plugins/lesson/ui/GradeWindow.h"
#include "plugins/lesson/ui/GuideWindow.h"
#include "plugins/lesson/ui/KeyboardSizeDialog.h"
#include "plugins/lesson/ui/PartSetupWindow.h"

#include <QContextMenuEvent>
#include <QPainter>

namespace lesson {

namespace {

constexpr int kViewWidth = 708;
// A QRect built from two points includes both corners, hence 199 and 28 for the exclusive edges
// 200 and 29: an area of 146 by 18.
const QRect kPartSetupArea(QPoint(54, 11), QPoint(199, 28));  // (54, 11, 200, 29)
const QRect kGuideArea(QPoint(257, 11), QPoint(353, 28));
const QRect kScoreArea(QPoint(473, 11), QPoint(572, 28));
const QPoint kKeyboardAt(9, 34);
// The keyboard-only style drops the top 34 rows: the keyboard moves from y 34 to 0, the window
// shrinks from 121 to 87, and the background is drawn from its row 34 on.
constexpr int kKeyboardOnlyLift = 34;
constexpr POINT kSmallButtonShape[] = {{0, 0}, {24, 0}, {24, 18}, {0, 18}};
constexpr UINT kThreeLooks = 168;
constexpr UINT kBackground = 1006;
constexpr UINT kLabelIds[3] = {1007, 1008, 4021};
const QPoint kLabelAt[3] = {{17, 11}, {208, 11}, {575, 16}};

} // namespace

void SizeForDisplay(int style, int* width, int* height) {
  switch (style) {
  case kStyleFull: *width = kViewWidth, *height = 121; break;
  case kStyleControls: *width = kViewWidth, *height = 38; break;
  case kStyleKeyboard: *width = kViewWidth, *height = 87; break;
  default: break;
  }
}

CEKB_View::CEKB_View(QWidget* parent) : CBaseView(parent), m_menu(this) {
  m_doc = dynamic_cast<CEKB_Doc*>(GetDocument());
  m_handle = qtwindow::HandleOf(this);
  resize(kViewWidth, 121);
  // The initial update uses the document and the component windows without checking them, so it
  // runs only when Create made them all.
  m_created = m_doc && Create();
  if (m_created) InitialUpdate();
}

// Stops at the first failure; what was made by then stays with the members and goes with the view.
// Each of the first three components is attached before the window that refers to it is built.
bool CEKB_View::Create() {
  m_access = &m_doc->PlayerAccess();
  if (!m_backgroundPicture.LoadFromResource(kLessonModule, kBackground, pictures::kPngResourceType))
    return false;
  for (int i = 0; i < 3; ++i)
    if (!m_labels[i].LoadFromResource(kLessonModule, kLabelIds[i], pictures::kPngResourceType))
      return false;

  if (!m_partSetup.Attach(m_doc, this, m_access)) return false;
  m_partSetupWindow = std::make_unique<PartSetupWindow>(m_partSetup, this);
  m_partSetupWindow->setGeometry(kPartSetupArea);
  m_guide.Attach(m_doc, this, m_access);
  m_guideWindow = std::make_unique<GuideWindow>(*m_doc, m_guide, this);
  m_guideWindow->setGeometry(kGuideArea);
  m_grade.Attach(m_doc, this, m_access);
  m_gradeWindow = std::make_unique<GradeWindow>(*m_doc, m_grade, this);
  m_gradeWindow->setGeometry(kScoreArea);
  m_keyboard = std::make_unique<CLessonKeyboard>(this);
  m_keyboard->move(kKeyboardAt);
  if (!m_partSetupWindow->Create() || !m_guideWindow->Create() || !m_gradeWindow->Create() ||
      !m_keyboard->Attach(m_doc, this, m_access) || !m_keyboard->Create())
    return false;

  auto click = [this](UINT command) { OnCommand(command); };
  if (!m_displayButton.Create(this, "BtnDisplay") ||
      !m_displayButton.SetShape(629, 11, click, kSmallButtonShape, 4, 0, kCmdDisplayButton, 1009,
                                kThreeLooks, 1) ||
      !m_setupButton.Create(this, "BtnSetup") ||
      !m_setupButton.SetShape(661, 11, click, kSmallButtonShape, 4, 0, kCmdSetupButton, 1010,
                              kThreeLooks, 1))
    return false;
  m_displayButton.ShowButton();
  m_setupButton.ShowButton();
  m_displayButton.SetToolTip(LessonString(kStrDisplay));
  m_setupButton.SetToolTip(LessonString(kStrSetup));

  QMenu* style = m_menu.addMenu("View Style(&D)");
  for (const auto& [text, command] : {std::pair{"Full(&F)", kCmdStyleFull}, {"Controls(&C)", kCmdStyleControls}}) {
    QAction* action = style->addAction(text);
    action->setCheckable(true);
    // The command travels in the action's data, which both the triggered handler and ActionOf
    // read. An action without data yields 0, a command OnCommand ignores.
    action->setData(command);
  }
  m_menu.addSeparator();
  m_menu.addAction("Setup(&S)...")->setData(kCmdSetup);
  connect(&m_menu, &QMenu::triggered, this,
          [this](QAction* action) { OnCommand(action->data().toUInt()); });
  return true;
}

// The document learns of the view first. The two start-up commands are posted rather than called,
// so they are handled from the message loop after the components below are initialised, the layout
// before the priority.
void CEKB_View::InitialUpdate() {
  m_doc->SetView(this);
  if (!m_background) SetBackground(m_doc->Steps());
  sys::PostMessage(m_handle, WM_COMMAND, kCmdStartUp, 0);
  if (Playing()) {
    m_displayButton.RemoveToolTip();
    m_setupButton.RemoveToolTip();
    m_setupButton.Disable();
  }
  m_doc->SetThruState(m_doc->CheckMidiThru() ? 1 : 0);
  m_partSetup.Initialize();
  m_partSetupWindow->Sync();
  {
    // The keyboard is also called from the player's threads, so these components are set up under
    // one hold of the lesson lock. The windows are synced only after it is released.
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    m_keyboard->Initialize();
    m_grade.Initialize();
    m_guide.Initialize();
  }
  m_guideWindow->Sync();
  m_gradeWindow->Sync();
  sys::PostMessage(m_handle, WM_COMMAND, kCmdStartUpPriority, 0);
}

bool CEKB_View::Connected() const { return m_doc && m_doc->IsConnected(); }
bool CEKB_View::Playing() const { return m_doc && (m_doc->TransportState() & 0x1); }

BOOL CEKB_View::SetBackground(int steps) {
  // Other step counts keep the current background. If there has been none yet, the pointer stays
  // null and paintEvent draws nothing.
  if (steps == 1 || steps == 3) m_background = &m_backgroundPicture;
  update();
  return TRUE;
}

// Applies the document's display style to the child windows and the view's size. A style outside
// the three known ones is passed to the keyboard only and leaves the layout as it was, so the
// sizes below are always filled in.
void CEKB_View::Relayout(BOOL resizeFrame) {
  const int style = m_doc->DisplayType();
  if (style < kStyleFull || style > kStyleKeyboard) {
    m_keyboard->SetDisplayType(style);
    return;
  }
  const bool controls = style != kStyleKeyboard;
  m_displayButton.setVisible(controls);
  m_setupButton.setVisible(controls);
  m_partSetupWindow->setVisible(controls);
  m_guideWindow->setVisible(controls);
  m_gradeWindow->setVisible(controls);
  m_keyboard->setVisible(style != kStyleControls);
  // Worked out from the fixed position each time, so repeated layouts do not move the keyboard
  // further up.
  m_keyboard->move(style == kStyleKeyboard ? kKeyboardAt - QPoint(0, kKeyboardOnlyLift) : kKeyboardAt);
  int width = 0, height = 0;
  SizeForDisplay(style, &width, &height);
  resize(width, height);
  if (resizeFrame)
    if (auto* page = dynamic_cast<CMainFrame*>(GetPage())) page->ResizePage(width, height);
  m_keyboard->SetDisplayType(style);
  update();
}

void CEKB_View::SetStyle(int style) {
  m_doc->SetDisplayType(style);
  Relayout(TRUE);
}

void CEKB_View::OnCommand(UINT command) {
  switch (command) {
  case kCmdStartUp:
    // With a saved state the saved style is restored and the page gets matching scroll sizes,
    // while the host's frame is left alone. Without one the frame is resized to the style.
    if (m_doc->SavedStatePending()) {
      m_doc->SetDisplayType(m_doc->SavedDisplayType());
      int width = 0, height = 0;
      SizeForDisplay(m_doc->DisplayType(), &width, &height);
      // The width stays 0 for an unknown style, and the page then keeps its scroll sizes.
      if (auto* page = GetPage(); page && width > 0) page->SetScrollSizes(width, height, width, height, false);
      Relayout(FALSE);
    } else {
      Relayout(TRUE);
    }
    return;
  case kCmdStartUpPriority:
    if (Connected() && !m_doc->SavedStatePending()) m_doc->ApplyLessonPriority();
    return;
  case kCmdStyleFull: SetStyle(kStyleFull); return;
  case kCmdStyleControls: SetStyle(kStyleControls); return;
  case kCmdStyleKeyboard: SetStyle(kStyleKeyboard); return;
  case kCmdDisplayButton: {
    const int style = m_doc->DisplayType();
    // Switches between full and controls only. Any other style is kept and merely laid out again.
    if (style == kStyleFull || style == kStyleControls)
      m_doc->SetDisplayType(style == kStyleFull ? kStyleControls : kStyleFull);
    Relayout(TRUE);
    return;
  }
  case kCmdSetup:
  case kCmdSetupButton: RunSetupDialog(); return;
  default: return;
  }
}

QAction* CEKB_View::ActionOf(UINT command) const {
  // The search is recursive, so it also finds the items of the style submenu, whose actions are
  // not direct children of the menu.
  for (QAction* action : m_menu.findChildren<QAction*>())
    if (action->data().toUInt() == command) return action;
  return nullptr;
}

void CEKB_View::UpdateMenu() {
  const bool connected = Connected();
  // Without a document, -1 equals neither style, so both items lose their tick.
  const int style = m_doc ? m_doc->DisplayType() : -1;
  if (QAction* setup = ActionOf(kCmdSetup)) setup->setEnabled(connected && !Playing());
  for (const auto& [command, itsStyle] : {std::pair{kCmdStyleFull, kStyleFull}, {kCmdStyleControls, kStyleControls}}) {
    QAction* action = ActionOf(command);
    if (!action) continue;
    // Qt flips a checkable item by itself on a click, so the ticks are set again from the
    // document's style before the menu opens.
    action->setChecked(style == itsStyle);
    action->setEnabled(connected);
  }
}

void CEKB_View::contextMenuEvent(QContextMenuEvent* event) {
  UpdateMenu();
  m_menu.exec(event->globalPos());
}

void CEKB_View::RunSetupDialog() {
  KeyboardSizeDialog dialog(m_doc->Steps(), m_doc->Keys(), this);
  // Published only while the dialog runs, so that played notes can be relayed to it. The member is
  // atomic because the relay is called on the MIDI input thread, and it is cleared before the
  // dialog is destroyed.
  m_sizeDialog = dialog.Handle();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  m_sizeDialog = nullptr;
  if (!accepted) return;
  const int steps = dialog.Steps();
  const int keys = dialog.Keys();
  // Unchanged settings end here, which spares reloading the key pictures.
  if (steps == m_doc->Steps() && keys == m_doc->Keys()) return;
  m_doc->SetKeyboardSettings(steps, keys);
  SetBackground(steps);
  Relayout(TRUE);
  m_partSetup.SetKeyboard(steps, keys);
  m_partSetupWindow->Sync();
  // Held to the end of the function: the keyboard swaps its range and pictures, and the guide its
  // settings, under the lock. The layout and the part window are finished before it is taken.
  sys::CriticalSectionLock hold(m_doc->LessonLock());
  m_keyboard->SetKeyCount(steps, keys);
  m_guide.SetKeyboard(steps, keys);
}

void CEKB_View::paintEvent(QPaintEvent*) {
  if (!m_background) return;
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  const int style = m_doc ? m_doc->DisplayType() : kStyleFull;
  if (style == kStyleKeyboard) {
    // Draws the background's rows 34 to 120 at the top of the window; the labels belong to the
    // dropped strip and are left out.
    m_background->Draw(&dc, 0, 0, kViewWidth, 87, 0, kKeyboardOnlyLift, kViewWidth, 87);
    return;
  }
  m_background->Draw(&dc, 0, 0);
  for (int i = 0; i < 3; ++i) m_labels[i].Draw(&dc, kLabelAt[i].x(), kLabelAt[i].y());
}

} // namespace lesson
