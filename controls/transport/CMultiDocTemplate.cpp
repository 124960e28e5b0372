/*
 * Keeps the template's document list and each document's back pointer in step, and builds a frame
 * with its view from the two factories. The list does not own its documents: whichever side dies
 * first unhooks itself from the other.
 */
#include "controls/transport/CMultiDocTemplate.h"

#include "controls/transport/CBaseDoc.h"
#include "controls/transport/CBaseFrame.h"
#include "controls/transport/CBaseView.h"

#include <algorithm>

namespace transport {

CMultiDocTemplate::CMultiDocTemplate(unsigned resourceId, FrameClass frameClass, ViewClass viewClass)
    : m_resourceId(resourceId), m_frameClass(frameClass), m_viewClass(viewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  // Without this, a document outliving the template would call RemoveDocument on a destroyed
  // object from its destructor.
  for (CBaseDoc* document : m_documents) document->m_pTemplate = nullptr;
}

CBaseDoc::~CBaseDoc() {
  if (m_pTemplate) m_pTemplate->RemoveDocument(this);
}

void CMultiDocTemplate::AddDocument(CBaseDoc* document) {
  if (!document || document->m_pTemplate == this) return;
  if (document->m_pTemplate) document->m_pTemplate->RemoveDocument(document);
  m_documents.push_back(document);
  document->m_pTemplate = this;
}

void CMultiDocTemplate::RemoveDocument(CBaseDoc* document) {
  const auto found = std::find(m_documents.begin(), m_documents.end(), document);
  // An unlisted document keeps its pointer, which may name another template.
  if (found == m_documents.end()) return;
  m_documents.erase(found);
  document->m_pTemplate = nullptr;
}

CBaseFrame* CMultiDocTemplate::CreateNewFrame(QWidget* parent, CBaseDoc* document) const {
  if (!m_frameClass) return nullptr;
  CBaseFrame* frame = m_frameClass(parent);
  if (!frame) return nullptr;
  // Without a view factory the frame is returned with no view set.
  if (m_viewClass) frame->SetView(m_viewClass(frame, document));
  return frame;
}

} // namespace transport
