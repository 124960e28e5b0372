#include "widgets/CLevelMeterWnd.h"

#include "widgets/Frame3d.h"

#include <QApplication>
#include <QPainter>

namespace widgets {
namespace {

const QColor kWellTopLeft(56, 57, 61);
const QColor kWellBottomRight(102, 110, 124);
const QColor kGreen(26, 255, 75);
const QColor kOrange(255, 101, 35);
const QColor kRed(255, 0, 0);
const QColor kLine(Qt::black);

/// The well frame of a cell that has lost its bottom line and its outer frame: one more row
/// off the bottom, in by one, the 13 middle rows of a taller cell, in by one across.
QRect WellFrame(QRect inner) {
  inner.adjust(1, 1, -1, -2);
  if (inner.height() > 13) {
    const int middle = inner.top() + inner.height() / 2;
    inner = QRect(inner.left(), middle - 6, inner.width(), 13);
  }
  return inner.adjusted(1, 0, -1, 0);
}

/// The cell less its bottom line and its outer frame.
QRect InnerOf(const QRect& cell) { return cell.adjusted(1, 1, -1, -2); }

} // namespace

CLevelMeterWnd::CLevelMeterWnd(const LevelMeterRows* rows, TimerFactory timers, QWidget* parent)
    : CRollWnd(parent), m_rows(rows), m_timer((timers ? timers : QtTimers())()) {
  SetBackgroundColour(QColor(185, 185, 196));
  m_ticks = std::make_unique<timers::RepeatSchedule>(*m_timer, std::vector<int>{kMeterTickMs}, [this] { OnMeterTick(); });
}

CLevelMeterWnd::~CLevelMeterWnd() { m_ticks->Stop(); }

bool CLevelMeterWnd::Metering() const { return m_ticks->Running(); }

UINT CLevelMeterWnd::EnableMetering(bool on) {
  if (on) {
    if (!m_ticks->Running()) m_ticks->Start();
    return kMeterTimer;
  }
  m_ticks->Stop();
  m_peaks.Clear();
  update();
  return 0;
}

void CLevelMeterWnd::OnMeterTick() {
  if (m_redrawPending) return;
  m_redrawPending = true;
  QApplication::postEvent(this, new QEvent(QEvent::Type(kRedrawLevelsEvent)));
}

bool CLevelMeterWnd::event(QEvent* event) {
  if (event->type() != kRedrawLevelsEvent) return CRollWnd::event(event);
  // Qt draws only while painting: the whole meter is painted at once, bars and frames.
  repaint();
  m_redrawPending = false;
  return true;
}

QRect CLevelMeterWnd::WellOf(const QRect& cell) { return WellFrame(InnerOf(cell)).adjusted(1, 1, -1, -1); }

void CLevelMeterWnd::Draw(QPainter& painter, const QRect& clip) {
  const int bottom = DrawRows(painter, clip, true);
  const int x = width() - 1;
  painter.fillRect(QRect(x, clip.top(), 1, std::max(bottom - clip.top(), 0)), kLine);
}

int CLevelMeterWnd::DrawRows(QPainter& painter, const QRect& update, bool frames) {
  if (!m_rows) return update.top();
  int y = -GetScrollOrigin().y();
  const int cellWidth = width() - 1;
  const int rows = m_rows->TopRowCount();
  for (int index = 0; index < rows && y <= update.bottom(); ++index) {
    const MeterRow row = m_rows->TopRow(index);
    const QRect cell(0, y, cellWidth, row.height);
    y += row.height;
    const bool rowVisible = update.top() < y;
    if (rowVisible) DrawCell(painter, cell, row.track, frames);
    // A folder's children below it; those of a folder above the area draw where they reach into it.
    const int children = m_rows->ChildCount(index);
    for (int child = 0; child < children; ++child) {
      const MeterRow childRow = m_rows->Child(index, child);
      const QRect childCell(0, y, cellWidth, childRow.height);
      y += childRow.height;
      if (rowVisible || update.top() < y) DrawCell(painter, childCell, childRow.track, frames);
    }
  }
  return y;
}

void CLevelMeterWnd::DrawCell(QPainter& painter, const QRect& cell, const void* track, bool frames) {
  if (frames) DrawCellFrame(painter, cell, track == m_rows->CurrentTrack());
  DrawLevelBar(painter, cell, track);
}

void CLevelMeterWnd::DrawCellFrame(QPainter& painter, const QRect& cell, bool current) {
  painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), kLine);
  const QRect framed = cell.adjusted(0, 0, 0, -1);
  Draw3dRect(painter, framed, current ? kCurrentTrackFrame : kOtherTrackFrame);
  // The program has no cell pictures: the inside keeps the background.
  Draw3dRect(painter, WellFrame(InnerOf(cell)), kWellTopLeft, kWellBottomRight);
}

void CLevelMeterWnd::DrawLevelBar(QPainter& painter, const QRect& cell, const void* track) {
  const QRect well = WellOf(cell);
  if (well.isEmpty()) return;
  painter.fillRect(well, Qt::black);
  if (!m_rows->Playing()) return;
  float level = 0;
  int kind = 0;
  if (!m_rows->TrackLevel(track, level, kind)) return;
  const int shown = kind == kMidiActivityLevel ? m_peaks.Next(reinterpret_cast<std::uintptr_t>(track), int(level))
                                               : AudioMeterLevel(level);
  const MeterSegments segments = SegmentsFor(shown);
  const QRect inside = well.adjusted(0, 1, 0, -1);
  int x = inside.left();
  const auto draw = [&](int count, const QColor& colour) {
    for (int i = 0; i < count && x <= inside.right(); ++i, x += 2)
      painter.fillRect(QRect(x, inside.top(), 1, inside.height()), colour);
  };
  draw(segments.green, kGreen);
  draw(segments.orange, kOrange);
  draw(segments.red, kRed);
}

} // namespace widgets
