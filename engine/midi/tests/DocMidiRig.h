#pragma once
// A song document for the host MIDI tests: two open device ports (song port ids `portA` on
// device 3 and `portB` on device 5) and a closed one, tracks 1 to 3 routed to them, the
// engine's song runtime wired as the program wires it, and a fake core that records what the
// document sends.
#include "engine/midi/SongRuntime.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

namespace hostmidi::testing {

struct Sent {
  LONG port;
  DWORD message;
  bool operator==(const Sent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << "{port " << s.port << ", " << std::hex << s.message << std::dec << "}";
}

struct DocMidiRig {
  song::testing::FakeCoreMain core;
  SongRuntime runtime;
  song::CVelmoDoc doc;
  std::uint16_t portA = 0, portB = 0, closedPort = 0;
  song::Position track1 = nullptr, track2 = nullptr, track3 = nullptr;

  explicit DocMidiRig(song::ISongServices* services = nullptr) : doc(services) {
    portA = AddPort("Synth A", 3, 1);
    portB = AddPort("Synth B", 5, 1);
    closedPort = AddPort("Closed", 6, 0);
    doc.IndexOutputPorts();
    track1 = Route(1, portA, 2);
    track2 = Route(2, portB, 9);
    track3 = Route(3, closedPort, 0);
    doc.SetRuntime(&runtime);
    doc.AttachCore(&core);
    core.calls.clear();
  }
  ~DocMidiRig() {
    doc.SetTransportBits(0);
    doc.AttachCore(nullptr);
  }

  std::uint16_t AddPort(const char* name, std::int32_t device, std::uint32_t open) {
    song::MidiPortSettings s;
    s.name = name;
    s.deviceIndex = device;
    s.present = 1;
    s.open = open;
    return doc.MidiOutputPorts()->AddPort(std::make_unique<song::CMidiPort>(s));
  }

  song::Position Route(std::int32_t index, std::uint16_t port, std::int32_t channel,
                       std::int32_t mute = 0) {
    song::Position t = doc.FindTrackPosition(index);
    song::SongTrackInfo info;
    EXPECT_TRUE(doc.GetTrackInfo(t, info));
    info.port = port;
    info.channel = channel;
    info.mute = mute;
    return doc.SetTrackInfo(t, info, false);
  }

  /// Inserts `events` into a new block of `track` starting at `start`.
  song::Position AddBlock(song::Position track, std::int32_t start,
                          std::vector<song::test::EventBuilder> events) {
    EXPECT_TRUE(doc.BeginUndo("Setup"));
    song::SongBlockInfo info;
    info.start = start;
    info.end = start + 3840 * 4;
    const song::Position block = doc.InsertBlock(track, info, true, 0);
    for (auto& e : events) doc.InsertEvent(track, block, e.Record(), true, 0);
    doc.EndUndo(true);
    return block;
  }

  /// What reached the core's immediate queue since the last call.
  std::vector<Sent> TakeSent() {
    std::vector<Sent> sent;
    for (const auto& call : core.calls) sent.push_back({call.event.port, call.event.message});
    core.calls.clear();
    return sent;
  }
};

inline song::test::EventBuilder Short(std::int32_t time, std::uint32_t type, std::uint8_t d1,
                                      std::uint8_t d2 = 0, std::uint8_t d3 = 0,
                                      std::uint8_t d4 = 0) {
  song::test::EventBuilder b;
  b.data.type = type;
  b.data.time = time;
  b.data.data[0] = d1;
  b.data.data[1] = d2;
  b.data.data[2] = d3;
  b.data.data[3] = d4;
  return b;
}

inline song::test::EventBuilder SysEx(std::int32_t time, std::vector<std::uint8_t> bytes) {
  song::test::EventBuilder b;
  b.data.type = MPSYS_EX1;
  b.data.time = time;
  b.bytes = std::move(bytes);
  return b;
}

} // namespace hostmidi::testing
