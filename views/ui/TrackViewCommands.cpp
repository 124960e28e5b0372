/*
 * Routes command ids from the frame to the track view, its pane, its parameter view and the
 * dialogs. RunCommand tries the edit commands first, then the zoom and scroll ids, then the id
 * ranges; UpdateCommand answers for the same ids whether they are enabled and checked. An id added
 * to one of the two needs its counterpart in the other. The frame pointer may be null, so each use
 * of it is tested, while the view is a reference that must outlive this object.
 */
#include "views/ui/TrackViewCommands.h"

#include "content/navcontrol/WaitCursor.h"
#include "song/CSongLock.h"
#include "views/model/CBlockCommands.h"
#include "views/model/SelectedBlocks.h"
#include "views/ui/CBlkDoc.h"
#include "views/ui/CInsertMeasureDlg.h"
#include "views/ui/CTrkBlkView.h"
#include "views/ui/ColorRef.h"
#include "views/ui/ITrackViewFrame.h"
#include "views/ui/dialogs/CHistoryDlg.h"
#include "views/ui/dialogs/JobCommand.h"

#include <QColorDialog>
#include <QWidget>

namespace views {

namespace {

// Both ends count: 32809 and 32814 are both inside the tool range.
bool Within(std::uint16_t command, std::uint16_t first, std::uint16_t last) {
  return command >= first && command <= last;
}

// The shared lock is held until the selection has been collected and tested, so the song cannot
// change under the walk.
bool HasSelectedBlockOn(song::CVelmoDoc& song, std::int32_t trackKind) {
  const song::SongLockHold hold(song.Lock(), song::CSongLock::Shared);
  return !CollectSelectedBlocks(song, trackKind).empty();
}

bool HasCurrentTrack(song::CVelmoDoc& song) {
  const song::SongLockHold hold(song.Lock(), song::CSongLock::Shared);
  return song.CurrentTrack() != nullptr;
}

bool HasSelectedLinkBlock(song::CVelmoDoc& song) {
  // One lock hold spans the collecting and the lookups, so the track and block of each entry still
  // fit the song when GetBlockInfo reads them.
  const song::SongLockHold hold(song.Lock(), song::CSongLock::Shared);
  for (const SelectedBlock& b : CollectSelectedBlocks(song, kMidiAndAudioTracks)) {
    song::SongBlockInfo info;
    // A block whose info cannot be read is passed over, not taken for a link.
    if (song.GetBlockInfo(b.track, b.block, info) && info.kind == song::kBlockKindLink) return true;
  }
  return false;
}

/// Runs one of the block commands on the song's selected blocks.
bool RunBlockCommand(song::CVelmoDoc& song, std::uint16_t command) {
  // The command object lives for this one call and needs its song set before a handler runs.
  CBlockCommands blocks;
  blocks.SetSongDocument(&song);
  switch (command) {
    case kCmdUnmixBlock: blocks.OnDivideIntoChannels(); return true;
    case kCmdMixBlock: blocks.OnMixBlock(); return true;
    case kCmdCreateLinkBlock: blocks.OnCreateLinkBlock(); return true;
    case kCmdConvertToNormalBlock: blocks.OnConvertToNormalBlock(); return true;
    default: return false;
  }
}

} // namespace

// Both settings first release the scroll lock, so Play Scroll On and Off each undo Scroll Off. The
// view gets the switch even when there is no frame to keep it.
void TrackViewCommands::SetPlayScroll(bool follow) {
  m_view.SetScrollLock(false);
  if (m_frame) m_frame->SetFollowPlayback(follow);
  m_view.SetFollowPlayback(follow);
}

// Tries single ids, then block commands, then plug-in jobs, then the block selection range. True
// means the command was recognised, not that it changed something; false lets RunCommand go on.
bool TrackViewCommands::RunEditCommand(std::uint16_t command) {
  switch (command) {
    case kCmdErase: m_view.DeleteSelection(); return true;
    case kCmdCopy: m_view.CopyToClipboard(); return true;
    case kCmdCut: m_view.CutToClipboard(); return true;
    case kCmdPaste: m_view.PasteFromClipboard(); return true;
    case kCmdRepeat: m_view.OnRepeat(); return true;
    case kCmdSelectAll: m_view.SelectAll(); return true;
    case kCmdCreateBlock: m_view.OnCreateBlock(); return true;
    case kCmdModifyBlockName: m_view.Pane()->BeginRename(); return true;
    case kCmdImportAudio: m_view.ImportChosenAudio(); return true;
    case kCmdHistory: {
      CHistoryDlg history(&m_view.Song(), &m_view);
      // exec() is modal: the command returns once the dialog is closed.
      history.exec();
      return true;
    }
    case kCmdInsertMeasure: case kCmdDeleteMeasure: {
      CInsertMeasureDlg measures(command == kCmdInsertMeasure ? CInsertMeasureDlg::kInsert : CInsertMeasureDlg::kDelete,
                                 m_view.Song(), &m_view);
      measures.exec();
      return true;
    }
    default: break;
  }
  if (RunBlockCommand(m_view.Song(), command)) return true;
  if (IsJobCommand(command)) {
    // Without a frame a job does nothing, yet still counts as handled, so RunCommand does not look
    // further.
    if (m_frame) RunJobCommand(m_view, *m_frame, command);
    return true;
  }
  if (!Within(command, kCmdFirstSelectBlocks, kCmdLastSelectBlocks)) return false;
  m_view.SelectBlocks(command);
  return true;
}

void TrackViewCommands::ChooseBackground() {
  CTrkBlkPane* pane = m_view.Pane();
  const QColor colour = QColorDialog::getColor(pane->BackgroundColour(), &m_view);
  // A cancelled dialog gives an invalid colour, and the background stays. The conversion matters
  // because a COLORREF holds red in its low byte, where a QRgb word holds blue.
  if (colour.isValid()) pane->SetHighlightAndRedraw(ToColorRef(colour));
}

void TrackViewCommands::RunCommand(std::uint16_t command) {
  if (!m_view.IsCreated() || RunEditCommand(command)) return;
  switch (command) {
    // The two axes pair up in opposite ways: Horizontal Zoom In goes with the shrink button and
    // false, Vertical Zoom In with the grow button and true.
    case kCmdHorizontalZoomIn: case kCmdZoomXShrinkButton: m_view.ZoomX(false); return;
    case kCmdHorizontalZoomOut: case kCmdZoomXGrowButton: m_view.ZoomX(true); return;
    case kCmdVerticalZoomIn: case kCmdZoomYGrowButton: m_view.ZoomY(true); return;
    case kCmdVerticalZoomOut: case kCmdZoomYShrinkButton: m_view.ZoomY(false); return;
    case kCmdScrollOff: m_view.SetScrollLock(true); return;
    case kCmdPlayScrollOn: SetPlayScroll(true); return;
    case kCmdPlayScrollOff: SetPlayScroll(false); return;
    case kCmdBackgroundColour: ChooseBackground(); return;
    // The braces give `wait` its own scope; without them the jump to `default` would cross its
    // initialisation and not compile.
    case kCmdRefreshWaveDisplay: {
      navcontrol::WaitCursor wait;
      m_view.ResetPaneCache();
      return;
    }
    default: break;
  }
  // The pane gets the tool as an index from 0: 32809 (arrow) gives 0, 32812 (scissors) gives 3,
  // 32814 (audition) gives 5. An id outside all four ranges does nothing.
  if (Within(command, kCmdArrow, kCmdAudition)) m_view.Pane()->ForwardSnappedPosition(command - kCmdArrow);
  else if (Within(command, kCmdGridCursorLeft, kCmdGridEditAtCursor)) m_view.ParamView()->MoveGridCursor(command);
  else if (Within(command, kCmdFirstMasterItem, kCmdLastMasterItem)) m_view.ToggleMasterSectionItem(command);
  else if (Within(command, kCmdFirstMasterEntry, kCmdLastMasterEntry)) m_view.EditMasterSectionItem(command);
}

// Starts from enabled and unchecked once the view is created, so a plain return leaves the command
// enabled. Before that, all commands are disabled and unchecked.
void TrackViewCommands::UpdateCommand(std::uint16_t command, bool& enabled, bool& checked) {
  checked = false;
  enabled = m_view.IsCreated();
  if (!enabled) return;
  switch (command) {
    case kCmdHorizontalZoomIn: case kCmdHorizontalZoomOut: case kCmdVerticalZoomIn:
    case kCmdVerticalZoomOut: case kCmdZoomXGrowButton: case kCmdZoomXShrinkButton:
    case kCmdZoomYGrowButton: case kCmdZoomYShrinkButton: case kCmdScrollOff:
    case kCmdPlayScrollOn: case kCmdPlayScrollOff: case kCmdErase: case kCmdCopy: case kCmdCut:
    case kCmdRepeat: case kCmdSelectAll: case kCmdCreateBlock: case kCmdModifyBlockName:
    case kCmdImportAudio: case kCmdHistory: case kCmdCreateLinkBlock: case kCmdInsertMeasure:
    case kCmdDeleteMeasure: case kCmdBackgroundColour: case kCmdRefreshWaveDisplay:
      return;
    // This id is also the start of the selection range tested further down. Handled here, 32778
    // needs a current track, while 32779 to 32782 reach the range test and stay enabled.
    case kCmdFirstSelectBlocks:
      enabled = HasCurrentTrack(m_view.Song());
      return;
    case kCmdUnmixBlock: case kCmdMixBlock:
      enabled = HasSelectedBlockOn(m_view.Song(), song::kTrackKindMidi);
      return;
    case kCmdConvertToNormalBlock:
      enabled = HasSelectedLinkBlock(m_view.Song());
      return;
    case kCmdPaste:
      enabled = m_view.CanPaste();
      return;
    default: break;
  }
  if (Within(command, kCmdArrow, kCmdAudition)) checked = m_view.IsToolChecked(command - kCmdArrow);
  else if (Within(command, kCmdFirstMidiJob, kCmdLastMidiJob)) return;  // like Cut
  else if (Within(command, kCmdFirstAudioJob, kCmdLastAudioJob)) enabled = HasSelectedBlockOn(m_view.Song(), song::kTrackKindAudio);
  else if (Within(command, kCmdFirstSelectBlocks, kCmdLastSelectBlocks)) return;
  else if (Within(command, kCmdGridCursorLeft, kCmdGridEditAtCursor)) return;
  else if (Within(command, kCmdFirstMasterItem, kCmdLastMasterItem)) checked = m_view.IsMasterItemShown(command);
  else enabled = Within(command, kCmdFirstMasterEntry, kCmdLastMasterEntry);
}

// The grid queries go straight to the pane without RunCommand's IsCreated test, so the pane must
// exist by then.
std::int32_t TrackViewCommands::GridTicks(std::int32_t tick) {
  return static_cast<std::int32_t>(m_view.Pane()->GetGridTicks(tick));
}

std::uint32_t TrackViewCommands::GridCode() { return m_view.Pane()->GridCode(); }

std::int32_t TrackViewCommands::SnapToGrid(std::int32_t tick) { return m_view.Pane()->SnapToGrid(tick); }

void TrackViewCommands::SetGridValue(std::uint16_t code) { m_view.SetGrid(code); }

void TrackViewCommands::SetPlayCursor(std::int32_t tick) { m_view.SetPlayPosition(tick); }

void TrackViewCommands::RepaintBlocks() { m_view.InvalidatePane(); }

// The value is not used to pick panes: the whole parameter view repaints.
void TrackViewCommands::InvalidateMainPanes(std::intptr_t) { InvalidatePanes(); }

// update() queues a paint event, so several calls in a row can merge into one repaint.
void TrackViewCommands::InvalidatePanes() { m_view.ParamView()->Widget()->update(); }

bool TrackViewCommands::PostPlayerMessage(const tagMPMSG& message) {
  CBlkDoc* doc = m_view.BlockDocument();
  // Without a block document the result is false; otherwise it is whatever SetParameter reports.
  return doc && doc->SetParameter(MPPARAM_POST_MESSAGE, 0, sizeof message, &message);
}

} // namespace views
