/*
 * Copies the blocks that overlap a time range to later places on their own tracks, and proposes
 * such a range for the dialog. RepeatBlocks runs inside one undo step: it gathers the sources with
 * their block records first, then inserts the copies of one source after the other. The body's
 * answer decides whether the step stays, while the result travels out through a captured variable.
 */
#include "views/model/BlockRepeat.h"

#include "song/SongEventData.h"
#include "views/model/BlockEdits.h"
#include "views/model/SelectedBlocks.h"
#include "views/model/UndoStepScope.h"

#include <algorithm>
#include <vector>

namespace views {

namespace {

struct Source {
  song::Position track;
  song::Position block;
  song::SongBlockInfo info;
};

bool Overlaps(const song::SongBlockInfo& info, const RepeatRange& range) {
  return info.end > range.from && info.start < range.to;
}

bool CopyBlockRepeatedly(song::CVelmoDoc& doc, const Source& source, std::int32_t firstStart,
                         const RepeatRange& range) {
  const std::int32_t period = range.to - range.from;
  const song::CBlock* events = doc.ResolveEventBlock(source.track, source.block);
  for (std::int32_t i = 0; i < range.repeats; ++i) {
    song::SongBlockInfo copy = source.info;
    // With the range 0..1920 inserted at 1920, a block 480..960 has firstStart 2400, so its copies
    // lie at 2400..2880 and 4320..4800. The block is copied at full length, also where it reaches
    // beyond the range.
    copy.start = firstStart + i * period;
    copy.end = copy.start + (source.info.end - source.info.start);
    const song::Position block = doc.InsertBlock(source.track, copy, true, 0);
    if (!block) return false;
    // A copied link keeps its target from the source record and needs no events of its own.
    if (copy.kind == song::kBlockKindLink || !events) continue;
    for (song::Position e = events->Events().GetHeadPosition(); e; e = e->next)
      if (!doc.InsertEvent(source.track, block, events->Events().GetAt(e)->Data(), true, 0))
        return false;
  }
  return true;
}

std::vector<Source> CollectSources(const song::CVelmoDoc& doc, const RepeatRange& range, bool selected) {
  std::vector<Source> sources;
  if (selected) {
    for (const SelectedBlock& b : CollectSelectedBlocks(doc, kMidiAndAudioTracks)) {
      Source s{b.track, b.block, {}};
      if (doc.GetBlockInfo(b.track, b.block, s.info) && Overlaps(s.info, range)) sources.push_back(s);
    }
    return sources;
  }
  // The master track's block holds the song's maps, never a part to repeat.
  const song::Position master = doc.GetFirstTrackPosition();
  for (song::Position t = master ? master->next : nullptr; t; t = t->next) {
    for (song::Position b = doc.GetTrack(t)->Blocks().GetHeadPosition(); b; b = b->next) {
      Source s{t, b, {}};
      if (doc.GetBlockInfo(t, b, s.info) && Overlaps(s.info, range)) sources.push_back(s);
    }
  }
  return sources;
}

} // namespace

RepeatResult RepeatBlocks(song::CVelmoDoc& doc, const std::string& label, const RepeatRange& range) {
  // Stays kFailed unless the body gets to the end or finds no source, so a copy that fails midway
  // needs no assignment.
  RepeatResult result = RepeatResult::kFailed;
  RunInUndoStep(doc, label, false, [&] {
    // The copies are collected first: they may overlap the range themselves.
    const std::vector<Source> sources = CollectSources(doc, range, !doc.BlockSelection().empty());
    if (sources.empty()) {
      result = RepeatResult::kNothingFound;
      // False cancels the step, so a search without result leaves no empty undo step behind.
      return false;
    }
    for (const Source& s : sources)
      if (!CopyBlockRepeatedly(doc, s, s.info.start + (range.insert - range.from), range)) return false;
    result = RepeatResult::kDone;
    return true;
  });
  return result;
}

std::uint32_t RepeatMessage(RepeatResult result, bool selection) {
  if (result != RepeatResult::kNothingFound) return 0;
  return selection ? kStrNoSelectedBlockInRange : kStrNoBlockInRange;
}

RepeatRange ProposeRepeatRange(const song::CVelmoDoc& doc, std::int32_t position) {
  RepeatRange range;
  const std::vector<SelectedBlock> selected = CollectSelectedBlocks(doc, kMidiAndAudioTracks);
  if (selected.empty()) {
    range.from = position;
    // From a position inside measure 3 the range runs to the start of measure 4, so it can be
    // shorter than a measure.
    range.to = doc.MeasureToTick({doc.TickToMeasure(position).measure + 1, 1, 0});
  } else {
    // Relies on the collection having the earliest block in front.
    range.from = selected.front().start;
    range.to = range.from;
    for (const SelectedBlock& b : selected) {
      song::SongBlockInfo info;
      if (doc.GetBlockInfo(b.track, b.block, info))
        range.to = std::max(range.to, PaneBlockEnd(doc, b.track, b.block, info));
    }
  }
  range.insert = range.to;
  return range;
}

} // namespace views
