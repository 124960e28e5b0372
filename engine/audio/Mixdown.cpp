/*
 * Holds the format table, turns the dialog's input into a checked choice, and runs the recording.
 * A run is driven from outside: Start begins capture and playback, then Tick is polled until the
 * play position has passed the end, where it stops the song and converts the temporary file into
 * the target. The song's loop setting is changed for the run and put back by StopRecording.
 */
#include "engine/audio/Mixdown.h"

#include "audiofiles/UniqueFilePath.h"
#include "audiofiles/CWaveClipMixer.h"
#include "audiofiles/WaveDuration.h"

#include <cstdio>
#include <system_error>

namespace audioengine {

const std::array<MixdownFormat, kMixdownFormatCount>& MixdownFormats() {
  static const std::array<MixdownFormat, kMixdownFormatCount> formats = [] {
    std::array<MixdownFormat, kMixdownFormatCount> table{};
    constexpr std::uint32_t kRates[] = {11025, 22050, 44100, 48000, 96000};
    constexpr int kBits[] = {8, 16, 24, 32, 32};
    // The index is kind * 5 + rate: 7 is 1 * 5 + 2, 16 bit at 44100, and 22 is 4 * 5 + 2, 32-bit
    // float at 44100. Kinds 3 and 4 share 32 bits and differ just in the float flag.
    for (int kind = 0; kind < 5; ++kind)
      for (int r = 0; r < 5; ++r) table[kind * 5 + r] = {kBits[kind], kind == 4 ? 1 : 0, kRates[r]};
    return table;
  }();
  return formats;
}

std::string MixdownFormatText(int index) {
  if (index < 0 || index >= kMixdownFormatCount) return {};
  const MixdownFormat& f = MixdownFormats()[index];
  const char* kind = f.bits == 32 ? (f.floatSamples ? "Float" : "Int") : "";
  char text[64];
  std::snprintf(text, sizeof(text), "%d bit %s - %.3f kHz", f.bits, kind, f.rate / 1000.0);
  return text;
}

std::uint32_t CheckMixdownChoice(const std::filesystem::path& chosen, int formatIndex, std::int32_t startTick,
                                 std::int32_t endTick,
                                 const std::function<bool(const std::filesystem::path&)>& confirmReplace,
                                 MixdownChoice& choice) {
  if (formatIndex < 0 || formatIndex >= kMixdownFormatCount) return kStrPleaseSelectFormat;
  const std::filesystem::path folder = chosen.parent_path().empty() ? "." : chosen.parent_path();
  const std::string name = chosen.stem().string();
  MixdownChoice next;
  std::int32_t counter = 0;
  if (!audiofiles::MakeUniqueFilePath(folder, name + ".mix", next.tempPath, counter)) return kStrReplaceCancelled;
  next.targetPath = folder / (name + ".wav");
  next.startTick = startTick;
  next.endTick = endTick;
  if (!(startTick < endTick)) return kStrInvalidRange;
  // The file dialog confirmed replacing the name it showed; a ".wav" target made from another
  // name would be overwritten unasked.
  std::error_code error;
  // Choosing "take.mp3" gives the target "take.wav", which is asked about if it exists. Without a
  // callback the answer counts as no.
  if (next.targetPath != chosen && std::filesystem::exists(next.targetPath, error) &&
      !(confirmReplace && confirmReplace(next.targetPath)))
    return kStrReplaceCancelled;
  next.format = MixdownFormats()[formatIndex];
  // Written only after the checks have passed, so a refused choice leaves the caller's value as it
  // was.
  choice = next;
  return kMixdownOk;
}

CMixdownRecording::CMixdownRecording(IMixdownSong& song, MixdownChoice choice)
    : m_song(song), m_choice(std::move(choice)) {}

CMixdownRecording::~CMixdownRecording() {
  // Recording has to end before the temporary file is removed.
  if (m_recording) Cancel();
  std::error_code error;
  std::filesystem::remove(m_choice.tempPath, error);
}

bool CMixdownRecording::Start() {
  m_song.StopAndWait();
  m_song.Locate(m_choice.startTick);
  if (!m_song.StartWaveRecording(m_choice.tempPath)) {
    m_song.StopAndWait();
    return false;
  }
  // Capture is already on before playback starts, so the range is recorded from its beginning.
  // When capture fails, the loop setting has not been touched.
  m_recording = true;
  m_loopWasOn = m_song.LoopOn();
  if (m_loopWasOn) m_song.SetLoopOn(false);
  m_song.SetPlaying(true);
  return true;
}

void CMixdownRecording::StopRecording() {
  m_song.SetPlaying(false);
  m_song.StopWaveRecording();
  if (m_loopWasOn) m_song.SetLoopOn(true);
  // Clearing the flag keeps Cancel, the destructor or a later Tick from stopping the song twice.
  m_recording = false;
}

bool CMixdownRecording::Tick(std::int32_t& progress, int& result) {
  const std::int32_t position = m_song.PlayPosition();
  progress = position - m_choice.startTick;
  // The end tick itself still belongs to the range: with start 1920 and end 3840, position 3840
  // reports 1920 and goes on, 3841 finishes.
  if (!m_recording || position <= m_choice.endTick) return false;
  StopRecording();
  audiofiles::WaveMixJob job;
  job.outputPath = m_choice.targetPath;
  job.channels = 2;
  job.sampleRate = static_cast<std::int32_t>(m_choice.format.rate);
  job.bitsPerSample = m_choice.format.bits;
  job.floatOutput = m_choice.format.floatSamples;
  const std::int64_t length = audiofiles::GetAudioFileLength(m_choice.tempPath);
  // The whole capture goes in as one clip at time 0. A length of zero or less skips the mix and
  // reports a bad clip.
  job.clips.push_back({m_choice.tempPath, 0, 0, length > 0 ? length : 0});
  audiofiles::CWaveClipMixer mixer;
  result = length > 0 ? mixer.Mix(job) : audiofiles::kWaveMixBadClip;
  return true;
}

void CMixdownRecording::Cancel() {
  if (m_recording) StopRecording();
}

} // namespace audioengine
