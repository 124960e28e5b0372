/*
 * Turns the selected melody into chosen chords in stages, leaving each result in an owned member
 * that later stages read. Scenes and keys have two possible makers, one reading the song and one
 * running the structure analysis, and both fill the same member. The stages up to chord detection
 * do nothing while their result still holds. That check compares the options with m_last, so
 * CopyInfomation belongs after the last stage: run earlier, it would hide an option change from
 * the stages still to come. DoKeyKadra goes before DoSceneKadra, which reuses its analysis.
 */
#include "plugins/arranger/analysis/CAaEngine.h"

#include "plugins/arranger/editor/CEditor.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace arranger {

// The assigner and detector go first because they were built on raw pointers into the notes, keys,
// scenes and score. The note detector likewise goes before the rhythm detector whose points it was
// given.
CAaEngine::~CAaEngine() {
  RemoveAsgnPtr();
  RemoveChdDetPtr();
  RemoveChdNoteDetPtr();
  RemoveChdRhythmDetPtr();
  RemoveBlockAnalyzerPtr();
  RemoveScenePtr();
  RemoveKeyPtr();
  RemoveKadraPtr();
}

void CAaEngine::CopyInfomation() {
  if (m_options) m_last = m_options->values;
}

int CAaEngine::CheckScoreEmpty() const {
  const CAaScore* score = GetScorePtr();
  return !score || score->Notes().empty() ? 1 : 0;
}

int CAaEngine::CheckRhythmNoteNG() const {
  return !m_rhythm || m_rhythm->Points().empty() || !m_notes || m_notes->ChordBoxes().empty() ? 1 : 0;
}

// Without an option record Option() answers 0, so the melody then counts as changed on every run.
bool CAaEngine::MelodyStale() const { return Option(AA_INFO::kMelodyUnchanged) == 0 || !m_analyzer; }

// Switching the source from analysis (0) to style blocks (1) forces a read even if the blocks are
// flagged unchanged, because the scenes at hand came from the other source. The answer stays true
// after DoStyleRead has run, until CopyInfomation, and that is how the chord stages learn that the
// scenes are new.
bool CAaEngine::BlocksWanted() const {
  const int last0 = m_last[AA_INFO::kSceneSource];
  return Option(AA_INFO::kSceneSource) == 1 &&
         (MelodyStale() || last0 == 9 || (Option(AA_INFO::kBlocksUnchanged) == 0 && last0 == 1) ||
          last0 == 0 || !m_scenes);
}

bool CAaEngine::KeySignaturesWanted() const {
  const int last2 = m_last[AA_INFO::kKeySource];
  return Option(AA_INFO::kKeySource) == 1 &&
         (MelodyStale() || last2 == 9 || (Option(AA_INFO::kKeysUnchanged) == 0 && last2 == 1) ||
          last2 == 0 || !m_keys);
}

// With source 1 this cannot be true: if BlocksWanted() is false, the melody is current and scenes
// exist, so no term is left to hold. With source 0 a change from 1, or a first run (9), asks for
// the analysis.
bool CAaEngine::SceneAnalysisWanted() const {
  const int last0 = m_last[AA_INFO::kSceneSource];
  return !BlocksWanted() &&
         (MelodyStale() || (Option(AA_INFO::kSceneSource) == 0 && (last0 == 9 || last0 == 1)) || !m_scenes);
}

bool CAaEngine::KeyAnalysisWanted() const {
  const int last2 = m_last[AA_INFO::kKeySource];
  return !KeySignaturesWanted() &&
         (MelodyStale() || (Option(AA_INFO::kKeySource) == 0 && (last2 == 9 || last2 == 1)) || !m_keys);
}

// Keys are left out on purpose of the test: a new key alone keeps the rhythm and the chord tones
// and only makes ChordsStale() true.
bool CAaEngine::ChordTonesStale() const {
  return MelodyStale() || BlocksWanted() || SceneAnalysisWanted() || !m_notes || !m_rhythm;
}

bool CAaEngine::ChordsStale() const {
  return ChordTonesStale() || KeySignaturesWanted() || KeyAnalysisWanted() ||
         Option(AA_INFO::kDetectionMode) != m_last[AA_INFO::kDetectionMode] || !m_detector;
}

// Everything derived from the old melody is dropped before the selection is checked, so a failed
// read leaves no results of the previous melody behind. The new analyzer is built in a local and
// installed only once all entries are read and the score is made.
void CAaEngine::DoReadBlockData() {
  if (!MelodyStale()) return;
  RemoveChdDetPtr();
  RemoveChdNoteDetPtr();
  RemoveChdRhythmDetPtr();
  RemoveScenePtr();
  RemoveKeyPtr();
  RemoveKadraPtr();
  RemoveBlockAnalyzerPtr();
  if (!m_editor || !m_editor->GetSongData()) return;
  const auto& selected = m_editor->GetSelBlockList();
  if (selected.empty() || selected.front().trackId == 0 || selected.front().blockId == 0) return;
  SharedSongLock lock(m_editor->GetSongData());
  auto analyzer = std::make_unique<CAaBlockAnalyzer>(m_editor);
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const _SEL_BLOCK_INFO& entry = selected[i];
    // An entry without a track or block, or one that cannot be read, leaves no score.
    if (entry.trackId == 0 || entry.blockId == 0 || !analyzer->ReadBlock(entry.trackId, entry.blockId, i == 0))
      return;
  }
  analyzer->MakeScore();
  m_analyzer = std::move(analyzer);
}

// An empty style block list returns before RemoveScenePtr(), so scenes already present stay.
void CAaEngine::DoStyleRead() {
  if (!BlocksWanted() || !m_editor || !m_analyzer || m_editor->GetStyleBlocks().empty()) return;
  const auto& blocks = m_editor->GetStyleBlocks();
  const CAaScore& score = *m_analyzer->GetScorePtr();
  const std::uint32_t first = score.GetFirstMeasure();
  const std::uint32_t last = score.GetLastMeasure();
  RemoveScenePtr();
  m_scenes = std::make_unique<CAaSceneKadra>();
  // Leaves an empty scene list rather than a null one, and keeps the unsigned size below from
  // wrapping, as it would for first 5 and last 2.
  if (last < first) return;
  // Per measure of the melody, the block that starts in it (the last of several).
  std::vector<int> startingBlock(last - first + 1, -1);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    _EDT_MEAS start;
    m_editor->TimeToMeas(blocks[i].start, &start);
    const auto m = static_cast<std::uint32_t>(start.measure);
    // Only the start measure counts. For a melody in measures 5 to 12, a block running from 1 to 9
    // is ignored although it overlaps.
    if (m >= first && m <= last) startingBlock[m - first] = static_cast<int>(i);
  }
  SceneList& scenes = m_scenes->Scenes();
  for (std::uint32_t m = first; m <= last; ++m) {
    const int index = startingBlock[m - first];
    if (index < 0) continue;
    const StyleBlockSpan& block = blocks[static_cast<std::size_t>(index)];
    _EDT_MEAS end;
    m_editor->TimeToMeas(block.end, &end);
    // Scene ends are exclusive, so an end inside a measure is rounded up: measure 9 beat 1 tick 0
    // gives 9, measure 9 beat 3 gives 10.
    const auto endMeasure = static_cast<std::uint32_t>(end.measure) + (end.beat == 1 && end.tick == 0 ? 0 : 1);
    std::string name = block.sectionName;
    // The unsigned char parameter matters: tolower is undefined for the negative values that plain
    // char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // A fill block makes no scene of its own when one precedes it; it lengthens that scene and
    // marks it as ending in a fill.
    if (name.find("fill") == std::string::npos) {
      scenes.push_back(std::make_unique<CAaSceneItem>(m, endMeasure, 0, 0, -1));
    } else if (!scenes.empty()) {
      scenes.back()->endMeasure = endMeasure;
      scenes.back()->fillMark = 1;
    } else {
      scenes.push_back(std::make_unique<CAaSceneItem>(m, endMeasure, 0, 0, 1));
    }
  }
  // Closes gaps and overlaps alike. With last = 10, scenes 1-4 and 6-9 become 1-6 and 6-11.
  for (std::size_t i = 0; i + 1 < scenes.size(); ++i) scenes[i]->endMeasure = scenes[i + 1]->startMeasure;
  if (!scenes.empty()) scenes.back()->endMeasure = last + 1;
}

// The areas are cut to the melody's measures, which can leave an empty list. DoKeyKadra treats an
// empty list like a missing one and analyses instead, so it has to run after this.
void CAaEngine::DoKeySignatureRead() {
  if (!KeySignaturesWanted()) return;
  RemoveKeyPtr();
  if (!m_analyzer) return;
  KeyAreaList areas = m_analyzer->ReadKeySignatures();
  const CAaScore& score = *m_analyzer->GetScorePtr();
  CAaBlockAnalyzer::TrimKeyAreas(areas, score.GetFirstMeasure(), score.GetLastMeasure());
  m_keys = std::make_unique<CAaKeyKadra>();
  m_keys->TakeOver(areas);
}

// Callers must have checked m_analyzer. The tempos are read before Analyse(), which copies them
// into each library call.
void CAaEngine::MakeKadra() {
  m_analyzer->ReadTempoList();
  m_kadra = std::make_unique<CAaKadraIF2>(m_analyzer->GetScorePtr(), Option(AA_INFO::kMainSections),
                                          &m_analyzer->GetTempoPtrList());
  m_kadra->Analyse();
}

void CAaEngine::DoKeyKadra() {
  if (m_keys && !m_keys->Areas().empty() && !KeyAnalysisWanted()) return;
  RemoveKeyPtr();
  // Dropping the old bridge makes the analysis run afresh; the new one stays in m_kadra for
  // DoSceneKadra.
  RemoveKadraPtr();
  if (!m_analyzer) return;
  MakeKadra();
  const CAaScore& score = *m_analyzer->GetScorePtr();
  const auto& meters = score.Meters();
  // True when the measure begins a meter segment that is one measure long or the last one.
  const auto shortMeterSegment = [&](std::uint32_t measure) {
    for (std::size_t i = 0; i < meters.size(); ++i)
      if (meters[i]->measure == measure)
        return i + 1 == meters.size() || meters[i + 1]->measure == measure + 1;
    return false;
  };
  auto keys = std::make_unique<CAaKeyKadra>();
  KeyAreaList& out = keys->Areas();
  for (const auto& area : m_kadra->KeyAreas()) {
    // Makes the keys begin at measure 1. A first area 3-9 adds 1-3 in the same key, which the next
    // test then extends to 1-9.
    if (out.empty() && area->startMeasure > 1)
      out.push_back(std::make_unique<CAaKeyArea>(1, area->startMeasure, area->tonic, area->minor));
    if (!out.empty() && out.back()->tonic == area->tonic && out.back()->minor == area->minor) {
      out.back()->endMeasure = area->endMeasure;
      continue;
    }
    if (!out.empty()) {
      CAaKeyArea& last = *out.back();
      // A single measure in a short meter segment takes the key that follows. With meter changes
      // at 4 and 5, an area 4-5 before a G area starting at 5 becomes G too, but remains a
      // separate area.
      if (last.endMeasure - last.startMeasure == 1 && last.startMeasure < area->startMeasure &&
          shortMeterSegment(last.startMeasure)) {
        last.tonic = area->tonic;
        last.minor = area->minor;
      }
      if (last.endMeasure < area->startMeasure) last.endMeasure = area->startMeasure;
    }
    out.push_back(std::make_unique<CAaKeyArea>(area->startMeasure, area->endMeasure, area->tonic,
                                               std::min(area->minor, 1), area->flatsFlag));
  }
  m_keys = std::move(keys);
}

void CAaEngine::DoSceneKadra() {
  if (!SceneAnalysisWanted()) return;
  RemoveScenePtr();
  if (!m_analyzer) return;
  // The bridge is missing here when the keys came from key signatures, since DoKeyKadra then
  // returned without making one.
  if (!m_kadra) MakeKadra();
  auto scenes = std::make_unique<CAaSceneKadra>();
  SceneList& out = scenes->Scenes();
  const auto append = [&](std::unique_ptr<CAaSceneItem> scene) {
    // A one-measure fill after a scene of the same main section that already ends in a fill
    // would play two fills in a row: the earlier one is dropped.
    if (!out.empty() && scene->fillMark == 1 && scene->endMeasure - scene->startMeasure == 1 &&
        scene->mainSection == out.back()->mainSection && out.back()->fillMark == 1)
      out.back()->fillMark = -1;
    out.push_back(std::move(scene));
  };
  for (const auto& scene : m_kadra->Scenes()) {
    if (!out.empty() && out.back()->endMeasure < scene->startMeasure) {
      CAaSceneItem& last = *out.back();
      // The gap scene inherits the fill, so the fill still comes last: scene 1-5 with a fill,
      // followed by one at 6, gives 1-5 without and 5-6 with it. The mark must be copied before it
      // is cleared.
      auto gap = std::make_unique<CAaSceneItem>(last.endMeasure, scene->startMeasure, kGapSceneType,
                                                last.mainSection, last.fillMark);
      if (last.fillMark == 1) last.fillMark = -1;
      append(std::move(gap));
    }
    // Appends a copy, so the marks changed here do not alter the bridge's own list.
    append(std::make_unique<CAaSceneItem>(*scene));
  }
  m_scenes = std::move(scenes);
}

// A missing input returns before anything is removed. The note detector holds a pointer to the
// rhythm points, so both are always rebuilt together, rhythm first.
void CAaEngine::DoChdRhythmNoteDetect() {
  if (CheckScoreEmpty() || !m_keys || !m_scenes || !ChordTonesStale()) return;
  RemoveChdDetPtr();
  RemoveChdNoteDetPtr();
  RemoveChdRhythmDetPtr();
  m_rhythm = std::make_unique<CAaChdRhythmDetector>(GetScorePtr(), m_scenes.get());
  m_rhythm->Detect();
  m_notes = std::make_unique<CAaChdNoteDetector>(GetScorePtr(), &m_rhythm->Points());
  m_notes->Detect();
}

// RemoveChdDetPtr() also drops the assigner, which was built on the old detector.
void CAaEngine::DoChdDetect() {
  if (CheckScoreEmpty() || !m_notes || !m_keys || !m_scenes || !ChordsStale()) return;
  RemoveChdDetPtr();
  m_detector = std::make_unique<CAaChdDetector>(GetScorePtr(), &m_notes->ChordBoxes(), m_keys.get(), m_scenes.get());
  m_detector->Detect(std::min(Option(AA_INFO::kDetectionMode), 7));
  m_detector->MakeSpans();
}

// Has no staleness check: each call chooses again from the current detector, and without one no
// assigner remains.
void CAaEngine::DoAutoAssign() {
  RemoveAsgnPtr();
  if (!m_detector) return;
  m_assigner = std::make_unique<CAaAutoAssigner>(m_detector.get());
  if (Option(AA_INFO::kDetectionMode) == 0)
    m_assigner->ChooseByValue();
  else
    m_assigner->ChooseByLevel();
  m_assigner->SelectSpans();
}

int CAaEngine::MessageForKeySignature() const {
  if (!m_keys) return 0;
  if (m_keys->Areas().empty()) return 1;
  if (m_keys->Areas().size() == 1 && m_keys->Areas()[0]->tonic == 0 && m_keys->Areas()[0]->minor == 0) return 2;
  return 0;
}

std::uint32_t CAaEngine::GetStartMeasure() const { return CheckScoreNG() ? 0 : m_analyzer->GetStartMeasure(); }

std::uint32_t CAaEngine::GetEndMeasure() const { return CheckScoreNG() ? 0 : m_analyzer->GetEndMeasure1(); }

// The list stays the engine's property and dies with the detector, so callers must fetch it again
// after a new detection. On 0 the caller's pointer is left untouched.
int CAaEngine::GetCurChdBoxList(SpanList** list) const {
  if (CheckChdDetectNG() || !list) return 0;
  *list = &m_detector->Spans();
  return 1;
}

int CAaEngine::GetScenePtrList(SceneList** list) const {
  if (!m_scenes || !list) return 0;
  *list = &m_scenes->Scenes();
  return 1;
}

int CAaEngine::GetSelectBoxPtrList(const std::vector<CAaChdSpan*>** list) const {
  if (!m_assigner || !list) return 0;
  *list = &m_assigner->Selected();
  return 1;
}

} // namespace arranger
