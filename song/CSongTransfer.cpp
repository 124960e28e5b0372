/*
 * Copies song data between a document and a compound storage, one named stream per part. Saving
 * enumerates blocks or events through the document under a read guard and writes each stream
 * through an archive. Loading reads into locals and replaces the object's own state only after
 * every stream succeeded. Times are stored against a start tick or with a base time, so a paste
 * can place them elsewhere. Player events hold raw pointers to their data, so each step either
 * passes ownership to a list, frees the event, or works on a shallow copy.
 */
#include "song/CSongTransfer.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"
#include "player/client/CMPGuards.h"
#include "song/MPEventArchive.h"
#include "song/SongInfo.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <string>

namespace song {

using pluginclients::CMPReadGuard;

namespace {

/// a - b in 32-bit two's complement, without signed overflow.
std::int32_t WrappingDifference(std::int32_t a, std::int32_t b) {
  // Unsigned subtraction wraps by definition: 2147483647 minus -1 gives -2147483648 here, where
  // the signed form would be undefined.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpen = STGM_READ | STGM_SHARE_EXCLUSIVE;

std::wstring Numbered(const wchar_t* prefix, std::size_t i) { return prefix + std::to_wstring(i); }

com::ComPtr<IStorage> CreateSub(IStorage* root, const wchar_t* name) {
  IStorage* sub = nullptr;
  if (!root || FAILED(root->CreateStorage(name, kCreate, 0, 0, &sub))) return nullptr;
  // Attach takes over the reference that CreateStorage returned; a null result covers both a null
  // root and a failed call.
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
    // Closing inside the guarded lambda makes a failure while the last buffered bytes are written
    // count in the returned result.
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

/// Writes one player event and frees its data whatever happens.
void StoreAndClear(CArchive& ar, tagMPEVENT& e) {
  try {
    StoreMPEvent(ar, e);
  } catch (...) {
    // The event is freed on this path too, and the rethrow still makes the stream fail.
    ClearMPEvent(e);
    throw;
  }
  ClearMPEvent(e);
}

/// Frees what a block or track record read with names or extension objects holds.
void DropRecord(_MPBLOCKINFO& info) {
  player::TaskFree(info.pszName);
  // Nulling both fields keeps a second drop of the same record from freeing the name or releasing
  // the object twice.
  info.pszName = nullptr;
  if (info.pUnkExtData) info.pUnkExtData->Release();
  info.pUnkExtData = nullptr;
}
void DropRecord(_MPTRACKINFO& info) {
  player::TaskFree(info.pszName);
  info.pszName = nullptr;
  if (info.pUnkExtData) info.pUnkExtData->Release();
  info.pUnkExtData = nullptr;
}

constexpr DWORD kAllEvents = MPEVENT_ALL_MASK;
constexpr DWORD kBlockWithName = MPINFO_NAME | 0x1F;
constexpr DWORD kBlockWithExtData = MPINFO_EXTDATA | 0x1F;

/// Reads `count` player events into `out`.
void LoadEvents(CArchive& ar, std::uint32_t count, MPEventList& out) {
  for (std::uint32_t i = 0; i < count; ++i) {
    tagMPEVENT e;
    LoadMPEvent(ar, e);
    // Until Add succeeds the event belongs to this loop, since growing the vector can throw.
    // Events added earlier stay in `out`, whose owner frees them.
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
  // Without this test a self-assignment would free the very events it is meant to keep. Clear
  // comes before the move because the vector alone would drop the old events without freeing their
  // data.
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
  CMPReadGuard guard(m_doc);
  if (!guard.IsValid()) return false;
  struct Selected {
    pluginclients::SelectedBlock at;
    LONGLONG start;
  };
  std::vector<Selected> selected;
  m_doc->RebuildBlockIndex();
  for (const pluginclients::SelectedBlock& at : m_doc->SelectedBlocks()) {
    _MPBLOCKINFO info{};
    if (!m_doc->GetBlock(at.track, at.block, info, 0)) return false;
    selected.push_back({at, info.rtStart});
  }
  if (selected.empty()) return false;
  // Stream number i follows this order, and blocks with equal starts keep their order in the
  // selection.
  std::stable_sort(selected.begin(), selected.end(),
                   [](const Selected& a, const Selected& b) { return a.start < b.start; });
  // -1 means no start tick was set. After the sort the first entry is the earliest, so blocks at
  // 960 and 480 give 480; a tick set beforehand is kept.
  if (m_startTick == -1) m_startTick = static_cast<std::int32_t>(selected[0].start);
  com::ComPtr<IStorage> sub = CreateSub(root, L"VelmoBlock Transform File");
  if (!sub) return false;
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const DWORD track = selected[i].at.track;
    const DWORD block = selected[i].at.block;
    std::int64_t clipLength = -1;
    std::uint32_t count = 0;
    // Events are written before the info record because this pass also finds `count` and
    // `clipLength`, which that record stores.
    const bool eventsOk = WriteStream(sub.Get(), Numbered(L"VelmoBlockEvent", i), [&](CArchive& ar) {
      DWORD event = 0;
      DWORD cursor = 0;
      tagMPEVENT e{};
      for (BOOL ok = m_doc->GetFirstEvent(track, block, event, e, cursor, kAllEvents); ok && event;
           ok = m_doc->GetNextEvent(track, block, event, e, cursor, kAllEvents), ++count) {
        // Only the first wave event sets the length: samples 1000 to 45100 give 44100. It must be
        // read before StoreAndClear frees the event's data.
        if (clipLength < 0 && e.eStatus == MPWAVE)
          clipLength = e.MPWaveFile.rtSampleEnd - e.MPWaveFile.rtSampleStart;
        StoreAndClear(ar, e);
      }
    });
    _MPBLOCKINFO info{};
    _MPTRACKINFO trackInfo{};
    const bool haveRecords = m_doc->GetBlock(track, block, info, kBlockWithName) &&
                             m_doc->GetTrack(track, trackInfo, 31);
    // The name is converted into its own string before DropRecord frees the wide one. The track
    // number read below survives, as DropRecord touches only the name and the extension object.
    const std::string name = haveRecords && info.pszName ? sys::LegacyFromWide(info.pszName) : "";
    DropRecord(info);
    DropRecord(trackInfo);
    const auto trackIndex = static_cast<std::int32_t>(trackInfo.dwTrackNumber);
    // 0 counts as unset, so blocks on track indexes 3 and 5, in start order, give base 3 and load
    // with offsets 0 and 2.
    if (haveRecords && m_baseTrack == 0) m_baseTrack = trackIndex;
    const bool infoOk = WriteStream(sub.Get(), Numbered(L"VelmoBlockInfo", i), [&](CArchive& ar) {
      if (!haveRecords) return;  // the stream stays empty and the copy goes on
      const auto start = static_cast<std::int32_t>(info.rtStart);
      const auto end = static_cast<std::int32_t>(info.rtStart + info.rtLength);
      // LoadBlocks reads these fields in the same order. The 64-bit length goes out as a signed
      // high and an unsigned low half, so -1 becomes -1 and 0xFFFFFFFF.
      ar << start << end << name << trackIndex << static_cast<std::int32_t>(clipLength >> 32)
         << static_cast<std::uint32_t>(clipLength) << count;
    });
    _MPBLOCKINFO ext{};
    m_doc->GetBlock(track, block, ext, kBlockWithExtData);
    const bool extOk = WriteStream(sub.Get(), Numbered(L"VelmoBlockExt", i),
                                   [&](CArchive& ar) { SerializeExtData(ar, i, ext.pUnkExtData); });
    DropRecord(ext);
    // Tested only after the records are dropped, so that a failed stream leaks no name or
    // extension object.
    if (!eventsOk || !infoOk || !extOk) return false;
  }
  // The header comes last because the loop may still set the base track.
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
  // Values go into locals first, so a failed load leaves the clips and header fields of an earlier
  // load in place.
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
          // The high half passes through uint32 so that its sign does not spread before the shift;
          // -1 and 0xFFFFFFFF join to -1 again.
          clip.clipLength = static_cast<std::int64_t>(
              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) | low);
        }))
      return false;
    // The event count comes from the info stream, so that stream has to be read first. With bit 1
    // set, the clip keeps its count but its event list stays empty.
    if (!(flags & 2)) {
      if (!ReadStream(sub.Get(), Numbered(L"VelmoBlockEvent", n),
                      [&](CArchive& ar) { LoadEvents(ar, clip.eventCount, clip.events); }))
        return false;
      if (!ReadStream(sub.Get(), Numbered(L"VelmoBlockExt", n),
                      [&](CArchive& ar) { SerializeExtData(ar, n, nullptr); }))
        return false;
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
    CMPReadGuard guard(m_doc);
    std::vector<DWORD> handles;
    _MPBLOCKINFO owner{};
    if (!guard.IsValid() || !m_doc->GetBlock(m_track, m_block, owner, 0) ||
        !m_doc->CollectBlockEvents(m_track, m_block, handles))
      return false;
    // Each fetched event goes straight into this list, so an early return frees those gathered so
    // far and leaves m_events untouched.
    MPEventList collected;
    for (DWORD handle : handles) {
      tagMPEVENT me{};
      if (!m_doc->GetEvent(m_track, m_block, handle, me, 0)) return false;
      me.rtTime += owner.rtStart;  // song time: the copy's times count from the song start
      collected.Add(me);
    }
    m_events = std::move(collected);
  }
  com::ComPtr<IStorage> sub = CreateSub(root, GetTransferName());
  if (!sub) return false;
  return WriteStream(sub.Get(), L"Velmo Event", [&](CArchive& ar) {
    ar << m_length << m_reserved << static_cast<std::uint32_t>(m_events.Events().size());
    std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
    // The loop variable is a copy, so shifting its time leaves the list's own times alone.
    for (tagMPEVENT e : m_events.Events()) {
      smallest = std::min(smallest, e.rtTime);
      e.rtTime -= m_startTick;
      StoreMPEvent(ar, e);  // a shallow copy: the data stays the list's
    }
    // With a start tick the stored times are already relative and the base is 0. Without one,
    // events at 480 and 960 are stored as they are with base 480, which EventsFromSelection later
    // subtracts to give 0 and 480.
    const std::int32_t base =
        m_startTick != 0 ? 0 : m_events.Events().empty() ? -1 : static_cast<std::int32_t>(smallest);
    ar << base;
  });
}

bool CEventTransfer::Load(IStorage* root, std::uint32_t flags) {
  // The old events go first, so the list is empty after a failed load and after a mere presence
  // test; the other fields change only on success.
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
  // This copies the records but not their data: the pointers stay valid only while m_events keeps
  // its events.
  std::vector<tagMPEVENT> events = m_events.Events();
  for (tagMPEVENT& e : events) e.rtTime -= m_baseTime;
  return events;
}

bool CEventTransfer::PasteEvents(IStorage* root, std::int32_t pasteTick) {
  // The storage is read before the guard is taken, so the song is not held during that work.
  if (!m_doc || !Load(root, 0)) return false;
  CMPReadGuard guard(m_doc);
  _MPBLOCKINFO block{};
  if (!guard.IsValid() || !m_doc->GetBlock(m_track, m_block, block, 0)) return false;
  for (tagMPEVENT e : EventsFromSelection()) {  // shallow: the data stays the transfer's
    // Pasting at 1920 into a block that starts at 1440 puts an event with relative time 480 at 960
    // in the block. The 64-bit sum cannot overflow before the clamp, which turns a negative result
    // into 0.
    const std::int64_t at = std::int64_t{pasteTick} + e.rtTime - block.rtStart;
    e.rtTime = std::clamp<std::int64_t>(at, 0, INT32_MAX);
    e.eTimeFormat = MPTIME_MUSIC;
    m_doc->InsertEvent(m_track, m_block, e, nullptr, false);
  }
  return true;
}

CSelectionTransfer::CSelectionTransfer(COMPSDoc* doc) : CEventTransfer(doc, 0, 0) {
  // Without a document, a valid guard or a fitting block, both handles keep the 0 given to the
  // base class, meaning no block.
  if (!doc) return;
  CMPReadGuard guard(doc);
  if (!guard.IsValid()) return;
  DWORD track = 0;
  DWORD cursor = 0;
  _MPTRACKINFO info{};
  for (BOOL ok = doc->GetFirstTrack(track, info, cursor, 31); ok && track;
       ok = doc->GetNextTrack(track, info, cursor, 31)) {
    DropRecord(info);
    if (info.dwKind != static_cast<DWORD>(kTrackKindMidi)) continue;
    DWORD block = 0;
    DWORD blockCursor = 0;
    _MPBLOCKINFO b{};
    for (BOOL more = doc->GetFirstBlock(track, block, b, blockCursor, 31); more && block;
         more = doc->GetNextBlock(track, block, b, blockCursor, 31)) {
      DropRecord(b);
      // Link blocks are passed over; the first other block supplies the handles.
      if (b.dwKind != static_cast<DWORD>(kBlockKindLink)) {
        m_track = track;
        m_block = block;
        return;
      }
    }
    // The search ends with the first MIDI track, even when it holds no block that fits.
    return;
  }
}

} // namespace song
