#include "devicedb/ui/CDMPropPage.h"

#include "devicedb/DeviceDatabase.h"
#include "devicedb/ItemValues.h"
#include "devicedb/ui/PageFrame.h"
#include "platform/com/TaskMemory.h"

#include <QWidget>

#include <dlfcn.h>

namespace devicedb::ui {

namespace {

QRect RectOf(const RECT& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace

void KeepWidgetLibrariesLoaded() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void*>(&QWidget::staticMetaObject), &info) || !info.dli_fname)
    return;
  // Loading the library again with RTLD_NODELETE pins it, and with it what it needs.
  dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

QWidget* WidgetOfHandle(HWND window) { return reinterpret_cast<QWidget*>(window); }
HWND HandleOfWidget(QWidget* widget) { return reinterpret_cast<HWND>(widget); }

CDMPropPage::CDMPropPage(const IID& selfIid, ViewedDocument* (*toDocument)(void*))
    : m_selfIid(selfIid), m_toDocument(toDocument) {}

CDMPropPage::~CDMPropPage() { DestroyWindow(); }

QWidget* CDMPropPage::Window() const { return m_frame.data(); }

void CDMPropPage::DestroyWindow() {
  if (!m_frame) return;
  // The view leaves the document while the document's page lock is held.
  if (m_document) {
    sys::CriticalSectionLock lock(m_document->Lock());
    delete m_frame.data();
  } else {
    delete m_frame.data();
  }
}

HRESULT CDMPropPage::SetPageSite(IPropertyPageSite* site) {
  if (site) {
    if (m_site) return E_UNEXPECTED;
    m_site = com::ComPtr<IPropertyPageSite>(site);
    return S_OK;
  }
  if (!m_site) return E_UNEXPECTED;
  m_site = nullptr;
  return S_OK;
}

HRESULT CDMPropPage::Activate(HWND parent, const RECT* rect, BOOL) {
  if (m_frame || !m_document) return E_UNEXPECTED;
  return com::CallAtBorder([&]() -> HRESULT {
    sys::CriticalSectionLock lock(m_document->Lock());
    const QRect area = rect ? RectOf(*rect) : QRect();
    PageFrame* frame = CreatePageWindow(WidgetOfHandle(parent), area);
    if (!frame) return E_UNEXPECTED;
    m_frame = frame;
    frame->InitialUpdate();
    return S_OK;
  });
}

HRESULT CDMPropPage::Deactivate() {
  DestroyWindow();
  return S_OK;
}

HRESULT CDMPropPage::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  return FillPageInfo(info);
}

HRESULT CDMPropPage::FillPageInfo(PROPPAGEINFO*) { return E_UNEXPECTED; }

PageFrame* CDMPropPage::CreatePageWindow(QWidget*, const QRect&) { return nullptr; }

HRESULT CDMPropPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 0) {
    m_document = nullptr;
    m_documentObject = nullptr;
    return S_OK;
  }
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
  if (command != SW_HIDE && command != SW_SHOWNORMAL && command != SW_SHOW) return E_INVALIDARG;
  if (!m_frame) return E_UNEXPECTED;
  m_frame->setVisible(command != SW_HIDE);
  return S_OK;
}

HRESULT CDMPropPage::Move(const RECT* rect) {
  if (!rect) return E_POINTER;
  if (!m_frame) return E_UNEXPECTED;
  m_frame->setGeometry(RectOf(*rect));
  m_frame->update();
  return S_OK;
}

HRESULT CDMPropPage::TranslateAccelerator(MSG*) {
  // The frames have no accelerators of their own: every keyboard message goes to the
  // focused control through Qt's own event delivery.
  return S_FALSE;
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

DatabasePropPage::DatabasePropPage(const PageRecipe& recipe)
    : CDMPropPage(recipe.selfIid, recipe.document), m_recipe(recipe) {}

HRESULT DatabasePropPage::FillPageInfo(PROPPAGEINFO* info) {
  PROPPAGEINFO filled;
  filled.cb = sizeof(PROPPAGEINFO);
  filled.size = {m_recipe.width, m_recipe.height};
  if (FAILED(SetItemName(&filled.pszTitle, m_recipe.title)) ||
      FAILED(SetItemName(&filled.pszDocString, L"")) ||
      FAILED(SetItemName(&filled.pszHelpFile, L""))) {
    CoTaskMemFree(filled.pszTitle);
    CoTaskMemFree(filled.pszDocString);
    CoTaskMemFree(filled.pszHelpFile);
    return E_OUTOFMEMORY;
  }
  *info = filled;
  return S_OK;
}

PageFrame* DatabasePropPage::CreatePageWindow(QWidget* parent, const QRect& rect) {
  return new PageFrame(parent, rect, *this, m_recipe.makeView, DocumentObject());
}

} // namespace devicedb::ui
