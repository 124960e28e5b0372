#include "shared/testing/TestPaths.h"

#include <deque>
#include <mutex>
#include <string>

namespace zolmtest {
// Written by the build into its own folder (TestRoots.cpp.in): the only file whose compile
// command or text names the trees' absolute paths.
extern const char* const kSourceRoot;
extern const char* const kBuildRoot;

namespace {

// Joined paths are kept for the process, since callers hold the returned text as a literal's
// stand-in; a deque never moves what it already holds.
const char* Joined(const char* root, const char* relative) {
  static std::mutex mutex;
  static std::deque<std::string> joined;
  std::string path = root;
  if (relative != nullptr && *relative != '\0') path.append("/").append(relative);
  const std::lock_guard<std::mutex> lock(mutex);
  for (const std::string& known : joined)
    if (known == path) return known.c_str();
  return joined.emplace_back(std::move(path)).c_str();
}

}  // namespace

const char* SourcePath(const char* relative) { return Joined(kSourceRoot, relative); }

const char* BuildPath(const char* relative) { return Joined(kBuildRoot, relative); }

}  // namespace zolmtest
