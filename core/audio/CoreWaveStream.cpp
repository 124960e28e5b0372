/*
 * Plays 16-bit stereo through a ring buffer, with optional capture, and calls the client for each
 * block. Open builds the buffers and leaves the audio thread waiting on its events; Start begins
 * playback and arms a timer. On the timer's thread Tick looks for filled capture slots or played
 * blocks, marks them as queued and wakes the audio thread, where ProcessBlock calls the client,
 * writes the ring and gives the slot back. Atomic slot flags pass the slots between the two
 * threads. Stop ends the timer, then Close joins the audio thread before Release frees the
 * buffers.
 */
#include "core/audio/CoreWaveStream.h"

#include "platform/audio/StreamClock.h"
#include "platform/rt/AudioCallbackScope.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/ThreadPriority.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace core::audio {

namespace {

constexpr std::uint32_t kBytesPerSample = 2;  // mode 1 streams 16-bit samples

std::int16_t ToSample16(float value) {
  // Cuts toward zero: 0.5 gives 16384. 1.0 would give 32768, which does not fit 16 bits, so it is
  // held at 32767.
  return static_cast<std::int16_t>(std::clamp(std::trunc(value * 32768.0f), -32768.0f, 32767.0f));
}

} // namespace

std::int64_t CoreWaveStream::PlayCursor::Advance(std::uint32_t bytes, std::uint32_t ringBytes,
                                                 std::uint32_t frameBytes) {
  std::uint32_t played = bytes - lastBytes;
  // A smaller position is either a wrap or a step back. In a ring of 8192 bytes, going from 8000
  // to 100 is 292 bytes played. Going from 1000 to 900 would be 8092, more than half the ring, so
  // it returns -1 and leaves the cursor as it was.
  if (bytes < lastBytes) {
    played = bytes + ringBytes - lastBytes;
    if (played > ringBytes / 2) return -1;
  }
  lastBytes = bytes;
  framesPlayed += played / frameBytes;
  return played;
}

CoreWaveStream::~CoreWaveStream() { Close(); }

HRESULT CoreWaveStream::Open(const WaveStreamSetup& setup, CoreOpenFormat* record,
                             bool* normalPriority) {
  m_setup = setup;
  const CoreWaveBufferSettings& s = setup.settings;
  m_blockFrames = static_cast<std::uint32_t>(s.baseBlockFrames) * setup.multiplier;
  m_blockBytes = m_blockFrames * 2 * kBytesPerSample;
  const bool withInput = setup.input != nullptr;
  // With capture the slots are the capture buffers; without it there is one slot for each block of
  // the output ring.
  m_slotCount = static_cast<std::uint32_t>(withInput ? s.captureBuffers : s.outputSlots);
  m_ringBytes = static_cast<std::uint32_t>(s.outputSlots) * m_blockBytes;
  // Three quarters of the time the slots span: 8 slots of 512 frames at 44100 Hz last 92 ms, which
  // gives 69 ms.
  m_watchdogMs = m_slotCount * m_blockFrames * 1000 / setup.rate * 3 / 4;

  m_playback = setup.output->CreatePlayback(setup.outputName);
  if (!m_playback || !m_playback->Open({static_cast<int>(setup.rate), 2, kBytesPerSample}, m_ringBytes)) {
    Release();
    return E_FAIL;
  }
  // One allocation holds four channel blocks: two outputs, then two inputs. Without capture the
  // input pointers stay null.
  m_floats.assign(4 * static_cast<std::size_t>(m_blockFrames), 0.0f);
  m_interleaved.assign(2 * static_cast<std::size_t>(m_blockFrames), 0);
  m_outputs[0] = m_floats.data();
  m_outputs[1] = m_floats.data() + m_blockFrames;
  m_inputs[0] = m_inputs[1] = nullptr;
  m_raw[0] = m_raw[1] = nullptr;
  if (withInput) {
    m_capture = setup.input->CreateCapture(setup.inputName);
    m_captureBlockBytes = m_blockFrames * static_cast<std::uint32_t>(setup.inputChannels) * kBytesPerSample;
    m_captureMemory.assign(static_cast<std::size_t>(m_captureBlockBytes) * m_slotCount, 0);
    m_captureSlots = std::make_unique<::audio::CaptureSlot[]>(m_slotCount);
    for (std::uint32_t i = 0; i < m_slotCount; ++i)
      m_captureSlots[i].data = m_captureMemory.data() + static_cast<std::size_t>(i) * m_captureBlockBytes;
    if (!m_capture ||
        !m_capture->Open({static_cast<int>(setup.rate), setup.inputChannels, kBytesPerSample},
                         m_blockFrames, m_captureSlots.get(), m_slotCount)) {
      Release();
      return E_FAIL;
    }
    // All slots are handed over before capture starts, in the order in which Tick and ProcessBlock
    // walk them.
    for (std::uint32_t i = 0; i < m_slotCount; ++i) m_capture->Queue(i);
    m_inputs[0] = m_floats.data() + 2 * m_blockFrames;
    if (setup.inputChannels == 2) m_inputs[1] = m_floats.data() + 3 * m_blockFrames;
    // The slot queued last, as if it had just been requeued; ProcessBlock's overrun test relies on
    // this.
    m_lastCompleted = m_slotCount - 1;
  } else {
    m_ring = std::make_unique<RingSlot[]>(m_slotCount);
  }

  // An event left set by an earlier stream would end the new thread at once or wake it without
  // work.
  m_stopEvent.Reset();
  m_workEvent.Reset();
  m_readyEvent.Reset();
  m_stopCode = 0;
  m_queued = 0;
  m_maxQueued = 0;
  std::atomic<bool> realTime{false};
  m_thread = std::thread([this, &realTime] {
    realTime = sys::SetCurrentThreadPriority(sys::ThreadPriority::RealTime) == sys::ThreadPriority::RealTime;
    m_readyEvent.Set();
    AudioThread();
  });
  // The thread writes to the local realTime by reference, so Open must not go on before this event
  // says the write is done.
  m_readyEvent.Wait(sys::INFINITE);
  *normalPriority = !realTime.load();

  // These can be set with the thread already alive, because it sleeps until Tick signals work, and
  // Tick needs the timer that Start arms.
  m_writeIndex = m_readIndex = 0;
  m_pendingBytes = 0;
  m_timerCursor = {};
  m_clockCursor = {};
  m_sampleCounter = 0;
  // Writing starts one block plus the pre-output ahead of the ring's beginning. With 512 and 256
  // frames and a multiplier of 1 that is 768 * 4 = 3072 bytes.
  m_writeBytes = (static_cast<std::uint32_t>(s.baseBlockFrames + s.preOutputSamples) * setup.multiplier *
                  2 * kBytesPerSample) % m_ringBytes;
  if (!withInput && m_playback->WaitsForLateBlocks()) WriteLeadIn();
  record->inputLatencyFrames = static_cast<LONG>(m_blockFrames);
  record->outputLatencyFrames = s.preOutputSamples * static_cast<LONG>(setup.multiplier);
  record->blockFrames = static_cast<LONG>(m_blockFrames);
  return S_OK;
}

// Fills the ring with silence up to the first write position. For 3072 bytes and blocks of 2048 it
// writes 2048, then the remaining 1024.
void CoreWaveStream::WriteLeadIn() {
  // m_interleaved is still the silent block Open made.
  for (std::uint32_t at = 0; at < m_writeBytes; at += m_blockBytes)
    m_playback->Write(at, m_interleaved.data(), std::min(m_blockBytes, m_writeBytes - at));
}

void CoreWaveStream::Start() {
  const CoreWaveBufferSettings& s = m_setup.settings;
  m_running = true;
  // Set before the timer is armed, so the watchdog in Tick measures its first gap from here.
  m_lastTimerMs = sys::timeGetTime();
  sys::timeBeginPeriod(static_cast<UINT>(s.timerPeriodMs));
  m_setup.clock->Start(m_lastTimerMs);
  m_playback->Play();
  if (m_capture) m_capture->Start();
  m_stopping = false;
  // Held until the id is stored. A timer call that comes sooner waits in OnTimer; otherwise it
  // could read an id of 0 and not arm a one-shot timer again.
  std::lock_guard lock(m_timerMutex);
  m_timerId = sys::timeSetEvent(static_cast<UINT>(s.timerDelayMs), static_cast<UINT>(s.timerResolutionMs),
                                &CoreWaveStream::TimerProc, reinterpret_cast<sys::DWORD_PTR>(this),
                                s.timerKind == 1 ? sys::TIME_PERIODIC : sys::TIME_ONESHOT);
}

void CoreWaveStream::Stop() {
  if (!m_playback) return;
  m_playback->Halt();
  m_running = false;
  // The timer is killed here rather than left to end by itself, so its thread is joined and
  // no timer call follows. A call that finds the lock held by Stop returns at once.
  m_stopping = true;
  {
    std::lock_guard lock(m_timerMutex);
    // Taking the id out means a second Stop finds no timer to kill.
    const UINT id = m_timerId.exchange(0);
    if (id) sys::timeKillEvent(id);
  }
  // Pairs with the timeBeginPeriod in Start, so the same period must be passed.
  sys::timeEndPeriod(static_cast<UINT>(m_setup.settings.timerPeriodMs));
}

void CoreWaveStream::Close() {
  if (m_running) Stop();
  if (m_thread.joinable()) {
    // The thread otherwise waits without a time limit, so the event has to be set before the join.
    m_stopEvent.Set();
    m_thread.join();
  }
  Release();
}

// Also serves an Open that failed halfway, hence the null tests. The capture device is closed
// before the slots and memory it was given are freed.
void CoreWaveStream::Release() {
  if (m_capture) {
    m_capture->Reset();
    m_capture->Close();
  }
  m_capture.reset();
  if (m_playback) m_playback->Close();
  m_playback.reset();
  m_captureSlots.reset();
  m_captureMemory.clear();
  m_ring.reset();
}

void CoreWaveStream::TimerProc(UINT, UINT, sys::DWORD_PTR user, sys::DWORD_PTR, sys::DWORD_PTR) {
  reinterpret_cast<CoreWaveStream*>(user)->OnTimer();
}

void CoreWaveStream::Fail(LONG code, bool notify) {
  // With this cleared, Tick is no longer called and the audio thread leaves its block loop; the
  // timer itself stays armed until Stop.
  m_running = false;
  m_stopCode = code;
  if (notify && m_setup.client) m_setup.client->OnDeviceEvent(1, 1, 0);
}

void CoreWaveStream::OnTimer() {
  std::unique_lock lock(m_timerMutex, std::defer_lock);
  while (!lock.try_lock()) {
    if (m_stopping.load(std::memory_order_acquire)) return;  // Stop holds it to kill this timer
    std::this_thread::yield();  // Start holds it for a moment
  }
  if (m_running && !m_stopping.load(std::memory_order_acquire)) Tick();
  // A one-shot timer is armed again, also after a streaming failure (its calls then do
  // nothing), so that Stop always finds a timer to kill and join.
  const CoreWaveBufferSettings& s = m_setup.settings;
  if (s.timerKind != 1 && m_timerId.load() != 0)
    m_timerId = sys::timeSetEvent(static_cast<UINT>(s.timerDelayMs), static_cast<UINT>(s.timerResolutionMs),
                                  &CoreWaveStream::TimerProc, reinterpret_cast<sys::DWORD_PTR>(this),
                                  sys::TIME_ONESHOT);
}

void CoreWaveStream::Tick() {
  const std::uint32_t now = sys::timeGetTime();
  // A timer late by most of the ring means the device has played on over old data: the stream
  // is broken. An output that waits for late blocks has lost nothing, so its stream goes on.
  const bool waitingOutput = !m_capture && m_playback && m_playback->WaitsForLateBlocks();
  if (now - m_lastTimerMs > m_watchdogMs && !waitingOutput) return Fail(-6, true);
  m_lastTimerMs = now;

  LONG queued = 0;
  if (m_capture) {
    // Goes round the slots at most once, since a filled slot keeps its done flag while it waits to
    // be processed.
    for (std::uint32_t n = 0; n < m_slotCount && m_captureSlots[m_writeIndex].done.load(std::memory_order_acquire); ++n) {
      ::audio::CaptureSlot& slot = m_captureSlots[m_writeIndex];
      // The slot is filled again although the audio thread has not given it back.
      if (slot.user.load(std::memory_order_acquire) != 0) return Fail(-2, true);
      slot.user.store(1, std::memory_order_release);
      m_writeIndex = (m_writeIndex + 1) % m_slotCount;
      ++queued;
    }
  } else {
    std::uint32_t position = 0;
    if (!m_playback->PlayPosition(&position)) return Fail(-4, false);
    if (position >= m_ringBytes) return Fail(-5, false);
    const std::int64_t played = m_timerCursor.Advance(position, m_ringBytes, 2 * kBytesPerSample);
    if (played > 0) {
      m_pendingBytes += static_cast<std::uint32_t>(played);
      // The position seldom moves by whole blocks, so the rest is carried over: 1500 bytes pending
      // plus 1000 played queue one block of 2048 and leave 452.
      while (m_pendingBytes >= m_blockBytes) {
        RingSlot& slot = m_ring[m_writeIndex];
        // The audio thread is a whole ring behind, so there is no slot left to mark.
        if (slot.full.load(std::memory_order_acquire)) return Fail(-3, true);
        // Time and frames are written before the release store of full, so the audio thread sees
        // both once it sees the flag.
        slot.timeMs = now;
        slot.framesPlayed = m_timerCursor.framesPlayed;
        slot.full.store(true, std::memory_order_release);
        m_writeIndex = (m_writeIndex + 1) % m_slotCount;
        m_pendingBytes -= m_blockBytes;
        ++queued;
      }
    }
  }
  if (queued > 0) {
    // One signal serves several blocks, because the audio thread works until no slot is queued.
    m_workEvent.Set();
    AddQueued(queued);
  }
}

void CoreWaveStream::AddQueued(LONG blocks) {
  if (!m_setup.countQueued) return;
  const LONG now = m_queued.fetch_add(blocks) + blocks;
  LONG peak = m_maxQueued.load();
  // A failed exchange reloads peak, so the loop ends once this value is stored or a value at least
  // as high is there.
  while (now > peak && !m_maxQueued.compare_exchange_weak(peak, now)) {
  }
}

bool CoreWaveStream::BlockQueued() const {
  if (m_capture) return m_captureSlots[m_readIndex].user.load(std::memory_order_acquire) == 1;
  return m_ring[m_readIndex].full.load(std::memory_order_acquire);
}

void CoreWaveStream::AudioThread() {
  // The stop event comes first because the wait reports the lowest signalled index, so stopping
  // wins over pending work.
  sys::HANDLE handles[2] = {&m_stopEvent, &m_workEvent};
  for (;;) {
    if (sys::WaitForMultipleObjects(2, handles, FALSE, sys::INFINITE) != sys::WAIT_OBJECT_0 + 1) return;
    while (m_running.load(std::memory_order_acquire) && BlockQueued()) ProcessBlock();
  }
}

void CoreWaveStream::ProcessBlock() {
  rt::AudioCallbackScope callback;
  const std::int64_t startCounter = ::audio::MonotonicNanoseconds();
  CoreAudioClock& clock = *m_setup.clock;
  CoreBlockTiming& timing = *m_setup.timing;

  // Advanced before the conversion, so the time given to the client already counts this block.
  m_sampleCounter += m_blockFrames;
  const std::uint32_t time = clock.SampleToTime(m_sampleCounter);
  if (m_capture) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(m_captureSlots[m_readIndex].data);
    m_raw[0] = m_captureSlots[m_readIndex].data;
    // The samples are interleaved, so both raw pointers lead to the same buffer.
    m_raw[1] = m_setup.inputChannels == 2 ? m_raw[0] : nullptr;
    for (std::uint32_t i = 0; i < m_blockFrames; ++i) {
      if (m_inputs[1]) {
        // -32768 becomes -1.0 and 16384 becomes 0.5.
        m_inputs[0][i] = samples[2 * i] * (1.0f / 32768);
        m_inputs[1][i] = samples[2 * i + 1] * (1.0f / 32768);
      } else {
        m_inputs[0][i] = samples[i] * (1.0f / 32768);
      }
    }
  }
  const HRESULT result = m_setup.client->ProcessBlock(
      time, m_setup.inputCount, m_raw, m_inputs, m_setup.outputCount, m_outputs, timing.TicksPerMs(),
      timing.LastLoad());
  if (result < 0) {
    // A failing client may leave old or half-written samples, so the block is played as silence.
    std::fill(m_outputs[0], m_outputs[0] + m_blockFrames, 0.0f);
    std::fill(m_outputs[1], m_outputs[1] + m_blockFrames, 0.0f);
  }
  for (std::uint32_t i = 0; i < m_blockFrames; ++i) {
    m_interleaved[2 * i] = ToSample16(m_outputs[0][i]);
    m_interleaved[2 * i + 1] = ToSample16(m_outputs[1][i]);
  }
  m_playback->Write(m_writeBytes, m_interleaved.data(), m_blockBytes);
  m_writeBytes = (m_writeBytes + m_blockBytes) % m_ringBytes;

  ClockObservation slotObservation;
  if (m_capture) {
    // The slot requeued last is at the end of the device's queue. If it is already filled, the
    // device has used up every buffer and input may be lost.
    if (m_lastCompleted != m_readIndex && m_captureSlots[m_lastCompleted].done.load(std::memory_order_acquire)) {
      Fail(-1, true);
      return;
    }
    ::audio::CaptureSlot& slot = m_captureSlots[m_readIndex];
    // Cleared before the slot is queued, because Tick fails the stream if it finds a filled slot
    // still marked as in use.
    slot.user.store(0, std::memory_order_release);
    m_capture->Queue(m_readIndex);
    m_lastCompleted = m_readIndex;
  } else {
    RingSlot& slot = m_ring[m_readIndex];
    // Copied before full is cleared, since the timer thread may refill the slot right after that.
    slotObservation = {slot.timeMs, slot.framesPlayed};
    slot.full.store(false, std::memory_order_release);
  }
  if (m_setup.countQueued) m_queued.fetch_sub(1);
  m_readIndex = (m_readIndex + 1) % m_slotCount;

  // The statistics and the clock are shared with the host's readers; when one of them holds
  // the lock, this block leaves them alone and the next one catches up.
  if (!m_setup.streamLock->TryEnter()) return;
  const std::uint32_t nowMs = sys::timeGetTime();
  timing.AfterBlock(nowMs, startCounter, ::audio::MonotonicNanoseconds(), clock,
                    [&](ClockObservation& observation) {
                      if (!m_capture) {
                        observation = slotObservation;
                        return true;
                      }
                      if (m_setup.captureSync) {
                        observation = {nowMs, static_cast<std::uint32_t>(m_capture->PositionFrames())};
                        return true;
                      }
                      // This path has its own cursor, as Tick advances the timer cursor just for
                      // streams without capture.
                      std::uint32_t position = 0;
                      // After false the sync time stays as it was, so the next block that gets the
                      // lock tries again.
                      if (!m_playback->PlayPosition(&position) || position >= m_ringBytes ||
                          m_clockCursor.Advance(position, m_ringBytes, 2 * kBytesPerSample) < 0)
                        return false;
                      observation = {nowMs, m_clockCursor.framesPlayed};
                      return true;
                    });
  m_setup.streamLock->Leave();
}

} // namespace core::audio
