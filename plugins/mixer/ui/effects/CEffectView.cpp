/*
 * Hosts an effect's property pages in a scroll area. The constructor asks the slot for the page
 * ids and loads them, OnInitialUpdate shows the first, and status changes from a page are applied
 * to the effect at once.
 */
#include "plugins/mixer/ui/effects/CEffectView.h"

namespace mixerui {

CEffectView::CEffectView(mixer::CInsertSlot& slot, QWidget* parent) : QScrollArea(parent) {
  pluginpages::PageHostOptions options;
  options.site.statusChange = [this](DWORD flags) { return OnStatusChange(flags); };
  options.site.pageContainer = E_NOTIMPL;
  options.activated = [this](int index) {
    if (index >= 0) FitToPage(index);
  };
  m_host = new pluginpages::PageHost(std::move(options));
  // The scroll area takes ownership of the host.
  setWidget(m_host);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  CAUUID pages;
  if (FAILED(slot.GetPages(&pages))) return;
  IUnknown* objects[] = {slot.Parameters()};
  // A slot without a parameter object passes a count of 0, so the null pointer is not handed on as
  // an object.
  const HRESULT hr = m_host->AddPages(pages, objects[0] ? 1 : 0, objects);
  // The caller owns the id array of a CAUUID, and AddPages still needs it above.
  CoTaskMemFree(pages.pElems);
  m_created = SUCCEEDED(hr);
}

// Pages are released while this object is whole, since the host's callbacks use it.
CEffectView::~CEffectView() { m_host->ClearPages(); }

void CEffectView::OnInitialUpdate() {
  if (m_host->PageCount() > 0) m_host->ActivatePage(0);
}

void CEffectView::FitToPage(int index) {
  // The minimum size also feeds sizeHint, and makes scroll bars appear in a smaller window.
  m_host->setMinimumSize(m_host->SizeFor(index));
  updateGeometry();
}

QSize CEffectView::sizeHint() const { return m_host->minimumSize(); }

void CEffectView::RefreshPage() {
  // Saved first, because no page is active after CloseActive.
  const int index = m_host->ActiveIndex();
  if (index < 0) return;
  m_host->CloseActive();
  m_host->ActivatePage(index);
}

QString CEffectView::FirstPageDocString() const {
  const pluginpages::CPluginPageInfo* page = m_host->Page(0);
  return page ? QString::fromWCharArray(page->docString.c_str()) : QString();
}

HRESULT CEffectView::OnStatusChange(DWORD flags) {
  pluginpages::CPluginPageInfo* page = m_host->ActivePage();
  if ((flags & (PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE)) && page && page->page->IsPageDirty() == S_OK)
    page->page->Apply();
  return S_OK;
}

} // namespace mixerui
