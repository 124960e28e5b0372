#pragma once
// The undo steps open while the song changed, by their place in the history and name (an
// empty step leaves no history behind, so it is seen while open).
#include "song/CVelmoDoc.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace mixeruitest {

struct StepWatcher : song::ISongObserver {
  explicit StepWatcher(song::CVelmoDoc& doc) : song(doc) { song.AddObserver(this); }
  ~StepWatcher() override { song.RemoveObserver(this); }
  void OnSongMessage(const tagMPMSG&) override {
    std::string name;
    const auto top = static_cast<std::int32_t>(song.UndoStepCount()) - 1;
    if (song.UndoDepth() > 0 && song.GetUndoStepName(top, name)) steps.insert({top, name});
  }
  song::CVelmoDoc& song;
  std::set<std::pair<std::int32_t, std::string>> steps;
};

} // namespace mixeruitest
