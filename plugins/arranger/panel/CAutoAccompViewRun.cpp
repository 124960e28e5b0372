// The panel's commands and runs: Create and Delete, one arrangement (the analysis job, the
// style laid over the melody range, intro, ending and chords), and the refresh from the song.
#include "plugins/arranger/analysis/ChordWriter.h"
#include "plugins/arranger/catalogue/BandkitPaths.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CAaBitmapButton.h"
#include "plugins/arranger/panel/CAaComboBox.h"
#include "plugins/arranger/panel/CAutoAccompView.h"
#include "plugins/arranger/panel/KeyChordSeed.h"
#include "plugins/arranger/panel/PanelLayout.h"
#include "plugins/arranger/panel/StyleLaying.h"

#include <QApplication>
#include <QLabel>
#include <QThread>

namespace arranger {

using namespace panel;

namespace {

/// How long the host's transport is given to settle after it was stopped.
constexpr unsigned long kSettleMs = 300;
/// Passes of the rebuild after an invalidation that arrived while it ran.
constexpr int kMaxResetPasses = 4;

// With no current item currentData() is an invalid QVariant, so the result is an empty string.
std::string ListBytes(const CAaComboBox* list) { return list->currentData().toByteArray().toStdString(); }

} // namespace

// RemoveStyle and ReturnToStart run whatever CheckMelody answers: without a usable melody the
// previous style is still taken away, the song goes back to its origin, and playback resumes if it
// was on.
void CAutoAccompView::OnCreateAccomp() {
  if (!m_document) return;
  CEditor& editor = m_document->GetEditor();
  StorePartSwitches();
  const bool playing = m_document->IsPlaying() != FALSE;
  if (playing) {
    editor.Stop();
    // Blocks the calling thread, so nothing below touches the song until the pause is over.
    QThread::msleep(kSettleMs);
  }
  m_document->RemoveStyle();
  if (CheckMelody()) {
    // RecomputeMelodyRange returns at once while this is set, so a song notification that arrives
    // during the run cannot zero m_rangeStart and m_rangeEnd or drop m_laidCount. It has to cover
    // the whole of RunArrangement.
    m_running = true;
    UpdateButtons();
    if (RunArrangement()) m_document->SetArrangementPresent(true);
    m_running = false;
    UpdateButtons();
    m_create->setFocus();
  }
  ReturnToStart();
  if (playing) editor.Play();
}

void CAutoAccompView::OnDeleteAccomp() {
  if (!m_document || !m_delete->isEnabled()) return;
  CEditor& editor = m_document->GetEditor();
  const bool playing = m_document->IsPlaying() != FALSE;
  if (playing) {
    editor.Stop();
    QThread::msleep(kSettleMs);
  }
  m_document->SetArrangementPresent(false);
  UpdateButtons();
  m_delete->setFocus();
  SetLabelEmphasis(false);
  ReturnToStart();
  if (playing) editor.Play();
}

// Needs m_document, which both Create and Delete test first. The position falls back to 0 when
// GetSongOrigin leaves its argument alone.
void CAutoAccompView::ReturnToStart() {
  std::int64_t origin = 0;
  m_document->GetSongOrigin(origin);
  m_document->SetSongPosition(origin);
}

// Gets scenes from the job or from the last run, lays the style over them, then adds ending and
// intro around the engine's range. Each stage runs only if the one before it succeeded, and the
// result tells whether the style stage was passed.
bool CAutoAccompView::RunArrangement() {
  if (!m_document || !m_engine) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_status->setText(BandkitString(kRunningText));
  const CAaDocSettings& settings = m_document->GetSettings();
  // Only the low byte of each setting reaches the options: 0x102 would arrive as 2.
  m_options.values[AA_INFO::kSceneSource] = settings.sceneSource & 0xFF;
  m_options.values[AA_INFO::kKeySource] = settings.keySource & 0xFF;
  // An empty genre choice has index -1 and is passed as 0.
  m_options.values[AA_INFO::kDetectionMode] = std::max(m_genreList->currentIndex(), 0);
  m_options.values[AA_INFO::kMainSections] = 2;
  m_document->ReadChordEvents();
  // -1 stands for "no scene laid yet"; LayStyle replaces it with what LayScenes returns.
  m_firstSceneMeasure = -1;
  // LayStyle raises m_laidCount when it clears the range for a new analysis. ResetArrangement and
  // a melody edit put it back to 0, which makes the next Create run the job.
  if (m_laidCount != 0) {
    // The scenes of the last run still hold: lay them again without the analysis.
    m_report.step = kLastJobStep;
    m_report.result = 0;
  } else {
    // The verdict is taken from m_report.result, not from the return value, so a job step that
    // must stop the laying has to record its failure there.
    RunJob();
  }
  bool laid = m_report.result == 0;
  CEditor& editor = m_document->GetEditor();
  if (laid) {
    editor.CreateStyleFile();
    // Laying is skipped, and counts as done, when the scenes come from the song's own blocks or no
    // style is chosen. Only a LayStyle that fails turns the run down.
    laid = settings.sceneSource != 0 || m_styleList->currentIndex() < 0 || LayStyle();
  }
  if (laid) {
    // The engine's end measure is inclusive and m_rangeEnd is exclusive: measures 5 to 12 are kept
    // as 5 and 13, so the ending is laid from 13.
    m_rangeStart = m_engine->GetStartMeasure();
    m_rangeEnd = m_engine->GetEndMeasure() + 1;
    StyleLaying laying(*m_document, &m_chordLookup);
    laying.LayEnding(settings.endingChoice, m_rangeEnd);
    // The intro is placed against the first laid scene, which may differ from the start of the
    // melody; without a laid scene it uses m_rangeStart.
    laying.LayIntro(settings.introChoice, m_firstSceneMeasure == -1 ? static_cast<std::int32_t>(m_rangeStart)
                                                                    : m_firstSceneMeasure);
    SetLabelEmphasis(true);
  }
  // Reached on failure as well, so neither the style file nor the wait cursor outlives the run.
  editor.DeleteStyleFile();
  QApplication::restoreOverrideCursor();
  return laid;
}

// Clears the report before the job starts, so a result of an earlier run cannot be taken for this
// one's. Finish is paired with a successful Create only; a failed Create is reported as result 1.
int CAutoAccompView::RunJob() {
  m_report.step = -1;
  m_report.result = 0;
  m_report.event.Reset();
  CAAJobWnd job;
  job.Start(this, m_engine.get(), &m_chordLookup);
  if (!job.Create()) {
    m_report.result = 1;
    return 1;
  }
  const int result = job.Wait(m_stepTimeoutMs);
  job.Finish();
  return result;
}

// The caller must have called CreateStyleFile, since a null style file counts as failure. The
// style is looked up within its genre, and the path is StyleFolder() + genre + "/" + file name,
// with no separator added after the folder.
bool CAutoAccompView::LoadChosenStyle() {
  if (m_genreList->currentIndex() < 0 || m_styleList->currentIndex() < 0) return false;
  CEditor& editor = m_document->GetEditor();
  const std::string genre = ListBytes(m_genreList);
  const StyleListEntry* entry = editor.GetStyleTables().FindByName(ListBytes(m_styleList), genre);
  // Genre folders come from the listing and file names from the checked catalogue: the path
  // stays inside the style folder.
  return entry && editor.GetStyleFile() &&
         editor.GetStyleFile()->Load(StyleFolder() + genre + "/" + entry->fileName, editor.GetTimeBase());
}

bool CAutoAccompView::LayStyle() {
  // Loading comes before BeginEdit, so a style that cannot be loaded leaves the song untouched.
  if (!LoadChosenStyle()) return false;
  CEditor& editor = m_document->GetEditor();
  StyleLaying laying(*m_document, &m_chordLookup);
  const std::uint32_t start = m_engine->GetStartMeasure(), end = m_engine->GetEndMeasure() + 1;
  const std::int64_t t0 = laying.MeasureTime(static_cast<std::int32_t>(start));
  const std::int64_t t1 = laying.MeasureTime(static_cast<std::int32_t>(end));
  SceneList* scenes = nullptr;
  const std::vector<CAaChdSpan*>* spans = nullptr;
  if (m_document->BeginEdit(L"Style block new preparation")) {
    // The range is cleared once per analysis; when the same scenes are laid again the count is
    // already 1 and this is passed over.
    if (m_laidCount == 0) {
      laying.ClearRange(t0, t1);
      ++m_laidCount;
    }
    if (m_engine->GetScenePtrList(&scenes) && scenes) m_firstSceneMeasure = laying.LayScenes(*scenes);
    m_document->GetMarkers().DeleteOrphanMarkers();
    // The seed is looked up anew because only its time and chord bytes are kept, not its event id;
    // 0 is passed when there is none.
    if (m_engine->GetSelectBoxPtrList(&spans) && spans)
      WriteChords(editor, *spans, t0, t1, m_seed ? FindKeyChordSeed(editor, *m_seed) : 0);
    m_document->EndEdit();
  }
  // The chords may just have been rewritten, so the lookup is emptied before they are read again.
  m_chordLookup.InitEvent();
  m_document->ReadChordEvents();
  return true;
}

bool CAutoAccompView::PrepareStyleBlocks(std::uint32_t startMeasure, std::uint32_t endMeasure) {
  if (!m_document) return false;
  // Scenes from the analysis: the song's blocks need no preparation.
  if (m_document->GetSettings().sceneSource == 0) return true;
  CEditor& editor = m_document->GetEditor();
  if (!editor.GetSongData()) return false;
  // Scenes from the song's style blocks: the gaps over the melody get the chosen style's first
  // main section.
  editor.CreateStyleFile();
  if (!LoadChosenStyle()) {
    editor.DeleteStyleFile();
    return false;
  }
  StyleLaying laying(*m_document, &m_chordLookup);
  // Both measures are inclusive: 4 to 7 gives the time from the start of 4 up to the start of 8.
  const std::int64_t a = laying.MeasureTime(static_cast<std::int32_t>(startMeasure));
  const std::int64_t b = laying.MeasureTime(static_cast<std::int32_t>(endMeasure + 1));
  if (laying.PrepareFromBlocks(a, b)) m_rangeEnd = endMeasure + 1;
  editor.DeleteStyleFile();
  return true;
}

// Repeats the refresh until a pass ends with the skip flag still set, at most kMaxResetPasses
// times; after that the last pass stands.
int CAutoAccompView::ResetArrangement() {
  if (!m_document) return static_cast<int>(E_POINTER);
  for (int pass = 0; pass < kMaxResetPasses; ++pass) {
    m_document->SetSkipNextReset(true);
    m_chordLookup.InitEvent();
    RefreshFromSong();
    m_laidCount = 0;
    m_document->RemoveStyle();
    SetLabelEmphasis(false);
    // An invalidation that arrived during the pass cleared the flag: rebuild once more.
    if (m_document->GetSkipNextReset()) break;
  }
  // A quiet pass leaves the flag set, so it is cleared here before the next invalidation can meet
  // it.
  m_document->SetSkipNextReset(false);
  RefreshPartButtons();
  repaint();
  m_document->ClearInvalidated();
  return 0;
}

bool CAutoAccompView::RefreshFromSong() {
  m_report.step = 0;
  m_report.result = 0;
  if (!m_document) return false;
  // Two separate calls rather than one && expression: the genre and style lists are filled even
  // when the song lacks something.
  const bool synced = SyncWithSong();
  const bool styles = SetupStyles();
  m_document->SetTracksReady(synced && styles ? m_document->SetUpAccompTracks() : 0);
  RefreshPartButtons();
  return true;
}

// m_songLack holds the text id of a missing style list or named track. It stays 0 when the melody
// or the seed chord is what fails.
bool CAutoAccompView::SyncWithSong() {
  CEditor& editor = m_document->GetEditor();
  m_songLack = 0;
  if (!m_document->BuildStyleFileList()) {
    m_songLack = kNeedsStylesText;
    return false;
  }
  if (!m_document->CheckChModify() && m_document->IsPlaying()) editor.Stop();
  if (!editor.HasNamedUserTrack()) {
    m_songLack = kNeedsNamedTrackText;
    return false;
  }
  tagMPID melodyMarker{};
  editor.ScanMasterBlock(&melodyMarker);
  if (!editor.HasMelody()) editor.FindMelodyTrack();
  // A selection that passes is kept; otherwise blocks are selected by channel, and if those fail
  // too the selection is cleared.
  if (!editor.CheckMelody() && editor.SelectMelodyByChannel() && !editor.CheckMelody()) editor.ClearSelection();
  if (!CheckMelody()) return false;
  // The seed needs the melody chosen and the key known: it follows them.
  m_document->DetectSongKey();
  // With chords present m_seed is left as it is, so a seed written by an earlier refresh can still
  // be found by LayStyle.
  if (!editor.HasChords()) {
    m_seed = WriteKeyChordSeed(*m_document);
    if (!m_seed) return false;
  }
  return true;
}

// The order matters: the meter is updated before the default style is asked for by meter, and the
// genre is selected before FillStyles, ahead of picking the style. No default style for the meter
// is not a failure.
bool CAutoAccompView::SetupStyles() {
  if (!FillGenres()) return false;
  CEditor& editor = m_document->GetEditor();
  editor.UpdateSongMeter();
  StyleTables& tables = editor.GetStyleTables();
  tables.LoadDefaultStyles(StyleTablePath());
  const StyleListEntry* entry = tables.FindByFile(tables.GetDefaultStyle(editor.GetSongMeter()));
  if (!entry) return true;
  CAaDocSettings& settings = m_document->EditSettings();
  settings.genre = entry->folder;
  settings.style = entry->styleName;
  SelectGenre(settings.genre);
  if (!FillStyles()) return false;
  SelectStyle(settings.style);
  return true;
}

// Stores the answer in m_melodyReady and updates the buttons at once, so callers use it for that
// effect as well as for the result.
bool CAutoAccompView::CheckMelody() {
  m_melodyReady = m_document && m_document->GetEditor().CheckMelody();
  UpdateButtons();
  return m_melodyReady;
}

} // namespace arranger
