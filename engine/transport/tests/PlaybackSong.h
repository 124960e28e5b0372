#pragma once
// The song that the end-to-end tests play through the real device core: track 1 a program
// change, a system-exclusive message and a long note, track 2 notes on channel 2 across a
// tempo change (120 to 240 beats per minute at tick 1920), and a note still sounding where
// the tests stop.

#include "core/tests/CoreModule.h"
#include "engine/transport/tests/TransportRig.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace transport::testing {

using core::testing::FindCore;
using core::testing::RegisterCoreModule;

/// True (with a message) when the machine is busier than its cores: the scheduler then wakes
/// the clock and delivery threads tens of milliseconds late, and arrival times are not judged
/// (order, count and release still are).
inline bool TooBusyToJudgeTimes() {
  double load = 0;
  const unsigned cores = std::thread::hardware_concurrency();
  if (getloadavg(&load, 1) != 1 || load <= static_cast<double>(cores)) return false;
  std::printf("load %.1f above the %u cores: the arrival times are not judged\n", load, cores);
  return true;
}

/// Ticks the song plays before the tests stop it.
inline constexpr std::int32_t kStopTick = 4300;

inline void AddPlaybackSong(TransportRig& rig) {
  using song::test::EventBuilder;
  EventBuilder program;
  program.data.type = MPPROG_CHNG;
  program.data.data[0] = 5;
  rig.Add(1, program);
  EventBuilder sysEx;
  sysEx.data.type = MPSYS_EX1;
  sysEx.data.time = 240;
  sysEx.bytes = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  rig.Add(1, sysEx);
  rig.Add(1, EventBuilder::Note(480, 48, 2400));
  for (std::int32_t i = 0; i < 6; ++i) rig.Add(2, EventBuilder::Note(960 + i * 480, std::uint8_t(60 + i), 240));
  rig.Add(0, EventBuilder::Tempo(1920, 250000));
  rig.Add(1, EventBuilder::Note(4000, 50, 2000));  // still sounding at the stop
  song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(2))->Info();
  info.channel = 1;
  rig.doc.SetTrackInfo(rig.Track(2), info, false);
  rig.doc.ApplyTempoMode();
}

struct ExpectedMessage {
  BYTE status, data1;
  std::int32_t tick;
};

/// What the song sends before kStopTick, in the order it leaves: by tick, and at one tick the
/// note-offs due first.
inline std::vector<ExpectedMessage> ExpectedMessages() {
  std::vector<ExpectedMessage> expected = {{0xC0, 5, 0}, {0xF0, 0x43, 240}, {0x90, 48, 480}};
  for (std::int32_t i = 0; i < 6; ++i) {
    expected.push_back({0x91, BYTE(60 + i), 960 + i * 480});
    expected.push_back({0x81, BYTE(60 + i), 960 + i * 480 + 240});
  }
  expected.push_back({0x80, 48, 2880});
  expected.push_back({0x90, 50, 4000});
  std::stable_sort(expected.begin(), expected.end(), [](const ExpectedMessage& a, const ExpectedMessage& b) {
    const auto offFirst = [](const ExpectedMessage& x) { return (x.status & 0xF0) != 0x80; };
    return a.tick != b.tick ? a.tick < b.tick : offFirst(a) < offFirst(b);
  });
  return expected;
}

/// Plays the song from 0 to kStopTick (at most 5 s) and stops.
inline void PlayToStop(TransportRig& rig) {
  rig.doc.SetTransportState(song::kPlaying);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (rig.doc.GetPlayPosition() < kStopTick && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  rig.doc.StopAndWait();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace transport::testing
