/*
 * Binds a COM property page to one document and shows it as a Qt widget tree. SetObjects must come
 * first: it finds the document through the server's own interface, and Activate refuses to run
 * without one. Activate holds the document's lock while the frame and its view are built, and
 * teardown takes it too while a document is set. A recipe supplies what differs from page to page.
 */
#include "devicedb/ui/CDMPropPage.h"

#include "devicedb/DeviceDatabase.h"
#include "devicedb/ui/PageFrame.h"

#include <QWidget>

#include <dlfcn.h>

namespace devicedb::ui {

void KeepWidgetLibrariesLoaded() {
  Dl_info info{};
  // dladdr turns the address of a QWidget static into the path of the library that holds it, so no
  // file name is fixed here. If that fails, nothing is pinned and no error is reported.
  if (!dladdr(reinterpret_cast<const void*>(&QWidget::staticMetaObject), &info) || !info.dli_fname)
    return;
  // Loading the library again with RTLD_NODELETE pins it, and with it what it needs.
  dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// The handle is the widget's own address reinterpreted, with no lookup, so it must stand for a
// living QWidget.
QWidget* WidgetOfHandle(HWND window) { return reinterpret_cast<QWidget*>(window); }
HWND HandleOfWidget(QWidget* widget) { return reinterpret_cast<HWND>(widget); }

CDMPropPage::CDMPropPage(const IID& selfIid, ViewedDocument* (*toDocument)(void*))
    : PropertyPageBase(qtwindow::SiteRule::OneAtATime), m_selfIid(selfIid), m_toDocument(toDocument) {}

// The frame refers back to this page, so it has to go before the page does.
CDMPropPage::~CDMPropPage() { DestroyWindow(); }

void CDMPropPage::DestroyWindow() {
  if (!m_widget) return;
  // The view leaves the document while the document's page lock is held.
  if (m_document) {
    sys::CriticalSectionLock lock(m_document->Lock());
    delete m_widget.data();
  } else {
    delete m_widget.data();
  }
}

HRESULT CDMPropPage::Activate(HWND parent, const RECT* rect, BOOL modal) {
  // PageView's constructor dereferences Document(), so a null document must stop here.
  if (!m_document) return E_UNEXPECTED;
  // The view joins the document while the document's page lock is held.
  sys::CriticalSectionLock lock(m_document->Lock());
  return PropertyPageBase::Activate(parent, rect, modal);
}

HRESULT CDMPropPage::CheckActivation(QWidget*, const RECT*) const {
  return m_widget ? E_UNEXPECTED : S_OK;
}

QWidget* CDMPropPage::MakeWidget(QWidget* parent) { return CreatePageWindow(parent); }

void CDMPropPage::Place(const RECT* rect) { m_widget->setGeometry(rect ? PlaceOf(*rect) : QRect()); }

void CDMPropPage::OnActivated(const RECT*) { static_cast<PageFrame*>(m_widget.data())->InitialUpdate(); }

HRESULT CDMPropPage::Deactivate() {
  DestroyWindow();
  return S_OK;
}

HRESULT CDMPropPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 0) {
    m_document = nullptr;
    m_documentObject = nullptr;
    return S_OK;
  }
  // Neither member is assigned until the checks have passed, so a failed call leaves the former
  // document in place.
  if (count != 1) return E_UNEXPECTED;
  if (!objects || !objects[0]) return E_POINTER;
  com::ComPtr<IDatabaseSelfShape> self;
  if (FAILED(objects[0]->QueryInterface(m_selfIid, self.PutVoid())) || !self)
    return E_NOINTERFACE;
  void* address = nullptr;
  if (FAILED(self->GetSelf(&address)) || !address) return E_FAIL;
  m_documentObject = com::ComPtr<IUnknown>(objects[0]);
  m_document = m_toDocument(address);
  return S_OK;
}

HRESULT CDMPropPage::Show(UINT command) {
  if (!IsShowCommand(command)) return E_INVALIDARG;
  return PropertyPageBase::Show(command);
}

HRESULT CDMPropPage::Move(const RECT* rect) {
  if (!rect) return E_POINTER;
  if (const HRESULT hr = MoveActive(rect); FAILED(hr)) return hr;
  m_widget->update();
  return S_OK;
}

void CDMPropPage::NotifySiteStatus(DWORD flags) {
  if (m_site) m_site->OnStatusChange(flags);
}

bool CDMPropPage::GetSiteLocale(LCID& locale) {
  LCID got = 0;
  if (!m_site || FAILED(m_site->GetLocaleID(&got))) return false;
  locale = got;
  return true;
}

// m_recipe is a reference, so the recipe must outlive the page; CreatePage passes one of static
// storage.
DatabasePropPage::DatabasePropPage(const PageRecipe& recipe)
    : CDMPropPage(recipe.selfIid, recipe.document), m_recipe(recipe) {}

qtwindow::PageDescription DatabasePropPage::Describe() const {
  qtwindow::PageDescription description;
  description.title = m_recipe.title;
  description.docString = std::wstring();
  description.helpFile = std::wstring();
  description.size = {m_recipe.width, m_recipe.height};
  return description;
}

PageFrame* DatabasePropPage::CreatePageWindow(QWidget* parent) {
  return new PageFrame(parent, *this, m_recipe.makeView, DocumentObject());
}

} // namespace devicedb::ui
