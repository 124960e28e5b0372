// The job link: Cancel and OK with the temporary files a job leaves, the one undo step named
// after the plug-in, and a song that cannot be locked.
#include "views/ui/dialogs/CPluginEditLink.h"

#include "platform/sys/tests/TestFolder.h"
#include "views/ui/dialogs/tests/JobTestSupport.h"

#include <filesystem>
#include <fstream>

namespace views::test {
namespace {

namespace fs = std::filesystem;

class PluginEditLinkTest : public ::testing::Test {
 protected:
  /// A file named `name` in `folder`, made now.
  static std::wstring MakeFile(const std::string& folder, const std::string& name) {
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before its path is returned.
    const fs::path path = fs::path(folder) / name;
    std::ofstream(path) << "RIFF";
    return path.wstring();
  }
  /// A link whose dialog answers `ok` after its pages are made.
  std::unique_ptr<CPluginEditLink> Link(bool ok, pluginclients::COMPSDoc* client, int eventVariantFirst = 0) {
    // The context holds pointers into the fixture, so a link must not outlive the test that made
    // it.
    JobLinkContext context;
    context.app = &song.app;
    context.audioFiles = &audioFiles;
    context.tempFolder = temp.Path();
    // The pages are made in both cases, because OnInitDialog is evaluated before `ok`; a Cancel is
    // therefore a cancel of a fully built dialog.
    context.runDialog = [ok](pluginui::CPluginJobDlg& dialog) { return dialog.OnInitDialog() && ok; };
    return std::make_unique<CPluginEditLink>(client, song.item.clsid, eventVariantFirst, std::move(context));
  }

  // Declaration order matters: members are destroyed in reverse, so JobSong disconnects its client
  // while the document and its services still exist.
  song::test::FakeSongServices services;
  song::CVelmoDoc doc{&services};
  JobSong song{doc};
  sys::test::TestFolder temp;
  sys::test::TestFolder elsewhere;
  std::map<std::string, std::string> audioFiles;
};

TEST_F(PluginEditLinkTest, CancelDeletesTheTemporaryFilesInsideTheTemporaryFolderOnly) {
  auto link = Link(false, &song.client);
  const std::wstring previewed = MakeFile(temp.Path(), "preview.wav");
  const std::wstring outside = MakeFile(elsewhere.Path(), "mine.wav");
  // A link inside the temporary folder that leads to the outside file.
  const fs::path linked = fs::path(temp.Path()) / "linked.wav";
  fs::create_symlink(outside, linked);
  // The list is filled by hand, in place of what auditions would have left in it.
  link->TempFiles() = {previewed, outside, linked.wstring()};
  EXPECT_EQ(link->Edit(song.item), 0);
  EXPECT_FALSE(fs::exists(previewed));
  EXPECT_TRUE(fs::exists(outside)) << "a path outside the temporary folder is left alone";
  EXPECT_TRUE(fs::is_symlink(linked)) << "a link is not followed";
  EXPECT_TRUE(link->TempFiles().empty());
  EXPECT_EQ(song.job->units, 0) << "the job did not run";
  // JobSong clears the step of its own setup, so any step counted here would come from the link.
  EXPECT_EQ(song.doc.UndoStepCount(), 0u);
  EXPECT_FALSE(link->Done());
}

TEST_F(PluginEditLinkTest, OkRunsTheJobInOneStepKeepingTheWaveFilesTheSongUses) {
  auto link = Link(true, &song.client);
  const std::wstring kept = MakeFile(temp.Path(), "take.wav");
  const std::wstring previewed = MakeFile(temp.Path(), "preview.wav");
  // The job inserts a clip of `kept` only; `previewed` is listed but no clip names it, which is
  // why just one of the two survives.
  song.job->path = kept;
  link->TempFiles() = {kept, previewed};
  EXPECT_EQ(link->Edit(song.item), 1);
  EXPECT_TRUE(link->Done());
  EXPECT_EQ(song.job->units, 1);
  // JobSong starts with one block, so the inserted clip makes two.
  EXPECT_EQ(song.Blocks(), 2u) << "the clip became a block of its own";
  ASSERT_EQ(song.doc.UndoStepCount(), 1u);
  std::string step;
  ASSERT_TRUE(song.doc.GetUndoName(step));
  EXPECT_EQ(step, "Wave Job");
  EXPECT_TRUE(fs::exists(kept)) << "the song uses it";
  // The kept file is entered under its full path with an empty value, and the deleted one must not
  // appear.
  EXPECT_EQ(audioFiles, (std::map<std::string, std::string>{{fs::path(kept).string(), ""}}));
  EXPECT_FALSE(fs::exists(previewed));
  EXPECT_TRUE(link->TempFiles().empty());
  // The hold taken on the song for the job has to be given back by the time Edit returns.
  EXPECT_EQ(song.client.ExclusiveHolds(), 0);
}

TEST_F(PluginEditLinkTest, AClipTheJobPointsAtANewFileKeepsThatFile) {
  auto link = Link(true, &song.client);
  const std::wstring old = MakeFile(elsewhere.Path(), "old.wav");
  const std::wstring renewed = MakeFile(temp.Path(), "renewed.wav");
  const song::Position track = song.doc.FindTrackPosition(1);
  const song::Position block = song.doc.FindBlockPosition(track, 0);
  std::wstring path = old;
  // The record points into `path` instead of owning the text, so that string must stay alive and
  // unchanged until the event is inserted.
  song::SongWaveRecord record{path.data(), 0, 1'000'000};
  song::SongEventData wave;
  wave.type = MPWAVE;
  wave.longSize = sizeof record;
  wave.longData = reinterpret_cast<std::uint8_t*>(&record);
  EXPECT_TRUE(song.doc.BeginUndo("Clip"));
  song.doc.InsertEvent(track, block, wave, true, 0);
  song.doc.EndUndo(true);
  // Dropping the setup step leaves the job to start from an empty history.
  song.doc.ClearUndo();
  // With `path` left empty the job inserts nothing and only redirects the existing clip, so the
  // file can be kept only because of that changed event.
  song.job->replacement = renewed;
  link->TempFiles() = {renewed};
  EXPECT_EQ(link->Edit(song.item), 1);
  EXPECT_TRUE(fs::exists(renewed)) << "the song's clip plays it now";
  EXPECT_EQ(audioFiles.count(fs::path(renewed).string()), 1u);
}

TEST_F(PluginEditLinkTest, TheEventVariantRunsFirstInTheSameStep) {
  auto link = Link(true, &song.client, 1);
  song.job->path = MakeFile(temp.Path(), "take.wav");
  const song::Position track = song.doc.FindTrackPosition(1);
  const song::Position block = song.doc.FindBlockPosition(track, 0);
  EXPECT_TRUE(song.doc.BeginUndo("Note"));
  song::test::EventBuilder note = song::test::EventBuilder::Note(0, 60, 100);
  song.doc.InsertEvent(track, block, note.Record(), true, 0);
  song.doc.EndUndo(true);
  song.doc.ClearUndo();
  // JobSong has already selected the block; the note is selected too, so that both variants have
  // something to work on.
  song.doc.SelectEvent(track, block, song.doc.FindEventPosition(track, block, 0));
  EXPECT_EQ(link->Edit(song.item), 1);
  // One unit for the event variant and one for the block variant make 2, while the history still
  // grows by a single step.
  EXPECT_EQ(song.job->units, 2) << "once per variant";
  EXPECT_EQ(song.doc.UndoStepCount(), 1u);
}

TEST_F(PluginEditLinkTest, ASongThatCannotBeLockedStaysAsItWasWithItsFiles) {
  // This client never went through MPConnect, so it has no song to lock although the dialog
  // answers OK.
  pluginclients::COMPSDoc unconnected;
  auto link = Link(true, &unconnected);
  const std::wstring previewed = MakeFile(temp.Path(), "preview.wav");
  link->TempFiles() = {previewed};
  EXPECT_EQ(link->Edit(song.item), 0);
  EXPECT_EQ(song.job->units, 0);
  // Edit returns 0 as it does on Cancel, but here the temporary file must survive.
  EXPECT_TRUE(fs::exists(previewed));
  EXPECT_FALSE(link->Done());
}

} // namespace
} // namespace views::test
