/*
 * Implements a tool window that floats with a skinned caption or docks with a gripper. Button
 * clicks arrive as messages at ToolCaption, which passes the command id to CToolWnd::OnCommand;
 * closing, rolling up, maximizing and pinning start from there. Signals about docking lead to
 * OnDockStateChanged, which switches buttons, margins and title bar direction between the two
 * forms. Resizing and the action button are reported through WindowEvents, and the destructor
 * calls onDestroyed so that the manager can let go of the window.
 */
#include "content/windows/ui/CToolWnd.h"

#include "content/windows/ui/WindowMessages.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QVBoxLayout>

namespace windows {

namespace {

constexpr int kEdgeBand = 3;

// Messages to the content's first child: resizing starts and ends, maximized and restored.
constexpr unsigned kResizeStart = 0x0231;
constexpr unsigned kResizeEnd = 0x0232;
constexpr unsigned kMaximized = 0x3408;
constexpr unsigned kRestored = 0x3407;

constexpr int kMinimumWidth = 100;
constexpr int kMinimumHeight = 50;

// The floating frame draws no border of its own: the skinned picture is its border.
class BorderlessDockStyle final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_DockWidgetFrameWidth) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QStyle* DockStyle() {
  // One style shared by all tool windows and never deleted, since setStyle does not take
  // ownership.
  static BorderlessDockStyle* style = new BorderlessDockStyle;
  return style;
}

const QColor kGripperLight(192, 203, 217);
const QColor kGripperDark(138, 138, 145);
constexpr int kGripperThickness = 20;

/// A gripper button: a small glyph in the gripper's dark colour, a cross for close, a
/// triangle for the action.
class GripperButton final : public CWMButton {
 public:
  // Made without a text or picture; DrawPicture supplies the glyph.
  GripperButton(QWidget* parent, int id) : CWMButton(parent, QRect(0, 0, 10, 10), id, std::string(), nullptr) {}

 protected:
  void DrawPicture(QPainter& painter) override {
    painter.setPen(Pressed() ? kGripperLight : kGripperDark);
    if (Id() == kCommandGripperClose) {
      painter.drawLine(1, 1, width() - 2, height() - 2);
      painter.drawLine(width() - 2, 1, 1, height() - 2);
    } else {
      // For a 10 by 10 button the corners are (1,2), (8,2) and (5,7), a triangle pointing down.
      const QPoint corners[] = {{1, 2}, {width() - 2, 2}, {width() / 2, height() - 3}};
      painter.setBrush(painter.pen().color());
      painter.drawPolygon(corners, 3);
    }
  }
};

} // namespace

ToolCaption::ToolCaption(CToolWnd* owner) : QWidget(owner), m_owner(owner) {}

QSize ToolCaption::sizeHint() const {
  // A vertical title bar takes its width from the hint's width, a horizontal one its height.
  if (!m_owner->isFloating()) {
    return m_owner->DockedTopOrBottom() ? QSize(kGripperThickness, 100) : QSize(100, kGripperThickness);
  }
  // Never less than one pixel, even if CaptionHeight() gives 0.
  return QSize(100, std::max(m_owner->CaptionHeight(), 1));
}

bool ToolCaption::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    if (message->message == ZolmButtonMessage()) m_owner->OnCommand(static_cast<int>(message->wParam));
    // Messages of this event type end here, whether or not they came from a button.
    return true;
  }
  return QWidget::event(event);
}

void ToolCaption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const FrameMetrics& m = m_owner->m_toolMetrics;
  if (!m_owner->isFloating()) {
    // The gripper lies over the docked frame's picture, drawn as for the whole window.
    painter.translate(-pos());
    m_owner->PaintDockedFrame(painter);
    const GripperLayout gripper = LayOutGripper(m_owner->DockedTopOrBottom(), m_owner->width(), m_owner->height());
    // Each bar gets light left and top lines and dark right and bottom ones, which makes it look
    // raised. QRect::right() and bottom() name the last pixel inside, so the lines stay within the
    // bar.
    for (const RECT& bar : gripper.raisedBars) {
      const QRect r = ToQRect(bar);
      painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), kGripperLight);
      painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), kGripperLight);
      painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), kGripperDark);
      painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), kGripperDark);
    }
    // The title is written only on the horizontal gripper of a window docked left or right; the
    // vertical one carries no text.
    if (!m_owner->DockedTopOrBottom()) {
      const CWMTextStyle& style = m_owner->m_textStyle;
      DrawSkinText(painter, m_owner->m_title, 4 * m[kLeftBorderWidth], 0, m_owner->width(), kGripperThickness,
                   style.activeColor, style.fontType, style.fontSize, style.fontAntiAlias != 0, true);
    }
    return;
  }
  // Paint reports whether it drew the skin picture; if not, a plain colour fills the caption.
  if (!m_owner->m_toolPainter.Paint(painter, 0, 0, width(), std::max(height(), m[kTopBorderHeight]), true))
    painter.fillRect(rect(), QColor(192, 203, 217));
  const CWMTextStyle& style = m_owner->m_textStyle;
  // The text ends at the roll-up button, the leftmost of the caption buttons.
  DrawSkinText(painter, m_owner->m_title, 4 * m[kLeftBorderWidth], 0, m_owner->m_rollUpButton->x(), height(),
               style.activeColor, style.fontType, style.fontSize, style.fontAntiAlias != 0, true);
}

void ToolCaption::resizeEvent(QResizeEvent*) { m_owner->LayOutButtons(width()); }

void ToolCaption::mousePressEvent(QMouseEvent* event) {
  // Docked, only the drag strip drags (the dock widget takes the ignored press).
  if (!m_owner->isFloating()) {
    // The gripper is laid out in window coordinates, so the press is mapped to the owner before
    // the test.
    const GripperLayout gripper = LayOutGripper(m_owner->DockedTopOrBottom(), m_owner->width(), m_owner->height());
    if (!ToQRect(gripper.dragStrip).contains(mapTo(m_owner, event->position().toPoint()))) {
      event->accept();
      return;
    }
  }
  // QDockWidget starts a drag only when its title bar widget leaves the press unhandled. Accepting
  // it here would make the window impossible to move by its caption.
  event->ignore();
}

void ToolCaption::mouseDoubleClickEvent(QMouseEvent* event) {
  // Double-clicking the caption toggles docked and floating, as the dock kit does.
  if (event->button() == Qt::LeftButton && m_owner->allowedAreas() != Qt::NoDockWidgetArea)
    m_owner->setFloating(!m_owner->isFloating());
}

CToolWnd::CToolWnd(QMainWindow* frame, WindowEvents* events, const CWMSkin* skin, int controlId,
                   const std::string& title, const QRect& rect, bool hidden)
    : QDockWidget(QString::fromStdString(title), frame),
      m_events(events),
      m_skin(skin),
      m_controlId(controlId),
      m_title(title) {
  // The dock layout names each bar by its control id.
  setObjectName(QStringLiteral("ToolWindow%1").arg(controlId));
  setStyle(DockStyle());
  // The system's own edge resizing of a floating dock honours these limits as ours does.
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
  m_caption = new ToolCaption(this);
  auto button = [&](int id, const char* tip) {
    auto* b = new CWMImageButton(m_caption, QRect(0, 0, 15, 15), id, std::string(), nullptr);
    b->SetTooltipText(tip);
    return b;
  };
  m_closeButton = button(kCommandClose, "Close");
  m_rollUpButton = button(kCommandMinimize, "Minimize");
  m_maximizeButton = button(kCommandToolMaximize, "Maximize");
  // Shares its command with the maximize button, because ToggleMaximize works in both directions;
  // only one of the two is visible at a time.
  m_restoreButton = button(kCommandToolMaximize, "Restore Down");
  m_gripperClose = new GripperButton(m_caption, kCommandGripperClose);
  m_gripperAction = new GripperButton(m_caption, kCommandAction);
  // Must come after the caption and all its buttons exist, since it sets their pictures, and
  // before the margins below, which use the metrics it loads.
  SkinUpdated();
  setTitleBarWidget(m_caption);
  auto* holder = new QWidget(this);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(m_toolMetrics[kLeftBorderWidth] + 2, 2, m_toolMetrics[kRightBorderWidth] + 2,
                             m_toolMetrics[kBottomBorderHeight] + 2);
  m_content = new QWidget(holder);
  m_content->setObjectName("CWMContentDialog");
  layout->addWidget(m_content);
  setWidget(holder);
  setMouseTracking(true);
  AllowDocking(false);
  // Added to a dock area first so that the main window manages it, then floated and moved to its
  // place on the screen.
  frame->addDockWidget(Qt::LeftDockWidgetArea, this);
  setFloating(true);
  setGeometry(QRect(frame->mapToGlobal(rect.topLeft()), rect.size()));
  m_restoreButton->hide();
  // Connected only after the initial docking and floating, so those steps do not run the handler;
  // the direct call below sets up the starting state once.
  connect(this, &QDockWidget::topLevelChanged, this, [this] { OnDockStateChanged(); });
  connect(this, &QDockWidget::dockLocationChanged, this, [this] { OnDockStateChanged(); });
  OnDockStateChanged();
  setVisible(!hidden);
}

// False while floating or when the parent is not a main window. The const_cast is needed because
// dockWidgetArea takes a non-const pointer.
bool CToolWnd::DockedTopOrBottom() const {
  const auto* frame = qobject_cast<const QMainWindow*>(parentWidget());
  if (!frame || isFloating()) return false;
  const Qt::DockWidgetArea area = frame->dockWidgetArea(const_cast<CToolWnd*>(this));
  return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

void CToolWnd::OnDockStateChanged() {
  const bool floating = isFloating();
  // Only the title bar flag is recomputed; the movable, floatable and closable flags keep their
  // values.
  QDockWidget::DockWidgetFeatures f = features() & ~QDockWidget::DockWidgetVerticalTitleBar;
  if (DockedTopOrBottom()) f |= QDockWidget::DockWidgetVerticalTitleBar;
  setFeatures(f);
  m_closeButton->setVisible(floating);
  m_rollUpButton->setVisible(floating);
  m_maximizeButton->setVisible(floating && !m_maximized);
  m_restoreButton->setVisible(floating && m_maximized);
  m_gripperClose->setVisible(!floating);
  m_gripperAction->setVisible(!floating);
  // Floating, the "toolframe" borders frame the content; docked, the gripper is all.
  if (QLayout* layout = widget() ? widget()->layout() : nullptr) {
    if (floating) {
      layout->setContentsMargins(m_toolMetrics[kLeftBorderWidth] + 2, 2, m_toolMetrics[kRightBorderWidth] + 2,
                                 m_toolMetrics[kBottomBorderHeight] + 2);
    } else {
      layout->setContentsMargins(0, 0, 0, 0);
    }
  }
  m_caption->updateGeometry();
  // The caption may keep its size when the state changes, in which case no resizeEvent would move
  // the buttons.
  LayOutButtons(m_caption->width());
  update();
}

// Paints in window coordinates for both callers: the window itself and the caption, which shifts
// its painter first. Top and bottom docks use the horizontal frame picture, left and right ones
// the vertical.
void CToolWnd::PaintDockedFrame(QPainter& painter) {
  CWMFramePainter& frame = DockedTopOrBottom() ? m_horzDockPainter : m_vertDockPainter;
  if (!frame.Paint(painter, 0, 0, width(), height(), false)) painter.fillRect(rect(), kGripperLight);
}

// The gripper's close. It does not consult m_closeLock, while RequestClose does. With m_closing
// set, a second click before the deletion changes nothing.
void CToolWnd::CloseDocked() {
  if (m_closing) return;
  m_closing = true;
  hide();
  deleteLater();
}

void CToolWnd::paintEvent(QPaintEvent* event) {
  if (isFloating()) {
    QDockWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  PaintDockedFrame(painter);
  // The content covers its area; what it leaves is black.
  if (widget()) painter.fillRect(widget()->geometry(), Qt::black);
}

// The callback runs while the QDockWidget part is still alive, so it may read the geometry.
// Deletion by the main frame comes through here too, not just a user's close.
CToolWnd::~CToolWnd() {
  if (onDestroyed) onDestroyed();
}

// Runs at construction and again on each skin message. An element the skin lacks gives empty
// metrics, a default text style or no picture, so the lookups may return null.
void CToolWnd::SkinUpdated() {
  const CWMFrameElement* tool = m_skin->FindFrame("toolframe");
  m_toolMetrics = tool ? tool->metrics : FrameMetrics{};
  m_toolPainter.Set(tool ? tool->bkImage : nullptr, m_toolMetrics);
  const CWMTextStyle* style = m_skin->FindTextStyle("toolframetext");
  m_textStyle = style ? *style : CWMTextStyle();
  m_closeButton->SetImages(m_skin->FindButton("floatexit"), kButtonImageKey);
  m_rollUpButton->SetImages(m_skin->FindButton("floatmin"), kButtonImageKey);
  m_maximizeButton->SetImages(m_skin->FindButton("floatmax"), kButtonImageKey);
  m_restoreButton->SetImages(m_skin->FindButton("floatrestore"), kButtonImageKey);
  const CWMFrameElement* horz = m_skin->FindFrame("horizdockframe");
  m_horzDockPainter.Set(horz ? horz->bkImage : nullptr, horz ? horz->metrics : FrameMetrics{});
  const CWMFrameElement* vert = m_skin->FindFrame("vertdockframe");
  m_vertDockPainter.Set(vert ? vert->bkImage : nullptr, vert ? vert->metrics : FrameMetrics{});
  // The caption height depends on the skin, so the title bar's size hint has to be asked for
  // again.
  m_caption->updateGeometry();
  update();
}

void CToolWnd::LayOutButtons(int captionWidth) {
  if (!isFloating()) {
    const GripperLayout gripper = LayOutGripper(DockedTopOrBottom(), width(), height());
    // The caption sits at the window's top-left corner: window and caption coordinates agree.
    m_gripperClose->setGeometry(ToQRect(gripper.closeButton));
    m_gripperAction->setGeometry(ToQRect(gripper.actionButton));
    return;
  }
  // Laid out from the right with gaps of 3. With a caption 300 wide, a right border of 4 and
  // buttons of 15, `right` is 294: close goes to 279, maximize and restore share 261, and roll-up
  // goes to 243.
  const int side = m_closeButton->width();
  const int right = captionWidth - m_toolMetrics[kRightBorderWidth] - 2;
  m_closeButton->move(right - side, 5);
  m_maximizeButton->move(right - 2 * side - 3, 5);
  m_restoreButton->move(right - 2 * side - 3, 5);
  m_rollUpButton->move(right - 3 * side - 6, 5);
}

// The built-in minimum of 100 by 50 is a floor: a minWidth of 60 gives 100 and 250 gives 250. A
// maximum of -1 means none, and a maxWidth of 80 is raised to 100. m_limits keeps the values as
// passed, for ResizeFloatingFrame.
void CToolWnd::SetLimits(const ToolSizeLimits& limits) {
  m_limits = limits;
  setMinimumSize(std::max(kMinimumWidth, limits.minWidth), std::max(kMinimumHeight, limits.minHeight));
  setMaximumSize(limits.maxWidth != -1 ? std::max(limits.maxWidth, kMinimumWidth) : QWIDGETSIZE_MAX,
                 limits.maxHeight != -1 ? std::max(limits.maxHeight, kMinimumHeight) : QWIDGETSIZE_MAX);
}

void CToolWnd::SetTitle(const std::string& title) {
  // The caption paints from m_title, not from Qt's window title, so both are set and the caption
  // repainted.
  m_title = title;
  setWindowTitle(QString::fromStdString(title));
  m_caption->update();
}

void CToolWnd::AllowDocking(bool allow) { setAllowedAreas(allow ? Qt::AllDockWidgetAreas : Qt::NoDockWidgetArea); }

// Goes to the first direct child of the content area, and is dropped when there is none. The event
// is posted, so the child handles it after the current handler has returned; Qt then deletes it.
void CToolWnd::PostToContent(unsigned message) {
  const QList<QWidget*> children = m_content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  if (!children.isEmpty())
    QCoreApplication::postEvent(children.first(), new qtwindow::MessageEvent(message, 0, 0));
}

bool CToolWnd::RequestClose() {
  // The lock is tested first, so a locked window answers false even when its closing is already
  // under way.
  if (m_closeLock != 0) return false;
  if (m_closing) return true;
  m_closing = true;
  hide();
  // Deleted once the click that asked for it has returned.
  deleteLater();
  return true;
}

void CToolWnd::RollUp(bool force) {
  // A plain request is refused once the host has unrolled the window; a forced one goes through
  // and lifts that block. Rolling up a window that is already rolled up does nothing, which keeps
  // m_expanded from being overwritten with the caption strip.
  if (m_rolledUp || !(force || !m_hostUnrolled)) return;
  m_expanded = geometry();
  m_rolledUp = true;
  setProperty("rolledUp", true);
  widget()->hide();
  // The minimum height has to go first, or Qt would hold the window at its old minimum instead of
  // shrinking it to the caption.
  setMinimumHeight(0);
  resize(width(), CaptionHeight());
  m_hostUnrolled = false;
  if (!m_pinned) AllowDocking(false);
}

void CToolWnd::Unroll(bool byHost) {
  // Noted even if the window is not rolled up: from then on the minimize button cannot roll it up
  // until RollUp(true) has been called.
  if (byHost) m_hostUnrolled = true;
  if (!m_rolledUp) return;
  m_rolledUp = false;
  setProperty("rolledUp", false);
  widget()->show();
  setMinimumHeight(kMinimumHeight);
  // Only the height comes back from m_expanded; position and width stay current, so a strip that
  // was dragged elsewhere opens where it is.
  resize(width(), m_expanded.height());
  raise();
  if (!m_pinned) AllowDocking(true);
}

void CToolWnd::ToggleMaximize() {
  if (!isFloating()) return;
  // Unrolled first, so that m_restoreRect below records the full window and not just its caption
  // strip.
  if (m_rolledUp) Unroll(false);
  if (m_maximized) {
    setGeometry(m_restoreRect);
    PostToContent(kRestored);
  } else {
    m_restoreRect = geometry();
    if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    PostToContent(kMaximized);
  }
  // Flipped after the geometry change, so a resize reported by setGeometry still sees the old
  // state; the posted message reaches the content after the flip.
  m_maximized = !m_maximized;
  m_maximizeButton->setVisible(!m_maximized);
  m_restoreButton->setVisible(m_maximized);
  update();
}

// Pinning forbids docking. RollUp and Unroll leave the allowed areas alone while m_pinned is set,
// so rolling does not undo the pin.
void CToolWnd::TogglePin() {
  m_pinned = !m_pinned;
  AllowDocking(!m_pinned);
}

void CToolWnd::OnCommand(int id) {
  switch (id) {
    case kCommandClose: RequestClose(); break;
    case kCommandGripperClose: CloseDocked(); break;
    // Acts only while floating, and toggles: a rolled-up window is opened, and that does not count
    // as unrolled by the host.
    case kCommandMinimize:
      if (!isFloating()) break;
      if (m_rolledUp) Unroll(false);
      else RollUp(false);
      break;
    case kCommandToolMaximize: ToggleMaximize(); break;
    // The window does nothing itself here; the host decides what the action means when it gets
    // event 5.
    case kCommandAction: m_events->FireWindowEvent(5, eventParam); break;
    case kCommandPin: TogglePin(); break;
    default: break;
  }
}

void CToolWnd::SetClientSize(int cx, int cy) {
  // Whatever surrounds the content counts as border. A window of 220 by 170 with content of 208 by
  // 140 has a border of 12 by 30, so a client size of 300 by 200 asks for 312 by 230.
  const QSize border = size() - m_content->size();
  RECT r{x(), y(), x() + cx + border.width(), y() + cy + border.height()};
  // Treated as a drag of the bottom right corner with no movement, so that m_limits apply here as
  // in a resize by mouse.
  r = ResizeFloatingFrame(r, SizeEdge::BottomRight, {0, 0}, {r.right, r.bottom}, m_limits);
  resize(r.right - r.left, r.bottom - r.top);
}

bool CToolWnd::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    if (message->message == ZolmButtonMessage()) OnCommand(static_cast<int>(message->wParam));
    else if (message->message == ZolmSkinUpdateMessage()) SkinUpdated();
    // Messages of this type stop here, including those with other codes.
    return true;
  }
  return QDockWidget::event(event);
}

void CToolWnd::closeEvent(QCloseEvent* event) {
  // Ignored so that Qt does not close the window itself; RequestClose decides, and may refuse
  // because of the lock.
  event->ignore();
  RequestClose();
}

void CToolWnd::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  // Sent for each resize, so rolling up, maximizing and every size change in a mouse drag report
  // too.
  m_events->FireWindowEvent(8, eventParam);
}

bool CToolWnd::EdgeAt(const QPoint& p, SizeEdge& edge) const {
  // The band is 3 pixels wide: in a window 200 wide, x from 0 to 2 is left and from 197 on is
  // right. Corners are tested before sides, since a corner point lies in both bands. `edge` stays
  // untouched when the result is false.
  const bool left = p.x() < kEdgeBand, right = p.x() >= width() - kEdgeBand;
  const bool top = p.y() < kEdgeBand, bottom = p.y() >= height() - kEdgeBand;
  if (top && left) edge = SizeEdge::TopLeft;
  else if (top && right) edge = SizeEdge::TopRight;
  else if (bottom && left) edge = SizeEdge::BottomLeft;
  else if (bottom && right) edge = SizeEdge::BottomRight;
  else if (left) edge = SizeEdge::Left;
  else if (right) edge = SizeEdge::Right;
  else if (top) edge = SizeEdge::Top;
  else if (bottom) edge = SizeEdge::Bottom;
  else return false;
  return true;
}

void CToolWnd::BeginResize(SizeEdge edge, const QPoint& global) {
  m_resizing = true;
  m_edge = edge;
  m_reference = global;
  m_resizeStart = geometry();
  // Paired with the message sent on release, so the content can tell when a resize begins and
  // ends.
  PostToContent(kResizeStart);
}

void CToolWnd::mousePressEvent(QMouseEvent* event) {
  SizeEdge edge;
  // Docked and rolled-up windows are not resized here. EdgeAt comes last, and `edge` is read only
  // after it has returned true.
  if (event->button() == Qt::LeftButton && isFloating() && !m_rolledUp && EdgeAt(event->position().toPoint(), edge))
    BeginResize(edge, event->globalPosition().toPoint());
  else
    QDockWidget::mousePressEvent(event);
}

void CToolWnd::mouseMoveEvent(QMouseEvent* event) {
  if (!m_resizing) {
    QDockWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint cursor = event->globalPosition().toPoint();
  const QRect g = geometry();
  // RECT has an exclusive right and bottom, while QRect::right() is left + width - 1, so the sums
  // are written out. Using right() would lose a pixel at each mouse move.
  const RECT now{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  const RECT next = ResizeFloatingFrame(now, m_edge, {cursor.x() - m_reference.x(), cursor.y() - m_reference.y()},
                                        {cursor.x(), cursor.y()}, m_limits);
  const QRect target(next.left, next.top, next.right - next.left, next.bottom - next.top);
  // The reference follows the cursor only where the size really changed, so movement beyond
  // a limit is not lost.
  if (target.width() != g.width()) m_reference.setX(cursor.x());
  if (target.height() != g.height()) m_reference.setY(cursor.y());
  // The next move starts from this geometry, so each step applies only the distance covered since
  // m_reference.
  setGeometry(target);
}

void CToolWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (m_resizing) {
    // Ends the resize whichever button was released, and QDockWidget does not see that release.
    m_resizing = false;
    PostToContent(kResizeEnd);
    return;
  }
  QDockWidget::mouseReleaseEvent(event);
}

} // namespace windows
