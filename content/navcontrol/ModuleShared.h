#pragma once
// What every control of the module shares: the navigation manager that the host registered
// (kept without a reference: the host keeps it alive while controls exist) and the keyword
// list last fetched from the package library, from which an Index list refills while the
// library's keyword count stays the same. [UI thread, no lock]

#include "platform/com/Unknown.h"

#include <QStringList>

namespace navcontrol {

/// The registered navigation manager, or null.
IUnknown*& RegisteredNavigationManager();

/// The keyword count last fetched (-1 before the first) and its keywords.
struct KeywordCache {
  int count = -1;
  QStringList keywords;
};

/// The module's keyword cache.
KeywordCache& ModuleKeywordCache();

} // namespace navcontrol
