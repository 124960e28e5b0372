/*
 * Finds a free path by asking the file system about one candidate after another. It creates no
 * file, so the answer holds only for the moment of the query.
 */
#include "audiofiles/UniqueFilePath.h"

#include <limits>
#include <system_error>

namespace audiofiles {

namespace {

bool Exists(const std::filesystem::path& path) {
  // With an error code the query does not throw, and one that fails returns false.
  std::error_code error;
  return std::filesystem::exists(path, error);
}

} // namespace

bool MakeUniqueFilePath(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& path,
                        std::int32_t& counter) {
  if (folder.empty()) return false;
  const std::filesystem::path plain = folder / (name.empty() ? std::string("Untitled.tmp") : name);
  if (!Exists(plain)) {
    path = plain;
    return true;
  }
  const std::string base = plain.stem().string();
  const std::string extension = plain.extension().string();
  // With "take.wav" taken and the counter at 0, this tries "take_0.wav"; the loop goes on with
  // "take1.wav".
  std::filesystem::path candidate = plain.parent_path() / (base + "_" + std::to_string(counter) + extension);
  while (Exists(candidate)) {
    if (counter == -1) return false;
    // Wraps by hand because overflow of a signed integer is undefined.
    counter = counter == std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::min()
                                                                   : counter + 1;
    candidate = plain.parent_path() / (base + std::to_string(counter) + extension);
  }
  path = candidate;
  return true;
}

} // namespace audiofiles
