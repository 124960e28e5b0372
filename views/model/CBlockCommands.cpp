/*
 * Carries out the menu's block commands on the selected blocks of a song. Each command passes a
 * body to Run, which opens the undo step; a false from any song call travels up through the body
 * and cancels the whole step. Un-mix and mix build new tracks and blocks first, copy the events
 * over and delete the source last, since the events are read from it until then. Move, link and
 * convert only work on block records and positions.
 */
#include "views/model/CBlockCommands.h"

#include "player/EventStatus.h"
#include "song/SongEventData.h"
#include "views/model/SelectedBlocks.h"
#include "views/model/UndoStepScope.h"

#include <algorithm>
#include <array>
#include <vector>

namespace views {

namespace {

constexpr std::int32_t kChannels = 16;

/// The MIDI channel of a channel message, -1 for events without one.
std::int32_t ChannelOf(const song::SongEventData& event) {
  // System messages (0xF0 and up) carry no channel, and types without a status byte fall below
  // 0x80. A channel of 16 or more also gives -1, which keeps the result a valid index into the
  // per-channel arrays.
  const std::uint8_t status = player::EventTypeToStatus(event.type);
  if (status < 0x80 || status >= 0xF0 || event.channel >= kChannels) return -1;
  return static_cast<std::int32_t>(event.channel);
}

/// A normal block record that starts and ends at `tick`.
song::SongBlockInfo EmptyBlockAt(std::int32_t tick) {
  song::SongBlockInfo info;
  info.start = info.end = tick;
  return info;
}

} // namespace

bool CBlockCommands::Run(const char* label, bool lockHeld, const std::function<bool()>& body) {
  // Without a song the command answers false and no step is opened.
  return m_doc && RunInUndoStep(*m_doc, label, lockHeld, body);
}

bool CBlockCommands::OnDivideIntoChannels() {
  return Run(kUnmixBlockStep, false, [this] {
    // The selection is collected once, before the first block is divided, so the new tracks and
    // blocks do not join the loop.
    for (const SelectedBlock& source : CollectSelectedBlocks(*m_doc, kMidiTracks))
      if (!UnmixBlock(source)) return false;
    return true;
  });
}

bool CBlockCommands::UnmixBlock(const SelectedBlock& source) {
  song::CVelmoDoc& doc = *m_doc;
  song::SongBlockInfo blockInfo;
  song::SongTrackInfo trackInfo;
  std::int32_t sourceIndex = 0;
  // A block that went with an earlier one (a link whose target was un-mixed) is passed over.
  if (!doc.GetBlockInfo(source.track, source.block, blockInfo)) return true;
  // The index is read anew for each source because earlier ones insert tracks: when a block on
  // track 2 uses two channels, a source on track 3 has moved to 5.
  if (!doc.GetTrackInfo(source.track, trackInfo) || !doc.GetTrackIndex(source.track, sourceIndex))
    return false;
  // For a link these are the target's events, while the new blocks start where the link itself
  // starts.
  const song::CBlock* sourceEvents = doc.ResolveEventBlock(source.track, source.block);
  if (!sourceEvents) return true;
  const auto& events = sourceEvents->Events();
  // The channels used, and the one of the first channel event: its block is the first made.
  std::array<bool, kChannels> used{};
  std::int32_t first = -1;
  for (song::Position e = events.GetHeadPosition(); e; e = events.Next(e)) {
    const std::int32_t c = ChannelOf(events.GetAt(e)->Data());
    if (c < 0) continue;
    used[c] = true;
    if (first < 0) first = c;
  }
  if (first < 0) return true;  // nothing to divide: the block stays as it is
  // One track per used channel right behind the source, in channel order, each with one block
  // at the source's start.
  std::array<song::Position, kChannels> tracks{};
  std::array<song::Position, kChannels> blocks{};
  std::int32_t index = sourceIndex;
  for (std::int32_t c = 0; c < kChannels; ++c) {
    if (!used[c]) continue;
    song::SongTrackInfo info = trackInfo;
    // A source on track 2 with channels 0 and 9 gets tracks 3 and 4. The other track fields are
    // taken over from the source's track.
    info.index = ++index;
    info.channel = c;
    if (!(tracks[c] = doc.InsertTrack(info, true, 0))) return false;
    if (!(blocks[c] = doc.InsertBlock(tracks[c], EmptyBlockAt(blockInfo.start), true, 0))) return false;
  }
  for (song::Position e = events.GetHeadPosition(); e; e = events.Next(e)) {
    const song::SongEventData& event = events.GetAt(e)->Data();
    const std::int32_t c = ChannelOf(event);
    // The first pass used the same ChannelOf, so tracks[to] and blocks[to] are always filled here.
    // Event times need no change, as the new blocks start with the source.
    const std::int32_t to = c < 0 ? first : c;  // events without a channel go with the first
    if (!doc.InsertEvent(tracks[to], blocks[to], event, true, 0)) return false;
  }
  return doc.DeleteBlock(source.track, source.block);
}

bool CBlockCommands::OnMixBlock() {
  return Run(kMixBlockStep, false, [this] {
    song::CVelmoDoc& doc = *m_doc;
    const std::vector<SelectedBlock> sources = CollectSelectedBlocks(doc, kMidiTracks);
    if (sources.empty()) return true;
    std::int32_t top = -1;
    for (const SelectedBlock& s : sources) {
      std::int32_t index = 0;
      // Finds the smallest index among the source tracks. Inserting at that index puts the new
      // track before the uppermost one, whose port it takes over; the port must be read before the
      // insertion shifts the tracks.
      if (doc.GetTrackIndex(s.track, index) && (top < 0 || index < top)) top = index;
    }
    song::SongTrackInfo info;
    info.channel = -1;
    info.index = top;
    song::SongTrackInfo above;
    if (doc.GetTrackInfo(doc.FindTrackPosition(top), above)) info.port = above.port;
    const song::Position mixTrack = doc.InsertTrack(info, true, 0);
    if (!mixTrack) return false;
    const std::int32_t mixStart = sources.front().start;
    song::Position mixBlock = nullptr;
    for (const SelectedBlock& s : sources) {
      song::SongBlockInfo blockInfo;
      if (!doc.GetBlockInfo(s.track, s.block, blockInfo)) continue;
      if (const song::CBlock* events = doc.ResolveEventBlock(s.track, s.block)) {
        const auto& list = events->Events();
        for (song::Position e = list.GetHeadPosition(); e; e = list.Next(e)) {
          // The block is made when the first event turns up, so sources without events leave the
          // new track without a block.
          if (!mixBlock && !(mixBlock = doc.InsertBlock(mixTrack, EmptyBlockAt(mixStart), true, 0)))
            return false;
          song::SongEventData event = list.GetAt(e)->Data();
          // Event times count from their block's start. With mixStart 960, an event at 100 in a
          // block at 1920 becomes 1060, which is still tick 2020 of the song.
          event.time += blockInfo.start - mixStart;
          if (!doc.InsertEvent(mixTrack, mixBlock, event, true, 0)) return false;
        }
      }
      if (!doc.DeleteBlock(s.track, s.block)) return false;
    }
    return true;
  });
}

bool CBlockCommands::OnMoveBlock(bool relative, std::int32_t ticks) {
  return Run(kMoveBlockStep, false, [this, relative, ticks] {
    const std::vector<SelectedBlock> blocks = CollectSelectedBlocks(*m_doc, kMidiAndAudioTracks);
    if (blocks.empty()) return true;
    // With the first block at 960 and a target of 1920 the shift is 960, so a second block at 1440
    // goes to 2400. The starts are those collected before the first move.
    const std::int32_t shift = relative ? ticks : ticks - blocks.front().start;
    for (const SelectedBlock& b : blocks)
      if (!m_doc->MoveBlock(b.track, b.block, b.track, b.start + shift)) return false;
    return true;
  });
}

bool CBlockCommands::OnCreateLinkBlock() {
  return Run(kCreateLinkBlockStep, false, [this] {
    return ForEachSelectedBlock(*m_doc, kMidiAndAudioTracks, [this](const SelectedBlock& b,
                                                                    const song::SongBlockInfo& info) {
      song::SongBlockInfo link = info;
      // A link to a link takes over the target already in the record, so links point at the target
      // directly and do not form chains.
      if (info.kind != song::kBlockKindLink) {
        link.linkTrack = b.track;
        link.linkBlock = b.block;
      }
      link.kind = song::kBlockKindLink;
      link.start = info.end;
      // The same length again: a block 480..960 gets its link at 960..1440.
      link.end = info.end + (info.end - info.start);
      link.name = "*" + info.name;
      return m_doc->InsertBlock(link.linkTrack, link, true, 0) != nullptr;
    });
  });
}

bool CBlockCommands::OnConvertToNormalBlock() {
  return Run(kConvertToNormalBlockStep, false, [this] {
    return ForEachSelectedBlock(*m_doc, kMidiAndAudioTracks, [this](const SelectedBlock& b,
                                                                    song::SongBlockInfo info) {
      // True passes over a normal block; false would end the command and cancel the step.
      if (info.kind != song::kBlockKindLink) return true;
      info.kind = song::kBlockKindNormal;
      info.linkTrack = info.linkBlock = nullptr;
      return m_doc->SetBlockInfo(b.track, b.block, info, false) != nullptr;
    });
  });
}

} // namespace views
