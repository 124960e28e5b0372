#pragma once
// The store's temporary files and folders in the user's private temporary folder, and their
// clean-up. An entry is named by the prefix "Zol", four hexadecimal digits and ".tmp"; it is
// created exclusively at once and held with an advisory lock (flock) while in use, so the
// clean-up of any store object removes only what nobody holds.

#include <optional>
#include <string>
#include <string_view>

namespace store {

/// The first characters of every temporary entry of the store.
inline constexpr std::string_view kTempPrefix = "Zol";

/// What a temporary entry is.
enum class TempKind { File, Folder };

/// A temporary file or folder that this object created and holds; removed (with everything in
/// it) when the object goes. [one thread at a time]
class TempEntry {
 public:
  /// Creates a new entry in `folder`, or in sys::UserTempFolder() when `folder` is empty.
  /// Nullopt with `error` set when the folder is unusable or no free name is left.
  static std::optional<TempEntry> Create(TempKind kind, std::string& error,
                                         const std::string& folder = {});

  TempEntry(TempEntry&& other) noexcept;
  TempEntry& operator=(TempEntry&&) = delete;
  TempEntry(const TempEntry&) = delete;
  ~TempEntry();

  /// The entry's full path.
  const std::string& Path() const { return m_path; }
  TempKind Kind() const { return m_kind; }

 private:
  TempEntry(std::string path, TempKind kind, int lockFd)
      : m_path(std::move(path)), m_kind(kind), m_lockFd(lockFd) {}

  std::string m_path;
  TempKind m_kind;
  int m_lockFd;
};

/// Removes every entry of `folder` whose name starts with kTempPrefix and that no one holds:
/// files, folders with their content, and symbolic links (the link itself, never what it points
/// to). Failures leave the entry for the next clean-up; nothing is reported. [any thread]
void DeleteTempFiles(const std::string& folder);

/// Removes `folder` and everything in it, making read-only sub-folders writable on the way and
/// following no symbolic link. False when `folder` is no folder (a file or a link: nothing is
/// removed) or something could not be removed. [any thread]
bool DeleteFolderTree(const std::string& folder);

} // namespace store
