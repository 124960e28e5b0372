// The document's side of MIDI input: the input port look-ups and the record-ready track
// bitmaps that machine-control messages deliver, applied on the user-interface thread.
#include "song/CVelmoDoc.h"

#include "engine/midi/RecordReadyBitmap.h"

namespace song {
namespace {

/// The record switch: the second extension word of a track's information.
constexpr std::size_t kRecordSwitch = 1;

} // namespace

bool CVelmoDoc::FindInputPortIndex(std::int32_t portId, LONG& index) const {
  std::lock_guard<std::mutex> lock(m_portIndexLock);
  for (const auto& [device, id] : m_inputIndex) {
    if (id != portId) continue;
    index = device;
    return true;
  }
  return false;
}

std::uint16_t CVelmoDoc::InputPortId(LONG index) const {
  std::lock_guard<std::mutex> lock(m_portIndexLock);
  auto it = m_inputIndex.find(index);
  return it == m_inputIndex.end() ? 0 : it->second;
}

void CVelmoDoc::PublishInputSettings() {
  m_inputSettings.Publish(
      std::make_unique<hostmidi::InputSettings>(hostmidi::MakeInputSettings(m_player)));
}

bool CVelmoDoc::QueueRecordReady(std::vector<std::uint8_t> bitmap) {
  std::lock_guard<std::mutex> lock(m_recordReadyLock);
  try {
    m_recordReady.push_back(std::move(bitmap));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CVelmoDoc::ApplyRecordReadyBitmaps() {
  std::vector<std::uint8_t> bitmap;
  {
    std::lock_guard<std::mutex> lock(m_recordReadyLock);
    if (m_recordReady.empty()) return;
    bitmap = std::move(m_recordReady.front());
    m_recordReady.pop_front();
  }
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  const std::size_t count = m_tracks.GetCount() > 0 ? m_tracks.GetCount() - 1 : 0;
  const std::vector<bool> ready = hostmidi::RecordReadyTracks(bitmap, count);
  std::size_t i = 1;
  for (Position t = m_tracks.GetHeadPosition(); t && t->next; ++i) {
    t = t->next;
    SongTrackInfo info = m_tracks.GetAt(t)->Info();
    info.extWords[kRecordSwitch] = !bitmap.empty() && ready[i] ? 1 : 0;
    // SetTrackInfo may hand back another position only for a move, which this is not.
    SetTrackInfo(t, info, true);
  }
}

} // namespace song
