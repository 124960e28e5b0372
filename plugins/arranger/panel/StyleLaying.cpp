/*
 * Covers a song with blocks made from sections of the loaded style and clears older blocks out of
 * the way. Names built from scenes or from blocks already laid are turned into a section index,
 * and LaySection loads that section into a block and hands it to the document. The document's
 * block list links the steps: LayIntro and LayEnding search it for a block that starts or ends
 * exactly at the given measure, so the blocks in between must be laid first. ClearRange, LayScenes
 * and RemoveBlocksInRange open no edit step themselves.
 */
#include "plugins/arranger/panel/StyleLaying.h"

#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/styles/CStyleBlk.h"
#include "plugins/arranger/styles/CStyleFile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace arranger {

namespace {

/// The names as made for two mains, and what the four-main and two-main layouts call them.
struct Translation {
  std::string_view name, fourMain, twoMain;
};
// Only the first column is searched, and a result is not looked up again: in a four-main style
// "Main A" becomes "Main B" and stays so, although "Main B" has a row of its own that leads to
// "Main C".
constexpr std::array<Translation, 10> kTranslations{{
    {"Main A", "Main B", "Main A"},
    {"Fill In AA", "Fill In BB", "Fill In BA"},
    {"Fill In AB", "Fill In CC", "Fill In AB"},
    {"Intro A", "Intro B", "Intro A"},
    {"Ending A", "Ending B", "Ending A"},
    {"Main B", "Main C", "Main B"},
    {"Fill In BA", "Fill In BB", "Fill In BA"},
    {"Fill In BB", "Fill In CC", "Fill In AB"},
    {"Intro B", "Intro B", "Intro A"},
    {"Ending B", "Ending B", "Ending A"},
}};

constexpr const wchar_t* kPreparationStep = L"Style block preparation";

/// A main section of the scene's main-section number: B for any number but -1 and 0.
bool IsMainB(int mainSection) { return mainSection != -1 && mainSection != 0; }

// Signed 64-bit times let the range code subtract freely and use -1 as a mark; unsigned ticks
// would wrap below zero.
std::int64_t Start(const CStyleBlk& block) { return static_cast<std::int64_t>(block.GetTimeTop()); }
std::int64_t End(const CStyleBlk& block) { return static_cast<std::int64_t>(block.GetTimeEnd()); }

/// The shown blocks of the list now, in list order.
std::vector<CStyleBlk*> ShownBlocks(const StyleBlockList& list) {
  // The result is a copy, so callers can remove, split or add blocks while they walk it. Blocks
  // laid later are not in it, which is why PrepareFromBlocks and ClearRange take it a second time.
  std::vector<CStyleBlk*> blocks;
  for (int i = 0; i < list.Size(); ++i)
    if (CStyleBlk* block = list.At(i); block->IsShown()) blocks.push_back(block);
  return blocks;
}

/// Holds an edit step for its lifetime, when it could be opened.
class EditStep {
 public:
  EditStep(CAutoAccompDocument& document, const wchar_t* name)
      : m_document(document), m_open(document.BeginEdit(name) != FALSE) {}
  ~EditStep() {
    // EndEdit pairs only with a BeginEdit that succeeded. Early returns in LayIntro and LayEnding
    // rely on this to close the step.
    if (m_open) m_document.EndEdit();
  }
  // A copy would call EndEdit a second time for the same step.
  EditStep(const EditStep&) = delete;
  EditStep& operator=(const EditStep&) = delete;
  bool IsOpen() const { return m_open; }

 private:
  CAutoAccompDocument& m_document;
  bool m_open;
};

} // namespace

std::string TranslateSection(const std::string& name, int layout) {
  if (layout != kLayoutFourMain && layout != kLayoutTwoMain) return name;
  for (const Translation& t : kTranslations)
    if (t.name == name) return std::string(layout == kLayoutFourMain ? t.fourMain : t.twoMain);
  // A name without a row, such as "Main C", is looked up as it stands.
  return name;
}

StyleLaying::StyleLaying(CAutoAccompDocument& document, CAaBase* chordLookup)
    : m_document(document), m_chordLookup(chordLookup) {}

std::int64_t StyleLaying::MeasureTime(std::int32_t measure) const {
  return m_document.GetEditor().MeasToTime({measure, 1, 0});
}

int StyleLaying::FindSectionNamed(const std::string& name) const {
  const CStyleFile* file = m_document.GetEditor().GetStyleFile();
  // Without a style file the answer is 0, which reads like a found section, so LayIntro and
  // LayEnding check the file before they search.
  if (!file) return 0;
  for (int i = 0; i < file->GetSectionCount(); ++i)
    if (file->GetSectionName(i) == name) return i;
  return file->GetSectionCount();
}

int StyleLaying::FindSection(const std::string& name) const {
  const CStyleFile* file = m_document.GetEditor().GetStyleFile();
  return FindSectionNamed(file ? TranslateSection(name, file->GetLayout()) : name);
}

std::int32_t StyleLaying::SectionMeasures(int index) const {
  const CStyleFile* file = m_document.GetEditor().GetStyleFile();
  if (!file) return 0;
  const std::uint64_t resolution = m_document.GetEditor().GetTimeBase();
  // Ticks in one measure of the style's meter: 6/8 at 480 ticks per quarter gives 6 * 480 * 4 =
  // 11520, shifted right by 3 = 1440. The shift is capped at 63 because shifting a 64-bit value
  // further is undefined.
  const std::uint64_t measure = (std::uint64_t{file->GetNumerator()} * resolution * 4) >>
                                std::min<int>(file->GetDenominatorExponent(), 63);
  // A part measure at the end of the section is dropped by the division. A zero measure would
  // divide by zero, so it counts as no measures.
  return measure == 0 ? 0 : static_cast<std::int32_t>(file->GetSectionClock(index) / measure);
}

std::unique_ptr<CStyleBlk> StyleLaying::LoadBlock(int index, std::int64_t from, std::int64_t to,
                                                  double volumeFactor) const {
  CEditor& editor = m_document.GetEditor();
  DWORD tracks[16], ports[16];
  for (DWORD channel = 0; channel < 16; ++channel) {
    tracks[channel] = editor.GetChTrk(channel);
    ports[channel] = editor.GetChPort(channel);
  }
  auto block = m_document.NewStyle();
  block->SetTime(static_cast<unsigned long>(from), static_cast<unsigned long>(to));
  block->LoadSection(editor.GetStyleFile(), index, static_cast<DWORD>(from), static_cast<DWORD>(to),
                     editor.GetTimeBase(), tracks, ports, volumeFactor);
  block->SetChordLookup(m_chordLookup);
  return block;
}

CStyleBlk* StyleLaying::LaySection(int index, std::int64_t from, std::int64_t to, const PartMutes& mutes) {
  auto block = LoadBlock(index, from, to, m_document.GetSettings().volumeFactor);
  block->SetMute(mutes.data());
  block->SetShown(true);
  // Taken before the move, because the document owns the block afterwards; the caller gets a plain
  // pointer, or null when the document did not add the block.
  CStyleBlk* laid = block.get();
  return m_document.AddStyle(static_cast<DWORD>(from), std::move(block)) >= 0 ? laid : nullptr;
}

CStyleBlk* StyleLaying::LayFirstMain(std::int64_t from, std::int64_t to) {
  const CStyleFile* style = m_document.GetEditor().GetStyleFile();
  if (!style) return nullptr;
  // The index comes straight from the style's own names, so no translation by layout is involved.
  for (int i = 0; i < style->GetSectionCount(); ++i)
    if (style->GetSectionName(i).find("Main") != std::string::npos) {
      if (!m_document.BeginEdit(L"Style Block")) return nullptr;
      CStyleBlk* laid = LaySection(i, from, to, kAllParts);
      m_document.EndEdit();
      return laid;
    }
  return nullptr;
}

bool StyleLaying::PrepareFromBlocks(std::int64_t a, std::int64_t b) {
  const auto overlaps = [&](const CStyleBlk& block) {
    const std::int64_t start = Start(block), end = End(block);
    return (start >= a && end <= b) || (start < a && end > a) || (start < b && end > b);
  };
  std::vector<CStyleBlk*> blocks = ShownBlocks(m_document.GetStyles());
  if (std::none_of(blocks.begin(), blocks.end(), [&](const CStyleBlk* block) { return overlaps(*block); })) {
    LayFirstMain(a, b);
    return true;
  }
  // Blocks reaching past either end are cut back to the range (or go, when nothing is left).
  const auto edit = [&](auto change) {
    if (!m_document.BeginEdit(L"Style Block")) return;
    change();
    m_document.EndEdit();
  };
  for (CStyleBlk* block : blocks) {
    std::int64_t start = Start(*block);
    const std::int64_t end = End(*block);
    // An overhang of a single tick is left alone: with b = 1920 a block ending at 1921 gives 2 and
    // stays, one ending at 1922 gives 3 and is cut. A block that would keep only one tick before b
    // is removed instead.
    if (start < b && end >= b && end - b + 1 > 2) {
      edit([&] {
        if (end - start > end - b + 1)
          m_document.StyleMove(block, static_cast<DWORD>(start), static_cast<DWORD>(b));
        else
          m_document.RemoveAtStyle(block);
      });
      // A removed block must not be read again below.
      if (m_document.GetStyles().Find(block) < 0) continue;
    }
    // Read afresh, since the cut at b may just have moved the end. The left side is then trimmed
    // by the same one-tick tolerance.
    const std::int64_t cutEnd = End(*block);
    if (start <= a && cutEnd > a && a - start + 1 > 2)
      edit([&] {
        if (cutEnd - start > a - start + 1)
          m_document.StyleMove(block, static_cast<DWORD>(a), static_cast<DWORD>(cutEnd));
        else
          m_document.RemoveAtStyle(block);
      });
  }
  // The gaps between the blocks get the first main section.
  blocks = ShownBlocks(m_document.GetStyles());
  // Walks t from a to b, jumping over blocks and filling what lies between. With a = 0, b = 7680
  // and one block over 1920 to 3840, it lays 0 to 1920, skips to 3841, then lays 3840 to 7680.
  std::int64_t t = a;
  while (t < b) {
    const auto holder = std::find_if(blocks.begin(), blocks.end(), [&](const CStyleBlk* block) {
      return Start(*block) <= t && t <= End(*block);
    });
    if (holder != blocks.end()) {
      t = End(**holder) + 1;
      continue;
    }
    std::int64_t next = -1;
    for (const CStyleBlk* block : blocks)
      if (Start(*block) >= t && (next < 0 || Start(*block) < next)) next = Start(*block);
    // After a block t stands one tick past its end, so stepping back makes the new block start
    // exactly where the old one stops.
    const std::int64_t from = t == a ? t : t - 1;
    if (next < 0) {
      if (b - t > 2) LayFirstMain(from, b);
      break;
    }
    if (next - t > 2 && std::min(next, b) > t) LayFirstMain(from, std::min(next, b));
    // One tick into the next block, so that the holder search finds it on the next round.
    t = next + 1;
  }
  return false;
}

void StyleLaying::ClearRange(std::int64_t t0, std::int64_t t1) {
  StyleBlockList& list = m_document.GetStyles();
  // Splitting at the middle gives each half one end inside the range, which the trimming below
  // needs. For a range of 1920 to 3840, a block over 0 to 7680 splits at 2880 and is trimmed to 0
  // to 1920 and 3840 to 7680.
  for (CStyleBlk* block : ShownBlocks(list))
    if (Start(*block) < t0 && End(*block) > t1) m_document.DivideStyle(block, static_cast<DWORD>(t0 + (t1 - t0) / 2));
  const auto within = [&](std::int64_t time) { return time >= t0 && time <= t1; };
  for (CStyleBlk* block : ShownBlocks(list)) {
    std::int64_t start = Start(*block), end = End(*block);
    // Blocks that merely touch the range, ending at t0 or starting at t1, get past this test but
    // match none of the trims below, so they keep their length.
    if (!within(start) && !within(end)) continue;
    if (start >= t0 && end <= t1) {
      m_document.RemoveAtStyle(block);
      continue;
    }
    if (start < t1 && end > t1) {
      if (end - start > t1 - start) {
        m_document.StyleMove(block, static_cast<DWORD>(t1), static_cast<DWORD>(end));
        start = t1;
      } else {
        m_document.RemoveAtStyle(block);
        continue;
      }
    }
    if (start < t0 && end > t0) {
      if (end - start > end - t0)
        m_document.StyleMove(block, static_cast<DWORD>(start), static_cast<DWORD>(t0));
      else
        m_document.RemoveAtStyle(block);
    }
  }
}

std::int32_t StyleLaying::LayScenes(const SceneList& scenes) {
  if (scenes.empty()) return -1;
  const auto first = static_cast<std::int32_t>(scenes.front()->startMeasure);
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const CAaSceneItem& scene = *scenes[i];
    // An empty scene lays nothing, but it still counts as the following scene when the one before
    // it picks its fill.
    if (scene.startMeasure == scene.endMeasure) continue;
    const auto start = static_cast<std::int32_t>(scene.startMeasure);
    auto end = static_cast<std::int32_t>(scene.endMeasure);
    const bool fill = scene.fillMark == 1;
    const bool last = i + 1 == scenes.size();
    const std::string main = IsMainB(scene.mainSection) ? "Main B" : "Main A";
    if (last && fill && end - start == 1) {
      // A closing one-measure scene plays its main section, drums only, and no fill.
      LaySection(FindSection(main), MeasureTime(start), MeasureTime(start + 1), kRhythmOnly);
      continue;
    }
    // The fill takes the scene's last measure. A scene from 5 to 9 in main A, followed by one in
    // main B, gets "Main A" over measures 5 to 7 and "Fill In AB" in measure 8.
    if (fill) --end;
    const std::int64_t from = MeasureTime(start), to = MeasureTime(end);
    // A one-measure scene with a fill has no room left for its main section and plays the fill
    // alone.
    if (end > start || !fill) LaySection(FindSection(main), from, to, kAllParts);
    if (!fill) continue;
    // The fill leads towards the next scene's main; after the last scene, or before one numbered
    // -1, it leads to A.
    int next = last ? 0 : scenes[i + 1]->mainSection;
    if (next == -1) next = 0;
    const std::string name = std::string(IsMainB(scene.mainSection) ? "Fill In B" : "Fill In A") + (next != 0 ? "B" : "A");
    LaySection(FindSection(name), to, MeasureTime(end + 1), scene.mainSection == -1 ? kRhythmOnly : kAllParts);
  }
  return first;
}

std::string StyleLaying::BlockLetter(const CStyleBlk& block, bool intro) const {
  const std::string& name = block.GetSectionName();
  if (name.empty()) return {};
  const CStyleFile* file = m_document.GetEditor().GetStyleFile();
  // In a style with four mains the intro and ending are the B ones, whatever the block's own
  // letter.
  if (file && file->CountMainSections() == 4) return "B";
  // A fill's name carries two letters, from and to. For "Fill In AB" an intro takes "A", the main
  // the fill starts from, and an ending takes "B", the one it leads to.
  if (intro && name.find("Fill") != std::string::npos && name.size() >= 2) return name.substr(name.size() - 2, 1);
  return name.substr(name.size() - 1);
}

void StyleLaying::LayLeadIn(std::int64_t t, const PartMutes& mutes, const std::string& name, std::int32_t first) {
  // Editor times count from the song's start.
  constexpr std::int64_t songStart = 0;
  if (songStart >= t || first <= 1) return;
  RemoveBlocksInRange(songStart, t, false);
  // The block's own section name: as it stands in a four-main style, translated otherwise.
  const CStyleFile* file = m_document.GetEditor().GetStyleFile();
  const int index = file && file->GetLayout() == kLayoutFourMain ? FindSectionNamed(name) : FindSection(name);
  // The lead-in's last measure plays the section that follows `index` in the style file. With
  // `first` = 5, `index` covers measures 1 to 3 and `index + 1` covers measure 4; when there is no
  // room before that last measure, `index + 1` plays alone.
  const std::int64_t m = MeasureTime(first - 1);
  if (songStart < m) {
    LaySection(index, songStart, m, mutes);
    LaySection(index + 1, m, t, mutes);
  } else {
    LaySection(index + 1, songStart, t, mutes);
  }
}

void StyleLaying::LayIntro(int choice, std::int32_t first) {
  const CStyleFile* file = m_document.GetEditor().GetStyleFile();
  if (!file || choice == kChoiceOff || first <= 1) return;
  const std::int64_t t = MeasureTime(first);
  std::vector<CStyleBlk*> starting;
  for (CStyleBlk* block : ShownBlocks(m_document.GetStyles()))
    if (Start(*block) == t) starting.push_back(block);
  if (starting.empty()) return;
  EditStep step(m_document, kPreparationStep);
  if (!step.IsOpen()) return;
  if (choice == kChoiceOn) {
    // Each round clears what the round before laid, so the last starting block decides the
    // lead-in. The starting blocks survive, because removal walking forwards leaves out blocks
    // that begin at t.
    for (CStyleBlk* block : starting) LayLeadIn(t, kAllParts, block->GetSectionName(), first);
    return;
  }
  const std::string letter = BlockLetter(*starting.front(), true);
  if (letter.empty()) return;
  const int index = FindSection("Intro " + letter);
  if (index >= file->GetSectionCount()) return;
  const std::int64_t length = file->GetSectionClock(index);
  // The intro section is longer than the time before the melody, so a rhythm-only lead-in stands
  // in for it.
  if (t < length) {
    LayLeadIn(t, kRhythmOnly, starting.front()->GetSectionName(), first);
    return;
  }
  // The intro begins no earlier than measure 2: with `first` = 5 and a four-measure intro, 5 - 4 =
  // 1 is raised to 2 and it runs over measures 2 to 4. With `first` = 2, s equals t and nothing is
  // laid.
  const std::int32_t m = std::max(first - SectionMeasures(index), 2);
  const std::int64_t s = MeasureTime(m);
  if (s >= t) return;
  RemoveBlocksInRange(s, t, false);
  LaySection(index, s, t, kRhythmOnly);
}

void StyleLaying::LayEnding(int choice, std::uint32_t endMeasure) {
  const CStyleFile* file = m_document.GetEditor().GetStyleFile();
  if (!file || choice == kChoiceOff) return;
  const auto measure = static_cast<std::int32_t>(endMeasure);
  const std::int64_t te = MeasureTime(measure);
  const std::vector<CStyleBlk*> blocks = ShownBlocks(m_document.GetStyles());
  // Searched from the back, so of several blocks ending at this time the last in the list gives
  // the letter.
  const auto last = std::find_if(blocks.rbegin(), blocks.rend(), [&](const CStyleBlk* b) { return End(*b) == te; });
  if (last == blocks.rend()) return;
  const std::string letter = BlockLetter(**last, false);
  if (letter.empty()) return;
  const int index = FindSection("Ending " + letter);
  if (index >= file->GetSectionCount()) return;
  const std::int64_t e = MeasureTime(SectionMeasures(index) + measure);
  EditStep step(m_document, kPreparationStep);
  if (!step.IsOpen()) return;
  // Walking backwards keeps the block that ends exactly at te, the one the ending follows.
  RemoveBlocksInRange(te, e, true);
  LaySection(index, te, e, choice == kChoiceOn ? kAllParts : kRhythmOnly);
}

void StyleLaying::RemoveBlocksInRange(std::int64_t from, std::int64_t to, bool backwards) {
  std::vector<CStyleBlk*> blocks = ShownBlocks(m_document.GetStyles());
  if (backwards) std::reverse(blocks.begin(), blocks.end());
  for (CStyleBlk* block : blocks) {
    const std::int64_t start = Start(*block), end = End(*block);
    // A block lying over the whole range may have neither end inside it, so it needs a test of its
    // own.
    const bool covers = start <= from && end >= to;
    // The two directions differ at `from`: forwards, a block that ends exactly there is removed as
    // well; backwards, it stays.
    const bool touches = backwards ? (start >= from && start <= to) || (end > from && end <= to)
                                   : (start >= from && start < to) || (end >= from && end < to);
    if (touches || covers) m_document.RemoveAtStyle(block);
  }
}

} // namespace arranger
