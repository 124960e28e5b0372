/*
 * Writes the chosen chords of the spans into the editor's master block as chord events.
 * ChordsOfSpans turns timeline positions into song ticks, sorts the chords and drops repeats;
 * WriteChords first looks for chords already in the range, then inserts the new ones and removes
 * the seed. It returns the number written, and 0 when it left things as they were or took its
 * insertions back.
 */
#include "plugins/arranger/analysis/ChordWriter.h"

#include "plugins/arranger/analysis/CAaChdDetector.h"
#include "plugins/arranger/editor/CEditor.h"
#include "plugins/arranger/editor/ChordEvent.h"

#include <algorithm>

namespace arranger {

std::int64_t TickOfPosition(CEditor& editor, const CAaFrac& position) {
  const std::uint32_t measure = position.ToInt();
  const std::int64_t start = editor.MeasToTime({static_cast<std::int32_t>(measure), 1, 0});
  if (position.IsInteger()) return start;
  _EDT_MEASINFO info;
  editor.GetMeasInfo(measure, &info);
  // With a measure of 1920 ticks, position 11/2 lies 1920 * 1 / 2 = 960 ticks after the start of
  // measure 5.
  return start + std::int64_t{info.measureLength} * position.Mod1() / position.GetDenominator();
}

std::vector<ChordToWrite> ChordsOfSpans(CEditor& editor, const std::vector<CAaChdSpan*>& spans) {
  std::vector<ChordToWrite> chords;
  for (const CAaChdSpan* span : spans) {
    if (!span->chosen) continue;
    const CAaFrac length = span->chosen->ChordLength();
    CAaFrac at = span->start;
    for (const CAaChdSymbol& chord : span->chosen->chords) {
      chords.push_back({TickOfPosition(editor, at), chord.rootByte, chord.type});
      // The chords of a span follow each other at equal distances: a span starting at 5 with chord
      // length 1/2 puts its second chord at 11/2.
      at.Add(length);
    }
  }
  // Sorting has to come before the repeats are dropped, because only neighbours are compared.
  // Chords on the same tick keep the order of their spans.
  std::stable_sort(chords.begin(), chords.end(),
                   [](const ChordToWrite& a, const ChordToWrite& b) { return a.tick < b.tick; });
  std::vector<ChordToWrite> unique;
  // A chord equal to the one before it is left out and the earlier one stays in force, so A A B A
  // becomes A B A.
  for (const ChordToWrite& c : chords)
    if (unique.empty() || unique.back().rootByte != c.rootByte || unique.back().type != c.type)
      unique.push_back(c);
  return unique;
}

int WriteChords(CEditor& editor, const std::vector<CAaChdSpan*>& spans, std::int64_t startTick,
                std::int64_t endTick, DWORD seedEventId) {
  DWORD track = 0, block = 0;
  _MPBLOCKINFO master{};
  if (!editor.GetMasterBlock(&track, &block, &master)) return 0;
  // User chords in the melody range stay; only the key chord seed makes way.
  bool seedFound = false;
  bool userChords = false;
  editor.ForEachEvent(track, block, MPEVENT_LONG_MASK, [&](DWORD eventId, const tagMPEVENT& event) {
    // Event times count from the start of the block, while the range is in song ticks; the
    // insertion below subtracts rtStart again. endTick itself is outside the range.
    const std::int64_t time = event.rtTime + master.rtStart;
    if (event.eStatus == MPMETA && IsChordEventData(event.pData, event.dwSize) && time >= startTick &&
        time < endTick) {
      if (eventId == seedEventId) seedFound = true;
      else userChords = true;
    }
    return true;
  });
  if (userChords) return 0;
  const std::vector<ChordToWrite> chords = ChordsOfSpans(editor, spans);
  // Leaving here keeps the seed in place when there is nothing to put in its stead.
  if (chords.empty()) return 0;
  // All or nothing: the chords go in first; when one cannot be inserted, or the seed cannot be
  // removed, the chords already inserted are taken out again.
  std::vector<DWORD> inserted;
  bool failed = false;
  for (const ChordToWrite& chord : chords) {
    auto data = ChordEventData(chord.rootByte, chord.type);
    DWORD id = 0;
    if (!editor.InsertEvnt(track, block, &id, ChordMetaEvent(chord.tick - master.rtStart, data))) {
      failed = true;
      break;
    }
    inserted.push_back(id);
  }
  // The seed goes last, so a failed insertion never costs it; a seed not found in the range is no
  // failure.
  if (!failed && seedFound) failed = !editor.DeleteEvnt(track, block, seedEventId);
  if (failed) {
    for (DWORD id : inserted) editor.DeleteEvnt(track, block, id);
    return 0;
  }
  const int written = static_cast<int>(inserted.size());
  return written;
}

} // namespace arranger
