#pragma once
// CTrkParamView: the left pane of the song window. It owns the row list (TrackRows): one row per
// song track, the tracks of a folder gathered under the folder's row, with their heights. At its
// left edge stands the current-track panel; right of it, below the header, the "Trk" strip
// (track numbers, folders, row drags), the "Lv" activity meter and the parameter grid under its
// column title bar; above them the header cells and the caption panel that labels the
// master-track rows of the track view. The track view and its block pane read their rows from
// here, so all panes show the same rows at the same heights.
//
// A view that keeps its own rows observes the song: track insertions, deletions and moves do
// not rebuild the rows inside the notification but ask for a rebuild, and a burst of requests
// posts one rebuild event (kRebuildEvent), which rebuilds the rows and repaints once. A view
// over the track view's rows leaves their rebuilds and the vertical scroll bar to the track
// view, which scrolls it through ScrollPanes. [UI thread]

#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"
#include "views/ui/grid/IParamGridHost.h"
#include "views/ui/strip/MeterRowsOfTracks.h"
#include "views/ui/strip/ViewScrollBar.h"
#include "widgets/ScrollTarget.h"

#include <QEvent>
#include <QFont>
#include <QWidget>

#include <memory>

namespace pluginui {
class CParamPaneWnd;
}
namespace widgets {
class CLevelMeterWnd;
}

namespace views {

class CColumnTitleBar;
class CTrackPanel;
class CTrkParamGrid;
class CTrkStrip;
class ITrackViewLink;

class CTrkParamView final : public QWidget,
                            public song::ISongObserver,
                            public widgets::ScrollTarget,
                            private IParamGridHost {
 public:
  /// The private message that rebuilds the rows, posted to the view itself.
  static constexpr int kRebuildEvent = QEvent::User + 107;
  /// Left edges and widths of the strips below the header.
  static constexpr int kPanelWidth = 121;
  /// The current-track panel's height until the view is laid out.
  static constexpr int kPanelHeight = 300;
  static constexpr int kStripX = 121;
  static constexpr int kMeterX = 146;
  static constexpr int kStripWidth = 25;
  static constexpr int kGridX = 171;
  /// Height of the header cells above the strips.
  static constexpr int kHeaderCellHeight = 22;

  /// A view of `doc` (which outlives it) with its children and rows of its own; observes the
  /// song.
  explicit CTrkParamView(song::CVelmoDoc& doc, QWidget* parent = nullptr) : CTrkParamView(doc, nullptr, parent) {}
  /// A view of the rows the track view keeps (which outlive it).
  CTrkParamView(song::CVelmoDoc& doc, TrackRows& trackViewRows, QWidget* parent = nullptr)
      : CTrkParamView(doc, &trackViewRows, parent) {}
  ~CTrkParamView() override;

  /// The track view beside this one (null: none); not owned.
  void SetTrackView(ITrackViewLink* trackView) { m_trackView = trackView; }
  ITrackViewLink* TrackView() const { return m_trackView; }
  /// Shows the scroll range and positions on the splitter's bars (null: kept in the view).
  void AttachScrollBars(widgets::CScrlBar* horizontal, widgets::CScrlBar* vertical);

  /// Makes the first track after the master track current and posts the first rebuild.
  void OnInitialUpdate();
  /// Track changes repaint the track's grid row and reach the current-track panel; with rows of
  /// its own they also ask for a rebuild (insertions, deletions, moves, folder changes) or let a
  /// row show a replacing track. Port changes repaint the grid and the panel's tone map; a new
  /// current track repaints the grid and the panel. [UI thread, song lock held by the sender]
  void OnSongMessage(const tagMPMSG& message) override;

  // ---- Rows ---------------------------------------------------------------------------------
  const TrackRows& Rows() const { return m_rows; }
  song::CVelmoDoc& Doc() const { return m_doc; }
  /// Keeps the rows aside for the next rebuild (the row list is empty until then).
  void RequestRebuild();
  /// Posts the rebuild event unless one is pending.
  void PostRebuild();
  bool RebuildPending() const { return m_rebuildPending; }
  /// The rebuild: rows from the song's tracks, heights and open folders kept; then the
  /// scroll range and a repaint.
  void RebuildRows();
  /// Sets the vertical range to the visible rows' height / 20 and repaints the view and its
  /// strips.
  void UpdateScrollRange();
  /// Adds `delta` pixels to visible row `row` (never below 10), repaints, and has the track view
  /// reset its pane's row cache.
  void ResizeRow(std::int32_t row, std::int32_t delta);
  /// Drops visible row `source` at row-area y (above the rows: to the top of the song) as one
  /// undo step.
  void DropRow(std::int32_t source, std::int32_t y);

  // ---- Scrolling and zoom -------------------------------------------------------------------
  /// Changes every row's height by (zoom - old zoom) x 10 (never below 10); with rows of its own,
  /// then gives the strips and the block pane the vertical origin of the scroll position.
  void SetRowZoom(std::uint8_t zoom);
  /// Scrolls the strips by (dx, dy) pixels.
  void ScrollPanes(int dx, int dy);
  /// The distance from the view's top to the first row, set by the track view (the height of
  /// its master-track section); lays the children out.
  void SetHeaderHeight(int height);
  int HeaderHeight() const { return m_headerHeight; }
  /// A horizontal scroll step (platform scroll codes), in units of 20 pixels; the grid and its
  /// title bar follow.
  void ScrollHorz(int code) override;
  /// A vertical step handed to the track view, which scrolls every pane; the thumb code also
  /// moves this view's bar to `position`.
  void ForwardVScroll(int code, int position) override;
  void OnScrollBar(Qt::Orientation orientation, widgets::ScrollCode code, widgets::CScrlBar& bar) override;
  std::uint32_t VerticalPosition() const { return m_vertical.GetPos(); }
  std::uint32_t VerticalMaximum() const { return m_vertical.Maximum(); }
  std::uint32_t HorizontalPosition() const { return m_horizontal.GetPos(); }
  std::uint32_t HorizontalMaximum() const { return m_horizontal.Maximum(); }

  // ---- Repainting ---------------------------------------------------------------------------
  void InvalidatePanes();
  void InvalidateMainPanes();
  /// The current track changed: the cells that mark it are repainted.
  void RefreshCurrentTrack();
  /// Starts (non-zero) or stops (0) the activity meter.
  void UpdateLevelMeter(int value);

  CTrkStrip* TrackStrip() const { return m_strip; }
  CTrkParamGrid* Grid() const { return m_grid; }
  CColumnTitleBar* TitleBar() const { return m_titleBar; }
  CTrackPanel* Panel() const { return m_panel; }
  widgets::CLevelMeterWnd* LevelMeter() const { return m_meter; }
  /// The panel above the header cells; the track view gives it its master-track section.
  pluginui::CParamPaneWnd* CaptionPanel() const { return m_caption; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  /// A new style or palette: the children are laid out (a bar's room may differ) and painted anew.
  void changeEvent(QEvent* event) override;

 private:
  /// Over `trackViewRows`, or rows of its own when null.
  CTrkParamView(song::CVelmoDoc& doc, TrackRows* trackViewRows, QWidget* parent);
  void LayoutPanes(int cx, int cy);
  void SetHorizontalRange(std::uint32_t maximum) override { m_horizontal.SetRange(0, maximum); }
  std::int32_t NextFreeFolderNumber() const override { return m_rows.NextFreeFolderNumber(); }
  /// Repaints the grid's rows that show `track`.
  void UpdateGridRows(song::Position track);

  song::CVelmoDoc& m_doc;
  std::unique_ptr<TrackRows> m_ownRows;
  TrackRows& m_rows;
  MeterRowsOfTracks m_meterRows;
  ITrackViewLink* m_trackView = nullptr;
  pluginui::CParamPaneWnd* m_caption = nullptr;
  widgets::CLevelMeterWnd* m_meter = nullptr;
  CTrkStrip* m_strip = nullptr;
  CTrkParamGrid* m_grid = nullptr;
  CColumnTitleBar* m_titleBar = nullptr;
  CTrackPanel* m_panel = nullptr;
  ViewScrollBar m_horizontal;
  ViewScrollBar m_vertical;
  QFont m_captionFont;
  int m_headerHeight = 0;
  bool m_rebuildRequested = false;
  bool m_rebuildPending = false;
};

} // namespace views
