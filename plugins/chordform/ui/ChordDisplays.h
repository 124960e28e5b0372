#pragma once
// The displays of the chord-form window: the three value fields, the chord name, the two fret
// numbers (TextDisplay) and the two fretboard diagrams (FretBoard), each a picture child that
// draws what the model's state holds after PrepareDisplay. [UI thread]

#include "plugins/chordform/ui/PictureWnd.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QPainter;

namespace chordform {

struct BoardStyle;
struct ChordFormSkin;
struct ChordFormState;
struct ChordSlot;

/// The text displays.
enum class Display { KeyField, CapoField, PlayField, ChordName, NowFret, NextFret };

/// What a text display shows: its text, font and colour, centred in the window or drawn from
/// its top-left corner.
struct DisplayLook {
  QString text;
  QFont font;
  QColor colour;
  bool centred = false;
};

/// The look of `display` for the state, or nullopt when it shows nothing: the key field needs
/// the player (`connected`), the capo and play fields an active model, the chord name and
/// fret numbers a chord (type 33 or less).
std::optional<DisplayLook> LookOf(Display display, const ChordFormState& state, bool connected,
                                  const ChordFormSkin& skin);

/// Draws the diagram of `slot` (after PrepareDisplay) in board coordinates: the nut or the capo
/// bar by the grid's base fret and `capo`, marks over strings not played, finger dots and
/// barres; the nut alone for "N.C." or no chord.
void DrawBoard(QPainter& painter, const ChordSlot& slot, int capo, const BoardStyle& style);

class TextDisplay final : public PictureWnd {
 public:
  /// `state` and `connected` are the view's and outlive the display.
  TextDisplay(QWidget* parent, Display display, const ChordFormState& state, const bool& connected);

  /// Takes the text the state now gives it as its accessible name (what a screen reader
  /// reads; empty when it shows none) and repaints.
  void Refresh();

 protected:
  void Draw(pictures::DeviceContext& dc) override;

 private:
  Display m_display;
  const ChordFormState& m_state;
  const bool& m_connected;
};

class FretBoard final : public PictureWnd {
 public:
  /// Shows the state's next slot when `next`, else its now slot.
  FretBoard(QWidget* parent, const ChordFormState& state, bool next);

 protected:
  void Draw(pictures::DeviceContext& dc) override;

 private:
  const ChordFormState& m_state;
  bool m_next;
};

} // namespace chordform
