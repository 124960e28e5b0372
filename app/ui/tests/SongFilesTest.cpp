// The song file side of the application's commands: the default song file's dialog, Delete
// Unused Audio Files, the wave editor's arguments, Register, Clear and help; through the real
// frame, the question whether to save a modified song before Exit or before its file opens
// again, the recent files, and a project of two songs opened and saved again.
#include "app/RecentFileList.h"
#include "app/settings/AppSettings.h"
#include "app/ui/AppCommands.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/FrameMenu.h"
#include "app/ui/files/CDefFileDlg.h"
#include "app/ui/files/CDeleteUnusedAudioDlg.h"
#include "app/ui/files/DocumentShell.h"
#include "app/ui/files/RecentFileMenu.h"
#include "app/ui/files/SongFileDialogs.h"
#include "app/ui/files/SongFileFilters.h"
#include "platform/com/WideText.h"
#include "platform/registry/Profile.h"
#include "platform/storage/StorageApi.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "project/ProjectFile.h"
#include "project/ProjectRoot.h"
#include "project/StorageIo.h"
#include "song/CVelmoDoc.h"

#include "app/ui/tests/ShownFrame.h"
#include "app/ui/tests/TestApp.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace app {
namespace {

using testing::App;

// The files named in the cases are not created, so the dialog has to pick the directory, the name
// and the filter from the path text alone.
TEST(CDefFileDlg, OpensAtThePathWithTheFilterOfItsExtension) {
  App();
  sys::test::TestFolder folder;
  const QStringList filters = SongFileFilters();
  // An assertion, not an expectation, because filters[2] is indexed below and a shorter list would
  // make that access invalid.
  ASSERT_EQ(filters.size(), 5);
  struct Case {
    const char* name;
    int filter;
  };
  // The number is an index into the filter list. Mixed case must match as well, so "Song.MID"
  // gives 2, while an extension without a filter and a name without any extension both fall back
  // to 0.
  for (const Case c : {Case{"Song.MID", 2}, Case{"song.cws", 1}, Case{"Tune.Zws", 3},
                       Case{"notes.txt", 0}, Case{"plain", 0}}) {
    SCOPED_TRACE(c.name);
    const QString path = QString::fromStdString(folder.Path()) + "/" + c.name;
    CDefFileDlg dialog(path);
    // The dialog may report a filter in a shorter form than the list holds, so its text is mapped
    // back to an index instead of being compared with the entry.
    EXPECT_EQ(ShownFilterIndex(filters, dialog.selectedNameFilter()), c.filter);
    EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(folder.Path()));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), c.name);
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "Register");
  }
  // The patterns match names in either case, as the files come from systems that ignore it.
  EXPECT_TRUE(filters[2].contains("*.mid") && filters[2].contains("*.MID"));
  // The shown text ends at its closing bracket and has only the lower case pattern, so the upper
  // case one found above must stand behind it in the same entry.
  EXPECT_TRUE(filters[2].startsWith("SMF & Kv file (*.mid)"));
  EXPECT_EQ(ShownFilterIndex(filters, "SMF & Kv file (*.mid)"), 2) << "as the dialog shows it";
}

/// A song whose block on track `trackIndex` holds a wave event of `path`; the block selected
/// when `select`.
void AddWave(song::CVelmoDoc& doc, int trackIndex, const std::string& path, bool select) {
  // A fatal assertion returns from this helper only. The calling test runs on and fails at its own
  // checks. The block and the event are both inserted between BeginUndo and EndUndo.
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  const song::Position track = doc.FindTrackPosition(trackIndex);
  song::SongBlockInfo info;
  info.end = 3840;
  const song::Position block = doc.InsertBlock(track, info, true, 0);
  // Each byte becomes one wide character, which is right for ASCII paths; other text would need a
  // real UTF-8 conversion such as com::FromUtf8.
  const std::wstring wide(path.begin(), path.end());
  // The record points into `wide` and the event points at the record, so both locals have to live
  // until InsertEvent has returned. The cast is needed because the record's path pointer is not
  // const.
  song::SongWaveRecord wave{const_cast<OLECHAR*>(wide.c_str()), 0, 10000000};
  song::SongEventData event;
  event.type = MPWAVE;
  // The size covers the record with its pointer, not the characters of the path.
  event.longSize = sizeof wave;
  event.longData = reinterpret_cast<std::uint8_t*>(&wave);
  ASSERT_NE(doc.InsertEvent(track, block, event, true, 0), nullptr);
  doc.EndUndo(true);
  // Selection comes after the undo step is closed. Callers use the flag to tell a block that
  // merely exists from one a command should act on.
  if (select) doc.SelectBlock(track, block);
}

/// Clicks the mark (the check box at the item's left) or the item's text.
void Click(QTreeWidget* tree, int row, bool onMark) {
  // visualItemRect gives viewport coordinates, which is why the click is sent to the viewport and
  // not to the tree. The tree needs a layout first, so the dialog has to be shown before this is
  // called.
  const QRect rect = tree->visualItemRect(tree->topLevelItem(row));
  // Ten pixels from the left edge falls on the check box and five from the right edge falls
  // outside it, so the second click tests the row without its mark.
  const QPoint at = onMark ? QPoint(rect.left() + 10, rect.center().y()) : QPoint(rect.right() - 5, rect.center().y());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Rows follow the order of the map's keys, so a, b and c are rows 0, 1 and 2 throughout. Marks
// start from what the open songs use, the user may overrule them, and accepting acts on the marks
// as they stand then.
TEST(CDeleteUnusedAudioDlg, MarksFilesNoOpenSongUsesAndDeletesTheMarkedWithTheirCompanions) {
  App();
  sys::test::TestFolder folder;
  const std::string a = folder.Path() + "/a.wav", b = folder.Path() + "/b.wav", c = folder.Path() + "/c.wav";
  // Each stream is a temporary that closes at the end of its statement, so the six files are on
  // disk before a dialog is made.
  for (const std::string& file : {a, b, c, CompanionPath(a), CompanionPath(b), CompanionPath(c)})
    std::ofstream(file) << "x";
  EXPECT_EQ(CompanionPath(a), folder.Path() + "/a.awc");
  std::map<std::string, std::string> known = {{a, {}}, {b, {}}, {c, {}}};
  song::CVelmoDoc first, second;
  AddWave(second, 33, b, false);  // only the second song uses b

  {
    // An empty song list means no file is in use. This dialog is destroyed without being accepted,
    // so the files are still there for the second one.
    CDeleteUnusedAudioDlg dialog({}, known);
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(dialog.Files()->topLevelItem(row)->checkState(0), Qt::Checked) << "no song: all marked";
  }
  // The first song has no audio and the second uses b. Row 1 starting unmarked therefore shows
  // that every song passed in is searched, not just the first.
  CDeleteUnusedAudioDlg dialog({&first, &second}, known);
  dialog.show();
  QTreeWidget* tree = dialog.Files();
  EXPECT_EQ(tree->objectName(), "1005");
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Checked);
  Click(tree, 2, false);  // the text: nothing
  EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Checked);
  Click(tree, 2, true);  // the user keeps c
  Click(tree, 1, true);  // and deletes b, though a song uses it
  EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Checked);
  // At this point a and b are marked and c is not: a from the start, b by the click, c cleared by
  // the click.
  dialog.accept();
  for (const std::string& gone : {a, CompanionPath(a), b, CompanionPath(b)})
    EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
  EXPECT_TRUE(std::filesystem::exists(c));
  EXPECT_TRUE(std::filesystem::exists(CompanionPath(c)));
  // The dialog works on the caller's map, so the entries of deleted files must leave it too;
  // otherwise a later dialog would list files that are gone.
  EXPECT_EQ(known, (std::map<std::string, std::string>{{c, {}}}));
}

TEST(CDeleteUnusedAudioDlg, CancelDeletesNothing) {
  App();
  sys::test::TestFolder folder;
  const std::string a = folder.Path() + "/a.wav";
  std::ofstream(a) << "x";
  std::map<std::string, std::string> known = {{a, {}}};
  CDeleteUnusedAudioDlg dialog({}, known);
  // The file starts out marked, as no song uses it, so it survives because of the reject and not
  // because of its mark.
  dialog.reject();
  EXPECT_TRUE(std::filesystem::exists(a));
  EXPECT_EQ(known.size(), 1u);
}

/// Answers the file commands' dialogs with fixed paths and counts the questions.
class AnsweringDialogs final : public SongFileDialogs {
 public:
  // An empty string stands for a cancelled dialog in each of the three answers, so a fresh object
  // cancels everything until a test fills in a path.
  std::string song, defaultFile, saveTarget;
  std::int32_t saveType = 0;
  std::string askedAt;
  int saveQuestions = 0;
  std::string ChooseSongToOpen(QWidget*) override { return song; }
  bool ChooseSaveFile(QWidget*, std::string& path, std::int32_t& type) override {
    // Counted before the answer is known, so a cancelled question counts as well. The path and
    // type are written even then, and a caller has to go by the return value.
    ++saveQuestions;
    path = saveTarget;
    type = saveType;
    return !saveTarget.empty();
  }
  std::string ChooseDefaultFile(QWidget*, const std::string& current) override {
    // Kept so that a test can check which path the command offered as the starting point.
    askedAt = current;
    return defaultFile;
  }
};

/// The application commands over one song, recording what they start and open.
struct AppCommandsRig {
  song::CVelmoDoc doc;
  AppSettings settings;
  std::map<std::string, std::string> audioFiles;
  std::vector<std::string> opened;
  std::vector<QStringList> started;
  std::vector<QUrl> urls;
  CommandDispatcher commands;
  // The frame is declared before the shell because the shell is built on it; members are made in
  // this order and destroyed in reverse.
  QWidget frame;
  DocumentShell shell{frame};
  AppCommandsRig() {
    AppCommandContext context;
    // The callbacks capture `this`, so the rig must stay where it was built for as long as its
    // commands can be dispatched.
    context.song = [this] { return &doc; };
    context.songs = [this] { return std::vector<song::CVelmoDoc*>{&doc}; };
    context.openSongFile = [this](const std::string& path) {
      opened.push_back(path);
      // Zero is S_OK: the command sees a successful open although the path was merely recorded.
      return HRESULT{0};
    };
    context.saveContext = [this] {
      project::CommandContext save;
      save.song.frame = &shell;
      save.shell = &shell;
      return save;
    };
    // Settings and audio files are handed over by address, so a test can change them after the
    // commands are installed and the next dispatch sees the new values.
    context.settings = &settings;
    context.audioFiles = &audioFiles;
    context.helpFile = "/opt/zolm/help/Tarn.html";
    context.startProcess = [this](const QString& program, const QStringList& arguments) {
      // The program goes in front of its arguments in one list, so a test compares a whole start
      // at once and a wrongly split argument shows up as an extra element.
      started.push_back(QStringList{program} + arguments);
      return true;
    };
    context.openUrl = [this](const QUrl& url) {
      urls.push_back(url);
      return true;
    };
    InstallAppCommands(commands, std::move(context));
  }
};

TEST(AppCommands, WaveEditorGetsTheSelectedAudioFileAsOneArgument) {
  App();
  AppCommandsRig rig;
  // Dispatch reports the command as handled even when there is no editor to start.
  EXPECT_TRUE(rig.commands.Dispatch(kWaveEditorCommand));
  EXPECT_TRUE(rig.started.empty()) << "no editor registered: nothing starts";
  rig.settings.waveEditors = {"/usr/bin/first-editor", "/usr/bin/wave editor"};
  // The index counts from 0, so this picks the second editor, whose path has a space and must
  // still arrive as one program name.
  rig.settings.selectedWaveEditor = 1;
  rig.commands.Dispatch(kWaveEditorCommand);
  // A block with audio that is not selected is not the editor's.
  AddWave(rig.doc, 33, "/songs/unselected take.wav", false);
  rig.commands.Dispatch(kWaveEditorCommand);
  // Spaces, a semicolon and a tilde would be split or interpreted by a shell. The path must reach
  // the editor unchanged as a single argument.
  AddWave(rig.doc, 34, "/songs/take 1; rm -rf ~.wav", true);
  rig.commands.Dispatch(kWaveEditorCommand);
  // Three starts: without audio, with audio in an unselected block, and with a selected block.
  // Only the last passes a file.
  ASSERT_EQ(rig.started.size(), 3u);
  EXPECT_EQ(rig.started[0], QStringList{"/usr/bin/wave editor"});
  EXPECT_EQ(rig.started[1], QStringList{"/usr/bin/wave editor"});
  EXPECT_EQ(rig.started[2], (QStringList{"/usr/bin/wave editor", "/o", "/songs/take 1; rm -rf ~.wav"}));
  // Two editors are registered, so index 2 is the first one past the end.
  rig.settings.selectedWaveEditor = 2;
  rig.commands.Dispatch(kWaveEditorCommand);
  EXPECT_EQ(rig.started.size(), 3u) << "the selected editor must exist";
}

TEST(AppCommands, OpenRegisterClearAndHelp) {
  App();
  AppCommandsRig rig;
  AnsweringDialogs dialogs;
  // Declared after `dialogs`, so this scope ends before the answers it refers to are destroyed.
  ScopedSongFileDialogs use(dialogs);
  rig.commands.Dispatch(kFileOpenCommand);
  EXPECT_TRUE(rig.opened.empty()) << "cancelled";
  dialogs.song = "/songs/tune.mid";
  rig.commands.Dispatch(kFileOpenCommand);
  EXPECT_EQ(rig.opened, std::vector<std::string>{"/songs/tune.mid"});

  rig.settings.defaultFile = "/songs/old.cws";
  rig.commands.Dispatch(kRegisterDefaultFileCommand);
  EXPECT_EQ(dialogs.askedAt, "/songs/old.cws");
  EXPECT_EQ(rig.settings.defaultFile, "/songs/old.cws") << "cancelled";
  dialogs.defaultFile = "/songs/new.cws";
  rig.commands.Dispatch(kRegisterDefaultFileCommand);
  EXPECT_EQ(rig.settings.defaultFile, "/songs/new.cws");
  rig.commands.Dispatch(kClearDefaultFileCommand);
  EXPECT_TRUE(rig.settings.defaultFile.empty());

  EXPECT_FALSE(rig.commands.State(kDeleteUnusedAudioCommand).enabled) << "no audio files made";
  // Indexing a map inserts the missing key, and that one entry is enough to enable the command.
  rig.audioFiles["/rec/take.wav"];
  EXPECT_TRUE(rig.commands.State(kDeleteUnusedAudioCommand).enabled);

  rig.commands.Dispatch(kHelpContentsCommand);
  rig.commands.Dispatch(kHelpIndexCommand);
  // Both commands open the same help file; the addresses differ in their fragment alone.
  QUrl contents = QUrl::fromLocalFile("/opt/zolm/help/Tarn.html"), index = contents;
  contents.setFragment("contents");
  index.setFragment("index");
  EXPECT_EQ(rig.urls, (std::vector<QUrl>{contents, index}));
}

TEST(AppCommands, SaveAsAsksForTheTargetAndSaveWritesItAgainWithoutAsking) {
  App();
  sys::test::TestFolder folder;
  AppCommandsRig rig;
  AnsweringDialogs dialogs;
  ScopedSongFileDialogs use(dialogs);
  // saveTarget is still empty, so this round is cancelled, yet it raises the question count to 1.
  rig.commands.Dispatch(kFileSaveAsCommand);
  EXPECT_EQ(dialogs.saveQuestions, 1) << "cancelled: nothing written";
  dialogs.saveTarget = folder.Path() + "/song.mid";
  dialogs.saveType = 2;  // Standard MIDI File format 1
  rig.commands.Dispatch(kFileSaveAsCommand);
  std::ifstream written(dialogs.saveTarget, std::ios::binary);
  std::string head(4, '\0');
  // "MThd" is the identifier that opens a Standard MIDI File, so it proves the chosen type was
  // written and not just some file.
  ASSERT_TRUE(written.read(head.data(), 4));
  EXPECT_EQ(head, "MThd");
  // With the file removed, its existence after Save can only come from a second write.
  std::filesystem::remove(dialogs.saveTarget);
  rig.commands.Dispatch(kFileSaveCommand);
  EXPECT_EQ(dialogs.saveQuestions, 2) << "the song has its path and type now";
  EXPECT_TRUE(std::filesystem::exists(dialogs.saveTarget));
  const QStringList filters = SaveFileFilters();
  ASSERT_EQ(filters.size(), 6);
  // The position of a filter is not its save type: six filters have indexes 0 to 5, while the
  // types here are 8 and 6, so a mapping is needed between them.
  EXPECT_EQ(SaveTypeOfFilter(ShownFilterIndex(filters, "Tarn file with Wave(*.cws)")), 8);
  EXPECT_EQ(SaveTypeOfFilter(ShownFilterIndex(filters, "Orvo seq player file (*.mid)")), 6);
}

/// One change to `doc` (a track inserted), so it is modified.
void Change(song::CVelmoDoc& doc) {
  views::test::InStep(doc, [&] {
    song::SongTrackInfo info;
    info.index = 1;
    // Inside the lambda a failed assertion leaves only the lambda, so the modified flag is checked
    // again after it.
    ASSERT_TRUE(doc.InsertTrack(info, true, 0));
  });
  ASSERT_TRUE(doc.IsModified());
}

/// The frame over an application whose one song is a new, unmodified one.
struct FrameOverNewSong : test::ShownFrame {
  FrameOverNewSong() : test::ShownFrame([](song::CVelmoDoc&) {}) {}
  // Each fake stands before the scope object that installs it, so the scope is gone before the
  // fake is destroyed.
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService useBoxes{boxes};
  AnsweringDialogs dialogs;
  ScopedSongFileDialogs useDialogs{dialogs};
};

/// A Standard MIDI File of `doc` at `path`.
void WriteSongFile(song::CVelmoDoc& doc, const std::string& path) {
  ASSERT_TRUE(project::SaveSongFile(doc, com::FromUtf8(path), 2));
}

constexpr std::uint16_t kExitCommand = 57665;
const std::vector<UINT> kNoBox;

// Three attempts to exit share one frame, and the list of shown boxes grows across them, so the
// expected counts are running totals.
TEST(CMainFrame, ExitOffersEveryModifiedSongForSavingAndCancelOrAFailedSaveKeepsTheProgram) {
  FrameOverNewSong f;
  sys::test::TestFolder folder;
  song::CVelmoDoc* first = f.velmo.CurrentDocument();
  song::CVelmoDoc* second = f.velmo.CreateSongDocument();
  Change(*first);
  Change(*second);

  // Answers are queued before the command, because the box is asked for while Dispatch runs.
  f.boxes.ScriptAnswer(sys::IDCANCEL);
  f.frame->Commands().Dispatch(kExitCommand);
  EXPECT_TRUE(f.frame->isVisible()) << "cancel keeps the program";
  // One box for two modified songs: Cancel at the first stops the round before the second is
  // reached.
  ASSERT_EQ(f.boxes.ShownIds(), std::vector<UINT>{61699});
  EXPECT_EQ(f.boxes.Shown()[0].text, "Save changes to Untitled?");
  EXPECT_EQ(f.boxes.Shown()[0].type & sys::MB_TYPEMASK, sys::MB_YESNOCANCEL);

  f.boxes.ScriptAnswer(sys::IDYES);  // and the save dialog is cancelled
  f.frame->Commands().Dispatch(kExitCommand);
  EXPECT_TRUE(f.frame->isVisible()) << "a save that did not happen keeps the program";
  EXPECT_EQ(f.dialogs.saveQuestions, 1);
  EXPECT_TRUE(first->IsModified());
  EXPECT_EQ(f.boxes.ShownIds().size(), 2u) << "the second song is not asked about yet";

  f.dialogs.saveTarget = folder.Path() + "/first.mid";
  f.dialogs.saveType = 2;
  // Two answers are queued in the order of the songs: Yes for the first, which now has a save
  // target, and No for the second.
  f.boxes.ScriptAnswer(sys::IDYES);
  f.boxes.ScriptAnswer(sys::IDNO);
  f.frame->Commands().Dispatch(kExitCommand);
  EXPECT_FALSE(f.frame->isVisible()) << "saved and left unsaved: the program ends";
  // One box from the cancelled round, one from the failed save and two from this one make four.
  EXPECT_EQ(f.boxes.ShownIds(), std::vector<UINT>(4, 61699));
  EXPECT_TRUE(std::filesystem::exists(f.dialogs.saveTarget));
  EXPECT_FALSE(first->IsModified());
  EXPECT_TRUE(second->IsModified()) << "No closes it without saving";
}

TEST(CMainFrame, AnUnmodifiedSongClosesWithoutAQuestion) {
  FrameOverNewSong f;
  f.frame->Commands().Dispatch(kExitCommand);
  EXPECT_FALSE(f.frame->isVisible());
  EXPECT_EQ(f.boxes.ShownIds(), kNoBox);
}

TEST(CVelmoApp, OpeningTheFileOfAModifiedOpenSongAsksToSaveItFirst) {
  FrameOverNewSong f;
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/tune.mid";
  WriteSongFile(*f.velmo.CurrentDocument(), path);
  f.dialogs.song = path;
  f.frame->Commands().Dispatch(kFileOpenCommand);
  // The new song stays beside the opened one: the file was written from it, but it does not count
  // as that file's open copy.
  ASSERT_EQ(f.velmo.Songs().size(), 2u);
  song::CVelmoDoc* open = f.velmo.CurrentDocument();
  f.frame->Commands().Dispatch(kFileOpenCommand);
  EXPECT_EQ(f.boxes.ShownIds(), kNoBox) << "an unmodified copy is replaced without a question";
  ASSERT_EQ(f.velmo.Songs().size(), 2u);
  EXPECT_NE(f.velmo.CurrentDocument(), open);
  open = f.velmo.CurrentDocument();
  Change(*open);

  f.boxes.ScriptAnswer(sys::IDCANCEL);
  f.frame->Commands().Dispatch(kFileOpenCommand);
  EXPECT_EQ(f.boxes.ShownIds(), std::vector<UINT>{61699});
  // The title holds the resolved path, so the expectation has to be made canonical too; a
  // temporary folder may be reached through a link.
  EXPECT_EQ(f.boxes.Shown()[0].text, "Save changes to " + std::filesystem::canonical(path).string() + "?");
  EXPECT_EQ(f.velmo.CurrentDocument(), open) << "cancel opens nothing";
  EXPECT_TRUE(open->IsModified());
  const std::vector<song::CVelmoDoc*> songs = f.velmo.Songs();
  EXPECT_NE(std::find(songs.begin(), songs.end(), open), songs.end());

  f.boxes.ScriptAnswer(sys::IDNO);
  f.frame->Commands().Dispatch(kFileOpenCommand);
  const std::vector<song::CVelmoDoc*> after = f.velmo.Songs();
  ASSERT_EQ(after.size(), 2u);
  // The old song has been replaced, so `open` may be compared with the list but no longer
  // dereferenced.
  EXPECT_EQ(std::find(after.begin(), after.end(), open), after.end()) << "No replaced the copy";
  EXPECT_FALSE(f.velmo.CurrentDocument()->IsModified());
}

TEST(CMainFrame, RecentFilesOpenFromTheFileMenuAndAreKeptInTheProfile) {
  FrameOverNewSong f;
  sys::test::TestFolder folder;
  // Entries are compared as strings, so both paths are resolved first to match the form the
  // application records.
  const std::string a = std::filesystem::canonical(folder.Path()).string() + "/a.mid";
  const std::string b = std::filesystem::canonical(folder.Path()).string() + "/b.mid";
  WriteSongFile(*f.velmo.CurrentDocument(), a);
  WriteSongFile(*f.velmo.CurrentDocument(), b);
  QMenu* file = f.frame->menuBar()->actions().value(0)->menu();
  ASSERT_NE(file, nullptr);
  const auto texts = [file] {
    QStringList shown;
    // The entries are refreshed when the menu is about to show. Emitting the signal stands in for
    // opening the menu, and has to come before the actions are read.
    emit file->aboutToShow();
    for (QAction* action : file->actions())
      if (CommandOf(action) >= kRecentFileFirst && CommandOf(action) <= kRecentFileLast)
        shown << action->text().section('\t', 0, 0) + (action->isEnabled() ? "" : " (off)");
    return shown;
  };
  // With no recent file the menu keeps one disabled placeholder in the command range.
  EXPECT_EQ(texts(), QStringList{"Recent File (off)"});

  for (const std::string& path : {a, b}) {
    f.dialogs.song = path;
    f.frame->Commands().Dispatch(kFileOpenCommand);
  }
  EXPECT_EQ(f.velmo.RecentFiles().Entries(), (std::vector<std::string>{b, a}));
  EXPECT_EQ(texts(), (QStringList{"&1 " + QString::fromStdString(b), "&2 " + QString::fromStdString(a)}));
  EXPECT_EQ(texts().size(), 2) << "rebuilt, not doubled";

  const std::size_t songs = f.velmo.Songs().size();
  // First plus one is the second entry. The list is b, a here, so this opens a and moves it to the
  // front.
  f.frame->Commands().Dispatch(kRecentFileFirst + 1);
  EXPECT_EQ(f.velmo.Songs().size(), songs) << "a's open copy was replaced";
  EXPECT_EQ(f.velmo.CurrentDocument()->FileState().pathName, com::FromUtf8(a));
  EXPECT_EQ(f.velmo.RecentFiles().Entries(), (std::vector<std::string>{a, b}));

  std::filesystem::remove(b);
  // After that move the second entry is b, whose file has just been removed; the failed open takes
  // it off the list.
  f.frame->Commands().Dispatch(kRecentFileFirst + 1);
  EXPECT_EQ(f.velmo.RecentFiles().Entries(), std::vector<std::string>{a}) << "b no longer opens";

  // A second list over the same profile reads what was stored, as a new start of the program
  // would.
  RecentFileList nextStart(f.velmo.Profile());
  nextStart.Load();
  EXPECT_EQ(nextStart.Entries(), std::vector<std::string>{a});
}

TEST(RecentFileList, KeepsTenEntriesNewestFirstWithoutDoubles) {
  registry::testing::TestHome home;
  registry::Profile profile;
  RecentFileList list(profile);
  // Adding 0 to 11 leaves 11 down to 2. Adding 5 again moves it to the front, giving 5, 11, 10, 9,
  // 8, 7, 6, 4, 3, 2, and the empty path is ignored.
  for (int i = 0; i < 12; ++i) list.Add("/songs/" + std::to_string(i) + ".mid");
  list.Add("/songs/5.mid");
  list.Add("");
  ASSERT_EQ(list.Entries().size(), RecentFileList::kMaxEntries);
  EXPECT_EQ(list.Entries()[0], "/songs/5.mid");
  EXPECT_EQ(list.Entries()[1], "/songs/11.mid");
  EXPECT_EQ(list.Entries()[9], "/songs/2.mid") << "0 and 1 went first";
  list.Remove(0);
  // An index past the end changes nothing, so ten entries less the first leave nine.
  list.Remove(99);
  RecentFileList reread(profile);
  reread.Load();
  EXPECT_EQ(reread.Entries(), list.Entries());
  EXPECT_EQ(reread.Entries().size(), 9u) << "the tenth slot no longer holds an entry";
}

/// A project at `path` holding `first` and `second` as its songs "0" and "1".
void WriteTwoSongProject(const std::wstring& path, song::CVelmoDoc& first, song::CVelmoDoc& second) {
  QWidget placement;
  DocumentShell shell(placement);
  const project::SongStorageContext ctx{nullptr, nullptr, &shell};
  com::ComPtr<IStorage> root;
  // STGM_CREATE replaces a file already at the path. The root is released when the function
  // returns, and the file can then be opened by the application.
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.Put()), S_OK);
  ASSERT_EQ(project::WriteProjectRoot(root.Get(), {0, 2, 0}), S_OK);
  song::CVelmoDoc* songs[] = {&first, &second};
  for (int n = 0; n < 2; ++n)
    ASSERT_EQ(project::SaveSongStorage(*songs[n], project::CreateChildStorage(root.Get(), std::to_wstring(n).c_str()).Get(), ctx), S_OK);
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
}

/// The song count the project at `path` declares in "Root".
std::uint32_t DeclaredSongs(const std::wstring& path) {
  com::ComPtr<IStorage> root;
  project::ProjectRoot header;
  // A file that cannot be opened and one without a readable header both count as 0, which no
  // caller expects, so either makes the test fail.
  if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.Put())) ||
      !project::ReadProjectRoot(root.Get(), header))
    return 0;
  return header.songCount;
}

TEST(CVelmoApp, AProjectOpensEverySongItHolds) {
  FrameOverNewSong f;
  sys::test::TestFolder folder;
  const std::wstring path = com::FromUtf8(std::filesystem::canonical(folder.Path()).string() + "/two.cws");
  song::CVelmoDoc first, second;
  // The extra track makes the two songs differ in their track count, which is how they are told
  // apart after loading.
  Change(second);
  ASSERT_NE(first.GetTrackCount(), second.GetTrackCount());
  WriteTwoSongProject(path, first, second);
  f.dialogs.song = com::ToUtf8(path);
  f.frame->Commands().Dispatch(kFileOpenCommand);
  const std::vector<song::CVelmoDoc*> songs = f.velmo.Songs();
  // The frame's own new song plus the two of the project; the project's songs follow in the order
  // of their storages.
  ASSERT_EQ(songs.size(), 3u);
  EXPECT_EQ(songs[1]->GetTrackCount(), first.GetTrackCount());
  EXPECT_EQ(songs[2]->GetTrackCount(), second.GetTrackCount());
  EXPECT_EQ(f.velmo.CurrentDocument(), songs[2]) << "the last song opened is current";
  for (song::CVelmoDoc* doc : {songs[1], songs[2]}) {
    EXPECT_EQ(doc->FileState().pathName, path);
    EXPECT_EQ(doc->FileState().fileType, 7);
  }
  EXPECT_EQ(f.velmo.RecentFiles().Entries(), std::vector<std::string>{com::ToUtf8(path)}) << "once";
}

TEST(CMainFrame, SavingASongOfAProjectKeepsItsOtherSongsAndSaveAsMakesAProjectOfItsOwn) {
  FrameOverNewSong f;
  sys::test::TestFolder folder;
  const std::string dir = std::filesystem::canonical(folder.Path()).string();
  const std::wstring path = com::FromUtf8(dir + "/two.cws");
  song::CVelmoDoc first, second;
  Change(second);
  WriteTwoSongProject(path, first, second);
  f.dialogs.song = com::ToUtf8(path);
  f.frame->Commands().Dispatch(kFileOpenCommand);
  ASSERT_EQ(f.velmo.Songs().size(), 3u);
  song::CVelmoDoc& opened = *f.velmo.Songs()[1];
  song::CVelmoDoc& changed = *f.velmo.Songs()[2];
  ASSERT_EQ(f.velmo.CurrentDocument(), &changed);
  // Another track on top of the one from Change, so the current song now differs from what the
  // file holds.
  views::test::InStep(changed, [&] {
    song::SongTrackInfo info;
    info.index = 2;
    ASSERT_TRUE(changed.InsertTrack(info, true, 0));
  });
  // Copied now because opening the file again replaces this song, after which `changed` must not
  // be used.
  const std::size_t changedTracks = changed.GetTrackCount();
  ASSERT_NE(changedTracks, second.GetTrackCount());

  f.frame->Commands().Dispatch(kFileSaveCommand);
  EXPECT_EQ(f.boxes.ShownIds(), kNoBox) << "the save succeeded";
  EXPECT_FALSE(changed.IsModified());
  EXPECT_FALSE(opened.IsModified());
  // The save wrote one song, but the file must still declare both.
  EXPECT_EQ(DeclaredSongs(path), 2u);

  f.dialogs.song = com::ToUtf8(path);
  f.frame->Commands().Dispatch(kFileOpenCommand);
  // The saved copy gives way to the two songs of the file; the other open copy stays.
  const std::vector<song::CVelmoDoc*> songs = f.velmo.Songs();
  // Three songs, less the replaced copy, plus the two just read make four; the untouched copy
  // keeps index 1, so the new ones are at 2 and 3.
  ASSERT_EQ(songs.size(), 4u);
  song::CVelmoDoc& reopenedFirst = *songs[2];
  song::CVelmoDoc& reopenedSecond = *songs[3];
  EXPECT_EQ(reopenedFirst.FileState().pathName, path);
  EXPECT_EQ(reopenedFirst.GetTrackCount(), first.GetTrackCount()) << "the other song is kept, in its place";
  EXPECT_EQ(reopenedSecond.GetTrackCount(), changedTracks) << "with the change";

  // Under a new name the current song alone becomes a project; the first file keeps both.
  const std::wstring alone = com::FromUtf8(dir + "/alone.cws");
  f.dialogs.saveTarget = com::ToUtf8(alone);
  f.dialogs.saveType = project::kProjectType;
  f.frame->Commands().Dispatch(kFileSaveAsCommand);
  EXPECT_EQ(DeclaredSongs(alone), 1u);
  // The first file is read again to show that Save As left it as it was, with its two songs.
  EXPECT_EQ(DeclaredSongs(path), 2u);
  EXPECT_EQ(f.velmo.CurrentDocument()->FileState().pathName, alone);
}

} // namespace
} // namespace app
