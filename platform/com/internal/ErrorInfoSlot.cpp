// Kept alone in its file so that callers in the other files reach it through the dynamic
// symbol table, where a program's definition takes precedence over a module's.
#include "platform/com/internal/ErrorInfoSlot.h"

com::internal::ErrorInfoSlot* ZolmComErrorInfoSlot() {
  thread_local com::internal::ErrorInfoSlot slot;
  return &slot;
}
