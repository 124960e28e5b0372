/*
 * Builds the menu in a fixed order: the items of the clicked part's kind, then those of the view,
 * then the about item. It reads nothing but its arguments, so the caller must fill the state for
 * the same part it passes.
 */
#include "plugins/mixer/ui/window/PartMenu.h"

namespace mixerui {

std::vector<MenuItem> BuildPartMenu(const MenuState& state, PartRef part, bool compact) {
  std::vector<MenuItem> items;
  const bool kindWithRecordings = state.songKind == 1 || state.songKind == 3;
  switch (part.kind) {
    case kPartGuide:
      if (kindWithRecordings && !state.midiRecordingEnabled && state.partDeletable && !state.playing)
        items.push_back({kCmdDeleteGuidePart, kStringMenuDelete});
      if (!state.playing && state.partHasVoice) items.push_back({kCmdChangeVoice, kStringMenuVoice});
      break;
    case kPartBacking:
      if (compact && !state.playing) {
        // The compact view shows this item disabled for other song kinds; the full view leaves it
        // out instead.
        items.push_back({kCmdPartSelect, kStringMenuPartSelect, state.songKind == 1});
      } else if (!compact && state.songKind == 1 && !state.playing) {
        items.push_back({kCmdPartSelect, kStringMenuPartSelect});
      }
      break;
    case kPartRecording:
      if (state.partHasRecording && !state.audioRecordingEnabled && !state.playing)
        items.push_back({kCmdDeleteRecordingPart, kStringMenuDelete});
      break;
    case kPartMaster:
      if (!state.playing) items.push_back({kCmdRemoteAssignments, kStringMenuRemote});
      break;
    default: break;
  }
  if (!compact && state.volumesChanged) items.push_back({kCmdRestoreVolumes, kStringMenuRestore});
  if (compact && !state.playing && !state.recording) {
    items.push_back({kCmdSettings, kStringMenuSettings});
    items.push_back({kCmdRemoteAssignments, kStringMenuRemote});
  }
  if (!state.playing && state.aboutEnabled) {
    // The separator needs something above it, so an about item that stands alone gets none.
    if (!items.empty()) items.push_back({0, 0});
    items.push_back({kCmdAbout, kStringMenuAbout});
  }
  return items;
}

} // namespace mixerui
