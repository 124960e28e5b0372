#pragma once
// AccompTracks: the eight song tracks the accompaniment plays on, numbered 25 to 32 for the
// channels 8 to 15 (tracks 17 to 24 must be there too, unnamed). Set-up finds them, keeps the
// editor's channel tables of tracks and ports, names the tracks after their parts and
// publishes which tracks the arranger uses to the other plug-ins. Afterwards it follows the
// user's changes: a named user track that takes an accompaniment channel away, tracks renamed,
// track switches that change. [UI thread]

#include "player/PlayerContract.h"

#include "plugins/arranger/editor/ResendRequest.h"

#include <array>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace arranger {

class CEditor;

/// Lowest and highest accompaniment channel.
inline constexpr DWORD kFirstAccompChannel = 8;
inline constexpr DWORD kLastAccompChannel = 15;
/// One queued change of a track: its id and what changed.
struct TrackChange {
  DWORD track = 0;
  int kind = 0; ///< kTrackNameChanged or kTrackPlaceChanged
};
inline constexpr int kTrackNameChanged = 1;
inline constexpr int kTrackPlaceChanged = 2; ///< its port or channel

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

  /// Works off `changes`, oldest first. A track 17 to 32 renamed to a foreign name leaves its
  /// channel and `invalidate` runs; once the tracks are set up (`tracksReady`), a named user
  /// track that takes an accompaniment channel makes its track give the channel up, and an
  /// unnamed one gives it back. A first change of port or channel rescans every track.
  void ApplyTrackChanges(std::deque<TrackChange>& changes, bool tracksReady, const std::function<void()>& invalidate);
  /// Each accompaniment track takes its channel when the channel is free, else gives it up.
  bool ScanChannels();
  /// Tells the host that the arranger gives up `track`.
  bool ReleaseTrack(DWORD track);
  /// Marks a rhythm channel's track as the arranger's (0) or as released (1); other channels
  /// are left alone.
  void SetRhythmFlag(DWORD channel, DWORD track, std::int32_t value);
  /// The first (bit 0) and second (bit 1) switch of the channel's accompaniment track; 0 when
  /// it has none or it cannot be read.
  int GetChSwitch1(DWORD channel);
  int GetChSwitch2(DWORD channel);
  /// Channels whose accompaniment track had its second switch turned off get their state sent
  /// at once (`chase`, every controller but the volume) and the volume at the next window.
  /// False, the list kept, when no listed track qualifies.
  bool OnSwitch2Changes(std::vector<DWORD>& tracks, const std::function<bool(const ResendState&)>& chase);
  /// As OnSwitch2Changes for tracks whose first switch changed; the list is always emptied.
  bool OnSwitch1Changes(std::vector<DWORD>& tracks, const std::function<bool(const ResendState&)>& chase);

 private:
  bool UpdateTrackInfo(bool clear);
  /// The first ordinary track for system-exclusive data; the default port from the lowest
  /// channel with a track, else the first melody block's track, else the first track.
  bool FindSysExTrackAndDefaultPort();
  /// Renames the accompaniment track `track` (number 25 to 32) and lets it play `channel`
  /// (`take`) or gives the channel up.
  void HandOver(DWORD track, DWORD number, DWORD channel, DWORD port, bool take);
  /// Sends the marked channels' state now and asks for their volume at the next window.
  bool ResendMarked(const std::array<bool, 16>& marked, const std::function<bool(const ResendState&)>& chase);

  CEditor& m_editor;
  std::array<bool, 16> m_free{};
  std::array<DWORD, 16> m_ports{};   // by number 17 to 32: the track's port
  std::array<DWORD, 16> m_numbers{}; // by channel: the number of its track
};

} // namespace arranger
