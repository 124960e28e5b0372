#pragma once
// PageSite: the IPropertyPageSite a page host hands to its pages. Hosts differ only in what the
// site answers, so the answers are parameters: a status change handler, the page container
// result and an accelerator translator. The host detaches the site when it goes; a page that
// still holds it then gets the plain answers. [UI thread]

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"

#include <functional>

namespace pluginpages {

/// The locale a site reports: the user's default.
inline constexpr LCID kUserDefaultLocale = 0x0400;

/// What a host's site answers.
struct PageSiteAnswers {
  /// OnStatusChange(flags); null answers S_OK.
  std::function<HRESULT(DWORD flags)> statusChange;
  /// GetPageContainer's result (the container is always null).
  HRESULT pageContainer = E_FAIL;
  /// TranslateAccelerator(message); null answers E_NOTIMPL.
  std::function<HRESULT(MSG* message)> translateAccelerator;
};

class PageSite final : public com::ComObject<IPropertyPageSite> {
 public:
  explicit PageSite(PageSiteAnswers answers) : m_answers(std::move(answers)) {}

  /// Forgets the host's handlers; later calls get S_OK, E_FAIL and E_NOTIMPL.
  void Detach() { m_answers = PageSiteAnswers{}; }

  HRESULT OnStatusChange(DWORD flags) override;
  /// S_OK with kUserDefaultLocale; E_POINTER for null.
  HRESULT GetLocaleID(LCID* locale) override;
  /// The configured result with a null container; E_POINTER for null.
  HRESULT GetPageContainer(IUnknown** container) override;
  HRESULT TranslateAccelerator(MSG* message) override;

 private:
  PageSiteAnswers m_answers;
};

} // namespace pluginpages
