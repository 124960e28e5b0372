/*
 * Answers questions about paths and moves, copies, lists and opens files, using std::filesystem,
 * plain system calls and the storage and settings helpers. The std::filesystem calls that touch
 * the disk take an error_code, so a disk error becomes a return value. No state is kept between
 * calls; an answer describes the disk at that moment only. NamedFilePath leans on IsPathInside for
 * its last check, while moving and copying share SameFile and the storage layer's replace-by-copy.
 */
#include "shared/files/FilePaths.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileStream.h"
#include "platform/sys/ModulePath.h"
#include "platform/sys/TempPath.h"
#include "shared/settings/internal/FileHelpers.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace files {

namespace fs = std::filesystem;

namespace {

std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Compares the files on disk and not their spelling, so a link and its target count as the same
// file. A path that cannot be examined gives false, which sends the callers on to the real move or
// copy.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

} // namespace

std::string FindFolderContaining(const std::string& folder, const std::string& fileName) {
  if (folder.empty() || fileName.empty()) return folder;
  return settings::internal::FindFolderOfFile(folder, fileName);
}

bool IsDirectory(const std::string& path) {
  return settings::internal::FolderExists(path);
}

bool FileExists(const std::string& path) {
  return settings::internal::CanOpenFile(path);
}

bool PathExists(const std::string& path) {
  struct stat status {};
  return FileExists(path) && ::stat(path.c_str(), &status) == 0;
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  // symlink_status looks at the link itself, where status would follow it. On an error it yields a
  // type that is not regular, so `error` needs no test of its own.
  return !path.empty() && fs::is_regular_file(fs::symlink_status(path, error));
}

bool IsPathInside(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  std::error_code error;
  // weakly_canonical resolves the part that exists and tidies the rest as text, so a file yet to
  // be created can be tested too.
  const fs::path inner = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path outer = fs::weakly_canonical(folder, error);
  if (error) return false;
  auto part = inner.begin();
  for (auto folderPart = outer.begin(); folderPart != outer.end(); ++folderPart, ++part) {
    if (folderPart->empty()) continue;  // the trailing '/' of a folder
    // Whole components are compared: for the folder /t/data, the path /t/database/a fails at
    // "database", which a plain text prefix test would accept.
    if (part == inner.end() || *part != *folderPart) return false;
  }
  return part != inner.end() && !part->empty();
}

std::optional<std::string> NamedFilePath(const std::string& folder, std::string_view name, std::string_view suffix) {
  constexpr std::size_t kLongestName = 200;
  if (folder.empty() || name.empty() || name.size() > kLongestName) return std::nullopt;
  for (const char c : name) {
    // Spelled-out ranges keep the test independent of the locale and refuse bytes above ASCII. '.'
    // and '/' are refused too, so a name can express neither ".." nor a sub-folder.
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '_' && c != '-') return std::nullopt;
  }
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  path.append(name).append(suffix);
  // A link at the name, or a folder that moved, must not carry the file out.
  if (!IsPathInside(path, folder)) return std::nullopt;
  return path;
}

bool MoveFileSilently(const std::string& destination, const std::string& source) {
  if (destination.empty() || !FileExists(source)) return false;
  std::error_code error;
  if (SameFile(destination, source)) return true;
  // rename replaces an existing destination in one step, so a failed move keeps it.
  fs::rename(source, destination, error);
  if (!error) return true;
  // Only a move between file systems goes on to a copy; another error, such as a folder at the
  // destination, ends here with the source still in place.
  if (error != std::errc::cross_device_link) return false;
  // Across file systems: copy beside the destination, rename into place, then drop the source.
  if (FAILED(storage::ReplaceFileWithCopy(destination, source))) return false;
  fs::remove(source, error);
  return true;
}

bool CreateDirectoryPath(const std::string& path) {
  if (path.empty()) return false;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const bool end = i == path.size();
    if (!end && path[i] != '/') continue;
    // Each part but the last keeps its '/': "a/b/c" gives "a/", "a/b/" and "a/b/c".
    const std::string part = path.substr(0, end ? i : i + 1);
    if (part == "/" || IsDirectory(part)) continue;
    // mkdir also fails when another process made the folder after the test above, so the folder is
    // looked for again before giving up.
    if (::mkdir(part.c_str(), 0777) != 0 && !IsDirectory(part)) return false;
  }
  return true;
}

std::string MakeTempFileName(const std::string& prefix) {
  const sys::PathResult folder = sys::UserTempFolder();
  if (!folder) return {};
  std::string name;
  if (sys::GetTempFileName(folder.path, prefix.empty() ? "Zolm" : prefix, 0, name) == 0) return {};
  return name;
}

std::string GetModuleFolder(const void* address) {
  const std::string path = sys::ModulePathOf(address);
  if (path.empty()) return {};
  return WithTrailingSlash(sys::FolderOf(path));
}

std::uint32_t GetFileSizeOf(const std::string& path) {
  // Folders are refused here as well, so 0 can mean an empty file, a folder or a failure.
  if (!FileExists(path)) return 0;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::uint32_t>(size);
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> found;
  if (folder.empty() || pattern.empty()) return found;
  const std::string base = WithTrailingSlash(folder);
  std::error_code error;
  // A successful increment clears `error`, so an entry whose type cannot be read is passed over
  // and the walk goes on. If increment itself fails, the files found so far are returned.
  for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with('.') || !it->is_regular_file(error)) continue;
    if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) found.push_back(base + name);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool CopyFilesToFolder(std::vector<std::string>& paths, const std::string& folder,
                       const std::string& progressTitle, CopyProgress* progress) {
  if (paths.empty() || folder.empty()) return true;
  const std::string base = WithTrailingSlash(folder);
  std::vector<std::string> destinations;
  destinations.reserve(paths.size());
  if (progress) progress->Start(progressTitle, paths.size());
  bool ok = true;
  for (const std::string& source : paths) {
    const std::string destination = base + fs::path(source).filename().string();
    // A source that already lies in the folder counts as copied, without being written over
    // itself.
    if (!SameFile(source, destination) && FAILED(storage::ReplaceFileWithCopy(destination, source))) {
      ok = false;
      break;
    }
    destinations.push_back(destination);
    // False after the last file is still an abort: `paths` then keeps the sources although each
    // one was copied.
    if (progress && !progress->Advance(destinations.size(), source)) {
      ok = false;
      break;
    }
  }
  if (progress) progress->Finish();
  if (ok) paths = std::move(destinations);
  return ok;
}

HRESULT OpenFileStream(const std::string& path, IStream** stream) {
  // Cleared before anything can fail, so a caller that reuses a pointer does not mistake the old
  // stream for a new one.
  if (stream) *stream = nullptr;
  if (path.empty()) return E_INVALIDARG;
  return storage::CreateFileStream(path, STGM_READ | STGM_SHARE_DENY_WRITE, stream);
}

} // namespace files
