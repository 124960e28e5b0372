// The mixdown dialogs: the range and format checks and the file names of the file dialog, and
// the progress dialog on a fake song session and a hand-moved clock: converting past the
// range's end, Cancel writing nothing, a failed start, and the temporary file always gone.
#include "engine/ui/CMixDownDlg.h"
#include "engine/ui/CMixDownProgressDlg.h"

#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/CVelmoDoc.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <fstream>

namespace engineui {
namespace {

// Two halves of a mixdown are tested apart: choosing what to write, and recording and converting
// it. The first test fills in the file dialog, accepts it and reads back ticks, paths and format,
// taking a measure as 3840 ticks. The second runs the progress dialog on a fake session whose
// position follows a manual clock, so no real time passes. The session logs its steps and writes
// small real files, which lets the test check what is left in the folder.
constexpr std::int32_t kMeasure = 3840;

TEST(CMixDownDlg, RangeFormatAndFileNames) {
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    int format;
    const char* name;
    bool closed;
    UINT message;
  };
  // Measures count from 1 and the end is exclusive: "1" to "3" is ticks 0 to 7680, and "3" to "3"
  // holds nothing. The format is an index into the list, where -1 leaves the box without a
  // selection.
  const Case cases[] = {
      {"measures 1 to 3", "1", "3", CMixDownDlg::kDefaultFormat, "take.wav", true, 0},
      {"another extension still writes .wav", "2", "4", 24, "take.aif", true, 0},
      {"an empty range", "3", "3", CMixDownDlg::kDefaultFormat, "take.wav", false, kStrInvalidRange},
      {"no format", "1", "3", -1, "take.wav", false, kStrPleaseSelectFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sys::test::TestFolder folder;
    // The obvious temporary name is taken beforehand, which forces the dialog to find another.
    std::ofstream(folder.Path() + "/take.mix") << "taken";
    song::CVelmoDoc doc;
    sys::FakeMessageBoxService boxes;
    sys::ScopedMessageBoxService installed(boxes);
    CMixDownDlg dialog(doc);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1024")->text(), "1");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1025")->text(), "2") << "the measure after the song's end";
    EXPECT_EQ(dialog.findChild<QComboBox*>("1055")->currentText(), "16 bit  - 44.100 kHz");
    dialog.setDirectory(QString::fromStdString(folder.Path()));
    dialog.selectFile(c.name);
    dialog.findChild<QLineEdit*>("1024")->setText(c.start);
    dialog.findChild<QLineEdit*>("1025")->setText(c.end);
    dialog.findChild<QComboBox*>("1055")->setCurrentIndex(c.format);
    // open() shows the dialog without blocking, so visibility after accept() tells whether it was
    // closed or refused.
    dialog.open();
    dialog.accept();
    EXPECT_EQ(!dialog.isVisible(), c.closed);
    ASSERT_EQ(boxes.Shown().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.Shown()[0].stringId, c.message);
      // A refused dialog has no result to read, and format -1 must not reach the index into
      // ExportFormats() below.
      continue;
    }
    EXPECT_EQ(dialog.StartTick(), (std::stoi(c.start) - 1) * kMeasure);
    EXPECT_EQ(dialog.EndTick(), (std::stoi(c.end) - 1) * kMeasure);
    EXPECT_EQ(dialog.TargetPath(), std::filesystem::path(folder.Path()) / "take.wav");
    EXPECT_EQ(dialog.TempPath().parent_path(), std::filesystem::path(folder.Path()));
    EXPECT_EQ(dialog.TempPath().extension(), ".mix");
    EXPECT_NE(dialog.TempPath().filename(), "take.mix") << "a free name beside the taken one";
    EXPECT_EQ(dialog.Format(), ExportFormats()[std::size_t(c.format)]);
  }
}

/// A song session that plays by the clock: 960 ticks per 250 ms.
struct FakeSession : MixdownSession {
  // The clock is shared with the dialog's timer, so one Advance moves both the song and the
  // polling.
  timers::ManualClock& clock;
  bool beginSucceeds = true;
  /// The song stops by itself this many ms after the start (0: never).
  std::int64_t endsAfterMs = 0;
  std::int32_t start = 0;
  std::vector<std::string> steps;
  explicit FakeSession(timers::ManualClock& c) : clock(c) {}
  bool Begin(std::int32_t startTick, const std::filesystem::path& temp) override {
    steps.push_back("begin");
    if (!beginSucceeds) return false;
    start = startTick;
    // A real file is written so that its later absence proves it was removed. A failed start
    // returns before this.
    std::ofstream(temp) << "recording";
    return true;
  }
  // The position moves in whole steps of 250 ms and counts from the clock's zero, so Begin is
  // expected at time 0. Starting at 3840, 2000 ms gives 3840 + 8 * 960 = 11520, the end of measure
  // 3.
  std::int32_t Position() const override { return start + std::int32_t(clock.Now() / 250 * 960); }
  bool Ended() override { return endsAfterMs && clock.Now() >= endsAfterMs; }
  void End() override { steps.push_back("end"); }
  int Convert(const std::filesystem::path& temp, const std::filesystem::path& target, const ExportFormat& format) override {
    steps.push_back("convert " + temp.filename().string() + " " + target.filename().string() + " " +
                    std::to_string(format.bits));
    std::ofstream(target) << "mixed";
    return 0;
  }
};

TEST(CMixDownProgressDlg, ConvertsPastTheEndAndCancelWritesNothing) {
  struct Case {
    const char* what;
    bool beginSucceeds;
    std::int64_t songEndsAfterMs;  // 0: plays on
    int cancelAfterMs;  // 0: let it run
    std::vector<std::string> steps;
    int result;
    bool target;
  };
  // In the second row the clock stops at 1000 ms, where the position is only 7680 of 11520, so the
  // conversion can come only from Ended(). A failed start expects no "end", as nothing was begun.
  const Case cases[] = {
      {"runs to the end", true, 0, 0, {"begin", "end", "convert take.mix take.wav 24"}, QDialog::Accepted, true},
      {"the song ends before the range", true, 500, 0, {"begin", "end", "convert take.mix take.wav 24"}, QDialog::Accepted, true},
      {"cancelled while recording", true, 0, 500, {"begin", "end"}, QDialog::Rejected, false},
      {"a start that fails", false, 0, 0, {"begin"}, QDialog::Rejected, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sys::test::TestFolder folder;
    timers::ManualClock clock;
    FakeSession session(clock);
    session.beginSucceeds = c.beginSucceeds;
    session.endsAfterMs = c.songEndsAfterMs;
    const std::filesystem::path temp = std::filesystem::path(folder.Path()) / "take.mix";
    const std::filesystem::path target = std::filesystem::path(folder.Path()) / "take.wav";
    {
      // The dialog lives in an inner scope so that it is destroyed before the folder is checked.
      CMixDownProgressDlg dialog(session, {kMeasure, 3 * kMeasure, temp, target, {24, false, 48000}, {}},
                                 std::make_unique<timers::ManualTimer>(clock));
      dialog.open();
      EXPECT_EQ(dialog.Start(), c.beginSucceeds);
      if (!c.beginSucceeds) dialog.reject();
      if (c.cancelAfterMs) {
        clock.Advance(c.cancelAfterMs);
        // At 500 ms the recording is well short of its 2 s, so reject() interrupts a running
        // session.
        EXPECT_TRUE(dialog.Recording());
        dialog.reject();
      }
      // The range's end is 2 s away: a song that ends first must not be waited for.
      clock.Advance(c.songEndsAfterMs ? 1000 : 5000);
      EXPECT_EQ(dialog.result(), c.result);
      // The clock has moved on since any cancel, so a timer still running afterwards would show up
      // as extra steps.
      EXPECT_EQ(session.steps, c.steps);
    }
    EXPECT_FALSE(std::filesystem::exists(temp)) << "the recording never stays";
    EXPECT_EQ(std::filesystem::exists(target), c.target);
  }
}

} // namespace
} // namespace engineui
