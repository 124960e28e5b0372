#pragma once
// A song document on the real device core: its input thread polls the core, whose MIDI
// devices come from the backend a test gives. The song has one output port and one input port
// named after the devices the test uses; track 1 plays on the output on channel 4 (index 3)
// and is the current track, the thru filter blocks pitch bend, the master transposition is 5
// and the song plays and records.
#include "core/CVelmoCoreMain.h"
#include "engine/midi/DocumentInputHost.h"
#include "engine/midi/SongRuntime.h"
#include "platform/midi/MidiSystem.h"

#include <gtest/gtest.h>

#include <mutex>

namespace hostmidi::testing {

/// Keeps what reaches the recorder.
struct RecorderServices : song::ISongServices {
  std::mutex lock;
  std::vector<tagMPEVENT> recorded;
  void RecorderInput(const tagMPEVENT& event) override {
    std::lock_guard<std::mutex> hold(lock);
    recorded.push_back(event);
  }
};

struct DocOnCore {
  RecorderServices services;
  std::unique_ptr<midi::MidiSystem> system;
  com::ComPtr<core::CVelmoCoreMain> coreMain;
  SongRuntime runtime;
  song::CVelmoDoc doc{&services};
  std::unique_ptr<DocumentInputHost> host;
  std::unique_ptr<MidiInputPoller> poller;
  song::Position track = nullptr;

  /// The devices of `backend`, for Start.
  void UseBackend(std::unique_ptr<midi::MidiBackend> backend) {
    std::vector<std::unique_ptr<midi::MidiBackend>> backends;
    backends.push_back(std::move(backend));
    system = std::make_unique<midi::MidiSystem>(std::move(backends));
  }

  /// Makes the core on the devices of UseBackend and opens output `outIndex` and input
  /// `inIndex`, which the song's ports `outName` and `inName` stand for.
  void Start(LONG outIndex, LONG inIndex, const std::string& outName, const std::string& inName) {
    core::CoreServices cs;
    cs.midi = system.get();
    coreMain = com::MakeObject<core::CVelmoCoreMain>(cs);
    ASSERT_EQ(coreMain->SetMidiOutPortCount(outIndex + 1), S_OK);
    ASSERT_EQ(coreMain->OpenMidiOut(outIndex), S_OK);
    ASSERT_EQ(coreMain->SetMidiInPortCount(inIndex + 1), S_OK);
    ASSERT_EQ(coreMain->OpenMidiIn(inIndex), S_OK);

    const std::uint16_t outPort = AddPort(*doc.MidiOutputPorts(), outName, outIndex);
    AddPort(*doc.MidiInputPorts(), inName, inIndex);
    doc.IndexOutputPorts();
    doc.IndexInputPorts();
    track = doc.FindTrackPosition(1);
    song::SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(track, info));
    info.port = outPort;
    info.channel = 3;
    ASSERT_NE(doc.SetTrackInfo(track, info, false), nullptr);

    doc.SetRuntime(&runtime);
    doc.AttachCore(coreMain.Get());
    doc.SetCurrentTrack(track);
    song::MidiFilterSettings filters;
    filters.filters[2] = kFilterPitchBend;
    ASSERT_TRUE(doc.SetMidiFilters(filters));
    ASSERT_TRUE(doc.SetTranspose(5));
    ASSERT_TRUE(doc.StartRecorder());
    doc.SetTransportBits(song::kPlaying);

    host = std::make_unique<DocumentInputHost>(doc);
    poller = std::make_unique<MidiInputPoller>(*coreMain.Get(), doc.MidiOutput(), *host);
    ASSERT_TRUE(poller->Start());
  }

  ~DocOnCore() {
    if (poller) poller->Stop();
    doc.SetTransportBits(0);
    doc.StopRecorder();
    doc.AttachCore(nullptr);
  }

  static std::uint16_t AddPort(song::CMidiPortMap& map, const std::string& name, LONG device) {
    song::MidiPortSettings s;
    s.name = name;
    s.deviceIndex = device;
    s.present = 1;
    s.open = 1;
    return map.AddPort(std::make_unique<song::CMidiPort>(s));
  }

  /// The notes (status, key) that reached the recorder, after draining its queue.
  std::vector<std::pair<DWORD, BYTE>> RecordedNotes() {
    while (doc.RecordQueueCount() > 0) doc.DrainRecordInput();
    std::lock_guard<std::mutex> hold(services.lock);
    std::vector<std::pair<DWORD, BYTE>> notes;
    for (const tagMPEVENT& e : services.recorded) notes.emplace_back(e.eStatus, e.byPost1);
    return notes;
  }
};

} // namespace hostmidi::testing
