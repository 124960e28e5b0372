#pragma once
// CFretchartView: the chord-form window inside the plug-in's page: the window picture with
// the arrows, the high/low switch, the value fields, the chord name and the two fretboards
// laid over it. It owns the chord-following model, feeds it from the document's messages
// (FretchartIds.h) and from its buttons' commands, and repaints what the model marks dirty.
// Messages that arrive before the document is connected to a player are ignored. [UI thread]

#include "plugins/chordform/ChordFormModel.h"
#include "pluginsdk/CBaseView.h"

#include <array>

class QMenu;

namespace chordform {

class CFretchartDocument;
class FretBoard;
class PositionSwitch;
class RepeatButton;
class TextDisplay;

/// Commands of the window: the menu's song-forms option and the buttons.
namespace command {
inline constexpr UINT kToggleSongForms = 1;
inline constexpr UINT kCapoUp = 2, kCapoDown = 3, kCapoReleased = 4;
inline constexpr UINT kPlayUp = 5, kPlayDown = 6, kPlayReleased = 7;
inline constexpr UINT kHighSwitch = 8;
} // namespace command

class CFretchartView final : public pluginsdk::CBaseView {
 public:
  /// Builds the children over the borrowed skin (which must exist) and reconnects with a capo
  /// reset and the project values read. Throws std::runtime_error when a child cannot be
  /// placed (a layout string is missing), so that the page does not open.
  explicit CFretchartView(QWidget* parent);
  ~CFretchartView() override;

  /// Runs command `id` (see `command`); other ids are ignored.
  void OnCommand(UINT id);
  /// The connect steps: points the document's messages here, connects or disconnects the
  /// model, then updates the buttons and repaints.
  void Reconnect(bool reset, bool readProjectValues);
  /// The context menu with the song-forms option, checked when the document's option is on.
  QMenu* MakeContextMenu();

  const ChordFormModel& Model() const { return m_model; }
  bool Connected() const { return m_connected; }
  RepeatButton& CapoArrow(bool up) const { return *m_capoArrows[up ? 0 : 1]; }
  RepeatButton& PlayArrow(bool up) const { return *m_playArrows[up ? 0 : 1]; }
  PositionSwitch& HighSwitch() const { return *m_highSwitch; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  CFretchartDocument* Document() const;
  void OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  /// Connects or disconnects the model by the document's connection; no repaint.
  void ConnectModel(bool reset, bool readProjectValues);
  void UpdateButtons();
  void Repaint();
  void StepPlayKey(int semitones);

  ChordFormModel m_model;
  bool m_connected = false;
  std::array<RepeatButton*, 2> m_capoArrows{};
  std::array<RepeatButton*, 2> m_playArrows{};
  PositionSwitch* m_highSwitch = nullptr;
  TextDisplay* m_keyField = nullptr;
  TextDisplay* m_capoField = nullptr;
  TextDisplay* m_playField = nullptr;
  TextDisplay* m_chordName = nullptr;
  FretBoard* m_nowBoard = nullptr;
  TextDisplay* m_nowFret = nullptr;
  FretBoard* m_nextBoard = nullptr;
  TextDisplay* m_nextFret = nullptr;
};

} // namespace chordform
