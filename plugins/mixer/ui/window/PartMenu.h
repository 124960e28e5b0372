#pragma once
// The mixer window's context menu: which items a part offers in the full and the compact
// view by the song's and the transport's state. Plain code; the window shows the items and
// runs their commands.

#include "plugins/mixer/ui/window/PartIds.h"

#include <vector>

namespace mixerui {

/// Menu commands.
inline constexpr UINT kCmdAbout = 1000;
inline constexpr UINT kCmdPartSelect = 1001;
inline constexpr UINT kCmdSettings = 1002;
inline constexpr UINT kCmdRemoteAssignments = 1004;
inline constexpr UINT kCmdRestoreVolumes = 1100;
inline constexpr UINT kCmdDeleteGuidePart = 1101;
inline constexpr UINT kCmdDeleteRecordingPart = 1102;
inline constexpr UINT kCmdChangeVoice = 1103;

/// What the menu depends on.
struct MenuState {
  int songKind = 0;
  bool playing = false;
  bool recording = false;
  bool midiRecordingEnabled = false;
  bool audioRecordingEnabled = false;
  bool aboutEnabled = false;
  bool partDeletable = false;   ///< the guide part's recording can be deleted
  bool partHasVoice = false;    ///< the guide part's voice sets a program
  bool partHasRecording = false;  ///< the recording part holds recorded audio
  bool volumesChanged = false;  ///< some guide, accompaniment or playback volume is not its default
};

struct MenuItem {
  UINT command = 0;  ///< 0 for a separator
  UINT text = 0;     ///< string id
  bool enabled = true;
};

inline constexpr UINT kStringMenuAbout = 102;
inline constexpr UINT kStringMenuRestore = 103;
inline constexpr UINT kStringMenuDelete = 104;
inline constexpr UINT kStringMenuPartSelect = 105;
inline constexpr UINT kStringMenuSettings = 106;
inline constexpr UINT kStringMenuVoice = 107;
inline constexpr UINT kStringMenuRemote = 108;

/// The items of `part`'s menu (part 0: the view's background), in order; none: no menu.
std::vector<MenuItem> BuildPartMenu(const MenuState& state, PartRef part, bool compact);

} // namespace mixerui
