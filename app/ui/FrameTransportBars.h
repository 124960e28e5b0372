#pragma once
// The frame's transport bars: one CTPToolBar per bar type of the registered transport-bar
// controls (TransportBarRegistry), docked at the top; the song's state messages and position
// updates go to each of them; the commands 32851 to 32853 show and hide the bar of each type,
// 50030 to 50034 choose a state of the location bar's page and 50042, 50043 of the recording
// bar's;
// the profile section "TPToolBar<key>" keeps "Float" 1 for a bar that floated at closing.
// [UI thread]

#include "app/ui/TransportBarHost.h"

#include <cstdint>
#include <functional>
#include <map>

class QMainWindow;
class QWidget;

namespace registry {
class Profile;
}

namespace app {

class CModalDlgCheck;
class CTPToolBar;
class CommandDispatcher;
class FrameSongState;
class ShownBars;

class FrameTransportBars {
 public:
  /// Makes the bars of the registered controls in `frame` (a bar whose control or page cannot
  /// be made is dropped), hands them `songState`'s notifications and installs the bar commands,
  /// which show and hide the bars through `shown` (it must outlive this object).
  FrameTransportBars(QMainWindow& frame, std::function<song::CVelmoDoc*()> song,
                     const TransportBarHostContext& context, FrameSongState& songState,
                     CommandDispatcher& commands, ShownBars& shown);

  /// The bar of key `key` (bar type minus 1), or null.
  CTPToolBar* Bar(std::uint8_t key) const;
  /// Gives every bar to the modal-window watch, which moves it out of the way of modal
  /// dialogs while it floats.
  void RegisterWith(CModalDlgCheck& watcher) const;
  /// Runs the after-floating hook of each bar that floated when the program last closed.
  void RestoreFloating(const registry::Profile& profile);
  /// Writes each bar's section anew: "Float" 1 when the bar floats.
  void SaveFloating(registry::Profile& profile) const;
  /// Every shown bar that floats learns the window now active in the frame's stead: `other`,
  /// a plug-in window the frame gave way to, or none.
  void OnActivateChild(QWidget* other);

 private:
  void InstallCommands(CommandDispatcher& commands);
  void Toggle(std::uint8_t key);

  std::map<std::uint8_t, CTPToolBar*> m_bars;  // owned by the frame's widgets
  ShownBars& m_shown;
};

} // namespace app
