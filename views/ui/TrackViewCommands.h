#pragma once
// TrackViewCommands: the frame's commands that reach the track view, served through the
// frame's ITrackViews: the zooms, the scroll switches, the tools, the master-track rows and
// their settings, the grid and the play cursor, the clipboard, the block edit commands (Un-mix,
// Mix, Create Link and Convert to Normal Block among them), the History and Insert/Delete
// Measure dialogs, the background colour, the wave display's refresh and the plug-in jobs.
// Commands the track view does not serve are disabled.
// [UI thread]

#include "views/ui/ITrackViews.h"

namespace views {

class CTrkBlkView;
class ITrackViewFrame;

/// The frame's command ids the track view serves.
enum TrackViewCommand : std::uint16_t {
  kCmdZoomXGrowButton = 102,
  kCmdZoomXShrinkButton = 103,
  kCmdZoomYGrowButton = 104,
  kCmdZoomYShrinkButton = 105,
  kCmdFirstMasterEntry = 2050,
  kCmdLastMasterEntry = 2070,
  kCmdFirstMasterItem = 9000,
  kCmdLastMasterItem = 9020,
  kCmdImportAudio = 32773,
  kCmdHistory = 32777,
  kCmdFirstSelectBlocks = 32778,  ///< the block selection commands
  kCmdLastSelectBlocks = 32782,
  kCmdUnmixBlock = 32783,
  kCmdMixBlock = 32784,
  kCmdCreateLinkBlock = 32786,
  kCmdConvertToNormalBlock = 32787,
  kCmdInsertMeasure = 32805,
  kCmdDeleteMeasure = 32806,
  kCmdArrow = 32809,   ///< then pencil, eraser, scissors, glue
  kCmdAudition = 32814,
  kCmdBackgroundColour = 33117,
  kCmdModifyBlockName = 33118,
  kCmdScrollOff = 33324,
  kCmdPlayScrollOn = 33325,
  kCmdPlayScrollOff = 33326,
  kCmdRefreshWaveDisplay = 33460,
  kCmdCreateBlock = 33463,
  kCmdGridCursorLeft = 50002,  ///< then cursor right, edit at the cursor
  kCmdGridEditAtCursor = 50004,
  kCmdHorizontalZoomIn = 50050,
  kCmdHorizontalZoomOut = 50051,
  kCmdVerticalZoomIn = 50052,
  kCmdVerticalZoomOut = 50053,
  kCmdErase = 57632,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
  kCmdRepeat = 57640,
  kCmdSelectAll = 57642,
};

class TrackViewCommands final : public ITrackViews {
 public:
  /// `view` is kept by the caller; `frame` (may be null) keeps the application's switches.
  TrackViewCommands(CTrkBlkView& view, ITrackViewFrame* frame) : m_view(view), m_frame(frame) {}

  void RunCommand(std::uint16_t command) override;
  /// Enabled for the commands above (Paste when the clipboard holds song data, Un-mix and Mix
  /// with a selected block on a MIDI track, Convert to Normal Block with a selected link
  /// block, All Blocks in Selected Track with a current track); tools checked when current,
  /// master rows when shown.
  void UpdateCommand(std::uint16_t command, bool& enabled, bool& checked) override;
  std::int32_t GridTicks(std::int32_t tick) override;
  std::uint32_t GridCode() override;
  std::int32_t SnapToGrid(std::int32_t tick) override;
  void SetGridValue(std::uint16_t code) override;
  void SetPlayCursor(std::int32_t tick) override;
  /// The track view keeps no record of sounded events.
  void ClearPlaybackMap() override {}
  void RepaintBlocks() override;
  void InvalidateMainPanes(std::intptr_t value) override;
  void InvalidatePanes() override;
  bool PostPlayerMessage(const tagMPMSG& message) override;

 private:
  void SetPlayScroll(bool follow);
  /// Background Color...: a colour dialog at the pane's background; OK repaints in the choice.
  void ChooseBackground();
  /// Runs an edit command; false for a command that is none.
  bool RunEditCommand(std::uint16_t command);

  CTrkBlkView& m_view;
  ITrackViewFrame* m_frame;
};

} // namespace views
