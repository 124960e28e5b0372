/*
 * Finds the stretch of wave file behind the selected audio block, writes such a stretch to a new
 * file and reports a failure. The steps are separate calls: the stretch found is a copy that no
 * longer needs the song's lock, and writing turns it into a one-clip job for the offline mixer.
 * The mixer's result code is passed back unchanged and is what the failure message is chosen by.
 */
#include "engine/ui/AudioBlockExport.h"

#include "audiofiles/CWaveClipMixer.h"
#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"

namespace engineui {
namespace {

constexpr UINT kIdpOutOfMemory = 61706;
constexpr UINT kStrFailedToOpenFile = 4012;
constexpr UINT kStrFailedToWriteFile = 4013;
constexpr UINT kIdpCommandFailure = 61705;

} // namespace

std::optional<WaveStretch> SelectedAudioBlock(song::CVelmoDoc& doc) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  for (song::Position t = doc.GetFirstTrackPosition(); t; t = t->next) {
    const song::CTrack* track = doc.GetTrack(t);
    if (!track || track->Info().kind != song::kTrackKindAudio) continue;
    for (song::Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      if (!doc.IsBlockSelected(b)) continue;
      const song::CBlock* block = track->Blocks().GetAt(b);
      for (song::Position e = block->Events().GetHeadPosition(); e; e = e->next) {
        const song::CSongEvent* event = block->Events().GetAt(e);
        const song::SongWaveRecord* wave = event->Data().type == MPWAVE ? event->Wave() : nullptr;
        if (wave && wave->path) return WaveStretch{std::filesystem::path(wave->path), wave->clipStart, wave->clipEnd};
      }
      // The first selected block decides alone: if it has no wave event with a path, later
      // selected blocks are not tried.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

int WriteWaveStretch(const WaveStretch& source, const std::filesystem::path& target, const ExportFormat& format,
                     int channels) {
  audiofiles::WaveMixJob job;
  job.outputPath = target;
  // `channels` is a choice and not a count: 0 gives one channel, and any other value gives two.
  job.channels = channels == 0 ? 1 : 2;
  job.sampleRate = std::int32_t(format.rate);
  job.bitsPerSample = format.bits;
  job.floatOutput = format.isFloat ? 1 : 0;
  job.clips.push_back({source.file, 0, source.clipStart, source.clipEnd});
  return audiofiles::CWaveClipMixer().Mix(job);
}

void ShowAudioExportFailure(int result) {
  struct Failure {
    int result;
    UINT id;
    const char* text;
  };
  static constexpr Failure kFailures[] = {
      {audiofiles::kWaveMixOutOfMemory, kIdpOutOfMemory, "Out of memory."},
      {audiofiles::kWaveMixBadClip, kStrFailedToOpenFile, "Failed to Open File"},
      {audiofiles::kWaveMixWriteFailed, kStrFailedToWriteFile, "Failed to Write File"},
  };
  // The fallback for results without a row in the table, such as -4 for a format that cannot be
  // made.
  Failure shown{result, kIdpCommandFailure, "Failed to execute the command."};
  for (const Failure& failure : kFailures)
    if (failure.result == result) shown = failure;
  sys::MessageBox(shown.id, shown.text, "Zolm", sys::MB_OK | sys::MB_ICONEXCLAMATION);
}

} // namespace engineui
