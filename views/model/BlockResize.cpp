// The resize step of the block commands: MIDI blocks by their right edge, audio blocks by
// either edge with their clip following.

#include "audiofiles/WaveDuration.h"
#include "song/CVelmoDoc.h"
#include "views/model/CBlockCommands.h"
#include "views/model/SelectedBlocks.h"
#include "views/model/WaveRegion.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace views {

bool CBlockCommands::ResizeBlocks(std::int32_t deltaTicks, bool leftEdge, bool lockHeld) {
  bool linkMet = false;
  const bool done = Run(kResizeBlockStep, lockHeld, [&] {
    return ForEachSelectedBlock(*m_doc, kMidiAndAudioTracks, [&](const SelectedBlock& b,
                                                                 const song::SongBlockInfo& info) {
      if (info.kind == song::kBlockKindLink) {
        linkMet = true;
        return true;
      }
      const song::Position wave = FindWaveEvent(*m_doc, b.track, b.block);
      return wave ? ResizeAudioBlock(b, info, deltaTicks, leftEdge, wave)
                  : leftEdge || ResizeMidiBlock(b, info, deltaTicks);
    });
  });
  if (done && linkMet && !lockHeld)
    m_doc->Services().ShowMessage(kStrUnableToEditLinkBlock, song::kMbIconWarning);
  return done;
}

bool CBlockCommands::ResizeMidiBlock(const SelectedBlock& target, song::SongBlockInfo info,
                                     std::int32_t delta) {
  std::int32_t lastEnd = info.start;
  const auto& events = m_doc->GetBlock(target.track, target.block)->Events();
  for (song::Position e = events.GetHeadPosition(); e; e = events.Next(e)) {
    const song::CSongEvent& event = *events.GetAt(e);
    lastEnd = std::max(lastEnd, info.start + event.Data().time + event.GetDuration());
  }
  const std::int32_t end = std::max(info.end + delta, lastEnd);
  if (end == info.end) return true;
  info.end = end;
  return m_doc->SetBlockInfo(target.track, target.block, info, false) != nullptr;
}

bool CBlockCommands::ResizeAudioBlock(const SelectedBlock& target, song::SongBlockInfo info,
                                      std::int32_t delta, bool leftEdge, song::Position waveEvent) {
  song::CVelmoDoc& doc = *m_doc;
  song::SongEventData event;
  if (!doc.GetEventData(target.track, target.block, waveEvent, event, false)) return false;
  song::SongWaveRecord wave = *reinterpret_cast<const song::SongWaveRecord*>(event.longData);
  const std::int64_t startRef = doc.TickToRefTime(info.start);
  const std::int32_t oldStart = info.start;
  if (leftEdge) {
    const std::int32_t start = std::max(info.start + delta, 0);
    const std::int64_t shift = doc.TickToRefTime(start) - startRef;
    const std::int64_t offset = std::clamp(wave.clipStart + shift, std::int64_t{0}, wave.clipEnd);
    info.start = doc.RefTimeToTick(startRef + (offset - wave.clipStart));
    info.end = doc.RefTimeToTick(doc.TickToRefTime(info.start) + (wave.clipEnd - offset));
    wave.clipStart = offset;
  } else {
    const std::int32_t end = std::max(info.end + delta, info.start);
    std::int64_t clipEnd = wave.clipEnd + (doc.TickToRefTime(end) - doc.TickToRefTime(info.end));
    const std::int64_t fileLength =
        wave.path ? audiofiles::GetAudioFileLength(std::filesystem::path(std::wstring(wave.path))) : -1;
    if (fileLength >= 0) clipEnd = std::min(clipEnd, fileLength);
    wave.clipEnd = std::max(clipEnd, wave.clipStart);
    // The block ends where its sound ends, also when the file stopped the edge.
    info.end = doc.RefTimeToTick(startRef + (wave.clipEnd - wave.clipStart));
  }
  // The clip first: the song keeps a block's end behind the end of its sound.
  event.longData = reinterpret_cast<std::uint8_t*>(&wave);
  if (!doc.SetEvent(target.track, target.block, waveEvent, event, true)) return false;
  const song::Position block = doc.SetBlockInfo(target.track, target.block, info, false);
  // Setting the end once more gives the block's links its new length also when the end tick
  // itself stayed (a left edge moved with the start).
  if (!block || !doc.SetBlockEnd(target.track, block, info.end)) return false;
  return !leftEdge || FollowLinks({target.track, block, info.start}, oldStart, info.start);
}

bool CBlockCommands::FollowLinks(const SelectedBlock& target, std::int32_t oldStart,
                                 std::int32_t newStart) {
  // The links have the block's new length already; they keep their distance to its start.
  song::CVelmoDoc& doc = *m_doc;
  auto& tracks = doc.Tracks();
  for (song::Position t = tracks.GetHeadPosition(); t; t = tracks.Next(t)) {
    // Collect first: moving a link re-sorts the track's block list.
    std::vector<std::pair<song::Position, std::int32_t>> links;
    const auto& blocks = doc.GetTrack(t)->Blocks();
    for (song::Position b = blocks.GetHeadPosition(); b; b = blocks.Next(b)) {
      const song::SongBlockInfo& info = blocks.GetAt(b)->Info();
      if (info.kind == song::kBlockKindLink && info.linkTrack == target.track &&
          info.linkBlock == target.block)
        links.emplace_back(b, info.start);
    }
    for (const auto& [link, start] : links)
      if (!doc.MoveBlock(t, link, t, std::max(start + newStart - oldStart, 0))) return false;
  }
  return true;
}

} // namespace views
