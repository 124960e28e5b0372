#pragma once
// Laying style blocks over the song from a loaded style: clearing a range of older blocks,
// one main section per scene with fills between scenes, the intro before the melody and the
// ending after it.
// Section names are made as if every style had mains A and B; they are translated by the
// style's layout before they are looked up. The intro and the ending each take an edit step
// of their own, opened only when there is one to lay. [UI thread]

#include "player/PlayerContract.h"
#include "plugins/arranger/analysis/KeyScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace arranger {

class CAaBase;
class CAutoAccompDocument;
class CStyleBlk;
class CStyleFile;

/// Channels 0 to 15 muted (1) or sounding (0).
using PartMutes = std::array<int, 16>;
inline constexpr PartMutes kAllParts{};
/// Only the rhythm parts (channels 8 and 9) and channels 0 to 7 sound.
inline constexpr PartMutes kRhythmOnly{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};

/// How the intro or the ending is made, as the document stores the choice.
enum LayingChoice : int { kChoiceOn = 0, kChoiceOff = 1, kChoiceDrums = 2 };

/// `name` translated for a style of `layout` (four-main, two-main; other layouts keep it).
std::string TranslateSection(const std::string& name, int layout);

class StyleLaying {
 public:
  /// Lays from the editor's style file of `document`; blocks read chords through `chordLookup`.
  StyleLaying(CAutoAccompDocument& document, CAaBase* chordLookup);

  /// Removes or trims the shown blocks over [t0, t1]; a block spanning the whole range is
  /// split first, so that both outer parts stay.
  void ClearRange(std::int64_t t0, std::int64_t t1);
  /// One main section per scene, fills where a scene carries the fill mark. Gives the first
  /// scene's start measure, or -1 without scenes.
  std::int32_t LayScenes(const SceneList& scenes);
  /// The intro before measure `first` (the first scene's measure), in its own edit step.
  void LayIntro(int choice, std::int32_t first);
  /// The ending after the block that ends at measure `endMeasure`, in its own edit step.
  void LayEnding(int choice, std::uint32_t endMeasure);
  /// Removes every shown block that touches [from, to) walking forwards, or (from, to] walking
  /// backwards.
  void RemoveBlocksInRange(std::int64_t from, std::int64_t to, bool backwards);

  /// Readies the song's own blocks as the scenes over [a, b]: with no block over the range
  /// the first main section is laid over it (true); otherwise the blocks reaching past either
  /// end are cut back to it and the gaps between them get the first main section (false).
  /// Each change is its own edit step "Style Block".
  bool PrepareFromBlocks(std::int64_t a, std::int64_t b);
  /// The style's first section whose name holds "Main" over [from, to) with all parts; null
  /// when the style has none.
  CStyleBlk* LayFirstMain(std::int64_t from, std::int64_t to);
  /// Lays section `index` over [from, to) with the parts `mutes` lets sound; the block, which
  /// for an index the style lacks holds no pattern.
  CStyleBlk* LaySection(int index, std::int64_t from, std::int64_t to, const PartMutes& mutes);
  /// The index of the first section named `name` after translation; the section count when
  /// none is.
  int FindSection(const std::string& name) const;
  /// As FindSection for the name exactly as given.
  int FindSectionNamed(const std::string& name) const;
  /// Measure `measure`, beat 1, tick 0 as editor ticks.
  std::int64_t MeasureTime(std::int32_t measure) const;

 private:
  /// A block over [from, to) loaded with section `index`, reading chords through the lookup.
  std::unique_ptr<CStyleBlk> LoadBlock(int index, std::int64_t from, std::int64_t to, double volumeFactor) const;
  /// The lead-in before `t`: the section `name` and the style's next one from the song start.
  void LayLeadIn(std::int64_t t, const PartMutes& mutes, const std::string& name, std::int32_t first);
  /// The section's length in measures of the style's meter.
  std::int32_t SectionMeasures(int index) const;
  /// The letter of an intro or ending taken from the block's section name; empty for none.
  std::string BlockLetter(const CStyleBlk& block, bool intro) const;

  CAutoAccompDocument& m_document;
  CAaBase* m_chordLookup;
};

} // namespace arranger
