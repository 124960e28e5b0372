// The document's side of MIDI input: the input port look-ups and the record-ready track
// bitmaps that machine-control messages deliver, applied on the user-interface thread.
#include "song/CVelmoDoc.h"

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

void CVelmoDoc::PublishInputSettings() { m_runtime->PublishInputSettings(m_player); }

bool CVelmoDoc::QueueRecordReady(std::vector<std::uint8_t> bitmap) {
  return m_runtime->QueueRecordReady(std::move(bitmap));
}

void CVelmoDoc::ApplyRecordReadyBitmaps() {
  // The track count the bitmap is read against holds while the lock does.
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  const std::size_t count = m_tracks.GetCount() > 0 ? m_tracks.GetCount() - 1 : 0;
  const std::optional<std::vector<bool>> ready = m_runtime->TakeRecordReady(count);
  if (!ready) return;
  std::size_t i = 1;
  for (Position t = m_tracks.GetHeadPosition(); t && t->next; ++i) {
    t = t->next;
    SongTrackInfo info = m_tracks.GetAt(t)->Info();
    info.extWords[kRecordSwitch] = (*ready)[i] ? 1 : 0;
    // SetTrackInfo may hand back another position only for a move, which this is not.
    SetTrackInfo(t, info, true);
  }
}

} // namespace song
