#pragma once
// The per-thread slot behind SetErrorInfo/GetErrorInfo. The program exports the accessor, so
// that a module's SetErrorInfo and the program's GetErrorInfo reach the same slot.

#include "platform/com/ErrorInfo.h"

namespace com::internal {

/// One thread's error information.
struct ErrorInfoSlot {
  ComPtr<IErrorInfo> current;
};

} // namespace com::internal

/// The calling thread's slot (the program's definition wins over a module's).
extern "C" [[gnu::visibility("default")]] com::internal::ErrorInfoSlot* ZolmComErrorInfoSlot();
