/*
 * Assembles the tabs, the status line and the navigator, and drives them through the control's
 * life. The constructor builds and wires the widgets, the first paint schedules the connection,
 * and posted messages later refresh the index list or the groups. Without a registered navigation
 * manager m_tabs and m_status stay null, which most methods test before they act. The destructor
 * saves the state and then empties the tree.
 */
#include "content/navcontrol/CPathpaneCtrl.h"

#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/CStatusLine.h"
#include "content/navcontrol/IPathpane.h"
#include "content/navcontrol/ModuleShared.h"
#include "content/navcontrol/PaneLook.h"
#include "content/navcontrol/WaitCursor.h"
#include "platform/qtwindow/WindowHandle.h"
#include "shared/pictures/GdiPlusSession.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>

namespace navcontrol {

// As the first data member the session starts before m_images is built and, members being
// destroyed in reverse order, stops after it has gone.
CPathpaneCtrl::PictureSession::PictureSession() { pictures::StartGdiPlus(); }
CPathpaneCtrl::PictureSession::~PictureSession() { pictures::StopGdiPlus(); }

CPathpaneCtrl::CPathpaneCtrl(QWidget* parent, PathpaneServices services)
    : transport::CBaseCtrl(parent), m_font(PanePointFont(8.5)), m_navigator(std::move(services)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (!RegisteredNavigationManager()) {
    // Without a navigation manager the control stays an empty window: nothing is ever
    // connected, saved or released.
    m_connected = true;
    return;
  }
  m_tabs = new CPaneTabCtrl(m_images, m_font, this);
  m_status = new CStatusLine(this);
  m_status->m_textShare = 75;
  m_status->m_rangeMin = 0;
  m_status->m_rangeMax = 1000;
  m_statusVisible = true;
  m_status->show();
  m_tabs->InsertTab(QStringLiteral("Content"));
  m_tabs->InsertTab(QStringLiteral("Index"));
  m_tabs->InsertTab(QStringLiteral("Search"));
  m_tabs->CreatePages();
  // This has to follow CreatePages, as the tab control passes the navigator only to pages that
  // exist.
  m_tabs->SetNavigator(&m_navigator);
  m_tabs->SetControl(this);
  Layout();
  const sys::HWND window = qtwindow::HandleOf(this);
  m_navigator.Attach(this, m_tabs, window);
  // Posted rather than called, so the index list is filled from event() once the message is
  // delivered, not inside the constructor.
  sys::PostMessage(window, kIndexChangedMessage, 0, 0);
}

CPathpaneCtrl::~CPathpaneCtrl() {
  if (!m_tabs || !m_tabs->Tree()) return;
  // Closing is set here as well as in closeEvent, since a control can be destroyed without being
  // closed. The state is saved while the tree still has its items.
  m_navigator.SetClosing(true);
  m_navigator.SetCurrentTab(m_tabs->CurrentPage());
  m_navigator.SaveState();
  m_navigator.DeleteAllItems();
}

HRESULT CPathpaneCtrl::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  *classId = kClsidPathpaneCtrl;
  return S_OK;
}

DWORD CPathpaneCtrl::GetMiscStatus() { return kPathpaneMiscStatus; }

void CPathpaneCtrl::SetProgress(int position) {
  if (!m_statusVisible || !m_status) return;
  m_status->m_position = position;
  m_status->repaint();
}

void CPathpaneCtrl::ShowStatus() {
  if (!m_status) return;
  m_status->show();
  // The flag has to change before Layout, which reads it to decide how much height the tabs get.
  m_statusVisible = true;
  Layout();
}

void CPathpaneCtrl::HideStatus() {
  if (!m_status) return;
  m_status->hide();
  m_statusVisible = false;
  Layout();
}

void CPathpaneCtrl::SetStatusText(const QString& text) {
  // Nothing is repainted here: the text appears with the next repaint, such as the one in
  // SetProgress.
  if (m_statusVisible && m_status) m_status->m_text = text;
}

void CPathpaneCtrl::SetProgressRange(int count) {
  if (!m_statusVisible || !m_status) return;
  m_status->m_rangeMin = 0;
  m_status->m_rangeMax = count;
  m_status->m_position = 0;
  m_status->repaint();
}

void CPathpaneCtrl::Layout() {
  // Testing m_tabs covers m_status too, because the constructor creates both or neither. A hidden
  // status line still gets its place at the bottom, while the tabs take the full height.
  if (!m_tabs) return;
  const int w = width();
  const int h = height();
  m_tabs->setGeometry(0, 0, w, m_statusVisible ? h - CStatusLine::kHeight : h);
  m_status->setGeometry(1, h - CStatusLine::kHeight, w, CStatusLine::kHeight);
  m_status->m_textShare = 75;
}

// m_tabs needs no test: a control without tabs starts with m_connected set and returns at once.
void CPathpaneCtrl::ConnectOnce() {
  if (m_connected) return;
  m_connected = true;
  m_navigator.ConnectNavigationManager(m_tabs->Tree(), m_tabs->GroupCombo(), m_tabs->IndexList());
}

void CPathpaneCtrl::RefreshImages() {
  // A scroll area draws its items on the viewport, so that is the widget to update.
  if (m_tabs && m_tabs->Tree()) m_tabs->Tree()->viewport()->update();
}

bool CPathpaneCtrl::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    if (m_tabs && message->message == kIndexChangedMessage) {
      WaitCursor wait;
      m_navigator.RefreshIndexList();
    } else if (m_tabs && message->message == kGroupsChangedMessage) {
      WaitCursor wait;
      m_navigator.RefreshGroups();
    }
    // Every message event is answered with 0 and goes no further, including numbers not handled
    // above.
    message->result = 0;
    return true;
  }
  return transport::CBaseCtrl::event(event);
}

void CPathpaneCtrl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), kPaneBackground);
  // The pending flag keeps further paints from starting a second timer before the first has fired.
  if (!m_connected && !m_connectPending) {
    // The connection builds the tree and moves the status line, which must not happen inside
    // this paint: it runs as soon as the paint has ended.
    m_connectPending = true;
    // With this control as the timer's context, the call is dropped if the control is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { ConnectOnce(); });
  }
}

void CPathpaneCtrl::resizeEvent(QResizeEvent* event) {
  transport::CBaseCtrl::resizeEvent(event);
  Layout();
}

void CPathpaneCtrl::closeEvent(QCloseEvent* event) {
  // The navigator is told before the base class handles the close.
  m_navigator.SetClosing(true);
  transport::CBaseCtrl::closeEvent(event);
}

} // namespace navcontrol
