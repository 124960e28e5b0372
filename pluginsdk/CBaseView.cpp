/*
 * Ties a view to its page and document when PageFrame::Of finds a frame for its parent, and
 * detaches it from the document when destroyed. Without a frame it stays a plain widget.
 */
#include "pluginsdk/CBaseView.h"

#include "pluginsdk/CBasePropPage.h"
#include "pluginsdk/internal/PageFrame.h"

namespace pluginsdk {

CBaseView::CBaseView(QWidget* parent) : QWidget(parent) {
  // Arrow keys belong to the view, as the page's controls expect.
  setFocusPolicy(Qt::StrongFocus);
  internal::PageFrame* frame = internal::PageFrame::Of(parent);
  if (!frame) return;
  m_page = &frame->Page();
  if (IBaseDocAccess* access = m_page->GetDocAccess()) {
    if (SUCCEEDED(access->GetDocument(&m_document))) access->AttachPageView(this);
  }
}

CBaseView::~CBaseView() {
  if (m_page) {
    // Needs the page and its document access alive, so the frame must go before either.
    if (IBaseDocAccess* access = m_page->GetDocAccess()) access->AttachPageView(nullptr);
  }
  m_document = nullptr;
}

} // namespace pluginsdk
