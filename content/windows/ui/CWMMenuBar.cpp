/*
 * Implements a row of image buttons that serves as the menu bar and, in a derived form, as the tab
 * bar. Buttons live in m_buttons in display order; adding or removing one runs LayOut, which gives
 * them images and positions from the skin. A button's message reaches event() and becomes window
 * event 0 with the button's id. For a menu the host then supplies the contents through TrackMenu,
 * which blocks until the popup closes and reports the chosen item as event 6.
 */
#include "content/windows/ui/CWMMenuBar.h"

#include "content/windows/layout/BarLayout.h"
#include "content/windows/ui/SkinPainting.h"
#include "content/windows/ui/WindowMessages.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace windows {

namespace {

bool HasAllImages(const CWMButtonElement* e) { return e && e->upImage && e->downImage && e->overImage; }

// Submenus are filled by recursion. Each plain item carries its id in the action's data, which is
// how the presenter learns what was chosen.
void FillMenu(QMenu& target, sys::HMENU menu) {
  for (const sys::MenuItem& item : sys::GetMenuItems(menu)) {
    const QString text = QString::fromStdString(item.text);
    if (item.flags & sys::MF_SEPARATOR) {
      target.addSeparator();
    } else if (item.flags & sys::MF_POPUP) {
      QMenu* sub = target.addMenu(text);
      sub->setEnabled(!(item.flags & sys::MF_GRAYED));
      FillMenu(*sub, item.popup);
    } else {
      QAction* action = target.addAction(text);
      action->setData(static_cast<int>(item.id));
      action->setEnabled(!(item.flags & sys::MF_GRAYED));
      // Qt ignores setChecked on an action that is not checkable, so this call comes first.
      action->setCheckable((item.flags & sys::MF_CHECKED) != 0);
      action->setChecked((item.flags & sys::MF_CHECKED) != 0);
    }
  }
}

} // namespace

// The presenter is returned by reference so that it can be replaced. It must return the chosen id
// or 0 for none, so an item with id 0 cannot be told from a cancelled menu.
MenuPresenter& PopupMenuPresenter() {
  static MenuPresenter presenter = [](QMenu& menu, const QPoint& at) {
    QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toInt() : 0;
  };
  return presenter;
}

CWMMenuBar::CWMMenuBar(QWidget* parent, WindowEvents* events, const CWMSkin* skin)
    : QWidget(parent), m_events(events), m_skin(skin) {
  setObjectName("Menu Bar");
  m_backdrop = skin->FindFrameImage("mainframe");
  show();
}

CWMImageButton* CWMMenuBar::MakeButton(const std::string& text, int id, bool) {
  auto* button = new CWMMenuButton(this, QRect(0, 0, 0, 0), id, text, m_skin->FindTextStyle("menutext"));
  button->setObjectName(QString::fromStdString("MenuButton(" + text + ")"));
  return button;
}

// With 3 buttons, position 1 inserts before the second one, while -1 or 3 appends.
void CWMMenuBar::Insert(CWMImageButton* button, int position) {
  if (position >= 0 && position < Count()) m_buttons.insert(m_buttons.begin() + position, button);
  else m_buttons.push_back(button);
  LayOut();
}

void CWMMenuBar::AddMenu(const std::string& text, int id, int position) { Insert(MakeButton(text, id, false), position); }

// `by` selects the meaning of `key`: 1 is a position, 2 is a button id, where the first match
// wins. Other values find nothing.
int CWMMenuBar::Find(int key, int by) const {
  if (by == 1) return key >= 0 && key < Count() ? key : -1;
  if (by == 2) {
    for (int i = 0; i < Count(); ++i) {
      if (m_buttons[static_cast<std::size_t>(i)]->Id() == key) return i;
    }
  }
  return -1;
}

bool CWMMenuBar::RemoveMenu(int key, int by) {
  const int index = Find(key, by);
  if (index < 0) return false;
  // The widget is deleted before its pointer leaves the list. LayOut then closes the gap and, if
  // the first button went, gives its successor the "firstmenu" images.
  delete m_buttons[static_cast<std::size_t>(index)];
  m_buttons.erase(m_buttons.begin() + index);
  LayOut();
  return true;
}

bool CWMMenuBar::SetMenuText(const std::string& text, int key, int by) {
  const int index = Find(key, by);
  if (index < 0) return false;
  Button(index)->SetText(text);
  return true;
}

bool CWMMenuBar::SetMenuState(int state, int key, int by) {
  const int index = Find(key, by);
  if (index < 0) return false;
  Button(index)->SetState(state);
  return true;
}

void CWMMenuBar::TrackMenu(sys::HMENU menu, int id) {
  const int index = Find(id, 2);
  if (index < 0) return;
  CWMImageButton* button = Button(index);
  QMenu popup(this);
  FillMenu(popup, menu);
  // The popup opens at the button's lower left corner, and this call does not return until it has
  // closed.
  const int chosen = PopupMenuPresenter()(popup, button->mapToGlobal(QPoint(0, button->height())));
  // The menu loop has ended: pressed buttons come up again.
  for (CWMImageButton* b : m_buttons) {
    if (b->Pressed()) {
      // The point (-1, -1) lies outside the button. sendEvent delivers at once, so an event on the
      // stack is enough.
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(b, &release);
    }
  }
  // This runs after the release loop, so the host handles the choice with the buttons already up.
  if (chosen != 0) m_events->FireWindowEvent(6, chosen);
}

void CWMMenuBar::LayOut() {
  const CWMButtonElement* first = m_skin->FindButton("firstmenu");
  const CWMButtonElement* rest = m_skin->FindButton("menu");
  // Widths come from the up images, so without a complete set for both kinds the buttons keep
  // their present look and place.
  if (!HasAllImages(first) || !HasAllImages(rest)) return;
  const std::vector<int> lefts = MenuButtonLefts(Count(), 0, first->upImage->Width(), rest->upImage->Width());
  for (int i = 0; i < Count(); ++i) {
    CWMImageButton* button = Button(i);
    button->SetImages(i == 0 ? first : rest, kButtonImageKey);
    button->move(lefts[static_cast<std::size_t>(i)], 0);
  }
}

void CWMMenuBar::OnClick(int id) { m_events->FireWindowEvent(0, id); }

void CWMMenuBar::SkinUpdated() {
  m_backdrop = m_skin->FindFrameImage("mainframe");
  update();
}

bool CWMMenuBar::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    if (message->message == ZolmButtonMessage()) {
      OnClick(static_cast<int>(message->wParam));
      return true;
    }
    if (message->message == ZolmSkinUpdateMessage()) {
      SkinUpdated();
      return true;
    }
  }
  return QWidget::event(event);
}

void CWMMenuBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintBackdrop(painter, *this, *window(), m_backdrop.get(), false);
}

void CWMMenuBar::mousePressEvent(QMouseEvent* event) {
  // The background drags the main frame: the frame handles the press.
  event->ignore();
}

void CWMMenuBar::resizeEvent(QResizeEvent*) {
  if (!size().isEmpty()) LayOut();
}

CWMTabBar::CWMTabBar(QWidget* parent, WindowEvents* events, const CWMSkin* skin) : CWMMenuBar(parent, events, skin) {
  setObjectName("Tab Bar");
}

CWMImageButton* CWMTabBar::MakeButton(const std::string& text, int id, bool rightAligned) {
  auto* tab = new CWMTabButton(this, QRect(0, 0, 0, 0), id, text, m_skin->FindTextStyle("tabtext"), rightAligned);
  tab->setObjectName(QString::fromStdString(text + " Tab"));
  return tab;
}

void CWMTabBar::AddTab(const std::string& text, int id, bool rightAligned, int position) {
  Insert(MakeButton(text, id, rightAligned), position);
}

// Event 11 goes out first, even for an id that is unknown or already selected. The index is looked
// up after it, so tabs added or removed by the handler do not leave it stale. An unknown id leaves
// all tabs in state 1.
void CWMTabBar::SelectTab(int id) {
  m_events->FireWindowEvent(11, id);
  for (CWMImageButton* tab : m_buttons) tab->SetState(1);
  const int index = Find(id, 2);
  if (index >= 0) Button(index)->SetState(2);
  m_selected = id;
  update();
}

// The frame's minimum width is computed from this sum.
int CWMTabBar::TabsWidth() const {
  int total = 0;
  for (const CWMImageButton* tab : m_buttons) total += tab->width();
  return total;
}

void CWMTabBar::LayOut() {
  const CWMButtonElement* left = m_skin->FindButton("tab");
  if (!HasAllImages(left)) return;
  const CWMButtonElement* right = m_skin->FindButton("tabright");
  std::vector<bool> aligned;
  // The cast relies on this bar holding nothing but CWMTabButton objects, which is what its
  // MakeButton creates.
  for (const CWMImageButton* tab : m_buttons) aligned.push_back(static_cast<const CWMTabButton*>(tab)->RightAligned());
  const int tabWidth = left->upImage->Width();
  const std::vector<int> lefts = TabLefts(aligned, width(), tabWidth);
  for (int i = 0; i < Count(); ++i) {
    CWMImageButton* tab = Button(i);
    tab->SetImages(aligned[static_cast<std::size_t>(i)] ? right : left, kButtonImageKey);
    // Tabs stand on the 2-pixel strip at the bottom: in a bar 30 high with images 20 high, y is 30
    // - 2 - 20 = 8. Right-aligned tabs take their size from the "tab" image too.
    tab->setGeometry(lefts[static_cast<std::size_t>(i)], height() - 2 - left->upImage->Height(), tabWidth,
                     left->upImage->Height());
  }
}

void CWMTabBar::paintEvent(QPaintEvent* event) {
  CWMMenuBar::paintEvent(event);
  QPainter painter(this);
  const int index = Find(m_selected, 2);
  const auto* selected = index >= 0 ? static_cast<const CWMTabButton*>(Button(index)) : nullptr;
  const bool right = selected && selected->RightAligned();
  const CWMColorElement* border = m_skin->FindColor(right ? "righttabborder" : "tabborder");
  const CWMColorElement* active = m_skin->FindColor(right ? "righttabactiveborder" : "activetabborder");
  const QRect strip(0, height() - 2, width(), 2);
  if (border) painter.fillRect(strip, FromColorRef(border->color));
  // SetMenuState can change a tab's state without touching m_selected, so the state is tested as
  // well.
  if (active && selected && selected->State() == 2) {
    // Drawn over the strip and one pixel in from each side: a tab at x = 100 with width 80 colours
    // 101 to 178.
    painter.fillRect(QRect(selected->x() + 1, strip.y(), selected->width() - 2, 2), FromColorRef(active->color));
  }
}

} // namespace windows
