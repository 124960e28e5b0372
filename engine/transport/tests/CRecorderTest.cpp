// The MIDI recorders: realtime notes across a loop wrap and at the punch points, step chords
// with and without the punch range, where the new block starts, Replace erasing what the
// take covers, and one undo removing the whole take.
#include "engine/transport/CRecorder.h"
#include "engine/transport/tests/TransportRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using song::test::EventBuilder;
using transport::testing::TransportRig;

// The tick counts in realtime mode only. The step tests pass 0 throughout, and their notes still
// land at the recorder's step position.
struct Played {
  std::int64_t tick;
  std::uint8_t note;
  std::uint8_t velocity;  // 0: a note-off
};

tagMPEVENT Key(const TransportRig& rig, const Played& p) {
  tagMPEVENT e{};
  e.eStatus = p.velocity ? MPNOTE_ON : MPNOTE_OFF;
  // Port 1 and channel 0 match the input that Arm gives the track.
  e.dwPortID = 1;
  e.dwCh = 0;
  e.rtTime = p.tick;
  e.byPost1 = p.note;
  e.byPost2 = p.velocity;
  return e;
}

/// "note@tick+length" for every event of the track, in block and time order.
std::vector<std::string> Notes(TransportRig& rig, std::int32_t track) {
  std::vector<std::string> out;
  const song::CTrack* t = rig.doc.GetTrack(rig.Track(track));
  for (song::Position b = t->Blocks().GetHeadPosition(); b; b = b->next) {
    const song::CBlock& block = *t->Blocks().GetAt(b);
    for (song::Position e = block.Events().GetHeadPosition(); e; e = e->next) {
      const song::SongEventData& d = block.Events().GetAt(e)->Data();
      // Event times count from the start of their block, so the block start is added to get a song
      // tick: time 160 in a block at 3840 reads as 4000.
      out.push_back(std::to_string(d.data[0]) + "@" + std::to_string(block.Info().start + d.time) +
                    "+" + std::to_string(d.length));
    }
  }
  return out;
}

// Changes a copy of the track's info and writes it back, so the fields not set here keep their
// values. The track also becomes the current one.
void Arm(TransportRig& rig, std::int32_t track) {
  song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(track))->Info();
  info.extWords[1] = 1;
  info.port = 1;
  info.channel = 0;
  rig.doc.SetTrackInfo(rig.Track(track), info, true);
  rig.doc.SetCurrentTrack(rig.Track(track));
}

// Drains the queue after each event, so the recorder handles the events one by one in list order.
// Ticks may run backwards, as they do when a loop wraps.
void Play(TransportRig& rig, const std::vector<Played>& played) {
  for (const Played& p : played) {
    rig.doc.QueueRecordEvent(Key(rig, p));
    rig.doc.DrainRecordInput();
  }
}

// Starts from the document's present record settings and replaces only mode and type, so punch
// points set earlier stay in force. Mode 0 is realtime and 1 is step; type 1 is Replace and 2 is
// punch. A failed ASSERT_TRUE leaves this function only, and the caller carries on.
void StartRecording(TransportRig& rig, std::uint32_t mode, std::uint32_t type, std::int32_t from) {
  song::RecordSettings settings = rig.doc.Player().record;
  settings.mode = mode;
  settings.type = type;
  rig.doc.SetRecordSettings(settings);
  rig.transport.LocateTo(from);
  ASSERT_TRUE(rig.doc.SetTransportState(song::kRecording));
}

// Stopping the transport ends the take, so callers look at the track and the undo steps after this
// returns.
void Record(TransportRig& rig, std::uint32_t mode, std::uint32_t type, std::int32_t from,
            const std::vector<Played>& played) {
  StartRecording(rig, mode, type, from);
  Play(rig, played);
  rig.doc.SetTransportState(0);
}

// Lengths follow from the range ends. The loop ends at 7680, so a note from 7000 gets 680; punch
// out at 7680 moves the late note-off to 7679, which gives 679. In step mode the three overlapping
// keys share tick 3840, and the next key lands at 3840 + 960 = 4800.
TEST(CRecorder, Takes) {
  struct Case {
    const char* what;
    std::uint32_t mode, type;
    std::int32_t loopStart, loopEnd, punchIn, punchOut, from;
    std::vector<Played> played;
    std::vector<std::string> written;
  } cases[] = {
      {"a note held across a loop wrap ends at the loop end", 0, 0, 3840, 7680, 0, 0, 3840,
       {{7000, 60, 100}, {4000, 60, 0}}, {"60@7000+680"}},
      {"a note-off at its note-on's tick gives length 1", 0, 0, 0, 0, 0, 0, 3840,
       {{5000, 61, 90}, {5000, 61, 0}}, {"61@5000+1"}},
      {"punch: a late note-off moves to punch out - 1, a late note-on is dropped", 0, 2, 0, 0,
       3840, 7680, 3840, {{7000, 62, 100}, {8000, 62, 0}, {8000, 63, 100}, {8100, 63, 0}},
       {"62@7000+679"}},
      // The song keeps measure 1 free of blocks: the take's block starts at measure 2 and an
      // event played in measure 1 cannot be placed.
      {"recording in measure 1 makes the block at measure 2", 0, 0, 0, 0, 0, 0, 0,
       {{100, 64, 100}, {200, 64, 0}, {4000, 65, 100}, {4100, 65, 0}}, {"65@4000+100"}},
      {"step: a chord at the step position, then one step on", 1, 0, 0, 0, 0, 0, 3840,
       {{0, 60, 100}, {0, 64, 100}, {0, 67, 100}, {0, 60, 0}, {0, 64, 0}, {0, 67, 0},
        {0, 72, 100}, {0, 72, 0}},
       {"60@3840+960", "64@3840+960", "67@3840+960", "72@4800+960"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransportRig rig;
    Arm(rig, 1);
    // Equal loop points in a case mean no loop.
    rig.doc.SetLoop(c.loopStart != c.loopEnd, c.loopStart, c.loopEnd);
    song::RecordSettings settings;
    settings.punchIn = c.punchIn;
    settings.punchOut = c.punchOut;
    rig.doc.SetRecordSettings(settings);
    // Counted after arming and settings, so that the difference checked below comes from the
    // recording alone.
    const std::size_t stepsBefore = rig.doc.UndoStepCount();
    Record(rig, c.mode, c.type, c.from, c.played);
    EXPECT_EQ(Notes(rig, 1), c.written);
    EXPECT_EQ(rig.doc.UndoStepCount(), stepsBefore + 1);
    EXPECT_EQ(rig.doc.GetTrack(rig.Track(1))->Blocks().GetCount(), 1u) << "one new block";
    ASSERT_TRUE(rig.doc.Undo());
    EXPECT_TRUE(Notes(rig, 1).empty()) << "one undo removes the take";
  }
}

TEST(CRecorder, ARestMovesTheStepOnAndLeavesAGap) {
  TransportRig rig;
  Arm(rig, 1);
  rig.doc.SetStepPosition(100);
  EXPECT_EQ(rig.doc.GetStepPosition(), 0) << "no recorder: nothing to move";
  StartRecording(rig, 1, 0, 3840);
  Play(rig, {{0, 60, 100}, {0, 60, 0}});
  EXPECT_EQ(rig.doc.GetStepPosition(), 4800);
  // Skipping one step of 960 is the rest: the next note goes to 5760 and nothing is written at
  // 4800.
  rig.doc.SetStepPosition(rig.doc.GetStepPosition() + 960);
  EXPECT_EQ(rig.doc.GetPlayPosition(), 5760) << "located at the new step";
  Play(rig, {{0, 62, 100}, {0, 62, 0}});
  rig.doc.SetTransportState(0);
  EXPECT_EQ(Notes(rig, 1), (std::vector<std::string>{"60@3840+960", "62@5760+960"}));
}

TEST(CRecorder, StepPunchWrapsToPunchIn) {
  TransportRig rig;
  Arm(rig, 1);
  song::RecordSettings settings;
  settings.punchIn = 3840;
  settings.punchOut = 7680;
  rig.doc.SetRecordSettings(settings);
  Record(rig, 1, 2, 3840, {{0, 60, 100}, {0, 60, 0}});
  EXPECT_EQ(Notes(rig, 1), (std::vector<std::string>{"60@3840+960"}));
  // A new rig gives the second take an empty track, free of the note recorded above.
  TransportRig second;
  Arm(second, 1);
  second.doc.SetRecordSettings(settings);
  // Four steps of 960 fill the punch range; the fifth chord goes back to punch in.
  std::vector<Played> chords;
  // Notes 60 to 63 take the steps 3840, 4800, 5760 and 6720. The next step would be 7680, which is
  // punch out, so note 64 goes to 3840.
  for (std::uint8_t n = 60; n < 65; ++n) {
    chords.push_back({0, n, 100});
    chords.push_back({0, n, 0});
  }
  Record(second, 1, 2, 3840, chords);
  const std::vector<std::string> notes = Notes(second, 1);
  EXPECT_NE(std::find(notes.begin(), notes.end(), "64@3840+960"), notes.end());
}

TEST(CRecorder, ReplaceErasesWhatTheTakeCovers) {
  TransportRig rig;
  // Measures count from 1 and last 3840 ticks, so the note of measure 4 is 44 at 3 * 3840 + 100 =
  // 11620.
  for (std::int32_t measure = 4; measure <= 8; ++measure)
    rig.Add(1, EventBuilder::Note((measure - 1) * 3840 + 100, std::uint8_t(40 + measure), 10));
  Arm(rig, 1);
  // A take from beat 1 of measure 5 to beat 2 of measure 6.
  Record(rig, 0, 1, 4 * 3840,
         {{4 * 3840, 70, 100}, {5 * 3840 + 960, 70, 0}});
  // The take runs from 15360 to 20160, a length of 4800. The old notes at 15460 and 19300 lie
  // inside it, those at 11620 and 23140 outside.
  const std::vector<std::string> notes = Notes(rig, 1);
  const auto has = [&](const std::string& n) {
    return std::find(notes.begin(), notes.end(), n) != notes.end();
  };
  EXPECT_TRUE(has("70@15360+4800"));
  EXPECT_TRUE(has("44@11620+10")) << "measure 4 stays";
  EXPECT_FALSE(has("45@15460+10")) << "measure 5 is replaced";
  EXPECT_FALSE(has("46@19300+10")) << "measure 6 is replaced";
  EXPECT_TRUE(has("47@23140+10")) << "measure 7 stays";
  const song::CTrack* t = rig.doc.GetTrack(rig.Track(1));
  for (song::Position b = t->Blocks().GetHeadPosition(); b; b = b->next)
    EXPECT_EQ(t->Blocks().GetAt(b)->Info().mute, 0u) << "every block plays again";
}

TEST(CRecorder, PunchRangeErrorRefusesToRecord) {
  TransportRig rig;
  Arm(rig, 1);
  song::RecordSettings settings;
  settings.type = 2;
  // An empty punch range is accepted as a setting and refused only when recording starts: no
  // recorder is left behind, and message 4019 is shown exactly once. Type 2 matters here, since
  // the type 0 cases above record with both points at 0.
  settings.punchIn = settings.punchOut = 3840;
  rig.doc.SetRecordSettings(settings);
  EXPECT_FALSE(rig.doc.SetTransportState(song::kRecording));
  EXPECT_EQ(rig.services.Recorder(), nullptr);
  EXPECT_EQ(rig.shell.messages, std::vector<std::uint32_t>{4019});
}

} // namespace
