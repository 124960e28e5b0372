#pragma once
// What the layout parser needs of the package bookkeeping: a package's layout for a display
// format and a member of the package, as streams.

#include "platform/com/Stream.h"

#include <string>

namespace navigation {

class PackageLayoutAccess {
 public:
  virtual ~PackageLayoutAccess() = default;
  /// The layout of package `guid` for `displayFormat`. S_OK with a stream; S_FALSE (no stream)
  /// when the package is not in the package list; a failure when it has no such layout.
  virtual HRESULT GetPackageLayoutStream(const std::string& guid, const std::string& displayFormat,
                                         IStream** stream) = 0;
  /// The member `memberName` of package `guid`. S_OK with a stream, or the failure.
  virtual HRESULT GetPackageMemberStream(const std::string& guid, const std::string& memberName,
                                         IStream** stream) = 0;
};

} // namespace navigation
