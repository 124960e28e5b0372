/*
 * Keeps a track's info record and its blocks, and moves both through an archive. AddBlock relies
 * on the list already being in start order. Both archive forms share StoreFields and LoadFields,
 * which must name the same fields in the same order, and both store the port that StoredPort
 * allows rather than the raw one.
 */
#include "song/CTrack.h"

#include "platform/archive/CArchive.h"
#include "song/CVelmoDoc.h"
#include "song/internal/ObjectLists.h"

#include <new>

namespace song {

// Without the extension, fields such as transposeEnabled, secondName and the parameter bytes keep
// their present values.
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

// The nothrow allocation gives null instead of an exception, which AddMasterDefaults tests for.
std::unique_ptr<CBlock> CTrack::CreateBlock() const {
  return std::unique_ptr<CBlock>(new (std::nothrow) CBlock(m_doc));
}

Position CTrack::AddBlock(std::unique_ptr<CBlock> block) {
  if (m_doc) block->UpdatePlaybackState(m_doc->CurrentSongTick());
  const std::int32_t start = block->Info().start;
  // Searches from the tail, so a block with an equal start lands behind those already there: 960
  // added to 0, 960, 1920 goes just before 1920. When all blocks start later, the position ends as
  // null.
  Position after = m_blocks.GetTailPosition();
  while (after && m_blocks.GetAt(after)->Info().start > start) after = after->prev;
  try {
    // The caller has given up the block even when null comes back.
    return m_blocks.InsertAfter(after, std::move(block));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CTrack::TakeBlocks(CTrack& other) {
  m_blocks.DeleteAll();
  while (!other.m_blocks.IsEmpty()) {
    // Taking from the head and adding at the tail keeps the order, and each block leaves one list
    // before it enters the other.
    std::unique_ptr<CBlock> block = other.m_blocks.RemoveAt(other.m_blocks.GetHeadPosition());
    m_blocks.AddTail(std::move(block));
  }
}

// A false result still means the old blocks are gone, because they are deleted before the defaults
// are made.
bool CTrack::Clear(bool withMasterDefaults) {
  m_blocks.DeleteAll();
  return !withMasterDefaults || AddMasterDefaults();
}

// Fills the block completely before adding it to the track, so a failure on the way leaves the
// track's list as it was and the unfinished block is freed on return.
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

namespace song {

IMPLEMENT_SERIAL(CTrack, CObject, 1)

namespace {

// The port is a separate argument so that the value from StoredPort can be written without
// changing the record.
void StoreFields(CArchive& ar, const SongTrackInfo& i, std::int32_t port) {
  ar << i.kind << port << i.channel << i.reserved << i.transpose << i.solo << i.mute << i.index;
  ar << i.name << i.transposeEnabled;
  for (std::int32_t w : i.extWords) ar << w;
  ar << i.secondName << i.extWord;
  ar.Write(i.extBytes, sizeof i.extBytes);
  ar << i.paramViewMask << i.extWord2;
  ar.Write(i.paramBytes, sizeof i.paramBytes);
}

void LoadFields(CArchive& ar, SongTrackInfo& i) {
  ar >> i.kind >> i.port >> i.channel >> i.reserved >> i.transpose >> i.solo >> i.mute >> i.index;
  ar >> i.name >> i.transposeEnabled;
  for (std::int32_t& w : i.extWords) ar >> w;
  ar >> i.secondName >> i.extWord;
  ar.Read(i.extBytes, sizeof i.extBytes);
  ar >> i.paramViewMask >> i.extWord2;
  ar.Read(i.paramBytes, sizeof i.paramBytes);
}

} // namespace

std::int32_t CTrack::StoredPort() const {
  // A MIDI track names its port only when the song's output map can use it.
  if (!m_doc) return 0;
  if (m_info.kind == kTrackKindMidi) {
    const CMidiPortMap* ports = m_doc->MidiOutputPorts();
    // The range test comes before the cast to 16 bits; otherwise 65537 would be looked up as port
    // 1.
    if (!ports || m_info.port < 0 || m_info.port > 0xFFFF ||
        !ports->IsPortUsable(static_cast<std::uint16_t>(m_info.port), 3))
      return 0;
  }
  return m_info.port;
}

void CTrack::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StoreFields(ar, m_info, StoredPort());
    internal::StoreObjectList(ar, m_blocks);
    return;
  }
  // Reading into a local record keeps m_info unchanged if a read throws.
  SongTrackInfo info;
  LoadFields(ar, info);
  internal::LoadObjectList(ar, m_blocks);
  m_info = info;
}

void CTrack::SerializeWithBlocks(CArchive& ar, bool withBlocks) {
  if (ar.IsStoring()) {
    StoreFields(ar, m_info, StoredPort());
    ar << static_cast<std::uint32_t>(withBlocks ? 1 : 0) << std::uint32_t{1};
    if (withBlocks) internal::StoreObjectList(ar, m_blocks);
    return;
  }
  SongTrackInfo info;
  LoadFields(ar, info);
  std::uint32_t storedWithBlocks = 0;
  std::uint32_t ignored = 0;
  ar >> storedWithBlocks >> ignored;
  // The blocks are read into a local list and swapped in at the end, so the old ones survive a
  // failed read and are freed with the local list after a good one. With a stored flag of 0 the
  // present blocks stay.
  PosList<CBlock> blocks;
  if (storedWithBlocks) internal::LoadObjectList(ar, blocks);
  info.port = m_info.port;  // the track keeps its own port
  m_info = info;
  if (storedWithBlocks) m_blocks.Swap(blocks);
}

} // namespace song
