#pragma once
// The one-shot keyword query of the Index and Search pages: the packages whose keywords hold
// every word of a text (the words as the library's string list splits them), in the default
// order, ascending, songs and books alike. [UI thread]

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/IPackageResultList.h"
#include "platform/com/ComPtr.h"

#include <QString>

namespace navcontrol {

/// The result list, or null when the query failed.
com::ComPtr<IPackageResultList> MatchingPackages(ICrateshelfAccess* library, const QString& text);

} // namespace navcontrol
