// Play, locate, stop and record over and over on the transport thread with its 50 ms timer
// while the user-interface thread edits the song in between: built under ThreadSanitizer, it
// shows that the threads share only what they guard.
#include "engine/transport/tests/TransportRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using song::test::EventBuilder;
using transport::testing::TransportRig;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

/// Stops until the transport stays stopped for five checks in a row: a play still queued
/// behind a locate may start it again, later on a slow (sanitized) build.
void StopFully(TransportRig& rig) {
  for (int i = 0, quiet = 0; i < 250 && quiet < 5; ++i) {
    if (rig.doc.TransportBits() & (song::kPlaying | song::kRecording)) {
      quiet = 0;
      rig.doc.SetTransportState(0);
    } else {
      ++quiet;
    }
    Pause(20);
  }
}

TEST(TransportRace, PlayLocateStopAndRecordWithEditsMeanwhile) {
  TransportRig rig(TransportRig::Setup{nullptr, 0, true});
  for (std::int32_t i = 0; i < 40; ++i) rig.Add(1 + i % 3, EventBuilder::Note(3840 + i * 240, std::uint8_t(48 + i), 200));
  song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(1))->Info();
  info.extWords[1] = 1;
  rig.doc.SetTrackInfo(rig.Track(1), info, true);
  rig.doc.SetCurrentTrack(rig.Track(1));
  rig.doc.SetLoop(1, 3840, 7680);
  rig.SetLeadIn(0, 0);
  for (int round = 0; round < 6; ++round) {
    ASSERT_TRUE(rig.doc.SetTransportState(round % 2 ? song::kPlaying | song::kRecording : song::kPlaying));
    for (int step = 0; step < 4; ++step) {
      Pause(30);
      // An edit while the transport schedules the song.
      ASSERT_TRUE(rig.doc.BeginUndo("Edit"));
      const song::Position track = rig.Track(2);
      const song::Position block = rig.doc.GetTrack(track)->Blocks().GetHeadPosition();
      EventBuilder note = EventBuilder::Note(4000 + step * 100, 70, 100);
      {
        song::SongLockHold hold(rig.doc.Lock(), song::CSongLock::Exclusive);
        rig.doc.InsertEvent(track, block, note.Record(), true, 0);
      }
      rig.doc.EndUndo(true);
      tagMPEVENT played{};
      played.eStatus = step % 2 ? MPNOTE_OFF : MPNOTE_ON;
      played.dwPortID = 1;
      played.rtTime = 4000 + step * 10;
      played.byPost1 = 60;
      played.byPost2 = step % 2 ? 0 : 100;
      rig.doc.QueueRecordEvent(played);
      rig.doc.DrainRecordInput();
      rig.doc.Locate(3840 + step * 480);
    }
    StopFully(rig);
    {
      // The core section comes before the song lock, as on the transport thread.
      std::lock_guard core(rig.doc.CoreSection());
      song::SongLockHold hold(rig.doc.Lock(), song::CSongLock::Exclusive);
      rig.doc.Undo();
    }
  }
  EXPECT_FALSE(rig.doc.TransportBits() & (song::kPlaying | song::kRecording));
}

} // namespace
