// One audio block on the core's audio thread, and the engine's ICoreAudioClient. Nothing here
// allocates or takes a lock another thread holds for long: the lists are read through their
// publishers, the track mixers are only try-locked, counters are atomics.
#include "engine/audio/CAudioEngine.h"

#include <algorithm>

namespace audioengine {

namespace {

/// Counts the audio thread in and out of a block, so that code replacing what it reads can
/// wait until it left.
class BlockPresence {
 public:
  // The block is marked as entered before anything else in OnProcessBlock, so a waiter already
  // sees the mark when the first published list is read.
  BlockPresence(std::atomic<std::uint32_t>& inBlock, std::atomic<std::uint64_t>& exits)
      : m_inBlock(inBlock), m_exits(exits) {
    m_inBlock.store(1);
  }
  // The exit is counted before the mark is cleared. A waiter that finds the mark at 0 therefore
  // also finds the exit counted, and one that finds the mark set by a later block can still tell
  // from the changed count that the earlier block has left.
  ~BlockPresence() {
    m_exits.fetch_add(1);
    m_inBlock.store(0);
  }
  BlockPresence(const BlockPresence&) = delete;
  BlockPresence& operator=(const BlockPresence&) = delete;

 private:
  std::atomic<std::uint32_t>& m_inBlock;
  std::atomic<std::uint64_t>& m_exits;
};

// Records without a buffer are passed over; the others start the block silent.
void Zero(const std::vector<AudioChannelRecord>& records, std::uint32_t frames) {
  for (const AudioChannelRecord& record : records)
    if (record.buffer) std::fill_n(record.buffer, frames, 0.0f);
}

} // namespace

// Calls the sinks whose connection value contains `bit`. OnProcessBlock passes 0x1 on each block
// and 0x2 only while running, so a value of 3 gets both calls and a value of 2 hears nothing while
// stopped. The record lives on this stack frame and is valid only during the call. A negative
// input count is passed on as 0.
void CAudioEngine::NotifySinks(const SinkList& sinks, DWORD bit, LONG inputCount, float* const* inputs) {
  AudioSinkRecord record;
  record.inputCount = static_cast<std::uintptr_t>(std::max<LONG>(0, inputCount));
  record.inputs = inputs;
  for (CPluginConnection* connection : sinks.sinks)
    if ((connection->Value() & bit) && connection->Sink()) connection->Sink()->OnAudioBlock(&record);
}

// Runs before OnProcessBlock fills in the buses, so the audio rendered here is heard in the same
// block. Without a live renderer or both bus buffers it does nothing.
void CAudioEngine::MixdownStep() {
  if (!(m_mode.load() & kModeMixdown)) return;
  CMixdownRenderer* renderer = m_liveMixdown.load();
  if (!renderer || !m_mixdownLeft || !m_mixdownRight) return;
  const std::uint32_t frames = BlockSize();
  std::fill_n(m_mixdownLeft.get(), frames, 0.0f);
  std::fill_n(m_mixdownRight.get(), frames, 0.0f);
  // A stop request is tested first, so no further audio is rendered once it is set. A false result
  // from the renderer ends the mixdown in the same way.
  if ((m_mode.load() & kModeMixdownStop) || !renderer->ProcessBlock(m_mixdownLeft.get(), m_mixdownRight.get()))
    EndMixdownOnAudioThread();
}

void CAudioEngine::EndMixdownOnAudioThread() {
  // Deleting the renderer joins its worker: that is left to the program's threads
  // (ReapMixdown). The bus goes silent at once.
  m_liveMixdown.store(nullptr);
  m_buses[kMixdownBus].level = 0;
  // Both flags go together: a stop flag left behind would end the next mixdown at its first block.
  m_mode.fetch_and(~std::uint32_t{kModeMixdown | kModeMixdownStop});
}

HRESULT CAudioEngine::OnProcessBlock(LONG inputCount, float* const* inputs, LONG outputCount,
                                     float* const* outputs) {
  // Declared first and so destroyed last: the readers below have let go of their lists by the time
  // the exit is counted, on each return path.
  BlockPresence presence(m_inBlock, m_blockExits);
  const std::uint32_t frames = BlockSize();

  MixdownStep();
  // One reader serves both notifications of the block, so a sink list published in between takes
  // effect with the next block.
  rt::Published<SinkList>::Reader sinks(m_sinks);
  NotifySinks(*sinks, 0x1, inputCount, inputs);

  DWORD sync = 0;
  if (!m_coreMain || FAILED(m_coreMain->GetSyncState(&sync))) return E_FAIL;
  rt::Published<ChannelSet>::Reader channels(m_channels);
  IAudioMixerProcess* mixer = channels->mixer;
  if (!mixer) return E_FAIL;

  AudioBlockRecord& block = m_block;
  block.inputCount = static_cast<std::uintptr_t>(std::max<LONG>(0, inputCount));
  block.inputs = inputs;
  block.outputCount = static_cast<std::uintptr_t>(std::max<LONG>(0, outputCount));
  block.outputs = outputs;
  block.busCount = kAudioBusCount;
  block.buses = m_buses;
  // The click bus starts empty in each block and is filled only when the click mixer delivers
  // something further down.
  m_buses[kClickBus] = AudioBusRecord{};
  CMixdownRenderer* audition = m_liveMixdown.load();
  // The live renderer is loaded again after MixdownStep. If the mixdown ended there, the pointer
  // is null and the bus is empty in this very block.
  m_buses[kMixdownBus] = audition ? AudioBusRecord{0, m_mixdownLeft.get(), m_mixdownRight.get(), 127} : AudioBusRecord{};
  block.channelCount = channels->records.size();
  block.channels = const_cast<AudioChannelRecord*>(channels->records.data());
  block.recordLeft = nullptr;
  block.recordRight = nullptr;
  CAudioClockSequencer* sequencer = m_liveSequencer.load();

  std::uint32_t mode = m_mode.load();
  bool running = false;
  if (mode & (kModeStartCommand1 | kModeStartCommand2)) {
    const LONG command = (mode & kModeStartCommand2) ? 2 : 1;
    // The start offset is turned from samples into units of 100 ns: 22050 samples at 44100 Hz give
    // 5,000,000, half a second. A sample rate of 0 gives time 0.
    const double time = m_sampleRate ? double(m_format.startOffset) * 10'000'000.0 / m_sampleRate : 0.0;
    m_coreMain->SetTransportState(command, static_cast<LONGLONG>(time));
    // Clearing the flags makes the command go out once. If both were set, command 2 was sent and
    // command 1 is dropped.
    m_mode.fetch_and(~std::uint32_t{kModeStartCommand1 | kModeStartCommand2});
    running = true;
  } else {
    // The mixer's clock and the engine's own flag must both say running. After a start command the
    // clock is not asked, since `sync` was read before the command went out.
    running = sync == kSyncClockRunning && (mode & kModeRunning);
  }

  // While stopped, the mixer still gets its block, with silent channels and the sequencer's
  // immediate events only. It runs even when the sequencer failed; the error is returned
  // afterwards. The played counters stay where they are.
  if (!running) {
    Zero(channels->records, frames);
    bool ok = !sequencer || sequencer->ProcessBlock(&block, kSeqImmediateA | kSeqImmediateB);
    if (FAILED(mixer->Process(&block))) ok = false;
    return ok ? S_OK : E_FAIL;
  }

  // Read again because the start branch, or another thread, may have changed the flags since the
  // first read.
  mode = m_mode.load();
  IAudioTake* take = m_liveTake.load();
  if ((mode & kModeRecording) && (mode & kModeRunning) && inputs && take)
    take->OnCaptureBlock(static_cast<std::uint32_t>(block.inputCount), inputs);
  NotifySinks(*sinks, 0x2, inputCount, inputs);

  const std::int64_t played = m_playedBlocks.load();
  if (played >= m_renderedBlocks.load()) {
    m_lateBlocks.fetch_add(1, std::memory_order_relaxed);
    // fetch_or returns the old flags, so a run of late blocks sends one notice, until the flag is
    // cleared as ResetPosition does. The played counter does not advance, so playback resumes at
    // the same block once it is rendered.
    if (!(m_mode.fetch_or(kModeUnderrun) & kModeUnderrun)) Notify(kNoticeUnderrun);
    return E_FAIL;
  }
  Zero(channels->records, frames);
  // Matches the offset RenderTracksLocked writes to. With 512 frames and a ring of 8 blocks,
  // played block 10 lies at 512 * (10 % 8) = 1024.
  const std::uint32_t offset = frames * static_cast<std::uint32_t>(played % m_ringBlocks);
  {
    rt::Published<MixList>::Reader list(m_mixList);
    rt::Published<TrackStates>::Reader states(m_trackStates);
    for (const MixEntry& entry : list->entries) {
      // Entries with a track id are mixed straight into the mixer's channels if the track sounds.
      // Id 0 is the click, which goes through its own stereo pair to the click bus, where the
      // level is applied as a bus value.
      if (entry.trackId != 0) {
        if (TrackSounds(entry.trackId, *states))
          entry.mixer->MixToOutput(channels->records.data(), static_cast<std::uint32_t>(channels->records.size()),
                                   offset, frames);
        continue;
      }
      const std::uint32_t level = m_clickLevel.load();
      if (!m_clickLeft || !m_clickRight || level == 0) continue;
      std::fill_n(m_clickLeft.get(), frames, 0.0f);
      std::fill_n(m_clickRight.get(), frames, 0.0f);
      const AudioChannelRecord pair[2] = {{0, m_clickLeft.get(), 0}, {0, m_clickRight.get(), 0}};
      if (entry.mixer->MixToOutput(pair, 2, offset, frames))
        m_buses[kClickBus] = AudioBusRecord{0, m_clickLeft.get(), m_clickRight.get(), level};
    }
  }
  CWaveRecorder* recorder = m_activeRecorder.load();
  if (recorder) {
    block.recordLeft = m_waveLeft.get();
    block.recordRight = m_waveRight.get();
  }
  // The sequencer goes before the mixer, as both work on the same block record. If either fails,
  // the function returns before the counter moves, and the next call plays the same block again.
  if (sequencer && !sequencer->ProcessBlock(&block, kSeqTimed | kSeqImmediateA | kSeqImmediateB)) return E_FAIL;
  if (FAILED(mixer->Process(&block))) return E_FAIL;
  const std::int64_t now = m_playedBlocks.fetch_add(1) + 1;
  m_playedSamples.fetch_add(frames);
  // The worker is woken once per render step: with 4 blocks to a step, after blocks 4, 8, 12 and
  // so on.
  if (now % m_renderBlocks == 0) m_work.Set();
  // Written after the mixer's Process, because the mixer is handed the record buffers through the
  // block.
  if (recorder && (m_mode.load() & kModeWaveRecording)) {
    const float* const pair[2] = {block.recordLeft, block.recordRight};
    recorder->WriteBlock(2, pair);
  }
  return S_OK;
}

HRESULT CAudioEngine::OnDeviceEvent(LONG kind, LONG code) {
  if (kind == 1 && code == 1) Notify(kNoticeOverload);
  return S_OK;
}

// ---- ICoreAudioClient -----------------------------------------------------------------------

HRESULT CAudioEngine::CoreClient::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_ICoreAudioClient) return E_NOINTERFACE;
  *object = static_cast<ICoreAudioClient*>(this);
  return S_OK;
}

HRESULT CAudioEngine::CoreClient::GetMainWindowValue(std::uintptr_t* value) {
  if (!value) return E_POINTER;
  *value = reinterpret_cast<std::uintptr_t>(m_engine.m_environment.mainWindow);
  // The engine works without a window (tests, offline rendering): a stand-in value.
  if (*value == 0) *value = 1;
  return S_OK;
}

HRESULT CAudioEngine::CoreClient::ProcessBlock(DWORD, LONG inputCount, void* const*, float* const* inputs,
                                           LONG outputCount, float* const* outputs, LONG, LONG) {
  return m_engine.OnProcessBlock(inputCount, inputs, outputCount, outputs);
}

HRESULT CAudioEngine::CoreClient::OnDeviceEvent(LONG kind, LONG code, LONG) { return m_engine.OnDeviceEvent(kind, code); }

} // namespace audioengine
