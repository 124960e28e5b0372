// What the transport tells the engine: scheduled windows, clips and control events, track
// states; and the render step the worker runs.
#include "engine/audio/CAudioEngine.h"

#include "audiofiles/TimeMath.h"
#include "song/CVelmoDoc.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace audioengine {

// The list is rebuilt whole from m_mixers and holds plain pointers into it. The callers here hold
// m_lock and have already moved the retired mixers out of the map, so the new list cannot name
// them.
void CAudioEngine::PublishMixers(std::vector<std::unique_ptr<CAudioTrackMixer>> retired) {
  auto list = std::make_unique<MixList>();
  list->entries.reserve(m_mixers.size());
  for (const auto& [id, mixer] : m_mixers) list->entries.push_back({id, mixer.get()});
  // Publish returns once no block can still walk the old list, so retired mixers can go.
  m_mixList.Publish(std::move(list));
  retired.clear();
}

std::size_t CAudioEngine::TrackMixerCount() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_mixers.size();
}

// Replaces only the flags outside kModeKeptBySetModeFlags. With a kept mask of 0x0F, old flags
// 0x35 and value 0xC2 the result is 0x05 | 0xC0 = 0xC5. A failed exchange reloads `old`, so a flag
// changed meanwhile by the audio thread is not lost.
void CAudioEngine::SetModeFlags(std::uint32_t value) {
  std::uint32_t old = m_mode.load();
  while (!m_mode.compare_exchange_weak(old, (old & kModeKeptBySetModeFlags) | (value & ~kModeKeptBySetModeFlags))) {
  }
}

void CAudioEngine::ResetPosition() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_scheduledSamples.store(0);
  m_renderPosition.store(0);
  m_scheduledTime.store(0);
  m_renderTime.store(0);
  m_playedSamples.store(0);
  // The rendered counter is cleared before the played one. Between the two stores the audio thread
  // then finds the ring empty; the other way round it could take old blocks for new ones.
  m_renderedBlocks.store(0);
  m_playedBlocks.store(0);
  m_lastWindowEnd.store(0);
  m_mode.fetch_and(~std::uint32_t{kModeUnderrun | kModeIgnoreSchedule});
  if (m_sequencer) m_sequencer->Reset();
}

void CAudioEngine::ScheduleWindow(std::int64_t start, std::int64_t end, bool record) {
  const std::uint32_t mode = m_mode.load();
  if (mode & kModeIgnoreSchedule) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // The take hears of the window only if this is a recording window and takes are not switched off
  // by the mode.
  if ((mode & kModeRecording) && record && !(mode & kModeNoTake) && m_take) m_take->OnWindow(start, end);
  // The samples come from the summed window time, converted once: summing each window's
  // truncated samples would let clips drift against the sequencer's events.
  const std::int64_t total = m_scheduledTime.load() + (end - start);
  // Ten windows worth 44.1 samples each make 441 samples this way; truncated one by one they would
  // make 440.
  m_scheduledTime.store(total);
  m_scheduledSamples.store(SamplesOf(total));
  m_lastWindowEnd.store(end);
  if (m_sequencer) m_sequencer->AddWindow(start, end);
  // A step the worker could not render for want of scheduled time is rendered now rather than
  // at the audio thread's next call, a whole step later, when the ring may have run dry.
  if (StepRenderable()) m_work.Set();
}

// Returns 1 without adding anything while the schedule is ignored, and 0 when the mixer cannot be
// made or changed. Otherwise the result is the one of the mixer's AddClip. Mixers are found by
// trackKey, which is also the id in the published list, so key 0 is what the audio thread treats
// as the click.
int CAudioEngine::AddTrackClip(const AudioClipRecord& clip) {
  if (m_mode.load() & kModeIgnoreSchedule) return 1;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  auto it = m_mixers.find(clip.trackKey);
  if (it != m_mixers.end()) {
    CAudioTrackMixer& mixer = *it->second;
    mixer.SetTrack(clip.mixerTrackId, clip.outputIndex);
    // A mixer that cannot take the new channel count is dropped with its clips. It is moved out
    // first, so that it stays alive until the list without it is published.
    if (!mixer.SetChannelCount(clip.channels)) {
      std::vector<std::unique_ptr<CAudioTrackMixer>> retired;
      retired.push_back(std::move(it->second));
      m_mixers.erase(it);
      PublishMixers(std::move(retired));
      return 0;
    }
  } else {
    // Each mixer's buffers span the whole ring: 8 blocks of 512 frames make 4096 frames.
    const std::uint32_t ring = m_ringBlocks * BlockSize();
    auto mixer = std::unique_ptr<CAudioTrackMixer>(new (std::nothrow) CAudioTrackMixer(
        m_playback, m_sampleRate, ring, clip.mixerTrackId, clip.outputIndex, clip.channels, m_converterMode,
        m_clipWork.Work1(), m_clipWork.Work2()));
    // Nothing has been entered in the map yet, so a failed allocation leaves the engine as it was.
    if (!mixer || mixer->AllocBuffers(ring) != 0) return 0;
    try {
      it = m_mixers.emplace(clip.trackKey, std::move(mixer)).first;
    } catch (const std::bad_alloc&) {
      return 0;
    }
    PublishMixers();
  }
  // The last argument is how far scheduling is ahead of rendering: scheduled up to 30,000,000 and
  // rendered up to 10,000,000 gives 20,000,000.
  return it->second->AddClip(clip.clipId, clip.name, clip.start, clip.sourceStart, clip.sourceEnd, clip.tail,
                             m_scheduledTime.load() - m_renderTime.load());
}

int CAudioEngine::AddTrackControlEvent(std::uint32_t trackId, std::uint32_t clipKey, std::int64_t time,
                                       int controller, int value) {
  if (m_mode.load() & kModeIgnoreSchedule) return 0;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  auto it = m_mixers.find(trackId);
  if (it == m_mixers.end()) return 0;
  // `time` counts from the end of what is scheduled so far: with 44100 samples scheduled, a time
  // worth 441 samples lands at 44541. An event for a track without a mixer is dropped.
  it->second->AddControlEvent(clipKey, controller, value, m_scheduledSamples.load() + SamplesOf(time));
  return 0;
}

// A track without a mixer is no error. The result is 0 only when a take is being recorded and
// refuses the removal.
int CAudioEngine::RemoveTrackClip(std::uint32_t trackId, std::uint32_t clipKey) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  auto it = m_mixers.find(trackId);
  if (it != m_mixers.end()) it->second->RemoveClip(clipKey);
  if ((m_mode.load() & kModeRecording) && m_take && !m_take->RemoveClip(trackId, clipKey)) return 0;
  return 1;
}

// Moves a track's mixer, clips included, to a new id. Changing 5 to 7 while 7 has a mixer retires
// the one of 7 and puts that of 5 in its place. A new id of 0 leaves the mixers alone, since 0 is
// the click's entry, but a take being recorded is still told.
int CAudioEngine::RekeyTrack(std::uint32_t oldId, std::uint32_t newId) {
  if (oldId == newId) return 1;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  auto it = m_mixers.find(oldId);
  if (newId != 0 && it != m_mixers.end()) {
    std::unique_ptr<CAudioTrackMixer> mixer = std::move(it->second);
    m_mixers.erase(it);
    mixer->SetTrack(newId, mixer->OutputIndex());
    std::vector<std::unique_ptr<CAudioTrackMixer>> retired;
    auto& slot = m_mixers[newId];
    if (slot) retired.push_back(std::move(slot));
    slot = std::move(mixer);
    PublishMixers(std::move(retired));
  }
  if ((m_mode.load() & kModeRecording) && m_take && !m_take->RekeyTrack(oldId, newId)) return 0;
  return 1;
}

void CAudioEngine::RemoveAllTracks() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  std::vector<std::unique_ptr<CAudioTrackMixer>> retired;
  // The mixers are moved out rather than deleted by clear(), because the audio thread may still be
  // walking the old list until the empty one is published.
  for (auto& [id, mixer] : m_mixers) retired.push_back(std::move(mixer));
  m_mixers.clear();
  PublishMixers(std::move(retired));
}

// Keeps the full words for the sequencer's port map and publishes their low bytes for the audio
// thread. Null `words` counts as an empty table. When memory runs out both tables are emptied, and
// then TrackSounds is false for each track.
void CAudioEngine::SetTrackStates(std::uint32_t count, const std::uint32_t* words) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  auto states = std::unique_ptr<TrackStates>(new (std::nothrow) TrackStates);
  try {
    m_stateWords.assign(words, words + (words ? count : 0));
    if (states) {
      states->states.reserve(m_stateWords.size());
      for (const std::uint32_t word : m_stateWords) states->states.push_back(static_cast<std::uint8_t>(word));
    }
  } catch (const std::bad_alloc&) {
    m_stateWords.clear();
    if (states) states->states.clear();
  }
  if (states) m_trackStates.Publish(std::move(states));
  if (m_sequencer) m_sequencer->SetPortMap(static_cast<std::uint32_t>(m_stateWords.size()), m_stateWords.data());
}

// A track sounds when its state byte is 0. The low 16 bits of the document's index pick the byte,
// so index 0x20003 reads slot 3. Tracks that are not found, or lie beyond the table, stay silent.
bool CAudioEngine::TrackSounds(std::uint32_t trackId, const TrackStates& states) const {
  if (!m_document) return false;
  std::int32_t index = -1;
  m_document->FindTrackIndex(trackId, index);
  if (index < 0) return false;
  const auto slot = static_cast<std::uint32_t>(index) & 0xFFFF;
  return slot < states.states.size() && states.states[slot] == 0;
}

// `level` is written only when the result is 1.
int CAudioEngine::GetTrackPort(std::uint32_t trackId, float& level) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  auto it = m_mixers.find(trackId);
  if (it == m_mixers.end()) return 0;
  rt::Published<TrackStates>::Reader states(m_trackStates);
  if (!TrackSounds(trackId, *states)) return 0;
  level = it->second->GetLevel();
  return 1;
}

int CAudioEngine::RenderTracks() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return RenderTracksLocked();
}

bool CAudioEngine::StepRenderable() const {
  // The whole step must lie within scheduled time: at position 4096 with a length of 2048, 6000
  // scheduled samples are too few and 6144 suffice.
  if (!m_clipWork.Allocated() || m_renderPosition.load() + m_renderLength > m_scheduledSamples.load()) return false;
  // Never over blocks the audio thread has not played yet.
  return m_renderedBlocks.load() + m_renderBlocks - m_playedBlocks.load() <= m_ringBlocks;
}

// The caller holds m_lock, which keeps m_mixers unchanged during the step. Returns 0 if no step
// was due.
int CAudioEngine::RenderTracksLocked() {
  if (!StepRenderable()) return 0;
  const std::int64_t position = m_renderPosition.load();
  const std::uint32_t offset =
      BlockSize() * static_cast<std::uint32_t>(m_renderedBlocks.load() % m_ringBlocks);
  const auto began = std::chrono::steady_clock::now();
  for (auto& [id, mixer] : m_mixers) {
    // The mixers share these two work buffers, which works because they render one after another.
    mixer->SetWorkBuffers(m_clipWork.Work1(), m_clipWork.Work2());
    mixer->Render(offset, m_renderLength, position);
  }
  std::uint32_t load = 0;
  // The load is the percentage of the step's playing time spent rendering: 5 ms for a step of 20
  // ms give 25. With fewer than two mixers it is reported as 0.
  if (m_mixers.size() > 1 && m_stepDurationMs != 0) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    load = static_cast<std::uint32_t>(elapsed * 100 / m_stepDurationMs);
  }
  m_renderLoad.store(load);
  // The block counter moves last: the audio thread may mix the new blocks once it sees it.
  m_renderPosition.store(position + m_renderLength);
  // Converted from the total position, not summed step by step, so rounding does not build up.
  m_renderTime.store(m_sampleRate ? (position + m_renderLength) * audiofiles::kRefTimePerSecond / m_sampleRate : 0);
  m_renderedBlocks.fetch_add(m_renderBlocks);
  return 1;
}

} // namespace audioengine
