// The settings dialogs the frame opens: Record/Playback Settings, Remote Control and the ID3
// tag of the mixdown.
#include "views/ui/dialogs/CId3TagDlg.h"
#include "views/ui/dialogs/CRecPlaySettingsDlg.h"
#include "views/ui/dialogs/CRemoteControlDlg.h"

#include "app/CVelmoApp.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"
#include "views/model/dialogs/RecordSettingsForm.h"
#include "widgets/UpDownControl.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace views::test {
namespace {

// ---- Record/Playback Settings ---------------------------------------------------------------

class RecPlaySettingsDlgTest : public ::testing::Test {
 protected:
  // `song` may be null. The dialog gets the address of `appCopy`, so after OK a test reads the
  // application's side there and the song's side from `doc`.
  std::unique_ptr<CRecPlaySettingsDlg> Open(song::CVelmoDoc* song) {
    return std::make_unique<CRecPlaySettingsDlg>(
        RecPlayContext{song, [this] { return &player; }, &appCopy, DefaultRecordingsFolder()});
  }
  app::UpDownControl* Spin(CRecPlaySettingsDlg& dialog, const char* id) {
    return dialog.findChild<app::UpDownControl*>(id);
  }

  registry::testing::TestHome home;
  // The player is built on the document and the document on the services, so they are declared in
  // that order and destroyed in reverse.
  song::test::FakeSongServices services;
  song::CVelmoDoc doc{&services};
  pluginhost::CPluginManager player{&doc, 0};
  RecordPlaySettings appCopy;
};

// In the source "\\\\" is two backslashes, and both have to go. An empty field is replaced by the
// default folder before it is stored, so neither side keeps an empty string.
TEST_F(RecPlaySettingsDlgTest, TheFolderIsStoredWithoutTrailingBackslashesAndEmptyIsTheRecordingsFolder) {
  struct Case {
    const char* typed;
    std::string stored;
  } cases[] = {{"/music/takes\\\\", "/music/takes"}, {"", DefaultRecordingsFolder()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto dialog = Open(&doc);
    dialog->Folder()->setText(c.typed);
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The song keeps the folder as a wide string and the application's copy as a narrow one; both
    // must name the same folder.
    EXPECT_EQ(doc.Player().record.audioFolder, std::filesystem::path(c.stored).wstring());
    EXPECT_EQ(appCopy.folder, c.stored);
  }
  EXPECT_TRUE(std::filesystem::is_directory(DefaultRecordingsFolder())) << "made for the recorder";
}

TEST_F(RecPlaySettingsDlgTest, ThePunchPointsStayOrdered) {
  appCopy.type = 2;
  song::RecordSettings record;
  record.punchIn = 0;
  record.punchOut = 3840;
  ASSERT_TRUE(doc.SetRecordSettings(record));
  auto dialog = Open(&doc);
  EXPECT_TRUE(dialog->findChild<QLineEdit*>("1024")->isEnabled()) << "Punch In/Out";
  // Punch in two measures up: past punch out, which moves along.
  Spin(*dialog, "1040")->Step(-1);
  // Step(-1) moves the field up and Step(+1) moves it down. A measure is 3840 ticks here, so two
  // steps up from 0 give 7680, beyond the punch out at 3840.
  Spin(*dialog, "1040")->Step(-1);
  // Pending events run before the points are read, so a correction that is posted instead of made
  // within the step is counted too.
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->Punch(0), 7680);
  EXPECT_EQ(dialog->Punch(1), 7680);
  // Punch out a measure down: below punch in, which moves along.
  Spin(*dialog, "1043")->Step(+1);
  QCoreApplication::processEvents();
  // 7680 less one measure is 3840, which is below the punch in at 7680 and so pulls it down as
  // well.
  EXPECT_EQ(dialog->Punch(1), 3840);
  EXPECT_EQ(dialog->Punch(0), 3840);
  dialog->accept();
  EXPECT_EQ(doc.Player().record.punchIn, 3840);
  EXPECT_EQ(doc.Player().record.punchOut, 3840);
  EXPECT_EQ(doc.Player().record.type, 2u);
}

TEST_F(RecPlaySettingsDlgTest, TheModesEnableTheirControlsAndOkHandsEverythingOver) {
  // Mode and type start at 0, Realtime and Overdubbing, so that the disabled state is seen before
  // the mode changes.
  appCopy.mode = 0;
  appCopy.type = 0;
  auto dialog = Open(&doc);
  auto* velocity = dialog->findChild<QCheckBox*>("1060");
  EXPECT_FALSE(velocity->isEnabled()) << "Realtime";
  EXPECT_FALSE(dialog->findChild<QLineEdit*>("1027")->isEnabled()) << "Overdubbing";
  // click() acts like the user's press and emits the button's clicked signal, which setChecked()
  // would not.
  dialog->Modes()->button(1)->click();
  EXPECT_TRUE(velocity->isEnabled()) << "Step";
  velocity->setChecked(true);
  dialog->findChild<QCheckBox*>("1022")->setChecked(true);
  dialog->LeadIn()->setText("2");
  dialog->findChild<QLineEdit*>("1032")->setText("Take");
  dialog->accept();
  EXPECT_EQ(doc.Player().record.mode, 1u);
  EXPECT_EQ(doc.Player().record.further, 1u);
  EXPECT_EQ(doc.Player().record.audioFileName, L"Take");
  EXPECT_EQ(doc.Player().stepRecord.words[0], kPlayDuringLeadIn);
  // The lead-in of 2 goes to two places: the second step-record word of the song and `precount` in
  // the application's copy.
  EXPECT_EQ(doc.Player().stepRecord.words[1], 2u);
  EXPECT_EQ(appCopy.mode, 1u);
  EXPECT_EQ(appCopy.keyboardVelocity, 1u);
  EXPECT_EQ(appCopy.precount, 2u);
  EXPECT_EQ(appCopy.fileName, "Take");
}

TEST_F(RecPlaySettingsDlgTest, PlayingNoSongOrABadLeadInKeepTheDialogOpen) {
  sys::FakeMessageBoxService boxes;
  // While this scope lives, message boxes go to the fake, which records their ids, so a refusal
  // does not wait for a user.
  sys::ScopedMessageBoxService scope(boxes);
  doc.SetTransportBits(song::kPlaying);
  auto playing = Open(&doc);
  playing->Folder()->setText("/elsewhere");
  playing->accept();
  EXPECT_NE(playing->result(), QDialog::Accepted);
  // This refusal is reported through the song's services and not as a message box.
  EXPECT_EQ(services.messages, std::vector<std::uint32_t>{3033});
  EXPECT_TRUE(doc.Player().record.audioFolder.empty()) << "the song keeps its settings";
  // Playback is switched off again so that the bad lead-in below is refused for its own sake.
  doc.SetTransportBits(0);

  auto none = Open(nullptr);
  none->accept();
  EXPECT_NE(none->result(), QDialog::Accepted);

  auto badLeadIn = Open(&doc);
  badLeadIn->LeadIn()->setText("13");
  badLeadIn->accept();
  EXPECT_NE(badLeadIn->result(), QDialog::Accepted);
  // Exactly one box in total: 13 is outside the lead-in's range, and neither the playing song nor
  // the missing one showed a box.
  EXPECT_EQ(boxes.ShownIds(), std::vector<UINT>{61714});
}

// ---- Remote Control -------------------------------------------------------------------------

class RemoteControlDlgTest : public ::testing::Test {
 protected:
  RemoteControlDlgTest() {
    context.settings.enable = 1;
    context.settings.portKey = 7;
    context.settings.channel = 3;
    // An assignment word holds the value in its high byte and the control change in its low byte.
    // 0x7FFF is thus value 127 with 255, the mark for no control change.
    context.settings.assignments.assign(12, 0x7FFF);
    context.settings.assignments[5] = 0x7F77;  // Play: controller 119
    context.settings.assignments[6] = 0x7F76;  // Stop: controller 118
    context.inputs = {{"Keys", 7}, {"Pads", 9}};
    // Each dialog takes the context by value, so edits never reach the fixture's copy; they are
    // seen only through this callback, which collects every handover.
    context.apply = [this](const RemoteSettings& settings) { applied.push_back(settings); };
  }
  // The row change does the work: the dialog stores the fields for the command being left, then
  // loads those of the new one.
  static void Show(CRemoteControlDlg& dialog, int row) { dialog.Commands()->setCurrentRow(row); }

  RemoteControlContext context;
  std::vector<RemoteSettings> applied;
};

TEST_F(RemoteControlDlgTest, OpensOnTheFirstCommandWithTheStoredInputAndChannel) {
  CRemoteControlDlg dialog(context);
  ASSERT_EQ(dialog.Commands()->count(), 12);
  EXPECT_EQ(dialog.Commands()->item(1)->text(), "Metoronome On/Off");
  EXPECT_EQ(dialog.Commands()->item(11)->text(), "Select Track Down");
  EXPECT_EQ(dialog.Commands()->currentRow(), 0);
  EXPECT_EQ(dialog.ControlChange()->text(), "---");
  // The value byte of 0x7FFF is shown even though the command has no control change.
  EXPECT_EQ(dialog.Value()->text(), "127");
  EXPECT_EQ(dialog.Inputs()->itemText(0), "---");
  EXPECT_EQ(dialog.Inputs()->currentText(), "Keys");
  // Channels are stored from 0 and shown from 1, so the stored 3 reads "4".
  EXPECT_EQ(dialog.Channels()->currentText(), "4");
  EXPECT_FALSE(dialog.DisableCheck()->isChecked());
  // Changing the context now affects only dialogs built afterwards; the one above has its own
  // copy.
  context.settings.portKey = 42;  // a port that is gone
  context.settings.enable = -1;   // nothing stored
  CRemoteControlDlg gone(context);
  EXPECT_EQ(gone.Inputs()->currentText(), "---");
  // An `enable` of -1 has to read as disabled, so the box is checked.
  EXPECT_TRUE(gone.DisableCheck()->isChecked());
}

TEST_F(RemoteControlDlgTest, ValuesTypedForACommandStayWhenAnotherIsShown) {
  CRemoteControlDlg dialog(context);
  Show(dialog, 5);
  EXPECT_EQ(dialog.ControlChange()->text(), "119");
  dialog.ControlChange()->setText("20");
  dialog.Value()->setText("64");
  // Leaving row 5 packs its fields as 64 << 8 | 20, which is 0x4014; returning to it below unpacks
  // the same word.
  Show(dialog, 6);
  EXPECT_EQ(dialog.ControlChange()->text(), "118");
  Show(dialog, 5);
  EXPECT_EQ(dialog.ControlChange()->text(), "20");
  EXPECT_EQ(dialog.Value()->text(), "64");
  // Command 6 was shown and left without edits, so packing 127 and 118 again must give back the
  // identical word.
  EXPECT_EQ(dialog.Settings().assignments[6], 0x7F76);
}

TEST_F(RemoteControlDlgTest, ControlChange128ShowsNoneAndIsStoredAs255) {
  CRemoteControlDlg dialog(context);
  Show(dialog, 6);
  dialog.ControlChange()->setText("127");
  auto* spin = dialog.findChild<app::UpDownControl*>("1041");
  // Step(-1) counts up, from 127 to 128, which is the position shown as "---".
  spin->Step(-1);
  EXPECT_EQ(dialog.ControlChange()->text(), "---");
  spin->Step(-1);
  EXPECT_EQ(dialog.ControlChange()->text(), "---") << "128 is the top";
  spin->Step(+1);
  EXPECT_EQ(dialog.ControlChange()->text(), "127");
  dialog.ControlChange()->setText("200");
  EXPECT_EQ(dialog.ControlChange()->text(), "---") << "typed numbers above 127 are none";
  // Only leaving the row stores the shown text. "---" becomes 255 in the low byte while the value
  // stays 127, hence 0x7FFF and not a word built from the typed 200.
  Show(dialog, 7);
  EXPECT_EQ(dialog.Settings().assignments[6], 0x7FFF);
}

TEST_F(RemoteControlDlgTest, OkHandsTheWholeSettingsOver) {
  CRemoteControlDlg dialog(context);
  Show(dialog, 5);
  dialog.ControlChange()->setText("20");
  dialog.Value()->setText("64");
  dialog.DisableCheck()->setChecked(true);
  // "---" takes index 0, so index 2 is the second input, "Pads", with port key 9.
  dialog.Inputs()->setCurrentIndex(2);
  dialog.Channels()->setCurrentIndex(9);
  // No other row is shown before OK, so accept itself has to store the fields of command 5.
  dialog.accept();
  ASSERT_EQ(applied.size(), 1u);
  const RemoteSettings& s = applied.front();
  // The check box is the inverse of the setting: checked gives 0.
  EXPECT_EQ(s.enable, 0);
  EXPECT_EQ(s.portKey, 9);
  // List index 9 reads "10" and is stored as 9, since channels count from 0.
  EXPECT_EQ(s.channel, 9u);
  EXPECT_EQ(s.assignments[5], 64 << 8 | 20) << "the shown command's assignment is stored";
  EXPECT_EQ(s.assignments[6], 0x7F76);
  CRemoteControlDlg none(context);
  none.Inputs()->setCurrentIndex(0);
  none.accept();
  EXPECT_EQ(applied.back().portKey, -1) << "\"---\" is no input";
}

TEST(RemoteControlSettings, TheApplicationKeepsThemAndHandsThemToTheSong) {
  registry::testing::TestHome home;
  app::IAppShell shell;
  app::CVelmoApp velmo{shell, {}, "/"};
  song::CVelmoDoc* doc = velmo.CreateSongDocument();
  ASSERT_NE(doc, nullptr);
  // The document has to be current before OK, so that the application hands the settings on to it.
  velmo.SetCurrentDocument(doc);
  RemoteControlContext context;
  context.settings = velmo.Settings().remote;
  context.apply = [&velmo](const RemoteSettings& settings) { velmo.SetRemoteControlSettings(settings); };
  CRemoteControlDlg dialog(std::move(context));
  dialog.Commands()->setCurrentRow(5);
  dialog.ControlChange()->setText("20");
  dialog.Channels()->setCurrentIndex(2);
  dialog.DisableCheck()->setChecked(false);
  dialog.accept();
  EXPECT_EQ(velmo.Settings().remote.enable, 1);
  // The mask picks out the control change; the value byte was not edited here and is left out of
  // the comparison.
  EXPECT_EQ(velmo.Settings().remote.assignments[5] & 0xFF, 20);
  // The song now, and the copy the application hands to the songs it attaches later.
  for (const song::RemoteControlSettings* remote : {&doc->Player().remote, &velmo.AppPlayerSettings()->remote}) {
    EXPECT_EQ(remote->on, 1u);
    EXPECT_EQ(remote->channel, 2u);
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(remote->assignments.size(), 12u);
    EXPECT_EQ(remote->assignments[5] & 0xFF, 20);
  }
}

// ---- ID3 tag --------------------------------------------------------------------------------

TEST(Id3TagDlg, FieldLimitsAndRanges) {
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  CId3TagDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "ID3Tag V1.1");
  struct Limit {
    const char* id;
    int length;
  } limits[] = {{"1024", 30}, {"1025", 30}, {"1026", 30}, {"1028", 28}, {"1027", 4}};
  // The 40 characters exceed each limit, so the remaining length is the limit itself. ID3v1.1
  // gives the comment 28 characters instead of 30 because a zero byte and the track number use its
  // last two.
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.id);
    auto* field = dialog.findChild<QLineEdit*>(l.id);
    field->setText(QString(40, 'x'));
    EXPECT_EQ(field->text().size(), l.length);
  }
  auto* genres = dialog.findChild<QComboBox*>("1055");
  // Genres run from 0 to 125 and the list index is the genre number, so the last of the 126
  // entries is 125.
  ASSERT_EQ(genres->count(), 126);
  EXPECT_EQ(genres->itemText(125), "125: Dance Hall");
  auto* year = dialog.findChild<QLineEdit*>("1027");
  year->setText("9999");
  // Step(-1) would raise the year to five digits, so the spin has to stop at 9999.
  dialog.findChild<app::UpDownControl*>("1040")->Step(-1);
  EXPECT_EQ(year->text(), "9999");
  auto* track = dialog.findChild<QLineEdit*>("1029");
  EXPECT_EQ(track->text(), "1");
  track->setText("99");
  dialog.findChild<app::UpDownControl*>("1041")->Step(-1);
  EXPECT_EQ(track->text(), "99") << "the spin stops at 99";

  // 0 and 256 lie just outside the accepted track numbers 1 to 255, the range that fits the tag's
  // single byte with 0 left out.
  for (const char* refused : {"0", "256"}) {
    track->setText(refused);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << refused;
  }
  // One box for each refused number, both with the same id.
  EXPECT_EQ(boxes.ShownIds(), (std::vector<UINT>{61714, 61714}));
  // Typing may go beyond the spin's top of 99: 255 is still accepted and comes back unchanged in
  // the tag.
  track->setText("255");
  genres->setCurrentIndex(17);
  dialog.findChild<QLineEdit*>("1024")->setText("Song");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Tag().track, 255);
  EXPECT_EQ(dialog.Tag().genre, 17);
  EXPECT_EQ(dialog.Tag().title, "Song");
}

} // namespace
} // namespace views::test
