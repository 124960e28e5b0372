#pragma once
// CPluginPageInfo: one page a host created, with what its page information said. The record
// holds one reference to the page; destroying it takes the objects and the site back from
// the page before releasing it. [UI thread]

#include "platform/com/ComPtr.h"
#include "platform/com/PropertyPage.h"

#include <string>

namespace pluginpages {

/// The help context of a page that reports none.
inline constexpr DWORD kDefaultHelpContext = 3;

struct CPluginPageInfo {
  CPluginPageInfo() = default;
  CPluginPageInfo(const CPluginPageInfo&) = delete;
  CPluginPageInfo& operator=(const CPluginPageInfo&) = delete;
  /// Gives the page no objects and no site, then releases it.
  ~CPluginPageInfo();

  /// Takes the title, size, texts and help of `info` and frees its strings.
  void TakeInfo(PROPPAGEINFO& info);

  int index = 0;  ///< the page's position among the host's pages
  SIZE size{};    ///< pixels
  com::ComPtr<IPropertyPage> page;
  std::wstring title;
  std::wstring docString;
  std::wstring helpFile;
  DWORD helpContext = kDefaultHelpContext;
};

} // namespace pluginpages
