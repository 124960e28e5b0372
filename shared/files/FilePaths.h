#pragma once
// File and path functions that the content side shares (navigation, package library, catalogue
// and resource library): testing for files and folders, finding a file in a folder tree,
// creating a folder path, temporary and module paths, file size, listing, copying and moving
// files, and opening a file as a read-only stream. Paths are UTF-8 with '/'. Every function
// reports failure as false, 0 or an empty result; none throws. [any thread]

#include "platform/com/Storage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

/// The folder, `folder` itself or one below it, that holds a file named `fileName` (compared
/// without regard to case); a folder's own files are looked at before its sub-folders, and
/// sub-folders whose names begin with '.' are skipped. Empty when none holds it; `folder`
/// itself when either argument is empty.
std::string FindFolderContaining(const std::string& folder, const std::string& fileName);

/// Whether `path` exists and is a folder.
bool IsDirectory(const std::string& path);

/// Whether `path` can be opened as an existing file (a folder does not count).
bool FileExists(const std::string& path);

/// Whether `path` itself is a regular file (a link to one does not count).
bool IsRegularFile(const std::string& path);

/// Whether `path` lies below `folder` once both have their links and ".." resolved. False when
/// either is empty or `path` is `folder` itself.
bool IsPathInside(const std::string& path, const std::string& folder);

/// The one way a name taken from a package or a server (a package code, say) becomes a file
/// path: `folder` + `name` + `suffix`, for a name of 1 to 200 ASCII letters, digits, '_' or '-'
/// whose path, with its links resolved, lies inside `folder`. None for any other name, so no
/// such name can reach outside the folder. [any thread]
std::optional<std::string> NamedFilePath(const std::string& folder, std::string_view name, std::string_view suffix);

/// Whether `FileExists` holds and the file's attributes can be read.
bool PathExists(const std::string& path);

/// Moves `source` to `destination`, replacing an existing destination file in one step. False
/// (and nothing touched) when the source is missing; false when the move fails, and then an
/// existing destination stays as it was.
bool MoveFileSilently(const std::string& destination, const std::string& source);

/// Creates every missing folder along `path`, in order; the first failure ends the walk with
/// false and later folders are not attempted.
bool CreateDirectoryPath(const std::string& path);

/// The path of a new, empty, uniquely named file in the user's temporary folder; `prefix`
/// "Zolm" when empty (the name uses its first three characters). Empty on failure.
std::string MakeTempFileName(const std::string& prefix = {});

/// The folder, with a trailing '/', of the program or module that holds `address`.
std::string GetModuleFolder(const void* address);

/// The size of the file in bytes (low 32 bits); 0 when the path is empty or the file cannot
/// be opened or measured.
std::uint32_t GetFileSizeOf(const std::string& path);

/// The full paths of the plain, visible files in `folder` whose names match the shell-style
/// `pattern` ('*' and '?'), in name order. Empty when either argument is empty.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);

/// Shows the progress of a copy; the Qt dialog is one implementation.
class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  /// Called once before the first file.
  virtual void Start(const std::string& title, std::size_t fileCount) = 0;
  /// Called after each file; returning false aborts the copy.
  virtual bool Advance(std::size_t filesDone, const std::string& currentFile) = 0;
  /// Called once at the end, whatever the outcome.
  virtual void Finish() = 0;
};

/// Copies every file in `paths` into `folder` (which gets a trailing '/' unless it has one).
/// Each file is written beside its destination under a temporary name and renamed into place,
/// so an aborted or failed copy leaves no half-written file. On success `paths` becomes the
/// destination paths and the result is true; on failure or abort `paths` is unchanged (files
/// already copied stay). True with nothing done when `paths` or `folder` is empty.
bool CopyFilesToFolder(std::vector<std::string>& paths, const std::string& folder,
                       const std::string& progressTitle, CopyProgress* progress = nullptr);

/// Opens `path` as a read-only stream; S_OK or the error of the file call.
HRESULT OpenFileStream(const std::string& path, IStream** stream);

} // namespace files
