#pragma once
// FrameTrackView: the song window the frame shows for its song: the frame splitter as the
// frame's central widget with the song's track view in its right pane, the commands that
// reach the view, and what the view asks of the frame (the zoom buttons' states, the status
// bar, the step-note palette, the grid bar, the follow switch, the context menu and the
// frame's commands). Made for one song and dropped before that song goes. [UI thread]

#include "views/ui/ITrackViews.h"
#include "views/ui/ITrackViewFrame.h"

#include <memory>

namespace song {
class CVelmoDoc;
}

namespace pluginui {
class SongJobPreview;
}

namespace views {
class CTrkBlkView;
class TrackViewCommands;
}

namespace widgets {
class CZoomSplitWnd;
}

namespace app {

class CMainFrame;
class CVelmoApp;
class EffectCommandHost;

class FrameTrackView final : public views::ITrackViewFrame {
 public:
  /// The song window of `song` in `frame`; null when the splitter or the view cannot be made.
  static std::unique_ptr<FrameTrackView> Create(CMainFrame& frame, CVelmoApp& app, song::CVelmoDoc& song);
  /// Takes the splitter and the view down (the view saves its settings first).
  ~FrameTrackView() override;

  /// The commands the frame routes to the view.
  views::ITrackViews& Commands();
  views::CTrkBlkView& View() const { return *m_view; }
  widgets::CZoomSplitWnd& Splitter() const { return *m_splitter; }

  // ---- ITrackViewFrame ------------------------------------------------------------------------
  void EnableBarControl(int id, bool enable) override;
  bool SetStatusText(int pane, std::string_view text) override;
  void SetNotePaletteState(const tagMPMSG& message) override;
  void SetGridValue(std::uint16_t code) override;
  bool FollowPlayback() const override;
  void SetFollowPlayback(bool follow) override;
  int CurveType() const override;
  std::int32_t IntervalValue() const override;
  /// The frame's entries run their commands themselves when chosen: none is handed back.
  int TrackContextMenu(const QPoint& globalPoint) override;
  void SendCommand(int command) override;
  /// The program's string table and title.
  const widgets::IWidgetTexts& Texts() const override;
  /// Runs the tool plug-in command of the plug-in chosen as "Default Window" (kept in the
  /// profile), when it is registered.
  void ReopenPluginWindow() override;
  /// The plug-in whose list index is the command's offset in its job range.
  std::string JobPluginClsid(int command) const override;
  /// The song's preview, the application's audio mode and audio files, its temporary folder.
  bool FillJobContext(views::JobLinkContext& context) override;

 private:
  FrameTrackView(CMainFrame& frame, CVelmoApp& app, song::CVelmoDoc& song);

  CMainFrame& m_frame;
  CVelmoApp& m_app;
  song::CVelmoDoc& m_song;
  std::unique_ptr<EffectCommandHost> m_jobHost;
  std::unique_ptr<pluginui::SongJobPreview> m_jobPreview;
  widgets::CZoomSplitWnd* m_splitter = nullptr;  ///< the frame's central widget, deleted here
  views::CTrkBlkView* m_view = nullptr;          ///< a pane of the splitter
  std::unique_ptr<views::TrackViewCommands> m_commands;
};

} // namespace app
