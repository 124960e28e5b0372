/*
 * Paints the panel's two backgrounds and its pressed arrow once, from the same cell places the
 * layout uses for drawing and hit testing, so moving a cell moves its caption, field and arrow
 * too. Ground decides per cell between a switch face and a captioned field, and uses
 * DrawArrowButton for the raised arrows; PressedArrow uses the same routine for the pressed one.
 * PanelPicture keeps the results and hands them out by id.
 */
#include "views/ui/panel/PanelPictures.h"

#include "views/model/grid/TrackPanelCells.h"
#include "views/ui/columns/SwitchFaces.h"
#include "views/ui/panel/PanelRect.h"
#include "widgets/Frame3d.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

namespace views {
namespace {

constexpr int kMidiHeight = 450;
constexpr int kAudioHeight = 300;
const QColor kFace(176, 180, 196);
const QColor kLight(236, 238, 246);
const QColor kDark(70, 74, 92);
const QColor kField(18, 22, 32);
const QColor kCaption(196, 202, 220);

/// A drop-down arrow button over `rect` (its own coordinates from 0, 0), raised or pressed: the
/// pressed one is framed the other way round and its arrow sits one pixel lower and further right.
void DrawArrowButton(QPainter& painter, const QRect& rect, bool pressed) {
  // darker(115) divides the brightness by 1.15, so the pressed face differs from the raised one
  // even away from its frame.
  painter.fillRect(rect, pressed ? kFace.darker(115) : kFace);
  widgets::Draw3dRect(painter, rect, pressed ? kDark : kLight, pressed ? kLight : kDark);
  const int shift = pressed ? 1 : 0;
  // For a 14 x 14 button the centre is (6, 6), as QRect counts its last pixel as 13: the raised
  // arrow has corners (3, 5), (9, 5) and (6, 8), the pressed one (4, 6), (10, 6) and (7, 9).
  const QPoint centre = rect.center() + QPoint(shift, shift);
  const QPolygon arrow({centre + QPoint(-3, -1), centre + QPoint(3, -1), centre + QPoint(0, 2)});
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawPolygon(arrow);
}

// Null for the three switches, which carry a letter on their face instead of a caption.
const char* CaptionOf(PanelColumn column) {
  switch (column) {
    case PanelColumn::Type: return "Type";
    case PanelColumn::Name: return "Name";
    case PanelColumn::Port: return "Port";
    case PanelColumn::Channel: return "Ch";
    case PanelColumn::Transpose: return "Trans";
    case PanelColumn::Offset: return "Offset (ms)";
    case PanelColumn::Parameter: return "Parameter";
    case PanelColumn::AudioInput: return "Input";
    case PanelColumn::AudioMode: return "Mode";
    case PanelColumn::PluginSlot1: return "Plug-in 1";
    case PanelColumn::PluginSlot2: return "Plug-in 2";
    case PanelColumn::PluginSlot3: return "Plug-in 3";
    case PanelColumn::PluginSlot4: return "Plug-in 4";
    case PanelColumn::ToneMap: return "Tone Map";
    case PanelColumn::Voice: return "Voice";
    default: return nullptr;
  }
}

// Null also tells Ground that the cell is not a switch.
const char* SwitchLetter(PanelColumn column) {
  switch (column) {
    case PanelColumn::RecButton: return "R";
    case PanelColumn::SoloButton: return "S";
    case PanelColumn::MuteButton: return "M";
    default: return nullptr;
  }
}

QImage Ground(std::span<const PanelCellPlace> cells, int height, const char* title) {
  // A new QImage holds uninitialised pixels; the opaque gradient below fills all of them.
  QImage picture(kPanelPictureWidth, height, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  QLinearGradient shade(0, 0, 0, height);
  shade.setColorAt(0, QColor(62, 68, 88));
  shade.setColorAt(1, QColor(36, 40, 54));
  painter.fillRect(picture.rect(), shade);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kCaption);
  painter.drawText(QRect(8, 14, kPanelPictureWidth - 16, 18), Qt::AlignCenter, title);
  font.setBold(false);
  font.setPixelSize(9);
  painter.setFont(font);
  for (const PanelCellPlace& cell : cells) {
    const QRect value = PanelRect(cell.value);
    if (const char* letter = SwitchLetter(cell.column)) {
      // The switch when off; the lit face is the column's own, drawn over it.
      painter.fillRect(value, kFace);
      widgets::Draw3dRect(painter, value, kLight, kDark);
      painter.setPen(kSwitchLetter);
      painter.drawText(value, Qt::AlignCenter, letter);
      // A switch gets neither a caption nor a dark field.
      continue;
    }
    if (const char* caption = CaptionOf(cell.column)) {
      painter.setPen(kCaption);
      // The caption ends two pixels above the value: with the value's top at 60 it takes rows 46
      // to 57, and the field's border begins at row 59.
      painter.drawText(QRect(value.left(), value.top() - 14, 95, 12), Qt::AlignLeft | Qt::AlignBottom, caption);
    }
    painter.fillRect(value.adjusted(-1, -1, 1, 1), kField);
    if (cell.dropDown) {
      const QRect click = PanelRect(cell.click);
      painter.save();
      // The button is drawn from (0, 0), so the origin moves to its corner; save and restore keep
      // that shift from the next cell.
      painter.translate(click.topLeft());
      DrawArrowButton(painter, QRect(QPoint(0, 0), click.size()), false);
      painter.restore();
    }
  }
  return picture;
}

QImage PressedArrow() {
  // One picture serves all drop-down cells, sized by the first MIDI cell, so that list must not be
  // empty.
  const RECT& click = MidiPanelCells().front().click;
  QImage picture(click.right - click.left, click.bottom - click.top, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&picture);
  DrawArrowButton(painter, picture.rect(), true);
  return picture;
}

} // namespace

// The first call paints all the pictures whatever its id, and they last until the program ends, so
// a returned reference stays valid. Drawing text needs a QGuiApplication, which must therefore
// exist before that call.
const QImage& PanelPicture(std::uint16_t id) {
  static const QImage none;
  static const QImage midi = Ground(MidiPanelCells(), kMidiHeight, "MIDI TRACK");
  static const QImage audio = Ground(AudioPanelCells(), kAudioHeight, "AUDIO TRACK");
  static const QImage pressed = PressedArrow();
  switch (id) {
    case kMidiPanelPicture: return midi;
    case kAudioPanelPicture: return audio;
    case kPressedArrowPicture: return pressed;
    default: return none;
  }
}

} // namespace views
