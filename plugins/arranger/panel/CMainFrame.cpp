#include "plugins/arranger/panel/CMainFrame.h"

#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CAutoAccompView.h"
#include "plugins/arranger/panel/PanelColours.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace arranger {

pluginsdk::ViewClass CMainFrame::GetViewClass() { return &pluginsdk::CreateViewOf<CAutoAccompView>; }

HRESULT CMainFrame::Activate(HWND parent, const RECT* rect, BOOL modal) {
  if (GetWindow() || !rect) return E_UNEXPECTED;
  const HRESULT hr = CBasePropPage::Activate(parent, rect, modal);
  if (FAILED(hr)) return hr;
  if (QWidget* frame = GetWindow()) {
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, kPanelBackground);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
  }
  if (IsScrollingEnabled()) SetScrollSizes(kPanelWidth, kPanelHeight, kPanelWidth, kPanelHeight, true);
  return S_OK;
}

HRESULT CMainFrame::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  const HRESULT hr = CBasePropPage::GetPageInfo(info);
  if (FAILED(hr)) return hr;
  const QWidget* window = GetWindow();
  const QSize size = window ? window->frameGeometry().size() : QSize(kPanelWidth, kPanelHeight);
  info->size = SIZE{size.width(), size.height()};
  return S_OK;
}

HRESULT CMainFrame::Help(LPCOLESTR helpDirectory) {
  if (!helpDirectory) return E_POINTER;
  const QString path = QString::fromWCharArray(helpDirectory) + "/" + BandkitString(kHelpFileString);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? S_OK : E_UNEXPECTED;
}

} // namespace arranger
