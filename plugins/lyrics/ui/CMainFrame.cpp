/*
 * The page links the host to the lyrics document and its view. The document pointer is fetched
 * lazily, by GetPageInfo while there is no window yet or by Move when it is still null, and stays
 * null if the host's object is of another type. Move lets the base class place the window first
 * and passes the size on only when that succeeded.
 */
#include "plugins/lyrics/ui/CMainFrame.h"

#include "plugins/lyrics/CVersepaneDocument.h"
#include "plugins/lyrics/ui/CVersepaneView.h"
#include "plugins/lyrics/ui/VersepaneResources.h"
#include "platform/com/TaskMemory.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include <string>

namespace lyrics {

namespace {

constexpr DWORD kVersepaneHelpContext = 3;

} // namespace

pluginsdk::ViewClass CMainFrame::GetViewClass() { return &pluginsdk::CreateViewOf<CVersepaneView>; }

HRESULT CMainFrame::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  *info = PROPPAGEINFO{};
  // The record was cleared just above, so the fields not set here go back as zero or null.
  info->cb = sizeof(PROPPAGEINFO);
  info->pszHelpFile = com::TaskMemString(VersepaneString(kStringHelpFile).toStdWString());
  info->dwHelpContext = kVersepaneHelpContext;
  if (QWidget* window = GetWindow()) {
    info->size = SIZE{window->width(), window->height()};
    return S_OK;
  }
  TakeDocument();
  info->size = kDefaultVersepanePageSize;
  return S_OK;
}

void CMainFrame::TakeDocument() {
  pluginsdk::IBaseDocAccess* access = nullptr;
  if (!QueryDocAccess(&access)) return;
  pluginsdk::CBaseDoc* document = nullptr;
  if (SUCCEEDED(access->GetDocument(&document))) m_document = dynamic_cast<CVersepaneDocument*>(document);
  // Only the access interface is released; m_document holds no reference of its own.
  access->Release();
}

HRESULT CMainFrame::Move(const RECT* rect) {
  const HRESULT hr = CBasePropPage::Move(rect);
  if (FAILED(hr)) return hr;
  if (!m_document) TakeDocument();
  if (m_document) m_document->OnPageMoved(rect->right - rect->left, rect->bottom - rect->top);
  return S_OK;
}

HRESULT CMainFrame::Help(LPCOLESTR helpDirectory) {
  if (!GetWindow()) return E_UNEXPECTED;
  const QString directory = helpDirectory ? QString::fromWCharArray(helpDirectory) : QString();
  const QString path = directory + QLatin1Char('/') + VersepaneString(kStringHelpFile);
  if (!QFileInfo(path).isFile()) return E_UNEXPECTED;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? S_OK : E_UNEXPECTED;
}

} // namespace lyrics
