#include "plugins/lesson/ui/CMainFrame.h"

#include "platform/com/TaskMemory.h"
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/ui/CEKB_View.h"
#include "pluginsdk/IBaseDocAccess.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>


namespace lesson {

namespace {

constexpr const char16_t* kHelpFile = u"zolmtutor.chm";
constexpr DWORD kHelpContext = 3;

LPOLESTR HelpFileText() { return com::TaskMemString(QString::fromUtf16(kHelpFile).toStdWString()); }

} // namespace

pluginsdk::ViewClass CMainFrame::GetViewClass() { return &pluginsdk::CreateViewOf<CEKB_View>; }

HRESULT CMainFrame::Activate(HWND parent, const RECT* rect, BOOL modal) {
  const HRESULT hr = CBasePropPage::Activate(parent, rect, modal);
  if (FAILED(hr)) return hr;
  const auto* view = dynamic_cast<CEKB_View*>(GetActiveView());
  if (view && view->IsCreated()) return hr;
  CBasePropPage::Deactivate();
  return E_FAIL;
}

HRESULT CMainFrame::SetPageSite(IPropertyPageSite* site) {
  const HRESULT hr = CBasePropPage::SetPageSite(site);
  if (SUCCEEDED(hr)) m_site = site;
  return hr;
}

HRESULT CMainFrame::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  *info = PROPPAGEINFO{};
  info->cb = sizeof(PROPPAGEINFO);
  info->pszHelpFile = HelpFileText();
  info->dwHelpContext = kHelpContext;
  info->size = m_pageSize;
  if (const QWidget* window = GetWindow()) {
    if (m_reportWindowSize) info->size = SIZE{window->width(), window->height()};
    SIZE total{}, page{};
    GetScrollSizes(&total, &page);
    SetScrollSizes(m_pageSize.cx, m_pageSize.cy, page.cx, page.cy, false);
  }
  return S_OK;
}

HRESULT CMainFrame::Deactivate() {
  pluginsdk::IBaseDocAccess* access = nullptr;
  if (QueryDocAccess(&access)) {
    pluginsdk::CBaseDoc* document = nullptr;
    if (SUCCEEDED(access->GetDocument(&document)))
      if (auto* lesson = dynamic_cast<CEKB_Doc*>(document)) lesson->SetClosing(true);
    access->Release();
  }
  return CBasePropPage::Deactivate();
}

HRESULT CMainFrame::Help(LPCOLESTR helpDirectory) {
  if (!GetWindow()) return E_UNEXPECTED;
  const QString directory = helpDirectory ? QString::fromWCharArray(helpDirectory) : QString();
  const QString path = directory + QLatin1Char('/') + QString::fromUtf16(kHelpFile);
  if (!QFileInfo(path).isFile()) return E_UNEXPECTED;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? S_OK : E_UNEXPECTED;
}

void CMainFrame::ResizePage(int width, int height) {
  m_pageSize = SIZE{width, height};
  SetScrollSizes(width, height, width, height, false);
  if (!m_site || m_site->OnStatusChange(kPageStatusResize) != S_OK) return;
  // Once more with the stored size reported, so that the host reads exactly it.
  m_reportWindowSize = false;
  m_site->OnStatusChange(kPageStatusResize);
  m_reportWindowSize = true;
}

} // namespace lesson
