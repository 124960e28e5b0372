// The save commands, the default song file and the song a plug-in hands over.
#include "project/SaveCommands.h"

#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/tests/TestFolder.h"
#include "project/ProjectFile.h"
#include "project/ProjectRoot.h"
#include "song/CVelmoDoc.h"
#include "song/files/CFileManager.h"
#include "song/files/tests/ZwsWaveSong.h"
#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace project;

// Stands in for the dialogs, menus and frame window. The shell calls are logged in order, so a
// test compares the whole course of a command; the two placement calls are not logged and so never
// appear in the expected lists.
class FakeShell : public IDocumentShell, public IFramePlacement {
 public:
  bool ChooseSaveFile(song::CVelmoDoc&, std::wstring& path, std::int32_t& type) override {
    calls.push_back("dialog");
    // An empty path plays the user who cancels the dialog. Path and type are then left as they
    // were.
    if (chosen.empty()) return false;
    path = chosen;
    type = chosenType;
    return true;
  }
  void AddToRecentFiles(const std::wstring&) override { calls.push_back("recent"); }
  void UpdateFileMenus() override { calls.push_back("menus"); }
  void ShowOpenError(const std::wstring&) override { calls.push_back("open error"); }
  int AskToSave(song::CVelmoDoc&) override {
    calls.push_back("ask");
    return answer;
  }
  bool GetFramePlacement(song::CVelmoDoc&, song::FramePlacementBytes& out) override {
    out = {};
    return true;
  }
  bool SetFramePlacement(song::CVelmoDoc&, const song::FramePlacementBytes&) override {
    return true;
  }
  std::vector<std::string> calls;
  std::wstring chosen;
  std::int32_t chosenType = 0;
  int answer = sys::IDCANCEL;
};

/// A song with one change made (an inserted track), so it is modified.
void Change(song::CVelmoDoc& doc) {
  // An ASSERT here leaves only this helper, so the calling test would go on with an unchanged
  // song, marked as failed.
  ASSERT_TRUE(doc.BeginUndo("Insert Track"));
  song::SongTrackInfo info;
  info.index = 1;
  ASSERT_NE(doc.InsertTrack(info, true, 0), nullptr);
  doc.EndUndo(true);
  ASSERT_TRUE(doc.IsModified());
}

// The one shell serves twice in the context, as the frame placement for project files and as the
// document shell. Its address is taken here, so shell has to be declared before ctx.
struct SaveCommands : ::testing::Test {
  sys::test::TestFolder folder;
  fs::path dir{folder.Path()};
  FakeShell shell;
  CommandContext ctx{{nullptr, nullptr, &shell}, nullptr, &shell, {}};
};

TEST_F(SaveCommands, FileSaveWritesAgainOnlyTheTypesItCanWrite) {
  song::CVelmoDoc doc;
  doc.FileState().pathName = (dir / "song.zws").wstring();
  doc.FileState().fileType = 4;
  // Nothing has been chosen yet, so the dialog that opens counts as cancelled, and the command
  // reports that nothing was saved.
  EXPECT_FALSE(OnFileSave(doc, ctx)) << "zws is never written: the dialog opens and is cancelled";
  EXPECT_EQ(shell.calls, std::vector<std::string>{"dialog"});
  // Naming the type directly does not get round the rule: SaveAs refuses type 4 as well.
  EXPECT_FALSE(SaveAs(doc, (dir / "x.zws").wstring(), 4, ctx));

  shell.calls.clear();
  shell.chosen = (dir / "song.cws").wstring();
  shell.chosenType = kProjectType;
  // The document still has type 4, so the dialog opens again. This time it gives a project path,
  // and path and type move to the document only with this successful save.
  ASSERT_TRUE(OnFileSave(doc, ctx));
  EXPECT_EQ(doc.FileState().fileType, kProjectType);
  EXPECT_EQ(doc.FileState().pathName, shell.chosen);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"dialog", "recent", "menus"}));

  shell.calls.clear();
  ASSERT_TRUE(OnFileSave(doc, ctx)) << "a project is saved again without the dialog";
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"recent", "menus"}));

  const std::wstring midi = (dir / "song.mid").wstring();
  ASSERT_TRUE(SaveAs(doc, midi, 2, ctx));
  EXPECT_TRUE(fs::exists(midi));
  EXPECT_EQ(doc.FileState().fileType, 2);
}

/// The song count the project at `path` declares, 0 when it does not open.
std::uint32_t DeclaredSongs(const fs::path& path) {
  // The header is read only if the open succeeded, thanks to the order of the two conditions. The
  // storage is released on return, so the next save can write to the same path.
  com::ComPtr<IStorage> root;
  ProjectRoot header;
  if (FAILED(StgOpenStorage(path.wstring().c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.Put())) ||
      !ReadProjectRoot(root.Get(), header))
    return 0;
  return header.songCount;
}

TEST_F(SaveCommands, AProjectSavedAgainWritesEveryOpenSongOfItAndSaveAsOnlyTheSong) {
  const fs::path project = dir / "two.cws", other = dir / "other.cws";
  song::CVelmoDoc first, second, elsewhere;
  for (song::CVelmoDoc* doc : {&first, &second, &elsewhere}) {
    // Two songs share one project path and the third has its own. The path is what ties songs to a
    // project here.
    doc->FileState().pathName = (doc == &elsewhere ? other : project).wstring();
    doc->FileState().fileType = kProjectType;
    Change(*doc);
  }
  // The song of the other project stands between the two, so the right ones must be picked by
  // their path and not by their place in the list.
  ctx.openSongs = {&first, &elsewhere, &second};
  // The command is given the second song only, yet both songs of its project are written and
  // neither is left modified.
  ASSERT_TRUE(OnFileSave(second, ctx));
  EXPECT_EQ(DeclaredSongs(project), 2u);
  EXPECT_FALSE(first.IsModified()) << "written with the saved song";
  EXPECT_TRUE(elsewhere.IsModified()) << "another project's song is not written";
  EXPECT_FALSE(fs::exists(other));
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"recent", "menus"})) << "once for the file";

  // Modified again so that the next save can show that it leaves this song alone.
  Change(first);
  const fs::path alone = dir / "alone.cws";
  ASSERT_TRUE(SaveAs(second, alone.wstring(), kProjectType, ctx));
  EXPECT_EQ(DeclaredSongs(alone), 1u) << "a new name makes a project of the song alone";
  EXPECT_TRUE(first.IsModified());
  EXPECT_EQ(first.FileState().pathName, project.wstring());
  // The old project file still declares both songs: saving one of them under a new name takes
  // nothing out of it.
  EXPECT_EQ(DeclaredSongs(project), 2u);
}

TEST_F(SaveCommands, AModifiedSongClosesOnlyAfterTheQuestionAllowsIt) {
  struct Case {
    const char* what;
    int answer;
    bool chooseTarget;  ///< the save dialog gives a target (else it is cancelled)
    bool mayClose;
    bool stillModified;
    std::vector<std::string> calls;
  };
  // The four rows cover each answer, with Yes once for a save that succeeds and once for a
  // cancelled dialog. Closing without saving leaves the song modified, since nothing was written.
  const Case cases[] = {
      {"cancel keeps it", sys::IDCANCEL, true, false, true, {"ask"}},
      {"no closes it unsaved", sys::IDNO, true, true, true, {"ask"}},
      {"yes saves it first", sys::IDYES, true, true, false, {"ask", "dialog", "recent", "menus"}},
      {"a cancelled save keeps it", sys::IDYES, false, false, true, {"ask", "dialog"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    song::CVelmoDoc doc;
    // In the first round the shell still answers Cancel, so a question asked here would make this
    // false.
    EXPECT_TRUE(SaveModified(doc, ctx)) << "an unchanged song is not asked about";
    Change(doc);
    shell.calls.clear();
    shell.answer = c.answer;
    const fs::path target = dir / "saved.mid";
    // Removes what an earlier row may have saved, so the existence check at the end speaks for
    // this row alone.
    fs::remove(target);
    // The document is new and has no path, so answering Yes leads through the dialog, where an
    // empty path means cancelled.
    shell.chosen = c.chooseTarget ? target.wstring() : std::wstring();
    shell.chosenType = 2;
    EXPECT_EQ(SaveModified(doc, ctx), c.mayClose);
    EXPECT_EQ(doc.IsModified(), c.stillModified);
    EXPECT_EQ(shell.calls, c.calls);
    EXPECT_EQ(fs::exists(target), c.answer == sys::IDYES && c.chooseTarget);
  }
}

TEST_F(SaveCommands, TheSongsAreAskedInOrderUntilOneStaysOpen) {
  song::CVelmoDoc first, second, third;
  Change(first);
  Change(third);
  shell.answer = sys::IDCANCEL;
  EXPECT_FALSE(SaveAllModified({&first, &second, &third}, ctx));
  EXPECT_EQ(shell.calls, std::vector<std::string>{"ask"}) << "the third is not asked";
  shell.calls.clear();
  shell.answer = sys::IDNO;
  EXPECT_TRUE(SaveAllModified({&first, &second, &third}, ctx));
  // Two questions for three songs: the second is unchanged and is passed over.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"ask", "ask"}));
  // The first song is still modified, as No did not save it. Without a shell it may close all the
  // same.
  CommandContext noShell;
  EXPECT_TRUE(SaveModified(first, noShell)) << "nobody to ask";
}

TEST_F(SaveCommands, DefaultFileAndHandedSong) {
  song::CVelmoDoc doc;
  EXPECT_FALSE(LoadDefaultFile(doc, (dir / "missing.mid").wstring(), ctx));
  EXPECT_EQ(shell.calls, std::vector<std::string>{"open error"});

  song::CVelmoDoc source;
  std::vector<std::uint8_t> smf;
  // The same bytes serve twice below, as a file on disk for the default song and as a memory
  // stream for the handed one.
  ASSERT_TRUE(songfiles::CFileManager(&source).BuildSmf(2, smf));
  const fs::path file = dir / "default.mid";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(smf.data()),
                                             static_cast<std::streamsize>(smf.size()));
  shell.calls.clear();
  ASSERT_TRUE(LoadDefaultFile(doc, file.wstring(), ctx));
  EXPECT_EQ(doc.FileState().fileType, 2);
  EXPECT_EQ(doc.FileState().pathName, file.wstring());

  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(smf, stream.Put()), S_OK);
  song::CVelmoDoc handed;
  ASSERT_TRUE(LoadHandedSong(handed, stream.Get(), false, nullptr, ctx));
  // A stream has no path, so the song gets this fixed name instead.
  EXPECT_EQ(handed.FileState().pathName, L"NerbFile");

  // Breaks off inside the chunk header: the tag is there, but only two of the four length bytes
  // follow. The load must fail and leave the document without a name.
  const std::uint8_t garbage[] = {'M', 'T', 'h', 'd', 0, 0};
  com::ComPtr<IStream> broken;
  ASSERT_EQ(storage::CreateMemoryStream(garbage, broken.Put()), S_OK);
  song::CVelmoDoc untouched;
  EXPECT_FALSE(LoadHandedSong(untouched, broken.Get(), false, nullptr, ctx));
  EXPECT_TRUE(untouched.FileState().pathName.empty());
}

TEST_F(SaveCommands, ZwsDefaultFileAndHandedSongTakeTheirWavesLengths) {
  // The embedded waves are taken out into the temporary folder.
  const sys::test::ScopedEnv temp{"TMPDIR", folder.Path()};
  // A quarter of a second of 48000 Hz mono 24-bit.
  audiofiles::testing::WriteTestWave(dir / "take.wav", audiofiles::MakeWaveFormat(1, 1, 48000, 24),
                                     std::vector<float>(12000, 0.2f));
  // The song carries the whole wave file inside it, so both ways of loading have to unpack it
  // before its length can be known.
  const std::vector<std::uint8_t> zws =
      songfiles::testing::ZwsSongWithEmbeddedWave("take.wav", audiofiles::testing::ReadBytes(dir / "take.wav"));
  const fs::path file = dir / "default.zws";
  audiofiles::testing::WriteBytes(file, zws);
  song::CVelmoDoc opened;
  ASSERT_TRUE(LoadDefaultFile(opened, file.wstring(), ctx));
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(zws, stream.Put()), S_OK);
  song::CVelmoDoc handed;
  ASSERT_TRUE(LoadHandedSong(handed, stream.Get(), false, nullptr, ctx));
  for (const song::CVelmoDoc* doc : {&opened, &handed}) {
    const song::SongWaveRecord* wave = songfiles::testing::ImportedWave(*doc);
    ASSERT_NE(wave, nullptr);
    // 12000 samples at 48000 per second make 0.25 s, and a second has 10,000,000 units of 100 ns,
    // which gives 2,500,000.
    EXPECT_EQ(wave->clipEnd, 2'500'000) << "a quarter of a second in 100 ns units";
  }
}

TEST_F(SaveCommands, ProjectWithoutWaveKeepsTheTemporaryFilesItRefersTo) {
  song::CVelmoDoc doc;
  const std::wstring wave = (dir / "take.wav").wstring();
  // Four bytes are enough, as a project of this type does not take the audio in and only the
  // existence of the file is checked.
  std::ofstream(fs::path(wave)) << "RIFF";
  // Both paths are listed for deletion. The song will use only the first, so the save has to tell
  // them apart.
  doc.FileState().tempFiles.Set({wave, (dir / "other.tmp").wstring()});
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  const song::Position track = doc.FindTrackPosition(1);
  song::SongBlockInfo info;
  info.end = 960;
  const song::Position block = doc.InsertBlock(track, info, true, 0);
  std::wstring path = wave;
  song::SongWaveRecord record{path.data(), 0, 10};
  song::SongEventData data;
  data.type = MPWAVE;
  data.longData = reinterpret_cast<std::uint8_t*>(&record);
  data.longSize = sizeof record;
  ASSERT_NE(doc.InsertEvent(track, block, data, true, 0), nullptr);
  doc.EndUndo(true);
  ASSERT_TRUE(SaveAs(doc, (dir / "p.cws").wstring(), kProjectType, ctx));
  // The saved project refers to this file by its path, so the save takes it off the deletion list.
  // The unused path stays on it.
  EXPECT_EQ(doc.FileState().tempFiles.Paths().count(wave), 0u);
  EXPECT_EQ(doc.FileState().tempFiles.Paths().size(), 1u);
  doc.FileState().tempFiles.RemoveFiles();
  EXPECT_TRUE(fs::exists(wave)) << "the project's wave file is not deleted with the song";
}

} // namespace
