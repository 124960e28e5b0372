// The engine's life: construction and the worker, the core and the device, streaming,
// recording, the mixdown bus, the sequencer's forwarders and the driver sinks.
#include "engine/audio/CAudioEngine.h"

#include "audiofiles/TimeMath.h"
#include "platform/sys/EventLogText.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string>

namespace audioengine {

namespace {

// Allocation failure gives a null pointer instead of an exception, so callers test the result. The
// trailing parentheses set each sample to zero, so a new buffer is silent until written.
std::unique_ptr<float[]> ZeroedFloats(std::uint32_t count) {
  return std::unique_ptr<float[]>(new (std::nothrow) float[count]());
}

} // namespace

// A ring holds at least two blocks and a render step at least one, so ringBlocks of 0 or 1 gives 2
// and 1. With ringBlocks 8 and the default block of 2048 samples, a step is 4 blocks, or 8192
// samples. Without a playback context in the environment, m_playback refers to m_unscaled, which
// therefore has to stay declared before it.
CAudioEngine::CAudioEngine(song::CVelmoDoc* document, std::uint32_t sampleRate, std::uint32_t ringBlocks,
                           EngineEnvironment environment)
    : m_document(document),
      m_environment(environment),
      m_playback(environment.playback ? *environment.playback : m_unscaled),
      m_sampleRate(sampleRate),
      m_ringBlocks(std::max<std::uint32_t>(2, ringBlocks)),
      m_renderBlocks(std::max<std::uint32_t>(1, ringBlocks / 2)),
      m_converterMode(environment.converterMode) {
  m_format.sampleRate = static_cast<LONG>(sampleRate);
  m_renderLength = m_renderBlocks * BlockSize();
  // The worker starts last because WorkerLoop uses the event, the lock and the render figures as
  // soon as it runs.
  m_worker = std::thread([this] { WorkerLoop(); });
}

CAudioEngine::~CAudioEngine() {
  // The worker takes the engine lock for every pass: it is joined without holding that lock.
  m_stop.store(true);
  // The stop flag is stored before the event is set, so the worker sees it on waking and leaves
  // without another render pass.
  m_work.Set();
  if (m_worker.joinable()) m_worker.join();
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // The live pointers are cleared before the wait, so that a block starting later finds null and
  // only one already running has to be waited for.
  m_liveSequencer.store(nullptr);
  m_liveMixdown.store(nullptr);
  m_activeRecorder.store(nullptr);
  m_liveTake.store(nullptr);
  WaitForAudioThread();
  m_mixdown.reset();
  m_mixers.clear();
  m_mixList.Publish(std::make_unique<MixList>());
  m_channels.Publish(std::make_unique<ChannelSet>());
  m_sinks.Publish(std::make_unique<SinkList>());
  // The engine's references go only after the empty sink list is published, when no block can
  // still reach a connection through the old list.
  for (CPluginConnection* connection : m_sinkOwners) connection->Release();
  m_sinkOwners.clear();
  m_take.reset();
  if (m_waveRecorder) m_waveRecorder->Stop();
  m_waveRecorder.reset();
  m_sequencer.reset();
}

void CAudioEngine::WorkerLoop() {
  for (;;) {
    m_work.Wait(sys::INFINITE);
    if (m_stop.load()) return;
    // Notices are posted before the engine lock is taken, so a long operation under that lock does
    // not hold them back.
    PostNotices();
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The ring is filled as far as the schedule allows, so a step that could not be rendered
    // earlier (the transport had not scheduled it yet) is made up and the audio thread keeps
    // its whole lead.
    while (!m_stop.load() && RenderTracksLocked()) {
    }
  }
}

// Callers must first clear the pointer they are about to free. The wait then ends when the audio
// thread is outside a block or when the exit count has moved. The count matters when blocks follow
// so closely that m_inBlock is never seen at 0: a block begun after the clearing already reads
// null.
void CAudioEngine::WaitForAudioThread() const {
  if (m_inBlock.load() == 0) return;
  const std::uint64_t exits = m_blockExits.load();
  while (m_inBlock.load() != 0 && m_blockExits.load() == exits) std::this_thread::yield();
}

void CAudioEngine::Post(WPARAM wParam, LPARAM lParam) const {
  sys::PostMessage(m_environment.mainWindow, kMsgAudioDevice, wParam, lParam);
}

// The bit is set before the event, so the woken worker finds it. Equal notices merge: two
// underruns left before the worker runs give one message.
void CAudioEngine::Notify(std::uint32_t notice) {
  m_notices.fetch_or(notice);
  m_work.Set();
}

void CAudioEngine::PostNotices() {
  // The exchange reads and clears in one step, so a notice left at this moment is either taken now
  // or kept for the next pass.
  const std::uint32_t notices = m_notices.exchange(0);
  if (notices & kNoticeUnderrun) Post(0, kCodeUnderrun);
  if (notices & kNoticeOverload) Post(2, kCodeOverload);
}

std::int64_t CAudioEngine::SamplesOf(std::int64_t time100ns) const {
  return audiofiles::TimeToFrames(time100ns, m_sampleRate);
}

// ---- Core and device ------------------------------------------------------------------------

int CAudioEngine::ConnectCore(ICoreMain* coreMain) {
  // A null core leaves an existing connection as it is.
  if (!coreMain) return 0;
  DisconnectCore();
  coreMain->AddRef();
  m_coreMain = coreMain;
  ICoreAudio* audio = nullptr;
  // QueryInterface hands over a counted reference, so m_coreAudio is kept without an AddRef and
  // released once in DisconnectCore.
  if (FAILED(coreMain->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(&audio))) || !audio) {
    DisconnectCore();
    return 0;
  }
  m_coreAudio = audio;
  if (FAILED(audio->SetClient(&m_client)) || FAILED(audio->SetSampleRate(static_cast<LONG>(m_sampleRate)))) {
    DisconnectCore();
    return 0;
  }
  return 1;
}

// Each pointer is tested and then cleared, so this also undoes a half-made connection from
// ConnectCore, and a repeated call only resets the mode word. Clock sync goes off while the core
// is still held.
int CAudioEngine::DisconnectCore() {
  if (m_coreMain) m_coreMain->SetAudioClockSync(0);
  if (m_coreAudio) {
    m_coreAudio->ReleaseClient();
    m_coreAudio->Release();
    m_coreAudio = nullptr;
  }
  if (m_coreMain) {
    m_coreMain->Release();
    m_coreMain = nullptr;
  }
  m_mode.store(0);
  return 1;
}

int CAudioEngine::OpenDevice() {
  // The record works both ways: it carries the wanted block size and rate in, and Open returns the
  // latencies and the block size in it.
  core::CoreOpenFormat record;
  record.blockFrames = m_format.blockSize;
  record.hostValue = m_format.sampleRate;
  if (!m_coreAudio || FAILED(m_coreAudio->Open(&record))) {
    Post(1, kCodeDeviceFailed);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_format.deviceValue = record.inputLatencyFrames;
  m_format.startOffset = record.outputLatencyFrames;
  // A block size of 0 or less from the device keeps the present one. The render length has to
  // follow the result: 4 render blocks of 512 samples make 2048.
  if (record.blockFrames > 0) m_format.blockSize = record.blockFrames;
  m_renderLength = m_renderBlocks * BlockSize();
  // The audio thread must be out of every buffer that is replaced here.
  m_liveSequencer.store(nullptr);
  m_clickLevel.store(m_clickLevel.load());
  WaitForAudioThread();
  m_clickLeft = ZeroedFloats(BlockSize());
  m_clickRight = ZeroedFloats(BlockSize());
  auto sequencer = std::make_unique<CAudioClockSequencer>();
  pluginhost::CPluginList* plugins =
      m_document && m_document->PluginManager() ? &m_document->PluginManager()->Plugins() : nullptr;
  // A sequencer whose Setup fails is dropped, yet the device counts as open and the call gives 1.
  // The sequencer forwarders then return 0.
  if (sequencer->Setup(m_document, plugins, m_sampleRate, BlockSize()))
    m_sequencer = std::move(sequencer);
  else
    m_sequencer.reset();
  m_liveSequencer.store(m_sequencer.get());
  return 1;
}

void CAudioEngine::SetBlockFormat(std::uint32_t renderBlocks, std::uint32_t ringBlocks, int converterMode) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_renderBlocks = std::max<std::uint32_t>(1, renderBlocks);
  // The ring is never shorter than one render step, otherwise a step could not fit into it.
  m_ringBlocks = std::max(m_renderBlocks, ringBlocks);
  m_converterMode = converterMode;
  m_renderLength = m_renderBlocks * BlockSize();
  // The step's duration is computed in 64 bits and rounded down: 8192 samples at 44100 Hz give 185
  // ms. With a rate of 0 the former duration stays.
  if (m_sampleRate != 0)
    m_stepDurationMs = static_cast<std::uint32_t>(std::uint64_t{m_renderLength} * 1000 / m_sampleRate);
}

int CAudioEngine::SetInputBuffers(IAudioMixerProcess* mixer, std::uint32_t count) {
  auto set = std::unique_ptr<ChannelSet>(new (std::nothrow) ChannelSet);
  if (!set) return 0;
  set->mixer = mixer;
  bool ok = true;
  // Unlike ZeroedFloats, the vectors throw when memory runs out; both kinds of failure end in the
  // same flag.
  try {
    set->records.resize(count);
    set->buffers.resize(count);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  for (std::uint32_t i = 0; ok && i < count; ++i) {
    // The record holds a plain pointer into a buffer owned by the same set, so the two are
    // published and freed together.
    set->buffers[i] = ZeroedFloats(BlockSize());
    if (!set->buffers[i]) ok = false;
    else set->records[i].buffer = set->buffers[i].get();
  }
  // After a failure an empty set that still names the mixer is published, so blocks never meet a
  // partly filled set.
  if (!ok) {
    set = std::make_unique<ChannelSet>();
    set->mixer = mixer;
  }
  // Published whole: a block that runs meanwhile finishes on the old set.
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_channels.Publish(std::move(set));
  return ok ? 1 : 0;
}

std::uint32_t CAudioEngine::ChannelCount() const {
  rt::Published<ChannelSet>::Reader set(m_channels);
  return static_cast<std::uint32_t>(set->records.size());
}

int CAudioEngine::StartStreaming() {
  if (!m_coreAudio) return 0;
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The work buffers are allocated before the device starts and under the engine lock, because
    // render passes use them.
    try {
      m_clipWork.Allocate(m_renderLength);
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  if (FAILED(m_coreAudio->Start())) {
    Post(1, kCodeDeviceFailed);
    return 0;
  }
  if (m_coreMain) m_coreMain->SetAudioClockSync(1);
  return 1;
}

int CAudioEngine::StopStreaming() {
  if (m_coreMain) m_coreMain->SetAudioClockSync(0);
  // When the device refuses to stop, nothing is freed, as its audio thread may still be calling
  // in.
  if (m_coreAudio && FAILED(m_coreAudio->Stop())) return 0;
  {
    // The reader keeps the set alive while its mixer is stopped; the inner block ends that hold
    // before the engine lock is taken.
    rt::Published<ChannelSet>::Reader set(m_channels);
    if (set->mixer) set->mixer->Stop();
  }
  // Under the engine lock: a render pass that runs now finishes before its buffers go.
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_stateWords.clear();
  m_trackStates.Publish(std::make_unique<TrackStates>());
  m_clipWork.Release();
  m_renderLoad.store(0);
  m_liveSequencer.store(nullptr);
  WaitForAudioThread();
  m_sequencer.reset();
  ReportLateBlocks();
  return 1;
}

void CAudioEngine::ReportLateBlocks() {
  // Reading and zeroing in one step means a late block is reported once, even if this runs again.
  const std::uint64_t late = m_lateBlocks.exchange(0);
  if (late == 0) return;
  sys::ReportEventText(sys::EVENTLOG_WARNING_TYPE,
                       "Audio engine: " + std::to_string(late) +
                           " late blocks; the renderer had not made them, so they played silent.");
}

void CAudioEngine::GetFormat(std::uint32_t& first, std::uint32_t& second) const {
  first = static_cast<std::uint32_t>(m_format.deviceValue);
  second = static_cast<std::uint32_t>(m_format.startOffset);
}

// Only the low byte of the level counts: 0x17F is stored as 0x7F, and 0x100 as 0, the same as
// disabled.
void CAudioEngine::SetMonitorLevel(bool enable, std::uint32_t level) {
  m_clickLevel.store(enable ? (level & 0xFF) : 0);
}

// ---- Recording ------------------------------------------------------------------------------

std::vector<TakeInput> CAudioEngine::MixerInputs() const {
  // The mixer's words of one input: {device input, 1 alone or 2 paired, on, stereo link}.
  const ChannelSet& set = m_channels.Current();
  std::vector<TakeInput> inputs;
  for (std::uint32_t i = 0; set.mixer && i < set.records.size(); ++i) {
    DWORD words[4] = {};
    // The first input that fails to answer ends the list, so it can be shorter than the number of
    // channel records.
    if (FAILED(set.mixer->GetInputInfo(i, words))) break;
    inputs.push_back({static_cast<std::int32_t>(words[0]), words[3] == 1});
  }
  return inputs;
}

int CAudioEngine::BeginRecording(std::uint32_t a, std::uint32_t b) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Any former take is detached from the audio thread and deleted, without Finish, before the new
  // one is made.
  m_mode.fetch_and(~std::uint32_t{kModeRecording});
  m_liveTake.store(nullptr);
  WaitForAudioThread();
  m_take.reset();
  if (!m_document || !m_environment.takes) return kEngineFailed;
  const song::PlayerSettings& player = m_document->Player();
  m_take.reset(m_environment.takes->CreateTake(*m_document, player.record.type));
  if (!m_take) return kEngineFailed;
  TakeStart start;
  start.a = a;
  start.b = b;
  start.sampleRate = m_sampleRate;
  // The depth setting counts bytes from zero: 1 gives 16 bits and 2 gives 24.
  start.bitsPerSample = 8 * (player.audioBitDepth + 1);
  start.blockSize = BlockSize();
  start.buffers = 2 * m_renderBlocks;
  // Both latencies together are turned into 100 ns units: 512 + 512 samples at 44100 Hz give
  // 232199. A rate of 0 would divide by zero.
  if (m_sampleRate != 0)
    start.startOffsetTime = (std::int64_t{m_format.deviceValue} + m_format.startOffset) *
                            audiofiles::kRefTimePerSecond / m_sampleRate;
  start.inputs = MixerInputs();
  const int result = m_take->Start(start);
  if (result != 0) {
    // A take that did not start (nothing armed, or an error) never sees a captured block.
    m_take.reset();
    return result;
  }
  // A take begun during playback needs the song time now being played. Scheduling normally runs
  // ahead, so the difference is negative: with a window end of 1 s, 66150 samples scheduled and
  // 44100 played, it is -0.5 s and the song time is 0.5 s. It is held at 0 or above.
  if ((m_document->TransportBits() & song::kPlaying) && m_sampleRate != 0) {
    const std::int64_t windowEnd = m_lastWindowEnd.load();
    const std::int64_t ahead = (m_playedSamples.load() - m_scheduledSamples.load()) *
                               audiofiles::kRefTimePerSecond / m_sampleRate;
    m_take->SetSongTime(std::max<std::int64_t>(0, windowEnd + ahead), windowEnd);
  }
  // The take is handed to the audio thread only once it has started and knows its song time.
  m_liveTake.store(m_take.get());
  m_mode.fetch_or(kModeRecording);
  return result;
}

int CAudioEngine::EndRecording() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_mode.fetch_and(~std::uint32_t{kModeRecording});
  if (!m_take) return kEngineFailed;
  m_liveTake.store(nullptr);
  WaitForAudioThread();
  const int result = m_take->Finish();
  // A take whose Finish reports a code is kept, so EndRecording can be called again; the recording
  // bit is already off by then.
  if (result != 0) return result;
  m_take.reset();
  return 0;
}

int CAudioEngine::IsRecorderReady() {
  // Without a recording the answer is 1 and the engine lock is not touched, so a caller polling
  // here does not wait behind a render pass.
  if (!(m_mode.load() & kModeRecording)) return 1;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_take ? m_take->IsReady() : 0;
}

int CAudioEngine::IsRecorderIdle() {
  if (!(m_mode.load() & kModeRecording)) return 1;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_take ? m_take->IsIdle() : 0;
}

int CAudioEngine::SetRecordRange(std::uint32_t a, std::uint32_t b) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_take ? m_take->SetRange(a, b) : 0;
}

int CAudioEngine::StartWaveRecording(const std::filesystem::path& path) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_mode.load() & kModeWaveRecording) return kEngineWaveBusy;
  // Leftovers of an earlier recording are cleared first; each failure below goes through the same
  // cleanup, so no buffer or recorder remains.
  FreeWaveRecorder();
  m_waveLeft = ZeroedFloats(BlockSize());
  m_waveRight = ZeroedFloats(BlockSize());
  if (!m_waveLeft || !m_waveRight) {
    FreeWaveRecorder();
    return kEngineNoBuffers;
  }
  m_waveRecorder.reset(new (std::nothrow) CWaveRecorder(m_environment.mainWindow));
  if (!m_waveRecorder) {
    FreeWaveRecorder();
    return kEngineFailed;
  }
  const int result = m_waveRecorder->Start(path, audiofiles::kWaveFormatPcm, 2, m_sampleRate, 16, BlockSize(),
                                           2 * m_renderBlocks);
  if (result != 0) {
    FreeWaveRecorder();
    return result;
  }
  // The recorder becomes visible to the audio thread only after Start has succeeded and both
  // buffers exist.
  m_activeRecorder.store(m_waveRecorder.get());
  m_mode.fetch_or(kModeWaveRecording);
  return 0;
}

int CAudioEngine::StopWaveRecording() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!(m_mode.load() & kModeWaveRecording)) return kEngineFailed;
  m_mode.fetch_and(~std::uint32_t{kModeWaveRecording});
  m_activeRecorder.store(nullptr);
  WaitForAudioThread();
  // The caller gets the code of this Stop; FreeWaveRecorder calls Stop once more before deleting,
  // and that result is ignored.
  const int result = m_waveRecorder ? m_waveRecorder->Stop() : 0;
  FreeWaveRecorder();
  return result;
}

// The order matters: the pointer is cleared, the running block is waited out, and only then do the
// recorder and its two buffers go.
void CAudioEngine::FreeWaveRecorder() {
  m_activeRecorder.store(nullptr);
  WaitForAudioThread();
  if (m_waveRecorder) m_waveRecorder->Stop();
  m_waveRecorder.reset();
  m_waveLeft.reset();
  m_waveRight.reset();
}

// ---- Mixdown bus ----------------------------------------------------------------------------

void CAudioEngine::ReapMixdown() {
  // Nothing happens while a renderer is still live. Once the live pointer is null, the wait covers
  // a block that had read it earlier.
  if (m_liveMixdown.load() || !m_mixdown) return;
  WaitForAudioThread();
  m_mixdown.reset();
  m_mixdownLeft.reset();
  m_mixdownRight.reset();
}

int CAudioEngine::BeginMixdown() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Clearing the bits and the live pointer ends a running audition at once, which lets ReapMixdown
  // delete its renderer.
  m_mode.fetch_and(~std::uint32_t{kModeMixdown | kModeMixdownStop});
  m_liveMixdown.store(nullptr);
  ReapMixdown();
  // The work buffers come from StartStreaming, so an audition can be prepared only while they are
  // allocated.
  if (!m_clipWork.Allocated()) return 0;
  m_mixdownLeft = ZeroedFloats(BlockSize());
  m_mixdownRight = ZeroedFloats(BlockSize());
  auto renderer = std::unique_ptr<CMixdownRenderer>(new (std::nothrow) CMixdownRenderer(m_playback));
  if (!m_mixdownLeft || !m_mixdownRight || !renderer ||
      !renderer->Init(m_sampleRate, BlockSize(), m_ringBlocks, m_renderBlocks, m_converterMode)) {
    m_mixdownLeft.reset();
    m_mixdownRight.reset();
    return 0;
  }
  m_mixdown = std::move(renderer);
  return 1;
}

int CAudioEngine::AddMixdownClip(std::uint32_t clipId, const std::string& name, std::int64_t start,
                                 std::int64_t sourceStart, std::int64_t sourceEnd) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Clips are accepted only between BeginMixdown and RunMixdown(true); from then on the renderer
  // is in use by the audio thread.
  if ((m_mode.load() & kModeMixdown) || !m_mixdown || !m_mixdownLeft) return 0;
  return m_mixdown->AddClip(clipId, name, start, sourceStart, sourceEnd);
}

int CAudioEngine::AddMixdownControlEvent(std::uint32_t clipId, int controller, int value, std::int64_t position) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if ((m_mode.load() & kModeMixdown) || !m_mixdown || !m_mixdownLeft) return 0;
  return m_mixdown->AddControlEvent(clipId, controller, value, position);
}

int CAudioEngine::RunMixdown(bool run) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!run) {
    if (!(m_mode.load() & kModeMixdown)) {
      ReapMixdown();
      return 0;
    }
    // Stopping is only a request here and gives 1. The renderer stays until a later
    // RunMixdown(false) or BeginMixdown finds the audition ended and reaps it.
    m_mode.fetch_or(kModeMixdownStop);
    return 1;
  }
  if (!m_mixdownLeft || !m_mixdown || !m_clipWork.Allocated() || (m_mode.load() & kModeMixdown)) return 0;
  // The renderer is started first, then made live, then flagged, so the audio thread does not meet
  // one that is not ready.
  if (!m_mixdown->Start()) return 0;
  m_liveMixdown.store(m_mixdown.get());
  m_mode.fetch_or(kModeMixdown);
  return 1;
}

// ---- Sequencer ------------------------------------------------------------------------------

int CAudioEngine::QueueSequencerEvent(std::int64_t timeBase) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_sequencer) return 0;
  m_sequencer->SetTimeBase(timeBase);
  return 1;
}

int CAudioEngine::SendMidiEvent(const tagMPEVENT* event, std::uint32_t flags) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_sequencer || !event) return 0;
  return m_sequencer->QueueEvent(event, flags);
}

int CAudioEngine::FlushMidi(std::uint32_t flags) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_sequencer ? m_sequencer->Flush(flags) : 0;
}

int CAudioEngine::RefreshSequencerPorts() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_sequencer) return 0;
  m_sequencer->RefreshPorts();
  return 1;
}

// ---- Driver sinks ---------------------------------------------------------------------------

CPluginConnection* CAudioEngine::AddDriverSink(IUnknown* plugin, IAudioDriverSink* sink,
                                               pluginhost::CPluginManager* owner) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  auto* connection = new (std::nothrow) CPluginConnection(plugin, sink, owner);
  if (!connection) return nullptr;
  auto list = std::make_unique<SinkList>();
  // The published list is a copy with plain pointers; the references belong to m_sinkOwners, which
  // is changed only under the engine lock.
  list->sinks = m_sinkOwners;
  list->sinks.push_back(connection);
  m_sinkOwners.push_back(connection);
  m_sinks.Publish(std::move(list));
  return connection;
}

void CAudioEngine::RemoveDriverSink(CPluginConnection* connection) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // A connection that is not in the table is ignored, so removing the same one twice does not
  // release it twice.
  auto it = std::find(m_sinkOwners.begin(), m_sinkOwners.end(), connection);
  if (it == m_sinkOwners.end()) return;
  m_sinkOwners.erase(it);
  auto list = std::make_unique<SinkList>();
  list->sinks = m_sinkOwners;
  // Publish returns once no block can still see the old list.
  m_sinks.Publish(std::move(list));
  connection->Release();
}

} // namespace audioengine
