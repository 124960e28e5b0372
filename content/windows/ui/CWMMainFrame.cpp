/*
 * Builds the main window out of its bars, caption buttons and inner frame, and turns mouse input
 * and messages into moves, resizes, commands and window events. LayOut collects the sizes and
 * shown flags of the parts, lets LayOutMainFrame compute the rectangles and applies them;
 * resizing, a skin change, host bar changes and the side bars' callbacks all lead there. Dragging
 * is handed to the window system first and tracked here if that is refused. Closing asks the host
 * through event 7, then deletes the inner frame ahead of the window itself.
 */
#include "content/windows/ui/CWMMainFrame.h"

#include "content/windows/ui/PackageLibraryAccess.h"
#include "content/windows/ui/WindowMessages.h"
#include "platform/qtwindow/WindowHandle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace windows {

namespace {

constexpr COLORREF kBlack = 0x000000;

// Fills every child of `parent` into `area`.
void FillChildren(QWidget* parent, const QRect& area) {
  // children() also holds objects that are not widgets, and top-level windows that merely have
  // this parent; both are skipped, so a dialog is not stretched into the area.
  for (QObject* child : parent->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) widget->setGeometry(area);
  }
}

Qt::Edges EdgesOf(FrameHit hit) {
  switch (hit) {
    case FrameHit::Left: return Qt::LeftEdge;
    case FrameHit::Right: return Qt::RightEdge;
    case FrameHit::Top: return Qt::TopEdge;
    case FrameHit::Bottom: return Qt::BottomEdge;
    case FrameHit::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case FrameHit::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case FrameHit::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case FrameHit::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    case FrameHit::None: break;
  }
  return {};
}

Qt::CursorShape CursorOf(FrameHit hit) {
  switch (hit) {
    case FrameHit::Left:
    case FrameHit::Right: return Qt::SizeHorCursor;
    case FrameHit::Top:
    case FrameHit::Bottom: return Qt::SizeVerCursor;
    case FrameHit::TopLeft:
    case FrameHit::BottomRight: return Qt::SizeFDiagCursor;
    case FrameHit::TopRight:
    case FrameHit::BottomLeft: return Qt::SizeBDiagCursor;
    case FrameHit::None: break;
  }
  return Qt::ArrowCursor;
}

} // namespace

// The returned reference lets a caller install or replace the shared object. It is null until
// someone does, so callers test it before use.
std::shared_ptr<PackageLibraryAccess>& CurrentPackageLibraryAccess() {
  static std::shared_ptr<PackageLibraryAccess> access;
  return access;
}

CWMView::CWMView(QWidget* parent) : QWidget(parent) { setObjectName("CWMView"); }

void CWMView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QColor(194, 198, 210));
  painter.drawLine(0, 0, 0, height() - 1);
  painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

// At 200 by 100 the children get x = 1, a width of 198 and a height of 99, which leaves the three
// border lines uncovered. Children are fitted on a resize, so one added later keeps its own
// geometry until the next.
void CWMView::resizeEvent(QResizeEvent*) { FillChildren(this, rect().adjusted(1, 0, -1, -1)); }

CWMHostBar::CWMHostBar(QWidget* parent) : QWidget(parent) {
  setObjectName("Host Bar");
  // An explicit hide keeps the bar from appearing together with its parent; ShowHostBar brings it
  // up.
  hide();
}

void CWMHostBar::resizeEvent(QResizeEvent*) { FillChildren(this, rect()); }

CWMFrame::CWMFrame(QWidget* parent) : QMainWindow(parent) {
  // A main window is always made a top-level window: this one is a child of the frame.
  setWindowFlags(Qt::Widget);
  setObjectName("CWMFrame");
  setDockNestingEnabled(true);
  m_view = new CWMView(this);
  setCentralWidget(m_view);
  show();
}

CWMMainFrame::CWMMainFrame(WindowEvents* events, const CWMSkin* skin)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_events(events), m_skin(skin) {
  // An accepted close deletes the frame, so it must be created with new, and pointers to it end
  // with the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  ReadSkin();
  m_tabBar = new CWMTabBar(this, events, skin);
  auto captionButton = [&](int id, const char* element, const char* name, COLORREF key) {
    auto* button = new CWMImageButton(this, QRect(0, 0, 15, 15), id, std::string(), nullptr);
    button->SetImages(skin->FindButton(element), key);
    button->setObjectName(name);
    return button;
  };
  m_close = captionButton(kCommandClose, "exit", "Close Button", kButtonImageKey);
  // The maximize and restore buttons share one command, since both toggle, and one place;
  // UpdateMaximizeButtons shows one of them at a time.
  m_maximize = captionButton(kCommandMaximize, "max", "Maximize Button", kButtonImageKey);
  m_restore = captionButton(kCommandMaximize, "restore", "Restore Button", kButtonImageKey);
  m_minimize = captionButton(kCommandMinimize, "min", "Minimize Button", kButtonImageKey);
  m_title = captionButton(kCommandTitle, "title", "Title Button", kBlack);
  m_inner = new CWMFrame(this);
  m_menuBar = new CWMMenuBar(this, events, skin);
  m_hostBar = new CWMHostBar(this);
  m_statusBar = new CWMStatusBar(this, skin);
  m_rightBar = new CSideBar(this, 2, skin, [this] { LayOut(); });
  // m_leftBar is created last because LayOut takes it as the sign that the parts exist. A callback
  // from either side bar's constructor still finds it null and returns.
  m_leftBar = new CSideBar(this, 1, skin, [this] { LayOut(); });
  setWindowTitle("CWMDialog");
  if (auto& library = CurrentPackageLibraryAccess()) library->AddNotifyee(qtwindow::HandleOf(this));
  UpdateMaximizeButtons();
  LayOut();
}

CWMMainFrame::~CWMMainFrame() {
  // The tool windows go with the inner frame first (each reported), then the frame itself.
  delete m_inner;
  // LayOut tests this pointer, so it must not be left dangling.
  m_inner = nullptr;
  // The side bars' panes are reported before the frame too.
  delete m_leftBar;
  delete m_rightBar;
  m_leftBar = m_rightBar = nullptr;
  // The side bars and the inner frame are gone at this point, but the other child widgets still
  // exist; QWidget's destructor removes them afterwards.
  if (onDestroyed) onDestroyed();
}

void CWMMainFrame::ReadSkin() {
  const CWMFrameElement* frame = m_skin->FindFrame("mainframe");
  // Without a "mainframe" element the metrics are zero and the picture is null. paintEvent fills
  // the window white whenever the painter reports that it drew nothing.
  m_metrics = frame ? frame->metrics : FrameMetrics{};
  m_painter.Set(frame ? frame->bkImage : nullptr, m_metrics);
}

void CWMMainFrame::SkinUpdated() {
  ReadSkin();
  // findChildren goes through all descendants, including separate windows parented to this one,
  // such as a CWMDropDownMenu whose anchor lies in this frame.
  for (QWidget* child : findChildren<QWidget*>()) {
    qtwindow::SendToWidget(child, ZolmSkinUpdateMessage(), 0, 0);
  }
  m_statusBar->SkinUpdated();
  m_leftBar->SkinUpdated();
  m_rightBar->SkinUpdated();
  m_close->SetImages(m_skin->FindButton("exit"), kButtonImageKey);
  m_maximize->SetImages(m_skin->FindButton("max"), kButtonImageKey);
  m_restore->SetImages(m_skin->FindButton("restore"), kButtonImageKey);
  m_minimize->SetImages(m_skin->FindButton("min"), kButtonImageKey);
  LayOut();
  update();
}

// The result depends on the present width of the tabs. SetSizeLimits passes Qt a snapshot of it,
// which does not follow later changes to the tabs.
TrackSize CWMMainFrame::MinimumSize() const { return MinimumTrackSize(m_tabBar->TabsWidth(), m_metrics, m_limits); }

void CWMMainFrame::SetSizeLimits(const SizeLimits& limits) {
  m_limits = limits;
  const TrackSize minimum = MinimumSize();
  setMinimumSize(minimum.width, minimum.height);
  // A limit of -1 means unbounded: maxWidth 800 with maxHeight -1 caps the width alone.
  setMaximumSize(limits.maxWidth != -1 ? limits.maxWidth : QWIDGETSIZE_MAX,
                 limits.maxHeight != -1 ? limits.maxHeight : QWIDGETSIZE_MAX);
}

void CWMMainFrame::LayOut() {
  if (!m_leftBar) return;  // still building the parts
  const RECT client{0, 0, width(), height()};
  const CaptionButtonPlaces caption = PlaceCaptionButtons(client);
  m_close->move(caption.close.left, caption.close.top);
  m_maximize->move(caption.maximize.left, caption.maximize.top);
  m_restore->move(caption.maximize.left, caption.maximize.top);
  m_minimize->move(caption.minimize.left, caption.minimize.top);
  m_title->move(TitleButtonLeft(client, m_title->width()), 0);

  FrameLayoutInput in;
  in.client = client;
  in.metrics = m_metrics;
  in.hostBarShown = m_hostBarShown;
  in.hostBarHeight = m_hostBar->BarHeight();
  in.leftBarShown = m_leftBar->Shown();
  in.leftBarReserved = m_leftBar->ReservedWidth();
  in.rightBarShown = m_rightBar->Shown();
  in.rightBarReserved = m_rightBar->ReservedWidth();
  const FrameLayout layout = LayOutMainFrame(in);
  m_menuBar->setGeometry(ToQRect(layout.menuBar));
  m_tabBar->setGeometry(ToQRect(layout.tabBar));
  if (m_inner) m_inner->setGeometry(ToQRect(layout.innerFrame));
  m_hostBar->setGeometry(ToQRect(layout.hostBar));
  m_statusBar->setGeometry(ToQRect(layout.statusBar));
  // The side bars hold a callback to this method; comparing first means an unchanged place sets
  // nothing on them.
  if (m_leftBar->geometry() != ToQRect(layout.leftBar)) m_leftBar->setGeometry(ToQRect(layout.leftBar));
  if (m_rightBar->geometry() != ToQRect(layout.rightBar)) m_rightBar->setGeometry(ToQRect(layout.rightBar));
  m_leftBar->PlaceCollapseTab();
  m_rightBar->PlaceCollapseTab();
}

// The mask is rebuilt when the size differs from m_shapedFor. Minimizing clears both, so a window
// restored to its former size still gets its shape back.
void CWMMainFrame::UpdateShape() {
  if (isMinimized()) {
    clearMask();
    m_shapedFor = QSize();
    return;
  }
  if (size() == m_shapedFor) return;
  m_shapedFor = size();
  const FrameShape shape = MainFrameShape(width(), height());
  QPainterPath path;
  // `ellipse` is a full corner diameter while addRoundedRect takes radii, so 20 would give corners
  // of radius 10.
  path.addRoundedRect(QRectF(ToQRect(shape.rounded)), shape.ellipse / 2.0, shape.ellipse / 2.0);
  QRegion region(path.toFillPolygon().toPolygon(), Qt::WindingFill);
  // Adding this rectangle fills in the rounded bottom corners and leaves them square.
  region += ToQRect(shape.squareBottom);
  setMask(region);
}

void CWMMainFrame::ShowHostBar(bool show) {
  // LayOut reads this flag, so it is set first; the bar is made visible last, once it is in place.
  m_hostBarShown = show;
  LayOut();
  m_hostBar->setVisible(show);
}

void CWMMainFrame::SetHostBarHeight(int height) {
  m_hostBar->SetBarHeight(height);
  LayOut();
}

void CWMMainFrame::ToggleMaximized() {
  if (isMaximized()) showNormal();
  else showMaximized();
  UpdateMaximizeButtons();
}

void CWMMainFrame::UpdateMaximizeButtons() {
  const bool maximized = isMaximized();
  m_restore->setVisible(maximized);
  m_maximize->setVisible(!maximized);
}

void CWMMainFrame::OnCommand(int id) {
  switch (id) {
    case kCommandClose:
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // The host can refuse the close, so the cursor is restored on both outcomes.
      // WA_DeleteOnClose deletes through the event loop, so the frame still exists when close()
      // returns.
      close();
      QApplication::restoreOverrideCursor();
      break;
    case kCommandMaximize:
      ToggleMaximized();
      break;
    case kCommandMinimize:
      showMinimized();
      m_shapedFor = QSize();
      break;
    case kCommandAction:
      m_events->FireWindowEvent(10, 0);
      break;
    default:
      break;  // the title button's 8030 among them
  }
}

bool CWMMainFrame::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    if (message->message == ZolmButtonMessage()) OnCommand(static_cast<int>(message->wParam));
    else if (message->message == ZolmSkinUpdateMessage()) SkinUpdated();
    else if (message->message == kLibraryUpdateComplete) {
      if (auto& library = CurrentPackageLibraryAccess()) library->NotifyUpdateComplete();
    }
    // Unknown messages of this event type are swallowed too, unlike in the menu bar and the
    // drop-down list, which pass them to QWidget.
    return true;
  }
  return QWidget::event(event);
}

void CWMMainFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!m_painter.Paint(painter, 0, 0, width(), height(), false)) painter.fillRect(rect(), Qt::white);
}

void CWMMainFrame::resizeEvent(QResizeEvent*) {
  UpdateShape();
  LayOut();
}

void CWMMainFrame::moveEvent(QMoveEvent*) {
  // Resize and move events can arrive before the side bars exist. A move changes no layout, so
  // just the collapse tabs are placed again.
  if (!m_leftBar) return;
  m_leftBar->PlaceCollapseTab();
  m_rightBar->PlaceCollapseTab();
}

void CWMMainFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // This also catches state changes that did not come from ToggleMaximized, such as those made
    // by the window system.
    UpdateMaximizeButtons();
    UpdateShape();
  }
  QWidget::changeEvent(event);
}

void CWMMainFrame::closeEvent(QCloseEvent* event) {
  if (auto& library = CurrentPackageLibraryAccess()) library->RemoveNotifyee(qtwindow::HandleOf(this));
  // A false result is the host's veto: the window stays open with its inner frame intact.
  if (!m_events->FireWindowEvent(7, 0)) {
    event->ignore();
    return;
  }
  m_remembered = geometry();
  delete m_inner;
  // The destructor deletes m_inner again, which does nothing on null.
  m_inner = nullptr;
  event->accept();
}

FrameHit CWMMainFrame::HitAt(const QPoint& point) const {
  // A maximized frame has no sizing edges, so a press there counts as a move and the cursor stays
  // an arrow.
  if (isMaximized()) return FrameHit::None;
  return HitTestFrame(point.x(), point.y(), width(), height(), m_metrics[kRightBorderWidth]);
}

void CWMMainFrame::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const FrameHit hit = HitAt(event->position().toPoint());
  QWindow* window = windowHandle();
  if (hit != FrameHit::None) {
    // If the system accepts the drag, m_tracking and m_moving stay unset and mouseMoveEvent does
    // no work of its own. A refusal, or a missing native window, switches to tracking here.
    if (!(window && window->startSystemResize(EdgesOf(hit)))) m_tracking = hit;
  } else if (!(window && window->startSystemMove())) {
    m_moving = true;
  }
  m_pressGlobal = event->globalPosition().toPoint();
  m_pressGeometry = geometry();
}

void CWMMainFrame::mouseMoveEvent(QMouseEvent* event) {
  // The offset is taken from the press, not from the previous move, so rounding and size limits do
  // not add up during a drag.
  const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
  if (m_moving) {
    move(m_pressGeometry.topLeft() + delta);
    return;
  }
  if (m_tracking == FrameHit::None) {
    setCursor(CursorOf(HitAt(event->position().toPoint())));
    return;
  }
  QRect r = m_pressGeometry;
  const Qt::Edges edges = EdgesOf(m_tracking);
  if (edges & Qt::LeftEdge) r.setLeft(r.left() + delta.x());
  if (edges & Qt::RightEdge) r.setRight(r.right() + delta.x());
  if (edges & Qt::TopEdge) r.setTop(r.top() + delta.y());
  if (edges & Qt::BottomEdge) r.setBottom(r.bottom() + delta.y());
  // The maximum is applied last and wins if the two limits conflict.
  const QSize limited = r.size().expandedTo(minimumSize()).boundedTo(maximumSize());
  // The edge opposite the dragged one stays put. For a frame with left 100 and width 400, right()
  // is 499; dragging the left edge by 150 leaves 250, a minimum of 300 raises that, and left
  // becomes 499 - 300 + 1 = 200.
  if (edges & Qt::LeftEdge) r.setLeft(r.right() - limited.width() + 1);
  else r.setWidth(limited.width());
  if (edges & Qt::TopEdge) r.setTop(r.bottom() - limited.height() + 1);
  else r.setHeight(limited.height());
  setGeometry(r);
}

void CWMMainFrame::mouseReleaseEvent(QMouseEvent*) {
  m_moving = false;
  m_tracking = FrameHit::None;
}

void CWMMainFrame::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ToggleMaximized();
}

} // namespace windows
