// Kept alone in its file so that callers in the other files reach it through the dynamic
// symbol table, where a program's definition takes precedence over a module's.
#include "platform/com/internal/ProcessRuntime.h"

com::internal::Runtime* ZolmComRuntime() {
  static auto* runtime = new com::internal::ProcessRuntime;
  return runtime;
}
