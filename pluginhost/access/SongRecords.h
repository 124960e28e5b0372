#pragma once
// Conversions between the song's track, block and event records and the player contract's
// _MPTRACKINFO, _MPBLOCKINFO and tagMPEVENT, with the names and extension-data objects that
// the read flags ask for and the write masks take.

#include "player/PlayerContract.h"
#include "song/CSongEvent.h"
#include "song/SongInfo.h"

#include <memory>

namespace pluginhost::access {

/// Write-mask bits of the track and block records.
inline constexpr DWORD kMaskKind = 0x1;
inline constexpr DWORD kMaskExtData = 0x2;
inline constexpr DWORD kMaskStart = 0x10;     ///< blocks: start; tracks: port
inline constexpr DWORD kMaskLength = 0x20;    ///< blocks: length; tracks: channel
inline constexpr DWORD kMaskPort = 0x10;
inline constexpr DWORD kMaskChannel = 0x20;
inline constexpr DWORD kMaskTranspose = 0x80;
inline constexpr DWORD kMaskTrackNumber = 0x100;
inline constexpr DWORD kMaskName = 0x200;
inline constexpr DWORD kMaskSolo = 0x1000;
inline constexpr DWORD kMaskMute = 0x2000;    ///< blocks: the state word
inline constexpr DWORD kMaskAll = 0xFFFFFFFF;

/// The track as a client sees it; `flags` carries MPINFO_NAME and MPINFO_EXTDATA. S_OK or
/// E_OUTOFMEMORY (name). A missing extension object leaves the field null.
HRESULT TrackToInfo(const song::SongTrackInfo& track, bool current, DWORD flags,
                    _MPTRACKINFO& info);
/// Writes the fields of `mask` into `track`; kMaskExtData with an object copies its
/// extension and releases the object once. True when the extension was taken.
bool InfoToTrack(const _MPTRACKINFO& info, DWORD mask, song::SongTrackInfo& track);

HRESULT BlockToInfo(const song::SongBlockInfo& block, bool selected, DWORD linkTrack,
                    DWORD linkBlock, DWORD flags, _MPBLOCKINFO& info);
/// As InfoToTrack; the link target is never written. True when the colour was taken.
bool InfoToBlock(const _MPBLOCKINFO& info, DWORD mask, song::SongBlockInfo& block);

/// The event with its data in task memory (time within its block); dwPortID and dwTrackID
/// stay as the caller had them. E_FAIL for a type the contract does not carry (MPNULL too),
/// E_OUTOFMEMORY when the data cannot be copied (the record is then left without data).
HRESULT EventToMP(const song::SongEventData& event, bool selected, DWORD flags,
                  tagMPEVENT& out);
/// A song event holding a copy of a client's event (time: the low 32 bits of rtTime). With
/// `takeExtension` an extension object's bytes are copied and the object released once
/// (`*extensionTaken` says whether there was one). E_FAIL for a type the song does not keep
/// or when memory runs out.
HRESULT MPToEvent(const tagMPEVENT& event, bool takeExtension,
                  std::unique_ptr<song::CSongEvent>& out, bool* extensionTaken);

/// True for the event types a song holds and the contract carries: the short types but
/// MPNULL, the long types and MPWAVE.
bool IsCarriedEventType(DWORD type);

} // namespace pluginhost::access
