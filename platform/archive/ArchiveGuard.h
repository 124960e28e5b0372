#pragma once
// The public border of archive readers and writers: runs a function that uses CArchive and
// turns what it throws into a result, so that no exception leaves a component.

#include "platform/archive/CArchiveException.h"
#include "platform/com/HResult.h"

#include <new>
#include <string>
#include <utility>

namespace archive {

/// The outcome of an archive operation: ok, or the cause and a message with the offset.
struct Result {
  HRESULT code = S_OK; ///< S_OK, E_FAIL (archive fault) or E_OUTOFMEMORY
  CArchiveException::Cause cause = CArchiveException::none;
  std::string message;

  explicit operator bool() const { return SUCCEEDED(code); }
};

/// Calls `work()`; CArchiveException gives E_FAIL with its cause and message, std::bad_alloc
/// gives E_OUTOFMEMORY. Other exceptions are programming errors and pass through.
template <class F>
Result Guard(F&& work) {
  try {
    std::forward<F>(work)();
    return {};
  } catch (const CArchiveException& e) {
    return Result{E_FAIL, e.GetCause(), e.what()};
  } catch (const std::bad_alloc&) {
    return Result{E_OUTOFMEMORY, CArchiveException::none, "out of memory"};
  }
}

} // namespace archive
