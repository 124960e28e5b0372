#pragma once
// CTrackPanel: the panel at the left edge of the parameter view showing the song's current
// track as cells on a picture, one layout for MIDI tracks and one for audio tracks. A click
// opens a cell's list or toggles its switch, a double click opens its in-place edit; a change
// is written to the current track with CVelmoDoc::SetTrackInfo. With no current track and a
// folder row current in the grid, the panel shows a plain ground and takes no clicks.
// [UI thread]

#include "song/PosList.h"
#include "views/ui/columns/IColumnHostWindow.h"
#include "views/ui/panel/CTrackPanelLayout.h"

#include <QEvent>
#include <QFont>
#include <QWidget>

#include <memory>

namespace song {
class CVelmoDoc;
}

namespace views {

class CTrkParamGrid;
class CTrkColumn;

class CTrackPanel final : public QWidget, public IColumnHostWindow {
 public:
  static constexpr int kWidth = 121;
  /// The id of the in-place edit a cell opens.
  static constexpr unsigned kEditId = 101;
  /// The plain ground: no track to show, or below the picture.
  static inline const QColor kPlainGround{162, 171, 183};
  /// The panel's text colour.
  static inline const QColor kTextColour{0, 255, 213};

  /// The message that a track (or, with no tracks, the song's ports) changed; posted by the
  /// parameter view, handled by TrackChanged.
  class TrackChangeEvent final : public QEvent {
   public:
    TrackChangeEvent(song::Position oldTrack, song::Position newTrack)
        : QEvent(EventType()), oldTrack(oldTrack), newTrack(newTrack) {}
    static QEvent::Type EventType() { return QEvent::Type(QEvent::User + 107); }
    song::Position oldTrack;
    song::Position newTrack;
  };

  /// A panel of `doc` beside `grid` (whose current row tells whether a folder is current; may be
  /// null); both outlive it.
  CTrackPanel(song::CVelmoDoc& doc, const CTrkParamGrid* grid);
  ~CTrackPanel() override;

  /// Makes the font and both layouts and shows the panel as a child of `parent` at `geometry`;
  /// false when a layout cannot be made.
  bool Create(QWidget* parent, const QRect& geometry);

  /// Old track null: the song's ports changed, the tone map cell repaints. Otherwise a Voice
  /// name kept for the old track moves to the new one (when given), and the panel repaints
  /// when it shows the affected track (the new one, else the old one).
  void TrackChanged(song::Position oldTrack, song::Position newTrack);
  /// Posts TrackChanged to the panel.
  void PostTrackChange(song::Position oldTrack, song::Position newTrack);

  /// Shows the pressed arrow picture over `rect` until it is cleared, painting it at once.
  void ShowPressedArrow(const QRect& rect);
  void ClearPressedArrow();

  CTrackPanelLayout* MidiLayout() const { return m_midi.get(); }
  CTrackPanelLayout* AudioLayout() const { return m_audio.get(); }
  /// The column whose in-place edit is open; null when none is.
  CTrkColumn* EditedColumn() const { return m_editedColumn; }

  /// The parameter view's next free folder number (0 without a grid).
  std::int32_t NextFreeFolderNumber() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  /// The current track and its record; false when none is current or it cannot be read.
  bool ReadCurrent(song::Position& track, song::SongTrackInfo& info);
  /// The layout of a track kind; null for other kinds.
  CTrackPanelLayout* LayoutOf(std::int32_t kind) const;
  bool FolderRowCurrent() const;
  /// The edit lost the focus: the edited column ends it on the current track.
  void OnEditKillFocus();

  std::unique_ptr<CTrackPanelLayout> m_audio;
  std::unique_ptr<CTrackPanelLayout> m_midi;
  song::CVelmoDoc& m_doc;
  const CTrkParamGrid* m_grid;
  QFont m_font;
  CTrkColumn* m_editedColumn = nullptr;
  QRect m_pressedArrow;
};

} // namespace views
