/*
 * Builds the tracks, blocks and events of a song from a zws file and writes the waves embedded in
 * it to temporary files. ImportZws reads the pool blocks first, then moves their events into the
 * blocks that the track entries describe, and records number events as anchors. The SCRA chunk
 * supplies alignment codes, marks and groups for those anchors, so it is read before SCRS, whose
 * events are placed at them. Part tracks are then joined, wave events pointed at the extracted
 * files, and controllers added last. Malformed input makes the import return false; a failed
 * allocation throws.
 */
#include "song/files/CFileManager.h"

#include "song/CMeterMap.h"
#include "song/EventKinds.h"
#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/sys/TempPath.h"
#include "song/files/FileErrors.h"
#include "song/files/SafeFileName.h"
#include "song/files/ZwsFinish.h"

#include <algorithm>
#include <map>

namespace songfiles {

using namespace song;

namespace {

// Bounded reads over a zws chunk; a read past `end` fails.
struct Reader {
  // The reads check against `end` alone, so `end` must not exceed the size of `bytes`.
  Bytes bytes;
  std::size_t pos;
  std::size_t end;
  // Stays false once a read has failed, so a caller can make a run of reads and test it once
  // afterwards. Failed reads yield zero or an empty string.
  bool ok = true;
  std::uint8_t Byte() {
    if (pos >= end) return ok = false, 0;
    return bytes[pos++];
  }
  std::uint32_t Be32() {
    // `pos > end` is tested first because the unsigned difference would wrap. A failure moves
    // `pos` to `end`, which also stops loops that run while `pos < end`.
    if (pos > end || end - pos < 4) return ok = false, pos = end, 0;
    pos += 4;
    return ReadBE32(bytes.data() + pos - 4);
  }
  std::string Text() {
    std::uint32_t n = 0;
    if (!ReadVarLen(bytes.first(end), pos, n) || n > end - pos) return ok = false, pos = end, std::string();
    pos += n;
    return std::string(reinterpret_cast<const char*>(bytes.data() + pos - n), n);
  }
};

// The place an SCRA or SCRS item refers to. `event` is a list position and is usable only until
// that event is removed. `time` counts from the start of the block, so the song tick is
// `blockStart + time`.
struct Anchor {
  std::size_t track;
  CBlock* block;
  Position event;
  std::int32_t blockStart;
  std::int32_t time;
};

// Takes over the parsed data with its time replaced by `tick`. A missing event and a refused
// SetData both end as std::bad_alloc, so callers need no null check.
std::unique_ptr<CSongEvent> MakeEvent(const ZwsEvent& z, std::int32_t tick) {
  auto e = NewSongEvent();
  SongEventData d = z.data;
  d.time = tick;
  if (!e || !e->SetData(d, false)) throw std::bad_alloc();
  e->SetTime(tick);
  return e;
}

// Reads an event stream from `pos` to `end` and hands each event with its tick (480 per
// quarter, doubled) to `place`. False with `error` set for a malformed event.
template <class Place>
bool ReadStream(Bytes buffer, std::size_t& pos, std::size_t end, const WaveDurationFn& waves,
                std::string& error, Place place) {
  TickConverter ticks(480);
  while (pos < end) {
    std::uint32_t delta = 0;
    // A delta with no event behind it ends the stream without an error.
    if (!ReadVarLen(buffer.first(end), pos, delta) || pos >= end) break;
    const std::int32_t tick = ticks.Advance(delta);
    ZwsEvent z;
    if (!ReadZwsEvent(buffer.first(end), pos, waves, z, error)) return false;
    // The tick has already advanced here, so a dropped event still delays the ones after it.
    if (z.data.type == MPNULL) continue;
    place(z, tick);
  }
  return true;
}

// Moves a tick to the start of a beat or measure as an alignment code says.
std::int32_t AlignTick(const CMeterMap& meters, std::int32_t tick, std::uint8_t code) {
  // Measures and beats count from 1. A code without a case below, such as '+' or ',', leaves the
  // tick where it is.
  const MusicalPosition at = meters.TickToMeasure(tick);
  const auto measureStart = [&](std::int32_t m) { return meters.MeasureToTick({m, 1, 0}); };
  switch (code) {
    case '%': return at.beat > 1 ? meters.MeasureToTick({at.measure, at.beat, 0}) : tick;
    case '&': return at.beat >= 3 ? meters.MeasureToTick({at.measure, ((at.beat - 1) / 2) * 2, 0}) : tick;
    case '\'': return at.measure >= 2 ? measureStart(at.measure) : tick;
    case '(':
    case ')': {
      const std::int32_t m0 = measureStart(at.measure);
      const std::int32_t m1 = measureStart(at.measure + 1);
      // Counts how many measures to go back: one if the tick lies in the first half of its
      // measure, and one more for ')'. In 4/4 with 3840 ticks a measure, a tick 1000 into measure
      // 5 goes to measure 4 for '(' and 3 for ')'; a tick 2000 into it goes to 5 and 4. A target
      // before measure 1 leaves the tick unchanged.
      const std::int32_t back = (tick < m0 + (m1 - m0) / 2 ? 1 : 0) + (code == ')' ? 1 : 0);
      const std::int32_t target = at.measure - back;
      return target < 1 ? tick : measureStart(target);
    }
    default: return tick;
  }
}

} // namespace

bool CFileManager::ImportZws(Bytes whole, const SongFileInfo& info, ImportData& data) {
  const ZwsLayout& z = info.zws;
  // The chunk reads below work on the bytes before the wave chunk, so a wrong length cannot lead
  // them into wave data. An offset of 0 means there is no wave chunk, and `whole` is kept for the
  // extraction.
  const Bytes buffer = z.s4wv.offset ? whole.first(std::min<std::size_t>(z.s4wv.offset, whole.size())) : whole;
  // The version is the high byte of the header word: 0x0400 gives 4.
  const bool version4 = (z.headerWord >> 8) >= 4;
  m_links.clear();
  CreateImportTracks(z.trackCount, m_doc, data);
  CreateImportBlocks(z.blockCount, data);
  // The pool only holds events until a track entry claims them. Whatever no normal entry names is
  // dropped when the import returns.
  std::vector<std::unique_ptr<CBlock>> pool = std::move(data.blocks);
  data.blocks.clear();

  // Pool blocks.
  std::size_t pos = z.firstBlockOffset;
  for (auto& block : pool) {
    if (pos > buffer.size() || buffer.size() - pos < 8 || !MatchChunkId(buffer.data() + pos, "S4WB"))
      return Fail("expected 'S4WB' at offset " + std::to_string(pos));
    // The sum is made in 64 bits and cut to the buffer, so a length near 0xFFFFFFFF cannot wrap to
    // a small end.
    const std::size_t end = std::min<std::uint64_t>(pos + 8 + std::uint64_t{ReadBE32(buffer.data() + pos + 4)}, buffer.size());
    pos += 8;
    // `pos` is passed by reference and moves along with the stream; the next pool block is
    // expected where it stops.
    if (!ReadStream(buffer, pos, end, m_waveDuration, m_error, [&](const ZwsEvent& ev, std::int32_t tick) {
          auto e = MakeEvent(ev, tick);
          // Sequencer-specific events stay in the block even when TakeControlEvent accepts them,
          // because the anchor search below needs the numbers they carry.
          if (TakeControlEvent(e->Data()) && !IsSequencerSpecificMeta(e->Data())) return;
          block->InsertEventSorted(std::move(e));
        }))
      return false;
  }

  // Tracks and their block entries.
  struct PoolTarget {
    std::int32_t track = -1;
    Position block = nullptr;
  };
  // Indexed by pool block: the track block that received its events, which is what a link to the
  // same index has to point at.
  std::vector<PoolTarget> targets(pool.size());
  std::vector<std::pair<CBlock*, std::uint32_t>> links;
  // Both vectors keep the raw header bytes by track index, because AddAudioTrackControllers needs
  // them after the track settings have been rewritten.
  std::vector<std::uint8_t> audioLevel(data.tracks.size());
  std::vector<std::uint8_t> channelByte(data.tracks.size());
  pos = z.firstTrackOffset;
  for (std::size_t t = 0; t < data.tracks.size(); ++t) {
    if (pos > buffer.size() || buffer.size() - pos < 8 || !MatchChunkId(buffer.data() + pos, "S4WT"))
      return Fail("expected 'S4WT' at offset " + std::to_string(pos));
    Reader r{buffer, pos + 8, std::min<std::uint64_t>(pos + 8 + std::uint64_t{ReadBE32(buffer.data() + pos + 4)}, buffer.size())};
    pos = r.end;
    SongTrackInfo ti;
    const std::uint8_t kindCode = r.Byte();
    const std::uint8_t port = r.Byte();
    ti.kind = kindCode == 1 ? kTrackKindMidi : kindCode == 2 ? kTrackKindAudio : 1;
    ti.port = port;
    // For a MIDI track the stored port is an ordinal among the device ports and is translated to a
    // port of this system. Without a document or port list the stored number stays.
    if (kindCode == 1 && m_doc && m_doc->MidiOutputPorts())
      ti.port = m_doc->MidiOutputPorts()->FindNthPort(port, kPortTypeDevice);
    ti.channel = r.Byte();
    // The byte is signed: 0xFE means -2.
    ti.transpose = static_cast<std::int8_t>(r.Byte());
    ti.solo = r.Byte();
    ti.mute = r.Byte();
    ti.transposeEnabled = r.Byte();
    // A braced list is evaluated from left to right, so the four reads happen in file order.
    const std::uint8_t part[4] = {r.Byte(), r.Byte(), r.Byte(), r.Byte()};
    if (version4) {
      const std::uint8_t code = part[0], p1 = part[1], p2 = part[2], p3 = part[3];
      ti.extWords[3] = code;
      if (code == 1) ti.extWords[4] = p2;
      if (code == 5 || code == 6) {
        // The high half of p2 goes to the top byte, p1 to the next, and the low half plus one to
        // the bottom. With p1 = 5 and p2 = 0x23 the word is 0x02050004.
        ti.extWord = (p2 >> 4) << 24 | p1 << 16 | ((p2 & 15) + 1);
        // The high half of p2 can reach 15, but it indexes two runs of eight bytes, so larger
        // values are kept out.
        if ((p2 >> 4) < 8) {
          ti.extBytes[p2 >> 4] = ti.channel & 15;
          ti.extBytes[8 + (p2 >> 4)] = p3;
        }
      }
      if (code == 7) {
        ti.extWord = p2 << 24 | p1 << 16;
        if (p2 < 8) ti.extBytes[p2] = ti.channel & 15;
      }
    }
    r.Byte();
    const std::uint8_t level = r.Byte();
    // Bytes without a use here still have to be read, or the name would be taken from the wrong
    // place.
    for (int i = 0; i < 19; ++i) r.Byte();
    if (version4 && ti.kind == kTrackKindAudio) ti.reserved = level;
    audioLevel[t] = version4 ? level : 0;
    channelByte[t] = static_cast<std::uint8_t>(ti.channel);
    ti.name = r.Text();
    // One test covers the whole header, since `ok` stays false after the first short read.
    if (!r.ok) return Fail("zws track header at offset " + std::to_string(r.pos) + " is cut short");
    CTrack& track = *data.tracks[t];
    track.SetTrackInfo(ti, true);
    while (r.pos < r.end) {
      // An entry is 32 fixed bytes, of which kind, start, end and index are used, followed by the
      // name.
      const std::uint8_t kind = r.Byte();
      r.Byte();
      const std::uint32_t start = r.Be32();
      const std::uint32_t end = r.Be32();
      const std::uint32_t index = r.Be32();
      for (int i = 0; i < 18; ++i) r.Byte();
      SongBlockInfo bi;
      bi.kind = kind == 1 ? kBlockKindNormal : kind == 2 ? kBlockKindLink : 1;
      // Block positions are doubled like event ticks, so 480 becomes 960. The product is made in
      // 64 bits and held at INT32_MAX.
      bi.start = static_cast<std::int32_t>(std::min<std::uint64_t>(std::uint64_t{start} * 2, INT32_MAX));
      bi.end = static_cast<std::int32_t>(std::min<std::uint64_t>(std::uint64_t{end} * 2, INT32_MAX));
      bi.name = r.Text();
      if (!r.ok) return Fail("zws block entry cut short at offset " + std::to_string(r.pos));
      // Must come before `index` is used on `pool` and `targets`.
      if (index >= pool.size()) return Fail("zws block entry names pool block " + std::to_string(index));
      auto block = std::make_unique<CBlock>();
      block->SetInfo(bi, true);
      // Taken before the move, which leaves `block` null.
      CBlock* raw = block.get();
      const Position at = track.Blocks().AddTail(std::move(block));
      if (bi.kind == kBlockKindNormal) {
        targets[index] = {static_cast<std::int32_t>(t), at};
        auto& events = pool[index]->Events();
        while (!events.IsEmpty()) {
          // Events are moved, not copied, and appended in pool order, which InsertEventSorted has
          // already made chronological.
          std::unique_ptr<CSongEvent> e = events.RemoveAt(events.GetHeadPosition());
          SongEventData d = e->Data();
          d.channel = static_cast<std::uint32_t>(ti.channel);
          // Short events and patches take the channel of the track; other types keep their data as
          // read.
          if (IsShortType(d.type) || d.type == MPPATCH) e->SetData(d, false);
          raw->Events().AddTail(std::move(e));
        }
      } else if (bi.kind == kBlockKindLink) {
        links.emplace_back(raw, index);
      }
    }
  }
  // Links are resolved only after the last track, because a link may name a block that a later
  // track holds. One whose pool block no normal entry claimed gets track -1 and a null block.
  for (const auto& [link, index] : links) m_links.push_back({link, targets[index].track, targets[index].block});

  // Anchors: the number events of normal blocks.
  std::map<std::uint32_t, Anchor> anchors;
  for (std::size_t t = 0; t < data.tracks.size(); ++t)
    for (Position b = data.tracks[t]->Blocks().GetHeadPosition(); b; b = b->next) {
      CBlock* block = data.tracks[t]->Blocks().GetAt(b);
      if (block->IsLink()) continue;
      // If a number occurs more than once, the last event found becomes its anchor.
      for (Position p = block->Events().GetHeadPosition(); p; p = p->next)
        if (const auto n = DecodeSeqSpecificNumber(block->Events().GetAt(p)->Data()))
          anchors[*n] = {t, block, p, block->Info().start, block->Events().GetAt(p)->Data().time};
    }
  // The master block receives marks and tempo events and is the source of the meters, so it has to
  // exist before either chunk is read.
  if (data.tracks.empty() || data.tracks[0]->Blocks().IsEmpty())
    return Fail("the zws master track has no block");
  CBlock& masterBlock = *data.tracks[0]->Blocks().GetAt(data.tracks[0]->Blocks().GetHeadPosition());

  // Alignment codes, structure marks and groups.
  std::map<std::uint32_t, std::uint8_t> alignment;
  std::map<std::uint32_t, std::vector<std::uint32_t>> groups;
  if (z.scra.offset) {
    Reader r{buffer, z.scra.offset + 8u, std::min<std::uint64_t>(std::uint64_t{z.scra.offset} + 8 + z.scra.length, buffer.size())};
    const std::uint32_t count = r.Be32();
    // The position of an item in the chunk is its number, so items without an anchor are skipped
    // but still counted.
    for (std::uint32_t item = 0; item < count && r.ok && r.pos < r.end; ++item) {
      const std::uint32_t length = r.Be32();
      if (!r.ok || length > r.end - r.pos) return Fail("zws SCRA item " + std::to_string(item) + " runs past its chunk");
      const std::size_t itemEnd = r.pos + length;
      if (!anchors.count(item)) {
        r.pos = itemEnd;
        continue;
      }
      Reader in{buffer, r.pos, itemEnd};
      r.pos = itemEnd;
      const std::uint32_t base = in.Be32();
      while (in.ok && in.pos < in.end) {
        const std::uint8_t kind = in.Byte();
        const std::uint32_t m = in.Be32();
        if (!in.ok || m > in.end - in.pos) return Fail("zws SCRA entry runs past its item");
        const std::uint8_t* d = buffer.data() + in.pos;
        const std::size_t entryEnd = in.pos + m;
        if ((kind >> 4) == 3) {
          // The code and mark bytes are read at fixed places up to d[15], which takes at least 16
          // bytes.
          if (m < 16) return Fail("zws SCRA code entry is too short");
          const std::uint8_t code = d[14];
          if ((code >= 0x25 && code <= 0x29) || code == 0x2B || code == 0x2C) alignment[item] = code;
          else if (code >= 0x2D && code <= 0x3C) {
            const std::uint8_t mark[8] = {0x7F, 0x43, 0x00, 0x02, static_cast<std::uint8_t>(code - 0x2D), 0x00, d[15], d[11]};
            SongEventData md;
            md.type = MPMETA;
            md.longData = const_cast<std::uint8_t*>(mark);
            md.longSize = sizeof mark;
            // The two offsets are added to the item's base before doubling: 480 + 240 + 0 gives
            // 1440. The 64-bit sum cannot overflow and is then clamped to a valid tick.
            const std::int64_t tick = (std::int64_t{base} + ReadBE32(d) + ReadBE32(d + 4)) * 2;
            md.time = static_cast<std::int32_t>(std::clamp<std::int64_t>(tick, 0, INT32_MAX));
            auto e = NewSongEvent();
            if (!e || !e->SetData(md, false)) throw std::bad_alloc();
            masterBlock.InsertEventSorted(std::move(e));
          }
        } else if ((kind >> 4) == 1 || (kind >> 4) == 2) {
          Reader g{buffer, in.pos + 16, entryEnd};
          const std::uint8_t m1 = g.Byte();
          // Each set bit of the first mask stands for one byte, which is skipped to reach the
          // second mask.
          for (int bit = 0; bit < 8; ++bit)
            if (m1 & (1 << bit)) g.Byte();
          const std::uint8_t m2 = g.Byte();
          for (int j = 0; j < 8 && g.ok; ++j) {
            // Each set bit of the second mask brings five bytes, a code and a four-byte key. A
            // mask of 0x0A therefore has ten bytes behind it, for j = 1 and j = 3.
            if (!(m2 & (1 << j))) continue;
            const std::uint8_t e = g.Byte();
            const std::uint32_t key = g.Be32();
            if (!g.ok) return Fail("zws SCRA group entry runs past its entry");
            if ((j == 1 && (e == 7 || e == 8)) || (j == 3 && e >= 20 && e <= 38) || (j == 4 && (e == 10 || e == 11))) {
              auto& members = groups[key];
              // An item joins a group once, in file order. That order matters, because the first
              // member's number later becomes the tag of the group.
              if (std::find(members.begin(), members.end(), item) == members.end()) members.push_back(item);
            }
          }
          if (!g.ok) return Fail("zws SCRA group entry runs past its entry");
        } else {
          return Fail("unknown zws SCRA entry kind " + std::to_string(kind));
        }
        in.pos = entryEnd;
      }
      if (!in.ok) return Fail("zws SCRA item is cut short");
    }
  }

  // Extra material placed at the anchors.
  CMeterMap meters;
  // AlignTick needs the meters in the loop below, so the map is built here, once the master block
  // holds its own events.
  if (!meters.Build(masterBlock)) return Fail("the zws master track's meters cannot be read");
  if (z.scrs.offset) {
    Reader r{buffer, z.scrs.offset + 8u, std::min<std::uint64_t>(std::uint64_t{z.scrs.offset} + 8 + z.scrs.length, buffer.size())};
    const std::uint32_t count = r.Be32();
    for (std::uint32_t item = 0; item < count && r.ok && r.pos < r.end; ++item) {
      const std::uint32_t length = r.Be32();
      if (!r.ok || length > r.end - r.pos) return Fail("zws SCRS item " + std::to_string(item) + " runs past its chunk");
      const std::size_t itemEnd = r.pos + length;
      // The event stream starts eight bytes into the item; a shorter item yields an empty stream
      // and places nothing.
      std::size_t streamAt = r.pos + 8;
      r.pos = itemEnd;
      const auto found = anchors.find(item);
      if (found == anchors.end()) continue;
      const Anchor& a = found->second;
      std::int64_t offset = 0;
      std::uint8_t code = 0;
      if (const auto c = alignment.find(item); c != alignment.end()) {
        code = c->second;
        const auto songTick = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{a.blockStart} + a.time, INT32_MAX));
        // The shift that takes the anchor to its aligned tick. In 4/4, a block start of 3840 and a
        // time of 1000 give 4840; '%' moves that to 4800, so the offset is -40.
        offset = std::int64_t{AlignTick(meters, songTick, code)} - a.time - a.blockStart;
        alignment.erase(c);
      }
      bool placed = false;
      if (streamAt > itemEnd) streamAt = itemEnd;
      if (!ReadStream(buffer, streamAt, itemEnd, m_waveDuration, m_error, [&](const ZwsEvent& ev, std::int32_t tick) {
            auto e = MakeEvent(ev, static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{tick} + a.time + offset, 0, INT32_MAX)));
            SongEventExtension ext = e->Data().ext;
            // The item number serves as the tag by which the group pass finds these events again.
            ext.word0 = static_cast<std::int32_t>(item);
            if (IsTempoEvent(e->Data())) {
              // Tempo events go to the master block and are tagged only for '+' and ','. Other
              // events stay in the anchor's block and are tagged unless the code is one from '%'
              // to ')'.
              if (code == '+' || code == ',') e->SetExtension(ext);
              masterBlock.InsertEventSorted(std::move(e));
            } else {
              if (!(code >= '%' && code <= ')')) e->SetExtension(ext);
              a.block->InsertEventSorted(std::move(e));
            }
            placed = true;
          }))
        return false;
      CSongEvent* anchorEvent = a.block->Events().GetAt(a.event);
      if (placed) {
        // Once something is placed, the anchor event has done its work and goes. If nothing was
        // placed it stays and carries the tag itself. Its position in `anchors` must not be used
        // after the removal.
        a.block->Events().RemoveAt(a.event);  // the anchor's block still serves its group
      } else {
        SongEventExtension ext = anchorEvent->Data().ext;
        ext.word0 = static_cast<std::int32_t>(item);
        anchorEvent->SetExtension(ext);
      }
    }
    if (!r.ok) return Fail("zws SCRS chunk is cut short");
  }

  // Group members take the first member's tag.
  for (const auto& [key, members] : groups) {
    // Starts at 1 because the first member already has the right tag. Groups hold only items that
    // have an anchor, so the lookup fails only if an earlier pass changes.
    for (std::size_t i = 1; i < members.size(); ++i) {
      const auto a = anchors.find(members[i]);
      if (a == anchors.end()) return Fail("zws group member " + std::to_string(members[i]) + " has no anchor");
      for (Position p = a->second.block->Events().GetHeadPosition(); p; p = p->next) {
        CSongEvent* e = a->second.block->Events().GetAt(p);
        if (e->Data().ext.word0 == static_cast<std::int32_t>(members[i])) {
          SongEventExtension ext = e->Data().ext;
          ext.word0 = static_cast<std::int32_t>(members[0]);
          e->SetExtension(ext);
        }
      }
    }
  }

  // The emptied tracks stay in the list, so track indexes still fit the level and channel vectors
  // used below.
  MergePartTracks(data);
  if (z.s4wv.offset) {
    std::vector<std::pair<std::string, std::filesystem::path>> names;
    if (!ExtractEmbeddedWaves(whole, info, names)) return false;
    RepointWaveEvents(data, names);
  }
  // Comes after RepointWaveEvents, which may move a block's start; controllers already in the
  // block would move with it.
  AddAudioTrackControllers(data, audioLevel, channelByte);
  return true;
}

void CFileManager::RepointWaveEvents(ImportData& data,
                                     const std::vector<std::pair<std::string, std::filesystem::path>>& names) {
  for (auto& track : data.tracks)
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      CBlock* block = track->Blocks().GetAt(b);
      if (block->IsLink()) continue;
      bool first = true;
      for (Position p = block->Events().GetHeadPosition(); p; p = p->next) {
        CSongEvent* e = block->Events().GetAt(p);
        const SongWaveRecord* wave = e->Wave();
        if (!wave || !wave->path) continue;
        const std::string stored = com::ToUtf8(wave->path);
        // The stored name must match exactly. An event whose wave was not extracted keeps its
        // path.
        const auto match = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == stored; });
        if (match == names.end()) continue;
        const std::string path = match->second.string();
        std::wstring wide = com::FromUtf8(path);
        // `moved` points into `wide`, and the event data points at `moved`, so these locals must
        // live until SetData returns. Without a duration function the length is 0.
        SongWaveRecord moved{wide.data(), 0, m_waveDuration ? m_waveDuration(path) : 0};
        SongEventData d = e->Data();
        d.longData = reinterpret_cast<std::uint8_t*>(&moved);
        d.longSize = sizeof moved;
        if (!e->SetData(d, false)) throw std::bad_alloc();
        // Only the first repointed event of a block can move its start. With a start of 960 and an
        // event time of 480, the block starts at 1440 and the event at 0, so the wave keeps its
        // song tick.
        if (first && e->Data().time != 0) {
          SongBlockInfo bi = block->Info();
          bi.start = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{bi.start} + e->Data().time, INT32_MAX));
          block->SetInfo(bi, true);
          e->SetTime(0);
        }
        first = false;
      }
    }
}

bool CFileManager::ExtractEmbeddedWaves(Bytes file, const SongFileInfo& info,
                                        std::vector<std::pair<std::string, std::filesystem::path>>& names) {
  const ChunkSpot& spot = info.zws.s4wv;
  const std::uint64_t chunkEnd = std::uint64_t{spot.offset} + 8 + spot.length;
  // Six bytes are the version, one skipped byte and the four-byte count. This test also ensures
  // that `chunkEnd` fits the reader.
  if (chunkEnd > file.size() || spot.length < 6) return Fail("the zws wave chunk runs past the end of the file");
  Reader r{file, spot.offset + 8u, static_cast<std::size_t>(chunkEnd)};
  if (r.Byte() != 1) return Fail("unknown zws wave chunk version");
  r.Byte();
  // The count only tells whether there are waves; the loop below runs to the end of the chunk.
  if (r.Be32() == 0) return true;
  std::filesystem::path folder = m_tempFolder;
  if (folder.empty()) {
    const auto temp = sys::UserTempFolder();
    if (!temp) return Fail("no temporary folder for the embedded waves");
    folder = std::filesystem::path(temp.path) / "atemp";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  while (r.ok && r.pos < r.end) {
    const std::uint32_t nameLength = r.Be32();
    if (!r.ok || nameLength >= 260 || nameLength > r.end - r.pos)
      return Fail("a zws wave entry's name is too long or cut short");
    const std::string stored(reinterpret_cast<const char*>(file.data() + r.pos), nameLength);
    r.pos += nameLength;
    const std::uint32_t dataLength = r.Be32();
    if (!r.ok || dataLength > r.end - r.pos) return Fail("a zws wave entry runs past its chunk");
    const Bytes wave = file.subspan(r.pos, dataLength);
    r.pos += dataLength;
    // An empty wave gets no file and no entry in `names`, so its events stay as they are.
    if (dataLength == 0) continue;
    const auto base = SafeBaseName(stored);
    if (!base) return Fail("a zws wave entry has no usable file name");
    // The file name comes from SafeBaseName, not from the stored path, and a unique path keeps two
    // waves of the same name apart.
    const std::filesystem::path path = MakeUniqueFilePath(folder, *base);
    const HRESULT hr = storage::ReplaceFileContent(path, wave);
    if (FAILED(hr)) {
      ReportFileError(path.string(), CauseOfResult(hr));
      return Fail("cannot write " + path.string());
    }
    // Recorded at once, so that RemoveExtracted also finds the files written before a later entry
    // fails.
    m_extracted.push_back(path);
    // The name is kept exactly as stored, because RepointWaveEvents compares it with the paths in
    // the events.
    names.emplace_back(stored, path);
  }
  if (!r.ok) return Fail("the zws wave chunk is cut short");
  return true;
}

void CFileManager::RemoveExtracted() {
  std::error_code ec;
  // The error code overload does not throw on a file that cannot be removed. The list is cleared
  // regardless, so such a file is not tried again.
  for (const auto& path : m_extracted) std::filesystem::remove(path, ec);
  m_extracted.clear();
}

} // namespace songfiles
