#include "pluginhost/ui/EffectCommand.h"

#include "audiofiles/UniqueFilePath.h"
#include "audiofiles/WaveDuration.h"
#include "pluginhost/ui/CPluginSheetDlg.h"
#include "pluginhost/ui/CommandFailure.h"
#include "song/CSongLock.h"
#include "song/CVelmoDoc.h"

#include <system_error>

namespace pluginui {
namespace {

constexpr std::int32_t kAuditionMs = 3000;
constexpr std::int32_t kRateQuality = 1;

// The first MPWAVE event of the block, or null.
song::Position FindWaveEvent(const song::CVelmoDoc& doc, song::Position track, song::Position block,
                             song::SongEventData& event) {
  for (std::size_t e = 0; e < doc.GetEventCount(track, block); ++e) {
    const song::Position position = doc.FindEventPosition(track, block, static_cast<std::int32_t>(e));
    if (doc.GetEventData(track, block, position, event, false) && event.type == MPWAVE &&
        event.longData)
      return position;
  }
  return nullptr;
}

bool PutTargetIntoEvent(song::CVelmoDoc& doc, const AudioEvent& audio, const std::string& undoName,
                        const std::filesystem::path& target, std::int64_t length) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  song::SongEventData event;
  if (!doc.GetEventData(audio.track, audio.block, audio.event, event, false) ||
      event.type != MPWAVE || !doc.BeginUndo(undoName))
    return false;
  std::wstring path = target.wstring();
  song::SongWaveRecord wave{path.data(), 0, length};
  event.longSize = sizeof wave;
  event.longData = reinterpret_cast<std::uint8_t*>(&wave);
  const bool set = doc.SetEvent(audio.track, audio.block, audio.event, event, true) != nullptr;
  doc.EndUndo(set);
  return set;
}

} // namespace

bool FindFirstSelectedAudio(song::CVelmoDoc& doc, AudioEvent& found) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  for (std::size_t t = 0; t < doc.GetTrackCount(); ++t) {
    const song::Position track = doc.FindTrackPosition(static_cast<std::int32_t>(t));
    for (std::size_t b = 0; b < doc.GetTrackBlockCount(track); ++b) {
      const song::Position block = doc.FindBlockPosition(track, static_cast<std::int32_t>(b));
      song::SongEventData event;
      if (!doc.IsBlockSelected(block)) continue;
      const song::Position position = FindWaveEvent(doc, track, block, event);
      if (!position) continue;
      const auto* wave = reinterpret_cast<const song::SongWaveRecord*>(event.longData);
      found.track = track;
      found.block = block;
      found.event = position;
      found.path = wave->path ? std::filesystem::path(wave->path) : std::filesystem::path();
      found.clipStart = wave->clipStart;
      found.clipEnd = wave->clipEnd;
      return true;
    }
  }
  return false;
}

EffectCommandResult RunEffectCommand(song::CVelmoDoc& doc, const EffectDevice& effect,
                                     const RecordingTarget& target, IEffectCommandHost& host,
                                     QWidget* parent, const EffectDialogRunner& run) {
  AudioEvent audio;
  if (!FindFirstSelectedAudio(doc, audio)) return EffectCommandResult::NoAudioBlock;

  EffectRequest request;
  request.effect = effect.clsid;
  request.flags = effect.flags;
  request.name = effect.name;
  request.conversion.sourcePath = audio.path;
  request.conversion.start = audio.clipStart;
  request.conversion.end = audio.clipEnd;
  request.conversion.auditionLengthMs = kAuditionMs;
  request.conversion.targetRate = static_cast<std::int32_t>(host.SongSampleRate());
  request.conversion.rateQuality = kRateQuality;
  std::int32_t counter = 0;
  if (!audiofiles::MakeUniqueFilePath(target.folder, target.fileName,
                                       request.conversion.outputPath, counter)) {
    ShowCommandFailure();
    return EffectCommandResult::NoTarget;
  }

  int result = 0;
  {
    CPluginSheetDlg dialog(request, false, host, parent);
    result = run ? run(dialog) : dialog.RunModal();
  }
  const std::filesystem::path& output = request.conversion.outputPath;
  if (result != QDialog::Accepted) {
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    return EffectCommandResult::Cancelled;
  }
  const std::int64_t length = audiofiles::GetAudioFileLength(output);
  if (length < 0) return EffectCommandResult::Unreadable;
  host.NoteCreatedWave(output);
  return PutTargetIntoEvent(doc, audio, effect.name, output, length) ? EffectCommandResult::Applied
                                                                     : EffectCommandResult::Unreadable;
}

} // namespace pluginui
