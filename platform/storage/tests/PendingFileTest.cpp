// The ways a whole file is replaced through a pending file: a failed write keeps the old file
// and leaves no temporary file; a publication that must not replace refuses an existing file.
#include "platform/storage/PendingFile.h"
#include "platform/storage/core/PendingFileCore.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/tests/StorageTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using storagetest::ScratchFolder;

std::vector<std::uint8_t> PendingFileBytes(const std::string& text) { return {text.begin(), text.end()}; }

// A failed read is reported and gives the text of whatever was read, so the comparison in the
// caller still runs.
std::string Text(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(storage::ReadFileContent(path, bytes), S_OK);
  return {bytes.begin(), bytes.end()};
}

// The order of a directory iteration is unspecified, so the names are sorted to make them
// comparable. A dot sorts before letters, which puts the temporary files in front of the others.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the same fault through three ways of replacing a file, which must all leave the folder as
// it was.
TEST(PendingFile, AWriteThatFailsHalfWayKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string replacement = "the new content, longer than the fault allows";
  const struct {
    const char* how;
    // Takes both paths so that all rows share one signature; the rows that bring their own content
    // ignore the source.
    std::function<HRESULT(const std::filesystem::path& target, const std::filesystem::path& source)> replace;
  } cases[] = {
      {"whole content", [&](const auto& target, const auto&) {
         return storage::ReplaceFileContent(target, PendingFileBytes(replacement));
       }},
      {"copy of a file", [&](const auto& target, const auto& source) {
         return storage::ReplaceFileWithCopy(target, source);
       }},
      {"file stream", [&](const auto& target, const auto&) {
         com::ComPtr<IStream> stream;
         HRESULT hr = storage::CreateFileStream(target, STGM_CREATE | STGM_WRITE, stream.Put());
         // Each step runs only if the one before succeeded, so the first failure is what is
         // returned, whether the fault shows up in Write or in Commit.
         if (SUCCEEDED(hr)) hr = stream->Write(replacement.data(), static_cast<ULONG>(replacement.size()), nullptr);
         if (SUCCEEDED(hr)) hr = stream->Commit(STGC_DEFAULT);
         return hr;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // A new folder for each row, so the exact list of names below cannot be upset by an earlier
    // row.
    ScratchFolder folder;
    const std::filesystem::path target = folder.Path() / "song.txt";
    const std::filesystem::path source = folder.Path() / "source.txt";
    ASSERT_EQ(storage::ReplaceFileContent(target, PendingFileBytes("old")), S_OK);
    // Both files are written before the fault is switched on, as they go through the same storage
    // functions.
    ASSERT_EQ(storage::ReplaceFileContent(source, PendingFileBytes(replacement)), S_OK);
    // The replacement is 45 characters, well beyond the 10 allowed, so the write breaks off with
    // part of the content written.
    storage::testing::FailWritesAfter(10);
    EXPECT_EQ(c.replace(target, source), STG_E_WRITEFAULT);
    // A negative value switches the fault off. The setting outlasts the call, and the check above
    // is an EXPECT so that this line is reached even when it fails.
    storage::testing::FailWritesAfter(-1);
    EXPECT_EQ(Text(target), "old");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"song.txt", "source.txt"}));
    // Without the fault the same call replaces the file.
    EXPECT_EQ(c.replace(target, source), S_OK);
    EXPECT_EQ(Text(target), replacement);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"song.txt", "source.txt"}));
  }
}

TEST(PendingFile, PublishNewOnlyWhereNoFileOfTheNameExists) {
  ScratchFolder folder;
  const std::filesystem::path target = folder.Path() / "list.xml";
  const auto publishNew = [&](const std::string& text) {
    // Lives for one call of the lambda. The refused second file is therefore already cleaned up
    // when the folder is listed below.
    storage::PendingFile pending;
    HRESULT hr = pending.Create(target);
    // Writes straight to the descriptor. A short write counts as a failure too, so a truncated
    // file is never published.
    if (SUCCEEDED(hr) && ::write(pending.Descriptor(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      hr = E_FAIL;
    return SUCCEEDED(hr) ? pending.PublishNew() : hr;
  };
  EXPECT_EQ(publishNew("first"), S_OK);
  // The name is taken by the first publication, and PublishNew has to refuse it rather than
  // replace the content.
  EXPECT_EQ(publishNew("second"), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(Text(target), "first");
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"list.xml"});
}

// Covers both ways to publish, since each has to flush before the file gets its final name.
TEST(PendingFile, AFlushThatFailsKeepsTheOldFileAndLeavesNoTemporary) {
  ScratchFolder folder;
  const std::filesystem::path target = folder.Path() / "song.txt";
  ASSERT_EQ(storage::ReplaceFileContent(target, PendingFileBytes("old")), S_OK);
  for (const bool mustBeNew : {false, true}) {
    SCOPED_TRACE(mustBeNew ? "new file" : "replacement");
    // PublishNew gets a name that does not exist yet, so that its failure comes from the flush and
    // not from a file already there.
    const std::filesystem::path name = mustBeNew ? folder.Path() / "new.txt" : target;
    storage::PendingFile pending;
    ASSERT_EQ(pending.Create(name), S_OK);
    ASSERT_EQ(pending.Write(PendingFileBytes("the new content")), S_OK);
    // Switched on after the content is written and off right after the publication, so only the
    // flush inside the publication can fail.
    storage::testing::FailSyncs(true);
    const HRESULT hr = mustBeNew ? pending.PublishNew() : pending.Publish();
    storage::testing::FailSyncs(false);
    EXPECT_EQ(hr, STG_E_WRITEFAULT);
    EXPECT_FALSE(pending.Published());
  }
  EXPECT_EQ(Text(target), "old");
  // Each pending file went out of scope at the end of its pass. Neither a temporary file nor
  // new.txt may remain.
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"song.txt"});
}

// Follows one pending file through a failed flush, a failed publication, a good flush and a
// publication that needs no flush.
TEST(PendingFile, AFileFlushedAheadIsPublishedWithoutAnotherFlush) {
  ScratchFolder folder;
  const std::filesystem::path target = folder.Path() / "song.txt";
  storage::PendingFile pending;
  ASSERT_EQ(pending.Create(target), S_OK);
  ASSERT_EQ(pending.Write(PendingFileBytes("the new content")), S_OK);
  // A flush that fails leaves the flush to the publication.
  storage::testing::FailSyncs(true);
  EXPECT_EQ(pending.Flush(), STG_E_WRITEFAULT);
  // The failed Flush must not count as done: Publish tries again itself and meets the same fault.
  // The pending file stays usable, as the calls below go on with it.
  EXPECT_EQ(pending.Publish(), STG_E_WRITEFAULT);
  storage::testing::FailSyncs(false);
  ASSERT_EQ(pending.Flush(), S_OK);
  // Flushed already: a disk that could not flush now does not stop it.
  storage::testing::FailSyncs(true);
  const HRESULT hr = pending.Publish();
  storage::testing::FailSyncs(false);
  // Syncs were failing during this publication, so success shows that none was tried.
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(Text(target), "the new content");
  // The pending file is still alive here, so the single name shows that its temporary file became
  // the target and was not copied.
  EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"song.txt"});
}

// A temporary file is named with a dot, the target's name, another dot and a suffix, so leftovers
// can be matched to the file they belong to.
TEST(PendingFile, AKeptFamilySweepsItsLeftoversOnceAndLeavesEveryOtherFile) {
  ScratchFolder folder;
  // The stream is a temporary object that closes at the end of the statement, so the file is
  // complete and held by nobody afterwards, like one from a killed save.
  const auto write = [&](const std::string& name) { std::ofstream(folder.Path() / name) << "half a list"; };
  // Left by killed saves: two of the family's files and one of another file.
  write(".ListPk1.xml.Ab3dE9");
  write(".ListSu1.xml.Zz0000");
  write(".song.cws.Ab3dE9");
  // A save of the family still under way holds its temporary file.
  storage::PendingFile running;
  // This file belongs to the family as well, but its save is still running, so no sweep may remove
  // it.
  ASSERT_EQ(running.Create(folder.Path() / "ListPk2.xml"), S_OK);
  const std::vector<std::string> before = Names(folder.Path());
  ASSERT_EQ(before.size(), 4u);
  // Sorted, the names are those of ListPk1, ListPk2, ListSu1 and song, so the running save's file
  // is at index 1. Its suffix is not known beforehand, so the prefix is checked next.
  const std::string runningName = before[1];
  ASSERT_TRUE(runningName.starts_with(".ListPk2.xml.")) << runningName;
  {
    // Creating the keeper sweeps at once: the leftovers of ListPk1 and ListSu1 go. The running
    // file stays because it is in use, and the song file because its name does not begin with
    // List.
    const storage::core::SweptFamily kept(folder.Path(), "List");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{runningName, ".song.cws.Ab3dE9"}));
    // While the family is kept swept, its saves do not look through the folder again.
    write(".ListPk1.xml.Qq1111");
    EXPECT_EQ(storage::ReplaceFileContent(folder.Path() / "ListPk1.xml", PendingFileBytes("list")), S_OK);
    // Still there after a save of ListPk1.xml, which would otherwise have removed it as its own
    // leftover.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / ".ListPk1.xml.Qq1111"));
    // A file of another name still sweeps its own.
    EXPECT_EQ(storage::ReplaceFileContent(folder.Path() / "song.cws", PendingFileBytes("song")), S_OK);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".song.cws.Ab3dE9"));
  }
  // Once the keeper has gone, a save of the family sweeps as any other.
  EXPECT_EQ(storage::ReplaceFileContent(folder.Path() / "ListPk1.xml", PendingFileBytes("list")), S_OK);
  // The leftover Qq1111 is now gone, while the running save's file has outlived every sweep.
  EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{runningName, "ListPk1.xml", "song.cws"}));
}

} // namespace
