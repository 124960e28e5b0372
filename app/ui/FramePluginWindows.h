#pragma once
// The frame's side of the plug-in windows: what a plug-in window asks of the frame (its
// shortcuts, the notice that it closed), the Window menu's entries for the song's plug-in
// windows (32830 to 32838, 32839 "Others..."), help (57670) for the plug-in window that is
// active, and the hide and show hints that keep only the current song's windows up. A song
// that stops being current remembers which of its plug-in windows was active, and message 1129
// (a plug-in window of the current song took over) makes that window active again. Cascade,
// Tile Horizontally, Tile Vertically (57650 to 57652) and Close All (33061) arrange or close
// the current song's plug-in windows, the frame taking its share. [UI thread]

#include "pluginhost/ui/PluginWindowHooks.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QMenu;
class QWidget;

namespace song {
class CVelmoDoc;
}

namespace pluginui {
class CPluginFrame;
class PluginWindows;
} // namespace pluginui

namespace app {

class CommandDispatcher;

inline constexpr std::uint16_t kHelpCommand = 57670;
/// A plug-in window of the current song was activated (both parameters unused).
inline constexpr std::uint32_t kMsgPluginFrameActivated = 1129;

class FramePluginWindows {
 public:
  struct Context {
    /// The main frame: the window list dialog's parent; the hooks do nothing once it is gone.
    QWidget* frame = nullptr;
    std::function<song::CVelmoDoc*()> song;
    std::function<std::vector<song::CVelmoDoc*>()> songs;
    /// The frame's shortcut translation of a page's key message (1: it ran a command).
    std::function<int(const MSG&)> translateKey;
    /// Shows the frame's floating bars the user has shown (none: nothing to show).
    std::function<void()> showFloatingBars;
  };

  FramePluginWindows(Context context, CommandDispatcher& commands);

  /// What the plug-in windows are made with.
  pluginui::PluginWindowHooks Hooks();
  /// The windows the frame lists and hints (null: none, before the shell made them or after
  /// it destroyed them).
  void Attach(pluginui::PluginWindows* windows) { m_windows = windows; }
  /// The Window menu's entries for the current song's plug-in windows, before its song entries
  /// (command 32820), leaving `leaveOut` out.
  void UpdateWindowList(QMenu* windowMenu, const pluginui::CPluginFrame* leaveOut = nullptr);
  /// The Window menu the closing notice updates (null: none).
  void SetWindowMenu(QMenu* windowMenu);
  /// Hint 101 to the current song's plug-in windows, 100 to every other song's.
  void ShowCurrentSongWindows();
  /// The current song changed from `previous` (null: none): it remembers which of its
  /// plug-in windows is active, then the hints follow the new song.
  void CurrentSongChanged(song::CVelmoDoc* previous);
  /// `song` remembers the place (from 1) among its plug-in windows of `active`, 0 when that is
  /// none of them.
  void RememberPluginFrame(const song::CVelmoDoc* song, const QWidget* active);
  /// Message 1129: the current song's remembered plug-in window becomes active again (unless
  /// minimised); without one, or when another window is active, the floating bars show.
  void OnPluginFrameActivated();

 private:
  /// The current song's plug-in windows, oldest first.
  std::vector<pluginui::CPluginFrame*> SongFrames() const;
  void Activate(pluginui::CPluginFrame* frame);
  void OnWindowClosed(pluginhost::CPluginTable& entry);
  void ShowOthers();
  /// Cascade (57650) or Tile (57651 across, 57652 side by side) over the work area.
  void Arrange(std::uint16_t command);

  Context m_context;
  pluginui::PluginWindows* m_windows = nullptr;
  QPointer<QMenu> m_windowMenu;
  /// Per song, the place of the plug-in window to make active again.
  std::map<const song::CVelmoDoc*, int> m_toReactivate;
};

} // namespace app
