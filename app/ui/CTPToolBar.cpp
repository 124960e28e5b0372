/*
 * Hosts a COM control's property page as the face of a tool bar and passes song state to it. The
 * constructor makes the host object and the control; Create then connects the two and embeds the
 * first page the control lists. After that, notifications go to the control as request records,
 * while docking, floating, size and state calls go to the page's extension interface. These calls
 * do nothing while their interface is missing, so a failed Create leaves the bar inert. The
 * destructor undoes the links in reverse, page first and host last.
 */
#include "app/ui/CTPToolBar.h"

#include "app/ui/BarDrag.h"

#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "song/CVelmoDoc.h"

#include <QApplication>
#include <QMainWindow>

namespace app {

namespace {

constexpr DWORD kClassContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

HWND HandleOf(QWidget* widget) { return reinterpret_cast<HWND>(widget); }

} // namespace

CTPToolBar::CTPToolBar(std::function<song::CVelmoDoc*()> song, const std::string& clsid,
                       TransportBarHostContext context, bool hasCaption, QWidget* parent)
    : CTbToolBar(hasCaption, parent), m_song(std::move(song)) {
  // A point the control reports starts the bar's drag as a press on the bar would.
  context.startDrag = [this](LONG x, LONG y) { Drag().Start(QPoint(x, y)); };
  m_host = com::MakeObject<TransportBarHost>(m_song, std::move(context));
  // An unreadable class id or a failed creation leaves m_control empty, which Create reports as
  // false.
  if (const std::optional<GUID> id = com::ParseGuid(clsid))
    com::CreateInstance(*id, m_control, kClassContext);
}

CTPToolBar::~CTPToolBar() {
  if (m_page) {
    // The page lets go of its window and of the control before the control is disconnected and
    // released; the host is detached only when neither can need it.
    m_page->Deactivate();
    m_page->SetObjects(0, nullptr);
  }
  m_page.Reset();
  m_pageExtension.Reset();
  if (m_control && m_connected) m_control->Disconnect();
  m_control.Reset();
  m_host->Detach();
}

bool CTPToolBar::Create() {
  if (!m_song || !m_control) return false;
  m_control->Connect(static_cast<IUnknown*>(m_host.Get()));
  // Set before the page steps, so that a later failure still makes the destructor disconnect the
  // control.
  m_connected = true;
  com::ComPtr<ISpecifyPropertyPages> specify;
  CAUUID pages;
  if (FAILED(m_control.As(specify)) || FAILED(specify->GetPages(&pages))) return false;
  // The page list belongs to the caller and is freed whether or not the page could be made.
  const bool created = pages.cElems > 0 && CreatePage(pages.pElems[0]);
  CoTaskMemFree(pages.pElems);
  return created;
}

// Works on local pointers and stores them in the members only after the last step succeeds, so
// m_page and m_pageExtension are either both set or both empty. Each failure after SetObjects
// takes the control back from the page, which would otherwise keep a reference to it.
bool CTPToolBar::CreatePage(const CLSID& pageClass) {
  com::ComPtr<IPropertyPage> page;
  if (FAILED(com::CreateInstance(pageClass, page, kClassContext))) return false;
  IUnknown* objects[] = {static_cast<IUnknown*>(m_control.Get())};
  if (FAILED(page->SetObjects(1, objects))) return false;
  com::ComPtr<ITransportBarPage> extension;
  if (FAILED(page.As(extension))) {
    page->SetObjects(0, nullptr);
    return false;
  }
  // The page needs a parent window to activate in, so the face exists before Activate.
  m_face = new QWidget(this);
  addWidget(m_face);
  const RECT empty{};
  if (FAILED(page->Activate(HandleOf(m_face), &empty, FALSE)) || FAILED(page->Show(SW_SHOW))) {
    page->SetObjects(0, nullptr);
    return false;
  }
  m_page = std::move(page);
  m_pageExtension = std::move(extension);
  return true;
}

DWORD CTPToolBar::RequestFor(std::uint32_t code) {
  static constexpr DWORD kRequests[] = {kTransportRequestPlayMode,  kTransportRequestClick,
                                        kTransportRequestRecord,    kTransportRequestLoop,
                                        kTransportRequestTempoMode, kTransportRequestTranspose,
                                        0,                          kTransportRequestBits,
                                        kTransportRequestPosition,  kTransportRequestTempo};
  // The code is the table index: 1 gives kTransportRequestClick, while 6 and anything from 10 up
  // give 0.
  return code < std::size(kRequests) ? kRequests[code] : 0;
}

void CTPToolBar::QueryTransportControl(std::uint32_t code, std::intptr_t value) {
  const DWORD request = RequestFor(code);
  if (!m_control || request == 0) return;
  // The value stays 0 when there is no song or the request carries none.
  TransportBarRequest record{request, 0};
  song::CVelmoDoc* doc = Song();
  switch (request) {
    case kTransportRequestPlayMode:
      if (doc) record.value = doc->Player().sync.syncSource;
      break;
    case kTransportRequestClick:
      if (doc) record.value = doc->Player().click.clickMode;
      break;
    case kTransportRequestTranspose:
      if (doc) record.value = static_cast<DWORD>(doc->Player().transpose);
      break;
    case kTransportRequestBits:
    case kTransportRequestTempo: record.value = static_cast<DWORD>(value); break;
    default: break;  // the control reads the rest back through the host
  }
  m_control->Notify(&record);
}

void CTPToolBar::SetControlState(DWORD state) {
  if (!m_pageExtension) return;
  m_pageExtension->SetState(state);
  // A floating bar is a window of its own and is not repainted here.
  if (!isWindow()) repaint();
}

void CTPToolBar::SetActiveFrame(QWidget* frame) {
  if (m_pageExtension) m_pageExtension->SetActiveFrame(frame ? HandleOf(frame) : nullptr);
}

QSize CTPToolBar::CalcDynamicLayout(DWORD mode) const {
  SIZE size{};
  if (m_pageExtension) m_pageExtension->GetSize(mode, &size);
  return {size.cx, size.cy};
}

DWORD CTPToolBar::DockStyle() const {
  const auto* frame = qobject_cast<const QMainWindow*>(parentWidget());
  // A bar outside a main window counts as docked at the top.
  switch (frame ? frame->toolBarArea(const_cast<CTPToolBar*>(this)) : Qt::TopToolBarArea) {
    case Qt::LeftToolBarArea: return CBRS_ALIGN_LEFT;
    case Qt::RightToolBarArea: return CBRS_ALIGN_RIGHT;
    case Qt::BottomToolBarArea: return CBRS_ALIGN_BOTTOM;
    default: return CBRS_ALIGN_TOP;
  }
}

void CTPToolBar::OnDock() {
  if (!m_page || !m_pageExtension) return;
  const DWORD style = DockStyle();
  const bool vertical = style & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  const QSize size = CalcDynamicLayout(vertical ? LM_VERTDOCK : LM_HORZDOCK);
  // The face gets its size before the page is moved to fill it, and the page hears of the docking
  // only once it has its final rectangle.
  m_face->setFixedSize(size);
  const RECT rect{0, 0, size.width(), size.height()};
  m_page->Move(&rect);
  m_pageExtension->OnDock(style);
}

void CTPToolBar::OnFloat() {
  if (!m_pageExtension) return;
  m_pageExtension->OnFloat();
  if (!isWindow()) return;
  // A floating transport bar stays above the program's windows and never takes the
  // activation from them: clicking it leaves the main window where it is.
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Changing the window flags hides the widget, so it must be shown again.
  show();
  // Returns the keyboard focus to the window the bar belongs to.
  if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) main->setFocus();
}

} // namespace app
