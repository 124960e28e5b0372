/*
 * Turns the model's state into what the window's text fields and fretboards show. LookOf decides
 * text, font and colour for a text display, and both Refresh and Draw use it, so the accessible
 * name and the painted text follow the same rules. DrawBoard paints one chord slot from its grid:
 * nut or capo bar first, then the marks for strings not played, then dots and barres on top.
 */
#include "plugins/chordform/ui/ChordDisplays.h"

#include "plugins/chordform/ChordFormState.h"
#include "plugins/chordform/ChordNames.h"
#include "plugins/chordform/ui/ChordFormSkin.h"

#include <QPainter>

namespace chordform {

namespace {

/// The last chord type that names a chord; 34 is "N.C." and 35 no chord.
constexpr std::int32_t kLastNamedType = 33;

bool HasNamedChord(const ChordSlot& slot) { return slot.shownChord.type <= kLastNamedType; }

// Pads with a space to two characters: 5 gives " 5" and 11 gives "11".
QString TwoDigits(int value) { return QString::asprintf("%2d", value); }

QChar FingerLabel(std::int32_t code) {
  // The - 1 leaves out the string's terminating zero. Codes outside the labels give a blank, so a
  // dot can be drawn without a finger label.
  if (code < 0 || code >= static_cast<std::int32_t>(sizeof kFingerLabels - 1)) return QChar(' ');
  return QChar(kFingerLabels[code]);
}

// Leaves the painter with the finger colour as its pen, so a caller must set the dot pen again
// before drawing the next shape.
void DrawLabel(QPainter& painter, const QRect& box, std::int32_t code, const BoardStyle& style) {
  painter.setFont(style.fingerFont);
  painter.setPen(style.fingerColour);
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, FingerLabel(code));
}

/// The cell rectangle of a dot centred on `centre`.
QRect DotRect(QPoint centre, QSize dot) {
  return QRect(centre.x() - dot.width() / 2, centre.y() - dot.height() / 2, dot.width(), dot.height());
}

/// The barre from the dot at `start` to the one at `end`, stretched by the barre factors and
/// made positive.
QRect BarreRect(QPoint start, QPoint end, const BoardStyle& style) {
  // The sign of a factor gives the direction from start to end. With 10 by 10 dots, factors (-1,
  // 1), start (50, 20) and end (20, 20), width is -10 + 20 - 50 = -40 and left is 50 + 5 = 55. The
  // swap below makes that width 40 and left 15, so the barre spans 15 to 55 and covers both dots;
  // height is 10 and top 15.
  const int fx = style.barreFactors.x(), fy = style.barreFactors.y();
  const int w = style.dotSize.width(), h = style.dotSize.height();
  int width = fx * w + end.x() - start.x();
  int left = start.x() - fx * (w / 2);
  if (width < 0) {
    width = -width;
    // width is already positive here, so this moves left from the right-hand edge to the real left
    // edge.
    left -= width;
  }
  int height = end.y() + fy * h - start.y();
  int top = start.y() - fy * (h / 2);
  if (height < 0) {
    height = -height;
    top -= height;
  }
  return QRect(left, top, width, height);
}

} // namespace

std::optional<DisplayLook> LookOf(Display display, const ChordFormState& state, bool connected,
                                  const ChordFormSkin& skin) {
  // The capo and play fields change colour with the high position; the key field ignores it and
  // goes by the transposition instead.
  const QColor& fieldColour = state.high ? skin.fieldColourB : skin.fieldColourA;
  switch (display) {
    case Display::KeyField:
      if (!connected) return std::nullopt;
      return DisplayLook{QString::fromStdString(KeyName(state.soundingKey)), skin.fieldFont,
                         state.transposition == 0 ? skin.fieldColourC : skin.fieldColourA, true};
    case Display::CapoField:
      if (!state.active) return std::nullopt;
      return DisplayLook{TwoDigits(state.capo), skin.fieldFont, fieldColour, true};
    case Display::PlayField:
      if (!state.active) return std::nullopt;
      return DisplayLook{QString::fromStdString(KeyName(state.playKey)), skin.fieldFont, fieldColour,
                         true};
    case Display::ChordName:
      if (!HasNamedChord(state.Now())) return std::nullopt;
      return DisplayLook{QString::fromStdString(ChordName(state.Now().shownChord)),
                         skin.chordNameFont, skin.chordNameColour, false};
    case Display::NowFret:
    case Display::NextFret: {
      const ChordSlot& slot = display == Display::NowFret ? state.Now() : state.Next();
      if (!HasNamedChord(slot)) return std::nullopt;
      // The grid's base fret counts from 0, the display from 1: base fret 0 shows " 1".
      return DisplayLook{TwoDigits(slot.grid.baseFret + 1), skin.fretFont, skin.fretColour, false};
    }
  }
  return std::nullopt;
}

void DrawBoard(QPainter& painter, const ChordSlot& slot, int capo, const BoardStyle& style) {
  if (slot.shownChord.type > kLastNamedType) {
    painter.drawImage(style.nutOffset, style.nut);
    return;
  }
  const FretGrid& grid = slot.grid;
  // The nut wins when both tests hold, so base fret 0 with capo 0 draws the nut. With capo 3, base
  // fret 3 draws the capo bar and base fret 5 draws neither.
  if (grid.baseFret == 0)
    painter.drawImage(style.nutOffset, style.nut);
  else if (grid.baseFret == capo)
    painter.drawImage(style.capoOffset, style.capoBar);

  const QImage& mark = style.notPlayedMark.Image();
  for (int i = 0; i < kStringCount; ++i) {
    if (grid.strings[i].state != kStringNotPlayed) continue;
    // The point is the mark's centre, so half the picture's size is taken off to get the corner
    // that drawImage needs.
    const QPoint centre = style.markOrigin + style.stringOffsets[i];
    painter.drawImage(centre - QPoint(mark.width() / 2, mark.height() / 2), mark);
  }

  // Pen, brush, font and antialiasing all change below; the restore at the end gives the caller
  // its painter back unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(style.dotColour);
  painter.setBrush(style.dotColour);
  for (int row = 0; row < kGridRows; ++row) {
    for (int i = 0; i < kStringCount; ++i) {
      // A cell holds 0 for nothing, kBarreEnd for the end of a barre, or the finger code of a dot.
      const std::int32_t value = grid.strings[i].rows[row];
      if (value == 0) continue;
      const QPoint centre = style.DotCentre(i, row);
      if (value != kBarreEnd) {
        const QRect box = DotRect(centre, style.dotSize);
        // Needed for each dot, because the label of the one before left its own colour in the pen.
        painter.setPen(style.dotColour);
        painter.drawEllipse(box);
        DrawLabel(painter, box, value, style);
        continue;
      }
      // Looks along the same row for the next filled cell, which closes the barre and carries its
      // finger code. For a row beginning kBarreEnd, 0, 0, 1, i is 0 and j becomes 3: one rounded
      // bar is drawn over strings 0 to 3 with the label for 1. If nothing is found, only this row
      // ends; later rows are still drawn.
      int j = i + 1;
      while (j < kStringCount && grid.strings[j].rows[row] == 0) ++j;
      if (j == kStringCount) break;  // a barre end without its start draws nothing
      const QRect box = BarreRect(centre, style.DotCentre(j, row), style);
      painter.setPen(style.dotColour);
      painter.drawRoundedRect(box, style.dotSize.width() / 2.0, style.dotSize.height() / 2.0);
      DrawLabel(painter, box, grid.strings[j].rows[row], style);
      // Skips the strings under the barre, so that its closing cell is not drawn again as a single
      // dot.
      i = j;
    }
  }
  painter.restore();
}

TextDisplay::TextDisplay(QWidget* parent, Display display, const ChordFormState& state,
                         const bool& connected)
    : PictureWnd(parent), m_display(display), m_state(state), m_connected(connected) {}

// Must be called after the state changes: painting alone would show the new text but leave the
// accessible name as it was.
void TextDisplay::Refresh() {
  const ChordFormSkin* skin = Skin();
  const std::optional<DisplayLook> look = skin ? LookOf(m_display, m_state, m_connected, *skin) : std::nullopt;
  setAccessibleName(look ? look->text : QString());
  update();
}

void TextDisplay::Draw(pictures::DeviceContext& dc) {
  const ChordFormSkin* skin = Skin();
  if (!skin) return;
  // Worked out again at paint time instead of being kept from Refresh, so a repaint asked for by
  // the system also shows the current state. No look leaves the display without text.
  const std::optional<DisplayLook> look = LookOf(m_display, m_state, m_connected, *skin);
  if (!look) return;
  dc.painter->setFont(look->font);
  dc.painter->setPen(look->colour);
  const int flags = Qt::TextSingleLine | (look->centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  dc.painter->drawText(rect(), flags, look->text);
}

FretBoard::FretBoard(QWidget* parent, const ChordFormState& state, bool next)
    : PictureWnd(parent), m_state(state), m_next(next) {}

// The slot is chosen at each paint, so the board follows the state when its now and next chords
// change.
void FretBoard::Draw(pictures::DeviceContext& dc) {
  if (const ChordFormSkin* skin = Skin())
    DrawBoard(*dc.painter, m_next ? m_state.Next() : m_state.Now(), m_state.capo, skin->board);
}

} // namespace chordform
