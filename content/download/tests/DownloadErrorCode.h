#pragma once
// The result of a call to the download classes as one code, for the tests' tables of cases.

#include "content/download/DownloadError.h"

#include <type_traits>

namespace download::testing {

/// Runs `action`: the code of the DownloadError it throws; else what it returns, or S_OK when
/// it returns nothing.
template <class F>
HRESULT CodeOf(F&& action) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      action();
      return S_OK;
    } else {
      return action();
    }
  } catch (const DownloadError& error) {
    return error.Code();
  }
}

} // namespace download::testing
