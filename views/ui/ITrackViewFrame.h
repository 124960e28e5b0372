#pragma once
// ITrackViewFrame: what the track view asks of the sequencer frame around it. The frame
// implements it; a view without a frame (tests, the relay alone) passes null and does without
// (its messages then have no caption).
// [UI thread]

#include "player/PlayerContract.h"

#include <cstdint>
#include <string>
#include <string_view>

class QPoint;

namespace widgets {
class IWidgetTexts;
}

namespace views {

struct JobLinkContext;

class ITrackViewFrame {
 public:
  virtual ~ITrackViewFrame() = default;
  /// Enables or disables a control of the frame's bars (the zoom buttons 102 to 105).
  virtual void EnableBarControl(int id, bool enable) = 0;
  /// Writes `text` into pane `pane` of the status bar; false when there is no such pane.
  virtual bool SetStatusText(int pane, std::string_view text) = 0;
  /// Keeps the step-note palette's state from its message.
  virtual void SetNotePaletteState(const tagMPMSG& message) = 0;
  /// Shows the grid code in the grid bar.
  virtual void SetGridValue(std::uint16_t code) = 0;
  /// The application's follow-playback switch.
  virtual bool FollowPlayback() const = 0;
  virtual void SetFollowPlayback(bool follow) = 0;
  /// Tracks the frame's context menu at `globalPoint`; the command chosen, 0 for none.
  virtual int TrackContextMenu(const QPoint& globalPoint) = 0;
  /// Runs a frame command as a menu choice would.
  virtual void SendCommand(int command) = 0;
  /// The program's texts: the caption of the view's message boxes and its dialogs' texts.
  virtual const widgets::IWidgetTexts& Texts() const = 0;
  /// Opens again the plug-in window chosen as the default window (a double-click on a MIDI
  /// block); nothing when none is chosen.
  virtual void ReopenPluginWindow() {}
  /// The curve type the pencil draws (0 line .. 5 random); any other value draws none.
  virtual int CurveType() const { return -1; }
  /// The ticks between the events of a drawn curve (0 counts as 1).
  virtual std::int32_t IntervalValue() const { return 0; }
  /// The class id of the plug-in that job command `command` (the MIDI and audio job menus)
  /// runs; empty when none.
  virtual std::string JobPluginClsid(int command) const { return {}; }
  /// Fills in what a plug-in job needs of the program (audio mode and preview, the map of
  /// audio files, the temporary folder, the dialogs' parent); false when it cannot run one.
  virtual bool FillJobContext(JobLinkContext& context) { return false; }
};

} // namespace views
