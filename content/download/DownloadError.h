#pragma once
// The download manager's failures below its interface methods: raised as a DownloadError
// that carries the HRESULT the method returns.

#include "platform/com/HResult.h"

#include <exception>

namespace download {

class DownloadError : public std::exception {
 public:
  explicit DownloadError(HRESULT code) : m_code(code) {}
  /// The failing result code.
  HRESULT Code() const { return m_code; }
  const char* what() const noexcept override { return "download manager failure"; }

 private:
  HRESULT m_code;
};

/// Raises DownloadError(code).
[[noreturn]] inline void RaiseError(HRESULT code) { throw DownloadError(code); }

/// Raises a failed `result`; successes pass.
inline void Check(HRESULT result) {
  if (FAILED(result)) RaiseError(result);
}

/// Runs an interface method's body: a raised DownloadError gives its code, any other
/// exception E_OUTOFMEMORY.
template <class F>
HRESULT Guarded(F&& body) noexcept {
  try {
    return body();
  } catch (const DownloadError& error) {
    return error.Code();
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

} // namespace download
