/*
 * Maps the states named by a bit mask to bands of a picture strip, click areas and caption boxes,
 * and builds outline regions. State 0 sits at the first bit and each later state one bit lower;
 * data is packed, so unnamed states take up no band and no rectangle. LookOf selects a look from
 * flags, and SubstituteLook replaces it when a layer lacks it.
 */
#include "widgets/PictureStrip.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace widgets {

int LookOf(unsigned flags, bool inverted) {
  const int value = (flags & kLookFlagOn) ? 1 : 0;
  const int on = value ^ (inverted ? 1 : 0);
  // Disabled wins over pressed, and pressed over focused. The focused and plain looks alternate in
  // the enum, hence the step of 2: on and focused without inversion gives 1 + 2 = 3,
  // kLookOnFocused; inverted, it gives 1, kLookFocused.
  if (flags & kLookFlagDisabled) return kLookDisabled + value;
  if (flags & kLookFlagPressed) return kLookPressed + on;
  if (flags & kLookFlagFocused) return kLookFocused + 2 * on;
  return 2 * on;
}

int SubstituteLook(int look, const LookPresence& present) {
  if (look < 0 || look >= kLookCount) return kLookNormal;
  if (present[look]) return look;
  // Each look's stand-ins, nearest first; -1 ends a list.
  static constexpr int kSubstitutes[kLookCount][3] = {
      {kLookFocused, -1, -1},    {kLookNormal, -1, -1},     {kLookOnFocused, -1, -1},
      {kLookOn, -1, -1},         {kLookDisabledOn, -1, -1}, {kLookDisabled, -1, -1},
      {kLookPressedOn, kLookOnFocused, kLookOn},            {kLookPressed, kLookFocused, kLookNormal},
  };
  for (int substitute : kSubstitutes[look])
    if (substitute >= 0 && present[substitute]) return substitute;
  // The normal look is returned even when the layer lacks it, so callers must cope with an absent
  // one.
  return kLookNormal;
}

int CountStripStates(unsigned mask, unsigned firstBit, int stateCount) {
  int count = 0;
  for (int state = 0; state < stateCount; ++state) count += StripNames(mask, firstBit, state) ? 1 : 0;
  return count;
}

LookPresence StripRows::Presence() const {
  LookPresence present{};
  for (int state = 0; state < kMaxStripStates; ++state) present[state] = offsets[state] >= 0;
  return present;
}

std::optional<StripRows> RowsOfStrip(unsigned mask, unsigned firstBit, int stateCount, int rowHeight) {
  StripRows rows;
  rows.rowHeight = rowHeight;
  // Offset 0 is a real band, so absent states need -1; Presence tests for exactly that.
  rows.offsets.fill(-1);
  int band = 0;
  for (int state = 0; state < stateCount && state < kMaxStripStates; ++state)
    if (StripNames(mask, firstBit, state)) rows.offsets[state] = rowHeight * band++;
  if (band == 0) return std::nullopt;
  return rows;
}

std::optional<StripRows> LayoutStrip(unsigned mask, unsigned firstBit, int stateCount, int stripHeight) {
  const int count = CountStripStates(mask, firstBit, stateCount);
  // Keeps the division below from dividing by zero. The division rounds down: 50 rows for three
  // states give 16 each, and the last two rows go unused.
  if (count == 0) return std::nullopt;
  return RowsOfStrip(mask, firstBit, stateCount, stripHeight / count);
}

std::optional<QRegion> OutlineRegion(const POINT* points, int count, int shape) {
  if (!points || count <= 0) return std::nullopt;
  switch (shape) {
    case kOutlinePolygon: {
      QPolygon polygon;
      for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
      return QRegion(polygon, Qt::OddEvenFill);
    }
    case kOutlineRoundRect: {
      if (count != 3) return std::nullopt;
      // QRect's second corner is inclusive, hence the - 1: corners (0, 0) and (20, 10) cover 20 by
      // 10 pixels.
      const QRect box(QPoint(points[0].x, points[0].y), QPoint(points[1].x - 1, points[1].y - 1));
      QPainterPath path;
      // The third point holds the full width and height of the corner ellipse, while Qt wants
      // radii, so both are halved.
      path.addRoundedRect(box, points[2].x / 2.0, points[2].y / 2.0);
      return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
    }
    case kOutlineEllipse:
      if (count != 2) return std::nullopt;
      return QRegion(QRect(QPoint(points[0].x, points[0].y), QPoint(points[1].x - 1, points[1].y - 1)).normalized(),
                     QRegion::Ellipse);
    default: return std::nullopt;
  }
}

QRect OutlineExtent(const POINT* points, int count, int shape) {
  if (!points || count <= 0) return {};
  // A rounded rectangle's third point is a size, not a position; counting it would stretch the
  // extent, for example to 8 for corners that start at 10.
  const int corners = shape == kOutlineRoundRect ? std::min(count, 2) : count;
  int left = points[0].x, top = points[0].y, right = points[0].x, bottom = points[0].y;
  for (int i = 1; i < corners; ++i) {
    left = std::min<int>(left, points[i].x);
    top = std::min<int>(top, points[i].y);
    right = std::max<int>(right, points[i].x);
    bottom = std::max<int>(bottom, points[i].y);
  }
  return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

bool StateAreas::Set(unsigned mask, unsigned firstBit, int stateCount, const RECT* rects, int count) {
  Clear();
  // Null or empty input fails even when the mask names no state. Checking the count before the
  // loop keeps a failed call from leaving some areas set; surplus rectangles are ignored.
  if (!rects || count < 1 || CountStripStates(mask, firstBit, stateCount) > count) return false;
  int next = 0;
  for (int state = 0; state < stateCount && state < kMaxStripStates; ++state) {
    if (!StripNames(mask, firstBit, state)) continue;
    m_areas[state] = RectFrom(rects[next++]);
    m_present[state] = true;
  }
  return true;
}

void StateAreas::Clear() {
  m_areas.fill(QRect());
  m_present.fill(false);
}

bool StateCaptions::Set(unsigned mask, unsigned firstBit, int stateCount, const RECT* rects, int count,
                        const std::function<int(const QRect&)>& fit) {
  Clear();
  const int states = CountStripStates(mask, firstBit, stateCount);
  // With no named state the box call is skipped, since it would fail on null rectangles; a strip
  // without captions is a success here.
  if (states > 0 && !m_boxes.Set(mask, firstBit, stateCount, rects, count)) return false;
  for (int state = 0; state < kMaxStripStates; ++state)
    if (m_boxes.Has(state)) m_lengths[state] = fit(m_boxes.Area(state));
  return true;
}

void StateCaptions::Clear() {
  m_boxes.Clear();
  m_lengths = Absent();
}

bool StateCaptions::Cuts(int length) const {
  // States without a box are passed over, so their -1 does not count as a cut caption.
  for (int state = 0; state < kMaxStripStates; ++state)
    if (m_boxes.Has(state) && m_lengths[state] != length) return true;
  return false;
}

std::array<int, kMaxStripStates> StateCaptions::Absent() {
  std::array<int, kMaxStripStates> lengths{};
  lengths.fill(-1);
  return lengths;
}

} // namespace widgets
