#pragma once
// The component border: no exception leaves a COM method or a module entry point.
//
//   HRESULT Song::Save(IStream* s) { return com::CallAtBorder([&] { return SaveUnchecked(s); }); }

#include "platform/com/HResult.h"

#include <exception>
#include <new>
#include <type_traits>
#include <utility>

namespace com {

/// Runs `body` and returns its HRESULT (or S_OK when it returns nothing). std::bad_alloc
/// becomes E_OUTOFMEMORY and any other exception E_FAIL. [any thread]
template <class Body>
HRESULT CallAtBorder(Body&& body) noexcept {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
      std::forward<Body>(body)();
      return S_OK;
    } else {
      return static_cast<HRESULT>(std::forward<Body>(body)());
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

} // namespace com
