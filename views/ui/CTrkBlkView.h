#pragma once
// CTrkBlkView: the track view of the song window. The parameter view stands on its left; on
// the right the master-track section sits over the block pane, with the view's scroll bars
// (units of 20 pixels) at the right and the bottom. The view owns a private player over the
// song with the block document CBlkDoc connected to it as a client (mode 1); the pane and the
// section read and edit through it. It relays every song notification to the pane, the
// section and, through the song's own player, to the song's plug-ins, which needs no shown
// window. It keeps the zooms and the shown master-track rows under "Track View Setup".
// [UI thread]

#include "platform/com/ComPtr.h"
#include "player/client/CPlugDoc.h"
#include "pluginhost/NotifyForwarder.h"
#include "views/model/TrackRows.h"
#include "views/model/TrackViewRelay.h"
#include "views/ui/CTrkBlkPane.h"
#include "views/ui/ITrackParamView.h"
#include "views/ui/clipboard/QtClipboard.h"

#include <QWidget>

#include <memory>

class QMenu;
class QScrollBar;

namespace pluginhost {
class CPluginManager;
class CPluginTable;
}

namespace pluginui {
class CMasterTrackSection;
}

namespace widgets {
class IWidgetTexts;
}

namespace views {

class CBlkDoc;
class CRepeatDlg;
class ITrackViewFrame;

/// The default width of the parameter view, pixels ("ParamView Width").
inline constexpr int kDefaultParamViewWidth = 360;

class CTrkBlkView final : public QWidget,
                          public pluginclients::IFramedView,
                          private IBlockPaneOwner,
                          private ITrackViewPeers,
                          private pluginclients::IStatusBarHost {
 public:
  /// Builds the private player, the block document's connection and the children; IsCreated
  /// says whether that worked. `frame` may be null; `paramViews` makes the parameter view.
  CTrkBlkView(song::CVelmoDoc& song, ITrackViewFrame* frame,
              ParamViewFactory paramViews = nullptr, QWidget* parent = nullptr);
  /// Saves the settings, then takes the children and the connection down.
  ~CTrkBlkView() override;

  bool IsCreated() const { return m_connection != nullptr; }
  /// Loads the master-track plug-in and the settings, builds the rows and the pane's entries.
  void OnInitialUpdate();

  // ---- What the frame, the parameter view and the strips call --------------------------------
  void ZoomX(bool grow);
  void ZoomY(bool grow);
  void SetPlayPosition(std::int32_t tick);
  void ToggleMasterSectionItem(int id);
  void EditMasterSectionItem(int command);
  /// True when master-track item `id` (9000 + n) is shown.
  bool IsMasterItemShown(int id) const;
  /// The section's item entries (9000 to 9019, checked when shown) from `position` of `menu`.
  int UpdateMasterSectionMenu(QMenu& menu, int position) const;
  /// The section's settings entries (2050 to 2069) from `position` of `menu`.
  int InsertMasterSectionMenu(QMenu& menu, int position) const;
  /// The section's hosted object, null when nothing is hosted.
  com::ComPtr<IUnknown> QueryMasterSection() const;
  /// True when tool `index` (0 arrow .. 5 audition) is the pane's current tool.
  bool IsToolChecked(int index) const;
  void SetFollowPlayback(bool follow);
  void SetScrollLock(bool on);
  void SetGrid(std::uint16_t code);
  void ResetPaneCache();
  void InvalidatePane();
  /// The horizontal range from the song's end at the pane's zoom.
  void UpdateHorizontalRange() override;
  /// A scroll-bar code (0 line back, 1 line on, 2 page back, 3 page on, 4/5 thumb at
  /// `thumb`) on either bar.
  void ScrollHorizontal(int code, int thumb = 0);
  void ScrollVertical(int code, int thumb = 0);
  /// The drag scroll of message 1125: bits 0 left, 1 right, 2 up, 3 down.
  void AutoScroll(std::uint32_t directions);

  // ---- Edit commands ----------------------------------------------------------------------------
  /// The selected blocks (and master-track events) onto the clipboard; nothing without any.
  void CopyToClipboard();
  void CutToClipboard();
  void DeleteSelection();
  /// The clipboard's song data at the context row and time when set, else at the song
  /// position on the rows it came from.
  void PasteFromClipboard();
  bool CanPaste();
  void SelectAll();
  /// The block selection commands 32778 to 32782.
  void SelectBlocks(int command);
  /// The double click on a track's number: its blocks alone, or with Ctrl in or out.
  void SelectTrackBlocks(song::Position track, DWORD flags);
  void OnRepeat();
  /// A one-measure block at the song position on the current track (on an audio track, a
  /// chosen wave file imported there).
  void OnCreateBlock();
  /// Imports the files at `start` (-1: the song position) from `track` (null: the current
  /// track) on, then shows what failed.
  void ImportAudioFiles(const std::vector<std::wstring>& paths, std::int32_t start, song::Position track);
  /// Wave files dropped at `global` (screen coordinates): imported from the track under it on,
  /// at the tick there snapped to the grid; nothing where no track is.
  void ImportDroppedAudio(const std::vector<std::wstring>& paths, QPoint global);
  /// A chosen wave file imported at the song position from the current track on.
  void ImportChosenAudio();
  /// How a wave file is chosen (the program's import dialog, which the frame sets): the path,
  /// empty for none. Without a chooser nothing is imported.
  void SetWaveFileChooser(std::function<std::wstring()> choose) { m_chooseWave = std::move(choose); }
  /// How the Repeat dialog runs (modally unless set).
  void SetRepeatRunner(std::function<void(CRepeatDlg&)> run) { m_runRepeat = std::move(run); }

  std::int32_t ContextRow() const { return m_contextRow; }
  std::int32_t ContextTick() const { return m_contextTick; }
  std::uint16_t ZoomXValue() const { return m_zoomX; }
  std::uint8_t ZoomYValue() const { return m_zoomY; }
  CTrkBlkPane* Pane() const { return m_pane; }
  pluginui::CMasterTrackSection* MasterSection() const { return m_master; }
  ITrackParamView* ParamView() const { return m_paramView.get(); }
  CBlkDoc* BlockDocument() const { return m_blockDoc.get(); }
  song::CVelmoDoc& Song() const { return m_song; }
  TrackRows& Rows() { return m_rows; }
  QScrollBar* HorizontalBar() const { return m_hbar; }
  QScrollBar* VerticalBar() const { return m_vbar; }

  // ---- IFramedView ------------------------------------------------------------------------------
  sys::HWND MessageWindow() const override;
  /// The block document's messages (its tool message among them) go the relay's way.
  void OnUpdate(pluginclients::IClientView* sender, LPARAM hint, CObject* hintObject) override;
  pluginclients::IStatusBarHost* FrameStatusBar() override { return m_frame ? this : nullptr; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool Create(const ParamViewFactory& paramViews);
  void LoadSettings();
  void SaveSettings();
  void Layout();
  /// The bar's position following a pane origin; the range grows to it.
  static void FollowOrigin(QScrollBar& bar, int origin);
  /// Sets the bar to `position`, growing its range when shorter, without telling anyone.
  static void PlaceBar(QScrollBar& bar, int position);
  void OnBarAction(QScrollBar& bar, int action);
  void EnableControl(int id, bool enable);
  /// Runs a selection change of `select` as an unnamed step and repaints the pane.
  void ChangeSelection(const std::function<void()>& select);
  std::wstring ChooseWaveFile();
  /// The frame's texts; without a frame none.
  const widgets::IWidgetTexts& Texts() const;

  // IBlockPaneOwner
  void SetContext(std::int32_t row, std::int32_t tick) override;
  void RowsRebuilt() override;
  // ITrackViewPeers
  void NotifyMasterSection(const tagMPMSG& message) override;
  void SetNotePaletteState(const tagMPMSG& message) override;
  // IStatusBarHost
  bool SetPaneText(int pane, std::string_view text) override;

  song::CVelmoDoc& m_song;
  ITrackViewFrame* m_frame;
  TrackRows m_rows;
  std::unique_ptr<pluginhost::CPluginManager> m_player;
  std::unique_ptr<pluginhost::CPluginTable> m_playerEntry;
  std::unique_ptr<CBlkDoc> m_blockDoc;
  IMPInitialise* m_connection = nullptr;
  std::unique_ptr<ITrackParamView> m_paramView;
  pluginui::CMasterTrackSection* m_master = nullptr;
  CTrkBlkPane* m_pane = nullptr;
  QScrollBar* m_hbar = nullptr;
  QScrollBar* m_vbar = nullptr;
  pluginhost::NotifyForwarder m_plugins;
  std::unique_ptr<TrackViewRelay> m_relay;  ///< made with the pane
  int m_paramWidth = kDefaultParamViewWidth;
  std::int32_t m_contextRow = -1;
  std::int32_t m_contextTick = -1;
  std::uint16_t m_zoomX = 64;
  std::uint8_t m_zoomY = 6;
  QtClipboard m_clipboard;
  std::function<std::wstring()> m_chooseWave;
  std::function<void(CRepeatDlg&)> m_runRepeat;
};

} // namespace views
