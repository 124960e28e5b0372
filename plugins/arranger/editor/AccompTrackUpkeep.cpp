// Following the user's changes to the tracks once the accompaniment tracks are set up: a user
// track that takes a channel, tracks renamed, tracks whose switches change.
#include "plugins/arranger/editor/AccompTracks.h"

#include "platform/com/ComPtr.h"
#include "plugins/arranger/editor/CEditor.h"
#include "plugins/arranger/editor/TrackWalk.h"
#include "player/TrackTranspose.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace arranger {

namespace {

constexpr DWORD kNameOnly = 0x200;
constexpr DWORD kVolumeController = 7;
constexpr DWORD kControlAndProgram = MPCNTRL_CHNG | MPPROG_CHNG;

/// The flags word of a track (bit 0 first switch, bit 1 second switch); none when unreadable.
std::optional<DWORD> TrackFlags(CEditor& editor, DWORD track) {
  SharedSongLock lock(editor.GetSongData());
  _MPTRACKINFO info{};
  if (!editor.GetTrk(track, &info)) return std::nullopt;
  return info.dwFlags;
}

bool AccompTrackUpkeepIsAccompChannel(DWORD channel) { return channel >= kFirstAccompChannel && channel <= kLastAccompChannel; }

/// Writes the name of a track in an edit step of its own; false when the song refuses.
bool WriteTrackName(IMPSongData* song, DWORD track, std::string_view name, const wchar_t* step) {
  if (!song || FAILED(song->MPLock(1, step))) return false;
  std::wstring wide = com::FromUtf8(name);
  _MPTRACKINFO info{};
  // The record points into `wide` and copies nothing, so the string must live until MPSet has
  // returned.
  info.pszName = wide.data();
  tagMPID id{track, 0, 0};
  const bool written = SUCCEEDED(song->MPSet(&id, MPDATA_TRACK, &info, kNameOnly));
  song->MPUnlock(0);
  return written;
}

} // namespace

// The three channel entries (track, port, number) change together and before the map is published,
// because PublishChannelMap builds the map from them. Taking number 27 for channel 10 puts 11 into
// map byte 10; giving it up leaves that byte 0. A taken channel asks for a full resend, so that
// the next event window brings it up to date, while a track given up is reported to the host
// instead.
void AccompTracks::HandOver(DWORD track, DWORD number, DWORD channel, DWORD port, bool take) {
  WriteTrackName(m_editor.GetSongData(), track, take ? PartName(channel) : std::string_view(), L"Accompaniment track");
  m_editor.SetChTrk(channel, take ? track : 0);
  m_editor.SetChPort(channel, take ? port : 0);
  m_numbers[channel] = take ? number : 0;
  PublishChannelMap(false);
  SetRhythmFlag(channel, track, take ? 0 : 1);
  if (take) {
    m_editor.Resend().RequestFull();
  } else {
    ReleaseTrack(track);
  }
}

void AccompTracks::ApplyTrackChanges(std::deque<TrackChange>& changes, bool tracksReady,
                                     const std::function<void()>& invalidate) {
  // Read before the loop empties the queue. Only the oldest entry decides: a name change followed
  // by a port change does not lead to a rescan.
  const bool rescan = !changes.empty() && changes.front().kind == kTrackPlaceChanged && tracksReady;
  bool changed = false;
  while (!changes.empty()) {
    const DWORD changedTrack = changes.front().track;
    changes.pop_front();
    _MPTRACKINFO info{};
    std::string name;
    // The unreadable track's entry is already popped and so dropped, while the entries behind it
    // stay queued for a later call. The steps after the loop still run.
    if (!ReadTrack(m_editor, changedTrack, &info, &name)) break;
    const DWORD number = info.dwTrackNumber;
    if (number >= 17 && number <= 32) {
      // A non-empty name must be the part name of the track's channel. An empty one counts as a
      // loss too, but only until a user track has been handled in this run: HandOver clears names
      // itself when it gives a channel up, and that must not invalidate the arrangement.
      if ((!name.empty() && name != PartName(info.dwCh)) || (name.empty() && !changed)) {
        for (DWORD channel = 0; channel < 16; ++channel)
          if (m_editor.GetChTrk(channel) == changedTrack) {
            m_editor.SetChTrk(channel, 0);
            m_editor.SetChPort(channel, 0);
            m_numbers[channel] = 0;
          }
        if (invalidate) invalidate();
      }
    } else if (IsUserTrackNumber(number) && tracksReady && AccompTrackUpkeepIsAccompChannel(info.dwCh)) {
      const DWORD channel = info.dwCh;
      const bool wasFree = m_free[channel];
      CheckChannelFree(channel);
      // The channel was free and still is, so its accompaniment track keeps playing and nothing
      // needs to be handed over.
      if (wasFree && m_free[channel]) continue;
      struct Candidate {
        DWORD id, number, port;
      };
      std::vector<Candidate> playing; // the accompaniment tracks on the channel
      {
        SharedSongLock lock(m_editor.GetSongData());
        ForEachTrack(m_editor, kMidiTracks, [&](DWORD id, const _MPTRACKINFO& track, const std::string&) {
          if (ChannelOfNumber(track.dwTrackNumber) < 16 && track.dwCh == channel)
            playing.push_back({id, track.dwTrackNumber, track.dwPortID});
        });
      }
      // The list was gathered under the shared lock and is worked off after its release, since
      // HandOver opens edit steps of its own. The user track's name decides the direction: with a
      // name the accompaniment track gives the channel up, without one it takes it back.
      for (const Candidate& c : playing) HandOver(c.id, c.number, channel, c.port, name.empty());
      changed = true;
    }
  }
  // Runs after the hand-overs because the default port comes from the channel tables they have
  // just changed.
  FindSysExTrackAndDefaultPort();
  if (rescan) ScanChannels();
}

bool AccompTracks::ScanChannels() {
  struct Candidate {
    DWORD id, number, channel, port;
  };
  std::vector<Candidate> tracks;
  {
    SharedSongLock lock(m_editor.GetSongData());
    if (!ForEachTrack(m_editor, kMidiTracks, [&](DWORD id, const _MPTRACKINFO& info, const std::string&) {
          // Only the tracks meant for an accompaniment channel that play one: tracks 17 to 24
          // have no part, and a channel below 8 is none of the arranger's.
          if (ChannelOfNumber(info.dwTrackNumber) < 16 && AccompTrackUpkeepIsAccompChannel(info.dwCh))
            tracks.push_back({id, info.dwTrackNumber, info.dwCh, info.dwPortID});
        }))
      return false;
  }
  // HandOver runs for each track found, also where nothing changed, so a track that keeps its
  // channel is named again and asks for another full resend. A failed walk ends the scan with the
  // earlier tracks already handed over.
  for (const Candidate& c : tracks) {
    if (!CheckChannelFree(c.channel)) return false;
    HandOver(c.id, c.number, c.channel, c.port, m_free[c.channel]);
  }
  return FindSysExTrackAndDefaultPort();
}

bool AccompTracks::ReleaseTrack(DWORD track) {
  IMPParameters* parameters = m_editor.GetParameters();
  return parameters && SUCCEEDED(parameters->MPSetParameter(MPPARAM_RESTART, 0, sizeof track, &track));
}

void AccompTracks::SetRhythmFlag(DWORD channel, DWORD track, std::int32_t value) {
  if (!IsRhythmChannel(channel)) return;
  IMPSongData* song = m_editor.GetSongData();
  if (!song) return;
  _MPTRACKINFO info{};
  tagMPID id{track, 0, 0};
  {
    SharedSongLock lock(song);
    if (FAILED(song->MPGet(&id, MPDATA_TRACK, &info, MPINFO_EXTDATA | kMidiTracks))) return;
  }
  // Attach takes over the reference that MPGet returned, so the early returns below release it. It
  // is detached only once the edit step is open.
  auto carrier = com::ComPtr<IUnknown>::Attach(info.pUnkExtData);
  com::ComPtr<IMPTrackTranspose> extension;
  if (!carrier || FAILED(carrier->QueryInterface(IMPTrackTranspose::kIid, extension.PutVoid()))) return;
  // HandOver passes 0 for a track taken and 1 for one given up, so transposition is off while the
  // arranger plays the track and on again afterwards.
  extension->SetTransposeEnabled(value ? TRUE : FALSE);
  if (FAILED(song->MPLock(1, L"Accompaniment track"))) return;
  info.pUnkExtData = carrier.Detach(); // the host takes this reference with the write
  m_editor.SetTrk(&track, info);
  song->MPUnlock(0);
}

int AccompTracks::GetChSwitch1(DWORD channel) {
  const DWORD track = m_editor.GetChTrk(channel);
  return track ? static_cast<int>(TrackFlags(m_editor, track).value_or(0) & 1) : 0;
}

// The result is the masked bit, so a switch that is on gives 2 and not 1; test it against zero.
int AccompTracks::GetChSwitch2(DWORD channel) {
  const DWORD track = m_editor.GetChTrk(channel);
  return track ? static_cast<int>(TrackFlags(m_editor, track).value_or(0) & 2) : 0;
}

// The state goes out in two parts: `chase` sends programs and every controller except 7 now, and
// controller 7 alone is left as a request that the next event window takes. With nothing marked,
// neither happens. The result tells whether a channel was marked, not whether `chase` succeeded.
bool AccompTracks::ResendMarked(const std::array<bool, 16>& marked,
                                const std::function<bool(const ResendState&)>& chase) {
  ResendState now;
  now.kinds = kControlAndProgram;
  now.controllers.fill(1);
  now.controllers[kVolumeController] = 0;
  BYTE volumeOnly[128] = {};
  volumeOnly[kVolumeController] = 1;
  bool any = false;
  for (DWORD channel = 0; channel < 16; ++channel) {
    now.channels[channel] = marked[channel] ? 1 : 0;
    any = any || marked[channel];
  }
  if (!any) return false;
  if (chase) chase(now);
  for (DWORD channel = 0; channel < 16; ++channel)
    if (marked[channel]) m_editor.Resend().Request(channel, 1, MPCNTRL_CHNG, volumeOnly);
  return true;
}

// The switches are read as they stand now, not as they were when the track was listed. A listed
// track with flags 1 marks its channel, one with flags 2 or 3 does not.
bool AccompTracks::OnSwitch2Changes(std::vector<DWORD>& tracks, const std::function<bool(const ResendState&)>& chase) {
  if (tracks.empty()) return false;
  std::array<bool, 16> marked{};
  for (const DWORD track : tracks)
    for (DWORD channel = 0; channel < 16; ++channel)
      if (m_editor.GetChTrk(channel) == track && !GetChSwitch2(channel)) marked[channel] = true;
  // Returns before the list is cleared, so the tracks are looked at again on the next call.
  if (std::none_of(marked.begin(), marked.end(), [](bool m) { return m; })) return false;
  tracks.clear();
  return ResendMarked(marked, chase);
}

// One listed track with its first switch off is enough to refresh the other channels. Say channels
// 8 and 10 have tracks with the second switch off, and only the track of 10 is listed, with flags
// 0: channel 8 is marked, channel 10 is not. A listed track is marked only if its own first switch
// is on.
bool AccompTracks::OnSwitch1Changes(std::vector<DWORD>& tracks, const std::function<bool(const ResendState&)>& chase) {
  if (tracks.empty()) return false;
  const auto switch1Off = [&](DWORD track) {
    const auto flags = TrackFlags(m_editor, track);
    // A track that cannot be read does not count as switched off here, whereas GetChSwitch1
    // reports 0 for it.
    return flags && !(*flags & 1);
  };
  const bool anyOff = std::any_of(tracks.begin(), tracks.end(), switch1Off);
  std::array<bool, 16> marked{};
  if (anyOff) {
    for (DWORD channel = 0; channel < 16; ++channel) {
      const DWORD track = m_editor.GetChTrk(channel);
      if (!track || GetChSwitch2(channel)) continue;
      const bool listed = std::find(tracks.begin(), tracks.end(), track) != tracks.end();
      marked[channel] = !listed || GetChSwitch1(channel);
    }
  }
  tracks.clear();
  return anyOff && ResendMarked(marked, chase);
}

} // namespace arranger
