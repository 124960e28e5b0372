#pragma once
// The dynamic parts of the frame's menus: the registered plug-ins (tool plug-ins, windows to
// open or unload, the audio mixers), the plug-in jobs, the default-window choices, the
// Window menu's list of windows and its window layouts, each in its own range of command ids.

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace app {

/// What the menus read of one registered plug-in.
struct PluginMenuEntry {
  std::uint32_t type = 0;
  std::uint32_t nativeType = 0;
  std::uint32_t listIndex = 0;
  std::string displayName;
};

/// NativeType bit of an audio mixer.
inline constexpr std::uint32_t kNativeMixer = 0x2;

inline constexpr std::uint16_t kToolPluginFirst = 500;      // below 628
inline constexpr std::uint16_t kOpenPluginFirst = 650;      // up to 778
inline constexpr std::uint16_t kUnloadPluginFirst = 800;    // up to 928
// The job menus take the track view's job command ranges (views/ui/dialogs/JobCommand.h).
inline constexpr std::uint16_t kDefaultWindowFirst = 33331; // up to 33458
inline constexpr std::uint16_t kSongWindowFirst = 32820;    // 32829 "Others..."
inline constexpr std::uint16_t kFrameWindowFirst = 32830;   // 32839 "Others..."
inline constexpr std::uint16_t kLayoutFirst = 32840;        // up to 32844
inline constexpr int kLayoutEntries = 5;

/// Whether the song holds an instance of the plug-in with that list index.
using PluginLoaded = std::function<bool(std::uint32_t listIndex)>;

/// Result of BuildPluginMenu: the entries counted and the first audio-mixer command (0: none).
struct PluginMenuResult {
  int count = 0;
  std::uint16_t firstMixerCommand = 0;
};

/// Adds the plug-ins of `entries` (list order) to `menu`: tool plug-ins as items, others as a
/// pop-up with "Open" and "Unload", audio mixers in an "Audio Mixer" pop-up placed at
/// `mixerPosition` (audio only; below 0: not placed). `itemPosition` -1 appends.
PluginMenuResult BuildPluginMenu(QMenu* menu, const std::vector<PluginMenuEntry>& entries,
                                 bool audio, int mixerPosition, int itemPosition,
                                 const PluginLoaded& loaded);
/// Appends the MIDI (false) or audio (true) plug-in jobs to `menu`; the number added.
int BuildJobMenu(QMenu* menu, const std::vector<PluginMenuEntry>& entries, bool audio);
/// Appends the default-window choices to `menu`; the number added.
int BuildDefaultWindowMenu(QMenu* menu, const std::vector<PluginMenuEntry>& entries);
/// Completes the menu bar's pop-ups (File, Edit, View, Insert, Setup, Plug-in, Window, Help):
/// each placeholder item is replaced by its plug-ins; a missing placeholder leaves its menu
/// unchanged. The first audio-mixer command (0: none).
std::uint16_t CompleteMainMenu(const std::vector<QMenu*>& popups,
                               const std::vector<PluginMenuEntry>& entries,
                               const PluginLoaded& loaded);
/// The "Audio Mixer" item to check: the first loaded audio mixer of `entries` (0: none).
std::uint16_t CheckedMixerCommand(const std::vector<PluginMenuEntry>& entries, const PluginLoaded& loaded);
/// Checks the first loaded audio mixer of the "Audio Mixer" pop-up and clears the others.
void UpdateMixerChecks(QMenu* mixerMenu, const std::vector<PluginMenuEntry>& entries,
                       const PluginLoaded& loaded);

/// Rebuilds the numbered window entries of `windowMenu` (before the item `anchorCommand`; 0:
/// before the last pop-up or separator; ids from `firstCommand`): at most `entries` titles,
/// then "Others..." with the tenth id.
void UpdateWindowList(QMenu* windowMenu, const std::vector<QString>& titles,
                      std::uint16_t firstCommand, std::uint16_t anchorCommand, int entries = 9);

/// Rebuilds the layout entries of the "Layout" pop-up: after its own items a separator and the
/// first five of `names` (ids from 32840); nothing is added without names.
void UpdateLayoutMenu(QMenu* layoutMenu, const std::vector<std::string>& names);

} // namespace app
