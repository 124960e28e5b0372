/*
 * Ties the property page to the shared skin: construction acquires it, destruction releases it,
 * and activation and page information are refused while the skin count is zero. The view made
 * through GetViewClass relies on that skin being loaded.
 */
#include "plugins/chordform/ui/CMainFrame.h"

#include "platform/com/TaskMemory.h"
#include "plugins/chordform/ui/CFretchartView.h"
#include "plugins/chordform/ui/ChordFormSkin.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>


namespace chordform {

namespace {

QString HelpFile() { return QString::fromStdString(LayoutText(layout::kHelpFile).value_or("")); }

} // namespace

CMainFrame::CMainFrame() { AcquireSkin(); }

CMainFrame::~CMainFrame() { ReleaseSkin(); }

pluginsdk::ViewClass CMainFrame::GetViewClass() {
  return &pluginsdk::CreateViewOf<CFretchartView>;
}

HRESULT CMainFrame::Activate(HWND parent, const RECT* rect, BOOL modal) {
  if (SkinCount() == 0) return E_FAIL;
  const HRESULT hr = CBasePropPage::Activate(parent, rect, modal);
  // Scrolling is reset only once the base class has activated the page.
  if (SUCCEEDED(hr)) ResetScrolling(true);
  return hr;
}

HRESULT CMainFrame::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  const ChordFormSkin* skin = Skin();
  if (SkinCount() == 0 || !skin) return E_FAIL;
  // The base class fills the record first; the help file and size are then written over its
  // values, so this order must stay.
  const HRESULT hr = CBasePropPage::GetPageInfo(info);
  if (FAILED(hr)) return hr;
  info->pszHelpFile = com::TaskMemString(HelpFile().toStdWString());
  if (!info->pszHelpFile) return E_OUTOFMEMORY;
  // Before activation there may be no window, and the background picture's size stands in for it.
  const QWidget* window = GetWindow();
  const QSize size = window ? window->frameGeometry().size() : skin->background.size();
  info->size = SIZE{size.width(), size.height()};
  return S_OK;
}

HRESULT CMainFrame::Help(LPCOLESTR helpDirectory) {
  if (!helpDirectory) return E_POINTER;
  const QString path = QString::fromWCharArray(helpDirectory) + "/" + HelpFile();
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? S_OK : E_UNEXPECTED;
}

} // namespace chordform
