#pragma once
// AccompTracks: the eight song tracks the accompaniment plays on, numbered 25 to 32 for the
// channels 8 to 15 (tracks 17 to 24 must be there too, unnamed). Set-up finds them, keeps the
// editor's channel tables of tracks and ports, names the tracks after their parts and
// publishes which tracks the arranger uses to the other plug-ins. [UI thread]

#include "player/PlayerContract.h"

#include <array>
#include <string_view>

namespace arranger {

class CEditor;

/// Lowest and highest accompaniment channel.
inline constexpr DWORD kFirstAccompChannel = 8;
inline constexpr DWORD kLastAccompChannel = 15;
/// The project value under which the channel map is published.
inline constexpr GUID kChannelMapKey = com::GuidLiteral("{D246E339-CBC5-40B0-83BE-A3046C7291E4}");

/// The track name of the part on `channel` ("Vusk_Bass" for 10); empty for channels 0 to 7.
std::string_view PartName(DWORD channel);
/// True for the rhythm channels 8 and 9.
inline bool IsRhythmChannel(DWORD channel) { return channel == 8 || channel == 9; }

class AccompTracks {
 public:
  explicit AccompTracks(CEditor& editor) : m_editor(editor) { m_free.fill(true); }

  /// Finds the 16 tracks 17 to 32, gives each free accompaniment channel its track and port,
  /// names the tracks and publishes the channel map. False (map withdrawn) when a track is
  /// missing or misnamed or the song cannot be written.
  bool SetUpAccompTracks();
  /// Gives up the tracks: names removed, tables cleared, map withdrawn.
  bool ResetAccompTracks();
  /// The ids of tracks 17 to 32 that qualify; true when all 16 were found.
  bool CollectAccompTracks(std::array<DWORD, 16>* ids);
  /// Updates the free flag of `channel`: a named user track (number 1 to 16 or 49 to 64) on it
  /// takes it away. False only when the song cannot be walked.
  bool CheckChannelFree(DWORD channel);
  bool IsChannelFree(DWORD channel) const { return channel >= 16 || m_free[channel]; }
  /// Publishes (or with `clear` withdraws) the channel map project value.
  bool PublishChannelMap(bool clear);

 private:
  bool UpdateTrackInfo(bool clear);

  CEditor& m_editor;
  std::array<bool, 16> m_free{};
  std::array<DWORD, 16> m_ports{};   // by number 17 to 32: the track's port
  std::array<DWORD, 16> m_numbers{}; // by channel: the number of its track
};

} // namespace arranger
