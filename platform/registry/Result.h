#pragma once
// The outcome of a store or file operation: an ERROR_* code and, on failure, a message that
// says what went wrong and where (file, line), for the caller's log.

#include "platform/com/WinTypes.h"

#include <string>

namespace registry {

/// ERROR_SUCCESS (0) or an ERROR_* code with a message.
struct Result {
  LONG code = 0;
  std::string message;

  /// True on success.
  explicit operator bool() const { return code == 0; }
};

/// A failure with `code` and `message`.
inline Result Failure(LONG code, std::string message) { return Result{code, std::move(message)}; }

}  // namespace registry
