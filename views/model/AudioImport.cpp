/*
 * Gives each audio file a track and lays it there as one block holding one wave event.
 * FindAudioTrack looks for a track, InsertAudioTrack makes one when the search finds none, and
 * ImportOneFile fills it. The track used for one file is where the search for the next begins, so
 * the order of the paths matters. Failures are gathered as prompt numbers and returned after the
 * undo step has ended.
 */
#include "views/model/AudioImport.h"

#include "song/SongEventData.h"
#include "views/model/BlockEdits.h"
#include "views/model/UndoStepScope.h"

namespace views {

namespace {

/// From `from` (the first song track when null) on, the first track that takes the file: an
/// audio track for the first file, else an empty track, which becomes an audio track.
song::Position FindAudioTrack(song::CVelmoDoc& doc, song::Position from, bool laterFile) {
  if (!from) {
    from = doc.GetFirstTrackPosition();
    if (from) from = from->next;
  }
  for (song::Position t = from; t; t = t->next) {
    song::SongTrackInfo info;
    if (!doc.GetTrackInfo(t, info)) continue;
    if (!laterFile && info.kind == song::kTrackKindAudio) return t;
    // The track just filled holds a block and is passed over here, while an empty one whose file
    // could not be read is taken again.
    if (doc.GetTrackBlockCount(t) != 0) continue;
    info.kind = song::kTrackKindAudio;
    return doc.SetTrackInfo(t, info, false);
  }
  return nullptr;
}

song::Position InsertAudioTrack(song::CVelmoDoc& doc) {
  song::SongTrackInfo info;
  song::InitSongTrackInfo(info);
  info.kind = song::kTrackKindAudio;
  std::int32_t current = 0;
  info.index = doc.GetTrackIndex(doc.CurrentTrack(), current)
                   ? current + 1
                   : static_cast<std::int32_t>(doc.GetTrackCount());
  return doc.InsertTrack(info, true, 0);
}

std::uint32_t ImportOneFile(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t tick,
                            song::Position track, const AudioLengthReader& length) {
  // Read before the block is made, so an unreadable file adds none.
  const std::int64_t refLength = length(path);
  if (refLength < 0) return kPromptInvalidFormat;
  song::SongBlockInfo info;
  song::InitSongBlockInfo(info);
  info.start = tick;
  // The length is time, so it is added to the start's time and the sum turned back into ticks. At
  // a steady 120 quarters a minute and 960 ticks a quarter, two seconds from tick 960 end at 4800.
  info.end = doc.RefTimeToTick(doc.TickToRefTime(tick) + refLength);
  info.name = std::filesystem::path(path).stem().string();
  const song::Position block = doc.InsertBlock(track, info, true, 0);
  if (!block) return kPromptFailedMemory;
  doc.SelectBlock(track, block);
  // The event points at the local record, and the record at this writable copy of the path, so
  // both must live until InsertEvent returns.
  std::wstring own = path;
  song::SongWaveRecord wave{own.data(), 0, 0};
  song::SongEventData event;
  song::InitSongEvent(event);
  event.type = MPWAVE;
  event.longData = reinterpret_cast<std::uint8_t*>(&wave);
  event.longSize = sizeof wave;
  return doc.InsertEvent(track, block, event, false, 0) ? 0 : kPromptFailedMemory;
}

} // namespace

std::vector<std::uint32_t> ImportAudioFiles(song::CVelmoDoc& doc, const std::vector<std::wstring>& paths,
                                            std::int32_t start, song::Position track,
                                            const AudioLengthReader& length) {
  std::vector<std::uint32_t> prompts;
  RunInUndoStep(doc, kImportAudioStep, false, [&] {
    DeselectAllBlocksAndEvents(doc);
    song::Position from = track ? track : doc.CurrentTrack();
    for (std::size_t i = 0; i < paths.size(); ++i) {
      song::Position target = FindAudioTrack(doc, from, i > 0);
      if (!target && !(target = InsertAudioTrack(doc))) {
        // What was imported before stays; nothing more is.
        prompts.push_back(kPromptFailedMemory);
        return true;
      }
      from = target;
      if (const std::uint32_t prompt =
              ImportOneFile(doc, paths[i], start < 0 ? doc.GetPlayPosition() : start, target, length))
        prompts.push_back(prompt);
    }
    return true;
  });
  return prompts;
}

} // namespace views
