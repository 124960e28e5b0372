/*
 * Publishes input settings as a newly built value and passes record-ready bitmaps on in order of
 * arrival. Both ends of the bitmap queue take the same lock.
 */
#include "engine/midi/SongRuntime.h"

#include "engine/midi/ChaseState.h"
#include "engine/midi/MakeInputSettings.h"
#include "engine/midi/RecordReadyBitmap.h"

#include <memory>
#include <new>

namespace hostmidi {

void SongRuntime::Chase(std::vector<song::ChaseEvent>& events, bool skipVolume,
                        const song::ChaseSend& send) {
  ChaseState(send, skipVolume).FoldAndSend(events);
}

void SongRuntime::PublishInputSettings(const song::PlayerSettings& player) {
  m_inputSettings.Publish(std::make_unique<song::InputSettings>(MakeInputSettings(player)));
}

bool SongRuntime::QueueRecordReady(std::vector<std::uint8_t> bitmap) {
  std::lock_guard<std::mutex> lock(m_recordReadyLock);
  try {
    // When memory runs out the queue keeps its earlier bitmaps and the caller gets false.
    m_recordReady.push_back(std::move(bitmap));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::optional<std::vector<bool>> SongRuntime::TakeRecordReady(std::size_t trackCount) {
  std::vector<std::uint8_t> bitmap;
  {
    std::lock_guard<std::mutex> lock(m_recordReadyLock);
    if (m_recordReady.empty()) return std::nullopt;
    // Moved out under the lock and decoded after it is released, so a waiting writer is not held
    // up by the decoding.
    bitmap = std::move(m_recordReady.front());
    m_recordReady.pop_front();
  }
  return RecordReadyTracks(bitmap, trackCount);
}

} // namespace hostmidi
