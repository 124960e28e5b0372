#pragma once
// A style block host for tests: an arrangement present, every part switched on, accompaniment
// tracks 25 to 32 on port 7 for channels 8 to 15, a fixed list of chords, and a record of the
// notes the note tables were asked to mark and of the events sent at once.

#include "plugins/arranger/styles/StyleBlockHost.h"

#include <array>
#include <utility>
#include <vector>

namespace arrangertest {

class FakeBlockHost : public arranger::StyleBlockHost {
 public:
  bool arrangementPresent = true;
  std::array<bool, 16> partOn{true, true, true, true, true, true, true, true,
                              true, true, true, true, true, true, true, true};
  std::vector<std::pair<std::int64_t, std::uint32_t>> chords; // start, packed chord
  std::vector<std::pair<DWORD, BYTE>> trackedNotes;
  std::vector<tagMPEVENT> sentNow;
  const arranger::CStyleBlk* firstBlock = nullptr;

  bool IsArrangementPresent() const override { return arrangementPresent; }
  bool IsNoteTrackingOff(DWORD channel) const override { return channel >= 8 && channel < 16 && partOn[channel]; }
  void TrackNote(DWORD channel, BYTE note, bool on) override {
    if (on) trackedNotes.push_back({channel, note});
  }
  bool GetChordAt(std::int64_t tick, arranger::ChordInForce* chord) override {
    bool found = false;
    for (std::size_t i = 0; i < chords.size() && chords[i].first <= tick; ++i) {
      chord->start = chords[i].first;
      chord->code = chords[i].second;
      chord->nextStart = i + 1 < chords.size() ? chords[i + 1].first : 0;
      chord->nextCode = i + 1 < chords.size() ? chords[i + 1].second : 0;
      found = true;
    }
    return found;
  }
  DWORD GetSysExTrack() const override { return 1; }
  DWORD GetDefaultPort() const override { return 7; }
  DWORD GetChannelTrack(DWORD channel) const override { return channel >= 8 ? 17 + channel : 1; }
  DWORD GetChannelPort(DWORD) const override { return 7; }
  bool IsFirstBlock(const arranger::CStyleBlk* block) const override { return block == firstBlock; }
  std::int64_t GetSongEnd() override { return 64 * 3840; }
  std::string GetPortName(DWORD portId) override { return portId == 7 ? "Loopback" : "NONE"; }
  DWORD FindTrackNumber(DWORD number) override { return 100 + number; }
  void SendNow(const tagMPEVENT& event) override { sentNow.push_back(event); }
};

} // namespace arrangertest
