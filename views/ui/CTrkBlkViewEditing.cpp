// The track view's edit commands: the clipboard, the block selection commands, Repeat,
// Create Block and the audio import.
#include "views/ui/CTrkBlkView.h"

#include "content/navcontrol/WaitCursor.h"
#include "audiofiles/WaveDuration.h"
#include "platform/sys/MessageBox.h"
#include "views/model/AudioImport.h"
#include "views/model/CBlockSelector.h"
#include "views/model/UndoStepScope.h"
#include "views/ui/CBlkDoc.h"
#include "views/ui/CRepeatDlg.h"
#include "views/ui/ITrackViewFrame.h"
#include "widgets/WidgetTexts.h"

namespace views {

namespace {

// These values are the command ids that SelectBlocks receives, so they must stay equal to what its
// callers send.
enum SelectCommand : int {
  kSelectTrackBlocks = 32778,
  kSelectAfterPosition = 32779,
  kSelectBeforePosition = 32780,
  kSelectInverted = 32781,
  kSelectSameColour = 32782,
};

// Every id except the format one reads as out of memory, so a new kind of prompt needs its own
// case here.
const char* PromptText(std::uint32_t id) {
  return id == kPromptInvalidFormat ? "Unexpected file format." : "Out of memory.";
}

} // namespace

// Runs select inside one undo step with an empty name. select returns nothing, so the step's
// callback reports true whether or not the selection really changed.
void CTrkBlkView::ChangeSelection(const std::function<void()>& select) {
  RunInUndoStep(m_song, "", false, [&] {
    select();
    return true;
  });
  InvalidatePane();
}

void CTrkBlkView::CopyToClipboard() {
  // With no storage to copy, the clipboard keeps its earlier content.
  if (const com::ComPtr<IStorage> storage = m_pane->MakeStorage(nullptr))
    song::CSongClipFormat(m_clipboard).CacheStorage(storage.Get());
}

void CTrkBlkView::CutToClipboard() {
  // The copy is made from the selection, so it has to come before the deletion.
  CopyToClipboard();
  DeleteSelection();
}

void CTrkBlkView::DeleteSelection() { m_pane->DeleteSelection(); }

void CTrkBlkView::PasteFromClipboard() {
  const com::ComPtr<IStorage> storage = song::CSongClipFormat(m_clipboard).GetStorage();
  // Tick 0 is a valid context, hence the test against zero: a context tick of 0 pastes at the
  // start, while -1 takes the play position.
  const std::int32_t tick = m_contextTick >= 0 ? m_contextTick : m_song.GetPlayPosition();
  if (storage) m_pane->Drop(storage.Get(), 0, tick, m_contextRow);
  // The context serves one paste only. It is cleared even when the clipboard held nothing usable.
  m_contextRow = m_contextTick = -1;
}

bool CTrkBlkView::CanPaste() {
  const com::ComPtr<IStorage> storage = song::CSongClipFormat(m_clipboard).GetStorage();
  return m_pane->CanAcceptData(storage.Get());
}

void CTrkBlkView::SelectAll() {
  ChangeSelection([this] { CBlockSelector(m_song).SelectAll(); });
}

void CTrkBlkView::SelectBlocks(int command) {
  // An unknown command still runs through the undo step and the repaint, but selects nothing.
  ChangeSelection([&] {
    CBlockSelector selector(m_song);
    switch (command) {
      case kSelectTrackBlocks: return selector.SelectBlocksOfTrack(nullptr, CBlockSelector::kOnlyTrack);
      case kSelectAfterPosition: return selector.SelectFromPosition();
      case kSelectBeforePosition: return selector.SelectBeforePosition();
      case kSelectInverted: return selector.InvertSelection();
      case kSelectSameColour: return selector.SelectSameColour();
      default: return;
    }
  });
}

void CTrkBlkView::SelectTrackBlocks(song::Position track, DWORD flags) {
  // Only the Ctrl bit is passed on; other bits in flags have no effect.
  ChangeSelection([&] { CBlockSelector(m_song).SelectTrackBlocks(track, flags & kKeyCtrl); });
}

void CTrkBlkView::OnRepeat() {
  // The dialog lives on the stack, so a custom runner must be finished with it before returning
  // and must not keep the reference.
  CRepeatDlg dialog(m_song, m_blockDoc.get(), "Repeat", m_song.GetPlayPosition(), Texts(), this);
  if (m_runRepeat) m_runRepeat(dialog);
  else dialog.exec();
  InvalidatePane();
}

void CTrkBlkView::OnCreateBlock() {
  song::Position track = m_song.CurrentTrack();
  // With no current track, the track found for number 1 is used; if that is missing too, nothing
  // is created.
  if (!track) track = m_song.FindTrackPosition(1);
  song::SongTrackInfo info;
  {
    // The shared lock covers only the track lookup. The scope ends before the file chooser or the
    // undo step runs, so the song is not held through either.
    song::SongLockHold hold(m_song.Lock(), song::CSongLock::Shared);
    if (!track || !m_song.GetTrackInfo(track, info)) return;
  }
  if (info.kind == song::kTrackKindAudio) return ImportChosenAudio();
  // Deselecting and inserting share one step, in that order, so the new block is not caught by the
  // deselection. The callback returns false when no block was made.
  RunInUndoStep(m_song, kInsertBlockStep, false, [&] {
    DeselectAllBlocksAndEvents(m_song);
    return InsertSelectedBlock(m_song, track, m_song.GetPlayPosition(), kOneMeasureTicks) != nullptr;
  });
  InvalidatePane();
}

void CTrkBlkView::ImportAudioFiles(const std::vector<std::wstring>& paths, std::int32_t start,
                                   song::Position track) {
  std::vector<std::uint32_t> prompts;
  {
    // The scope takes the wait cursor away before any message box opens.
    navcontrol::WaitCursor wait;
    // The namespace must be written out, because the member function of the same name hides the
    // free one.
    prompts = views::ImportAudioFiles(m_song, paths, start, track, audiofiles::GetAudioFileLength);
  }
  InvalidatePane();
  for (const std::uint32_t id : prompts) sys::MessageBox(id, PromptText(id), Texts().MessageCaption(), sys::MB_OK);
}

void CTrkBlkView::ImportDroppedAudio(const std::vector<std::wstring>& paths, QPoint global) {
  const QPoint at = m_pane->mapFromGlobal(global);
  const CTrkBlkPane::Place place = m_pane->PlaceAt(at.x(), at.y());
  // A drop where the pane finds no track is ignored.
  if (place.track) ImportAudioFiles(paths, place.tick, place.track);
}

void CTrkBlkView::ImportChosenAudio() {
  const std::wstring path = ChooseWaveFile();
  // An empty path means nothing was chosen. -1 and null stand for the song position and the
  // current track.
  if (!path.empty()) ImportAudioFiles({path}, -1, nullptr);
}

std::wstring CTrkBlkView::ChooseWaveFile() { return m_chooseWave ? m_chooseWave() : std::wstring(); }

const widgets::IWidgetTexts& CTrkBlkView::Texts() const {
  return m_frame ? m_frame->Texts() : widgets::NoWidgetTexts();
}

} // namespace views
