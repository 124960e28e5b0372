/*
 * Keeps a block's events sorted by time, derives playback positions from them and moves the block
 * through an archive. InsertEvent and RemoveEvent rebuild the playback state at the document's
 * current tick, while InsertEventSorted leaves that state alone. Link blocks take no events
 * through InsertEvent and are archived by the indices of their target, because list positions have
 * no meaning outside the running program.
 */
#include "song/CBlock.h"

#include "platform/archive/CArchive.h"
#include "song/CVelmoDoc.h"
#include "song/internal/ObjectLists.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

namespace song {

bool CBlock::SetInfo(const SongBlockInfo& info, bool withColour) {
  const std::uint32_t colour = m_info.colour;
  m_info = info;
  if (!withColour) m_info.colour = colour;
  return true;
}

Position CBlock::InsertEvent(std::unique_ptr<CSongEvent> event) {
  if (IsLink()) return nullptr;
  Position pos = InsertEventSorted(std::move(event));
  if (pos && m_doc) UpdatePlaybackState(m_doc->CurrentSongTick());
  return pos;
}

Position CBlock::InsertEventSorted(std::unique_ptr<CSongEvent> event) {
  // Searching back from the tail puts the event behind others of equal time: adding 10 to 0, 10,
  // 20 places it after the stored 10.
  const std::int32_t time = event->Data().time;
  Position after = m_events.GetTailPosition();
  while (after && m_events.GetAt(after)->Data().time > time) after = after->prev;
  try {
    return m_events.InsertAfter(after, std::move(event));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<CSongEvent> CBlock::RemoveEvent(Position pos) {
  std::unique_ptr<CSongEvent> event = m_events.RemoveAt(pos);
  // The state may still point at the node just taken out, so it is rebuilt.
  if (m_doc) UpdatePlaybackState(m_doc->CurrentSongTick());
  return event;
}

std::int32_t CBlock::GetEndTime() const {
  std::int32_t end = 0;
  for (Position p = m_events.GetHeadPosition(); p; p = p->next) {
    const CSongEvent* e = m_events.GetAt(p);
    // Summed in 64 bits: a dropped or loaded event may lie near the end of the tick range.
    const std::int64_t last = std::max<std::int64_t>(e->Data().time, std::int64_t{e->Data().time} + e->GetDuration());
    // The lower bound keeps the result from falling and the upper one from overflowing: time
    // 2147483000 with duration 1000 gives 2147483647.
    end = static_cast<std::int32_t>(std::clamp<std::int64_t>(last, end, INT32_MAX));
  }
  return end;
}

void CBlock::UpdatePlaybackState(std::int32_t tick) {
  if (!m_doc || IsLink()) return;
  m_playback = BlockPlaybackState{};
  for (Position p = m_events.GetHeadPosition(); p; p = p->next) {
    const CSongEvent* e = m_events.GetAt(p);
    if (e->Data().type == MPWAVE) {
      const SongWaveRecord* wave = e->Wave();
      if (!m_playback.waveEvent && e->Data().time == 0 && wave) {
        m_playback.waveEvent = p;
        m_playback.wavePath = wave->path ? std::wstring(wave->path) : std::wstring();
        m_playback.clipStart = wave->clipStart;
        m_playback.clipEnd = wave->clipEnd;
        // With a clip start of 500, a tick at reference time 1200 and a block start at 1000, this
        // gives 700.
        m_playback.filePosition =
            wave->clipStart + m_doc->TickToRefTime(tick) - m_doc->TickToRefTime(m_info.start);
      }
      continue;
    }
    if (std::int64_t{e->Data().time} + m_info.start >= tick) {
      m_playback.playCursor = p;
      return;
    }
  }
}

} // namespace song

namespace song {

IMPLEMENT_SERIAL(CBlock, CObject, 1)

void CBlock::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    std::int32_t linkTrack = 0;
    std::int32_t linkBlock = 0;
    if (IsLink() && m_doc) {
      m_doc->GetTrackIndex(m_info.linkTrack, linkTrack);
      if (!m_info.linkTrack || !m_doc->GetBlockIndex(m_info.linkTrack, m_info.linkBlock, linkBlock))
        linkTrack = linkBlock = 0;
    }
    ar << m_info.kind << m_info.start << m_info.end << m_info.mute << linkTrack << linkBlock;
    ar << m_info.name << m_info.colour;
    internal::StoreObjectList(ar, m_events);
    return;
  }
  SongBlockInfo info;
  // The fields must be read in the order they were written. The link positions in the new info
  // keep their defaults, as only the indices are read here.
  ar >> info.kind >> info.start >> info.end >> info.mute >> m_loadedLinkTrack >> m_loadedLinkBlock;
  ar >> info.name >> info.colour;
  internal::LoadObjectList(ar, m_events);
  m_info = info;
}

} // namespace song
