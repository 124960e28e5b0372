#include "song/CSongTransfer.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "song/CVelmoDoc.h"
#include "song/MPEventArchive.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <string>

namespace song {

namespace {

/// a - b in 32-bit two's complement, without signed overflow.
std::int32_t WrappingDifference(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpen = STGM_READ | STGM_SHARE_EXCLUSIVE;

std::wstring Numbered(const wchar_t* prefix, std::size_t i) { return prefix + std::to_wstring(i); }

com::ComPtr<IStorage> CreateSub(IStorage* root, const wchar_t* name) {
  IStorage* sub = nullptr;
  if (!root || FAILED(root->CreateStorage(name, kCreate, 0, 0, &sub))) return nullptr;
  return com::ComPtr<IStorage>::Attach(sub);
}

com::ComPtr<IStorage> OpenSub(IStorage* root, const wchar_t* name) {
  IStorage* sub = nullptr;
  if (!root || FAILED(root->OpenStorage(name, nullptr, kOpen, nullptr, 0, &sub))) return nullptr;
  return com::ComPtr<IStorage>::Attach(sub);
}

/// Creates stream `name` in `storage` and writes it through an archive with `write`.
template <class F>
bool WriteStream(IStorage* storage, const std::wstring& name, F&& write) {
  IStream* raw = nullptr;
  if (FAILED(storage->CreateStream(name.c_str(), kCreate, 0, 0, &raw))) return false;
  com::ComPtr<IStream> stream = com::ComPtr<IStream>::Attach(raw);
  archive::StreamSink sink(stream.Get());
  return static_cast<bool>(archive::Guard([&] {
    CArchive ar(sink);
    write(ar);
    ar.Close();
  }));
}

/// Opens stream `name` of `storage` and reads it through an archive with `read`.
template <class F>
bool ReadStream(IStorage* storage, const std::wstring& name, F&& read) {
  IStream* raw = nullptr;
  if (FAILED(storage->OpenStream(name.c_str(), nullptr, kOpen, 0, &raw))) return false;
  com::ComPtr<IStream> stream = com::ComPtr<IStream>::Attach(raw);
  archive::StreamSource source(stream.Get());
  return static_cast<bool>(archive::Guard([&] {
    CArchive ar(source);
    read(ar);
  }));
}

/// Writes one song event as a player event, freeing the copy's data whatever happens.
void StoreSongEvent(CArchive& ar, const SongEventData& data, std::int64_t timeOffset,
                    std::int64_t* clipLength) {
  tagMPEVENT e;
  if (!ToMPEvent(data, timeOffset, e)) {
    ClearMPEvent(e);
    throw std::bad_alloc();
  }
  if (clipLength && *clipLength < 0 && e.eStatus == MPWAVE)
    *clipLength = e.MPWaveFile.rtSampleEnd - e.MPWaveFile.rtSampleStart;
  try {
    StoreMPEvent(ar, e);
  } catch (...) {
    ClearMPEvent(e);
    throw;
  }
  ClearMPEvent(e);
}

/// Reads `count` player events into `out`.
void LoadEvents(CArchive& ar, std::uint32_t count, MPEventList& out) {
  for (std::uint32_t i = 0; i < count; ++i) {
    tagMPEVENT e;
    LoadMPEvent(ar, e);
    try {
      out.Add(e);
    } catch (...) {
      ClearMPEvent(e);
      throw;
    }
  }
}

} // namespace

MPEventList& MPEventList::operator=(MPEventList&& other) noexcept {
  if (this != &other) {
    Clear();
    m_events = std::move(other.m_events);
  }
  return *this;
}

void MPEventList::Clear() {
  for (tagMPEVENT& e : m_events) ClearMPEvent(e);
  m_events.clear();
}

bool CSongTransfer::SaveBlocks(IStorage* root) {
  if (!m_doc || !root) return false;
  SongLockHold hold(m_doc->Lock(), CSongLock::Shared);
  struct Selected {
    Position track;
    Position block;
  };
  std::vector<Selected> selected;
  for (Position t = m_doc->GetFirstTrackPosition(); t; t = t->next)
    for (Position b = m_doc->GetTrack(t)->Blocks().GetHeadPosition(); b; b = b->next)
      if (m_doc->IsBlockSelected(b)) selected.push_back({t, b});
  if (selected.empty()) return false;
  std::stable_sort(selected.begin(), selected.end(), [&](const Selected& a, const Selected& b) {
    return m_doc->GetBlock(a.track, a.block)->Info().start <
           m_doc->GetBlock(b.track, b.block)->Info().start;
  });
  if (m_startTick == -1) m_startTick = m_doc->GetBlock(selected[0].track, selected[0].block)->Info().start;
  com::ComPtr<IStorage> sub = CreateSub(root, L"VelmoBlock Transform File");
  if (!sub) return false;
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const CBlock* block = m_doc->GetBlock(selected[i].track, selected[i].block);
    const CBlock* events = m_doc->ResolveEventBlock(selected[i].track, selected[i].block);
    std::int64_t clipLength = -1;
    std::uint32_t count = 0;
    const bool eventsOk = WriteStream(sub.Get(), Numbered(L"VelmoBlockEvent", i), [&](CArchive& ar) {
      if (!events) return;
      for (Position e = events->Events().GetHeadPosition(); e; e = e->next, ++count)
        StoreSongEvent(ar, events->Events().GetAt(e)->Data(), 0, &clipLength);
    });
    const std::int32_t trackIndex = m_doc->GetTrack(selected[i].track)->Info().index;
    if (m_baseTrack == 0) m_baseTrack = trackIndex;
    const SongBlockInfo& info = block->Info();
    const bool infoOk = WriteStream(sub.Get(), Numbered(L"VelmoBlockInfo", i), [&](CArchive& ar) {
      ar << info.start << info.end << info.name << trackIndex
         << static_cast<std::int32_t>(clipLength >> 32) << static_cast<std::uint32_t>(clipLength)
         << count;
    });
    const bool extOk = WriteStream(sub.Get(), Numbered(L"VelmoBlockExt", i), [](CArchive&) {});
    if (!eventsOk || !infoOk || !extOk) return false;
  }
  return WriteStream(sub.Get(), L"VelmoBlockHeader", [&](CArchive& ar) {
    ar << static_cast<std::uint32_t>(selected.size()) << m_length << m_startTick << m_baseTrack;
  });
}

bool CSongTransfer::LoadBlocks(IStorage* root, std::uint32_t flags) {
  com::ComPtr<IStorage> sub = OpenSub(root, L"VelmoBlock Transform File");
  if (!sub) return false;
  if (flags & 1) return true;
  std::uint32_t count = 0;
  std::int32_t length = 0, start = 0, base = 0;
  if (!ReadStream(sub.Get(), L"VelmoBlockHeader",
                  [&](CArchive& ar) { ar >> count >> length >> start >> base; }))
    return false;
  std::vector<CBlockClip> clips;
  // The count is signed in the stored form: 0 or less reads no block.
  const std::int64_t blocks = static_cast<std::int32_t>(count);
  for (std::int64_t i = 0; i < blocks; ++i) {
    CBlockClip clip;
    const std::size_t n = static_cast<std::size_t>(i);
    if (!ReadStream(sub.Get(), Numbered(L"VelmoBlockInfo", n), [&](CArchive& ar) {
          std::int32_t blockStart = 0, blockEnd = 0, trackIndex = 0, high = 0;
          std::uint32_t low = 0;
          ar >> blockStart >> blockEnd >> clip.name >> trackIndex >> high >> low >> clip.eventCount;
          // Stored ticks and indexes are 32-bit; a foreign or broken clip can hold any values,
          // so differences wrap as the stored form does instead of overflowing.
          clip.relativeStart = WrappingDifference(blockStart, start);
          clip.length = WrappingDifference(blockEnd, blockStart);
          clip.trackOffset = WrappingDifference(trackIndex, base);
          clip.clipLength = static_cast<std::int64_t>(
              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) | low);
        }))
      return false;
    if (!(flags & 2)) {
      if (!ReadStream(sub.Get(), Numbered(L"VelmoBlockEvent", n),
                      [&](CArchive& ar) { LoadEvents(ar, clip.eventCount, clip.events); }))
        return false;
      if (!ReadStream(sub.Get(), Numbered(L"VelmoBlockExt", n), [](CArchive&) {})) return false;
    }
    clips.push_back(std::move(clip));
  }
  m_clips = std::move(clips);
  m_startTick = start;
  m_length = length;
  m_baseTrack = base;
  return true;
}

bool CEventTransfer::CopyEvents(IStorage* root, std::uint32_t flags) {
  if (flags & 1) {
    if (!m_doc) return false;
    SongLockHold hold(m_doc->Lock(), CSongLock::Shared);
    const CBlock* owner = m_doc->GetBlock(m_track, m_block);
    const CBlock* block = m_doc->ResolveEventBlock(m_track, m_block);
    if (!owner || !block) return false;
    MPEventList collected;
    for (Position e = block->Events().GetHeadPosition(); e; e = e->next) {
      if (!m_doc->IsEventSelected(e)) continue;
      tagMPEVENT me;
      if (!ToMPEvent(block->Events().GetAt(e)->Data(), owner->Info().start, me)) {
        ClearMPEvent(me);
        return false;
      }
      collected.Add(me);
    }
    if (collected.Events().empty()) return false;
    m_events = std::move(collected);
  }
  com::ComPtr<IStorage> sub = CreateSub(root, GetTransferName());
  if (!sub) return false;
  return WriteStream(sub.Get(), L"Velmo Event", [&](CArchive& ar) {
    ar << m_length << m_reserved << static_cast<std::uint32_t>(m_events.Events().size());
    std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
    for (tagMPEVENT e : m_events.Events()) {
      smallest = std::min(smallest, e.rtTime);
      e.rtTime -= m_startTick;
      StoreMPEvent(ar, e);  // a shallow copy: the data stays the list's
    }
    const std::int32_t base =
        m_startTick != 0 ? 0 : m_events.Events().empty() ? -1 : static_cast<std::int32_t>(smallest);
    ar << base;
  });
}

bool CEventTransfer::Load(IStorage* root, std::uint32_t flags) {
  m_events.Clear();
  com::ComPtr<IStorage> sub = OpenSub(root, GetTransferName());
  if (!sub) return false;
  if (flags & 1) return true;
  MPEventList loaded;
  std::int32_t length = 0, reserved = 0, base = 0;
  if (!ReadStream(sub.Get(), L"Velmo Event", [&](CArchive& ar) {
        std::uint32_t count = 0;
        ar >> length >> reserved >> count;
        LoadEvents(ar, count, loaded);
        ar >> base;
      }))
    return false;
  m_events = std::move(loaded);
  m_length = length;
  m_reserved = reserved;
  m_baseTime = base;
  return true;
}

std::vector<tagMPEVENT> CEventTransfer::EventsFromSelection() const {
  std::vector<tagMPEVENT> events = m_events.Events();
  for (tagMPEVENT& e : events) e.rtTime -= m_baseTime;
  return events;
}

bool CEventTransfer::PasteEvents(IStorage* root, std::int32_t pasteTick) {
  if (!m_doc || !Load(root, 0)) return false;
  const CBlock* block = m_doc->GetBlock(m_track, m_block);
  if (!block) return false;
  const std::int32_t start = block->Info().start;
  for (const tagMPEVENT& e : EventsFromSelection()) {
    const std::int64_t at = std::int64_t{pasteTick} + e.rtTime - start;
    const std::int32_t time = static_cast<std::int32_t>(std::clamp<std::int64_t>(at, 0, INT32_MAX));
    std::unique_ptr<CSongEvent> event = FromMPEvent(e, time);
    if (event) m_doc->InsertEvent(m_track, m_block, event->Data(), false, 0);
  }
  return true;
}

CSelectionTransfer::CSelectionTransfer(CVelmoDoc* doc) : CEventTransfer(doc, nullptr, nullptr) {
  if (!doc) return;
  SongLockHold hold(doc->Lock(), CSongLock::Shared);
  for (Position t = doc->GetFirstTrackPosition(); t; t = t->next) {
    if (doc->GetTrack(t)->Info().kind != kTrackKindMidi) continue;
    for (Position b = doc->GetTrack(t)->Blocks().GetHeadPosition(); b; b = b->next) {
      if (!doc->GetBlock(t, b)->IsLink()) {
        m_track = t;
        m_block = b;
        return;
      }
    }
    return;
  }
}

} // namespace song
