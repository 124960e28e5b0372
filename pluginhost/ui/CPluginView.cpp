#include "pluginhost/ui/CPluginView.h"

#include "pluginhost/CPluginTable.h"
#include "pluginhost/ui/CPinFrame.h"
#include "pluginsdk/pages/WindowPlacementMapping.h"

namespace pluginui {

CPluginView::CPluginView(CPinFrame& frame, PluginWindowHooks hooks)
    : QWidget(&frame), m_frame(frame), m_hooks(std::move(hooks)) {
  pluginpages::PageHostOptions options;
  options.site.statusChange = [this](DWORD flags) { return OnStatusChange(flags); };
  options.site.pageContainer = E_FAIL;
  options.site.translateAccelerator = [this](MSG* message) {
    return m_hooks.frameAccelerator ? m_hooks.frameAccelerator(message) : S_FALSE;
  };
  m_host = new pluginpages::PageHost(std::move(options), this);
  m_host->setObjectName(QStringLiteral("230"));
}

void CPluginView::OnInitialUpdate(pluginhost::CPluginTable* entry) {
  m_entry = entry;
  if (!entry || !entry->Plugin()) return;
  if (FAILED(m_host->AddPagesOf(entry->Plugin()))) return;  // an empty window
  if (m_host->PageCount() == 0) return;
  m_title = QString::fromWCharArray(m_host->Page(0)->docString.c_str());
  FitFrame();
  m_host->ActivatePage(0);
}

void CPluginView::OnUpdate(int hint) {
  if (hint == kHintHideWithMain) {
    if (m_frame.IsPinned()) return;
    m_frame.PostShowWithMain(false);
    m_host->ShowActive(SW_HIDE);
  } else if (hint == kHintShowWithMain) {
    m_host->ShowActive(SW_SHOW);
    if (m_frame.isMinimized())
      m_frame.ShowWithoutActivation();
    else
      m_frame.PostShowWithMain(true);
  }
}

bool CPluginView::DeactivatePage() {
  if (!m_host->ActivePage()) return true;
  if (!m_host->DeactivateActive()) return false;
  if (m_entry && m_hooks.windowClosed) m_hooks.windowClosed(*m_entry);
  return true;
}

void CPluginView::ReleasePages() {
  m_host->ClearPages();
  m_entry = nullptr;
}

void CPluginView::OnHelp() {
  if (m_entry) ShowPageHelp(m_hooks, m_host->ActivePage(), m_entry->Info().folder);
}

void CPluginView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_host->setGeometry(rect());
}

HRESULT CPluginView::OnStatusChange(DWORD flags) {
  if (!(flags & kPageResizeRequest)) return S_OK;
  if (!m_host->RefreshActiveSize()) return E_FAIL;
  FitFrame();
  return S_OK;
}

void CPluginView::FitFrame() {
  const QSize size = m_host->SizeFor(m_host->ActiveIndex() >= 0 ? m_host->ActiveIndex() : 0);
  resize(size);
  m_frame.resize(size);
  pluginpages::KeepOnScreen(m_frame);
}

} // namespace pluginui
