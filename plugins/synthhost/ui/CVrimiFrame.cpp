#include "plugins/synthhost/ui/CVrimiFrame.h"

#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/DxiInterfaces.h"
#include "pluginsdk/pages/PageHost.h"

namespace synthhost {

CVrimiView::CVrimiView(QWidget* frame) : QWidget(frame) {
  pluginpages::PageHostOptions options;
  options.site.pageContainer = E_NOTIMPL;
  options.site.statusChange = [this](DWORD flags) {
    pluginpages::CPluginPageInfo* page = m_host->ActivePage();
    if ((flags & (PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE)) && page &&
        page->page->IsPageDirty() == S_OK)
      page->page->Apply();
    return S_OK;
  };
  options.site.translateAccelerator = [](MSG*) { return S_FALSE; };
  m_host = new pluginpages::PageHost(std::move(options), this);
  m_host->setObjectName(QStringLiteral("5004"));
}

bool CVrimiView::Create(IUnknown* instrument) {
  if (!instrument || FAILED(m_host->AddPagesOf(instrument)) || m_host->PageCount() == 0) {
    m_host->ClearPages();
    return false;
  }
  return true;
}

void CVrimiView::OnInitialUpdate() {
  const QSize size = m_host->SizeFor(0);
  resize(size);
  window()->resize(size);
  window()->setWindowTitle(QString::fromStdWString(m_host->Page(0)->docString));
  m_host->ActivatePage(0, SW_SHOW);
}

void CVrimiView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_host->setGeometry(rect());
}

CVrimiFrame::CVrimiFrame(CSynthTable& entry) : EditorFrame(entry), m_view(new CVrimiView(this)) {}

CVrimiFrame* CVrimiFrame::Open(CSynthTable& entry) {
  IUnknown* instrument = nullptr;
  if (entry.Info().kind == SYNTH_VRIMI) instrument = entry.Vrimi().instrument.Get();
  if (entry.Info().kind == SYNTH_DXI) instrument = entry.Dxi().synth.Get();
  auto* frame = new CVrimiFrame(entry);
  if (!frame->m_view->Create(instrument)) {
    delete frame;
    return nullptr;
  }
  frame->m_view->OnInitialUpdate();
  return frame;
}

} // namespace synthhost
