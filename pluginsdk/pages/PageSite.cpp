/*
 * Answers a page's calls from m_answers, falling back to a fixed result where a handler is empty.
 */
#include "pluginsdk/pages/PageSite.h"

namespace pluginpages {

HRESULT PageSite::OnStatusChange(DWORD flags) {
  return m_answers.statusChange ? m_answers.statusChange(flags) : S_OK;
}

HRESULT PageSite::GetLocaleID(LCID* locale) {
  if (!locale) return E_POINTER;
  *locale = kUserDefaultLocale;
  return S_OK;
}

// The output is cleared first, so a failing result leaves no stray pointer.
HRESULT PageSite::GetPageContainer(IUnknown** container) {
  if (!container) return E_POINTER;
  *container = nullptr;
  return m_answers.pageContainer;
}

HRESULT PageSite::TranslateAccelerator(MSG* message) {
  return m_answers.translateAccelerator ? m_answers.translateAccelerator(message) : E_NOTIMPL;
}

} // namespace pluginpages
