/*
 * Copies track, block and event records field by field between the song's form and the client
 * contract's. Going out, names and extension objects are made only when the flags ask for them.
 * Coming in, a mask picks which track and block fields to overwrite, and extension objects pass
 * through one helper that uses up the client's reference. Events pass the same type check in both
 * directions before any data is copied.
 */
#include "pluginhost/access/SongRecords.h"

#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"
#include "song/CExtData.h"
#include "song/MPEventArchive.h"

#include <new>

namespace pluginhost::access {

namespace {

/// A task-memory wide copy of a song name; false when memory runs out.
bool CopyName(const std::string& name, OLECHAR*& out) {
  out = player::TaskStrDup(sys::WideFromLegacy(name));
  return out != nullptr;
}

/// A new extension object holding `data`, with one reference; null when it cannot be made.
template <class Object, class Data>
IUnknown* NewExtension(const Data& data) {
  // Nothrow allocation turns exhausted memory into a null result, which the callers store in the
  // record without failing the conversion.
  auto* object = new (std::nothrow) Object;
  if (!object) return nullptr;
  object->SetData(&data);
  // The object's identity (it may answer more than one interface); takes the one reference.
  IUnknown* identity = nullptr;
  object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  return identity;
}

/// Asks a client's extension object for `Interface` and hands its data to `take`; releases
/// the client's object once in any case. True when the data was taken.
template <class Interface, class Take>
bool TakeExtension(IUnknown* object, Take take) {
  // A null object is an ordinary case: the caller asked for extension data to be taken, but the
  // client supplied none.
  if (!object) return false;
  bool taken = false;
  Interface* ext = nullptr;
  if (SUCCEEDED(object->QueryInterface(Interface::kIid, reinterpret_cast<void**>(&ext))) && ext) {
    taken = take(ext);
    // Balances the reference QueryInterface added; the client's own reference is released
    // separately below.
    ext->Release();
  }
  object->Release();
  return taken;
}

} // namespace

HRESULT TrackToInfo(const song::SongTrackInfo& track, bool current, DWORD flags,
                    _MPTRACKINFO& info) {
  info.dwKind = static_cast<DWORD>(track.kind);
  // Solo is bit 0, mute bit 1, current bit 2: a soloed current track gives 0x1 | 0x4 = 0x5.
  // InfoToTrack reads back only solo and mute, so a client cannot change the current track through
  // this word.
  info.dwFlags = (track.solo ? 0x1u : 0u) | (track.mute ? 0x2u : 0u) | (current ? 0x4u : 0u);
  info.dwPortID = static_cast<DWORD>(track.port);
  info.dwCh = track.channel;
  info.dwReserved = 0;
  info.lTranspose = track.transpose;
  info.dwTrackNumber = static_cast<DWORD>(track.index);
  // Both pointers are cleared before the name copy, which may return early, so the caller never
  // finds old pointer values in the record.
  info.pszName = nullptr;
  info.pUnkExtData = nullptr;
  if ((flags & MPINFO_NAME) && !CopyName(track.name, info.pszName)) return E_OUTOFMEMORY;
  if (flags & MPINFO_EXTDATA) info.pUnkExtData = NewExtension<song::CTrackExtData>(track);
  return S_OK;
}

bool InfoToTrack(const _MPTRACKINFO& info, DWORD mask, song::SongTrackInfo& track) {
  if (mask & kMaskKind) track.kind = static_cast<std::int32_t>(info.dwKind);
  if (mask & kMaskPort) track.port = static_cast<std::int32_t>(info.dwPortID);
  if (mask & kMaskChannel) track.channel = static_cast<std::int32_t>(info.dwCh);
  if (mask & kMaskTranspose) track.transpose = info.lTranspose;
  if (mask & kMaskTrackNumber) track.index = static_cast<std::int32_t>(info.dwTrackNumber);
  // Solo and mute share dwFlags but have separate mask bits, so a client can write one without
  // disturbing the other.
  if (mask & kMaskSolo) track.solo = (info.dwFlags & 0x1) ? 1 : 0;
  if (mask & kMaskMute) track.mute = (info.dwFlags & 0x2) ? 1 : 0;
  if ((mask & kMaskName) && info.pszName) track.name = sys::LegacyFromWide(info.pszName);
  // A null name under the name bit means an empty name, not an unchanged one; to keep the old name
  // the bit must be left out.
  if ((mask & kMaskName) && !info.pszName) track.name.clear();
  track.reserved = 0;
  // Without this bit the client's object is neither read nor released.
  if (!(mask & kMaskExtData)) return false;
  return TakeExtension<song::ITrackExtData>(info.pUnkExtData, [&](song::ITrackExtData* ext) {
    return SUCCEEDED(ext->GetData(&track));
  });
}

HRESULT BlockToInfo(const song::SongBlockInfo& block, bool selected, DWORD linkTrack,
                    DWORD linkBlock, DWORD flags, _MPBLOCKINFO& info) {
  const bool link = block.kind == song::kBlockKindLink;
  info.dwKind = static_cast<DWORD>(block.kind);
  info.dwFlags = (block.mute ? 0x2u : 0u) | (selected ? 0x4u : 0u);
  info.rtStart = block.start;
  // The song stores start and end, the contract start and length: a block from 480 to 1440 goes
  // out as start 480, length 960. Widening first makes the subtraction 64-bit.
  info.rtLength = static_cast<LONGLONG>(block.end) - block.start;
  info.eTimeFormat = MPTIME_MUSIC;
  // Target ids are reported only for link blocks; other kinds show 0 whatever the caller passed.
  info.dwLinkTrackID = link ? linkTrack : 0;
  info.dwLinkBlockID = link ? linkBlock : 0;
  info.pszName = nullptr;
  info.pUnkExtData = nullptr;
  if ((flags & MPINFO_NAME) && !CopyName(block.name, info.pszName)) return E_OUTOFMEMORY;
  if (flags & MPINFO_EXTDATA) info.pUnkExtData = NewExtension<song::CBlockExtData>(block.colour);
  return S_OK;
}

bool InfoToBlock(const _MPBLOCKINFO& info, DWORD mask, song::SongBlockInfo& block) {
  // The record's length survives a new start: the end follows the start.
  std::int32_t length = block.end - block.start;
  if (mask & kMaskKind) block.kind = static_cast<std::int32_t>(info.dwKind);
  if (mask & kMaskStart) block.start = static_cast<std::int32_t>(info.rtStart);
  if (mask & kMaskLength) length = static_cast<std::int32_t>(info.rtLength);
  // A block from 100 to 300 given only start 500 keeps its length 200 and ends at 700; given only
  // length 50 it ends at 150. The sum is formed in 64 bits and then cut to 32.
  block.end = static_cast<std::int32_t>(static_cast<std::int64_t>(block.start) + length);
  if (mask & kMaskMute) block.mute = (info.dwFlags & 0x2) ? 1 : 0;
  if ((mask & kMaskName) && info.pszName) block.name = sys::LegacyFromWide(info.pszName);
  if ((mask & kMaskName) && !info.pszName) block.name.clear();
  if (!(mask & kMaskExtData)) return false;
  return TakeExtension<song::IBlockExtData>(info.pUnkExtData, [&](song::IBlockExtData* ext) {
    return SUCCEEDED(ext->GetData(&block.colour));
  });
}

bool IsCarriedEventType(DWORD type) {
  return (song::IsShortType(type) && type != MPNULL) || song::IsLongType(type) || type == MPWAVE;
}

HRESULT EventToMP(const song::SongEventData& event, bool selected, DWORD flags,
                  tagMPEVENT& out) {
  if (!IsCarriedEventType(event.type)) return E_FAIL;
  // The caller's ids are saved across ToMPEvent and put back even when the copy fails.
  const DWORD port = out.dwPortID;
  const DWORD track = out.dwTrackID;
  const bool copied = song::ToMPEvent(event, 0, out);
  out.dwPortID = port;
  out.dwTrackID = track;
  out.dwState = selected ? MPSTATE_SELECTED : 0;
  // Checked only after ids and state are written, so those fields are valid in the record on
  // failure too.
  if (!copied) return E_OUTOFMEMORY;
  if (flags & MPINFO_EXTDATA) out.pUnkExtData = NewExtension<song::CEventExtData>(event.ext);
  return S_OK;
}

HRESULT MPToEvent(const tagMPEVENT& event, bool takeExtension,
                  std::unique_ptr<song::CSongEvent>& out, bool* extensionTaken) {
  // Set first, so the early error returns report the extension as not taken; on those returns the
  // client's object has not been released either.
  if (extensionTaken) *extensionTaken = false;
  if (!IsCarriedEventType(event.eStatus)) return E_FAIL;
  // A long event that claims a size must bring its data: dwSize 12 with null pData is refused,
  // dwSize 0 with null pData passes. MPWAVE is exempt from this check.
  if ((event.eStatus & MPEVENT_LONG_MASK) && event.eStatus != MPWAVE && event.dwSize &&
      !event.pData)
    return E_FAIL;
  out = song::FromMPEvent(event, static_cast<std::int32_t>(event.rtTime));
  if (!out) return E_FAIL;
  if (takeExtension) {
    // The bytes go through a local, so a failed GetData leaves the new event's extension
    // untouched.
    const bool taken = TakeExtension<song::IEventExtData>(
        event.pUnkExtData, [&](song::IEventExtData* ext) {
          song::SongEventExtension bytes;
          if (FAILED(ext->GetData(&bytes))) return false;
          out->SetExtension(bytes);
          return true;
        });
    // An extension that cannot be read does not fail the conversion; the caller learns of it only
    // through this flag.
    if (extensionTaken) *extensionTaken = taken;
  }
  return S_OK;
}

} // namespace pluginhost::access
