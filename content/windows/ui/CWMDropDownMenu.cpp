/*
 * Shows a host's list in a small top-level window and reports choices back as window event 12.
 * Adding or removing items and a skin change run LayOut, which sizes the window and the scroll
 * range, then has PlaceItems compute the row rectangles and UpdateArrows set the two arrows.
 * Painting and mouse hit testing both read those stored rectangles, so PlaceItems has to run after
 * a change of items or scroll position. A click or an arrow press changes no item state here; the
 * host marks the current item through SetItemState.
 */
#include "content/windows/ui/CWMDropDownMenu.h"

#include "content/windows/layout/BarLayout.h"
#include "content/windows/layout/DrawingRules.h"
#include "content/windows/ui/SkinPainting.h"
#include "content/windows/ui/WindowMessages.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace windows {

namespace {

constexpr COLORREF kDefaultBackground = RGB(197, 203, 219);
constexpr int kScrollBarWidth = 15;
constexpr int kArrowMargin = 5;
constexpr int kFirstItemTop = 3;
// The arrow ids come back as wParam of the button message and give OnArrow its direction.
constexpr int kBackArrowId = 0;
constexpr int kForwardArrowId = 1;

} // namespace

CWMDropDownMenu::CWMDropDownMenu(QWidget* anchor, WindowEvents* events, const CWMSkin* skin, bool rightAligned)
    : QWidget(anchor->window(), Qt::Tool | Qt::FramelessWindowHint),
      m_anchor(anchor),
      m_events(events),
      m_skin(skin),
      m_rightAligned(rightAligned) {
  setObjectName("DropDownMenu");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::ArrowCursor);
  resize(kDropDownWidth, 20);
  m_scrollBar = new QScrollBar(Qt::Vertical, this);
  m_scrollBar->setObjectName("100");
  m_scrollBar->setFocusPolicy(Qt::NoFocus);
  m_scrollBar->hide();
  // Scrolling by the user and by OnArrow both arrive here, so m_scroll follows the bar. LayOut
  // blocks this signal and places the rows itself.
  connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    m_scroll = value;
    PlaceItems();
    update();
  });
  m_back = new CWMTabButton(this, QRect(), kBackArrowId, std::string(), nullptr);
  m_back->setObjectName("back");
  m_forward = new CWMTabButton(this, QRect(), kForwardArrowId, std::string(), nullptr);
  m_forward->setObjectName("forward");
  for (QWidget* arrow : {static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_forward)}) {
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setCursor(Qt::ArrowCursor);
  }
  // ReadSkin hands images to both arrows, so they must exist by now.
  ReadSkin();
  // Both are watched because moving the top-level window sends no move event to the widgets inside
  // it.
  anchor->installEventFilter(this);
  anchor->window()->installEventFilter(this);
  FollowAnchor();
}

CWMDropDownMenu::~CWMDropDownMenu() = default;

// Elements the skin lacks fall back to a default text style, kDefaultBackground and no marker for
// the current item. The marker's region is built once here in the picture's own coordinates;
// paintEvent shifts it to the row.
void CWMDropDownMenu::ReadSkin() {
  m_back->SetImages(m_skin->FindButton("back"), kButtonImageKey);
  m_forward->SetImages(m_skin->FindButton("forward"), kButtonImageKey);
  const CWMTextStyle* style = m_skin->FindTextStyle("dropmenutext");
  m_textStyle = style ? *style : CWMTextStyle();
  const CWMColorElement* back = m_skin->FindColor("dropmenuback");
  m_background = back ? back->color : kDefaultBackground;
  const CWMBackgroundElement* active = m_skin->FindBackground("dropdownactiveitem");
  m_activeImage = active ? active->image : nullptr;
  m_activeShape = active ? CreateRegionFromImage(m_activeImage.get(), active->transparentColor) : QRegion();
}

void CWMDropDownMenu::AddItem(int id, int state, const std::string& text, bool redraw, bool scrollToEnd) {
  Item item;
  item.text = text;
  item.id = id;
  item.state = state;
  m_items.push_back(std::move(item));
  // The layout runs even without `redraw`, so rectangles and scroll range stay right while a host
  // adds many items in a row.
  LayOut(scrollToEnd);
  if (redraw) update();
}

// Other items keep their states, so moving the mark takes two calls: one to clear the old item,
// one to set kCurrentState on the new. If two items hold it, CurrentIndex takes the first.
void CWMDropDownMenu::SetItemState(int id, int state) {
  const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const Item& item) { return item.id == id; });
  if (found == m_items.end()) return;
  found->state = state;
  UpdateArrows();
  update();
}

void CWMDropDownMenu::RemoveAllItems() {
  m_items.clear();
  // With -1 the next list that needs a scroll bar opens at its end, not at the old position.
  m_scroll = -1;
  LayOut(false);
  update();
}

void CWMDropDownMenu::ShowMenu(bool show) {
  if (!show) {
    hide();
    return;
  }
  // AddItem has already laid out a filled list; an empty one may still have the size from the
  // constructor.
  if (m_items.empty()) LayOut(false);
  FollowAnchor();
  QWidget::show();
  raise();
}

void CWMDropDownMenu::LayOut(bool scrollToEnd) {
  const DropDownGeometry g = LayOutDropDown(ItemCount());
  m_listHeight = g.listHeight;
  m_itemsThatFit = g.itemsThatFit;
  resize(kDropDownWidth, g.windowHeight);
  if (g.scrollBarShown) {
    if (m_scroll < 0 || scrollToEnd) m_scroll = g.scrollMax;
    m_scroll = std::clamp(m_scroll, 0, g.scrollMax);
    // Without the blocker, setRange could clamp the bar's old value and emit valueChanged, and the
    // handler would overwrite m_scroll before setValue uses it.
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setRange(0, g.scrollMax);
    m_scrollBar->setPageStep(m_itemsThatFit);
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setValue(m_scroll);
    m_scrollBar->setGeometry(kDropDownWidth - kScrollBarWidth, 0, kScrollBarWidth, m_listHeight);
    m_scrollBar->show();
  } else {
    m_scrollBar->hide();
  }
  // The arrows are measured from the bottom right corner, so the resize above comes first, and
  // m_forward is placed before m_back, which sits to its left.
  m_forward->move(width() - kArrowMargin - m_forward->width(), height() - kArrowMargin - m_forward->height());
  m_back->move(m_forward->x() - kArrowMargin - m_back->width(), height() - kArrowMargin - m_back->height());
  PlaceItems();
  UpdateArrows();
}

void CWMDropDownMenu::PlaceItems() {
  // Without a scroll bar the whole list shows from its first item.
  const int first = m_scrollBar->isVisibleTo(this) ? ScrollPosition() : 0;
  // Beside a scroll bar a row ends 20 pixels before the window edge: 15 for the bar and a gap of
  // 5. isVisibleTo gives the bar's own setting even while the menu is hidden, so rows can be
  // placed before the first show.
  const int right = width() - (m_scrollBar->isVisibleTo(this) ? 20 : 5);
  for (int k = 0; k < ItemCount(); ++k) {
    Item& item = m_items[static_cast<std::size_t>(k)];
    // With first = 2, item 4 gets top 3 + 2 * 20 = 43. A row that starts above m_listHeight counts
    // as shown even when its lower part is cut off.
    const int top = kFirstItemTop + (k - first) * kDropDownItemHeight;
    item.shown = k >= first && top < m_listHeight;
    item.rect = item.shown ? QRect(0, top, right, kDropDownItemHeight) : QRect();
  }
}

void CWMDropDownMenu::UpdateArrows() {
  const ArrowStates states = DropDownArrowStates(CurrentIndex(), ItemCount());
  m_back->SetState(states.back);
  m_forward->SetState(states.forward);
}

void CWMDropDownMenu::FollowAnchor() {
  // The QPointer turns null once the anchor is deleted; the menu then stays where it is.
  if (!m_anchor) return;
  // An anchor 1000 pixels wide gives x = 1000 - 284 = 716 when right-aligned. The result is mapped
  // to screen coordinates because this is a top-level window.
  const int x = m_rightAligned ? m_anchor->width() - kDropDownWidth : 0;
  move(m_anchor->mapToGlobal(QPoint(x, 0)));
}

int CWMDropDownMenu::CurrentIndex() const {
  const auto found = std::find_if(m_items.begin(), m_items.end(),
                                  [](const Item& item) { return item.state == kCurrentState; });
  return static_cast<int>(found - m_items.begin());
}

int CWMDropDownMenu::ItemAt(const QPoint& point) const {
  for (int k = 0; k < ItemCount(); ++k) {
    const Item& item = m_items[static_cast<std::size_t>(k)];
    if (item.shown && item.rect.contains(point)) return k;
  }
  return -1;
}

QRect CWMDropDownMenu::ItemRect(int index) const {
  return index >= 0 && index < ItemCount() ? m_items[static_cast<std::size_t>(index)].rect : QRect();
}

int CWMDropDownMenu::HighlightedIndex() const {
  const auto found = std::find_if(m_items.begin(), m_items.end(), [](const Item& item) { return item.highlighted; });
  return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

// With no current item, CurrentIndex gives the item count: in a list of 5, back then targets item
// 4, while forward targets 6 and is dropped.
void CWMDropDownMenu::OnArrow(int arrowId) {
  const int current = CurrentIndex();
  const int target = arrowId == kBackArrowId ? current - 1 : current + 1;
  if (target < 0 || target >= ItemCount()) return;
  if (!m_items[static_cast<std::size_t>(target)].shown && m_scrollBar->isVisibleTo(this)) {
    // The chosen item comes into view by one line.
    m_scrollBar->setValue(ScrollPosition() + (arrowId == kBackArrowId ? -1 : 1));
  }
  m_events->FireWindowEvent(12, m_items[static_cast<std::size_t>(target)].id);
}

bool CWMDropDownMenu::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    if (message->message == ZolmButtonMessage()) {
      OnArrow(static_cast<int>(message->wParam));
      return true;
    }
    if (message->message == ZolmSkinUpdateMessage()) {
      ReadSkin();
      LayOut(false);
      update();
      return true;
    }
  }
  return QWidget::event(event);
}

bool CWMDropDownMenu::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
      FollowAnchor();
      break;
    default:
      break;
  }
  // The base filter returns false, so the watched widgets still handle their own events.
  return QWidget::eventFilter(watched, event);
}

void CWMDropDownMenu::paintEvent(QPaintEvent*) {
  // Drawn into a picture first, then shown in one go.
  QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&canvas);
  // QImage leaves its pixels uninitialised, so this fill has to cover the whole canvas.
  painter.fillRect(rect(), FromColorRef(m_background));
  painter.fillRect(QRect(0, 0, 1, height()), FromColorRef(ShadeColor(m_background, 20)));
  painter.fillRect(QRect(0, height() - 1, width(), 1), FromColorRef(ShadeColor(m_background, -20)));
  // The clip keeps a partly visible last row out of the area that holds the arrows.
  painter.setClipRect(QRect(0, 0, width(), m_listHeight));
  for (const Item& item : m_items) {
    if (!item.shown) continue;
    const QRect& r = item.rect;
    if (item.highlighted) painter.fillRect(r, FromColorRef(ShadeColor(m_background, -50)));
    // QRect's right() and bottom() are the last pixels inside, so adding 1 passes the edges just
    // past the row.
    DrawSkinText(painter, item.text, r.left() + 15, r.top(), r.right() + 1, r.bottom() + 1, m_textStyle.activeColor,
                 m_textStyle.fontType, m_textStyle.fontSize, m_textStyle.fontAntiAlias != 0, false);
    if (item.state == kCurrentState && m_activeImage) {
      const QPoint at(r.left() + 2, r.top() + (r.height() - m_activeImage->Height()) / 2);
      painter.save();
      // Intersecting keeps the list clip in force, and restore() drops the marker's shape before
      // the next row is drawn.
      painter.setClipRegion(m_activeShape.translated(at), Qt::IntersectClip);
      painter.drawImage(at, ToQImage(*m_activeImage));
      painter.restore();
    }
  }
  painter.end();
  QPainter(this).drawImage(QPoint(0, 0), canvas);
}

void CWMDropDownMenu::mouseMoveEvent(QMouseEvent* event) {
  // An index of -1 equals no k, so moving off the rows clears the highlight through the same loop.
  const int under = ItemAt(event->position().toPoint());
  bool changed = false;
  for (int k = 0; k < ItemCount(); ++k) {
    Item& item = m_items[static_cast<std::size_t>(k)];
    if (item.highlighted != (k == under)) {
      item.highlighted = k == under;
      changed = true;
    }
  }
  if (changed) update(QRect(0, 0, width(), m_listHeight));
}

void CWMDropDownMenu::leaveEvent(QEvent*) {
  for (Item& item : m_items) item.highlighted = false;
  update(QRect(0, 0, width(), m_listHeight));
}

void CWMDropDownMenu::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int index = ItemAt(event->position().toPoint());
  m_events->FireWindowEvent(12, index >= 0 ? m_items[static_cast<std::size_t>(index)].id : -1);
}

void CWMDropDownMenu::focusOutEvent(QFocusEvent*) {
  // Only a shown list that loses the focus reports it; hiding it is the host's own doing.
  if (isVisible()) m_events->FireWindowEvent(12, -1);
}

} // namespace windows
