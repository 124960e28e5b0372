#pragma once
// A stand-in for the reporting program that tests hand to the crash handler: a shell script
// that records the arguments of each start, one line each, and a line "--" after them.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace crash::testing {

/// The whole text of `path`; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Writes the stub as "zolm_courier" in `folder`, recording into `record`; its path.
inline std::string WriteStubReporter(const std::string& folder, const std::string& record) {
  const std::string path = folder + "/zolm_courier";
  std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << record
                      << "'; done\necho -- >> '" << record << "'\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

/// How many starts `record` holds in full.
inline int CompleteStarts(const std::string& record) {
  const std::string text = ReadFile(record);
  int complete = 0;
  for (std::size_t at = text.find("--\n"); at != std::string::npos; at = text.find("--\n", at + 1)) ++complete;
  return complete;
}

/// How many starts `record` holds once `starts` are complete or 5 s went by (the reporter runs
/// on its own, after the call that started it returned).
inline int WaitForStarts(const std::string& record, int starts) {
  for (int i = 0; i < 500 && CompleteStarts(record) < starts; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return CompleteStarts(record);
}

} // namespace crash::testing
