#pragma once
// A track map host over a song of a few tracks in memory that records what the map sends:
// channel volumes, master volume messages and the engine settings.
#include "plugins/mixer/TrackMapHost.h"
#include "player/TaskMemory.h"

#include <map>
#include <tuple>
#include <vector>

namespace mixertest {

class FakeTrackMapHost final : public mixer::TrackMapHost {
 public:
  struct Track {
    DWORD id;
    DWORD number;
    DWORD kind;  // 2 MIDI, 4 audio
    DWORD channel;
    DWORD port;
    std::wstring name;
  };
  std::vector<Track> tracks;
  std::vector<DWORD> softSynthPorts;
  std::vector<std::tuple<DWORD, DWORD, BYTE>> volumes;  ///< port, channel, value
  std::vector<DWORD> masterVolumes;                     ///< the ports
  std::vector<std::tuple<int, mixer::EngineSetting, int>> engine;
  /// What the engine's units hold, by engine channel (-1 the master bus); missing: no unit.
  std::map<int, mixer::EngineValues> engineValues;

  /// The control track and tracks 1-80 of the mixer's layout, unnamed (id = number + 1),
  /// the MIDI ones on `midiPort` and the channel of their number.
  explicit FakeTrackMapHost(DWORD midiPort) {
    for (DWORD n = 0; n <= 80; ++n) {
      const bool audio = (n >= 33 && n <= 48) || n >= 65;
      tracks.push_back({n + 1, n, audio ? 4u : 2u, n ? (n - 1) % 16 : 0, audio ? 0 : midiPort, {}});
    }
  }
  Track& Number(DWORD n) { return tracks[n]; }

  bool FirstTrack(DWORD& track, _MPTRACKINFO& info, DWORD* cursor) override {
    *cursor = 0;
    return NextTrack(track, info, cursor);
  }
  bool NextTrack(DWORD& track, _MPTRACKINFO& info, DWORD* cursor) override {
    if (*cursor >= tracks.size()) return false;
    Fill(tracks[(*cursor)++], track, info);
    return true;
  }
  bool ReadTrack(DWORD id, _MPTRACKINFO& info) override {
    for (const Track& t : tracks)
      if (t.id == id) {
        DWORD unused = 0;
        Fill(t, unused, info);
        return true;
      }
    return false;
  }
  bool SetTrackFlag(DWORD, int, bool) override { return true; }
  bool GetRecordArm(DWORD, DWORD& value) override {
    value = 0;
    return true;
  }
  bool SetRecordArm(DWORD, DWORD) override { return true; }
  void SendChannelVolume(DWORD port, DWORD channel, BYTE value) override { volumes.emplace_back(port, channel, value); }
  bool RenameTrack(DWORD, const std::string&, bool& changed) override {
    changed = false;
    return true;
  }
  bool InsertAudioTrack(DWORD, DWORD) override { return false; }
  void RequestTrackRefresh(DWORD) override {}
  void ForEachTrackEvent(DWORD, const std::function<void(LONGLONG, const tagMPEVENT&)>&) override {}
  bool FirstMeasure(LONGLONG&, LONGLONG&) override { return false; }
  bool WriteTrackEvents(DWORD, const std::vector<const tagMPEVENT*>&, bool) override { return false; }
  bool MoveTrackBlocks(DWORD, DWORD) override { return false; }
  bool DeleteVoiceEvents(DWORD) override { return false; }
  int SongChannelVolume(DWORD, DWORD) override { return -1; }
  void SetEngineChannel(int channel, mixer::EngineSetting setting, int value) override {
    engine.emplace_back(channel, setting, value);
  }
  void SetMasterBus(mixer::EngineSetting setting, int value) override { engine.emplace_back(-1, setting, value); }
  bool ReadChannelPeaks(int, int&, int&) override { return false; }
  bool ReadMasterPeaks(int&, int&) override { return false; }
  bool ReadEngineValues(int channel, mixer::EngineValues& values) override {
    const auto found = engineValues.find(channel);
    if (found == engineValues.end()) return false;
    values = found->second;
    return true;
  }
  bool ServedBySoftSynth(DWORD port) override {
    for (DWORD p : softSynthPorts)
      if (p == port) return true;
    return false;
  }
  void SendMasterVolume(DWORD port) override { masterVolumes.push_back(port); }

 private:
  static void Fill(const Track& t, DWORD& track, _MPTRACKINFO& info) {
    track = t.id;
    info = {};
    info.dwKind = t.kind;
    info.dwCh = t.channel;
    info.dwPortID = t.port;
    info.dwTrackNumber = t.number;
    info.pszName = t.name.empty() ? nullptr : player::TaskStrDup(t.name);
  }
};

}  // namespace mixertest
