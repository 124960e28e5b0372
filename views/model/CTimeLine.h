#pragma once
// CTimeLine: the horizontal state of an editing time line without its window: the zoom in
// ticks per pixel, the scroll x, the song position line and the decisions of following the
// playback. The window applies what each call answers (repaint, move the line, scroll).
// Content x counts from the song's start; client x = content x - scroll x.

#include <cstdint>

namespace views {

/// What the window must do after a position change.
struct PositionAction {
  enum Kind { None, MoveLine, Repaint, ScrollBy } kind = None;
  std::int32_t scrollPixels = 0;  ///< ScrollBy: how far the contents move (new - old scroll x)
};

class CTimeLine {
 public:
  static constexpr std::uint16_t kDefaultTicksPerPixel = 8;

  /// Content x of `tick`: (tick - origin) / ticks per pixel, 0 at or before the origin.
  std::int32_t TickToX(std::int32_t tick) const;
  /// The tick at content x.
  std::int32_t XToTick(std::int32_t x) const;

  /// Changes the zoom keeping the tick at the left edge there; recomputes the position line.
  /// A zoom of 0 is taken as 1 (the zoom divides). The caller repaints the whole client.
  void SetTicksPerPixel(std::uint16_t ticksPerPixel);
  std::uint16_t TicksPerPixel() const { return m_ticksPerPixel; }

  /// Stores the song position and answers how the window follows it, given the transport's
  /// playing bit; the scroll x is already updated when the answer is Repaint or ScrollBy.
  PositionAction SetPosition(std::int32_t tick, bool playing);
  std::int32_t PositionTick() const { return m_positionTick; }
  std::int32_t PositionX() const { return m_positionX; }

  void SetScrollX(std::int32_t x) { m_scrollX = x < 0 ? 0 : x; }
  std::int32_t ScrollX() const { return m_scrollX; }
  void SetClientWidth(std::int32_t width) { m_clientWidth = width; }
  std::int32_t ClientWidth() const { return m_clientWidth; }
  void SetFollowPlayback(bool follow) { m_follow = follow; }
  bool FollowPlayback() const { return m_follow; }
  void SetScrollLock(bool on) { m_scrollLock = on; }
  bool ScrollLock() const { return m_scrollLock; }

 private:
  PositionAction Follow(std::int32_t x);

  std::uint16_t m_ticksPerPixel = kDefaultTicksPerPixel;
  std::int32_t m_originTick = 0;
  std::int32_t m_scrollX = 0;
  std::int32_t m_clientWidth = 0;
  std::int32_t m_positionTick = 0;
  std::int32_t m_positionX = 0;
  bool m_follow = false;
  bool m_scrollLock = false;
};

} // namespace views
