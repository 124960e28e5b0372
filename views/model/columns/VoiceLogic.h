#pragma once
// The current-track panel's "Voice" cell of a MIDI track: the voice the track starts with (the
// first bank select and program change of its first block), named by the song's device
// database, and the names shown so far kept per track, so that moving a track keeps its voice
// name. Choosing another voice happens in the track voice dialog, which the window side opens
// with what PrepareVoiceChoice gives; AcceptVoiceChoice keeps its answer. [UI thread]

#include "player/PlayerContract.h"
#include "song/PosList.h"
#include "views/model/columns/ColumnLogic.h"

#include <optional>
#include <unordered_map>

struct IDeviceDatabase;

namespace views {

/// The message shown when a track on all channels plays on differing tone generators.
inline constexpr std::uint32_t kToneGeneratorsDifferMessage = 3036;

/// A bank and program; a program of 255 means none.
struct TrackVoice {
  std::uint8_t bankMsb = 0;
  std::uint8_t bankLsb = 0;
  std::uint8_t program = 255;
};

/// The first voice of the track's first block: bank select MSB (controller 0) and LSB
/// (controller 32), patch events and program changes in time order until a program is known;
/// none when the track has no block or its first block sets no program. Takes the song lock
/// shared.
std::optional<TrackVoice> FindFirstProgram(song::CVelmoDoc& song, song::Position track);

/// What the track voice dialog opens with.
struct VoiceChoice {
  song::CVelmoDoc* song = nullptr;     ///< the track's song (auditions go through it)
  song::Position track = nullptr;      ///< the cache key
  tagMPEVENT voice{};                  ///< MPPATCH: bank MSB, LSB, program in byPost1..3
  GUID device{};                       ///< the tone generator the voice is for
  std::int32_t port = 0;
  std::int32_t channel = 0;            ///< 0 for a track on all channels
  IDeviceDatabase* database = nullptr;  ///< not owned
};

class VoiceLogic final : public ColumnLogic {
 public:
  /// One cached voice name.
  struct CachedVoice {
    std::string name;
    TrackVoice voice;
    GUID device{};
  };

  VoiceLogic() : ColumnLogic("Voice", false, false) {}

  /// The cached name for the track's tone generator, else "PC:%d" of the first program, made
  /// the database's name (and cached) when it has one; empty without a port in the song's map,
  /// a database or a first program.
  std::string GetText(const song::SongTrackInfo& info) const override;

  /// Gathers what the dialog opens with and has the database select the voice; false when the
  /// track has no port in the map or the song no database, and with `message` set to
  /// kToneGeneratorsDifferMessage (else 0) for a track on all channels whose channels play on
  /// differing tone generators.
  bool PrepareVoiceChoice(const song::SongTrackInfo& info, VoiceChoice& choice, std::uint32_t& message);
  /// The dialog's OK with `chosen` (an MPPATCH event): the database's text names it ("PC:%d"
  /// when it gives none) and the name is cached for the track.
  void AcceptVoiceChoice(const VoiceChoice& choice, const tagMPEVENT& chosen);

  /// Moves the cached voice of `from` to `to` (a track moved in the song).
  void MoveCacheEntry(song::Position from, song::Position to);
  /// The cached voice of `track`, or null.
  const CachedVoice* Cached(song::Position track) const;

 private:
  mutable std::unordered_map<song::Position, CachedVoice> m_cache;
};

/// "PC:%d" of a 0-based program.
std::string ProgramText(std::uint8_t program);

} // namespace views
