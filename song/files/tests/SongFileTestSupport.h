#pragma once
// Helpers for the import and export tests: reading a song's events back and running the
// independent checker.

#include "song/CVelmoDoc.h"

#include <cstdio>
#include <string>
#include <vector>

namespace songfiles::testing {

/// One event as a test compares it: track position, song tick, type, channel, data bytes.
struct SeenEvent {
  std::size_t track;
  std::int32_t tick;
  std::uint32_t type;
  std::uint32_t channel;
  std::uint8_t data[3];
  std::int32_t length;
  std::string bytes;  ///< long data
};

/// Every event of every track in order, with song ticks.
inline std::vector<SeenEvent> SongEvents(song::CVelmoDoc& doc) {
  std::vector<SeenEvent> out;
  std::size_t t = 0;
  for (song::Position tp = doc.GetFirstTrackPosition(); tp; tp = tp->next, ++t) {
    const song::CTrack* track = doc.GetTrack(tp);
    for (song::Position bp = track->Blocks().GetHeadPosition(); bp; bp = bp->next) {
      const song::CBlock* block = track->Blocks().GetAt(bp);
      for (song::Position p = block->Events().GetHeadPosition(); p; p = p->next) {
        const song::SongEventData& e = block->Events().GetAt(p)->Data();
        out.push_back({t, e.time + block->Info().start, e.type, e.channel,
                       {e.data[0], e.data[1], e.data[2]}, e.length,
                       std::string(reinterpret_cast<const char*>(e.longData), e.longSize)});
      }
    }
  }
  return out;
}

/// The events of one type.
inline std::vector<SeenEvent> OfType(const std::vector<SeenEvent>& all, std::uint32_t type) {
  std::vector<SeenEvent> out;
  for (const auto& e : all)
    if (e.type == type) out.push_back(e);
  return out;
}

/// Runs a command and returns its standard output; `ok` false when it could not run or
/// failed.
inline std::string RunCommand(const std::string& command, bool& ok) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  ok = pipe != nullptr;
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ok = pclose(pipe) == 0;
  return out;
}

} // namespace songfiles::testing
