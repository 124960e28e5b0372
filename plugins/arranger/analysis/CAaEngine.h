#pragma once
// CAaEngine: every intermediate result of the arrangement analysis of one melody (score, key
// areas, scenes, chord rhythm and tones, chord candidates and the chosen chords), one operation
// per stage and one check per stage. Each stage decides from the option record and the options
// of the last complete run whether its result is stale and must be made again.

#include "plugins/arranger/analysis/CAaAutoAssigner.h"
#include "plugins/arranger/analysis/CAaBlockAnalyzer.h"
#include "plugins/arranger/analysis/CAaChdDetector.h"
#include "plugins/arranger/analysis/CAaKadraIF2.h"
#include "plugins/arranger/analysis/ChordRhythm.h"

#include <array>
#include <cstdint>
#include <memory>

namespace arranger {

class CEditor;

/// The arranger's option record; 9 means "not set" in the engine's copies.
struct AA_INFO {
  enum Index {
    kSceneSource = 0,     ///< 1 scenes from the style blocks, 0 from the analysis
    kBlocksUnchanged = 1,
    kKeySource = 2,       ///< 1 key from the key signatures, 0 from the analysis
    kKeysUnchanged = 3,
    kReserved = 4,
    kMelodyUnchanged = 5,
    kDetectionMode = 6,   ///< 0 to 7 (above 7 runs 7)
    kMainSections = 7,
  };
  std::array<std::int32_t, 8> values{0, 0, 0, 0, 0, 0, 0, 2};
};

class CAaEngine : public CObject {
 public:
  CAaEngine() { InitInfomation(); }
  CAaEngine(CEditor* editor, AA_INFO* options) : m_editor(editor), m_options(options) { InitInfomation(); }
  ~CAaEngine() override;

  CEditor* GetEditorPtr() const { return m_editor; }
  CAaBlockAnalyzer* GetBlockAnalyzerPtr() const { return m_analyzer.get(); }
  CAaScore* GetScorePtr() const { return m_analyzer ? m_analyzer->GetScorePtr() : nullptr; }
  CAaChdRhythmDetector* GetChdRhythmDetPtr() const { return m_rhythm.get(); }
  CAaChdNoteDetector* GetChdNoteDetPtr() const { return m_notes.get(); }
  CAaChdDetector* GetChdDetPtr() const { return m_detector.get(); }
  CAaSceneKadra* GetScenePtr() const { return m_scenes.get(); }
  CAaKeyKadra* GetKeyPtr() const { return m_keys.get(); }
  CAaKadraIF2* GetKadraPtr() const { return m_kadra.get(); }
  CAaAutoAssigner* GetAsgnPtr() const { return m_assigner.get(); }
  void SetEditorPtr(CEditor* editor) { m_editor = editor; }
  void SetInfoPtr(AA_INFO* options) { m_options = options; }

  void RemoveChdDetPtr() { m_assigner.reset(); m_detector.reset(); }
  void RemoveChdNoteDetPtr() { m_notes.reset(); }
  void RemoveChdRhythmDetPtr() { m_rhythm.reset(); }
  void RemoveBlockAnalyzerPtr() { m_analyzer.reset(); }
  void RemoveScenePtr() { m_scenes.reset(); }
  void RemoveKeyPtr() { m_keys.reset(); }
  void RemoveKadraPtr() { m_kadra.reset(); }
  void RemoveAsgnPtr() { m_assigner.reset(); }

  /// Sets the last-option values to 9 ("not set").
  void InitInfomation() { m_last.fill(9); }
  /// Copies the option record into the last-option values.
  void CopyInfomation();
  const std::array<std::int32_t, 8>& LastOptions() const { return m_last; }

  int CheckScoreEmpty() const;
  int CheckEditorNG() const { return m_editor ? 0 : 1; }
  int CheckScoreNG() const { return CheckScoreEmpty(); }
  int CheckKeyNG() const { return !m_keys || m_keys->Areas().empty() ? 1 : 0; }
  int CheckSceneNG() const { return !m_scenes || m_scenes->Scenes().empty() ? 1 : 0; }
  int CheckRhythmNoteNG() const;
  int CheckChdDetectNG() const { return m_detector ? 0 : 1; }

  /// Stage 1: reads the selected melody blocks into a score when the melody is stale. [UI thread]
  void DoReadBlockData();
  /// Scenes from the style blocks laid over the song, when they are the scene source.
  /// [job thread]
  void DoStyleRead();
  void DoKeySignatureRead();
  void DoKeyKadra();
  void DoSceneKadra();
  void DoChdRhythmNoteDetect();
  void DoChdDetect();
  void DoAutoAssign();

  /// 0 without a key object, 1 for an empty key list, 2 for one C major area, else 0.
  int MessageForKeySignature() const;
  /// Measure of the first melody event; 0 without a score.
  std::uint32_t GetStartMeasure() const;
  /// Measure holding the end of the last melody event; 0 without a score.
  std::uint32_t GetEndMeasure() const;
  /// The chord detector's span list; 0 without a detector.
  int GetCurChdBoxList(SpanList** list) const;
  int GetScenePtrList(SceneList** list) const;
  /// The assigner's selected spans; 0 without an assigner.
  int GetSelectBoxPtrList(const std::vector<CAaChdSpan*>** list) const;
  void TestFunc() {}

 private:
  std::int32_t Option(int index) const { return m_options ? m_options->values[static_cast<std::size_t>(index)] : 0; }
  bool MelodyStale() const;
  bool BlocksWanted() const;
  bool KeySignaturesWanted() const;
  bool SceneAnalysisWanted() const;
  bool KeyAnalysisWanted() const;
  bool ChordTonesStale() const;
  bool ChordsStale() const;
  /// Makes and runs the analysis bridge (after reading the tempo list).
  void MakeKadra();

  CEditor* m_editor = nullptr;
  std::unique_ptr<CAaBlockAnalyzer> m_analyzer;
  std::unique_ptr<CAaChdRhythmDetector> m_rhythm;
  std::unique_ptr<CAaChdNoteDetector> m_notes;
  std::unique_ptr<CAaChdDetector> m_detector;
  std::unique_ptr<CAaSceneKadra> m_scenes;
  std::unique_ptr<CAaKeyKadra> m_keys;
  std::unique_ptr<CAaKadraIF2> m_kadra;
  std::unique_ptr<CAaAutoAssigner> m_assigner;
  std::array<std::int32_t, 8> m_last{};
  AA_INFO* m_options = nullptr;
};

} // namespace arranger
