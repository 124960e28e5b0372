#pragma once
// CLevelMeterWnd: the narrow column of activity meters beside the parameter view's track
// rows, one cell per row with a small segmented bar. While metering runs, a 20 ms timer
// queues at most one redraw of the bars at a time, so slow drawing never piles up. The rows
// and levels come through LevelMeterRows. [UI thread]

#include "widgets/CRollWnd.h"
#include "widgets/LevelMeterRows.h"
#include "widgets/MeterLevels.h"
#include "widgets/WidgetTimers.h"

#include <QEvent>

#include <memory>

namespace widgets {

class CLevelMeterWnd final : public CRollWnd {
 public:
  static constexpr UINT kMeterTimer = 3;
  static constexpr int kMeterTickMs = 20;
  /// The private redraw message the timer posts to the meter.
  static constexpr int kRedrawLevelsEvent = QEvent::User + 146;

  /// A meter over `rows` (which must outlive it; none: nothing is drawn).
  explicit CLevelMeterWnd(const LevelMeterRows* rows, TimerFactory timers = {}, QWidget* parent = nullptr);
  ~CLevelMeterWnd() override;

  /// On: starts the 20 ms timer unless it runs and returns its id. Off: stops it, forgets the
  /// peaks and redraws everything; returns 0.
  UINT EnableMetering(bool on);
  bool Metering() const;
  bool RedrawPending() const { return m_redrawPending; }
  /// Seeds the flicker of holding MIDI levels.
  void SeedFlicker(std::uint32_t seed) { m_peaks.SeedFlicker(seed); }

  /// The well of a cell: the black rectangle the segments are drawn in, one pixel inside it.
  static QRect WellOf(const QRect& cell);

 protected:
  void Draw(QPainter& painter, const QRect& clip) override;
  bool event(QEvent* event) override;

 private:
  void OnMeterTick();
  int DrawRows(QPainter& painter, const QRect& update, bool frames);
  void DrawCell(QPainter& painter, const QRect& cell, const void* track, bool frames);
  void DrawCellFrame(QPainter& painter, const QRect& cell, bool current);
  void DrawLevelBar(QPainter& painter, const QRect& cell, const void* track);

  const LevelMeterRows* m_rows;
  std::unique_ptr<timers::WidgetTimer> m_timer;
  std::unique_ptr<timers::RepeatSchedule> m_ticks;
  MeterPeaks m_peaks;
  bool m_redrawPending = false;
};

} // namespace widgets
