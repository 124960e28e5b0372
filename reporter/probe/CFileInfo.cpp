/*
 * Lists the files under a root folder that match comma-separated patterns and renders one
 * formatted item for each. Render runs Walk once per pattern; Walk hands matching names to
 * RenderFile and then, if recursive, descends into the subfolders. RenderFile answers the
 * formatter's letters by their position in the letter string given to the base class. Folder names
 * carry a trailing '/' throughout, because paths are made by plain concatenation.
 */
#include "reporter/probe/CFileInfo.h"

#include "shared/files/FileVersion.h"

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace probe {
namespace {

/// The names in `folder` in the order the file system lists them, without "." and "..".
std::vector<std::string> ListNames(const std::string& folder) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return names;
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(text.substr(start, comma - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string Folder(std::string root) {
  if (root.empty()) {
    char here[4096];
    if (::getcwd(here, sizeof here)) root = here;
  }
  if (!root.ends_with('/')) root += '/';
  return root;
}

} // namespace

CFileInfo::CFileInfo(std::string root, bool recursive)
    : CFormatter("nNVCWASR"), m_root(Folder(std::move(root))), m_recursive(recursive) {}

bool CFileInfo::Matches(const std::string& pattern, const std::string& name) {
  if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  // The pattern "*.*" also takes names without a dot: for "README" the ".*" is cut off and the
  // remaining "*" matches.
  return pattern.ends_with(".*") && name.find('.') == std::string::npos &&
         ::fnmatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str(), 0) == 0;
}

void CFileInfo::Render(const std::string& search) {
  // A file that matches two patterns is rendered twice, as each pattern walks the tree anew.
  for (const std::string& pattern : SplitAtCommas(search)) Walk(m_root, pattern);
}

void CFileInfo::Walk(const std::string& folder, const std::string& pattern) {
  const std::vector<std::string> names = ListNames(folder);
  std::vector<std::string> subFolders;
  for (const std::string& name : names) {
    struct stat node {};
    // lstat does not follow links, so a link to a folder is treated as a file and not walked into,
    // which keeps a cycle of links from recursing without end. A name that has vanished since the
    // listing is skipped.
    if (::lstat((folder + name).c_str(), &node) != 0) continue;
    if (S_ISDIR(node.st_mode)) subFolders.push_back(name);
    else if (Matches(pattern, name)) RenderFile(folder, name);
  }
  if (!m_recursive) return;
  for (const std::string& name : subFolders) Walk(folder + name + "/", pattern);
}

void CFileInfo::RenderFile(const std::string& folder, const std::string& name) {
  const std::string path = folder + name;
  struct statx node {};
  // When statx fails the item is still rendered, with its name and paths but with empty times,
  // size and version.
  const bool known = ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW,
                             STATX_TYPE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME, &node) == 0;
  RenderItem([&](int letter) -> std::string {
    switch (letter) {
      case 0: return name;
      case 1: return path;
      // Not every file system records a creation time; the mask tells whether this one supplied
      // it.
      case 2: return known && S_ISREG(node.stx_mode) ? files::GetFileVersionText(path) : std::string();
      case 3: return known && (node.stx_mask & STATX_BTIME) ? FormatTime(node.stx_btime.tv_sec) : std::string();
      case 4: return known ? FormatTime(node.stx_mtime.tv_sec) : std::string();
      case 5: return known ? FormatTime(node.stx_atime.tv_sec) : std::string();
      case 6: return known ? std::to_string(node.stx_size) : std::string();
      // With the root "/opt/app/", the path "/opt/app/bin/x" becomes "./bin/x".
      case 7: return path.starts_with(m_root) ? "./" + path.substr(m_root.size()) : name;
    }
    return {};
  });
}

} // namespace probe
