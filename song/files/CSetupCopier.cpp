/*
 * Transfers events between tracks in two stages: matching events are first gathered from all
 * blocks of the source into a list that owns them, as copies or by removal, and AppendSorted then
 * puts that list into one block of the target. Where the target's own events of the kind are
 * replaced, they are removed before the append, as the removal would otherwise take the new ones
 * too.
 */
#include "song/files/CSetupCopier.h"

#include "song/EventKinds.h"

#include <algorithm>
#include <cstring>

namespace songfiles {

using namespace song;

namespace {

using EventVec = std::vector<std::unique_ptr<CSongEvent>>;

// Throws instead of returning null, so a gathered list holds only complete events.
std::unique_ptr<CSongEvent> CopyOf(const CSongEvent& e) {
  auto copy = NewSongEvent();
  if (!copy || !copy->SetData(e.Data(), true)) throw std::bad_alloc();
  return copy;
}

// Copies the events of every block of `source` that `keep` accepts.
template <class Keep>
EventVec CopyEvents(const CTrack& source, Keep keep) {
  EventVec out;
  for (Position b = source.Blocks().GetHeadPosition(); b; b = b->next) {
    const CBlock* block = source.Blocks().GetAt(b);
    for (Position p = block->Events().GetHeadPosition(); p; p = p->next)
      if (keep(*block->Events().GetAt(p))) out.push_back(CopyOf(*block->Events().GetAt(p)));
  }
  return out;
}

// Takes out of every block of `track` the events that `take` accepts (with `firstOnly`, at
// most one per block) and returns them.
template <class Take>
EventVec TakeEvents(CTrack& track, Take take, bool firstOnly) {
  EventVec out;
  for (Position b = track.Blocks().GetHeadPosition(); b; b = b->next) {
    CBlock* block = track.Blocks().GetAt(b);
    for (Position p = block->Events().GetHeadPosition(); p;) {
      // The successor is read first, because RemoveAt takes p out of the list.
      const Position next = p->next;
      if (take(block->Events().GetAt(p)->Data())) {
        out.push_back(block->Events().RemoveAt(p));
        // Leaves only the inner loop, so the next block can still give up one event.
        if (firstOnly) break;
      }
      p = next;
    }
  }
  return out;
}

} // namespace

bool CSetupCopier::IsLyricMarker(const SongEventData& e) {
  // The size test also bounds the reads below, which go no further than byte 5.
  if (e.type != MPMETA || e.longSize < 8 || e.longData[0] != 0x07) return false;
  const char* text = reinterpret_cast<const char*>(e.longData + 1);
  if (std::memcmp(text, "$Lyrc", 5) == 0) return true;
  // strchr also finds the terminating zero of its string, so a zero byte after the ampersand has
  // to be ruled out separately.
  return text[0] == '&' && std::strchr("mfcspwx", text[1]) && text[1] != 0;
}

bool CSetupCopier::AppendSorted(CTrack& target, EventVec events) {
  if (target.Blocks().IsEmpty()) return false;
  CBlock* block = target.Blocks().GetAt(target.Blocks().GetHeadPosition());
  // A link block's events live in its target block.
  if (block->IsLink() && block->Document()) {
    const Position track = block->Info().linkTrack;
    if (CBlock* linked = block->Document()->GetBlock(track, block->Info().linkBlock)) block = linked;
  }
  // Still a link here means that the target block could not be resolved, so nothing is added.
  if (block->IsLink()) return false;
  // New events go in at the tail and the sort is stable, so at equal times they follow the
  // existing ones: 0 and 10 joined by a new 0 become old 0, new 0, 10.
  for (auto& e : events) block->Events().AddTail(std::move(e));
  EventVec all;
  auto& list = block->Events();
  while (!list.IsEmpty()) all.push_back(list.RemoveAt(list.GetHeadPosition()));
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a->Data().time < b->Data().time; });
  for (auto& e : all) list.AddTail(std::move(e));
  if (!list.IsEmpty()) {
    // After the sort the tail has the latest time. The end is only ever raised: with an end of
    // 480, a last event at 600 moves it to 600, and one at 300 leaves it.
    const std::int32_t last = list.GetAt(list.GetTailPosition())->Data().time;
    if (block->Info().end < last) block->SetEnd(last);
  }
  return true;
}

bool CSetupCopier::CopySetupEvents(const CTrack& source, CTrack& target) {
  // The length of measure 1 in ticks. The comparison below includes it, so with a length of 1920
  // an event at exactly 1920 is still copied.
  const std::int32_t firstMeasure =
      m_doc.MeasureToTick({2, 1, 0}) - m_doc.MeasureToTick({1, 1, 0});
  return AppendSorted(target, CopyEvents(source, [&](const CSongEvent& e) {
                        const SongEventData& d = e.Data();
                        return d.time <= firstMeasure && d.type != MPSYS_EX1 && d.type != MPMETA;
                      }));
}

bool CSetupCopier::ReplaceSysExEvents(const CTrack& source, CTrack& target) {
  const auto isSysEx = [](const SongEventData& d) {
    return d.type == MPSYS_EX1 || d.type == MPSYS_EX2;
  };
  // Copied before the target is touched, so running out of memory while copying leaves the
  // target's events in place.
  EventVec copies = CopyEvents(source, [&](const CSongEvent& e) { return isSysEx(e.Data()); });
  TakeEvents(target, isSysEx, false);
  return AppendSorted(target, std::move(copies));
}

bool CSetupCopier::MoveTempoEvents(CTrack& source, CTrack& target, std::uint32_t tempoMask) {
  if (!(tempoMask & 1)) return true;
  // Runs even when the source has no tempo events, in which case the target ends up with none.
  TakeEvents(target, IsTempoEvent, false);
  return AppendSorted(target, TakeEvents(source, IsTempoEvent, false));
}

bool CSetupCopier::MoveLyricMarkers(CTrack& source, CTrack& target) {
  EventVec taken = TakeEvents(source, IsLyricMarker, true);
  // Unlike the tempo move, an empty result leaves the target's own markers alone.
  if (taken.empty()) return true;
  TakeEvents(target, IsLyricMarker, true);
  return AppendSorted(target, std::move(taken));
}

std::int32_t CopySetupInformation(CVelmoDoc& doc, std::int32_t first, std::int32_t destination,
                                  std::int32_t count) {
  CSetupCopier copier(doc);
  // With first 2, destination 10 and count 3, the pairs are 2 to 10, 3 to 11 and 4 to 12, and 5 is
  // returned even if some tracks are missing.
  for (std::int32_t i = first; i < first + count; ++i) {
    CTrack* from = doc.GetTrack(doc.FindTrackPosition(i));
    CTrack* to = doc.GetTrack(doc.FindTrackPosition(destination + (i - first)));
    if (from && to) copier.CopySetupEvents(*from, *to);
  }
  return first + count;
}

} // namespace songfiles
