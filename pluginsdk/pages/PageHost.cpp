/*
 * Manages property pages from creation to release and keeps the tab strip, the active page and the
 * host's size in step. AddPage prepares a page without showing it; ActivatePage shows it, called
 * by the owner or by a tab selection. m_active is the index of the shown page or -1, and tab
 * positions match the positions in m_pages. Changes the code itself makes to the tabs are done
 * with their signals blocked, so that only a selection from outside these methods activates a
 * page.
 */
#include "pluginsdk/pages/PageHost.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/dmo/EffectPages.h"
#include "pluginsdk/pages/EffectParametersPage.h"
#include "pluginsdk/pages/KeyMessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>

namespace pluginpages {
namespace {

// A RECT's right and bottom lie just past the area, while QRect::right() is the last pixel inside,
// hence left plus width: a 300 by 40 area at (10, 20) becomes {10, 20, 310, 60}.
RECT ToRect(const QRect& r) {
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

// The site is built from m_options, so m_options must stay declared before m_site.
PageHost::PageHost(PageHostOptions options, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)),
      m_site(com::MakeObject<PageSite>(m_options.site)),
      m_tabs(new QTabBar(this)) {
  setAutoFillBackground(true);
  m_tabs->setObjectName(QStringLiteral("1000"));
  m_tabs->setDrawBase(true);
  m_tabs->hide();
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0 && index != m_active) ActivatePage(index);
  });
  // Keys go to the focused widget deep inside a page, so the filter sits on the application and
  // eventFilter picks out this host's widgets.
  qApp->installEventFilter(this);
}

PageHost::~PageHost() {
  qApp->removeEventFilter(this);
  // Pages are given back while the site still has its handlers; Detach comes last, for a page that
  // keeps a reference to the site.
  ClearPages();
  m_site->Detach();
}

HRESULT PageHost::CreatePage(REFCLSID clsid, void** page) {
  // The generic effect parameter page is the host's own: every window that shows effects'
  // pages has it, whichever modules are loaded.
  if (clsid == CLSID_EffectParametersPage) return com::CreateInstanceOf<EffectParametersPage>(IID_IPropertyPage, page);
  return CoCreateInstance(clsid, nullptr, kPageContext, IID_IPropertyPage, page);
}

HRESULT PageHost::AddPage(REFCLSID clsid, ULONG count, IUnknown** objects) {
  auto record = std::make_unique<CPluginPageInfo>();
  HRESULT hr = CreatePage(clsid, record->page.PutVoid());
  if (FAILED(hr) || !record->page) {
    record->page = nullptr;  // nothing to give back
    return FAILED(hr) ? hr : E_NOINTERFACE;
  }
  // The page gets its site before its objects, and is asked for its information only once it knows
  // what it edits.
  hr = record->page->SetPageSite(m_site.Get());
  if (SUCCEEDED(hr)) hr = record->page->SetObjects(count, objects);
  PROPPAGEINFO info{};
  info.cb = sizeof info;
  if (SUCCEEDED(hr)) hr = record->page->GetPageInfo(&info);
  if (FAILED(hr)) return hr;  // the record gives the page back
  record->TakeInfo(info);
  record->index = PageCount();
  const QString title = QString::fromWCharArray(record->title.c_str());
  m_pages.push_back(std::move(record));
  {
    // QTabBar makes the first inserted tab current and signals it, which would activate the page
    // here.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->insertTab(m_pages.back()->index, title);
  }
  UpdateTabs();
  return S_OK;
}

HRESULT PageHost::AddPages(const CAUUID& pages, ULONG count, IUnknown** objects) {
  for (ULONG i = 0; i < pages.cElems; ++i)
    if (HRESULT hr = AddPage(pages.pElems[i], count, objects); FAILED(hr)) return hr;
  return S_OK;
}

HRESULT PageHost::AddPagesOf(IUnknown* object) {
  if (!object) return E_POINTER;
  com::ComPtr<ISpecifyPropertyPages> specify;
  HRESULT hr = object->QueryInterface(IID_ISpecifyPropertyPages, specify.PutVoid());
  if (FAILED(hr) || !specify) return E_NOINTERFACE;
  CAUUID pages{};
  hr = specify->GetPages(&pages);
  if (FAILED(hr)) return hr;
  hr = AddPages(pages, 1, &object);
  // The caller of GetPages owns the id array, so it is freed whether or not the pages could be
  // added.
  CoTaskMemFree(pages.pElems);
  return hr;
}

void PageHost::ClearPages() {
  CloseActive();
  // Reverse order: the last page made is the first given back.
  while (!m_pages.empty()) m_pages.pop_back();
  // Removing tabs moves the current index, and the signal would ask for pages that are already
  // gone.
  const QSignalBlocker quiet(m_tabs);
  while (m_tabs->count() > 0) m_tabs->removeTab(0);
  UpdateTabs();
}

CPluginPageInfo* PageHost::Page(int index) const {
  return index >= 0 && index < PageCount() ? m_pages[static_cast<std::size_t>(index)].get()
                                           : nullptr;
}

bool PageHost::TabsShown() const {
  return PageCount() > 1 || (m_options.alwaysShowTabs && PageCount() > 0);
}

int PageHost::TabStripHeight() const { return TabsShown() ? m_tabs->sizeHint().height() : 0; }

HRESULT PageHost::ActivatePage(int index, UINT show) {
  CPluginPageInfo* next = Page(index);
  // Checked before CloseActive, so a bad index leaves the current page showing.
  if (!next) return E_INVALIDARG;
  if (index == m_active) return S_OK;
  CloseActive();
  const QRect area = PageRect();
  // A page starts at its own size; a later resize of the host stretches it over the area.
  const RECT rect = ToRect(QRect(area.topLeft(), QSize(next->size.cx, next->size.cy)));
  HRESULT hr = next->page->Activate(HandleOf(this), &rect, FALSE);
  if (SUCCEEDED(hr)) hr = next->page->Show(show);
  if (FAILED(hr)) {
    // CloseActive has already set m_active to -1, so after a failure no page counts as active.
    next->page->Deactivate();
    if (m_options.activated) m_options.activated(-1);
    return hr;
  }
  m_active = index;
  {
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(index);
  }
  if (m_options.activated) m_options.activated(index);
  return S_OK;
}

bool PageHost::DeactivateActive() {
  CPluginPageInfo* page = ActivePage();
  if (!page) return true;
  if (FAILED(page->page->Deactivate())) return false;
  m_active = -1;
  return true;
}

void PageHost::CloseActive() {
  CPluginPageInfo* page = ActivePage();
  if (!page) return;
  page->page->Show(SW_HIDE);
  page->page->Deactivate();
  m_active = -1;
}

HRESULT PageHost::ShowActive(UINT command) {
  CPluginPageInfo* page = ActivePage();
  return page ? page->page->Show(command) : E_FAIL;
}

// Only the record changes; neither the host nor the page is resized. SizeFor then gives the new
// size to use.
bool PageHost::RefreshActiveSize() {
  CPluginPageInfo* page = ActivePage();
  if (!page) return false;
  PROPPAGEINFO info{};
  info.cb = sizeof info;
  if (FAILED(page->page->GetPageInfo(&info))) return false;
  page->TakeInfo(info);
  return true;
}

QSize PageHost::SizeFor(int index) const {
  const CPluginPageInfo* page = Page(index);
  const QMargins& m = m_options.pageMargins;
  const QSize pageSize = page ? QSize(page->size.cx, page->size.cy) : QSize(0, 0);
  // A 300 by 70 page with margins of 5 on each side and a 25 pixel tab strip needs 310 by 105.
  return QSize(pageSize.width() + m.left() + m.right(),
               pageSize.height() + m.top() + m.bottom() + TabStripHeight());
}

QRect PageHost::PageRect() const {
  return rect().adjusted(0, TabStripHeight(), 0, 0).marginsRemoved(m_options.pageMargins);
}

// Without an active page the first one sets the size; without pages only the margins count.
QSize PageHost::sizeHint() const { return SizeFor(m_active >= 0 ? m_active : 0); }

bool PageHost::TranslateToPage(MSG& message) {
  CPluginPageInfo* page = ActivePage();
  // Compared with S_OK itself: S_FALSE is also a success code but means the page didn't take the
  // key.
  return page && page->page->TranslateAccelerator(&message) == S_OK;
}

void PageHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildren();
  if (CPluginPageInfo* page = ActivePage()) {
    const RECT rect = ToRect(PageRect());
    page->page->Move(&rect);
  }
}

bool PageHost::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
    return QWidget::eventFilter(watched, event);
  auto* receiver = qobject_cast<QWidget*>(watched);
  if (!receiver || (receiver != this && !isAncestorOf(receiver))) return false;
  // A key a widget ignores travels on to its parents; it is offered to the page only once.
  if (event == m_lastKey && m_lastKeyReceiver && receiver != m_lastKeyReceiver &&
      receiver->isAncestorOf(m_lastKeyReceiver))
    return false;
  m_lastKey = event;
  m_lastKeyReceiver = receiver;
  KeyMessages messages = MessagesOf(*static_cast<QKeyEvent*>(event), HandleOf(receiver));
  // A key press may give two messages. Once the page takes one, the rest aren't offered and
  // returning true keeps the event from the widget.
  for (int i = 0; i < messages.count; ++i)
    if (TranslateToPage(messages.messages[i])) return true;
  return false;
}

void PageHost::LayoutChildren() {
  if (TabsShown()) {
    m_tabs->setGeometry(0, 0, width(), m_tabs->sizeHint().height());
    m_tabs->show();
  } else {
    m_tabs->hide();
  }
}

void PageHost::UpdateTabs() {
  LayoutChildren();
  // The strip may have appeared or gone, which changes sizeHint, so the surrounding layout must
  // ask again.
  updateGeometry();
}

} // namespace pluginpages
