#include "plugins/lesson/ui/KeyboardPictures.h"

#include "plugins/lesson/KeyboardLayout.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace lesson {

namespace {

const QColor kMagenta(255, 0, 255);
const QColor kFrame(40, 42, 48);
const QColor kCheek(120, 84, 60);

/// A note of the outline, used for where its black neighbours lie (C and F: C).
int SampleNote(const KeyRange& range, KeyOutline outline) {
  switch (outline) {
  case KeyOutline::Lowest: return range.lowest;
  case KeyOutline::Highest: return range.highest;
  case KeyOutline::D: return 62;
  case KeyOutline::E: return 64;
  case KeyOutline::G: return 67;
  case KeyOutline::A: return 69;
  case KeyOutline::B: return 71;
  case KeyOutline::Black: return 61;
  case KeyOutline::CF: return 60;
  }
  return 60;
}

/// Paints magenta where the black keys beside the white key `note` lie over it.
void MarkUnderBlackKeys(QPainter& p, const KeyRange& range, int note) {
  KeyRect self{};
  KeyRectOf(range, note, &self);
  for (int neighbour : {note - 1, note + 1}) {
    KeyRect under{};
    if (!IsBlackKey(neighbour) || !KeyRectOf(range, neighbour, &under)) continue;
    const int from = std::max(under.left, self.left) - self.left;
    const int to = std::min(under.right, self.right) - self.left;
    if (from <= to) p.fillRect(from, 0, to - from + 1, under.Height(), kMagenta);
  }
}

QColor FaceOf(KeyLook look, bool black) {
  switch (look) {
  case KeyLook::Normal: return black ? QColor(28, 28, 32) : QColor(246, 246, 240);
  case KeyLook::Pressed:
  case KeyLook::PressedShadow: return black ? QColor(92, 92, 104) : QColor(196, 200, 210);
  case KeyLook::Guide: return black ? QColor(200, 110, 30) : QColor(255, 196, 110);
  case KeyLook::Correct:
  case KeyLook::CorrectShadow: return black ? QColor(30, 150, 60) : QColor(120, 220, 130);
  }
  return Qt::white;
}

/// A key picture; `keyed`: with the parts under the black keys magenta.
QImage KeyPicture(const KeyRange& range, KeyOutline outline, KeyLook look, bool keyed) {
  const bool black = outline == KeyOutline::Black;
  const int width = black ? range.blackWidth : range.whiteWidth;
  const int height = black ? kBlackKeyHeight : kWhiteKeyHeight;
  QImage image(width, height, QImage::Format_ARGB32);
  QPainter p(&image);
  const QColor face = FaceOf(look, black);
  QLinearGradient shade(0, 0, 0, height);
  shade.setColorAt(0, face.lighter(104));
  shade.setColorAt(1, face.darker(black ? 140 : 112));
  p.fillRect(image.rect(), shade);
  p.setPen(black ? QColor(8, 8, 10) : QColor(120, 120, 126));
  p.drawRect(0, 0, width - 1, height - 1);
  if (look == KeyLook::PressedShadow || look == KeyLook::CorrectShadow)
    p.fillRect(1, 1, 3, height - 2, face.darker(150));
  // The end keys show the keyboard's cheek on their outer side.
  if (outline == KeyOutline::Lowest) p.fillRect(0, 0, 2, height, kCheek);
  if (outline == KeyOutline::Highest) p.fillRect(width - 2, 0, 2, height, kCheek);
  if (!black && keyed) {
    // Drawn transparent, so that a held white key leaves its black neighbours whole. C and F
    // share the outline: it keeps clear of the black keys beside either.
    MarkUnderBlackKeys(p, range, SampleNote(range, outline));
    if (outline == KeyOutline::CF) MarkUnderBlackKeys(p, range, 65);
  }
  return image;
}

/// The unlit keyboard: the normal white keys, then the black keys over them.
QImage Background(const KeyRange& range) {
  QImage image(kKeyboardWidth, kKeyboardHeight, QImage::Format_ARGB32);
  image.fill(kFrame);
  QPainter p(&image);
  for (bool blackPass : {false, true})
    for (int note = range.lowest; note <= range.highest; ++note) {
      KeyRect r{};
      if (IsBlackKey(note) != blackPass || !KeyRectOf(range, note, &r)) continue;
      p.drawImage(QRect(r.left, r.top, r.Width(), r.Height()),
                  KeyPicture(range, OutlineOf(range, note), KeyLook::Normal, false));
    }
  return image;
}

bool Save(const QImage& image, const QString& folder, unsigned id) {
  return image.save(folder + "/PNG/" + QString::number(id), "PNG");
}

} // namespace

bool PaintKeyboardPictures(const QString& folder) {
  for (int size = 0; size < kRangeCount; ++size) {
    const KeyRange& range = RangeAt(size);
    if (!Save(Background(range), folder, range.background)) return false;
    for (int o = 0; o < kOutlineCount; ++o)
      for (int l = 0; l < kWhiteLooks; ++l) {
        const auto outline = static_cast<KeyOutline>(o);
        const auto look = static_cast<KeyLook>(l);
        if (HasLook(outline, look) &&
            !Save(KeyPicture(range, outline, look, true), folder, PictureId(range, outline, look)))
          return false;
      }
  }
  return true;
}

} // namespace lesson
