/*
 * Ties a view to its document for as long as the view exists.
 */
#include "controls/transport/CBaseView.h"

#include "controls/transport/CBaseDoc.h"

namespace transport {

CBaseView::CBaseView(QWidget* parent, CBaseDoc* document) : QWidget(parent), m_document(document) {
  if (m_document) m_document->m_pView = this;
}

CBaseView::~CBaseView() {
  // If another view has since registered, its pointer is left alone.
  if (m_document && m_document->m_pView == this) m_document->m_pView = nullptr;
}

} // namespace transport
