#pragma once
// The pictures of a picture button cut from one vertical strip of state pictures (normal,
// pressed, focused or hovered, disabled, checked): where each state's picture lies in the
// strip, which state stands in for one the strip leaves out, the per-state click areas and
// captions, and the outline shapes that decide what part of a button's rectangle is the
// button. [UI thread]

#include "platform/com/GdiTypes.h"

#include <QRect>
#include <QRegion>

#include <array>
#include <functional>
#include <optional>

namespace widgets {

/// The most states one strip holds.
inline constexpr int kMaxStripStates = 8;

/// The eight looks of a two-valued button, in strip order.
enum StripLook : int {
  kLookNormal, kLookFocused, kLookOn, kLookOnFocused, kLookDisabled, kLookDisabledOn, kLookPressed, kLookPressedOn
};
inline constexpr int kLookCount = 8;

/// The bit of the first look in a 16-bit mask of looks; each further look the next bit down.
inline constexpr unsigned kFirstLookBit = 0x8000;

/// Flags that select a look.
inline constexpr unsigned kLookFlagOn = 0x1;
inline constexpr unsigned kLookFlagFocused = 0x2;
inline constexpr unsigned kLookFlagDisabled = 0x4;
inline constexpr unsigned kLookFlagPressed = 0x8;

/// Which looks a layer (pictures, captions or click areas) holds.
using LookPresence = std::array<bool, kLookCount>;

/// The look the flags select; "on" is the value flipped for an inverted button, while the
/// disabled looks follow the value itself.
int LookOf(unsigned flags, bool inverted);

/// `look` when the layer holds it, else its first present stand-in, else the normal look.
int SubstituteLook(int look, const LookPresence& present);

/// Whether bit `firstBit >> state` of `mask` names `state`.
constexpr bool StripNames(unsigned mask, unsigned firstBit, int state) { return (mask & (firstBit >> state)) != 0; }

/// How many of the first `stateCount` states `mask` names (state 0 at `firstBit`).
int CountStripStates(unsigned mask, unsigned firstBit, int stateCount);

/// Where the states of a strip lie: every named state one band of `rowHeight` rows, in order.
struct StripRows {
  int rowHeight = 0;
  std::array<int, kMaxStripStates> offsets{};  ///< top row of each state, -1 when absent

  /// Which states the strip holds.
  LookPresence Presence() const;
};

/// The rows of the first `stateCount` states that `mask` names (state 0 at bit `firstBit`),
/// `rowHeight` rows each; none when the mask names no state.
std::optional<StripRows> RowsOfStrip(unsigned mask, unsigned firstBit, int stateCount, int rowHeight);

/// The same for a strip `stripHeight` rows high that the named states share equally.
std::optional<StripRows> LayoutStrip(unsigned mask, unsigned firstBit, int stateCount, int stripHeight);

/// Outline shapes.
inline constexpr int kOutlinePolygon = 0;
inline constexpr int kOutlineRoundRect = 1;
inline constexpr int kOutlineEllipse = 2;

/// The region of an outline in button coordinates: a polygon through `count` points, a
/// rounded rectangle (3 points: two corners and the rounding's width and height) or an
/// ellipse (2 corners); the right and bottom corner lie just outside, as in a window region.
/// None for a wrong point count or an unknown shape.
std::optional<QRegion> OutlineRegion(const POINT* points, int count, int shape);

/// The extent of an outline's corners (a rounded rectangle's two corners, not its rounding):
/// from the smallest x and y to the largest, in the points' coordinates. Empty without points.
QRect OutlineExtent(const POINT* points, int count, int shape);

/// One click area per state of a strip; an empty area is the whole button.
class StateAreas {
 public:
  /// One area per state of `mask` (state 0 at `firstBit`, the first `stateCount` states) from
  /// `rects`, in state order. FALSE, all areas cleared, when fewer than the states are given.
  bool Set(unsigned mask, unsigned firstBit, int stateCount, const RECT* rects, int count);
  void Clear();
  bool Has(int state) const { return m_present[state]; }
  const QRect& Area(int state) const { return m_areas[state]; }
  const LookPresence& Presence() const { return m_present; }

 private:
  std::array<QRect, kMaxStripStates> m_areas{};
  LookPresence m_present{};
};

/// A caption per state of a strip: each state's box and how much of the text it shows there.
class StateCaptions {
 public:
  /// Boxes for the states of `mask` (state 0 at `firstBit`, the first `stateCount` states) from
  /// `rects`, in state order; `fit(box)` gives the length of the text shown in a box. FALSE,
  /// all cleared, when a state has no rectangle.
  bool Set(unsigned mask, unsigned firstBit, int stateCount, const RECT* rects, int count,
           const std::function<int(const QRect&)>& fit);
  void Clear();
  bool Has(int state) const { return m_boxes.Has(state); }
  const QRect& Box(int state) const { return m_boxes.Area(state); }
  /// The length shown in `state`'s box; -1 when the state has none.
  int Length(int state) const { return m_lengths[state]; }
  const LookPresence& Presence() const { return m_boxes.Presence(); }
  /// Whether some state shows less than the whole text of `length`.
  bool Cuts(int length) const;

 private:
  StateAreas m_boxes;
  std::array<int, kMaxStripStates> m_lengths = Absent();

  static std::array<int, kMaxStripStates> Absent();
};

/// A rectangle given as left, top and exclusive right and bottom.
inline QRect RectFrom(const RECT& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }

} // namespace widgets
