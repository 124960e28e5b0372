#pragma once
// The song's user part exchanged with a plug-in through a storage of the plug-in's: "Seq",
// "NerbTrackInfo-t" per track after the master track (blocks only for the user's tracks, index
// 49 and up), "Wave-n" for the user's audio, the plug-in manager's parameters and mixer state,
// and "ThruSettings".

#include "project/ProjectAudio.h"

#include "platform/com/Storage.h"

#include <array>
#include <cstdint>

namespace song {
class CVelmoDoc;
}

namespace project {

/// Where the settings read from an exchange take effect (the document's player settings and
/// the plug-in manager's tempo request); without it they are only stored in the document.
class IExchangeSettings {
 public:
  virtual ~IExchangeSettings() = default;
  virtual void SetTranspose(song::CVelmoDoc& doc, std::int32_t semitones) = 0;
  /// Sets the document's own click settings again so that their effects run.
  virtual void ReapplyClickSettings(song::CVelmoDoc& doc) = 0;
  virtual void SetThruSettings(song::CVelmoDoc& doc, const std::array<std::uint32_t, 3>& words) = 0;
  /// The plug-in manager's tempo request with a percentage (no user-audio check).
  virtual void SetTempoPercentage(song::CVelmoDoc& doc, std::uint32_t percent) = 0;
};

struct ExchangeContext {
  ProjectAudio* audio = nullptr;                      ///< receives the user audio; null: skipped
  std::array<std::uint32_t, 3>* appDefaultThru = nullptr;  ///< the application's thru default
  IExchangeSettings* settings = nullptr;
};

/// Save (`save`) or load the exchange. [UI thread, under the song lock guard of the caller]
HRESULT TransferProjectStorage(song::CVelmoDoc& doc, IStorage* storage, bool save, bool withSong,
                               const ExchangeContext& ctx);

HRESULT SaveToProjectStorage(song::CVelmoDoc& doc, IStorage* storage, bool withSong,
                             const ExchangeContext& ctx);
HRESULT LoadFromProjectStorage(song::CVelmoDoc& doc, IStorage* storage, const ExchangeContext& ctx);

/// "NerbTrackInfo-t" for each track after the master track; the last track's result (E_FAIL
/// for a song of the master track alone).
HRESULT SaveTrackInfo(song::CVelmoDoc& doc, IStorage* storage);
/// Reads each track's stream into that track; the first failure stops the walk. A stream is
/// checked on a scratch track first, so a broken one leaves its track as it was.
HRESULT LoadTrackInfo(song::CVelmoDoc& doc, IStorage* storage);

HRESULT SaveThruSettings(song::CVelmoDoc& doc, IStorage* storage);
/// An empty stream changes nothing (0); version 1 and three words are taken; else E_FAIL.
HRESULT LoadThruSettings(song::CVelmoDoc& doc, IStorage* storage, const ExchangeContext& ctx);

/// Makes current the first MIDI or audio track whose index is the one "Seq" held.
void RestoreCurrentTrack(song::CVelmoDoc& doc);

} // namespace project
