// The sequencer window as a user meets it: the program in this process with every module
// registered as scripts/run registers them (offscreen, the offline device, the MIDI loopback),
// the window shown with the command the README gives. It opens at a usable size and keeps its
// size and place while a song opens and plays; Space plays and stops; the pencil of the tool
// bar draws a block and Ctrl+Z takes it back; the song saved as a MIDI file and as a project
// through the real file dialogs opens again from both with its notes, and the MIDI file holds
// them for an outside reader too; keys typed while a menu or a dialog is open go to it, not to
// the track grid or the transport; File > Exit ends the program at once, and the next start
// shows the bars as they were left.
#include "app/tests/ProgramRun.h"
#include "app/tests/WaveCapture.h"
#include "app/ui/AppCommands.h"
#include "app/ui/FrameTrackView.h"
#include "content/pages/tests/TypedKeys.h"
#include "song/CBlock.h"
#include "song/CSongEvent.h"
#include "song/CTrack.h"
#include "views/ui/CTrkBlkView.h"

#include "app/ui/tests/MidoNotes.h"
#include "app/ui/tests/ProgramInProcess.h"
#include "app/ui/tests/ScriptedUser.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace app {
namespace {

using testing::MidoNotes;
using testing::ProgramInProcess;

constexpr std::uint16_t kPencilCommand = 32810;
constexpr std::uint16_t kExitCommand = 57665;
constexpr std::uint16_t kMixdownCommand = 32775;
/// Setup > Enable only during Rec/Play.
constexpr std::uint16_t kAudioOnlyDuringPlayCommand = 32855;
/// View > Transport Bar, Recording Bar and Location Bar: each shows or hides its bar, when the
/// bar's control is registered.
constexpr std::uint16_t kTransportBarCommands[] = {32851, 32852, 32853};
constexpr char kMainToolBar[] = "59392";

std::string MissingPiece() {
  for (const char* module : {"zolmheart", "zolmblend", "Sonarch", "Patchyard", "Fadeboard", "zolmcatalog"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  return {};
}

/// Answers the next file dialog as a user does: picks the file type whose name starts with
/// `type` (none: the one shown), then types `path` into the name field and presses Return.
class FileDialogUser {
 public:
  FileDialogUser(QString type, std::string path) : m_type(std::move(type)), m_path(std::move(path)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
    m_timer.start(20);
  }
  bool typed = false;

 private:
  void Step() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || typed) return;
    if (!m_type.isEmpty()) {
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      const int index = types ? types->findText(m_type, Qt::MatchStartsWith) : -1;
      if (index < 0) {
        dialog->reject();
        typed = true;
        return;
      }
      // As a user picks the type in the dialog's list.
      types->setCurrentIndex(index);
      emit types->activated(index);
    }
    typed = pages::testing::TypeIntoFileDialog(*dialog, m_path);
  }

  QString m_type;
  std::string m_path;
  QTimer m_timer;
};

/// The song's notes in time order: their keys.
std::vector<int> NotesOf(song::CVelmoDoc& doc) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  std::vector<std::pair<std::int32_t, int>> notes;
  for (song::Position t = doc.GetFirstTrackPosition(); t;) {
    const song::CTrack* track = doc.Tracks().GetNext(t);
    for (song::Position b = track->Blocks().GetHeadPosition(); b;) {
      const song::CBlock* block = track->Blocks().GetNext(b);
      for (song::Position e = block->Events().GetHeadPosition(); e;) {
        const song::SongEventData& event = block->Events().GetNext(e)->Data();
        if (event.type == MPNOTE_ON) notes.emplace_back(block->Info().start + event.time, event.data[0]);
      }
    }
  }
  std::ranges::stable_sort(notes, {}, &std::pair<std::int32_t, int>::first);
  std::vector<int> keys;
  for (const auto& note : notes) keys.push_back(note.second);
  return keys;
}

std::size_t BlockCount(song::CVelmoDoc& doc) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  std::size_t count = 0;
  for (song::Position t = doc.GetFirstTrackPosition(); t;) count += doc.Tracks().GetNext(t)->Blocks().GetCount();
  return count;
}

class SequencerJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingPiece(); !missing.empty()) GTEST_SKIP() << missing;
    program = std::make_unique<ProgramInProcess>(home, testing::ProgramWindows{.sequencer = true, .content = false});
    ASSERT_TRUE(program->installed) << "the modules were not registered";
    ASSERT_TRUE(program->started) << "the program did not start";
  }

  ProgramInProcess& P() { return *program; }

  /// The tune of seven notes as a MIDI file in the home folder.
  std::string WriteTune() { return test::WriteMidiFile(home.PathOf("tune.mid"), {0, 1, 2, 3, 4.5, 5, 6}); }

  /// File > Open... with `path` typed into its dialog; false when the song did not become the
  /// current one.
  bool Open(const std::string& path) {
    const song::CVelmoDoc* before = &P().Song();
    FileDialogUser user({}, path);
    if (!P().Choose(kFileOpenCommand)) return false;
    return user.typed && &P().Song() != before;
  }

  /// File > Save As... as the file type `type` to `path`; false when no file was written.
  bool SaveAs(const QString& type, const std::string& path) {
    FileDialogUser user(type, path);
    return P().Choose(kFileSaveAsCommand) && user.typed && std::filesystem::exists(path);
  }

  registry::testing::TestHome home;
  std::unique_ptr<ProgramInProcess> program;
};

TEST_F(SequencerJourney, OpensAtAUsableSizeAndKeepsItsSizeAndPlaceWhileASongOpensAndPlays) {
  CMainFrame& frame = P().Frame();
  ASSERT_TRUE(frame.isVisible()) << "the developer setting shows the sequencer window";
  const QRect screen = frame.screen()->availableGeometry();
  const QRect opened = frame.frameGeometry();
  EXPECT_GE(opened.width(), std::min(640, screen.width())) << "wide enough for its bars and tracks";
  EXPECT_GE(opened.height(), std::min(400, screen.height()));
  EXPECT_TRUE(screen.contains(opened)) << "on the screen";

  ASSERT_TRUE(Open(WriteTune()));
  ASSERT_TRUE(P().Activate());
  QTest::keyClick(frame.windowHandle(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return P().Playing(); }, 10000)) << "Space plays";
  EXPECT_TRUE(QTest::qWaitFor([&] { return P().Song().GetPlayPosition() > 0; }, 10000)) << "the song moves on";
  QTest::keyClick(frame.windowHandle(), Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !P().Playing(); }, 10000)) << "Space stops";
  EXPECT_EQ(frame.frameGeometry(), opened) << "the window stays where and as large as it opened";
  EXPECT_TRUE(P().boxes.Shown().empty()) << P().boxes.Shown().front().text;
}

TEST_F(SequencerJourney, ThePencilDrawsABlockAndUndoTakesItAway) {
  ASSERT_TRUE(Open(WriteTune()));
  CMainFrame& frame = P().Frame();
  song::CVelmoDoc& doc = P().Song();
  ASSERT_TRUE(P().Activate());

  auto* tools = frame.findChild<QToolBar*>(kMainToolBar);
  ASSERT_NE(tools, nullptr);
  QAction* pencil = nullptr;
  for (QAction* action : tools->actions())
    if (action->data().toUInt() == kPencilCommand) pencil = action;
  ASSERT_NE(pencil, nullptr) << "the tool bar's pencil";
  QTest::mouseClick(tools->widgetForAction(pencil), Qt::LeftButton);

  // A click on the first track's row behind the song's blocks.
  ASSERT_NE(frame.SongWindow(), nullptr);
  views::CTrkBlkView& view = frame.SongWindow()->View();
  views::CTrkBlkPane& pane = *view.Pane();
  std::optional<QPoint> empty;
  {
    const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
    std::int32_t end = 0;
    for (song::Position t = doc.GetFirstTrackPosition(); t;) {
      const song::CTrack* track = doc.Tracks().GetNext(t);
      for (song::Position b = track->Blocks().GetHeadPosition(); b;)
        end = std::max(end, track->Blocks().GetNext(b)->Info().end);
    }
    const int x = pane.TickToX(end + 960) - pane.GetScrollOrigin().x();
    song::Position first = doc.GetFirstTrackPosition();
    if (doc.GetTrack(first) == doc.GetMasterTrack()) doc.Tracks().GetNext(first);
    const views::RowSpan row = view.Rows().TrackRowRect(first);
    const int top = row.top - pane.GetScrollOrigin().y(), bottom = row.bottom - pane.GetScrollOrigin().y();
    if (x > 0 && x < pane.width() && top >= 0 && bottom < pane.height() && bottom > top)
      empty = QPoint(x, (top + bottom) / 2);
  }
  ASSERT_TRUE(empty) << "the pane (" << pane.width() << "x" << pane.height() << ") shows room behind the blocks";
  const std::size_t before = BlockCount(doc);
  QTest::mouseClick(&pane, Qt::LeftButton, {}, *empty);
  EXPECT_TRUE(QTest::qWaitFor([&] { return BlockCount(doc) == before + 1; }, 5000)) << "the pencil drew a block";

  QTest::keyClick(frame.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return BlockCount(doc) == before; }, 5000)) << "Ctrl+Z took it away";
  EXPECT_EQ(NotesOf(doc), std::vector<int>({60, 61, 62, 63, 64, 65, 66}));
}

TEST_F(SequencerJourney, ASongSavedAsMidiAndAsAProjectOpensAgainFromBothWithItsNotes) {
  const std::string tune = WriteTune();
  ASSERT_TRUE(Open(tune));
  const std::vector<int> notes = NotesOf(P().Song());
  ASSERT_EQ(notes, std::vector<int>({60, 61, 62, 63, 64, 65, 66}));

  const std::string project = home.PathOf("evening.cws"), midi = home.PathOf("evening.mid");
  ASSERT_TRUE(SaveAs("Tarn file (", project)) << "saved as a project";
  ASSERT_TRUE(SaveAs("SMF format1", midi)) << "saved as a MIDI file";
  const std::string heard = MidoNotes(home.Folder(), tune);
  ASSERT_FALSE(heard.empty()) << "mido reads the tune";
  EXPECT_EQ(MidoNotes(home.Folder(), midi), heard) << "the saved MIDI file holds the tune's notes at their times";

  ASSERT_TRUE(Open(project));
  EXPECT_EQ(NotesOf(P().Song()), notes) << "from the project";
  ASSERT_TRUE(Open(midi));
  EXPECT_EQ(NotesOf(P().Song()), notes) << "from the MIDI file";
  EXPECT_TRUE(P().boxes.Shown().empty()) << P().boxes.Shown().front().text;
}

TEST_F(SequencerJourney, AProjectNamedOnTheCommandLineOpensWithItsSong) {
  ASSERT_TRUE(Open(WriteTune()));
  const std::vector<int> notes = NotesOf(P().Song());
  const std::string project = home.PathOf("started.cws");
  ASSERT_TRUE(SaveAs("Tarn file (", project));
  program.reset();
  // "Zolm started.cws" in the home folder.
  program = std::make_unique<ProgramInProcess>(home, testing::ProgramWindows{.sequencer = true, .content = false},
                                               std::vector<std::string>{"started.cws"});
  ASSERT_TRUE(program->started);
  EXPECT_EQ(P().Song().FileState().pathName, std::filesystem::weakly_canonical(project).wstring());
  EXPECT_EQ(NotesOf(P().Song()), notes);
  EXPECT_TRUE(P().boxes.Shown().empty()) << P().boxes.Shown().front().text;
}

TEST_F(SequencerJourney, KeysTypedWhileAMenuOrADialogIsOpenGoToItNotToTheTrackGridOrTheTransport) {
  ASSERT_TRUE(Open(WriteTune()));
  CMainFrame& frame = P().Frame();
  song::CVelmoDoc& doc = P().Song();
  ASSERT_TRUE(P().Activate());
  ASSERT_NE(frame.SongWindow(), nullptr);
  views::CTrkBlkPane& pane = *frame.SongWindow()->View().Pane();
  const song::Position track = doc.CurrentTrack();
  const QPoint scrolled = pane.GetScrollOrigin();

  // The Window menu opened with a click on its title: Down moves in it, Right opens Layout,
  // Escape closes that again, and Return on Layout > Set... opens the window layouts dialog,
  // whose name field has the focus; "a b" typed there, then Escape.
  using namespace testing;
  std::vector<std::string> highlighted;
  bool escapedBack = false, playedMeanwhile = false;
  std::string typed;
  ScriptedUser user({
      {[] { return MenuOpen("Window"); },
       [&] {
         PressKey(Qt::Key_Down);
         highlighted.push_back(Highlighted().toStdString());
         PressKey(Qt::Key_Down);
         highlighted.push_back(Highlighted().toStdString());
         if (DownTo("Layout")) PressKey(Qt::Key_Right);
       }},
      {[] { return MenuOpen("Layout"); }, [] { PressKey(Qt::Key_Escape); }},
      {[] { return MenuOpen("Window"); },
       [&] {
         escapedBack = Highlighted() == "Layout";
         PressKey(Qt::Key_Right);
       }},
      {[] { return MenuOpen("Layout"); },
       [] {
         if (DownTo("Set...")) PressKey(Qt::Key_Return);
       }},
      {[] { return FocusedDialog() && FocusedDialog()->windowTitle() == "Window Layout"; },
       [&] {
         TypeText("a b");
         auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
         typed = field ? field->text().toStdString() : "(no edit field has the focus)";
         playedMeanwhile = P().Playing();
         PressKey(Qt::Key_Escape);
       }},
  });
  QMenuBar* bar = frame.menuBar();
  QAction* window = nullptr;
  for (QAction* action : bar->actions())
    if (action->menu() && action->text().remove('&') == "Window") window = action;
  ASSERT_NE(window, nullptr) << "the menu bar has Window";
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window).center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return user.Done() && !OpenMenu() && !QApplication::activeModalWidget(); }, 30000))
      << "the keys walked the menus to the dialog and closed it";

  ASSERT_EQ(highlighted.size(), 2u) << "the Window menu opened";
  EXPECT_FALSE(highlighted[0].empty()) << "Down highlights an item";
  EXPECT_NE(highlighted[1], highlighted[0]) << "Down moves on in the menu";
  EXPECT_TRUE(escapedBack) << "Escape closed the submenu and left the menu on its item";
  EXPECT_EQ(typed, "a b") << "Space typed a space into the dialog's field";
  EXPECT_FALSE(playedMeanwhile) << "Space in the dialog started playback";
  EXPECT_FALSE(P().Playing());
  EXPECT_EQ(doc.GetPlayPosition(), 0);
  EXPECT_EQ(doc.CurrentTrack(), track) << "the arrow keys moved in the track grid";
  EXPECT_EQ(pane.GetScrollOrigin(), scrolled) << "the arrow keys scrolled the track grid";

  // With nothing open, Space reaches the transport again.
  ASSERT_TRUE(P().Activate());
  PressKey(Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([&] { return P().Playing(); }, 10000)) << "Space plays";
  PressKey(Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !P().Playing(); }, 10000)) << "Space stops";
  EXPECT_TRUE(P().boxes.Shown().empty()) << P().boxes.Shown().front().text;
}

TEST_F(SequencerJourney, ARecordThatTheSongRefusesLeavesTheRecordButtonUp) {
  ASSERT_TRUE(Open(WriteTune()));
  song::CVelmoDoc& doc = P().Song();
  // Punch recording with the punch-out point on the punch-in point: the song cannot record.
  song::RecordSettings punch = doc.Player().record;
  punch.type = 2;
  punch.punchIn = punch.punchOut = 960;
  ASSERT_TRUE(doc.SetRecordSettings(punch));
  QToolButton* record = nullptr;
  for (auto* button : P().Frame().findChildren<QToolButton*>("Record"))
    if (button->isVisible()) record = button;
  ASSERT_NE(record, nullptr) << "the transport bar's Record button";
  ASSERT_FALSE(record->isChecked());
  QTest::qWait(200);  // what the song told the bars before the click has arrived

  QTest::mouseClick(record, Qt::LeftButton);

  EXPECT_TRUE(QTest::qWaitFor([&] { return !record->isChecked(); }, 10000)) << "the button goes up again";
  EXPECT_FALSE(doc.TransportBits() & song::kRecording);
  QTest::qWait(200);  // anything the click posted has arrived
  EXPECT_FALSE(record->isChecked()) << "and stays up";
}

TEST_F(SequencerJourney, MixdownToMp3WritesAFileThatDecodesWithTheTagTheDialogWasGiven) {
  for (const char* tool : {"/usr/bin/mpg123", "/usr/bin/id3v2"})
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not installed";
  ASSERT_TRUE(Open(WriteTune()));
  const std::string target = home.PathOf("mix.mp3");
  // The tag dialog follows the file dialog: its fields as the user types them.
  bool tagged = false;
  QTimer tagger;
  QObject::connect(&tagger, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != "162" || tagged) return;
    const std::pair<const char*, const char*> fields[] = {
        {"1024", "Evening Tune"}, {"1025", "The Players"}, {"1026", "Seven Notes"}, {"1028", "made here"}, {"1027", "2024"}};
    for (const auto& [id, text] : fields) {
      auto* edit = dialog->findChild<QLineEdit*>(id);
      if (!edit) return;
      edit->setText(text);
    }
    tagged = true;
    dialog->accept();
  });
  tagger.start(20);
  FileDialogUser user("MP3", target);

  ASSERT_TRUE(P().Choose(kMixdownCommand));
  ASSERT_TRUE(user.typed) << "the mixdown's file dialog";
  ASSERT_TRUE(tagged) << "the tag dialog";
  ASSERT_TRUE(std::filesystem::exists(target)) << "the MP3 file";
  EXPECT_TRUE(P().boxes.Shown().empty()) << P().boxes.Shown().front().text;

  const std::string decoded = home.PathOf("decoded.wav");
  const comtest::CommandResult decode = comtest::RunCommand("/usr/bin/mpg123 -q -w '" + decoded + "' '" + target + "' 2>&1");
  EXPECT_EQ(decode.exitCode, 0) << decode.output;
  EXPECT_GT(std::filesystem::exists(decoded) ? std::filesystem::file_size(decoded) : 0, 44u * 1000) << "samples came out";
  const comtest::CommandResult tag = comtest::RunCommand("/usr/bin/id3v2 -l '" + target + "' 2>&1");
  EXPECT_EQ(tag.exitCode, 0) << tag.output;
  for (const char* text : {"Evening Tune", "The Players", "Seven Notes", "made here", "2024"})
    EXPECT_NE(tag.output.find(text), std::string::npos) << text << " in\n" << tag.output;
}

TEST_F(SequencerJourney, APlayOnADeviceThatCannotStartTellsTheUserWhy) {
  // The offline device writes into a folder of its own, which goes away while it is closed:
  // its next start fails as a device that cannot open does.
  program.reset();
  const std::filesystem::path folder = home.PathOf("device");
  std::filesystem::create_directory(folder);
  program = std::make_unique<ProgramInProcess>(
      home, testing::ProgramWindows{.sequencer = true, .content = false}, std::vector<std::string>{},
      (folder / "played.wav").string());
  ASSERT_TRUE(program->started);
  ASSERT_TRUE(Open(WriteTune()));
  ASSERT_TRUE(P().Choose(kAudioOnlyDuringPlayCommand)) << "the device opens at each play";
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(folder / "played.wav"); }, 10000));
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(P().boxes.Shown().empty()) << P().boxes.Shown().front().text;

  ASSERT_TRUE(P().Activate());
  QTest::keyClick(P().Frame().windowHandle(), Qt::Key_Space);

  ASSERT_TRUE(QTest::qWaitFor([&] { return !P().boxes.Shown().empty(); }, 10000)) << "a message says why nothing plays";
  EXPECT_EQ(P().boxes.Shown().front().text, "Unable to use audio device");
  EXPECT_FALSE(P().Playing());
}

TEST_F(SequencerJourney, FileExitEndsTheProgramAtOnceAndTheNextStartShowsTheBarsAsTheyWereLeft) {
  // The user hides (or shows) the first of the View menu's transport bars the program has.
  std::uint16_t barCommand = 0;
  for (std::uint16_t command : kTransportBarCommands)
    if (QAction* item = P().MenuItem(command); item && item->isEnabled() && !barCommand) barCommand = command;
  ASSERT_NE(barCommand, 0) << "View offers a transport bar";
  const bool shownBefore = P().MenuItem(barCommand)->isChecked();
  ASSERT_TRUE(P().Choose(barCommand));
  const bool shown = P().MenuItem(barCommand)->isChecked();
  ASSERT_NE(shown, shownBefore) << "the bar came or went";

  // The program ends as its main ends it: its message loop, then the shutdown.
  const ProgramInProcess::Ending ending = P().RunUntilEnded(
      [&] {
        if (P().Choose(kExitCommand)) return;
        ADD_FAILURE() << "File has no Exit";
        QCoreApplication::quit();
      },
      std::chrono::seconds(30));
  ASSERT_GE(ending.loop.count(), 0) << "File > Exit left the program running";
  EXPECT_LT(ending.total, ProgramInProcess::kNoTimeoutWaited)
      << "the loop ended after " << ending.loop.count() << " ms, the program after " << ending.total.count() << " ms";

  program.reset();
  program = std::make_unique<ProgramInProcess>(home, testing::ProgramWindows{.sequencer = true, .content = false});
  ASSERT_TRUE(program->started) << "the program started again";
  QAction* again = P().MenuItem(barCommand);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->isChecked(), shown) << "the bar as it was left";
}

} // namespace
} // namespace app
