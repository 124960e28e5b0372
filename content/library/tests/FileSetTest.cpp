// The index file set: recovery of an interrupted commit, leftover copies, files of the older
// release, sections written only when changed, and a commit that fails half-way.

#include "content/catalog/tests/CatalogFixture.h"
#include "content/library/CIndexFileSet.h"
#include "content/library/CListreaderProxy.h"
#include "content/library/tests/SectionBytes.h"
#include "platform/sys/Sanitizers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace library {
namespace {

using namespace library::testing;

/// Lowers the address-space limit to what the process maps now and a little more: enough for
/// small allocations, too little for a thread's stack. Returns the limit it replaced.
rlimit LimitAddressSpaceToCurrentUse() {
  rlimit old{};
  getrlimit(RLIMIT_AS, &old);
  std::size_t pages = 0;
  // The first number in statm is the process's total mapped size in pages, the quantity RLIMIT_AS
  // limits, so multiplying it by the page size gives the current use in bytes. With 4096-byte
  // pages, 10000 pages give 40960000 bytes.
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  rlimit tight = old;
  // Only the soft limit goes down. The hard limit stays as it was, so the caller can put the old
  // value back without privileges.
  tight.rlim_cur = bytes + 256 * 1024;
  setrlimit(RLIMIT_AS, &tight);
  return old;
}

// Runs one file set over sections held in memory. Tests place files on disk, call Load or Save,
// then check both the sections and the bytes on disk.
class FileSetTest : public catalog::testing::CatalogFixture {
 protected:
  // Tests write to Path and TempPathOf before they call Load, so the paths must exist as soon as
  // the fixture does.
  FileSetTest() { m_set.BuildPaths(); }

  std::string Path(IndexFile file) const { return m_set.PathOf(file); }

  // A complete book list file holding the single key `guid`. Two calls with different keys give
  // files that can be told apart both by content and by Contains.
  static std::string BookBytes(std::u16string_view guid) {
    return Wide(u"BookList 2.0") + U32(1) + Wide(guid) + Wide(u"") + Wide(u"End");
  }

  // Each of these three members is constructed from the one before it, so their order of
  // declaration must stay. The proxy wraps a null reader: these tests need no catalogue.
  CListreaderProxy m_catalogue{com::ComPtr<IListreader>()};
  CIndexSections m_sections{m_catalogue};
  CIndexFileSet m_set{m_sections};
};

TEST_F(FileSetTest, PathsDefaultToThePackageConfigurationFolder) {
  EXPECT_EQ(Path(IndexFile::PackageList), Folder() + "PackageList.idx");
  EXPECT_EQ(Path(IndexFile::UATIndex), Folder() + "UATIndex.idx");
  EXPECT_EQ(m_set.MarkerPath(), Folder() + "PackageList.idx.transact");
  EXPECT_EQ(m_set.TempPathOf(IndexFile::BookList), Folder() + "BookList.idx.tmp");
}

// The marker says that every copy was fully written, so Load finishes the renames before it reads
// the sections. The next test has the same BookList copy without a marker, and there the old file
// wins.
TEST_F(FileSetTest, MarkerWithCompleteCopiesIsInstalledAtLoad) {
  WriteBytes(Path(IndexFile::BookList), BookBytes(u"{OLD}"));
  WriteBytes(m_set.TempPathOf(IndexFile::BookList), BookBytes(u"{NEW}"));
  // This copy has no current file written beside it, so recovery must also install a file that
  // replaces nothing.
  WriteBytes(m_set.TempPathOf(IndexFile::PDList),
             Wide(u"PDList 1.0") + Wide(u"PD") + U32(1) + Wide(u"{NEW}") + Wide(u"NonPD") + U32(0) +
                 Wide(u"End"));
  WriteBytes(m_set.MarkerPath(), "");
  m_set.Load();
  EXPECT_TRUE(m_sections.bookList.Contains(u"{NEW}"));
  EXPECT_FALSE(m_sections.bookList.Contains(u"{OLD}"));
  LONG flag = FALSE;
  EXPECT_EQ(m_sections.publicDomainList.GetStatus(u"{NEW}", flag), S_OK);
  EXPECT_FALSE(FileExists(m_set.MarkerPath()));
  EXPECT_FALSE(FileExists(m_set.TempPathOf(IndexFile::BookList)));
  EXPECT_EQ(ReadBytes(Path(IndexFile::BookList)), BookBytes(u"{NEW}"));
}

TEST_F(FileSetTest, CopiesWithoutMarkerAreIgnoredAndRemovedAtTheNextSave) {
  WriteBytes(Path(IndexFile::BookList), BookBytes(u"{OLD}"));
  WriteBytes(m_set.TempPathOf(IndexFile::BookList), BookBytes(u"{NEW}"));
  m_set.Load();
  EXPECT_TRUE(m_sections.bookList.Contains(u"{OLD}"));
  EXPECT_FALSE(m_sections.bookList.Contains(u"{NEW}"));
  // Nothing was changed since Load, yet the save must clear the stray copy while the book list
  // keeps its old bytes.
  ASSERT_TRUE(m_set.Save());
  EXPECT_EQ(ReadBytes(Path(IndexFile::BookList)), BookBytes(u"{OLD}"));
  EXPECT_FALSE(FileExists(m_set.TempPathOf(IndexFile::BookList)));
  EXPECT_FALSE(FileExists(m_set.MarkerPath()));
}

TEST_F(FileSetTest, OlderReleaseFilesReplaceTheCurrentOnes) {
  const std::string older = Count(1) + Wide(u"{OLDER}") + Count(0) + Count(0) + Count(0);
  WriteBytes(Folder() + "PackageList69.idx", older);
  // A valid current list with four zero counts is already there, so finding {OLDER} afterwards
  // proves replacement, not just the filling of a gap.
  WriteBytes(Path(IndexFile::PackageList), Count(0) + Count(0) + Count(0) + Count(0));
  WriteBytes(Folder() + "PackageList69.xml", "<NerbPackageList/>");
  m_set.Load();
  EXPECT_FALSE(FileExists(Folder() + "PackageList69.idx"));
  // Equal bytes show that the older file is taken over as it stands, without conversion.
  EXPECT_EQ(ReadBytes(Path(IndexFile::PackageList)), older);
  EXPECT_EQ(m_sections.packageList.Indexed(), std::vector<std::u16string>{u"{OLDER}"});
  EXPECT_FALSE(FileExists(Folder() + "PackageList69.xml"));
  EXPECT_EQ(ReadBytes(Folder() + "PackageList.xml"), "<NerbPackageList/>");
}

TEST_F(FileSetTest, FirstSaveWritesEverySectionAndLaterSavesOnlyTheChangedOnes) {
  m_set.Load();
  ASSERT_TRUE(m_set.Save());
  for (std::size_t i = 0; i < kIndexFileCount; ++i) {
    SCOPED_TRACE(IndexFileName(static_cast<IndexFile>(i)));
    EXPECT_TRUE(FileExists(Path(static_cast<IndexFile>(i))));
  }
  // Replace the URL and title tables on disk: a save with no new text leaves them alone.
  const std::string other = Wide(u"UATI 1.0 begin") + U32(1) + Wide(u"u") + U32(0) + Wide(u"UATI 1.0 end");
  // These bytes are well formed but differ from the tables in memory, so a rewrite would show. The
  // set has already loaded and doesn't read them back.
  WriteBytes(Path(IndexFile::UATIndex), other);
  ASSERT_TRUE(m_set.Save());
  EXPECT_EQ(ReadBytes(Path(IndexFile::UATIndex)), other);
  m_sections.urlTitles.AddUrl(u"x-nerb://package.{A}/p.xml");
  m_sections.urlTitles.AddTitle(u"Title");
  ASSERT_TRUE(m_set.Save());
  const std::string written = ReadBytes(Path(IndexFile::UATIndex));
  EXPECT_NE(written, other);
  // Texts already in the tables change nothing: the tables are not written again.
  WriteBytes(Path(IndexFile::UATIndex), other);
  // Adding a text that is already present must not mark the tables as changed. If it did, the save
  // would overwrite `other`.
  m_sections.urlTitles.AddUrl(u"x-nerb://package.{A}/p.xml");
  m_sections.urlTitles.AddTitle(u"Title");
  ASSERT_TRUE(m_set.Save());
  EXPECT_EQ(ReadBytes(Path(IndexFile::UATIndex)), other);
}

TEST_F(FileSetTest, FailedCommitKeepsTheMarkerAndTheNextLoadCompletesIt) {
  m_set.Load();
  ASSERT_TRUE(m_set.Save());
  // Both edits mark their section as changed, so the save prepares copies for the book list and
  // the group index.
  m_sections.bookList.InsertKey(u"{BOOK}");
  m_sections.groupIndex.Clear();
  // For the group index the comparison is false and && skips the rename, so its copy stays in
  // place. Other files are really renamed.
  m_set.SetCommitStep([this](const std::string& from, const std::string& to) {
    // The package list goes through; the group index fails.
    return to != Path(IndexFile::GroupIndex) && std::rename(from.c_str(), to.c_str()) == 0;
  });
  EXPECT_FALSE(m_set.Save());
  EXPECT_TRUE(FileExists(m_set.MarkerPath()));
  EXPECT_TRUE(FileExists(m_set.TempPathOf(IndexFile::GroupIndex)));
  // The step would have accepted the book list, so its remaining copy shows that the commit stops
  // at the first failure instead of trying later files.
  EXPECT_TRUE(FileExists(m_set.TempPathOf(IndexFile::BookList)));
  EXPECT_FALSE(FileExists(m_set.TempPathOf(IndexFile::PackageList)));

  // Fresh sections and a fresh set act as the next start: they know only what is on disk and use
  // the default commit step, not the failing one.
  CIndexSections next(m_catalogue);
  CIndexFileSet nextSet(next);
  nextSet.Load();
  EXPECT_TRUE(next.bookList.Contains(u"{BOOK}"));
  EXPECT_FALSE(FileExists(m_set.MarkerPath()));
  for (std::size_t i = 0; i < kIndexFileCount; ++i) {
    EXPECT_FALSE(FileExists(m_set.TempPathOf(static_cast<IndexFile>(i))));
  }
}

// A save whose section writers cannot all be started fails instead of throwing; the sections
// it could not write stay changed, so the next save writes them.
TEST_F(FileSetTest, SaveThatCannotStartItsWritersFailsAndTheNextSaveCompletesIt) {
#if ZOLM_ASAN
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address-space limit";
#endif
#if ZOLM_TSAN
  GTEST_SKIP() << "the thread sanitizer's allocator cannot work under an address-space limit";
#endif
  // Loading and editing come before the limit is lowered, so that only the save runs short of
  // address space.
  m_set.Load();
  m_sections.bookList.InsertKey(u"{BOOK}");
  // The statement runs in a child process, which keeps the lowered limit away from the other
  // tests. Checks that fail there would not reach the parent, so the results are gathered into the
  // exit code: 0 needs a failed first save, a successful second one once the limit is restored,
  // and {BOOK} read back by a new set.
  EXPECT_EXIT(
      {
        const rlimit old = LimitAddressSpaceToCurrentUse();
        const bool failed = !m_set.Save();
        setrlimit(RLIMIT_AS, &old);
        const bool saved = m_set.Save();
        CIndexSections next(m_catalogue);
        CIndexFileSet nextSet(next);
        nextSet.Load();
        std::_Exit(failed && saved && next.bookList.Contains(u"{BOOK}") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FileSetTest, LoadRunsOnce) {
  m_set.Load();
  // Written between the two loads: if the second Load read the disk again, {LATER} would appear in
  // the list.
  WriteBytes(Path(IndexFile::BookList), BookBytes(u"{LATER}"));
  m_set.Load();
  EXPECT_FALSE(m_sections.bookList.Contains(u"{LATER}"));
  EXPECT_TRUE(m_set.IsLoaded());
}

} // namespace
} // namespace library
