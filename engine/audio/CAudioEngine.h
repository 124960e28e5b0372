#pragma once
// CAudioEngine: the song's audio engine between the device core and the rest of the program.
// It is the core's audio client: the core's audio thread calls it once per block. It owns one
// CAudioTrackMixer per audio track (the click track has id 0); the transport tells it which
// song windows are scheduled and which clips and control events fall into them; a render
// worker renders the tracks ahead into each mixer's ring, half a ring at a time; each block
// adds one ring block of every sounding track into the engine's channel buffers (one per mixer
// input) and hands the block record to the mixer plug-in. It also runs the audio-clocked
// sequencer, the click and mixdown buses, the audio take and the wave recorder, and posts
// device trouble to the main window as message 1259.
//
// Threads: the program's threads (document, transport, UI), the render worker and the core's
// audio thread. The engine lock guards the track mixer table, the state arrays and every render
// pass; the audio thread never takes it and never waits on the worker. What the audio thread
// reads (the mixer list, the channel buffer set, the driver sinks) is built aside, published by
// an atomic swap and freed only after the audio thread left it. Counters shared with the audio
// thread are atomics, each increased by one side only.

#include "core/ICoreAudio.h"
#include "core/ICoreMain.h"
#include "engine/audio/CAudioClockSequencer.h"
#include "engine/audio/CAudioTrackMixer.h"
#include "engine/audio/CMixdownRenderer.h"
#include "engine/audio/CPluginConnection.h"
#include "engine/audio/CWaveRecorder.h"
#include "engine/audio/IAudioTake.h"
#include "audiofiles/ClipWorkBuffers.h"
#include "audiofiles/PlaybackContext.h"
#include "player/AudioBlock.h"
#include "player/AudioInterfaces.h"
#include "platform/sys/Event.h"
#include "platform/sys/MessageTarget.h"
#include "platform/rt/Published.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace audioengine {

/// The engine's mode bits. The transport sets kModeRunning, the start requests, kModeNoTake
/// and kModeIgnoreSchedule through SetModeFlags; the engine owns the rest.
enum EngineMode : std::uint32_t {
  kModeRecording = 0x1,
  kModeWaveRecording = 0x2,
  kModeMixdown = 0x4,
  kModeMixdownStop = 0x8,
  kModeRunning = 0x40,
  kModeStartCommand2 = 0x08000000,
  kModeStartCommand1 = 0x10000000,
  kModeUnderrun = 0x20000000,
  kModeNoTake = 0x40000000,
  kModeIgnoreSchedule = 0x80000000,
};
inline constexpr std::uint32_t kModeKeptBySetModeFlags = 0x27FFFFBF;

/// The window message and codes the engine posts to the main window.
inline constexpr UINT kMsgAudioDevice = 1259;
inline constexpr LPARAM kCodeUnderrun = 0x20000000;
inline constexpr LPARAM kCodeOverload = 0x40000000;
inline constexpr LPARAM kCodeDeviceFailed = static_cast<LPARAM>(0x80000000u);

/// Result codes: 0 success, 2 failure, 512 a wave recording runs, 1024 no buffers.
enum EngineResult : int { kEngineOk = 0, kEngineFailed = 2, kEngineWaveBusy = 512, kEngineNoBuffers = 1024 };

/// One clip the transport schedules (times in 100 ns; the start relative to the end of the
/// windows scheduled so far).
struct AudioClipRecord {
  std::uint32_t mixerTrackId = 0;  ///< the track id as the mixer keeps it
  std::uint32_t outputIndex = 0;   ///< the track's output channel
  std::uint32_t trackKey = 0;      ///< the track id the table is keyed by (0: the click track)
  std::uint32_t clipId = 0;
  std::string name;                ///< the file, or "MetroH" / "MetroL"
  std::int64_t start = 0;
  std::int64_t sourceStart = 0;
  std::int64_t sourceEnd = 0;
  std::int64_t tail = 0;
  std::uint32_t channels = 2;      ///< of the track, 1 or 2
};

/// The engine's format record: what ICoreAudio::Open fills, and the rate.
struct EngineFormat {
  LONG deviceValue = 0;       ///< input latency as the device reports it
  LONG startOffset = 0;       ///< output latency in samples
  LONG blockSize = 2048;
  LONG sampleRate = 44100;
};

/// What the engine needs besides the document.
struct EngineEnvironment {
  sys::HWND mainWindow = nullptr;                        ///< target of 1259
  const audiofiles::PlaybackContext* playback = nullptr; ///< null: unscaled tempo
  IAudioTakeFactory* takes = nullptr;                    ///< null: no audio recording
  int converterMode = 0;                                 ///< interpolation kind for clips
};

class CAudioEngine {
 public:
  /// Block size 2048; render blocks = ring blocks / 2; starts the render worker.
  CAudioEngine(song::CVelmoDoc* document, std::uint32_t sampleRate, std::uint32_t ringBlocks,
               EngineEnvironment environment = {});
  /// Joins the worker (outside the engine lock), then frees everything.
  ~CAudioEngine();
  CAudioEngine(const CAudioEngine&) = delete;
  CAudioEngine& operator=(const CAudioEngine&) = delete;

  // ---- Core and device ----------------------------------------------------------------------
  /// Registers the engine as the core's audio client and sets the rate; 0 (disconnected) when a
  /// call fails or without a core.
  int ConnectCore(ICoreMain* coreMain);
  /// Clock sync off, releases the client and both interfaces, clears the mode flags. 1.
  int DisconnectCore();
  /// Opens the device (posts 1259 (1, 0x80000000) on failure and gives 0), allocates the click
  /// bus and sets up the sequencer.
  int OpenDevice();
  void SetBlockFormat(std::uint32_t renderBlocks, std::uint32_t ringBlocks, int converterMode);
  /// Builds and publishes `count` channel buffers for `mixer` (also while streaming). 0 (and no
  /// buffers) when an allocation fails.
  int SetInputBuffers(IAudioMixerProcess* mixer, std::uint32_t count);
  /// The inputs of the mixer that takes the engine's inputs, as a take reads them (none
  /// without a mixer). [UI thread]
  std::vector<TakeInput> MixerInputs() const;
  /// Allocates the work buffers and starts the device; posts 1259 (1, 0x80000000) when the
  /// start fails.
  int StartStreaming();
  /// Stops the device (0 when it refuses), stops the mixer, frees the work buffers after any
  /// running render pass, deletes the sequencer and writes the number of blocks that played
  /// before the worker had rendered them (silent) to the event log when there were any.
  int StopStreaming();
  void GetFormat(std::uint32_t& first, std::uint32_t& second) const;
  const EngineFormat& Format() const { return m_format; }
  std::uint32_t BlockSize() const { return static_cast<std::uint32_t>(m_format.blockSize); }
  std::uint32_t SampleRate() const { return m_sampleRate; }

  // ---- Transport ----------------------------------------------------------------------------
  void SetModeFlags(std::uint32_t value);
  std::uint32_t ModeFlags() const { return m_mode.load(); }
  void ResetPosition();
  void ScheduleWindow(std::int64_t start, std::int64_t end, bool record);
  int AddTrackClip(const AudioClipRecord& clip);
  /// A volume (7) or pan (10) control event of a clip at `time` (100 ns from the end of the
  /// windows scheduled so far). 0.
  int AddTrackControlEvent(std::uint32_t trackId, std::uint32_t clipKey, std::int64_t time, int controller,
                           int value);
  int RemoveTrackClip(std::uint32_t trackId, std::uint32_t clipKey);
  int RekeyTrack(std::uint32_t oldId, std::uint32_t newId);
  void RemoveAllTracks();
  /// One state word per track in document order; the low byte 0 means the track sounds.
  void SetTrackStates(std::uint32_t count, const std::uint32_t* words);
  int GetTrackPort(std::uint32_t trackId, float& level);
  /// One render step; 0 when the transport has not scheduled that far.
  int RenderTracks();
  void SetMonitorLevel(bool enable, std::uint32_t level);

  // ---- Recording ----------------------------------------------------------------------------
  /// Makes the document's take for its record type and starts it: the take's code (0
  /// recording; otherwise the take is deleted again), 2 without a document, a factory or a take.
  int BeginRecording(std::uint32_t a, std::uint32_t b);
  int EndRecording();
  int IsRecorderReady();
  int IsRecorderIdle();
  int SetRecordRange(std::uint32_t a, std::uint32_t b);
  int StartWaveRecording(const std::filesystem::path& path);
  int StopWaveRecording();

  // ---- Mixdown bus (audition) ---------------------------------------------------------------
  int BeginMixdown();
  int AddMixdownClip(std::uint32_t clipId, const std::string& name, std::int64_t start, std::int64_t sourceStart,
                     std::int64_t sourceEnd);
  int AddMixdownControlEvent(std::uint32_t clipId, int controller, int value, std::int64_t position);
  int RunMixdown(bool run);

  // ---- Sequencer ----------------------------------------------------------------------------
  int QueueSequencerEvent(std::int64_t timeBase);
  int SendMidiEvent(const tagMPEVENT* event, std::uint32_t flags);
  int FlushMidi(std::uint32_t flags);
  int RefreshSequencerPorts();
  CAudioClockSequencer* Sequencer() const { return m_sequencer.get(); }

  // ---- Driver sinks -------------------------------------------------------------------------
  /// A new connection (one reference, the engine's) kept in the sink list; null on failure.
  CPluginConnection* AddDriverSink(IUnknown* plugin, IAudioDriverSink* sink, pluginhost::CPluginManager* owner);
  void RemoveDriverSink(CPluginConnection* connection);

  // ---- The core's callback ------------------------------------------------------------------
  /// The engine's ICoreAudioClient (its lifetime is the engine's).
  ICoreAudioClient* Client() { return &m_client; }
  /// One block (the core's ProcessBlock). [audio thread; no allocation, no lock]
  HRESULT OnProcessBlock(LONG inputCount, float* const* inputs, LONG outputCount, float* const* outputs);
  /// The core's device event: (1, 1) has the worker post 1259 (2, 0x40000000).
  HRESULT OnDeviceEvent(LONG kind, LONG code);

  // ---- Figures ------------------------------------------------------------------------------
  std::uint32_t RenderLoad() const { return m_renderLoad.load(); }
  std::int64_t PlayedBlocks() const { return m_playedBlocks.load(); }
  std::int64_t RenderedBlocks() const { return m_renderedBlocks.load(); }
  std::int64_t ScheduledSamples() const { return m_scheduledSamples.load(); }
  std::int64_t RenderPosition() const { return m_renderPosition.load(); }
  std::uint32_t RenderBlocks() const { return m_renderBlocks; }
  std::uint32_t RingBlocks() const { return m_ringBlocks; }
  bool HasWorkBuffers() const { return m_clipWork.Allocated(); }
  std::uint32_t ChannelCount() const;
  /// The audition renderer, or null. [program threads]
  const CMixdownRenderer* MixdownRenderer() const { return m_mixdown.get(); }
  std::size_t TrackMixerCount();

 private:
  class CoreClient final : public ICoreAudioClient {
   public:
    explicit CoreClient(CAudioEngine& engine) : m_engine(engine) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetMainWindowValue(std::uintptr_t* value) override;
    HRESULT ProcessBlock(DWORD timeMs, LONG inputCount, void* const* rawInputs, float* const* inputs,
                         LONG outputCount, float* const* outputs, LONG ticksPerMs, LONG lastLoad) override;
    HRESULT OnDeviceEvent(LONG kind, LONG code, LONG value) override;

   private:
    CAudioEngine& m_engine;
  };

  /// The track mixers as the audio thread walks them.
  struct MixEntry {
    std::uint32_t trackId;
    CAudioTrackMixer* mixer;
  };
  struct MixList {
    std::vector<MixEntry> entries;
  };
  /// The channel buffers handed to the mixer, one per mixer input.
  struct ChannelSet {
    IAudioMixerProcess* mixer = nullptr;
    std::vector<AudioChannelRecord> records;
    std::vector<std::unique_ptr<float[]>> buffers;
  };
  struct SinkList {
    std::vector<CPluginConnection*> sinks;
  };
  /// The track states as the audio thread reads them.
  struct TrackStates {
    std::vector<std::uint8_t> states;
  };

  void WorkerLoop();
  int RenderTracksLocked();
  /// True when the transport has scheduled the next render step and the ring has room for it.
  /// [engine lock held]
  bool StepRenderable() const;
  /// Republishes the mixer list from the table and frees `retired` once the audio thread is
  /// out of the old list. [engine lock held]
  void PublishMixers(std::vector<std::unique_ptr<CAudioTrackMixer>> retired = {});
  void NotifySinks(const SinkList& sinks, DWORD bit, LONG inputCount, float* const* inputs);
  void MixdownStep();
  void EndMixdownOnAudioThread();
  void Post(WPARAM wParam, LPARAM lParam) const;
  /// What the audio thread has the worker post (posting allocates and takes the message
  /// targets' lock).
  enum Notice : std::uint32_t { kNoticeUnderrun = 0x1, kNoticeOverload = 0x2 };
  /// Leaves `notice` for the worker to post. [audio thread; no allocation, no lock]
  void Notify(std::uint32_t notice);
  /// Posts the notices left since the last call. [worker]
  void PostNotices();
  /// Writes the late blocks counted since the last call to the event log. [program threads]
  void ReportLateBlocks();
  std::int64_t SamplesOf(std::int64_t time100ns) const;
  bool TrackSounds(std::uint32_t trackId, const TrackStates& states) const;
  void FreeWaveRecorder();
  /// Deletes a renderer the audio thread has finished with. [engine lock held]
  void ReapMixdown();
  /// Returns once the audio thread is outside any block that began before the call.
  void WaitForAudioThread() const;

  song::CVelmoDoc* m_document;
  EngineEnvironment m_environment;
  audiofiles::FixedPlaybackContext m_unscaled;
  const audiofiles::PlaybackContext& m_playback;
  CoreClient m_client{*this};
  std::recursive_mutex m_lock;  ///< the engine lock

  std::atomic<std::uint32_t> m_mode{0};
  std::atomic<std::uint32_t> m_renderLoad{0};
  std::uint32_t m_stepDurationMs = 100;
  ICoreMain* m_coreMain = nullptr;
  ICoreAudio* m_coreAudio = nullptr;
  EngineFormat m_format;
  std::uint32_t m_sampleRate;

  std::atomic<std::int64_t> m_scheduledSamples{0};
  std::atomic<std::int64_t> m_renderPosition{0};
  std::atomic<std::int64_t> m_scheduledTime{0};
  std::atomic<std::int64_t> m_renderTime{0};
  std::atomic<std::int64_t> m_playedSamples{0};
  std::uint32_t m_renderLength = 0;
  std::uint32_t m_ringBlocks;
  std::uint32_t m_renderBlocks;
  int m_converterMode;
  std::atomic<std::int64_t> m_renderedBlocks{0};
  std::atomic<std::int64_t> m_playedBlocks{0};
  /// Blocks the audio thread found unrendered since streaming started; StopStreaming writes
  /// the count to the event log.
  std::atomic<std::uint64_t> m_lateBlocks{0};
  std::atomic<std::int64_t> m_lastWindowEnd{0};

  std::vector<std::uint32_t> m_stateWords;
  rt::Published<TrackStates> m_trackStates;
  std::unordered_map<std::uint32_t, std::unique_ptr<CAudioTrackMixer>> m_mixers;
  rt::Published<MixList> m_mixList;
  rt::Published<ChannelSet> m_channels;
  rt::Published<SinkList> m_sinks;
  std::vector<CPluginConnection*> m_sinkOwners;  ///< the engine's references

  audiofiles::ClipWorkBuffers m_clipWork;
  std::unique_ptr<IAudioTake> m_take;
  std::atomic<IAudioTake*> m_liveTake{nullptr};  ///< what the audio thread hands input to

  std::unique_ptr<CWaveRecorder> m_waveRecorder;
  std::unique_ptr<float[]> m_waveLeft;
  std::unique_ptr<float[]> m_waveRight;
  std::atomic<CWaveRecorder*> m_activeRecorder{nullptr};

  std::unique_ptr<float[]> m_clickLeft;
  std::unique_ptr<float[]> m_clickRight;
  std::atomic<std::uint32_t> m_clickLevel{0};

  std::unique_ptr<CMixdownRenderer> m_mixdown;
  std::atomic<CMixdownRenderer*> m_liveMixdown{nullptr};
  std::unique_ptr<float[]> m_mixdownLeft;
  std::unique_ptr<float[]> m_mixdownRight;
  std::atomic<bool> m_mixdownEnded{false};  ///< set by the audio thread; the UI cleans up

  std::unique_ptr<CAudioClockSequencer> m_sequencer;
  std::atomic<CAudioClockSequencer*> m_liveSequencer{nullptr};

  AudioBusRecord m_buses[kAudioBusCount];
  AudioBlockRecord m_block;

  std::atomic<std::uint32_t> m_inBlock{0};
  std::atomic<std::uint64_t> m_blockExits{0};

  sys::Event m_work{sys::EventReset::Auto};
  std::atomic<std::uint32_t> m_notices{0};
  std::atomic<bool> m_stop{false};
  std::thread m_worker;
};

} // namespace audioengine
