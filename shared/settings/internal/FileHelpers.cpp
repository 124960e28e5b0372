/*
 * Answers file-system questions through the error_code overloads, so that a missing or unreadable
 * path gives a plain negative result instead of an exception. FindFolderOfFile lists one folder
 * completely before it calls itself on the subfolders, so a match in the folder itself wins over
 * deeper ones.
 */
#include "shared/settings/internal/FileHelpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

namespace settings::internal {

namespace fs = std::filesystem;

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // The four-iterator form also compares lengths, and the casts keep bytes above 127 from reaching
  // tolower as negative numbers.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

} // namespace

bool FolderExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

void CreateFolderPath(const std::string& path) {
  if (path.empty()) {
    return;
  }
  std::error_code error;
  fs::create_directories(path, error);
  // New folders are the user's own; create_directories uses the umask, so tighten them.
  if (!error) {
    // This replaces the whole mode of `path`, even if the folder existed before, so callers test
    // FolderExists first.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
  }
}

bool CanOpenFile(const std::string& path) {
  std::error_code error;
  // The type is checked first because on some systems a stream can open a folder.
  if (path.empty() || !fs::is_regular_file(path, error)) {
    return false;
  }
  return std::ifstream(path, std::ios::binary).is_open();
}

std::string FindFolderOfFile(const std::string& folder, const std::string& fileName) {
  std::error_code error;
  std::vector<fs::path> subfolders;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Links are handled before folders: a link to a file can match, but one to a folder is never
    // entered, so links can't make the search run in circles.
    if (it->is_symlink(error)) {
      if (it->is_regular_file(error) && SameNameIgnoringCase(name, fileName)) {
        return folder;
      }
      continue;
    }
    if (it->is_directory(error)) {
      if (!name.starts_with('.')) {
        subfolders.push_back(it->path());
      }
    } else if (SameNameIgnoringCase(name, fileName)) {
      return folder;
    }
  }
  // Names in order, so that the search gives the same answer on every file system.
  std::sort(subfolders.begin(), subfolders.end());
  for (const fs::path& subfolder : subfolders) {
    if (std::string found = FindFolderOfFile(subfolder.string(), fileName); !found.empty()) {
      return found;
    }
  }
  return {};
}

} // namespace settings::internal
