/*
 * Turns a stored path into a plain file name and finds a free path for it in a folder.
 */
#include "song/files/SafeFileName.h"

#include <string>

namespace songfiles {

std::optional<std::string> SafeBaseName(std::string_view stored) {
  const auto cut = stored.find_last_of("/\\");
  std::string name(cut == std::string_view::npos ? stored : stored.substr(cut + 1));
  // Without the cast, bytes from 0x80 up could be negative chars, below 0x20, and be replaced too.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == ':' || c == 0x7F) c = '_';
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

std::filesystem::path MakeUniqueFilePath(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path path = folder / name;
  const std::filesystem::path stem = std::filesystem::path(name).stem();
  const std::filesystem::path extension = std::filesystem::path(name).extension();
  std::error_code ec;
  // A failed check sets `ec` and returns false, which ends the loop like a free name.
  for (int n = 1; std::filesystem::exists(path, ec); ++n)
    path = folder / (stem.string() + "_" + std::to_string(n) + extension.string());
  return path;
}

} // namespace songfiles
