#pragma once
// The index files of the library, replaced together. A save writes every section to its
// ".tmp" copy (each flushed to the disk; the sections side by side), then creates the marker (PackageList.idx's path +
// ".transact"), then renames each copy over its file and finally removes the marker. The
// marker is the commit point: a load that finds it finishes the renames first; when one fails,
// the marker and the remaining copies stay for the next load, so the set never mixes files of
// two saves. Copies without a marker are an unfinished save and are ignored.
// [index engine thread; loads and saves never overlap]

#include "content/library/CIndexSections.h"

#include <array>
#include <functional>
#include <string>

namespace library {

/// The index files, in the order of the table of names.
enum class IndexFile : int {
  PackageList,
  GroupIndex,
  KeywordsIndex,
  SearchIndex,
  BookList,
  PDList,
  ArtistIndex,
  UATIndex,
};
inline constexpr std::size_t kIndexFileCount = 8;

/// The file name of an index file ("PackageList.idx").
const char* IndexFileName(IndexFile file);

class CIndexFileSet {
 public:
  /// Replaces one file by its copy; the default renames. Tests make it fail.
  using CommitStep = std::function<bool(const std::string& from, const std::string& to)>;

  explicit CIndexFileSet(CIndexSections& sections) : m_sections(sections) {}

  /// The paths from the settings: each file's FileLocations value, else the package
  /// configuration folder.
  void BuildPaths();
  const std::string& PathOf(IndexFile file) const { return m_paths[static_cast<std::size_t>(file)]; }
  std::string TempPathOf(IndexFile file) const { return PathOf(file) + ".tmp"; }
  std::string MarkerPath() const { return PathOf(IndexFile::PackageList) + ".transact"; }

  /// Finishes an interrupted commit, renames files of the older release, and loads each file
  /// that exists. Runs once; later calls return at once.
  void Load();
  bool IsLoaded() const { return m_loaded; }

  /// Saves every section as described above. False when the save did not complete: a section
  /// that was not written keeps its old file and stays changed for the next save; a commit that
  /// failed is completed by the next load.
  bool Save();

  void SetCommitStep(CommitStep step) { m_commit = std::move(step); }

 private:
  bool Commit();
  void RemoveTempFiles() const;
  bool WriteSection(IndexFile file);
  void LoadSection(IndexFile file);
  void RenameLegacyFiles();

  CIndexSections& m_sections;
  std::array<std::string, kIndexFileCount> m_paths;
  CommitStep m_commit;
  bool m_loaded = false;
};

} // namespace library
