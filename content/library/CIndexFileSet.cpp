#include "content/library/CIndexFileSet.h"

#include "content/library/SectionFile.h"
#include "shared/settings/FileLocations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>

namespace library {

namespace {

struct FileEntry {
  const char* name;
  const wchar_t* setting;
};

constexpr FileEntry kFiles[kIndexFileCount] = {
    {"PackageList.idx", L"PackageIndex"}, {"GroupIndex.idx", L"GroupIndex"},
    {"KeywordsIndex.idx", L"KeywordIndex"}, {"SearchIndex.idx", L"SearchIndex"},
    {"BookList.idx", L"BookList"},          {"PDList.idx", L"PDList"},
    {"ArtistIndex.idx", L"ArtistIndex"},    {"UATIndex.idx", L"UATIndex"},
};

/// The order in which sections are written and committed.
constexpr IndexFile kSaveOrder[kIndexFileCount] = {
    IndexFile::PackageList, IndexFile::GroupIndex,  IndexFile::BookList,
    IndexFile::PDList,      IndexFile::ArtistIndex, IndexFile::UATIndex,
    IndexFile::KeywordsIndex, IndexFile::SearchIndex,
};

/// The order in which sections are loaded.
constexpr IndexFile kLoadOrder[kIndexFileCount] = {
    IndexFile::PackageList,   IndexFile::UATIndex,    IndexFile::GroupIndex,
    IndexFile::KeywordsIndex, IndexFile::SearchIndex, IndexFile::BookList,
    IndexFile::PDList,        IndexFile::ArtistIndex,
};

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

/// Flushes the folder holding `path`, so that creations and renames in it are on the disk.
void SyncFolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool RenameOver(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

/// `path` with "69" put before the first occurrence of `extension`; empty when there is none.
std::string LegacyName(const std::string& path, const std::string& extension) {
  const std::size_t at = path.find(extension);
  return at == std::string::npos ? std::string() : path.substr(0, at) + "69" + path.substr(at);
}

/// Replaces `path` by its older-named file when that exists. Failures are ignored.
void RenameLegacy(const std::string& path, const std::string& extension) {
  const std::string legacy = LegacyName(path, extension);
  if (!legacy.empty() && Exists(legacy)) {
    RemoveFile(path);
    RenameOver(legacy, path);
  }
}

} // namespace

const char* IndexFileName(IndexFile file) { return kFiles[static_cast<std::size_t>(file)].name; }

void CIndexFileSet::BuildPaths() {
  std::string folder = settings::GetPackageCatalogFolder();
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  for (std::size_t i = 0; i < kIndexFileCount; ++i) {
    m_paths[i] = settings::FindFileLocation(kFiles[i].name, kFiles[i].setting, folder.c_str());
  }
}

void CIndexFileSet::RemoveTempFiles() const {
  for (std::size_t i = 0; i < kIndexFileCount; ++i) {
    RemoveFile(TempPathOf(static_cast<IndexFile>(i)));
  }
}

bool CIndexFileSet::Commit() {
  for (IndexFile file : kSaveOrder) {
    const std::string temp = TempPathOf(file);
    if (!Exists(temp)) {
      continue;
    }
    const bool done = m_commit ? m_commit(temp, PathOf(file)) : RenameOver(temp, PathOf(file));
    if (!done) {
      // The marker and the copies not yet renamed stay: the next load completes the commit.
      return false;
    }
  }
  SyncFolderOf(MarkerPath());
  RemoveFile(MarkerPath());
  SyncFolderOf(MarkerPath());
  return true;
}

void CIndexFileSet::RenameLegacyFiles() {
  RenameLegacy(PathOf(IndexFile::PackageList), ".idx");
  RenameLegacy(settings::GetPackageListPath(), ".xml");
}

void CIndexFileSet::LoadSection(IndexFile file) {
  const std::string& path = PathOf(file);
  if (!Exists(path)) {
    return;
  }
  switch (file) {
    case IndexFile::PackageList: m_sections.packageList.Load(path); break;
    case IndexFile::GroupIndex: m_sections.groupIndex.Load(path); break;
    case IndexFile::KeywordsIndex: m_sections.keywordIndex.Load(path); break;
    case IndexFile::SearchIndex: m_sections.searchIndex.Load(path); break;
    case IndexFile::BookList: m_sections.bookList.Load(path); break;
    case IndexFile::PDList: m_sections.publicDomainList.Load(path); break;
    case IndexFile::ArtistIndex: m_sections.artistIndex.Load(path); break;
    case IndexFile::UATIndex: m_sections.urlTitles.Load(path); break;
  }
}

void CIndexFileSet::Load() {
  if (m_loaded) {
    return;
  }
  if (m_paths[0].empty()) {
    BuildPaths();
  }
  if (Exists(MarkerPath()) && Commit()) {
    RemoveTempFiles();
  }
  RenameLegacyFiles();
  for (IndexFile file : kLoadOrder) {
    LoadSection(file);
  }
  m_loaded = true;
}

bool CIndexFileSet::WriteSection(IndexFile file) {
  const std::string temp = TempPathOf(file);
  bool written = false;
  switch (file) {
    case IndexFile::PackageList: written = m_sections.packageList.Save(temp); break;
    case IndexFile::GroupIndex: written = m_sections.groupIndex.Save(temp); break;
    case IndexFile::KeywordsIndex: written = m_sections.keywordIndex.Save(temp); break;
    case IndexFile::SearchIndex: written = m_sections.searchIndex.Save(temp); break;
    case IndexFile::BookList: written = m_sections.bookList.Save(temp); break;
    case IndexFile::PDList: written = m_sections.publicDomainList.Save(temp); break;
    case IndexFile::ArtistIndex: written = m_sections.artistIndex.Save(temp); break;
    case IndexFile::UATIndex: written = m_sections.urlTitles.Save(temp); break;
  }
  if (!written) {
    // A copy that was not written whole must not be committed: its file keeps the old section
    // and the section stays marked changed for the next save.
    RemoveFile(temp);
  }
  return written;
}

bool CIndexFileSet::Save() {
  if (m_paths[0].empty()) {
    BuildPaths();
  }
  RemoveTempFiles();
  // The sections are apart from one another, each under its own lock: they are written side
  // by side, so that the save takes as long as its largest section and the disk flushes of
  // all copies overlap. A section whose writer cannot be started (no thread, no memory) is
  // left as one whose write failed: its file keeps the old section, it stays changed, and the
  // save fails once the sections already under way are written and committed.
  bool allWritten = true;
  std::vector<std::future<bool>> writes;
  try {
    writes.reserve(kIndexFileCount);
    for (IndexFile file : kSaveOrder) {
      writes.push_back(std::async(std::launch::async, [this, file] { return WriteSection(file); }));
    }
  } catch (const std::exception&) {
    allWritten = false;
  }
  for (std::future<bool>& write : writes) {
    allWritten = write.get() && allWritten;
  }
  if (!WriteFileDurably(MarkerPath(), {})) {
    return false;
  }
  SyncFolderOf(MarkerPath());
  if (!Commit()) {
    return false;
  }
  RemoveTempFiles();
  return allWritten;
}

} // namespace library
