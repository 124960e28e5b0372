// The audio import and export dialogs: the export rows and the row preselected from the
// source, OK without a row, the import dialog's format text, its refusal of other files, the
// audition on a hand-moved clock, and the audio mode switched off and back.
#include "engine/ui/AudioFileDialogs.h"

#include "audiofiles/WaveFormat.h"
#include "platform/sys/tests/TestFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <fstream>

namespace engineui {
namespace {

/// A wave file of `format` with a few silent frames.
std::string AudioFileDialogsWriteWave(const std::string& folder, const char* name, const audiofiles::WaveFormat& format) {
  const std::string path = folder + "/" + name;
  // Eight frames: a 16-bit stereo format has 4 bytes per frame and gives 32 bytes of data. The
  // header needs this size, so it is worked out first.
  const std::uint32_t bytes = format.blockAlign * 8u;
  const auto header = audiofiles::BuildWaveHeader(format, bytes);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
  out.write(std::string(bytes, '\0').data(), bytes);
  return path;
}

std::string WriteText(const std::string& folder, const char* name) {
  const std::string path = folder + "/" + name;
  // The text begins with the RIFF mark but has no valid header behind it, so a check of the first
  // four bytes alone would not reject it.
  std::ofstream(path) << "RIFF but not really a wave file";
  return path;
}

TEST(CExportWaveDlg, RowsAndThePreselectedRow) {
  // An assertion, since the lines below index the list up to 24, its last row.
  ASSERT_EQ(ExportFormats().size(), 25u);
  EXPECT_EQ(ExportFormatText(ExportFormats()[0]), "8 bit  - 11.025 kHz");
  EXPECT_EQ(ExportFormatText(ExportFormats()[17]), "32 bit Int - 44.100 kHz");
  EXPECT_EQ(ExportFormatText(ExportFormats()[24]), "32 bit Float - 96.000 kHz");
  sys::test::TestFolder folder;
  struct Case {
    const char* what;
    std::string source;
    QString row;
  };
  // Building the table writes the source files, so they exist before the first dialog is
  // constructed on one.
  const Case cases[] = {
      {"16-bit 44100 Hz", AudioFileDialogsWriteWave(folder.Path(), "a.wav", audiofiles::MakeWaveFormat(1, 2, 44100, 16)),
       "16 bit  - 44.100 kHz"},
      {"32-bit float 96000 Hz", AudioFileDialogsWriteWave(folder.Path(), "b.wav", audiofiles::MakeWaveFormat(3, 1, 96000, 32)),
       "32 bit Float - 96.000 kHz"},
      {"an unreadable source", WriteText(folder.Path(), "c.wav"), ""},
      {"no source", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The dialog takes the source path in its constructor, and the row is already chosen by the
    // time the combo box is read.
    CExportWaveDlg dialog(QString::fromStdString(c.source));
    // An empty text means that no row is selected, which is expected for both the unreadable and
    // the absent source.
    EXPECT_EQ(dialog.findChild<QComboBox*>("1055")->currentText(), c.row);
    // This button is checked in all four cases, the mono source included, so the channel choice
    // does not follow the source.
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("1014")->isChecked());
  }
}

TEST(CExportWaveDlg, OkNeedsARowAndKeepsTheChoice) {
  sys::test::TestFolder folder;
  // The source is 24-bit at 48 kHz, which decides the preselected row and so the values expected
  // after the second OK.
  CExportWaveDlg dialog(QString::fromStdString(AudioFileDialogsWriteWave(folder.Path(), "a.wav", audiofiles::MakeWaveFormat(1, 2, 48000, 24))));
  dialog.setDirectory(QString::fromStdString(folder.Path()));
  dialog.selectFile("out.wav");
  // Opened without blocking, so the test can call accept itself and see from isVisible whether the
  // dialog closed.
  dialog.open();
  auto& formats = *dialog.findChild<QComboBox*>("1055");
  const int preselected = formats.currentIndex();
  // Index -1 clears the selection, which leaves OK without a format to take.
  formats.setCurrentIndex(-1);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible()) << "no row keeps it open";
  // The refused OK has not stored a choice.
  EXPECT_EQ(dialog.Bits(), CExportWaveDlg::kNoBits);
  formats.setCurrentIndex(preselected);
  // The other channel button, which makes Channels() return 1 below.
  dialog.findChild<QRadioButton*>("1015")->setChecked(true);
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Bits(), 24);
  EXPECT_FALSE(dialog.IsFloat());
  EXPECT_EQ(dialog.Rate(), 48000u);
  EXPECT_EQ(dialog.Channels(), 1);
}

// The application's side of the import dialog: an audio mode, a preview player and a clock, with
// counters for what the dialog asks of them. The callbacks capture the rig by pointer, so a rig
// has to outlive its dialog.
struct ImportRig {
  timers::ManualClock clock;
  bool audioFlag = true;
  int toggles = 0;
  std::vector<QString> previews;
  int stops = 0;
  bool playing = true;
  ImportWaveContext Context() {
    // The members are filled in order: audio mode query, mode switch, preview start, preview stop,
    // playing query and timer factory. The timers run on the rig's clock, so time passes only when
    // a test advances it.
    return {[this] { return audioFlag; },
            [this] {
              ++toggles;
              audioFlag = !audioFlag;
            },
            [this](const QString& path) {
              previews.push_back(path);
              return true;
            },
            [this] { ++stops; },
            [this] { return playing; },
            [this] { return std::make_unique<timers::ManualTimer>(clock); }};
  }
};

TEST(CImportWaveDlg, ShowsTheFormatOrRefusesTheFile) {
  sys::test::TestFolder folder;
  struct Case {
    const char* what;
    std::string path;
    QString info;
    bool audition;
  };
  const Case cases[] = {
      {"a stereo wave", AudioFileDialogsWriteWave(folder.Path(), "s.wav", audiofiles::MakeWaveFormat(1, 2, 44100, 16)),
       "44.100kHz\n16bit\nStereo", true},
      {"a mono wave", AudioFileDialogsWriteWave(folder.Path(), "m.wav", audiofiles::MakeWaveFormat(1, 1, 22050, 8)),
       "22.050kHz\n8bit\nMono", true},
      {"not a wave file", WriteText(folder.Path(), "t.wav"), "The file format is not supported", false},
      {"no file", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImportRig rig;
    CImportWaveDlg dialog(rig.Context());
    // Called directly with the path, so no file has to be picked in the dialog's list.
    dialog.OnFileNameChange(QString::fromStdString(c.path));
    EXPECT_EQ(dialog.findChild<QLabel*>("1058")->text(), c.info);
    // Audition is offered exactly for the two files whose format could be read.
    EXPECT_EQ(dialog.findChild<QPushButton*>("1056")->isEnabled(), c.audition);
  }
}

TEST(CImportWaveDlg, AuditionRunsWhileThePreviewPlaysAndTheAudioModeComesBack) {
  sys::test::TestFolder folder;
  const QString wave = QString::fromStdString(AudioFileDialogsWriteWave(folder.Path(), "s.wav", audiofiles::MakeWaveFormat(1, 2, 44100, 16)));
  ImportRig rig;
  {
    // The inner scope ends the dialog's life before the last checks, which look at what its
    // destruction does.
    CImportWaveDlg dialog(rig.Context());
    EXPECT_EQ(rig.toggles, 1);
    EXPECT_FALSE(rig.audioFlag) << "switched off while the dialog is open";
    dialog.OnFileNameChange(wave);
    auto& audition = *dialog.findChild<QPushButton*>("1056");
    audition.click();
    EXPECT_EQ(rig.previews, (std::vector<QString>{wave}));
    EXPECT_EQ(audition.text(), "Stop");
    // The rig still reports playing, so the ticks of this stretch leave the preview running.
    rig.clock.Advance(450);
    EXPECT_TRUE(dialog.Previewing());
    // The end of playback is not signalled; the dialog finds out by asking at a later timer tick,
    // which comes within the next 100.
    rig.playing = false;
    rig.clock.Advance(100);
    EXPECT_FALSE(dialog.Previewing());
    // A preview that ended by itself is stopped as well, so the count rises without a press.
    EXPECT_EQ(rig.stops, 1);
    EXPECT_EQ(audition.text(), "Audition");
    // The rig still reports that nothing plays, but the clock does not move between the presses,
    // so no tick ends this preview before the second press does.
    audition.click();
    audition.click();  // a running preview stops at the press
    EXPECT_EQ(rig.stops, 2);
    // A third preview is left running for the destructor to stop.
    audition.click();
  }
  EXPECT_EQ(rig.stops, 3) << "closing stops the preview";
  EXPECT_EQ(rig.toggles, 2);
  EXPECT_TRUE(rig.audioFlag) << "the audio mode is back";

  ImportRig off;
  // Set before the dialog is made, since it reads the mode when it opens.
  off.audioFlag = false;
  { CImportWaveDlg dialog(off.Context()); }
  EXPECT_EQ(off.toggles, 0) << "a mode that was off stays off";
}

} // namespace
} // namespace engineui
