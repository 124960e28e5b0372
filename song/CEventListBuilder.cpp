/*
 * Turns the repeat and jump marks in the master block into a list of jumps in playing order, which
 * a caller then reads through a cursor. Build finds the song's first measure, gathers the marks,
 * turns them into items with a source and a target tick, rounds both to measure starts and unrolls
 * the items into m_items. The order matters: the first measure serves as the first section's start
 * and as the target of kind 5. Afterwards PeekItem looks without moving, TakeItem and NextItem
 * move on, and Rewind sets the cursor for a new start tick.
 */
#include "song/CEventListBuilder.h"

#include "song/CVelmoDoc.h"
#include "song/EventKinds.h"

#include <list>
#include <optional>

namespace song {

namespace {

/// The endings of one repeat section: per pass 1 to 7 the start and end of its ending.
struct Endings {
  // Indexed by order of registration, while the two arrays below are indexed by pass. Bit i stands
  // for pass i + 1, so a mask of 5 covers passes 1 and 3.
  std::uint32_t masks[7] = {};
  std::optional<std::int32_t> start[7];
  std::optional<std::int32_t> end[7];
  int registered = 0;
  int closed = 0;
};

} // namespace

bool CEventListBuilder::Build(std::int32_t startTick, CVelmoDoc* doc) {
  m_items.clear();
  m_cursor = 0;
  m_songStart = 0;
  if (!doc) return false;
  FindStartMeasure(*doc);
  std::vector<Mark> marks;
  if (!CollectParamEvents(*doc, marks)) return false;
  std::vector<Item> interpreted = InterpretMarks(*doc, marks);
  SnapToMeasures(*doc, interpreted);
  MergeLists(interpreted);
  Rewind(startTick);
  return true;
}

void CEventListBuilder::FindStartMeasure(CVelmoDoc& doc) {
  SongLockHold hold(doc.Lock(), CSongLock::Shared);
  std::optional<std::int32_t> best;
  const Position master = doc.GetFirstTrackPosition();
  for (Position t = master ? master->next : nullptr; t; t = t->next) {
    for (Position b = doc.GetTrack(t)->Blocks().GetHeadPosition(); b; b = b->next) {
      const CBlock* owner = doc.GetBlock(t, b);
      const std::int32_t start = owner->Info().start;
      if (best && start >= *best) continue;
      const CBlock* events = doc.ResolveEventBlock(t, b);
      if (!events) continue;
      for (Position e = events->Events().GetHeadPosition(); e; e = e->next) {
        const SongEventData& d = events->Events().GetAt(e)->Data();
        const std::int32_t at = start + d.time;
        // Events are in time order, so nothing later in this block can beat the best.
        if (best && at >= *best) break;
        if (IsLongSeqEvent(d)) continue;
        best = at;
        break;
      }
    }
  }
  if (!best) return;
  MusicalPosition pos = doc.TickToMeasure(*best);
  pos.beat = 1;
  pos.tick = 0;
  m_songStart = doc.MeasureToTick(pos);
}

bool CEventListBuilder::CollectParamEvents(CVelmoDoc& doc, std::vector<Mark>& marks) {
  SongLockHold hold(doc.Lock(), CSongLock::Shared);
  const CBlock* master = doc.GetMasterBlock();
  if (!master) return false;
  for (Position e = master->Events().GetHeadPosition(); e; e = e->next) {
    const SongEventData& d = master->Events().GetAt(e)->Data();
    if (!IsInternalParamEvent(d)) continue;
    const std::uint8_t* b = d.longData;
    // The word is little-endian: bytes 13, 0, 1, 0 give 0x0001000D, which InterpretMarks reads as
    // kind 13 with count 1.
    marks.push_back({d.time, std::uint32_t{b[4]} | (std::uint32_t{b[5]} << 8) |
                                 (std::uint32_t{b[6]} << 16) | (std::uint32_t{b[7]} << 24)});
  }
  return true;
}

std::vector<CEventListBuilder::Item> CEventListBuilder::InterpretMarks(
    CVelmoDoc& doc, const std::vector<Mark>& marks) {
  std::vector<Item> items;
  std::int32_t sectionStart = m_songStart;
  std::int32_t passes = 1;
  Endings endings;
  auto add = [&](std::uint32_t kind, std::int32_t at, std::int32_t to) {
    items.push_back({kind, at, to});
  };
  // With a section start of 0, a pass 1 ending from 3840 to 5760 and a pass 2 ending from 5760,
  // this adds a jump from 5760 to 0, then one from 3840 to 5760, so the second pass skips the
  // first ending.
  auto closePending = [&] {
    for (int i = 0; i < 7 && endings.start[i]; ++i) {
      if (*endings.start[i] != *endings.start[0]) add(15, *endings.start[0], *endings.start[i]);
      if (!endings.end[i]) break;
      add(15, *endings.end[i], sectionStart);
    }
  };
  for (const Mark& mark : marks) {
    const std::uint32_t kind = mark.word & 0xFF;
    const std::uint32_t count = (mark.word >> 16) & 0xFF;
    const std::int32_t tick = mark.tick;
    switch (kind) {
      case 0:
        closePending();
        sectionStart = tick;
        passes = static_cast<std::int32_t>(count) + 1;
        endings = Endings{};
        break;
      case 1:
        if (endings.registered > 0) {
          if (endings.closed < endings.registered) {
            for (int i = 0; i < 7; ++i)
              if (endings.masks[endings.closed] & (1u << i)) endings.end[i] = tick;
            ++endings.closed;
          }
        } else {
          // Each item is one jump back, so a section opened with count 1 gets two jumps and sounds
          // three times. An empty section adds none.
          if (sectionStart < tick)
            for (std::int32_t n = 0; n < passes; ++n) add(1, tick, sectionStart);
          endings = Endings{};
        }
        break;
      case 2:
        // The loop still uses the count of the section being closed; this mark's own count belongs
        // to the one it opens.
        if (sectionStart < tick)
          for (std::int32_t n = 0; n < passes; ++n) add(1, tick, sectionStart);
        sectionStart = tick;
        passes = static_cast<std::int32_t>(count) + 1;
        endings = Endings{};
        break;
      case 3:
      case 5:
        closePending();
        // The target is only a placeholder for these two kinds; MergeLists fills in the real one.
        add(kind, tick, tick);
        endings = Endings{};
        break;
      case 4:
      case 6:
      case 7:
      case 8:
      case 9:
        add(kind, tick, tick);
        break;
      case 12:
      case 13:
      case 14: {
        MusicalPosition pos = doc.TickToMeasure(tick);
        pos.measure += static_cast<std::int32_t>(count) + 1;
        const std::int32_t target = doc.MeasureToTick(pos);
        // A kind 13 mark with count 1 at the start of measure 5 gives two jumps from measure 7
        // back to 5, so measures 5 and 6 sound three times.
        for (std::uint32_t n = 0; n < kind - 11; ++n) add(kind, target, tick);
        break;
      }
      case 15:
        if (endings.registered >= 7) break;
        if (endings.registered == 0 && !(count & 1)) break;  // the first ending must be pass 1
        endings.masks[endings.registered] = count;
        for (int i = 0; i < 7; ++i)
          if (count & (1u << i)) endings.start[i] = tick;
        ++endings.registered;
        break;
      default:
        break;
    }
  }
  if (endings.registered > 1) closePending();
  return items;
}

void CEventListBuilder::SnapToMeasures(CVelmoDoc& doc, std::vector<Item>& items) const {
  const bool pickup = doc.ReadMaps()->meter.HasPickup();
  auto snap = [&](std::int32_t tick) {
    CMeter meter;
    MusicalPosition pos = doc.TickToMeasure(tick, &meter);
    // Half a measure or more rounds up: with 1920 ticks per measure and 480 per beat, beat 3 moves
    // to the next measure and beat 2 tick 479 stays.
    if ((pos.beat - 1) * meter.ticksPerBeat + pos.tick >= meter.ticksPerMeasure / 2) {
      ++pos.measure;
      if (pickup && pos.measure == 0) pos.measure = 1;  // measure numbers skip zero
    }
    return doc.MeasureToTick({pos.measure, 1, 0});
  };
  for (Item& item : items) {
    item.at = snap(item.at);
    item.to = snap(item.to);
  }
}

void CEventListBuilder::MergeLists(const std::vector<Item>& interpreted) {
  // Kinds 3 and 5 are erased as they send the walk back, so each is taken once and the walk ends.
  // Repeat items stay in this list and are emitted again when the walk passes them a second time.
  std::list<Item> pending(interpreted.begin(), interpreted.end());
  bool jumped = false;
  for (auto it = pending.begin(); it != pending.end();) {
    const Item item = *it;
    switch (item.kind) {
      case 1:
      case 12:
      case 13:
      case 14:
      case 15:
        m_items.push_back(item);
        ++it;
        break;
      case 3: {
        auto segno = pending.end();
        for (auto back = it; back != pending.begin();) {
          --back;
          if (back->kind == 4) {
            segno = back;
            break;
          }
        }
        if (segno == pending.end()) {
          it = pending.erase(it);
          break;
        }
        m_items.push_back({3, item.at, segno->at});
        // The jump is erased before the segno: in the other order, with the two side by side, the
        // iterator returned for the segno would point at the node erased next.
        pending.erase(it);
        it = pending.erase(segno);  // the second pass starts after the segno
        jumped = true;
        break;
      }
      case 5:
        m_items.push_back({5, item.at, m_songStart});
        pending.erase(it);
        jumped = true;
        it = pending.begin();
        while (it != pending.end() && it->at < m_songStart) ++it;
        break;
      case 6:
      case 7:
        // These end the list only after a jump; the first time through they are passed over.
        if (jumped) {
          m_items.push_back(item);
          return;
        }
        ++it;
        break;
      case 8: {
        if (!jumped) {
          ++it;
          break;
        }
        auto coda = std::next(it);
        while (coda != pending.end() && coda->kind != 9) ++coda;
        jumped = false;
        if (coda == pending.end()) {
          it = pending.erase(it);
          break;
        }
        m_items.push_back({8, item.at, coda->at});
        pending.erase(it);
        it = pending.erase(coda);
        break;
      }
      default:
        ++it;
        break;
    }
  }
}

// Stops at the first item at or after the tick; the list is in playing order, so later items may
// lie at earlier ticks.
int CEventListBuilder::Rewind(std::int32_t startTick) {
  m_cursor = 0;
  while (m_cursor < m_items.size() && m_items[m_cursor].at < startTick) ++m_cursor;
  return 1;
}

int CEventListBuilder::NextItem() {
  if (m_cursor >= m_items.size()) return 0;
  ++m_cursor;
  return m_cursor < m_items.size() ? 1 : 0;
}

int CEventListBuilder::PeekItem(std::int32_t limit, Item& out) const {
  if (m_cursor >= m_items.size() || m_items[m_cursor].at >= limit) return 0;
  out = m_items[m_cursor];
  return out.kind == 6 || out.kind == 7 ? 2 : 1;
}

int CEventListBuilder::TakeItem(std::int32_t& at, std::int32_t& to) {
  if (m_cursor >= m_items.size()) return 0;
  const Item& item = m_items[m_cursor];
  at = item.at;
  to = item.to;
  // An end item stays under the cursor, so further calls keep returning 2.
  if (item.kind == 6 || item.kind == 7) return 2;
  ++m_cursor;
  return 1;
}

} // namespace song
