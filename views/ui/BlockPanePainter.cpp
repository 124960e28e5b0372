/*
 * Paints a track's blocks by walking them in start order, fitting each to the visible band and
 * handing it on for its box, name and contents. The contents are either one line for each note or
 * a stepped curve of controller or pitch values. Both event walks begin at the draw start kept in
 * the refresh object, if there is one, and otherwise record where they first had something to
 * draw. That entry is used unchecked, so it must have been dropped before a paint with an earlier
 * left edge or another kind of contents.
 */
#include "views/ui/BlockPanePainter.h"

#include "song/EventKinds.h"
#include "views/model/CTimeLine.h"
#include "views/model/WaveRegion.h"
#include "views/ui/ColorRef.h"
#include "views/ui/PaneColours.h"
#include "widgets/CRollWnd.h"
#include "widgets/Frame3d.h"

#include <QPainter>

#include <algorithm>
#include <limits>

namespace views {

namespace {

// Masks tested against the track's display flags; when both kinds are set, the notes win.
constexpr std::uint32_t kShowNotes = MPNOTE_ON;
constexpr std::uint32_t kShowCurves = MPCNTRL_CHNG | MPPITCH_BEND;
/// The widest rectangle a name is drawn in.
constexpr int kMaxNameRight = 32766;
/// No curve value seen yet.
constexpr int kNoY = std::numeric_limits<int>::min();
/// Curves of every channel.
constexpr std::int32_t kNoFilter = -1;

/// The note and its end of a note event (a note-on, or a long sequencer event that packs one);
/// false for any other event.
bool NoteOf(const song::CSongEvent& event, int& note, std::int32_t& length) {
  const song::SongEventData& d = event.Data();
  if (d.type == MPNOTE_ON) {
    note = d.data[0];
  } else if (song::IsLongSeqEvent(d)) {
    note = d.longData[1];
  } else {
    return false;
  }
  // This is a duration, not a tick position; the caller adds it to the note's start time.
  length = event.GetDuration();
  return true;
}

} // namespace

// The scroll position is read once here, so a painter is good only until the pane scrolls.
BlockPanePainter::BlockPanePainter(QPainter& painter, const song::CVelmoDoc& song,
                                   CBlockPaneRefresh& refresh, const CTimeLine& timeLine,
                                   const widgets::CRollWnd& pane, const QFont& nameFont)
    : m_painter(painter),
      m_song(song),
      m_refresh(refresh),
      m_timeLine(timeLine),
      m_pane(pane),
      m_nameFont(nameFont),
      m_scrollX(pane.GetScrollOrigin().x()) {}

int BlockPanePainter::ClientX(std::int32_t tick) const { return m_timeLine.TickToX(tick) - m_scrollX; }

void BlockPanePainter::DrawTrack(song::Position track, const BlockBand& band) {
  const song::CTrack* t = m_song.GetTrack(track);
  if (!t) return;
  const bool audio = t->Info().kind == song::kTrackKindAudio;
  const auto found = m_refresh.Displays().find(track);
  // Without display settings the blocks still get their boxes and names, but no contents.
  const TrackDisplay* display = found == m_refresh.Displays().end() ? nullptr : &found->second;
  const auto& blocks = t->Blocks();
  m_selected.clear();
  for (song::Position b = blocks.GetHeadPosition(); b; b = blocks.Next(b)) {
    const song::SongBlockInfo& info = blocks.GetAt(b)->Info();
    // Blocks are in start order, so no later one can reach the band either.
    if (info.start > band.rightTick) break;
    if (m_song.IsBlockSelected(b)) {
      m_selected.push_back(b);  // drawn whole, on top of the others
      continue;
    }
    BlockBand own = band;
    // A block overlapped at its end by the next one shows only up to where that one starts.
    if (const song::Position next = blocks.Next(b)) {
      const song::SongBlockInfo& after = blocks.GetAt(next)->Info();
      // The cut is made only if the next block also covers this one's end. With blocks 0-960 and
      // 480-1200 the first is cut at 480; with 480-720 as the second it keeps its full width,
      // since its tail shows again after 720.
      if (after.start < info.end && after.end >= info.end && after.start < own.rightTick) {
        own.rightTick = after.start;
        own.right = ClientX(after.start);
      }
    }
    DrawBlock(track, b, info, false, own, display, audio);
  }
  for (song::Position b : m_selected) DrawBlock(track, b, blocks.GetAt(b)->Info(), true, band, display, audio);
}

BlockPanePainter::Box BlockPanePainter::BoxOf(std::int32_t startTick, std::int32_t endTick,
                                              const BlockBand& band) const {
  const int x0 = ClientX(startTick);
  const int x1 = ClientX(endTick);
  RECT r{x0, band.top, x1, band.bottom};
  // A side outside the band is pulled to one pixel beyond it, which keeps the coordinates small
  // however long the block is.
  if (startTick < band.leftTick) r.left = band.left - 1;
  if (endTick > band.rightTick) r.right = band.right + 1;
  r = m_pane.ClampToClient(r);
  // The name range comes from the unclamped ends, so the name stays fixed to the block's start
  // while scrolling and is shortened to the block's width, not to the visible part.
  Box box{QRect(), x0 + 1, x1 - 1};
  if (r.bottom > r.top && r.right > r.left)
    box.frame = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  return box;
}

void BlockPanePainter::DrawBox(const Box& box, const song::SongBlockInfo& info, bool selected) {
  widgets::Draw3dRect(m_painter, box.frame, FromColorRef(kFrameLightColour),
                      FromColorRef(kFrameDarkColour));
  // Boxes up to two pixels wide or high have no inside and show their frame only.
  const QRect fill = box.frame.adjusted(1, 1, -1, -1);
  if (!fill.isEmpty())
    m_painter.fillRect(fill, FromColorRef(selected ? kSelectedBlockColour : info.colour));
  // A negative right end means that the whole name lies left of the window.
  if (box.nameRight < 0 || info.name.empty()) return;
  const int right = std::min(box.nameRight, kMaxNameRight);
  const QRect place(QPoint(box.nameLeft, box.frame.top() + 1), QPoint(right - 1, box.frame.bottom() - 1));
  if (place.width() <= 0) return;
  m_painter.setFont(m_nameFont);
  m_painter.setPen(FromColorRef(kBlockNameColour));
  const QString name = QString::fromStdString(info.name);
  m_painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_painter.fontMetrics().elidedText(name, Qt::ElideRight, place.width()));
}

void BlockPanePainter::DrawBlock(song::Position track, song::Position block,
                                 const song::SongBlockInfo& info, bool selected,
                                 const BlockBand& band, const TrackDisplay* display, bool audio) {
  std::int32_t endTick = info.end;
  AudioExtent extent;
  // An audio block is drawn as long as the sound found at its start, not to its stored end. If
  // none is found, the stored end serves for the box and the block gets no curve.
  const bool sound = audio && FindEventAt(m_song, track, block, info.start, extent);
  if (sound) {
    if (extent.endTick < band.leftTick) return;
    endTick = extent.endTick;
  } else if (info.end < band.leftTick) {
    return;
  }
  const Box box = BoxOf(info.start, endTick, band);
  if (box.frame.isEmpty()) return;
  DrawBox(box, info, selected);
  if (!display || (audio && !sound)) return;
  // The draw start is looked up under `block`, not under the block resolved here, and event times
  // count from this block's own start.
  const song::CBlock* events = m_song.ResolveEventBlock(track, block);
  if (!events) return;
  const QRect inside = box.frame.adjusted(1, 1, -1, -1);
  if (inside.height() <= 0) return;
  if (audio) {
    // Audio blocks show their box and name, and one controller's curve.
    if (display->flags & MPCNTRL_CHNG)
      DrawCurve(block, *events, info, inside, band, *display, kNoFilter);
    return;
  }
  if (display->flags & kShowNotes) {
    DrawNotes(block, *events, info.start, inside, band);
  } else if (display->flags & kShowCurves) {
    // A track set to channel -1 shows the curve of its display channel only; any other track shows
    // all channels.
    const std::int32_t filter = display->channel == -1 ? display->displayChannel : kNoFilter;
    DrawCurve(block, *events, info, inside, band, *display, filter);
  }
}

void BlockPanePainter::DrawNotes(song::Position block, const song::CBlock& events,
                                 std::int32_t blockStart, const QRect& inside,
                                 const BlockBand& band) {
  const auto& list = events.Events();
  const DrawStart* cached = m_refresh.FindDrawStart(block);
  bool remembered = cached != nullptr;
  const int top = inside.top();
  const int height = inside.height();
  m_painter.setPen(FromColorRef(kRowLineColour));
  for (song::Position e = cached ? cached->event : list.GetHeadPosition(); e; e = list.Next(e)) {
    const song::CSongEvent& event = *list.GetAt(e);
    const std::int32_t time = blockStart + event.Data().time;
    // Events are in time order, so the walk can end here.
    if (time > band.rightTick) break;
    int note = 0;
    std::int32_t length = 0;
    if (!NoteOf(event, note, length) || time + length < band.leftTick) continue;
    // The first note that reaches the band becomes the draw start. Notes need no level, hence the
    // 0, but a curve walk would take that 0 for a real height.
    if (!remembered) {
      m_refresh.SetDrawStart(block, {e, 0});
      remembered = true;
    }
    // Higher notes lie higher: with a height of 64, note 127 lands at top + 0 and note 60 at top +
    // 64 * 68 / 128 = top + 34.
    const int y = top + height * (128 - note) / 128;
    const int x0 = ClientX(time);
    // At least one pixel wide, so that very short notes stay visible when zoomed out.
    const int x1 = std::max(ClientX(time + length), x0 + 1);
    m_painter.drawLine(x0, y, x1 - 1, y);
  }
}

void BlockPanePainter::DrawCurve(song::Position block, const song::CBlock& events,
                                 const song::SongBlockInfo& info, const QRect& inside,
                                 const BlockBand& band, const TrackDisplay& display,
                                 std::int32_t channelFilter) {
  const auto& list = events.Events();
  const DrawStart* cached = m_refresh.FindDrawStart(block);
  bool remembered = cached != nullptr;
  const int top = inside.top();
  const int height = inside.height();
  // Keeps the curve from starting left of the box when the block's start is scrolled out of view.
  const int lineStart = std::max(inside.left() - 1, ClientX(info.start));
  const int boxRight = inside.right() + 1;
  int x = lineStart;
  // The cached level is the one in force before the cached event, so the line into the band can be
  // drawn without walking the earlier events.
  int y = cached ? cached->y : kNoY;
  m_painter.setPen(FromColorRef(kCurveColour));
  auto valueY = [&](const song::SongEventData& d) {
    // A bend is a 14-bit value with the low seven bits in the first byte. The centre, bytes 0 and
    // 64, is 8192 and lies at half the height.
    if (d.type == MPPITCH_BEND) return top + (16384 - (d.data[1] * 128 + d.data[0])) * height / 16384;
    return top + height * (128 - d.data[1]) / 128;
  };
  for (song::Position e = cached ? cached->event : list.GetHeadPosition(); e; e = list.Next(e)) {
    const song::SongEventData& d = list.GetAt(e)->Data();
    if (!(d.type & display.flags & kShowCurves)) continue;
    if (d.type == MPCNTRL_CHNG && d.data[0] != display.bytes[0]) continue;
    if (channelFilter != kNoFilter && static_cast<std::int32_t>(d.channel) != channelFilter) continue;
    const std::int32_t time = info.start + d.time;
    // The first matching event beyond the band ends the walk. The level before it runs on to the
    // box's right side, and if nothing was drawn in the band, this event becomes the draw start.
    if (time > band.rightTick) {
      if (!remembered) m_refresh.SetDrawStart(block, {e, y});
      if (y != kNoY) m_painter.drawLine(x, y, boxRight, y);
      return;
    }
    const int eventX = std::max(ClientX(time), lineStart);
    const int eventY = valueY(d);
    // Events left of the band draw nothing; they only move `x` and `y` on, so the last one
    // supplies the level at the left edge.
    if (time >= band.leftTick) {
      if (!remembered) {
        m_refresh.SetDrawStart(block, {e, y});
        remembered = true;
      }
      // Before the first value there is no level, so the curve starts at that event instead of at
      // the block's start.
      if (y != kNoY) {
        m_painter.drawLine(x, y, eventX, y);
        m_painter.drawLine(eventX, y, eventX, eventY);
      }
    }
    x = eventX;
    y = eventY;
  }
  // The last value holds to the block's end or the box's right side, whichever comes first.
  if (y != kNoY) m_painter.drawLine(x, y, std::min(boxRight, ClientX(info.end)), y);
}

} // namespace views
