#pragma once
// The tests' real-time guard: linked into a test binary, it replaces malloc, free, operator
// new and delete, the blocking pthread locks and the blocking system calls of the process, and
// while watching records each one a thread makes inside a real-time scope
// (platform/rt/RealTimeScope.h). Try-locks are not recorded: they never wait.
//
// The replacements stand in for the C library's own only in builds without a sanitizer (which
// replaces them itself); there Available() is false and a test skips.

#include <string>
#include <vector>

namespace rt::test {

/// False where the guard cannot replace the allocator (sanitizer builds). [any thread]
bool Available();

/// Forgets earlier records and starts recording. [test thread]
void StartWatching();

/// Stops recording and returns one line per recorded call: what was called and from where
/// (module and symbol when known); empty when the scopes made none. [test thread]
std::vector<std::string> StopWatching();

} // namespace rt::test
