// Arbitrary input records through a fake core into the poll: each record is a port byte, a
// 24-bit message, a length byte and that many data bytes. No record may crash the handlers,
// read outside its data, or leave the output queue inconsistent.
#include "engine/midi/HostMidiOutput.h"
#include "engine/midi/MidiInputPoller.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

struct Host : hostmidi::IInputHost {
  std::uint32_t source = 0;
  void Snapshot(hostmidi::InputContext& c, hostmidi::EchoSettings& e) override {
    c.sync.syncSource = source;
    c.sync.inputPort = 0;
    c.remotePortIndex = 1;
    c.transportBits = song::kPlaying | song::kRecording;
    c.refTimeToTick = [](std::int64_t t) { return std::int32_t(t / 10'000); };
    e.port = 0;
    e.echoChannel = 3;
    e.masterTranspose = 7;
  }
  void QueueRecordEvent(const tagMPEVENT&) override {}
  void SignalTransport(std::uint32_t) override {}
  void SetLocateTarget(std::int32_t) override {}
  void SetStartPosition(std::int32_t) override {}
  void SetCommandIndex(std::int32_t) override {}
  void Post(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
  void QueueRecordReady(std::vector<std::uint8_t> bitmap) override {
    (void)hostmidi::RecordReadyTracks(bitmap, 64);
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  song::testing::FakeCoreMain core;
  hostmidi::CPendingMidiQueue queue(hostmidi::CPendingMidiQueue::Kind::Immediate);
  hostmidi::HostMidiOutput out(queue);
  out.SetSysExChunkSize(16);
  Host host;
  if (size > 0) host.source = data[0] % 3;
  std::size_t i = 1;
  while (i + 5 <= size) {
    const LONG port = data[i] & 3;
    const DWORD message = data[i + 1] | (data[i + 2] << 8) | (data[i + 3] << 16);
    const std::size_t length = std::min<std::size_t>(data[i + 4], size - i - 5);
    core.AddInput(message, std::vector<BYTE>(data + i + 5, data + i + 5 + length), port, 0);
    i += 5 + length;
  }
  hostmidi::MidiInputPoller poller(core, out, host);
  poller.Poll();
  out.SilenceHeldNotes(0, &core);
  return 0;
}
