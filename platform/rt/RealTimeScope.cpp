#include "platform/rt/RealTimeScope.h"

namespace rt {

namespace {
// Initial-exec: the library is loaded with the program or its modules, and a dynamic TLS
// block would be allocated on a thread's first read, which may come inside the scope.
thread_local int t_depth __attribute__((tls_model("initial-exec"))) = 0;
} // namespace

bool InRealTimeScope() noexcept { return t_depth > 0; }

RealTimeScope::RealTimeScope() noexcept { ++t_depth; }

RealTimeScope::~RealTimeScope() { --t_depth; }

} // namespace rt
