/*
 * Reworks the tracks of an import in place once their blocks are filled. One pass gathers tracks
 * that are parts of one group into a single block of the group's first track; the other gives
 * audio tracks volume and pan controllers, with the volume taken through a decibel curve. Neither
 * adds or removes a track, so indexes into the track list stay valid.
 */
#include "song/files/ZwsFinish.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace songfiles {

using namespace song;

namespace {

// Linear gains of the controller values 0 to 127, evenly spaced in decibels between the
// anchor points of the level curve.
const std::array<double, 128>& GainTable() {
  static const std::array<double, 128> table = [] {
    constexpr std::pair<int, double> kAnchors[] = {
        {1, -96.5}, {6, -80}, {10, -70}, {14, -60}, {23, -50}, {37, -40}, {52, -30},
        {73, -20}, {88, -15}, {101, -10}, {116, -5}, {127, 0}};
    std::array<double, 128> gains{};
    for (std::size_t a = 0; a + 1 < std::size(kAnchors); ++a) {
      const auto [n0, db0] = kAnchors[a];
      const auto [n1, db1] = kAnchors[a + 1];
      // Interpolates in decibels, then converts to a gain: value 104 lies 3/15 of the way from -10
      // to -5 dB, so it gets -9 dB, about 0.355. Entry 0 stays 0, as the first anchor is 1.
      for (int n = n0; n <= n1; ++n)
        gains[n] = std::pow(10.0, (db0 + (db1 - db0) * (n - n0) / (n1 - n0)) / 20.0);
    }
    gains[127] = 1.0;
    return gains;
  }();
  return table;
}

// Moves the events of every normal block of `from` into `into` (song times, at least 0,
// taking `channel`) and removes those blocks; with `all` the link blocks go too.
void MoveBlocksIntoBlock(CTrack& from, CBlock& into, std::int32_t channel, bool all) {
  for (Position b = from.Blocks().GetHeadPosition(); b;) {
    const Position next = b->next;
    CBlock* block = from.Blocks().GetAt(b);
    if (!block->IsLink()) {
      if (block->Info().end > into.Info().end) into.SetEnd(block->Info().end);
      auto& events = block->Events();
      while (!events.IsEmpty()) {
        std::unique_ptr<CSongEvent> e = events.RemoveAt(events.GetHeadPosition());
        SongEventData d = e->Data();
        // Block time becomes song time: an event at 100 in a block that starts at 960 moves to
        // 1060.
        d.time = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{d.time} + block->Info().start, 0, INT32_MAX));
        d.channel = static_cast<std::uint32_t>(channel);
        // Only these types get the new channel written back; other events just get the new time.
        if (IsShortType(d.type) || d.type == MPPATCH || d.type == MPRPN || d.type == MPNRPN)
          e->SetData(d, false);
        e->SetTime(d.time);
        into.InsertEventSorted(std::move(e));
      }
    }
    if (all || !block->IsLink()) from.Blocks().RemoveAt(b);
    b = next;
  }
}

} // namespace

// Searches down from 127 for the first value whose gain does not exceed v/127. For 64 that is 113
// (-6 dB, 0.501 against 0.504), as 114 already has 0.521. A v above 127 counts as 127, and 0 gives
// 0.
std::int32_t VolumeToControllerValue(std::uint32_t v) {
  const double x = std::min<std::uint32_t>(v, 127) / 127.0;
  for (std::int32_t n = 127; n >= 1; --n)
    if (GainTable()[n] <= x + 1e-12) return n;
  return 0;
}

// The first track found with code 5, 6 or 7 takes in the others with the same code and the same
// bits 16-23 of extWord. The top byte is a part's slot in extBytes: 0x02010000 means group 1, slot
// 2.
void MergePartTracks(ImportData& data) {
  for (auto& t : data.tracks) {
    const std::int32_t code = t->Info().extWords[3];
    if (code != 5 && code != 6 && code != 7) continue;
    auto merged = std::make_unique<CBlock>();
    SongBlockInfo bi;
    bi.name = "Block";
    merged->SetInfo(bi, true);
    MoveBlocksIntoBlock(*t, *merged, t->Info().channel, false);
    SongTrackInfo info = t->Info();
    const std::int32_t group = (info.extWord >> 16) & 0xFF;
    for (auto& u : data.tracks) {
      if (u.get() == t.get() || u->Info().extWords[3] != code || ((u->Info().extWord >> 16) & 0xFF) != group)
        continue;
      SongTrackInfo other = u->Info();
      info.name += "+" + other.name;
      const auto k = static_cast<std::uint32_t>(other.extWord) >> 24;
      if (k < 8) {
        info.extBytes[k] = static_cast<std::uint8_t>(other.channel & 15);
        info.extBytes[8 + k] = other.extBytes[8 + k];
      }
      MoveBlocksIntoBlock(*u, *merged, other.channel, true);
      // A code of 0 makes the outer loop pass over this track, which stays in the list without
      // blocks.
      other.extWords[3] = 0;
      u->SetTrackInfo(other, true);
    }
    info.extWord &= 0xF;
    t->SetTrackInfo(info, true);
    // Added only now: had it been in the track's list during the move, it would have been drained
    // into itself.
    t->Blocks().AddTail(std::move(merged));
  }
}

// Both vectors are read by track index, so they need an entry at the index of each audio track.
void AddAudioTrackControllers(ImportData& data, const std::vector<std::uint8_t>& levels,
                              const std::vector<std::uint8_t>& channels) {
  for (std::size_t i = 0; i < data.tracks.size(); ++i) {
    CTrack& track = *data.tracks[i];
    if (track.Info().kind != kTrackKindAudio) continue;
    SongTrackInfo info = track.Info();
    // Must come before port is overwritten: port 3 gives channel 6.
    info.channel = info.port * 2;
    info.port = 1;
    info.reserved = 0;
    track.SetTrackInfo(info, false);
    const auto volume = static_cast<std::uint8_t>(std::max(80, VolumeToControllerValue(levels[i] & 127)));
    // Channel 7 gives 63; channel 15 gives 135, cut to 126.
    const auto pan = static_cast<std::uint8_t>(std::min(126, (channels[i] * 9) & 0xFF));
    for (Position b = track.Blocks().GetHeadPosition(); b; b = b->next) {
      CBlock* block = track.Blocks().GetAt(b);
      if (block->IsLink()) continue;
      const std::int64_t length = std::int64_t{block->Info().end} - block->Info().start;
      // Ticks count from the block's start: a length of 480 gets both controllers at 0, 120, 240
      // and 360, an empty block none.
      for (std::int64_t tick = 0; tick < length; tick += 120)
        for (const auto& [number, value] : {std::pair<std::uint8_t, std::uint8_t>{7, volume}, {10, pan}}) {
          SongEventData d;
          d.type = MPCNTRL_CHNG;
          d.time = static_cast<std::int32_t>(tick);
          d.channel = static_cast<std::uint32_t>(info.channel);
          d.data[0] = number;
          d.data[1] = value;
          auto e = NewSongEvent();
          if (!e || !e->SetData(d, false) || !block->InsertEventSorted(std::move(e))) throw std::bad_alloc();
        }
    }
  }
}

} // namespace songfiles
