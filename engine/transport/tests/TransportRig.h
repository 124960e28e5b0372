#pragma once
// A song with one output port, its transport on a thread of its own without the 50 ms timer
// (the test runs the ticks) and a recording device core. No input thread polls the core: the
// tests read its input, or poll it, themselves.

#include "engine/midi/SongRuntime.h"
#include "engine/transport/CTransport.h"
#include "engine/transport/EngineTransportAudio.h"
#include "engine/transport/TransportServices.h"
#include "engine/transport/tests/RecordingCore.h"
#include "song/CMidiPortMap.h"
#include "song/CTrack.h"
#include "song/SongEventData.h"
#include "song/tests/SongTestSupport.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace transport::testing {

inline std::unique_ptr<song::CMidiPortMap> OnePortMap(std::int32_t deviceIndex) {
  auto map = std::make_unique<song::CMidiPortMap>();
  song::MidiPortSettings s;
  s.name = "Out";
  s.present = s.open = 1;
  s.deviceIndex = deviceIndex;
  map->AddPort(std::make_unique<song::CMidiPort>(s));
  return map;
}

/// The recording neighbours, safe to call from the transport thread and the test's at once.
struct LockedServices : song::test::FakeSongServices {
  std::mutex mutex;
  /// The application's player settings a song takes (none unless set).
  const song::PlayerSettings* appPlayer = nullptr;
  const song::PlayerSettings* AppPlayerSettings() override { return appPlayer; }
  int ShowMessage(std::uint32_t id, std::uint32_t type) override {
    std::lock_guard<std::mutex> hold(mutex);
    return FakeSongServices::ShowMessage(id, type);
  }
  bool PostNotify(std::uint32_t m, std::uintptr_t w, std::intptr_t l) override {
    std::lock_guard<std::mutex> hold(mutex);
    return FakeSongServices::PostNotify(m, w, l);
  }
};

struct TransportRig {
  struct Setup {
    ICoreMain* core = nullptr;       ///< null: the recording core
    std::int32_t deviceIndex = 0;    ///< of the song's one output port
    bool periodicTimer = false;      ///< true: the 50 ms timer runs the ticks
    ITransportAudio* audio = nullptr;  ///< the song's audio engine, or none
    bool songAudio = false;          ///< true: the engine the song itself holds
    ITransportShell* shell = nullptr;  ///< the application shell, or none
  };
  Setup setup;
  std::unique_ptr<song::CMidiPortMap> ports = OnePortMap(setup.deviceIndex);
  LockedServices shell;
  TransportServices services{shell, TransportServices::MidiInput::None};
  RecordingCore core;
  hostmidi::SongRuntime runtime;
  song::CVelmoDoc doc{&services, ports.get(), ports.get()};
  EngineTransportAudio songAudio{doc};
  CTransport transport{doc, setup.songAudio ? &songAudio : setup.audio, setup.shell,
                       CTransport::Options{setup.periodicTimer}};

  TransportRig() : TransportRig(Setup{}) {}
  explicit TransportRig(Setup s) : setup(s) {
    ICoreMain* attach = setup.core;
    services.Bind(&doc, &transport);
    doc.SetRuntime(&runtime);
    doc.AttachCore(attach ? attach : &core);
  }
  ~TransportRig() {
    doc.AttachCore(nullptr);
    services.Bind(nullptr, nullptr);
  }

  /// Waits until the thread has run every event set so far (a no-op command runs last).
  void Settle() {
    transport.SetPendingUiCommand(99);
    transport.SignalTransport(kEventUiCommand);
    while (transport.PendingUiCommand() != 12) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Run(std::uint32_t event) {
    transport.SignalTransport(event);
    Settle();
  }
  /// One tick with the core's running clock at `time` (100 ns) and `tick`.
  void Tick(std::int64_t time, std::int32_t tick) {
    {
      std::lock_guard<std::recursive_mutex> hold(core.lock);
      core.inputPosition.time100ns = time;
      core.inputPosition.ticks = tick;
      core.position.ticks = tick;
    }
    Run(kEventTick);
  }
  song::Position Track(std::int32_t index) { return doc.FindTrackPosition(index); }
  /// The count-in of the song's record settings, as the record settings dialog sets it.
  void SetLeadIn(std::uint32_t measures, std::uint32_t options) {
    song::StepRecordSettings leadIn = doc.Player().stepRecord;
    leadIn.words[0] = options;
    leadIn.words[1] = measures;
    ASSERT_TRUE(doc.SetRecordSettingsEx(doc.Player().record, leadIn));
  }
  /// The user-interface thread's part of audio recording: each notice of queued take work
  /// (1255, 3) posted since the last call has the engine's take make its blocks. Returns the
  /// number of notices handled since the rig was made.
  std::size_t HandleTakeNotices() {
    std::size_t seen = 0;
    {
      std::lock_guard<std::mutex> hold(shell.mutex);
      for (const auto& p : shell.posted) seen += p.message == 1255 && p.wParam == 3;
    }
    for (; takeNoticesHandled < seen; ++takeNoticesHandled) EXPECT_EQ(doc.IsEngineRecorderReady(), 1);
    return takeNoticesHandled;
  }
  std::size_t takeNoticesHandled = 0;
  /// Frees the plug-in notices (1582) posted to the main window, which owns them; the rig has
  /// no window to broadcast and free them. [test thread, once, after the song has stopped]
  void FreePluginNotices() {
    std::lock_guard<std::mutex> hold(shell.mutex);
    for (const auto& p : shell.posted)
      if (p.message == 1582) delete reinterpret_cast<tagMPMSG*>(p.lParam);
  }
  /// Makes track `index` an audio track and adds a block over [start, end) whose wave event
  /// plays `wave` from `clipStart` to `clipEnd` (100-ns units); the new block (null on failure).
  song::Position AddWaveBlock(std::int32_t index, std::int32_t start, std::int32_t end, const std::wstring& wave,
                              std::int64_t clipStart, std::int64_t clipEnd) {
    const song::Position t = Track(index);
    song::SongTrackInfo info = doc.GetTrack(t)->Info();
    info.kind = song::kTrackKindAudio;
    if (!doc.SetTrackInfo(t, info, false) || !doc.BeginUndo("Setup")) return nullptr;
    song::SongBlockInfo block;
    block.start = start;
    block.end = end;
    song::Position b = doc.InsertBlock(t, block, true, 0);
    song::SongWaveRecord record{const_cast<OLECHAR*>(wave.c_str()), clipStart, clipEnd};
    song::SongEventData w;
    w.type = MPWAVE;
    w.longSize = sizeof record;
    w.longData = reinterpret_cast<std::uint8_t*>(&record);
    if (b) {
      song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
      if (!doc.InsertEvent(t, b, w, true, 0)) b = nullptr;
    }
    doc.EndUndo(true);
    return b;
  }
  /// Adds `event` (time absolute) to track `index` in a block over the first 40 measures.
  void Add(std::int32_t index, song::test::EventBuilder event) {
    const song::Position t = Track(index);
    ASSERT_TRUE(doc.BeginUndo("Setup"));
    song::Position b = doc.GetTrack(t)->Blocks().GetHeadPosition();
    if (!b) {
      song::SongBlockInfo info;
      info.end = 40 * 3840;
      b = doc.InsertBlock(t, info, true, 0);
    }
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    ASSERT_TRUE(doc.InsertEvent(t, b, event.Record(), true, 0));
    doc.EndUndo(true);
  }
};

} // namespace transport::testing
