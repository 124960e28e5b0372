#pragma once
// The panel's menu and keyboard commands: their ids, the texts of the panel's menu and the
// keys that run them while the panel has the focus.

#include <array>

namespace arranger::panel {

inline constexpr int kNoOpCommand = 22080;
inline constexpr int kSelectedBlocksCommand = 22081;  ///< the song's selected blocks become the melody
inline constexpr int kFirstGenreCommand = 32790;      ///< 32790 to 32797 pick genre 1 to 8
inline constexpr int kGenreCommandCount = 8;
inline constexpr int kChordListCommand = 40134;       ///< enabled while the chord lookup's list holds entries
inline constexpr int kSingleChordCommand = 32774;     ///< checked while that list holds one entry
inline constexpr int kAlwaysEnabledCommand = 32773;
inline constexpr int kFitFrameCommand = 3037;         ///< shows every part and fits the window to the panel
inline constexpr int kEmphasisOffCommands[] = {3056, 3057};

// Menu texts (the string table).
inline constexpr unsigned kGenreMenuText = 64557;
inline constexpr unsigned kSelectedBlocksText = 22081;
inline constexpr unsigned kFitFrameText = 3037;

/// A key the panel's page takes (a typed character, without Alt) and its command.
struct PanelKey {
  char character;
  int command;
};
inline constexpr std::array<PanelKey, 10> kPanelKeys{{
    {'1', kFirstGenreCommand},     {'2', kFirstGenreCommand + 1}, {'3', kFirstGenreCommand + 2},
    {'4', kFirstGenreCommand + 3}, {'5', kFirstGenreCommand + 4}, {'6', kFirstGenreCommand + 5},
    {'7', kFirstGenreCommand + 6}, {'8', kFirstGenreCommand + 7}, {'m', kSelectedBlocksCommand},
    {'f', kFitFrameCommand},
}};

} // namespace arranger::panel
