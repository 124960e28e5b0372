#pragma once
// CColumnSpin: the up/down arrows a column's in-place edit shows at its right edge. It keeps a
// position within a range; each arrow click that stays inside the range reports the position
// and the change (+1 up, -1 down) to its owner, which decides what the edit shows, and then
// the position moves. A click at an end of the range reports nothing. [UI thread]

#include <QWidget>

#include <cstdint>
#include <functional>

namespace widgets {
class UpDownControl;
}

namespace views {

class CColumnSpin final : public QWidget {
 public:
  /// What a click reports: the position before the change and the change.
  using DeltaPos = std::function<void(std::int32_t position, std::int32_t delta)>;

  /// Arrows as a child of `parent` at the right edge of `buddy` (rectangle in parent
  /// pixels), with id `id` as object name.
  CColumnSpin(QWidget* parent, const QRect& buddy, unsigned id);

  /// The range (`min` below `max`) and the position, clamped to it.
  void SetRange(std::int32_t min, std::int32_t max);
  void SetPos(std::int32_t position);
  std::int32_t Pos() const { return m_position; }
  void SetDeltaPos(DeltaPos deltaPos) { m_deltaPos = std::move(deltaPos); }
  /// A click: +1 for the up arrow, -1 for the down arrow.
  void Step(std::int32_t delta);
  /// The width the arrows take from their buddy, pixels.
  static constexpr int kWidth = 16;

 private:
  widgets::UpDownControl* m_arrows;
  DeltaPos m_deltaPos;
  std::int32_t m_min = 0;
  std::int32_t m_max = 100;
  std::int32_t m_position = 0;
};

} // namespace views
