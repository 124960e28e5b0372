// Tracks without a device port play on the audio engine's soft synthesizer: their live sends,
// their chase and every echo of input reach the engine's sequencer, and a silence flushes its
// live lists.
#include "engine/midi/DocumentInputHost.h"
#include "engine/midi/tests/DocMidiRig.h"
#include "song/PositionHandles.h"

#include <mutex>

namespace {

using core::ShortMessage;
using hostmidi::testing::DocMidiRig;
using hostmidi::testing::Sent;
using hostmidi::testing::Short;

// Puts a fake audio engine behind the document and compares what reaches its sequencer with what
// reaches the fake core. FakeEngineFactory hands out engines that all write to one EngineLog, so
// the log survives when the document drops an engine and makes another. SoftSynthRig adds a
// virtual port, routes a track to it and turns the logged events into short strings. The log has a
// lock because echoes can arrive from the input thread.
struct EngineLog {
  std::mutex lock;
  std::vector<std::pair<tagMPEVENT, std::uint32_t>> events;  // with their flags
  std::vector<std::uint32_t> flushes;
};

/// An engine that only notes what reaches its sequencer.
class FakeEngine final : public song::IAudioEngineLink {
 public:
  // The engine only borrows the log, which must outlive it.
  explicit FakeEngine(EngineLog& log) : m_log(log) {}
  bool ConnectCore(ICoreMain*) override { return true; }
  void DisconnectCore() override {}
  bool OpenDevice() override { return true; }
  std::uint32_t BlockSize() const override { return 512; }
  void GetFormat(std::uint32_t& first, std::uint32_t& second) const override { first = second = 0; }
  void SetBlockFormat(std::uint32_t, std::uint32_t, int) override {}
  bool ConnectMixer() override { return true; }
  bool StartStreaming() override { return true; }
  bool StopStreaming() override { return true; }
  void SetMonitorLevel(bool, std::uint32_t) override {}
  std::uint32_t ModeFlags() const override { return 0; }
  std::uint32_t RenderLoad() const override { return 0; }
  bool GetTrackLevel(std::uint32_t, float&) override { return false; }
  int IsRecorderReady() override { return 0; }
  int IsRecorderIdle() override { return 1; }
  int StartWaveRecording(const std::filesystem::path&) override { return 2; }
  int StopWaveRecording() override { return 0; }
  bool EnableAudioInputs(bool) override { return true; }
  int BeginMixdown() override { return 0; }
  int AddMixdownClip(std::uint32_t, const std::string&, std::int64_t, std::int64_t,
                     std::int64_t) override {
    return 0;
  }
  int RunMixdown(bool) override { return 0; }
  void RefreshSequencerPorts() override {}
  int SendMidiEvent(const tagMPEVENT& event, std::uint32_t flags) override {
    std::lock_guard<std::mutex> hold(m_log.lock);
    m_log.events.emplace_back(event, flags);
    return 1;
  }
  int FlushMidi(std::uint32_t flags) override {
    std::lock_guard<std::mutex> hold(m_log.lock);
    m_log.flushes.push_back(flags);
    return 1;
  }

 private:
  EngineLog& m_log;
};

struct FakeEngineFactory final : song::IAudioEngineFactory {
  EngineLog log;
  // Installs this factory while the object is being built and keeps the one it replaces, which the
  // destructor puts back. The log is declared before this line, so it is ready by the time an
  // engine can be asked for.
  song::IAudioEngineFactory* previous = song::SetAudioEngineFactory(this);
  ~FakeEngineFactory() override { song::SetAudioEngineFactory(previous); }
  std::unique_ptr<song::IAudioEngineLink> Create(song::CVelmoDoc&, std::uint32_t,
                                                 std::uint32_t) override {
    return std::make_unique<FakeEngine>(log);
  }
};

/// The host rig with a soft-synthesizer port (virtual, no device) that track 4 plays on.
struct SoftSynthRig {
  // Must stay ahead of rig: the factory is then in place before the document exists, and the log
  // is still there while the document is torn down.
  FakeEngineFactory engines;
  DocMidiRig rig;
  song::Position synthTrack = nullptr;
  std::uint16_t synthPort = 0;
  DWORD synthTrackId = 0;

  SoftSynthRig() {
    song::MidiPortSettings s;
    s.name = "Soft synth";
    s.type = song::kPortTypeVirtual;
    s.present = 1;
    s.open = 1;
    synthPort = rig.doc.MidiOutputPorts()->AddPort(std::make_unique<song::CMidiPort>(s));
    // The index is rebuilt after the port is added, before a track is routed to it.
    rig.doc.IndexOutputPorts();
    synthTrack = rig.Route(4, synthPort, 6);
    // The handle of the track's position is read under the shared song lock.
    song::SongLockHold hold(rig.doc.Lock(), song::CSongLock::Shared);
    synthTrackId = song::PositionHandles::HandleOf(synthTrack);
  }
  // Returns the logged events as text and empties the log. Each string gives the flags, the event
  // type in decimal (64 is MPNOTE_ON), the channel and two data bytes. The ending " synth" appears
  // only if the event carries the soft synth track's id.
  std::vector<std::string> Engine() {
    std::vector<std::string> out;
    std::lock_guard<std::mutex> hold(engines.log.lock);
    for (const auto& [e, flags] : engines.log.events)
      out.push_back(std::to_string(flags) + " type " + std::to_string(e.eStatus) + " ch " +
                    std::to_string(e.dwCh) + " " + std::to_string(e.byPost1) + " " +
                    std::to_string(e.byPost2) + (e.dwTrackID == synthTrackId ? " synth" : ""));
    engines.log.events.clear();
    return out;
  }
};

TEST(DocMidiSoftSynth, TrackSendsAndSilenceReachTheEngine) {
  SoftSynthRig s;
  ASSERT_NE(s.rig.doc.AudioEngine(), nullptr);
  auto note = Short(0, MPNOTE_ON, 60, 100);
  // A track's own send arrives with flag 4, while echoes of input arrive with flag 2 in the tests
  // below.
  EXPECT_EQ(s.rig.doc.SendEventToPort(s.synthTrack, note.Record(), false), S_OK);
  s.rig.doc.FlushMidiOutput();
  EXPECT_TRUE(s.rig.TakeSent().empty()) << "nothing for the core";
  EXPECT_EQ(s.Engine(), (std::vector<std::string>{"4 type 64 ch 6 60 100 synth"}));
  s.rig.doc.SilenceTrack(s.synthTrack);
  EXPECT_EQ(s.engines.log.flushes, (std::vector<std::uint32_t>{2}));

  s.rig.doc.AttachCore(nullptr);  // the engine goes with the core
  s.engines.log.flushes.clear();
  // With the engine gone, silencing the track must still work and simply flush nothing.
  s.rig.doc.SilenceTrack(s.synthTrack);
  EXPECT_TRUE(s.engines.log.flushes.empty());
}

TEST(DocMidiSoftSynth, APluginsEventOnTheSoftSynthPortReachesTheEngineAsItsTrack) {
  SoftSynthRig s;
  tagMPEVENT note = song::test::ShortPlayerEvent(MPNOTE_ON, s.synthPort, 6, 64, 90);
  // The event names its port when it is made, but the track only here. Without this id the
  // engine's entry would lack the " synth" ending.
  note.dwTrackID = s.synthTrackId;
  EXPECT_EQ(s.rig.doc.SendPlayerEventToPort(note), S_OK);
  EXPECT_TRUE(s.rig.TakeSent().empty()) << "nothing for the core";
  EXPECT_EQ(s.Engine(), (std::vector<std::string>{"4 type 64 ch 6 64 90 synth"}));
}

TEST(DocMidiSoftSynth, ChaseFoldsEachSoftSynthTrackOnItsOwn) {
  SoftSynthRig s;
  s.rig.AddBlock(s.synthTrack, 0, {Short(0, MPCNTRL_CHNG, 7, 90), Short(10, MPPROG_CHNG, 4)});
  // The same controller is set on a device track with another value. 90 must reach only the engine
  // and 50 only the core, so neither track's state may replace the other's.
  s.rig.AddBlock(s.rig.track1, 0, {Short(0, MPCNTRL_CHNG, 7, 50)});
  // Both blocks lie before tick 100, so the chase has to send the last controller and program
  // values found there.
  ASSERT_TRUE(s.rig.doc.ChaseEvents(100, false, false, nullptr, false));
  EXPECT_EQ(s.rig.TakeSent(), (std::vector<Sent>{{3, ShortMessage(0xB2, 7, 50)}}));
  EXPECT_EQ(s.Engine(), (std::vector<std::string>{"4 type 256 ch 6 7 90 synth",
                                                  "4 type 512 ch 6 4 0 synth"}));
}

TEST(DocMidiSoftSynth, EchoesOfInputAlsoReachTheEngine) {
  SoftSynthRig s;
  s.rig.doc.SetCurrentTrack(s.rig.track1);
  hostmidi::DocumentInputHost host(s.rig.doc);
  hostmidi::MidiInputPoller poller(s.rig.core, s.rig.doc.MidiOutput(), host);
  // Drops whatever selecting the track sent, so that the next reading shows only the echo.
  s.rig.TakeSent();
  s.rig.core.AddInput(ShortMessage(0x90, 62, 80));
  poller.Poll();
  EXPECT_EQ(s.rig.TakeSent(), (std::vector<Sent>{{3, ShortMessage(0x92, 62, 80)}}));
  // The engine gets the echo on the current track's channel 2 even though that track plays on a
  // device. The entry has no " synth" ending because the track is a different one.
  EXPECT_EQ(s.Engine(), (std::vector<std::string>{"2 type 64 ch 2 62 80"}));

  s.rig.doc.SetCurrentTrack(s.synthTrack);  // no device port: the engine alone plays it
  s.rig.TakeSent();
  s.rig.core.AddInput(ShortMessage(0x90, 64, 80));
  poller.Poll();
  EXPECT_TRUE(s.rig.TakeSent().empty());
  EXPECT_EQ(s.Engine(), (std::vector<std::string>{"2 type 64 ch 6 64 80 synth"}));
}

// Runs under ThreadSanitizer with the input thread tests.
TEST(DocMidiInput, EchoesReachTheEngineWhileItComesAndGoes) {
  SoftSynthRig s;
  s.rig.doc.SetCurrentTrack(s.synthTrack);
  hostmidi::DocumentInputHost host(s.rig.doc);
  hostmidi::MidiInputPoller poller(s.rig.core, s.rig.doc.MidiOutput(), host);
  ASSERT_TRUE(poller.Start());
  for (int i = 0; i < 100; ++i) {
    s.rig.core.AddInput(ShortMessage(0x90, 60, 100));
    // The engine is switched on and off while the input thread may be sending an echo to it.
    s.rig.doc.EnableEngine(i % 2 == 0);
  }
  // The last round leaves the engine off, so it is switched on again for the final check.
  s.rig.doc.EnableEngine(true);
  poller.Stop();
  poller.Poll();  // whatever the thread had not reached yet
  // How many echoes found an engine depends on timing, so the log is emptied without a check. Only
  // key 61, sent after the thread has stopped, has a certain result.
  s.Engine();
  s.rig.core.AddInput(ShortMessage(0x90, 61, 100));
  poller.Poll();
  EXPECT_EQ(s.Engine(), (std::vector<std::string>{"2 type 64 ch 6 61 100 synth"}));
}

} // namespace
