/*
 * Hands the document to its page and view as an uncounted pointer, and keeps the page view, read
 * and written under the document lock.
 */
#include "pluginsdk/CBaseDoc.h"

namespace pluginsdk {

IMPLEMENT_DYNCREATE(CBaseDoc, CObject)

HRESULT CBaseDoc::GetDocument(CBaseDoc** document) {
  if (!document) return E_POINTER;
  *document = this;
  return S_OK;
}

HRESULT CBaseDoc::AttachPageView(CBaseView* view) {
  sys::CriticalSectionLock hold(m_lock);
  m_pageView = view;
  return S_OK;
}

CBaseView* CBaseDoc::GetPageView() const {
  sys::CriticalSectionLock hold(m_lock);
  return m_pageView;
}

} // namespace pluginsdk
