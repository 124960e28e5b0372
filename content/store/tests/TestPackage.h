#pragma once
// Package archives built for the store tests with libzip, a manifest text, and edits of an
// archive's header fields in place.

#include <cstdint>
#include <string>
#include <vector>

namespace store::testing {

/// One member to put into an archive.
struct TestMember {
  std::string name;
  std::string bytes;
  enum class Kind { File, Folder, Link } kind = Kind::File;
  bool stored = false;  ///< stored without compression instead of deflated
};

/// Writes a ZIP file with `members` in that order to `path`; throws std::runtime_error.
void WriteArchive(const std::string& path, const std::vector<TestMember>& members);

/// A file of the manifest: its name and digest text (absent pieces are left out).
struct ManifestEntry {
  std::string fileName;  ///< empty: the PackageFile has no FileName
  std::string hash;      ///< empty: no CryptographicHash
};

/// A PackageManifest document listing `files` (no PackageFileList when `withFileList` is
/// false) and `catalogs` as initial catalogues.
std::string ManifestText(const std::vector<ManifestEntry>& files,
                         const std::vector<std::string>& catalogs = {}, bool withFileList = true);

/// The members with a manifest listing them all, with their digests, and `extraManifest` put
/// after its file list, unless one of them is the manifest.
std::vector<TestMember> WithManifest(std::vector<TestMember> members, const std::string& extraManifest = "");

/// Our digest text of `bytes`.
std::string DigestOf(const std::string& bytes);

/// Which header field EditHeaderField changes.
enum class HeaderField { Crc, Size };

/// Adds 1 to the CRC or the inflated size of member `name` in both its local and its central
/// header of the ZIP file at `path`; throws std::runtime_error when the member is not found.
void EditHeaderField(const std::string& path, const std::string& name, HeaderField field);

/// What AppendMember adds.
enum class AppendedMember {
  Duplicate,  ///< a second member of an existing name
  Bomb,       ///< 1 GiB of zeros deflated (from a deflated 64 MiB piece, never made whole)
};

/// Appends a member `name` to the ZIP file at `path` with python's zipfile, which writes what
/// libzip refuses to; false when python3 failed.
bool AppendMember(AppendedMember kind, const std::string& path, const std::string& name);

/// The names of the files in `folder` and below, sorted (none when it is missing): the folder's
/// own order changes when a file is replaced through a rename.
std::vector<std::string> FilesBelow(const std::string& folder);

/// The bytes of a file ("" when missing) and a file's replacement.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

/// Runs a shell command and returns its standard output; `status` gets the exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);

/// True when `program` is on the PATH.
bool HaveProgram(const std::string& program);

} // namespace store::testing
