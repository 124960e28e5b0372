/*
 * Checks the IStream that CreateFileStream puts over a file, by comparing what the stream reports
 * with what is on disk. Most tests put known bytes in a scratch folder with ReplaceFileContent,
 * open a stream on that path, act on it and read the path again apart from the stream. The rule
 * behind the writing tests is that writes stay pending until Commit, while Revert or the last
 * release drops them. The reading tests cover seeking, short reads, Stat and CopyTo, and the last
 * ones cover refused writes, modes and paths. Each test has its own folder, so counting its
 * entries also shows whether a temporary file was left.
 */
#include "platform/storage/FileStream.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/tests/StorageTestTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using storagetest::ScratchFolder;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Reads the path afresh and not through the stream under test, so it shows what another reader of
// the file would get. A failed read is reported but does not end the test; the caller then
// compares whatever bytes were filled in.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(storage::ReadFileContent(path, bytes), S_OK);
  return bytes;
}

// The ASSERT macros return from this helper only. After a failure here the calling test is marked
// as failed but still runs its next lines.
void Write(IStream* stream, const std::string& text) {
  ULONG written = 0;
  ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
  ASSERT_EQ(written, text.size());
}

// The empty braces become a default-constructed directory_iterator, which is the end iterator.
// Only direct entries are counted, and subfolders count as entries too.
std::size_t FilesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

TEST(FileStream, WrittenBytesReachTheFileOnlyOnCommit) {
  ScratchFolder folder;
  const auto path = folder.Path() / "song.bin";
  ASSERT_EQ(storage::ReplaceFileContent(path, Bytes("old content")), S_OK);

  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateFileStream(path, STGM_CREATE | STGM_WRITE, stream.Put()), S_OK);
  Write(stream.Get(), "new ");
  // The second write continues at the seek pointer the first one left: 4 bytes and then 8 give the
  // 12 bytes of "new content!".
  Write(stream.Get(), "content!");
  EXPECT_EQ(FileBytes(path), Bytes("old content")) << "the target changes only on Commit";
  ASSERT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(FileBytes(path), Bytes("new content!"));

  // A later write after Commit starts a new pending copy; releasing drops it.
  Write(stream.Get(), " more");
  // This is the last reference, so the stream goes away here with " more" still uncommitted.
  stream.Reset();
  EXPECT_EQ(FileBytes(path), Bytes("new content!"));
  EXPECT_EQ(FilesIn(folder.Path()), 1u) << "no temporary file is left behind";
}

TEST(FileStream, AStreamReleasedWithoutCommitLeavesTheOldFile) {
  ScratchFolder folder;
  const auto path = folder.Path() / "kept.bin";
  ASSERT_EQ(storage::ReplaceFileContent(path, Bytes("keep me")), S_OK);
  {
    // The inner block ends the stream's life before the checks. Without it the stream would still
    // be open, and its release would not be what is tested.
    com::ComPtr<IStream> stream;
    ASSERT_EQ(storage::CreateFileStream(path, STGM_CREATE | STGM_READWRITE, stream.Put()), S_OK);
    Write(stream.Get(), "half a sav");
  }
  EXPECT_EQ(FileBytes(path), Bytes("keep me"));
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

TEST(FileStream, ReadWriteStartsFromTheFileAndRevertDropsChanges) {
  ScratchFolder folder;
  const auto path = folder.Path() / "edit.bin";
  ASSERT_EQ(storage::ReplaceFileContent(path, Bytes("abcdef")), S_OK);
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateFileStream(path, STGM_READWRITE, stream.Put()), S_OK);
  ASSERT_EQ(stream->Seek(2, STREAM_SEEK_SET, nullptr), S_OK);
  Write(stream.Get(), "XY");
  // Before this call the pending content is "abXYef". If Revert kept it, the final result would be
  // "abXYZf" and not "abcdZf".
  ASSERT_EQ(stream->Revert(), S_OK);
  // Seeks explicitly, so the test does not depend on where Revert leaves the seek pointer.
  ASSERT_EQ(stream->Seek(4, STREAM_SEEK_SET, nullptr), S_OK);
  Write(stream.Get(), "Z");
  ASSERT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(FileBytes(path), Bytes("abcdZf"));

  std::vector<std::uint8_t> whole;
  // The seek pointer stands at 5 after the one-byte write at 4, yet all six bytes are expected.
  // The stream also has to stay readable after its Commit.
  ASSERT_EQ(storage::ReadWholeStream(stream.Get(), whole), S_OK);
  EXPECT_EQ(whole, Bytes("abcdZf"));
}

TEST(FileStream, ReadsAnExistingFileInPlace) {
  ScratchFolder folder;
  const auto path = folder.Path() / "read.bin";
  ASSERT_EQ(storage::ReplaceFileContent(path, Bytes("0123456789")), S_OK);
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateFileStream(path, STGM_READ, stream.Put()), S_OK);

  ULONGLONG end = 0;
  // Three bytes back from the end of a 10-byte file is position 7, which the call reports through
  // its last argument.
  ASSERT_EQ(stream->Seek(-3, STREAM_SEEK_END, &end), S_OK);
  EXPECT_EQ(end, 7u);
  char buffer[8] = {};
  ULONG read = 0;
  // Asks for 8 bytes where 3 remain. That is still S_OK, so the count, not the result code, tells
  // how much of the buffer is valid.
  ASSERT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
  EXPECT_EQ(std::string(buffer, read), "789");
  EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
  // Eleven back from the end of 10 bytes would be position -1, before the start of the file.
  EXPECT_EQ(stream->Seek(-11, STREAM_SEEK_END, nullptr), STG_E_INVALIDFUNCTION);

  STATSTG stat;
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(stat.cbSize, 10u);
  // Stat gives the bare file name, without the folder.
  EXPECT_EQ(std::wstring(stat.pwcsName), L"read.bin");
  // With STATFLAG_DEFAULT the name is allocated for the caller, who has to free it with the task
  // allocator.
  CoTaskMemFree(stat.pwcsName);

  // CopyTo hands the rest of the file to another stream.
  com::ComPtr<IStream> copy;
  ASSERT_EQ(storage::CreateMemoryStream(copy.Put()), S_OK);
  ASSERT_EQ(stream->Seek(4, STREAM_SEEK_SET, nullptr), S_OK);
  ULONGLONG copied = 0;
  // Asks for 100 bytes from position 4 of 10, so the copy ends at the end of the file with 6. The
  // count of written bytes is optional and may be null.
  ASSERT_EQ(stream->CopyTo(copy.Get(), 100, &copied, nullptr), S_OK);
  EXPECT_EQ(copied, 6u);
  std::vector<std::uint8_t> copiedBytes;
  ASSERT_EQ(storage::ReadWholeStream(copy.Get(), copiedBytes), S_OK);
  EXPECT_EQ(copiedBytes, Bytes("456789"));
}

TEST(FileStream, CopyIntoAReadOnlyFileStopsAtTheRefusedWrite) {
  ScratchFolder folder;
  const auto path = folder.Path() / "target.bin";
  ASSERT_EQ(storage::ReplaceFileContent(path, Bytes("kept")), S_OK);
  com::ComPtr<IStream> target;
  ASSERT_EQ(storage::CreateFileStream(path, STGM_READ, target.Put()), S_OK);
  com::ComPtr<IStream> source;
  const auto text = Bytes("abcdef");
  ASSERT_EQ(storage::CreateMemoryStream(text, source.Put()), S_OK);
  ULONGLONG read = 0;
  ULONGLONG written = 0;
  // The source has 6 bytes to give and all are read, but the target was opened with STGM_READ and
  // refuses them. The two counts therefore differ: 6 read, 0 written.
  EXPECT_EQ(source->CopyTo(target.Get(), 100, &read, &written), STG_E_ACCESSDENIED);
  EXPECT_EQ(read, 6u) << "what was read before the refusal is counted";
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(FileBytes(path), Bytes("kept"));
}

TEST(FileStream, RefusesBadModesAndMissingFiles) {
  ScratchFolder folder;
  const auto missing = folder.Path() / "missing.bin";
  // Each row is one refused call. The access value 3 is none of STGM_READ, STGM_WRITE and
  // STGM_READWRITE, which are 0, 1 and 2.
  struct Case {
    const char* what;
    std::filesystem::path path;
    DWORD mode;
    HRESULT expected;
  } cases[] = {
      {"read a missing file", missing, STGM_READ, STG_E_FILENOTFOUND},
      {"edit a missing file", missing, STGM_READWRITE, STG_E_FILENOTFOUND},
      {"create for reading only", missing, STGM_CREATE | STGM_READ, STG_E_INVALIDFLAG},
      {"unknown access value", missing, 3, STG_E_INVALIDFLAG},
      {"a folder is not a file", folder.Path(), STGM_READ, STG_E_ACCESSDENIED},
      {"no such folder", folder.Path() / "no" / "x.bin", STGM_CREATE | STGM_WRITE,
       STG_E_PATHNOTFOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from a non-null value that is never dereferenced. Only then does the null check below
    // prove that a failed call clears the out pointer; starting from null it would pass even if
    // the call left it alone.
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(storage::CreateFileStream(c.path, c.mode, &stream), c.expected);
    EXPECT_EQ(stream, nullptr);
  }
  EXPECT_EQ(storage::CreateFileStream(missing, STGM_READ, nullptr), E_POINTER);
  // Two of the modes tried on this path fail on their flags, one of them with STGM_CREATE. A
  // refused call must not leave a new file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
}
