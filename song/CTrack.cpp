#include "song/CTrack.h"

#include "song/CVelmoDoc.h"

#include <new>

namespace song {

bool CTrack::SetTrackInfo(const SongTrackInfo& info, bool withExtension) {
  if (withExtension) {
    m_info = info;
    return true;
  }
  m_info.kind = info.kind;
  m_info.port = info.port;
  m_info.channel = info.channel;
  m_info.reserved = info.reserved;
  m_info.transpose = info.transpose;
  m_info.solo = info.solo;
  m_info.mute = info.mute;
  m_info.index = info.index;
  m_info.name = info.name;
  return true;
}

std::unique_ptr<CBlock> CTrack::CreateBlock() const {
  return std::unique_ptr<CBlock>(new (std::nothrow) CBlock(m_doc));
}

Position CTrack::AddBlock(std::unique_ptr<CBlock> block) {
  if (m_doc) block->UpdatePlaybackState(m_doc->CurrentSongTick());
  const std::int32_t start = block->Info().start;
  Position after = m_blocks.GetTailPosition();
  while (after && m_blocks.GetAt(after)->Info().start > start) after = after->prev;
  try {
    return m_blocks.InsertAfter(after, std::move(block));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CTrack::TakeBlocks(CTrack& other) {
  m_blocks.DeleteAll();
  while (!other.m_blocks.IsEmpty()) {
    std::unique_ptr<CBlock> block = other.m_blocks.RemoveAt(other.m_blocks.GetHeadPosition());
    m_blocks.AddTail(std::move(block));
  }
}

bool CTrack::Clear(bool withMasterDefaults) {
  m_blocks.DeleteAll();
  return !withMasterDefaults || AddMasterDefaults();
}

bool CTrack::AddMasterDefaults() {
  static const std::uint8_t kMeter[] = {0x58, 0x04, 0x02, 0x18, 0x08};
  static const std::uint8_t kTempo[] = {0x51, 0x07, 0xA1, 0x20};
  std::unique_ptr<CBlock> block = CreateBlock();
  if (!block) return false;
  for (auto [bytes, size] : {std::pair{kMeter, sizeof kMeter}, std::pair{kTempo, sizeof kTempo}}) {
    std::unique_ptr<CSongEvent> event = NewSongEvent();
    if (!event) return false;
    SongEventData record;
    record.type = MPMETA;
    record.longSize = static_cast<std::uint32_t>(size);
    record.longData = const_cast<std::uint8_t*>(bytes);
    if (!event->SetData(record, false) || !block->InsertEventSorted(std::move(event)))
      return false;
  }
  try {
    m_blocks.AddTail(std::move(block));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CTrack::UpdatePlaybackStates() {
  if (!m_doc) return;
  for (Position p = m_blocks.GetHeadPosition(); p; p = p->next)
    m_blocks.GetAt(p)->UpdatePlaybackState(m_doc->CurrentSongTick());
}

} // namespace song
