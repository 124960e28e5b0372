#pragma once
// CZoomBtn: a small zoom button at the end of a splitter's scroll bar. It repeats like an
// arrow button (at once, after 400 ms, then every 50 ms) and each step calls the fire routine
// it was made with; a disabled button stops repeating at its next step. Its pictures are
// rendered at whatever size the splitter gives it. [UI thread]

#include "widgets/CScrlBtn.h"

#include <cstdint>
#include <functional>

namespace widgets {

class CZoomBtn final : public CScrlBtn {
 public:
  static constexpr int kRepeatMs = 50;
  /// What a step of the button does, told its id.
  using FireRoutine = std::function<void(UINT id)>;

  /// A button of the zoom pictures `normal`, `pushed` and `disabled` (ZoomPicture ids).
  CZoomBtn(std::uint16_t normal, std::uint16_t pushed, std::uint16_t disabled, TimerFactory timers = {});

  /// Makes the button a child of `splitter` with id `id` at `rect`, firing through `fire`.
  BOOL Create(QWidget* splitter, UINT id, const QRect& rect, FireRoutine fire);
  /// Renders the pictures at `width` x `height` and sizes the button so; 0 when a picture is
  /// missing.
  BOOL SetSize(int width, int height);

  /// The picture of the button at `size`, pushed or not, from resource `id` (null without it).
  static QPixmap RenderPicture(std::uint16_t id, QSize size, bool pushed, const QPalette& colours);

 protected:
  void Fire() override;
  void changeEvent(QEvent* event) override;

 private:
  std::uint16_t m_pictures[3];
  FireRoutine m_fire;
};

} // namespace widgets
