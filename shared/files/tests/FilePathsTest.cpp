/*
 * Runs the file functions against real files, folders and links in a temporary folder. The fixture
 * owns that folder, and since GoogleTest builds a new fixture for each test, the tests share no
 * files through it. Many tests lay out files with WriteFile, call one function and then look at
 * the disk through ReadFile or std::filesystem, so the result is not judged by the code under test
 * alone. Where many inputs matter, a table of cases is run in a loop and a failure message names
 * the path or name concerned.
 */
#include "shared/files/FilePaths.h"

#include "platform/storage/AtomicFile.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace files {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since ofstream does not create them, and replaces what the file
// held.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, so tests that care about absence ask fs::exists
// instead.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FilePathsTest : public ::testing::Test {
 protected:
  // At("") gives the test folder itself with a trailing '/'.
  std::string At(const std::string& relative) const { return m_folder.Path() + "/" + relative; }
  sys::test::TestFolder m_folder;
};

// "top" holds a match at two depths, so the expected "top" shows that the search stops at the
// folder's own files. The two spellings differ in case, which a case-sensitive search would answer
// with "top/sub".
TEST_F(FilePathsTest, FindFolderContainingLooksAtOwnFilesFirstAndSkipsDotFolders) {
  WriteFile(At("a/deep/Target.xml"), "x");
  WriteFile(At("top/target.XML"), "x");
  WriteFile(At("top/sub/target.xml"), "x");
  WriteFile(At("hidden/.git/only.txt"), "x");
  struct Case {
    std::string folder, file, expected;
  };
  const Case cases[] = {
      {At("top"), "target.xml", At("top")},         // own file before the sub-folder
      {At("a"), "TARGET.xml", At("a/deep")},        // case-blind, found below
      {At("hidden"), "only.txt", ""},               // dot folder ignored
      {At("a"), "absent.txt", ""},                  // nothing holds it
      {At("a"), "", At("a")},                       // missing name: the folder itself
      {"", "target.xml", ""},                       // missing folder: the (empty) folder itself
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindFolderContaining(c.folder, c.file), c.expected) << c.folder << " " << c.file;
  }
}

TEST_F(FilePathsTest, FileAndFolderQuestions) {
  WriteFile(At("file.txt"), "abc");
  WriteFile(At("empty.txt"), "");
  fs::create_directories(At("folder"));
  struct Case {
    std::string path;
    bool directory, exists;
    std::uint32_t size;
  };
  // `exists` is the expected answer of both FileExists and PathExists. The "folder" row sets it to
  // false beside a true `directory`, because neither function counts a folder as a file; its size
  // is 0 for the same reason.
  const Case cases[] = {
      {At("file.txt"), false, true, 3},
      {At("empty.txt"), false, true, 0},
      {At("folder"), true, false, 0},
      {At("missing.txt"), false, false, 0},
      {"", false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
    EXPECT_EQ(PathExists(c.path), c.exists) << c.path;
    EXPECT_EQ(GetFileSizeOf(c.path), c.size) << c.path;
  }
}

TEST_F(FilePathsTest, CreateDirectoryPathCreatesEachMissingFolderAndStopsAtTheFirstFailure) {
  EXPECT_TRUE(CreateDirectoryPath(At("a/b/c")));
  EXPECT_TRUE(IsDirectory(At("a/b/c")));
  // With a trailing '/', the last folder comes up twice in the walk and is passed over both times
  // because it exists.
  EXPECT_TRUE(CreateDirectoryPath(At("a/b/c/")));  // all there already

  // "y" is a plain file, so "x/y/" cannot be made and "z" is never attempted.
  WriteFile(At("x/y"), "");
  // "x/" is there already; at "x/y/" mkdir fails and the second look finds no folder, so the
  // function returns before it reaches "z".
  EXPECT_FALSE(CreateDirectoryPath(At("x/y/z")));
  EXPECT_FALSE(fs::exists(At("x/y/z")));
  EXPECT_FALSE(CreateDirectoryPath(""));
}

TEST_F(FilePathsTest, MoveFileSilentlyReplacesTheDestinationAndNeedsTheSource) {
  WriteFile(At("from.txt"), "new");
  WriteFile(At("to.txt"), "old");
  EXPECT_TRUE(MoveFileSilently(At("to.txt"), At("from.txt")));
  EXPECT_EQ(ReadFile(At("to.txt")), "new");
  EXPECT_FALSE(fs::exists(At("from.txt")));

  // The missing source is noticed before the rename, so the destination is not touched at all.
  EXPECT_FALSE(MoveFileSilently(At("to.txt"), At("from.txt")));  // source gone
  EXPECT_EQ(ReadFile(At("to.txt")), "new");                      // destination untouched
}

TEST_F(FilePathsTest, AFailedMoveKeepsTheDestination) {
  WriteFile(At("from.txt"), "new");
  WriteFile(At("to/inner.txt"), "old");
  // rename refuses to put a file over a folder. That error is not the cross-device one, so no copy
  // is tried and both sides keep their content.
  EXPECT_FALSE(MoveFileSilently(At("to"), At("from.txt")));  // a folder is never replaced
  EXPECT_EQ(ReadFile(At("to/inner.txt")), "old");
  EXPECT_EQ(ReadFile(At("from.txt")), "new");
}

TEST_F(FilePathsTest, RegularFilesAndPathsInsideAFolder) {
  WriteFile(At("data/a.dpk"), "a");
  WriteFile(At("outside.dpk"), "o");
  // "up" leads from inside "data" back to the test folder, so "data/up/outside.dpk" looks like a
  // path below "data" but resolves to a file beside it.
  fs::create_directory_symlink(At(""), At("data/up"));
  fs::create_symlink(At("outside.dpk"), At("data/link.dpk"));
  EXPECT_TRUE(IsRegularFile(At("data/a.dpk")));
  // The target is a regular file; the answer is false because the link itself is examined.
  EXPECT_FALSE(IsRegularFile(At("data/link.dpk")));
  EXPECT_FALSE(IsRegularFile(At("data")));
  EXPECT_FALSE(IsRegularFile(""));
  struct Case {
    std::string path, folder;
    bool inside;
  };
  // The rows cover both halves of the rule: resolving ("..", a link to a folder, a link to a file)
  // and comparing by whole components ("database" against "data"). Equal paths and empty arguments
  // count as not inside.
  const Case cases[] = {
      {At("data/a.dpk"), At("data"), true},
      {At("data/a.dpk"), At("data/"), true},
      {At("data/sub/new.dpk"), At("data"), true},     // need not exist
      {At("data/../outside.dpk"), At("data"), false},
      {At("data/up/outside.dpk"), At("data"), false},  // through a link out of the folder
      {At("data/link.dpk"), At("data"), false},        // the link's target lies outside
      {At("database/a.dpk"), At("data"), false},       // a longer name is no sub-folder
      {At("data"), At("data"), false},
      {"", At("data"), false},
      {At("data/a.dpk"), "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPathInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

TEST_F(FilePathsTest, ANameFromOutsideBecomesAPathOnlyInsideItsFolder) {
  WriteFile(At("outside.xml"), "o");
  fs::create_directories(At("data"));
  // "LINKED" consists of permitted letters, so only the final IsPathInside check can refuse it.
  fs::create_symlink(At("outside.xml"), At("data/LINKED.xml"));
  const struct {
    std::string name;
    bool named;
  } cases[] = {
      {"Song_1-a", true},  {std::string(200, 'c'), true}, {"..", false},     {"../../x/y", false},
      {"/abs", false},     {"a/b", false},                {"a\\b", false},   {"", false},
      {std::string(201, 'c'), false},                     {"a.b", false},    {"a b", false},
      {"\xC3\xA9", false}, {"LINKED", false},  // its file is a link that leads out
  };
  for (const auto& c : cases) {
    const std::optional<std::string> path = NamedFilePath(At("data"), c.name, ".xml");
    EXPECT_EQ(path.has_value(), c.named) << c.name;
    if (path) {
      EXPECT_EQ(*path, At("data/" + c.name + ".xml"));
    }
  }
  // A folder that already ends in '/' gets no second one.
  EXPECT_EQ(NamedFilePath(At("data/"), "A", ".xml"), At("data/A.xml"));
  EXPECT_EQ(NamedFilePath("", "A", ".xml"), std::nullopt);
}

TEST_F(FilePathsTest, MakeTempFileNameCreatesNewEmptyFiles) {
  // Points the temporary folder at the test folder, so the new files are kept out of the real one.
  sys::test::ScopedEnv tmp("TMPDIR", m_folder.Path());
  const std::string first = MakeTempFileName();
  const std::string second = MakeTempFileName("pkg");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The first file still exists when the second name is chosen, so the two must differ.
  EXPECT_NE(first, second);
  EXPECT_TRUE(FileExists(first));
  EXPECT_EQ(GetFileSizeOf(first), 0u);
  // Only three characters of a prefix reach the name, hence "Zol" for the default "Zolm", while
  // "pkg" fits whole.
  EXPECT_NE(fs::path(first).filename().string().find("Zol"), std::string::npos);
  EXPECT_NE(fs::path(second).filename().string().find("pkg"), std::string::npos);
}

TEST_F(FilePathsTest, ListFilesKeepsVisiblePlainMatchingFiles) {
  WriteFile(At("d/b.dpk"), "");
  WriteFile(At("d/a.DPK"), "");
  WriteFile(At("d/.hidden.dpk"), "");
  WriteFile(At("d/c.txt"), "");
  fs::create_directories(At("d/folder.dpk"));
  // "a.DPK" matches because the pattern ignores case, and it comes first although it was written
  // second, which shows the sorting. "folder.dpk" matches by name but is no file.
  EXPECT_EQ(ListFiles(At("d"), "*.dpk"), (std::vector<std::string>{At("d/a.DPK"), At("d/b.dpk")}));
  EXPECT_EQ(ListFiles(At("d/"), "c.*"), (std::vector<std::string>{At("d/c.txt")}));
  EXPECT_TRUE(ListFiles("", "*").empty());
  EXPECT_TRUE(ListFiles(At("d"), "").empty());
}

// Stands in for the dialog and records what the copy reports. Advance refuses once `done` reaches
// the limit: with 1 the copy stops after its first file (1 < 1 is false), and with 100 two files
// run through. m_finished is a counter and not a flag, so a second Finish would show up too.
class RecordingProgress final : public CopyProgress {
 public:
  explicit RecordingProgress(std::size_t abortAfter) : m_abortAfter(abortAfter) {}
  void Start(const std::string& title, std::size_t count) override {
    m_title = title;
    m_count = count;
  }
  bool Advance(std::size_t done, const std::string&) override { return done < m_abortAfter; }
  void Finish() override { ++m_finished; }

  std::string m_title;
  std::size_t m_count = 0;
  int m_finished = 0;

 private:
  std::size_t m_abortAfter;
};

TEST_F(FilePathsTest, CopyFilesToFolderReplacesTheListOnlyOnSuccess) {
  WriteFile(At("src/one.wav"), "1");
  WriteFile(At("src/two.wav"), "22");
  fs::create_directories(At("dst"));

  std::vector<std::string> paths = {At("src/one.wav"), At("src/two.wav")};
  RecordingProgress all(100);
  // The destinations replace the sources in `paths` in the same order, so a caller can go on
  // working with the copies.
  EXPECT_TRUE(CopyFilesToFolder(paths, At("dst"), "Copying", &all));
  EXPECT_EQ(paths, (std::vector<std::string>{At("dst/one.wav"), At("dst/two.wav")}));
  EXPECT_EQ(ReadFile(At("dst/two.wav")), "22");
  EXPECT_EQ(all.m_title, "Copying");
  EXPECT_EQ(all.m_count, 2u);
  EXPECT_EQ(all.m_finished, 1);

  std::vector<std::string> aborted = {At("src/one.wav"), At("src/two.wav")};
  const std::vector<std::string> before = aborted;
  fs::create_directories(At("dst2"));
  RecordingProgress stopAtFirst(1);
  // The first file is already copied when Advance says stop; the list still keeps both sources and
  // the second file is never started. Finish must be called here as well.
  EXPECT_FALSE(CopyFilesToFolder(aborted, At("dst2/"), "Copying", &stopAtFirst));
  EXPECT_EQ(aborted, before);
  EXPECT_FALSE(fs::exists(At("dst2/two.wav")));
  EXPECT_EQ(stopAtFirst.m_finished, 1);

  std::vector<std::string> missing = {At("src/none.wav")};
  // No progress object is passed, so this also runs the copy with a null `progress`.
  EXPECT_FALSE(CopyFilesToFolder(missing, At("dst"), "Copying"));
  EXPECT_FALSE(fs::exists(At("dst/none.wav.part")));

  std::vector<std::string> nothing;
  EXPECT_TRUE(CopyFilesToFolder(nothing, At("dst"), "Copying"));
  // `paths` still holds two entries here; the empty folder alone makes the call succeed with
  // nothing done.
  EXPECT_TRUE(CopyFilesToFolder(paths, "", "Copying"));
}

TEST_F(FilePathsTest, AFailedCopyKeepsTheOldDestinationAndLeavesNoTemporary) {
  // 5000 bytes are well past the limit of 1000 set below, so the copy fails after it has begun to
  // write.
  WriteFile(At("src/song.wav"), std::string(5000, 'n'));
  WriteFile(At("dst/song.wav"), "old");
  std::vector<std::string> paths = {At("src/song.wav")};
  // The disk fills up half-way through the copy.
  storage::testing::FailWritesAfter(1000);
  EXPECT_FALSE(CopyFilesToFolder(paths, At("dst"), "Copying"));
  storage::testing::FailWritesAfter(-1);
  EXPECT_EQ(paths, std::vector<std::string>{At("src/song.wav")});
  EXPECT_EQ(ReadFile(At("dst/song.wav")), "old");
  // One entry in "dst" means that just the old song.wav is left; a leftover temporary of whatever
  // name would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(At("dst")), fs::directory_iterator()), 1);
}

TEST_F(FilePathsTest, CopyFilesToAOneCharacterFolderAddsTheSeparator) {
  WriteFile(At("src/x.txt"), "x");
  fs::create_directories(At("q"));
  const fs::path previous = fs::current_path();
  // "q" is relative, so the copy needs the test folder as the current one. The current folder
  // belongs to the whole process and is put back before the checks.
  fs::current_path(m_folder.Path());
  std::vector<std::string> paths = {At("src/x.txt")};
  EXPECT_TRUE(CopyFilesToFolder(paths, "q", "Copying"));
  fs::current_path(previous);
  // The folder is used as given: the result stays relative and is not turned into a full path.
  EXPECT_EQ(paths, (std::vector<std::string>{"q/x.txt"}));
  EXPECT_EQ(ReadFile(At("q/x.txt")), "x");
}

TEST_F(FilePathsTest, OpenFileStreamReadsAndRefusesMissingFiles) {
  WriteFile(At("data.bin"), "hello");
  IStream* stream = nullptr;
  ASSERT_EQ(OpenFileStream(At("data.bin"), &stream), S_OK);
  char buffer[8] = {};
  ULONG read = 0;
  EXPECT_TRUE(SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)));
  // The buffer is longer than the file, so `read` has to report 5 and not the 8 bytes asked for.
  EXPECT_EQ(std::string(buffer, read), "hello");
  ULONG written = 0;
  EXPECT_NE(stream->Write("x", 1, &written), S_OK);
  stream->Release();

  EXPECT_NE(OpenFileStream(At("none.bin"), &stream), S_OK);
  // After Release the variable still held the old address, so null here proves that OpenFileStream
  // clears it on failure.
  EXPECT_EQ(stream, nullptr);
  EXPECT_NE(OpenFileStream("", &stream), S_OK);
}

TEST_F(FilePathsTest, GetModuleFolderEndsWithASeparator) {
  // A static lies in the image of the test program, so its address leads to a module; a local on
  // the stack would not.
  static int anchor = 0;
  const std::string folder = GetModuleFolder(&anchor);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(IsDirectory(folder));
}

} // namespace
} // namespace files
