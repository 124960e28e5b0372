#pragma once
// The main frame's link to the package library's update notifications. The package library
// (its access interface) is not part of this build yet: until it is, no access object is set
// and the frame skips these calls, as it does when creating the library's object fails.
// Tests put a recording fake in its place. [UI thread]

#include "platform/sys/MessageTarget.h"

#include <memory>

namespace windows {

class PackageLibraryAccess {
 public:
  virtual ~PackageLibraryAccess() = default;
  /// The library posts its update messages 0x3400, 0x3401 and 0x3402 to `window`.
  virtual void AddNotifyee(sys::HWND window) = 0;
  virtual void RemoveNotifyee(sys::HWND window) = 0;
  /// The notifyee's answer to 0x3402.
  virtual void NotifyUpdateComplete() = 0;
};

/// The access object the main frames use; null (none) until the package library is built in.
std::shared_ptr<PackageLibraryAccess>& CurrentPackageLibraryAccess();

} // namespace windows
