// The block pane as a source and a target of song data: the selection as clipboard or drag
// data, and drops and pastes of blocks and events, each one undo step.
#include "views/ui/CTrkBlkPane.h"

#include "song/CSongTransfer.h"
#include "views/model/BlockDrop.h"
#include "views/model/TrackRows.h"
#include "views/ui/CBlkDoc.h"
#include "views/ui/clipboard/CSongDataSource.h"
#include "views/ui/clipboard/MimeClipboard.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>

#include <algorithm>
#include <limits>

namespace views {

namespace {

/// LoadBlocks and Load: only whether the data is there; LoadBlocks: without the events.
constexpr std::uint32_t kTestOnly = 1, kWithoutEvents = 2;

DWORD EffectOfAction(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return kDropCopy;
    case Qt::LinkAction: return kDropLink;
    case Qt::MoveAction: return kDropMove;
    default: return kDropNone;
  }
}

/// The tick of the dragged blocks' base with the mouse at `tick`: the grab offset off, not
/// before 0 (the offset may come from foreign data).
std::int32_t BaseTick(std::int32_t tick, std::int32_t grabOffset) {
  // The subtraction runs in 64 bits because a foreign offset could overflow 32: tick 100 with
  // offset 300 gives 0, and tick 10 with offset -2147483647 gives the largest 32 bit value instead
  // of wrapping around.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{tick} - grabOffset, 0,
                                                            std::numeric_limits<std::int32_t>::max()));
}

// QDrag takes ownership of the data, and Qt disposes of the drag object itself. exec() returns
// only when the drag is over, with events handled meanwhile, so a drop on this same pane runs
// inside the call.
Qt::DropAction RunSystemDrag(QWidget* source, std::unique_ptr<QMimeData> data) {
  auto* drag = new QDrag(source);
  drag->setMimeData(data.release());
  return drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

} // namespace

// A hit means a drag and adds the grab position to the data; null means a copy of the selection,
// which also takes the events. The result is null when there is no document or when nothing was
// written.
com::ComPtr<IStorage> CTrkBlkPane::MakeStorage(const BlockHit* hit) {
  com::ComPtr<IStorage> storage = song::CreateMemoryStorage();
  if (!storage || !BlockDoc()) return nullptr;
  CBlockTransfer transfer(BlockDoc());
  bool wrote = false;
  if (hit) {
    m_dragOriginTick = hit->start;
    std::int32_t index = 0;
    m_song.GetTrackIndex(hit->track, index);
    // The length field carries the grab offset, which Drop and DragOverAt subtract again. A block
    // starting at 960 and grabbed at 1200 stores 240; with the mouse at 2160 its base is then
    // 1920, before snapping.
    transfer.SetLength(XToTick(GetScrollOrigin().x() + m_press.x()) - hit->start);
    transfer.SetStartTick(hit->start);
    transfer.SetBaseTrackIndex(index);
  } else {
    wrote = song::CSelectionTransfer(BlockDoc()).CopyEvents(storage.Get(), 1);
  }
  // SaveBlocks stands first in the condition so that it still runs when events were already
  // written.
  wrote = transfer.SaveBlocks(storage.Get()) || wrote;
  return wrote ? storage : nullptr;
}

std::unique_ptr<QMimeData> CTrkBlkPane::MakeDataSource(const BlockHit* hit) {
  const com::ComPtr<IStorage> storage = MakeStorage(hit);
  CSongDataSource source;
  if (!storage || !source.CacheStorage(storage.Get())) return nullptr;
  return source.Take();
}

// Any one of the three formats is enough. The transfers get no document because they only test for
// the data and load nothing into a song.
bool CTrkBlkPane::CanAcceptData(IStorage* storage) const {
  if (!storage) return false;
  return CBlockTransfer(nullptr).LoadBlocks(storage, kTestOnly) ||
         song::CEventTransfer(nullptr, 0, 0).Load(storage, kTestOnly) ||
         song::CSelectionTransfer(nullptr).Load(storage, kTestOnly);
}

// An effect of 0 means a paste, anything else a drop. Event data is tried first and, if it loads,
// becomes a block by itself; otherwise blocks and master events are handled together in one step.
// The result is false when the storage is null or holds none of these.
bool CTrkBlkPane::Drop(IStorage* storage, DWORD effect, std::int32_t tick, std::int32_t row,
                       DWORD keyState) {
  if (!storage) return false;
  song::CEventTransfer events(nullptr, 0, 0);
  if (events.Load(storage, 0)) {
    return RunEdit(effect ? kDragDropEventStep : kPasteStep, [&] {
      return DropEventsAsBlock(m_song, events.Events().Events(), SnapToGrid(tick), row + 1);
    });
  }
  CBlockTransfer blocks(nullptr);
  const bool hasBlocks = blocks.LoadBlocks(storage, 0);
  const bool masterEvents = song::CSelectionTransfer(nullptr).Load(storage, kTestOnly);
  if (!hasBlocks && !masterEvents) return false;
  const bool fromHere = DragBeganHere();
  const bool eventDrop = !fromHere && effect && masterEvents;
  // The events' tick is taken before the block tick is adjusted below: events follow the snapped
  // mouse position, with no grab offset removed.
  const std::int32_t eventTick = eventDrop ? SnapToGrid(tick) : tick;
  if (effect && hasBlocks) {
    // Shift on a drag from this pane keeps the original tick, so the blocks change only their row.
    // A paste skips this adjustment and uses the tick as passed in.
    tick = fromHere && (keyState & kKeyShift) ? m_dragOriginTick
                                              : SnapToGrid(BaseTick(tick, blocks.Length()));
  }
  const bool done = RunEdit(eventDrop ? kDragDropEventStep : BlockDropStepName(effect, fromHere), [&] {
    // Events go in first, and if that fails the blocks are not attempted. Data with events alone
    // counts as done without DropBlocks.
    if (masterEvents && !song::CSelectionTransfer(BlockDoc()).PasteEvents(storage, eventTick)) return false;
    return !hasBlocks || DropBlocks(m_song, blocks, tick, row, effect, fromHere,
                                    [this](std::int32_t r) { return m_rows.TrackAtRow(r); });
  });
  // DragBlocks reads this once the drag call returns, so it is set only for a drop that succeeded.
  if (done) m_dropEffect = effect;
  return done;
}

DWORD CTrkBlkPane::DragBlocks(const BlockHit& hit) {
  std::unique_ptr<QMimeData> data = MakeDataSource(&hit);
  if (!data) return kDropNone;
  SetDragSource(true);
  // The reset keeps the effect of an earlier drop from being reported for this drag when it ends
  // on another target.
  m_dropEffect = kDropNone;
  const Qt::DropAction action = m_runDrag ? m_runDrag(this, std::move(data)) : RunSystemDrag(this, std::move(data));
  SetDragSource(false);
  if (action == Qt::IgnoreAction) return kDropNone;
  // A drop on this pane knows its own effect (merge has no action of its own).
  return m_dropEffect ? m_dropEffect : EffectOfAction(action);
}

// ---- Drop target ------------------------------------------------------------------------------

DWORD CTrkBlkPane::OnDragEnter(const QMimeData& data, DWORD keyState, QPoint point) {
  if (!CanAcceptData(SongStorageOfMimeData(data).Get())) return kDropNone;
  // The data is borrowed, not owned; OnDragLeave clears the pointer, and DragOverAt checks it
  // before use.
  m_dragData = &data;
  m_dragPoint = point + GetScrollOrigin();
  // Tick and row of -1 match no real position, so the first DragOverAt with blocks draws its
  // outline.
  m_shownTick = m_shownRow = -1;
  return DropEffectOfKeys(keyState);
}

DWORD CTrkBlkPane::OnDragOver(const QMimeData& data, DWORD keyState, QPoint point) {
  if (!CanAcceptData(SongStorageOfMimeData(data).Get())) return kDropNone;
  m_dragData = &data;
  // Only a mouse still resting on the point of entry is ignored. The first movement overwrites
  // that point with -1, so later calls go through even if the mouse comes back to it.
  if (point + GetScrollOrigin() != m_dragPoint) {
    m_dragPoint = {-1, -1};
    DragAutoScroll(keyState, point.x(), point.y());
  }
  return DropEffectOfKeys(keyState);
}

// The ends of the curve and resize drags and ClearBand also call this, to remove their feedback.
void CTrkBlkPane::OnDragLeave() {
  m_dragData = nullptr;
  m_shownTick = m_shownRow = -1;
  CDropRollWnd::OnDragLeave();
}

bool CTrkBlkPane::OnDrop(const QMimeData& data, DWORD effect, DWORD keyState, QPoint point) {
  // The feedback is removed before the edit runs; the drop reads the data from its own parameter,
  // so clearing m_dragData here does no harm.
  OnDragLeave();
  const QPoint content = point + GetScrollOrigin();
  return Drop(SongStorageOfMimeData(data).Get(), effect, XToTick(content.x()),
              m_rows.RowAtY(content.y(), true), keyState);
}

void CTrkBlkPane::DragOverAt(DWORD keyState, int x, int y) {
  const QPoint content = QPoint(x, y) + GetScrollOrigin();
  const com::ComPtr<IStorage> storage = m_dragData ? SongStorageOfMimeData(*m_dragData) : nullptr;
  CBlockTransfer blocks(nullptr);
  // Events are left out since the outline needs only the clips' places. Data without blocks shows
  // just the snapped position.
  if (!storage || !blocks.LoadBlocks(storage.Get(), kWithoutEvents)) {
    ShowPositionText(SnapToGrid(XToTick(content.x())));
    return;
  }
  // This must stay the same calculation as in Drop, or the blocks would land somewhere other than
  // their outline.
  const std::int32_t tick = DragBeganHere() && (keyState & kKeyShift)
                                ? m_dragOriginTick
                                : SnapToGrid(BaseTick(XToTick(content.x()), blocks.Length()));
  const std::int32_t row = m_rows.RowAtY(content.y(), true);
  // Mouse moves within the same grid step and row would give the same outlines, so the work is
  // skipped.
  if (tick == m_shownTick && row == m_shownRow) return;
  ShowPositionText(tick);
  m_shownTick = tick;
  m_shownRow = row;
  std::vector<RECT> rects;
  for (const song::CBlockClip& clip : blocks.Clips()) {
    std::int32_t start = 0, end = 0, clipRow = 0;
    if (!PlaceClip(clip, tick, row, start, end, clipRow)) continue;
    // A clip length of 0 or more is in reference time, so its end in ticks depends on where it
    // lands: the start is converted to time, the length added and the sum converted back. A
    // negative length keeps the end from PlaceClip.
    if (clip.clipLength >= 0) end = m_song.RefTimeToTick(m_song.TickToRefTime(start) + clip.clipLength);
    const RowSpan span = m_rows.SpanOfRow(clipRow);
    rects.push_back({TickToX(start), span.top, TickToX(end), span.bottom});
  }
  SetFeedback(std::move(rects));
}

void CTrkBlkPane::dragEnterEvent(QDragEnterEvent* event) { m_dropTarget.DragEnter(event); }
void CTrkBlkPane::dragMoveEvent(QDragMoveEvent* event) { m_dropTarget.DragMove(event); }
void CTrkBlkPane::dragLeaveEvent(QDragLeaveEvent* event) { m_dropTarget.DragLeave(event); }
void CTrkBlkPane::dropEvent(QDropEvent* event) { m_dropTarget.Drop(event); }

} // namespace views
