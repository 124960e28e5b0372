// The block pane's edits of blocks: hits and selections, insert and resize, delete, divide,
// connect and rename. Each runs under the song's write lock as one undo step; selection changes
// run as an unnamed step that records nothing, so the history keeps no trace of them.
#include "views/ui/CTrkBlkPane.h"

#include "views/ui/controls/CInPlaceEdit.h"
#include "views/model/CBlockCommands.h"
#include "views/model/SelectedBlocks.h"
#include "views/model/TrackRows.h"
#include "views/model/UndoStepScope.h"
#include "widgets/CDragTracker.h"

#include <algorithm>

namespace views {

namespace {

constexpr int kEdgePixels = 6;
constexpr int kMinRenameHeight = 20;
constexpr int kMinRenameWidth = 40;

} // namespace

// The pane repaints whether or not the edit succeeded, and the edit's own result is returned.
// Callers that only change the selection pass an empty name and return true.
bool CTrkBlkPane::RunEdit(const char* name, const std::function<bool()>& edit) {
  const bool done = RunInUndoStep(m_song, name, false, edit);
  update();
  return done;
}

// Looking up a block has side effects: the master event selection is cleared first, even when the
// point turns out to lie on no track. The edge tolerance is given in pixels and converted to
// ticks, so it stays 6 pixels wide on screen at different zooms.
std::optional<BlockHit> CTrkBlkPane::HitTest(DWORD flags, int x, int y) {
  const QPoint origin = GetScrollOrigin();
  RunEdit("", [this] {
    ClearMasterEventSelection(m_song);
    return true;
  });
  const std::int32_t tick = XToTick(x + origin.x());
  const song::Position track = m_rows.TrackAtY(y + origin.y());
  if (!track) return std::nullopt;
  std::optional<BlockHit> hit;
  RunEdit("", [&] {
    hit = HitTestBlocks(m_song, track, tick, XToTick(kEdgePixels), flags & kKeyCtrl);
    return true;
  });
  return hit;
}

void CTrkBlkPane::SelectItem(const BlockHit& hit, DWORD flags) {
  RunEdit("", [&] {
    SelectClickedBlock(m_song, hit, flags & kKeyCtrl);
    return true;
  });
}

void CTrkBlkPane::DeselectAll() {
  RunEdit("", [this] {
    DeselectAllBlocksAndEvents(m_song);
    return true;
  });
}

void CTrkBlkPane::SelectInRect() { SelectBlocksIn(SelectionRect()); }

// The band's rows and ticks replace the former selection. A block counts when it overlaps the band
// at all, with touching ends excluded: for a band from tick 100 to 200, a block from 50 to 101 is
// selected, while one ending at 100 or starting at 200 is not.
void CTrkBlkPane::SelectBlocksIn(const RECT& content) {
  RunEdit("", [&] {
    m_song.ClearBlockSelection();
    const std::int32_t top = m_rows.RowAtY(content.top, false);
    // With no row at the band's top the step ends here, after the old selection has already been
    // cleared.
    if (top < 0) return true;
    const std::int32_t bottom = m_rows.RowAtY(content.bottom, true);
    const std::int32_t left = XToTick(content.left), right = XToTick(content.right);
    for (std::int32_t row = top; row <= bottom; ++row) {
      const song::Position track = m_rows.TrackAtRow(row);
      const song::CTrack* t = m_song.GetTrack(track);
      if (!t) continue;
      for (song::Position b = t->Blocks().GetHeadPosition(); b; b = b->next) {
        song::SongBlockInfo info;
        // Leaving the loop at the first block past the band relies on the track's blocks being
        // ordered by start; it also stops when a block's record can't be read.
        if (!m_song.GetBlockInfo(track, b, info) || info.start >= right) break;
        if (PaneBlockEnd(m_song, track, b, info) > left) m_song.SelectBlock(track, b);
      }
    }
    return true;
  });
}

CTrkBlkPane::Place CTrkBlkPane::PlaceAt(int x, int y) const {
  const QPoint origin = GetScrollOrigin();
  return {m_rows.TrackAtY(y + origin.y()), SnapToGrid(XToTick(x + origin.x()))};
}

// On an audio track a file is chosen and handed to the import, and an empty path ends the attempt
// without a change. Other tracks start a drag of the right edge of a block that does not exist
// yet, hence the null block, with one measure as its initial length.
void CTrkBlkPane::InsertAt(int x, int y) {
  const auto [track, start] = PlaceAt(x, y);
  song::SongTrackInfo info;
  if (!track || !m_song.GetTrackInfo(track, info)) return;
  if (info.kind == song::kTrackKindAudio) {
    const std::wstring path = m_chooseWave ? m_chooseWave() : std::wstring();
    if (!path.empty() && m_importAudio) m_importAudio(path, start, track);
    return;
  }
  ResizeDrag({track, nullptr, kZoneRightEdge, start, kOneMeasureTicks}, true);
}

// Edges take precedence over curves: a press in an edge zone resizes, and anything else is tried
// as a curve, whose false result tells the caller that no drag began.
bool CTrkBlkPane::ItemAction(const BlockHit& hit) {
  if (hit.zone & (kZoneLeftEdge | kZoneRightEdge)) {
    ResizeDrag(hit, false);
    return true;
  }
  return DrawCurve(hit);
}

std::int32_t CTrkBlkPane::DraggedEdge(const BlockHit& item, int dx) const {
  const std::int32_t edge = (item.zone & kZoneLeftEdge) ? item.start : item.start + item.length;
  // The clamp comes before the snap so that the grid is not asked about a negative tick: an edge
  // at 960 dragged back by 2000 ticks is snapped from 0, not from -1040.
  return SnapToGrid(std::max(0, edge + XToTick(dx)));
}

void CTrkBlkPane::ShowResizeFeedback(const BlockHit& item, int dx) {
  const bool left = item.zone & kZoneLeftEdge;
  // The shift is measured between snapped positions in pixels and then applied to each selected
  // block alike. If the dragged edge jumps from pixel 100 to 130, the matching edge of the others
  // moves by 30 too, even if those edges are off the grid.
  const std::int32_t moved = TickToX(DraggedEdge(item, dx)) -
                             TickToX(left ? item.start : item.start + item.length);
  std::vector<RECT> rects;
  const auto add = [&](song::Position track, std::int32_t start, std::int32_t end) {
    const RowSpan row = m_rows.TrackRowRect(track);
    RECT r{TickToX(start), row.top, TickToX(end), row.bottom};
    (left ? r.left : r.right) += moved;
    rects.push_back(r);
  };
  // With no selection the item itself supplies the outline, which lets a block that is not in the
  // song yet be shown.
  if (m_song.BlockSelection().empty()) add(item.track, item.start, item.start + item.length);
  for (const auto& [block, id] : m_song.BlockSelection()) {
    song::SongBlockInfo info;
    if (m_song.GetBlockInfo(id.track, block, info))
      add(id.track, info.start, PaneBlockEnd(m_song, id.track, block, info));
  }
  SetFeedback(std::move(rects));
  ShowPositionText(DraggedEdge(item, dx));
}

void CTrkBlkPane::ResizeDrag(const BlockHit& item, bool insert) {
  // The offset and the moved flag are shared between the move and the completion callback, so they
  // can't be locals of this function.
  auto dx = std::make_shared<int>(0);
  auto moved = std::make_shared<bool>(false);
  m_tracker = std::make_unique<widgets::CDragTracker>(
      this, rect(), widgets::CDragTracker::kLeft | widgets::CDragTracker::kRight,
      [this](UINT outside) { AutoScroll(outside); },
      [this, item, dx, moved](int x, int) {
        *dx = x;
        *moved = true;
        ShowResizeFeedback(item, x);
      });
  // A new block is outlined at once, before the mouse has moved.
  if (insert) ShowResizeFeedback(item, 0);
  m_tracker->TrackFrom(m_press.x(), m_press.y(), [this, item, insert, dx, moved](int result, QPoint) {
    OnDragLeave();
    // A plain click on an existing edge must change nothing, not even snap it to the grid. For an
    // insert the click is enough and gives the default length.
    if (result != 1 || (!insert && !*moved)) return;
    const bool left = item.zone & kZoneLeftEdge;
    const std::int32_t edge = left ? item.start : item.start + item.length;
    // The delta is the snapped edge less the old one, not the raw mouse distance: if an edge at
    // 1000 is dragged by 400 ticks and the grid puts 1400 on 1440, the delta is 440.
    const std::int32_t delta = DraggedEdge(item, *dx) - edge;
    CBlockCommands resize;
    resize.SetSongDocument(&m_song);
    if (!insert) {
      if (delta) resize.ResizeBlocks(delta, left, false);
      return;
    }
    // Insert and stretch share one step, so a single undo takes back both. The stretch is skipped
    // when the insert fails or the edge stayed at the initial length.
    RunEdit(kInsertBlockStep, [&] {
      return InsertSelectedBlock(m_song, item.track, item.start, item.length) &&
             (!delta || resize.ResizeBlocks(delta, false, true));
    });
  });
}

bool CTrkBlkPane::DeleteSelection() {
  return RunEdit(kDeleteBlockStep, [this] { return DeleteSelectedBlocks(m_song); });
}

bool CTrkBlkPane::DivideAt(int x) {
  // The scroll offset is added before the clamp, so a point left of the content's start counts as
  // tick 0.
  const std::int32_t tick = SnapToGrid(XToTick(std::max(0, x + GetScrollOrigin().x())));
  return RunEdit(kDivideBlockStep, [&] { return DivideSelectedBlocks(m_song, tick); });
}

bool CTrkBlkPane::ConnectSelected() {
  return RunEdit(kConnectBlockStep, [this] { return ConnectSelectedBlocks(m_song); });
}

// ---- Rename -----------------------------------------------------------------------------------

void CTrkBlkPane::BeginRename() {
  if (m_rename) return;
  SelectedBlock first;
  song::SongBlockInfo info;
  {
    // The shared lock covers collecting the selection and reading the record together, so that the
    // position found still belongs to a block when it is read; it is released before any widget is
    // made.
    song::SongLockHold hold(m_song.Lock(), song::CSongLock::Shared);
    const std::vector<SelectedBlock> selected = CollectSelectedBlocks(m_song, kMidiAndAudioTracks);
    if (selected.empty() || !m_song.GetBlockInfo(selected.front().track, selected.front().block, info))
      return;
    first = selected.front();
  }
  const QPoint origin = GetScrollOrigin();
  const RowSpan row = m_rows.TrackRowRect(first.track);
  QRect box(QPoint(TickToX(info.start) - origin.x() + 1, row.top - origin.y()),
            QPoint(TickToX(PaneBlockEnd(m_song, first.track, first.block, info)) - origin.x(),
                   row.bottom - origin.y()));
  // The minimum applies before the one pixel inset on each side: a row 12 pixels high gives a box
  // of 20 and an editor of 18.
  box.setHeight(std::max(box.height(), kMinRenameHeight));
  box.setWidth(std::max(box.width(), kMinRenameWidth));
  auto* edit = new CInPlaceEdit;
  // On failure m_rename is still null, so a later call can try again.
  if (!edit->Create(0, box.adjusted(1, 1, -1, -1), this, kRenameEditId, &m_nameFont)) {
    delete edit;
    return;
  }
  edit->SetText(info.name);
  edit->SetSel(0, static_cast<UINT>(info.name.size()));
  edit->SetNotify([this](UINT, UINT code) {
    if (code == transport::kEditKillFocus) EndRename();
  });
  m_rename = edit;
}

void CTrkBlkPane::EndRename() {
  if (!m_rename) return;
  CInPlaceEdit* edit = m_rename;
  // Clearing the member and the notification before hiding keeps a focus loss caused by hide()
  // from entering this method a second time.
  m_rename = nullptr;
  edit->SetNotify(nullptr);
  const bool cancelled = edit->EndKey() == transport::VK_ESCAPE;
  const std::string name = edit->Text();
  edit->hide();
  // This may run inside the editor's own focus notification, so deletion has to wait for the event
  // loop.
  edit->deleteLater();
  if (cancelled) return;
  // The name is no edit of the song's content: the block's record changes without an undo
  // record, in an unnamed step like the selection's.
  RunEdit("", [&] {
    // The block is looked up again, as the position from BeginRename was not kept. The name goes
    // to whatever is first in the selection now, so a rename has to end before the selection
    // changes, as mousePressEvent does before calling the tool. With nothing selected the text is
    // dropped.
    const std::vector<SelectedBlock> selected = CollectSelectedBlocks(m_song, kMidiAndAudioTracks);
    song::SongBlockInfo info;
    if (selected.empty() || !m_song.GetBlockInfo(selected.front().track, selected.front().block, info))
      return true;
    info.name = name;
    return m_song.SetBlockInfo(selected.front().track, selected.front().block, info, false) != nullptr;
  });
}

} // namespace views
