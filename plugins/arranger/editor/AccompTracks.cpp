/*
 * Finds the tracks numbered 17 to 32, assigns those that have a part to the free accompaniment
 * channels and publishes the result as a project value. Set-up collects the track ids and ports
 * first, then fills the editor's channel tables, and only then names the tracks and builds the
 * map, as both work from those tables. m_free, m_ports and m_numbers carry the state between the
 * steps. A set-up that fails withdraws the map.
 */
#include "plugins/arranger/editor/AccompTracks.h"

#include "platform/com/SafeArray.h"
#include "player/ProjectValues.h"
#include "plugins/arranger/editor/CEditor.h"
#include "plugins/arranger/editor/TrackWalk.h"

#include <string>
#include <utility>
#include <vector>

namespace arranger {

namespace {

// Indexed by channel minus 8. The same strings are written to the song and compared at the next
// set-up, so after changing one, tracks that carry the old name no longer qualify.
constexpr std::string_view kPartNames[8] = {"Vusk_Rhythm1", "Vusk_Rhythm2", "Vusk_Bass",    "Vusk_Chord1",
                                            "Vusk_Chord2",  "Vusk_Pad",     "Vusk_Phrase1", "Vusk_Phrase2"};
constexpr DWORD kFirstNumber = 17;
constexpr DWORD kNameAndChannel = 0x220;

} // namespace

std::string_view PartName(DWORD channel) {
  return channel >= kFirstAccompChannel && channel <= kLastAccompChannel ? kPartNames[channel - kFirstAccompChannel]
                                                                         : std::string_view();
}

// The result says whether the walk succeeded; the answer itself goes to m_free, which keeps its
// old value after a failed walk. Unnamed user tracks do not take a channel.
bool AccompTracks::CheckChannelFree(DWORD channel) {
  if (channel < kFirstAccompChannel || channel > kLastAccompChannel) return true;
  bool free = true;
  SharedSongLock lock(m_editor.GetSongData());
  const bool walked = ForEachTrack(m_editor, kMidiTracksWithNames, [&](DWORD, const _MPTRACKINFO& info, const std::string& name) {
    if (!name.empty() && IsUserTrackNumber(info.dwTrackNumber) && info.dwCh == channel) free = false;
  });
  if (!walked) return false;
  m_free[channel] = free;
  return true;
}

bool AccompTracks::CollectAccompTracks(std::array<DWORD, 16>* ids) {
  ids->fill(0);
  std::vector<std::pair<DWORD, _MPTRACKINFO>> candidates; // by number, the qualifying tracks
  {
    SharedSongLock lock(m_editor.GetSongData());
    ForEachTrack(m_editor, kAllTracksWithNames, [&](DWORD id, const _MPTRACKINFO& info, const std::string& name) {
      const DWORD n = info.dwTrackNumber;
      // The first track with a given number wins; later ones with the same number are passed over.
      if (n < kFirstNumber || n > 32 || info.dwKind != 2 || ids->at(n - kFirstNumber)) return;
      if (!name.empty() && name != PartName(ChannelOfNumber(n))) return;
      candidates.push_back({id, info});
      (*ids)[n - kFirstNumber] = id;
    });
  }
  // Done after the walk, since CheckChannelFree locks and walks the song itself. The ports stored
  // here are read by SetUpAccompTracks.
  for (const auto& [id, info] : candidates) {
    m_ports[info.dwTrackNumber - kFirstNumber] = info.dwPortID;
    if (!CheckChannelFree(info.dwCh)) (*ids)[info.dwTrackNumber - kFirstNumber] = 0;
  }
  for (const DWORD id : *ids)
    if (!id) return false;
  return true;
}

bool AccompTracks::SetUpAccompTracks() {
  std::array<DWORD, 16> ids{};
  if (!m_editor.GetSongData() || !CollectAccompTracks(&ids)) {
    PublishChannelMap(true);
    return false;
  }
  m_editor.ClearChTrks();
  m_editor.ClearChPorts();
  m_numbers.fill(0);
  for (DWORD n = kFirstNumber; n <= 32; ++n) {
    const DWORD channel = ChannelOfNumber(n);
    // A channel taken by a named user track stays without a track, and the map then leaves its
    // number at 0.
    if (channel >= 16 || !m_free[channel]) continue;
    m_editor.SetChTrk(channel, ids[n - kFirstNumber]);
    m_editor.SetChPort(channel, m_ports[n - kFirstNumber]);
    m_numbers[channel] = n;
  }
  // The default port is looked up in the tables filled above, so this cannot run earlier.
  if (!FindSysExTrackAndDefaultPort() || !UpdateTrackInfo(false)) {
    PublishChannelMap(true);
    return false;
  }
  return PublishChannelMap(false);
}

bool AccompTracks::FindSysExTrackAndDefaultPort() {
  DWORD sysExTrack = 0, firstPort = 0;
  {
    SharedSongLock lock(m_editor.GetSongData());
    if (!ForEachTrack(m_editor, kMidiTracks, [&](DWORD id, const _MPTRACKINFO& info, const std::string&) {
          if (!sysExTrack && info.dwTrackNumber > 0) {
            sysExTrack = id;
            firstPort = info.dwPortID;
          }
        }))
      return false;
  }
  m_editor.SetSysExTrk(sysExTrack);
  DWORD defaultPort = 0;
  // A port of 0 does not end the search: with 0 on channel 8 and 3 on channel 9, the default
  // becomes 3.
  for (DWORD channel = 0; channel < 16 && !defaultPort; ++channel)
    if (m_editor.GetChTrk(channel)) defaultPort = m_editor.GetChPort(channel);
  if (!defaultPort && !m_editor.GetSelBlockList().empty()) {
    SharedSongLock lock(m_editor.GetSongData());
    _MPTRACKINFO info{};
    if (m_editor.GetTrk(m_editor.GetSelBlockList().front().trackId, &info)) defaultPort = info.dwPortID;
  }
  m_editor.SetDefaultPort(defaultPort ? defaultPort : firstPort);
  return sysExTrack != 0;
}

bool AccompTracks::ResetAccompTracks() {
  // Must come before the tables are cleared, because it finds the tracks to unname through them.
  UpdateTrackInfo(true);
  PublishChannelMap(true);
  m_editor.SetDefaultPort(0);
  m_editor.SetSysExTrk(0);
  m_editor.ClearChTrks();
  m_editor.ClearChPorts();
  m_numbers.fill(0);
  return true;
}

bool AccompTracks::UpdateTrackInfo(bool clear) {
  IMPSongData* song = m_editor.GetSongData();
  if (!song || FAILED(song->MPLock(1, L"UpdateTrackInfo"))) return false;
  bool ok = true;
  for (DWORD channel = 0; channel < 16 && ok; ++channel) {
    const DWORD track = m_editor.GetChTrk(channel);
    if (!track) continue;
    _MPTRACKINFO info{};
    info.dwCh = channel;
    std::wstring name = clear ? std::wstring() : com::FromUtf8(PartName(channel));
    info.pszName = name.data();
    tagMPID id{track, 0, 0};
    ok = SUCCEEDED(song->MPSet(&id, MPDATA_TRACK, &info, kNameAndChannel));
    // The song may hand back another id for the track, and the table has to follow it; 0 keeps the
    // old one.
    if (ok) m_editor.SetChTrk(channel, id.dwTrackID ? id.dwTrackID : track);
  }
  // Reached after a failed write too, so the edit step is closed either way.
  song->MPUnlock(0);
  return ok;
}

bool AccompTracks::PublishChannelMap(bool clear) {
  VARIANT value{};
  if (clear) {
    value.vt = VT_NULL;
  } else {
    // One byte per track number from 17 up, holding the channel plus 1 so that 0 can mean unused:
    // track 25 on channel 8 gives map[8] = 9.
    std::array<BYTE, 16> map{};
    for (DWORD channel = 0; channel < 16; ++channel)
      if (m_editor.GetChTrk(channel) && m_numbers[channel] >= kFirstNumber)
        map[m_numbers[channel] - kFirstNumber] = static_cast<BYTE>(channel + 1);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 16);
    if (!array) return false;
    void* data = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
      std::copy(map.begin(), map.end(), static_cast<BYTE*>(data));
      SafeArrayUnaccessData(array);
    }
    value.vt = VT_ARRAY | VT_UI1;
    value.parray = array;
  }
  const HRESULT hr = WriteProjectValue(m_editor.GetParameters(), kChannelMapKey, value);
  // The array still belongs to this method after the write and is freed whether or not that
  // succeeded.
  if (!clear) SafeArrayDestroy(value.parray);
  return SUCCEEDED(hr);
}

} // namespace arranger
