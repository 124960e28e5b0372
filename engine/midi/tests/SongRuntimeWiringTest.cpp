// The document wired to the engine's song runtime: what it does without one, that the wiring
// holds while a core is attached, and that a runtime wired later takes the song's settings.
#include "engine/midi/tests/DocMidiRig.h"

namespace {

using hostmidi::testing::DocMidiRig;
using hostmidi::testing::Short;

TEST(SongRuntimeWiring, WithoutARuntimeTheDocumentSendsAndQueuesNothing) {
  DocMidiRig rig;
  rig.AddBlock(rig.track1, 0, {Short(10, MPCNTRL_CHNG, 7, 90)});
  // SetRuntime is refused while a core is attached, so the core is detached first, the runtime
  // unwired and the core attached again.
  rig.doc.AttachCore(nullptr);
  ASSERT_TRUE(rig.doc.SetRuntime(nullptr));
  rig.doc.AttachCore(&rig.core);
  // Empties what the setup may have sent, so the emptiness check further down covers only the
  // calls made after this point.
  rig.TakeSent();

  auto note = Short(0, MPNOTE_ON, 60, 100);
  EXPECT_EQ(rig.doc.SendEventToPort(rig.track1, note.Record(), false), S_OK);
  EXPECT_FALSE(rig.doc.FlushMidiOutput()) << "no output to flush";
  rig.doc.ChaseEvents(3840, true, false, nullptr, false);
  rig.doc.SilenceTrack(rig.track1);
  EXPECT_TRUE(rig.TakeSent().empty());
  EXPECT_EQ(rig.doc.MidiOutput().HeldCount(2, 60), 0u);
  EXPECT_EQ(rig.runtime.Output().HeldCount(2, 60), 0u) << "the runtime unwired is left alone";
  EXPECT_FALSE(rig.doc.QueueRecordReady({0x60})) << "no queue to take it";
  rig.doc.ApplyRecordReadyBitmaps();
  EXPECT_EQ(rig.doc.ReadInputSettings()->thruOn, 1u) << "the default settings";
}

TEST(SongRuntimeWiring, TheRuntimeStaysWhileACoreIsAttached) {
  DocMidiRig rig;
  hostmidi::SongRuntime other;
  // Another runtime and null are both refused; the note sent afterwards shows that the first
  // runtime still gets the events.
  EXPECT_FALSE(rig.doc.SetRuntime(&other));
  EXPECT_FALSE(rig.doc.SetRuntime(nullptr));
  auto note = Short(0, MPNOTE_ON, 60, 100);
  rig.doc.SendEventToPort(rig.track1, note.Record(), false);
  EXPECT_EQ(rig.runtime.Output().HeldCount(2, 60), 1u);
  EXPECT_EQ(other.Output().HeldCount(2, 60), 0u);
  EXPECT_TRUE(rig.doc.FlushMidiOutput());
  EXPECT_EQ(rig.TakeSent().size(), 1u);
}

TEST(SongRuntimeWiring, ARuntimeWiredLaterTakesTheSongsSettings) {
  hostmidi::SongRuntime runtime;
  song::CVelmoDoc doc;
  song::MidiFilterSettings filters;
  // Slot 0 is read back as outputFilter and slot 2 as thruFilter; two different masks show that
  // the slots are not mixed up.
  filters.filters[0] = hostmidi::kFilterNotes;
  filters.filters[2] = hostmidi::kFilterSysEx;
  // The setters succeed with no runtime wired, so the document has to keep the values until
  // SetRuntime passes them on.
  ASSERT_TRUE(doc.SetMidiFilters(filters));
  song::SysExSettings sysEx;
  sysEx.words[1] = 512;
  ASSERT_TRUE(doc.SetSysExSettings(sysEx));

  ASSERT_TRUE(doc.SetRuntime(&runtime));
  EXPECT_EQ(doc.ReadInputSettings()->outputFilter, hostmidi::kFilterNotes);
  EXPECT_EQ(doc.ReadInputSettings()->thruFilter, hostmidi::kFilterSysEx);
  EXPECT_EQ(runtime.Output().SysExChunkSize(), 512u);
}

} // namespace
