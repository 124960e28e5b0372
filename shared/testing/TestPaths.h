#pragma once

/// Where tests, test helpers and benchmarks find files of the source tree and the build tree.
///
/// Every test target is compiled with this header included first; its path macros
/// (`ZOLM_TEST_DATA`, `ZOLM_BIN_DIR`, ...) expand to calls of these functions with a path below
/// one of the two roots. So the trees' absolute paths never stand in a compile command, and a
/// test compiled in one clone of the tree is the compiler cache's hit in every other clone.
namespace zolmtest {

/// The absolute path of `relative` (a path below the source tree's root, no leading slash; empty
/// for the root itself). The text stays valid until the process ends. [any thread]
const char* SourcePath(const char* relative);

/// The absolute path of `relative` below the build tree's root, as `SourcePath` does for the
/// source tree. [any thread]
const char* BuildPath(const char* relative);

}  // namespace zolmtest
