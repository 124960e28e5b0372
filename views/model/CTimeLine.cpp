/*
 * Converts between ticks and pixels and decides how the view moves when the zoom or the song
 * position changes. SetPosition stores the tick, then either judges whether the line is still in
 * view or, while playing with follow on, leaves the decision to Follow.
 */
#include "views/model/CTimeLine.h"

namespace views {

std::int32_t CTimeLine::TickToX(std::int32_t tick) const {
  // The difference is taken in 64 bits so it cannot overflow. The division drops the remainder: at
  // 8 ticks per pixel, ticks 80 to 87 all give x 10.
  if (tick <= m_originTick) return 0;
  return static_cast<std::int32_t>((static_cast<std::int64_t>(tick) - m_originTick) /
                                   m_ticksPerPixel);
}

std::int32_t CTimeLine::XToTick(std::int32_t x) const {
  return static_cast<std::int32_t>(m_originTick + static_cast<std::int64_t>(x) * m_ticksPerPixel);
}

void CTimeLine::SetTicksPerPixel(std::uint16_t ticksPerPixel) {
  // The left tick must be read with the old zoom. Scroll x 100 at 8 ticks per pixel is tick 800,
  // which at 4 becomes scroll x 200.
  const std::int32_t leftTick = XToTick(m_scrollX);
  m_ticksPerPixel = ticksPerPixel == 0 ? 1 : ticksPerPixel;
  SetScrollX(TickToX(leftTick) - TickToX(0));
  m_positionX = TickToX(m_positionTick);
}

PositionAction CTimeLine::SetPosition(std::int32_t tick, bool playing) {
  m_positionTick = tick;
  const std::int32_t x = TickToX(tick);
  // Ticks within the same pixel need no window work, though the exact tick is already stored.
  if (x == m_positionX) return {};
  m_positionX = x;
  if (playing && m_follow) return Follow(x);
  if (m_scrollX <= x && x <= m_scrollX + m_clientWidth + 1) return {PositionAction::MoveLine};
  if (!m_scrollLock) SetScrollX(x - TickToX(0));
  return {PositionAction::Repaint};
}

PositionAction CTimeLine::Follow(std::int32_t x) {
  const std::int32_t w = m_clientWidth;
  const std::int32_t half = w / 2;
  if (x < m_scrollX + half) {
    if (x >= m_scrollX) return {PositionAction::MoveLine};
    SetScrollX(x > half ? x - half : x);
    return {PositionAction::Repaint};
  }
  if (m_scrollLock) return {PositionAction::MoveLine};
  const std::int32_t target = x > half ? x - half : 0;
  const std::int32_t distance = target - m_scrollX;
  // With width 400 and scroll 0, x 201 gives target 1 and a scroll by 1, while x 700 gives target
  // 500, more than a client width, so the whole client is repainted.
  if (distance > w || -distance > w) {
    SetScrollX(target);
    return {PositionAction::Repaint};
  }
  SetScrollX(target);
  return {PositionAction::ScrollBy, distance};
}

} // namespace views
