#pragma once
// Named mutexes that only mark a holder: a name exists while any handle to it is open, in
// this process or in any other process of the user. Nobody waits on them; a component asks
// whether the name exists (Open) or makes it exist (Create), and closing the last handle, or
// the end of the process that held it, makes the name go.
//
// Each handle is an open file description of "<name>.mutex" in the private runtime folder
// holding a shared flock. The name exists while some description holds that lock, which a
// probe for an exclusive lock without waiting tells. Probe and take run under an exclusive
// flock on "<name>.guard", so two processes creating the same name at once never both see it
// as new. The kernel drops the locks of a process that ends, crashed or not.

#include "platform/sys/PrivateFolder.h"

#include <memory>
#include <string>
#include <string_view>

namespace sys {

class NamedMutex {
public:
  /// Makes `name` exist and returns a handle to it; `alreadyExisted` (may be null) tells
  /// whether another handle held the name before. Null when the name is not a plain file name
  /// (empty, ".", "..", holding '/' or NUL, longer than 200 bytes) or the folder or its files
  /// cannot be used. `folder` empty: the default private runtime folder. [any thread]
  static std::unique_ptr<NamedMutex> Create(std::string_view name, bool* alreadyExisted,
                                            const std::string& folder = {});

  /// A handle to `name` when the name exists, else null (the name is not made). [any thread]
  static std::unique_ptr<NamedMutex> Open(std::string_view name, const std::string& folder = {});

  /// Closes the handle; the name goes with its last handle. [any thread]
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

private:
  explicit NamedMutex(int fd) : m_fd(fd) {}
  static std::unique_ptr<NamedMutex> Acquire(std::string_view name, const std::string& folder,
                                             bool create, bool* alreadyExisted);

  int m_fd;
};

} // namespace sys
