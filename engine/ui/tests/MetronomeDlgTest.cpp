// The metronome dialog over a song and the application's record: what opening shows, what OK
// stores in both (and what it refuses), the audition of the speaker buttons, and the note
// fields' names and steps.
#include "engine/ui/CMetronomeDlg.h"

#include "engine/ui/CNumberEdit.h"
#include "engine/ui/NoteNames.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "player/PlayerContract.h"
#include "song/CVelmoDoc.h"
#include "widgets/UpDownControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace engineui {
namespace {

// Checks run from the pure note text functions, through a number field stepped by its spin
// control, to the whole metronome dialog. The dialog tests build a rig whose constructor fills a
// click record, points a context at it and opens the dialog. They then change child widgets found
// by numeric object name and press the buttons. Results are read from the record, the song, the
// captured events and the fake message boxes.
TEST(NoteNames, TextsAndParsing) {
  struct Text {
    int note;
    OctaveStyle style;
    bool allowOff;
    const char* text;
  };
  // The octave is note / 12 less 2 in C3 style and less 1 in C4 style: 60 / 12 = 5 gives C3 or C4,
  // and 127 is 10 * 12 + 7, so G8. 128 stands for "Off" only when allowOff is set; otherwise it
  // has no text.
  const Text texts[] = {{60, OctaveStyle::C3, false, "C3 [60]"}, {0, OctaveStyle::C3, false, "C-2 [0]"},
                        {60, OctaveStyle::C4, false, "C4 [60]"}, {128, OctaveStyle::C3, true, "Off"},
                        {128, OctaveStyle::C3, false, ""},       {127, OctaveStyle::C3, false, "G8 [127]"}};
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(NoteText(t.note, t.style, t.allowOff), t.text);
  }
  struct Parse {
    const char* text;
    OctaveStyle style;
    bool allowOff;
    int note;
  };
  // Parsing ignores case and takes a bare number as the note itself. "c#4" is (4 + 2) * 12 + 1 =
  // 73, while "G9" would be 139 and is cut to 127. Negative numbers, empty text and an "off" that
  // is not allowed all end at 0.
  const Parse parses[] = {{"C3 [60]", OctaveStyle::C3, false, 60}, {"c#4", OctaveStyle::C3, false, 73},
                          {"60", OctaveStyle::C3, false, 60},      {"G9", OctaveStyle::C3, false, 127},
                          {"D#2", OctaveStyle::C3, false, 51},     {"", OctaveStyle::C3, false, 0},
                          {"off", OctaveStyle::C3, true, 128},     {"off", OctaveStyle::C3, false, 0},
                          {"C4", OctaveStyle::C4, false, 60},      {"-40", OctaveStyle::C3, false, 0}};
  for (const Parse& p : parses) {
    SCOPED_TRACE(p.text);
    EXPECT_EQ(ParseNoteText(p.text, p.style, p.allowOff), p.note);
  }
  EXPECT_EQ(StepNote(127, 1, false), 127);
  EXPECT_EQ(StepNote(0, -1, false), 0);
  // A step larger than the room left stops at the top: 127 + 5 lands on 128 because Off is allowed
  // here.
  EXPECT_EQ(StepNote(127, 5, true), 128);
}

TEST(CNumberEdit, TypingKeepsTheTextUntilTheSpinRewritesIt) {
  CNumberEdit edit;
  widgets::UpDownControl spin;
  AttachNumberSpin(spin, edit);
  edit.setText("");
  // QLineEdit::setText does not emit textEdited, so the test raises the signal by hand to imitate
  // typing.
  edit.textEdited("D#2");
  edit.setText("D#2");
  EXPECT_EQ(edit.GetFlag(), 51);
  EXPECT_EQ(edit.text(), "D#2");
  spin.Step(-1);  // up
  // Stepping starts from the parsed value, not the typed text: 51 becomes 52, which is 4 * 12 + 4,
  // hence E2.
  EXPECT_EQ(edit.text(), "E2 [52]");
  spin.Step(1);
  EXPECT_EQ(edit.text(), "D#2 [51]");
  // At 127 and at 0 the spin must hold the value rather than wrap round.
  edit.SetFlag(127);
  spin.Step(-1);
  EXPECT_EQ(edit.GetFlag(), 127);
  edit.SetFlag(0);
  spin.Step(1);
  EXPECT_EQ(edit.GetFlag(), 0);
}

// Members are destroyed in reverse order, so the dialog goes first, while the document, the record
// and the message box service it works with still exist.
struct MetronomeRig {
  song::CVelmoDoc doc;
  song::ClickSettings record;
  std::vector<song::SongEventData> played;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService installed{boxes};
  std::unique_ptr<CMetronomeDlg> dialog;

  explicit MetronomeRig(bool withSong = true, std::int32_t device = -1) {
    // The field is unsigned, so device -1 is stored as 0xFFFFFFFF, which the dialog shows as
    // switched off.
    record.outputPort = std::uint32_t(device);
    // Channels are stored from zero: 9 appears in the dialog as "10".
    record.word = 9;
    record.bytes[0] = 37;
    record.bytes[1] = 110;
    record.bytes[2] = 36;
    record.bytes[3] = 70;
    record.monitorSwitch = 1;
    // Only the low byte is the level, here 90. The upper three bytes are a marker that shows
    // whether storing a new level disturbs them.
    record.monitorLevel = 0xABCDEF00u | 90;
    MetronomeContext context;
    context.record = &record;
    context.song = withSong ? &doc : nullptr;
    context.outputs = {{"Loop A", 3}, {"Loop B", 5}};
    context.defaultOutput = 5;
    context.hasCore = true;
    // The callback keeps this, and the context points into the rig, so a rig must stay where it
    // was built.
    context.audition = [this](const song::SongEventData& event) { played.push_back(event); };
    dialog = std::make_unique<CMetronomeDlg>(std::move(context));
    dialog->open();
  }
  // The id is looked up as the object name in decimal. T must be the control's class or a base of
  // it, since findChild returns null otherwise and the result is dereferenced.
  template <typename T>
  T& Control(int id) const {
    return *dialog->findChild<T*>(QString::number(id));
  }
};

TEST(CMetronomeDlg, OpensOnTheApplicationsRecord) {
  MetronomeRig off(true, -1);
  EXPECT_FALSE(off.Control<QCheckBox>(1061).isChecked());
  EXPECT_EQ(off.Control<QComboBox>(1055).currentText(), "---");
  EXPECT_EQ(off.Control<QLineEdit>(1024).text(), "10");
  EXPECT_EQ(off.Control<QLineEdit>(1025).text(), "C#1 [37]");
  EXPECT_EQ(off.Control<QLineEdit>(1026).text(), "110");
  EXPECT_EQ(off.Control<QLineEdit>(1028).text(), "70");
  EXPECT_EQ(off.Control<QLineEdit>(1029).text(), "90");
  EXPECT_TRUE(off.Control<QCheckBox>(1060).isChecked());
  MetronomeRig on(true, 3);
  EXPECT_TRUE(on.Control<QCheckBox>(1061).isChecked());
  EXPECT_EQ(on.Control<QComboBox>(1055).currentText(), "Loop A");
}

TEST(CMetronomeDlg, OkStoresInTheSongAndTheRecord) {
  MetronomeRig rig(true, -1);
  // The rig opened with no output, so switching on has to supply a port.
  rig.Control<QCheckBox>(1061).setChecked(true);
  rig.Control<QLineEdit>(1024).setText("2");
  rig.Control<QLineEdit>(1029).setText("127");
  rig.dialog->accept();
  EXPECT_FALSE(rig.dialog->isVisible());
  EXPECT_EQ(std::int32_t(rig.record.outputPort), 5) << "the default output, not the list's choice";
  // The typed channel 2 is stored from zero, as 1.
  EXPECT_EQ(rig.record.word, 1u);
  EXPECT_EQ(rig.record.monitorLevel, 0xABCDEF00u | 127) << "the bytes above the level are kept";
  EXPECT_EQ(rig.record.bytes[0], 37);
  EXPECT_EQ(rig.doc.Player().click.outputPort, 5u);
  EXPECT_EQ(rig.doc.Player().click.word, 1u);
  EXPECT_EQ(rig.doc.Player().click.monitorLevel & 0xFF, 127u);
}

TEST(CMetronomeDlg, RefusalsAndCancel) {
  struct Case {
    const char* what;
    bool song;
    int field;
    const char* value;
    bool ok;
    bool closed;
    bool stored;
  };
  // Channel 17 lies past MIDI's sixteen channels and 128 past a seven-bit value. A MIDI note-on
  // with velocity 0 acts as a note-off.
  const Case cases[] = {
      {"channel 17 is refused", true, 1024, "17", true, false, false},
      {"velocity 0 is refused", true, 1026, "0", true, false, false},
      {"level 128 is refused", true, 1029, "128", true, false, false},
      {"without a song OK only closes", false, 1029, "5", true, true, false},
      {"Cancel keeps the record", true, 1029, "5", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetronomeRig rig(c.song, 3);
    // This is a copy, so it still holds the opening values after the dialog has run.
    const song::ClickSettings before = rig.record;
    rig.Control<QLineEdit>(c.field).setText(c.value);
    if (c.ok) rig.dialog->accept();
    else rig.dialog->reject();
    EXPECT_EQ(!rig.dialog->isVisible(), c.closed);
    EXPECT_EQ(rig.record.monitorLevel, before.monitorLevel);
    EXPECT_EQ(rig.record.word, before.word);
    // A refusal means both an open dialog and exactly one message; a dialog that closes shows
    // none.
    EXPECT_EQ(rig.boxes.Shown().size(), c.closed ? 0u : 1u);
  }
}

TEST(CMetronomeDlg, TheSpeakerButtonsPlayWhileHeld) {
  MetronomeRig rig(true, 3);
  auto& accent = rig.Control<QWidget>(1056);
  const auto mouse = [](QWidget& w, QEvent::Type type) {
    QMouseEvent event(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the events are already in played when the next line
    // reads it.
    QApplication::sendEvent(&w, &event);
  };
  mouse(accent, QEvent::MouseButtonPress);
  mouse(accent, QEvent::MouseButtonRelease);
  // The assertion ends the test when events are missing, so the indexing below stays in range.
  ASSERT_EQ(rig.played.size(), 2u);
  EXPECT_EQ(rig.played[0].type, std::uint32_t(MPNOTE_ON));
  EXPECT_EQ(rig.played[0].channel, 9u);
  EXPECT_EQ(rig.played[0].data[0], 37);
  EXPECT_EQ(rig.played[0].data[1], 110);
  EXPECT_EQ(rig.played[1].type, std::uint32_t(MPNOTE_OFF));

  // Channel 0: the press is refused, the release still ends the note on channel 1.
  rig.played.clear();
  rig.Control<QLineEdit>(1024).setText("0");
  auto& unaccent = rig.Control<QWidget>(1057);
  mouse(unaccent, QEvent::MouseButtonPress);
  mouse(unaccent, QEvent::MouseButtonRelease);
  ASSERT_EQ(rig.played.size(), 1u);
  EXPECT_EQ(rig.played[0].type, std::uint32_t(MPNOTE_OFF));
  // Event channels count from zero, so 0 here is channel 1.
  EXPECT_EQ(rig.played[0].channel, 0u);
  EXPECT_EQ(rig.played[0].data[0], 36);
  EXPECT_EQ(rig.boxes.Shown().size(), 1u);
}

} // namespace
} // namespace engineui
