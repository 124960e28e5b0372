#pragma once
// CScrlBar: the scroll bar the track views draw themselves, with two CScrlBtn arrows and a
// thumb that moves by whole minimum lengths while the track allows it. It reports to its
// ScrollTarget (the parent window unless another is set) with the platform's scroll codes;
// the target reads the position back. Holding the track pages at once, after 100 ms and then
// every 50 ms until the thumb reaches the cursor, which it then follows. Metrics come from the
// widget style. CHorzScrlBar and CVertScrlBar are the two kinds. [UI thread]

#include "widgets/CScrlBtn.h"
#include "widgets/ScrollGeometry.h"
#include "widgets/ScrollTarget.h"
#include "widgets/WidgetTimers.h"

#include <QWidget>

#include <memory>

namespace widgets {

/// The sizes a bar takes from the style: arrow button size and minimum thumb length.
struct ScrollMetrics {
  QSize arrow;
  int minThumb = 0;
  /// The style's metrics for a bar of `orientation`.
  static ScrollMetrics FromStyle(Qt::Orientation orientation, const QStyle* style);
};

class CScrlBar : public QWidget {
 public:
  /// The arrow buttons' control ids.
  static constexpr UINT kArrowForward = 5;  ///< right, or up on a vertical bar
  static constexpr UINT kArrowBack = 6;     ///< left, or down on a vertical bar
  /// The parts a press on the track holds.
  enum class Part : std::uint8_t { None = 0, PageLeft = 1, PageRight = 2, PageUp = 3, PageDown = 4 };
  static constexpr int kPageDelayMs = 100;
  static constexpr int kPageRepeatMs = 50;

  ~CScrlBar() override;

  /// Makes the bar a visible child of `parent` with control id `id` and its arrow buttons.
  /// 1 on success.
  BOOL Create(QWidget* parent, UINT id);
  UINT Id() const { return m_id; }
  Qt::Orientation Orientation() const { return m_orientation; }

  /// Stores the range, brings the position into it and redraws.
  void SetRange(std::uint32_t minimum, std::uint32_t maximum);
  /// Stores `position` within the range; redraws when `redraw`. Reports nothing.
  virtual void SetPos(std::uint32_t position, bool redraw = true);
  std::uint32_t GetPos() const { return m_range.position; }
  std::uint32_t Minimum() const { return m_range.minimum; }
  std::uint32_t Maximum() const { return m_range.maximum; }

  /// Where the reports go (none: the parent window, when it is a ScrollTarget).
  void SetScrollTarget(ScrollTarget* target) { m_target = target; }
  /// Replaces the style's metrics (tests pin them) and lays the bar out again.
  void SetMetrics(const ScrollMetrics& metrics);
  const ScrollMetrics& Metrics() const { return m_metrics; }

  /// The track between the arrows, in client coordinates.
  QRect GetTrackRect() const;
  /// The thumb, in client coordinates (empty before the first layout).
  QRect ThumbRect() const { return m_thumb; }
  Part PressedPart() const { return m_part; }
  bool Suspended() const { return m_suspended; }
  bool Dragging() const { return m_dragging; }
  CScrlBtn* Arrow(UINT id) const;

  /// Sends the line step of arrow `id`.
  virtual void OnArrow(UINT id);

 protected:
  CScrlBar(Qt::Orientation orientation, TimerFactory timers);

  /// Sizes the arrow buttons at `size` and renders their pictures; 0 on failure.
  BOOL CreateButtons(QSize size);
  /// Draws the face of arrow `id`, pushed or not, over `rect`.
  virtual void DrawArrow(QPainter& painter, const QRect& rect, UINT id, bool pushed) const;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int Along(QPoint point) const;
  int AlongLength(QSize size) const;
  QRect Span(int start, int length, const QRect& across) const;
  QSize ArrowSize() const;
  void Report(ScrollCode code);
  void PageStep();
  Part HitTest(QPoint point) const;
  bool OnPressedSide(QPoint point) const;
  void TrackThumb(QPoint point);
  void RecalcThumb();
  void LayoutButtons();
  void Press(QPoint point);
  void OnRepeat();
  void StopTimers();
  void EndPress();

  const Qt::Orientation m_orientation;
  UINT m_id = 0;
  ScrollRange m_range;
  ScrollMetrics m_metrics;
  ScrollTarget* m_target = nullptr;
  bool m_dragging = false;
  Part m_part = Part::None;
  /// A page press paused while the cursor is away or over the thumb (it keeps its part).
  bool m_suspended = false;
  bool m_skipFirstMove = true;
  QRect m_thumb;
  QPoint m_dragOffset;
  QPoint m_pressPoint;
  QPoint m_cursor;
  std::unique_ptr<CScrlBtn> m_arrows[2];
  TimerFactory m_timers;
  std::unique_ptr<timers::WidgetTimer> m_timer;
  std::unique_ptr<timers::RepeatSchedule> m_paging;
  std::unique_ptr<timers::RepeatSchedule> m_resumed;
};

class CHorzScrlBar final : public CScrlBar {
 public:
  explicit CHorzScrlBar(TimerFactory timers = {}) : CScrlBar(Qt::Horizontal, std::move(timers)) {}
};

class CVertScrlBar final : public CScrlBar {
 public:
  explicit CVertScrlBar(TimerFactory timers = {}) : CScrlBar(Qt::Vertical, std::move(timers)) {}
};

} // namespace widgets
