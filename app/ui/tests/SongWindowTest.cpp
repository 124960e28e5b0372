// The frame's song window: the frame splitter holding the current song's track view, its
// commands routed through the frame, a song switch moving it to the other song and a closed
// song taking it away.
#include "app/ui/tests/ShownFrame.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/FrameTrackView.h"
#include "views/model/TrackRows.h"
#include "views/model/TrackViewSettings.h"
#include "views/model/tests/ViewsTestSupport.h"
#include "views/ui/CGridBar.h"
#include "views/ui/CTrkBlkView.h"
#include "widgets/CZoomBtn.h"
#include "widgets/CZoomSplitWnd.h"
#include "widgets/FrameSplitter.h"

#include "app/AppStrings.h"
#include "app/CVelmoApp.h"
#include "app/settings/TempFolder.h"
#include "app/ui/dialogs/CMoveBlockDlg.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "engine/ui/AudioFileDialogs.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "pluginhost/ManagerFactory.h"
#include "song/CTrack.h"
#include "views/model/dialogs/RecordSettingsForm.h"
#include "views/ui/dialogs/CPluginEditLink.h"
#include "views/ui/dialogs/CRecPlaySettingsDlg.h"
#include "views/ui/dialogs/CRemoteControlDlg.h"
#include "views/ui/dialogs/JobCommand.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

namespace app {
namespace {

using test::FillSong;
using test::kBlockColour;
using test::kMeasure;
using test::AnswerNextDialog;
using test::ShownFrame;

// The tests build the real frame with ShownFrame and follow a command from the frame's dispatcher
// through the song window to the view, the song or the settings. Drawing is checked by grabbing
// the block pane and reading one pixel. Modal dialogs are answered by a callback queued before the
// command is dispatched, since Dispatch returns after the dialog has closed. The window belongs to
// the current song, so a reference to it is fetched again after each song switch. Saving the
// layout is watched from outside, through the kernel's file notifications.
constexpr std::uint16_t kHorizontalZoomIn = 50050;
constexpr std::uint16_t kVerticalZoomOut = 50053;
constexpr std::uint16_t kImportAudio = 32773;
// A single bit of the audio mode, so it is tested with a mask and not by comparing the whole
// value.
constexpr std::uint32_t kAudioOnlyWhileRunning = 2;

// Qt keeps red in the high byte of the three and COLORREF keeps it in the low one, so the channels
// are put together anew: red 0x20, green 0x40, blue 0x60 become 0x604020. Alpha is dropped.
COLORREF PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return static_cast<COLORREF>(qRed(p)) | static_cast<COLORREF>(qGreen(p)) << 8 |
         static_cast<COLORREF>(qBlue(p)) << 16;
}

/// The colour the song window's block pane shows in the middle of the first track's block.
COLORREF BlockPixel(views::CTrkBlkView& view, song::CVelmoDoc& doc) {
  // Pending layout, scroll and update events are worked off first, so that the grab and the
  // coordinates below belong to the same state of the pane.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const QImage image = view.Pane()->grab().toImage();
  const views::RowSpan band = view.Rows().TrackRowRect(doc.FindTrackPosition(1));
  // The block fills measures 3 and 4, so its middle is the line between them, tick 3 * 3840 =
  // 11520. Content coordinates less the scroll origin give the place in the grabbed image. In a
  // song without that block the pixel is whatever lies behind, which is what the unequal checks
  // count on.
  const int x = view.Pane()->TickToX(3 * kMeasure) - view.Pane()->GetScrollOrigin().x();
  const int y = (band.top + band.bottom) / 2 - view.Pane()->GetScrollOrigin().y();
  return PixelAt(image, x, y);
}

TEST(SongWindow, TheFrameShowsTheCurrentSongsTrackViewWithItsBlocks) {
  ShownFrame shown;
  song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
  FrameTrackView& window = shown.Window();

  EXPECT_EQ(shown.frame->centralWidget(), &window.Splitter());
  EXPECT_EQ(window.Splitter().GetPane(0, 1), &window.View());
  EXPECT_EQ(shown.frame->TrackViews(), &window.Commands());
  EXPECT_TRUE(window.View().isVisible());
  EXPECT_EQ(BlockPixel(window.View(), doc), kBlockColour);
}

TEST(SongWindow, TheViewsCommandsAndTheZoomButtonsRunThroughTheFrame) {
  ShownFrame shown;
  views::CTrkBlkView& view = shown.Window().View();
  CommandDispatcher& commands = shown.frame->Commands();

  EXPECT_TRUE(commands.State(kHorizontalZoomIn).enabled);
  const std::uint16_t zoomX = view.ZoomXValue();
  EXPECT_TRUE(commands.Dispatch(kHorizontalZoomIn));
  // The two zoom values run in opposite directions: the horizontal one is ticks to a pixel, so
  // zooming in makes it smaller, while the vertical one gets smaller on zooming out.
  EXPECT_LT(view.ZoomXValue(), zoomX);

  const std::uint8_t zoomY = view.ZoomYValue();
  EXPECT_TRUE(commands.Dispatch(kVerticalZoomOut));
  EXPECT_LT(view.ZoomYValue(), zoomY);

  // Zoomed in to one tick a pixel, the splitter's zoom-in button is disabled; its zoom-out
  // button zooms out again and enables it.
  widgets::CZoomSplitWnd& splitter = shown.Window().Splitter();
  // The limit of 64 steps lets a zoom command that has stopped working fail at the check below
  // instead of looping for ever.
  for (int step = 0; step < 64 && view.ZoomXValue() > 1; ++step) commands.Dispatch(kHorizontalZoomIn);
  ASSERT_EQ(view.ZoomXValue(), 1);
  widgets::CZoomBtn* zoomIn = splitter.ZoomButton(widgets::kZoomInHorizontal);
  widgets::CZoomBtn* zoomOut = splitter.ZoomButton(widgets::kZoomOutHorizontal);
  ASSERT_TRUE(zoomIn && zoomOut);
  EXPECT_FALSE(zoomIn->isEnabled());
  // A real click on the splitter's button, not a command, so the way from the button to the view
  // is covered too. The zoom-in button must come back to life by itself.
  QTest::mouseClick(zoomOut, Qt::LeftButton);
  EXPECT_GT(view.ZoomXValue(), 1);
  EXPECT_TRUE(zoomIn->isEnabled());
}

TEST(SongWindow, TheGridBarsChoiceReachesTheView) {
  ShownFrame shown;
  views::CTrkBlkView& view = shown.Window().View();
  views::CGridBar* bar = shown.frame->GridBar();
  ASSERT_NE(bar, nullptr);
  const std::uint32_t before = view.Pane()->GridCode();
  QComboBox* values = bar->ValueList();
  // Any entry other than the current one, since picking the same entry again would leave the grid
  // code unchanged and prove nothing.
  const int other = values->currentIndex() == 0 ? 1 : 0;
  values->setCurrentIndex(other);
  // QComboBox sends activated() when a user picks an entry and not for setCurrentIndex, so the
  // test sends it by hand.
  emit values->activated(other);
  EXPECT_NE(view.Pane()->GridCode(), before);
  EXPECT_EQ(view.Pane()->GridCode(), bar->GetGridValue());
}

TEST(SongWindow, ThePencilDrawsTheCurveShapeAndSpacingOfTheIntervalBar) {
  ShownFrame shown;
  const views::ITrackViewFrame& frame = shown.Window();
  ASSERT_TRUE(shown.frame->Commands().Dispatch(33102));  // the third curve shape
  // Curve shapes count from 0, so the third one is 2.
  EXPECT_EQ(frame.CurveType(), 2);
  EXPECT_EQ(frame.IntervalValue(), shown.frame->GetIntervalValue());
  EXPECT_GT(frame.IntervalValue(), 0);
}

TEST(SongWindow, ASongSwitchMovesTheWindowToTheOtherSongAndClosingItsSongTakesItAway) {
  // The first song gets a track but no block, so the colour at the block's place tells which of
  // the two songs is being drawn.
  ShownFrame shown([](song::CVelmoDoc& doc) { views::test::MakeTracks(doc, 1); });
  CVelmoApp& velmo = shown.velmo;
  song::CVelmoDoc* first = velmo.CurrentDocument();
  song::CVelmoDoc* second = velmo.CreateSongDocument();
  ASSERT_NE(second, nullptr);
  FillSong(*second);
  EXPECT_NE(BlockPixel(shown.Window().View(), *first), kBlockColour);

  velmo.SetCurrentDocument(second);
  // Fetched after the switch, as the window of the song before is gone by then. For the same
  // reason `window` is not used once the second song has closed.
  FrameTrackView& window = shown.Window();
  EXPECT_EQ(shown.frame->centralWidget(), &window.Splitter());
  EXPECT_EQ(shown.frame->TrackViews(), &window.Commands());
  // One view, not two: the switch must take the old window away and not just cover it.
  EXPECT_EQ(shown.TrackViewCount(), 1);
  EXPECT_EQ(BlockPixel(window.View(), *second), kBlockColour);

  // The second song closes: the first becomes current again and the frame shows it.
  velmo.CloseSong(second);
  ASSERT_EQ(velmo.CurrentDocument(), first);
  EXPECT_EQ(shown.TrackViewCount(), 1);
  EXPECT_NE(BlockPixel(shown.Window().View(), *first), kBlockColour);

  // Without a song the frame shows no window and the views' commands are disabled.
  velmo.SetCurrentDocument(nullptr);
  EXPECT_EQ(shown.frame->SongWindow(), nullptr);
  EXPECT_EQ(shown.frame->TrackViews(), nullptr);
  EXPECT_EQ(shown.TrackViewCount(), 0);
  EXPECT_FALSE(shown.frame->Commands().State(kHorizontalZoomIn).enabled);
}

/// Counts the times the user's store file in `folder` is replaced (a finished file renamed
/// over it) from construction on.
class StoreReplacements {
 public:
  // Non-blocking, so that Count can read until nothing is left without waiting for an event that
  // may not come.
  explicit StoreReplacements(const std::string& folder) : m_fd(::inotify_init1(IN_NONBLOCK)) {
    // The temporary file's move away is watched too: the kernel folds identical events in a
    // row into one, and a move to the store file always follows a move from another name.
    m_watching = m_fd >= 0 && ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO) >= 0;
  }
  ~StoreReplacements() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // A copy would close the same descriptor a second time.
  StoreReplacements(const StoreReplacements&) = delete;
  StoreReplacements& operator=(const StoreReplacements&) = delete;

  // To be asked before Count is relied on: with no watch in place Count returns 0, which looks the
  // same as a file that was not replaced.
  bool Watching() const { return m_watching; }
  // Drains what has queued up since the last call and adds it to a running total, so calling it
  // again does not count a replacement twice.
  int Count() {
    // The bytes are read as inotify_event records, so the buffer needs that type's alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // The name field is there when `len` is not 0, so that is tested first. The string view
        // ends at the first zero byte, which drops the padding after the name. The temporary
        // file's moves fail the test on mask or name.
        if ((event->mask & IN_MOVED_TO) && event->len && std::string_view(event->name) == "user.reg") ++m_count;
        // Records differ in size: a 16-byte header and then the padded name. "user.reg" with its
        // zero byte is padded to 16, so that record takes 32 bytes. A read returns whole records,
        // so `at` ends exactly at `got`.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return m_count;
  }

 private:
  int m_fd;
  bool m_watching = false;
  int m_count = 0;
};

TEST(SongWindow, TheWindowThatGoesSavesItsWholeLayoutInOneReplacementOfTheStoreFile) {
  ShownFrame shown;
  // The store holds other widths for the first two columns than the window shows (another
  // copy of the program wrote them): the layout the window saves differs in two values.
  registry::Profile profile;
  for (const char* key : {"Parameter Width0", "Parameter Width1"})
    ASSERT_TRUE(profile.WriteProfileInt(views::kTrackViewSection, key, 3));
  // Set up after the two writes above, so the test's own changes to the store are not counted.
  StoreReplacements replacements(shown.home.Folder());
  ASSERT_TRUE(replacements.Watching());

  shown.velmo.SetCurrentDocument(nullptr);
  ASSERT_EQ(shown.frame->SongWindow(), nullptr);

  // Another program reading the store sees the old layout or the new one, never a part.
  EXPECT_EQ(replacements.Count(), 1);
  registry::ResetStore();
  // The fallback is 3 as well, so a value missing from the store fails the check just like one
  // that was not overwritten.
  for (const char* key : {"Parameter Width0", "Parameter Width1"})
    EXPECT_NE(profile.GetProfileInt(views::kTrackViewSection, key, 3), 3u) << key;
}

TEST(SongWindow, ImportAudioChoosesThroughTheImportDialogWithTheAudioModeRestoredAfterwards) {
  ShownFrame shown;
  song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
  const song::Position empty = doc.FindTrackPosition(2);
  doc.SetCurrentTrack(empty);
  const std::filesystem::path wave = std::filesystem::path(shown.home.Folder()) / "take.wav";
  audiofiles::testing::WriteTestWave(wave, audiofiles::MakeWaveFormat(1, 1, 22050, 16), std::vector<float>(2205, 0.25f));
  // Audio off (the song has no engine here), only the bit the dialog clears while open.
  shown.velmo.Settings().audioMode = kAudioOnlyWhileRunning;

  // Filled in while the dialog is open and checked after Dispatch has returned, when the dialog is
  // no longer there to ask.
  struct Seen {
    bool dialog = false;
    QString title, info;
    std::uint32_t modeWhileOpen = 0;
  } seen;
  // The timer fires inside the dialog's own event loop, which starts during Dispatch below. Set up
  // after Dispatch it would come too late.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<engineui::CImportWaveDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "the import dialog is the chooser";
    seen.dialog = true;
    seen.title = dialog->windowTitle();
    seen.modeWhileOpen = shown.velmo.Settings().audioMode;
    // Tells the dialog about the file as a click in its list would, so that the format label is
    // filled in before it is read.
    dialog->OnFileNameChange(QString::fromStdString(wave.string()));
    seen.info = dialog->findChild<QLabel*>("1058")->text();
    dialog->selectFile(QString::fromStdString(wave.string()));
    // QFileDialog makes accept() protected, while it is public in QDialog. The call goes through
    // the base class and, being virtual, still runs the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();  // the file dialog's OK, as its button runs it
  });
  ASSERT_TRUE(shown.frame->Commands().Dispatch(kImportAudio));

  ASSERT_TRUE(seen.dialog);
  EXPECT_EQ(seen.title, "Import Audio");
  EXPECT_EQ(seen.info, "22.050kHz\n16bit\nMono");
  EXPECT_EQ(seen.modeWhileOpen & kAudioOnlyWhileRunning, 0u) << "cleared so that the preview can sound";
  // The bit must be back after the dialog, or a preview would leave the user's audio mode changed.
  EXPECT_EQ(shown.velmo.Settings().audioMode & kAudioOnlyWhileRunning, kAudioOnlyWhileRunning) << "and back";
  EXPECT_EQ(doc.GetTrackBlockCount(empty), 1u) << "the chosen file became a block on the current track";
}

TEST(SongWindow, TheTrackViewsMessagesCarryTheProgramsTitle) {
  ShownFrame shown;
  sys::FakeMessageBoxService boxes;
  // Declared after `boxes`, so the fake is taken out of service before it is destroyed.
  sys::ScopedMessageBoxService installed{boxes};
  shown.Window().View().ImportAudioFiles({L"/nonexistent/take.wav"}, 0, nullptr);
  const std::vector<sys::MessageBoxRequest> shownBoxes = boxes.Shown();
  // Must stop the test when no box was shown, since front() on an empty vector is undefined.
  ASSERT_EQ(shownBoxes.size(), 1u) << "the unreadable file";
  EXPECT_EQ(shownBoxes.front().caption, AppTitle());
}

TEST(SongWindow, ACancelledImportDialogImportsNothing) {
  ShownFrame shown;
  song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
  const song::Position empty = doc.FindTrackPosition(2);
  doc.SetCurrentTrack(empty);
  // Answers whatever modal dialog is open, without asking for its type; with none open the cast
  // gives null and nothing happens.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  ASSERT_TRUE(shown.frame->Commands().Dispatch(kImportAudio));
  EXPECT_EQ(doc.GetTrackBlockCount(empty), 0u);
}

TEST(SongWindow, TheSettingsDialogsHandTheirSettingsToTheSongAndTheApplication) {
  ShownFrame shown;
  song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
  // An emptied folder field is not stored as empty: both the song and the settings are expected to
  // hold the default recordings folder.
  AnswerNextDialog<views::CRecPlaySettingsDlg>([](views::CRecPlaySettingsDlg& dialog) { dialog.Folder()->clear(); });
  EXPECT_TRUE(shown.frame->Commands().Dispatch(32799));
  EXPECT_EQ(doc.Player().record.audioFolder, std::filesystem::path(views::DefaultRecordingsFolder()).wstring());
  EXPECT_EQ(shown.velmo.Settings().recPlay.folder, views::DefaultRecordingsFolder());

  AnswerNextDialog<views::CRemoteControlDlg>([](views::CRemoteControlDlg& dialog) {
    dialog.Channels()->setCurrentIndex(4);
    // The check box says "disable", the song's field says "on", so clearing the box must give 1.
    dialog.DisableCheck()->setChecked(false);
  });
  EXPECT_TRUE(shown.frame->Commands().Dispatch(32801));
  EXPECT_EQ(shown.velmo.Settings().remote.channel, 4u);
  EXPECT_EQ(doc.Player().remote.channel, 4u);
  EXPECT_EQ(doc.Player().remote.on, 1u);
}

/// The start of the first block of track 1.
std::int32_t FirstBlockStart(song::CVelmoDoc& doc) {
  const song::Position track = doc.FindTrackPosition(1);
  song::SongBlockInfo info;
  EXPECT_TRUE(doc.GetBlockInfo(track, doc.Tracks().GetAt(track)->Blocks().GetHeadPosition(), info));
  return info.start;
}

TEST(SongWindow, MoveBlockMovesTheSelectionAsItsDialogSays) {
  pluginhost::ScopedManagerFactory managers;  // the dialog's position fields need the song's player
  ShownFrame shown;
  song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
  constexpr std::uint16_t kMoveBlock = 32785;
  // Asked before and after the selection, which shows that the command's state follows the song
  // and is not fixed when the frame is built.
  EXPECT_FALSE(shown.frame->Commands().State(kMoveBlock).enabled) << "no block selected";
  const song::Position track = doc.FindTrackPosition(1);
  doc.SelectBlock(track, doc.Tracks().GetAt(track)->Blocks().GetHeadPosition());
  EXPECT_TRUE(shown.frame->Commands().State(kMoveBlock).enabled);

  AnswerNextDialog<CMoveBlockDlg>([](CMoveBlockDlg& dialog) {
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("1027")->isEnabled()) << "absolute at first";
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("1024")->isEnabled());
    // Switches from an absolute target to a relative one. The distance field is disabled until
    // then, so the click comes before the text is set.
    dialog.findChild<QRadioButton*>("1015")->click();
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("1024")->isEnabled());
    dialog.findChild<QLineEdit*>("1027")->setText("-960");
  });
  EXPECT_TRUE(shown.frame->Commands().Dispatch(kMoveBlock));
  // 7680 - 960 = 6720: the distance is in ticks and may be negative, here one quarter note
  // earlier.
  EXPECT_EQ(FirstBlockStart(doc), 2 * kMeasure - 960);
  std::string step;
  EXPECT_TRUE(doc.GetUndoName(step));
  EXPECT_EQ(step, "Move Block");

  // No radio button is clicked here: the new dialog opens with the absolute fields in force again,
  // whatever the last one was set to. The block moved before is still selected, so the command
  // applies to it.
  AnswerNextDialog<CMoveBlockDlg>([](CMoveBlockDlg& dialog) {
    dialog.findChild<QLineEdit*>("1024")->setText("5");  // measure 5, beat 1, tick 0
    dialog.findChild<QLineEdit*>("1025")->setText("1");
    dialog.findChild<QLineEdit*>("1026")->setText("0");
  });
  shown.frame->Commands().Dispatch(kMoveBlock);
  // Measures count from 1, so measure 5 starts at 4 * 3840 = 15360, independent of the 6720 where
  // the block was.
  EXPECT_EQ(FirstBlockStart(doc), 4 * kMeasure);

  // Measure 9 would put the block at 8 * 3840 = 30720, far from where it is, so a cancelled dialog
  // that still moved it could not go unnoticed.
  AnswerNextDialog<CMoveBlockDlg>([](CMoveBlockDlg& dialog) { dialog.findChild<QLineEdit*>("1024")->setText("9"); },
                                  false);
  shown.frame->Commands().Dispatch(kMoveBlock);
  EXPECT_EQ(FirstBlockStart(doc), 4 * kMeasure) << "cancelled";
}

TEST(SongWindow, TheFrameGivesThePluginJobsWhatTheyNeed) {
  ShownFrame shown;
  views::JobLinkContext context;
  // The window fills the context in, and the pointers checked below refer to objects the frame's
  // application holds, the current song and its audio files among them.
  ASSERT_TRUE(shown.Window().FillJobContext(context));
  EXPECT_EQ(context.song, shown.velmo.CurrentDocument());
  EXPECT_NE(context.preview, nullptr);
  EXPECT_NE(context.app, nullptr);
  EXPECT_EQ(context.audioFiles, &shown.velmo.AudioFiles());
  EXPECT_EQ(context.tempFolder, GetTempFolder());
  // An index past the end of the plug-in list has to give an empty string, not a read outside the
  // list.
  EXPECT_EQ(shown.Window().JobPluginClsid(views::kCmdFirstMidiJob + 200), "") << "no plug-in has that index";
}

} // namespace
} // namespace app
