/*
 * Hosts the panel view in a property page and links it to the host's page site. Activation goes
 * through the base class first, because the frame window that gets the background colour exists
 * only afterwards. Typed characters are offered to the active panel and fall through to the site
 * when it does not take them; relayout requests go to the same site.
 */
#include "plugins/arranger/panel/CMainFrame.h"

#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CAutoAccompView.h"
#include "plugins/arranger/panel/PanelColours.h"
#include "plugins/arranger/panel/PanelCommands.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cctype>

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
    // Without this Qt would not fill the frame with the palette's Window colour.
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

HRESULT CMainFrame::TranslateAccelerator(MSG* message) {
  if (!message) return E_POINTER;
  constexpr UINT kCharMessage = 0x102;
  if (auto* panel = dynamic_cast<CAutoAccompView*>(GetActiveView()); panel && message->message == kCharMessage) {
    // Matches either case, so 'm' and 'M' run the same command, while digits are unchanged by
    // toupper. The cast to unsigned char is needed because toupper is undefined for negative
    // values other than EOF.
    const auto key = std::find_if(panel::kPanelKeys.begin(), panel::kPanelKeys.end(), [&](const panel::PanelKey& k) {
      return static_cast<WPARAM>(k.character) == message->wParam ||
             static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(k.character))) == message->wParam;
    });
    // A key whose command the panel declines is not swallowed: it goes on to the site like an
    // unknown one.
    if (key != panel::kPanelKeys.end() && panel->OnCommand(key->command)) return S_OK;
  }
  IPropertyPageSite* site = GetPageSite();
  return site ? site->TranslateAccelerator(message) : S_FALSE;
}

bool CMainFrame::RequestRelayout() {
  IPropertyPageSite* site = GetPageSite();
  if (!site) return false;
  // Only S_OK counts as accepted; another success code such as S_FALSE gives false. The repaint
  // below is requested either way.
  const bool accepted = site->OnStatusChange(kPageStatusRelayout) == S_OK;
  if (QWidget* window = GetWindow()) window->update();
  return accepted;
}

} // namespace arranger
