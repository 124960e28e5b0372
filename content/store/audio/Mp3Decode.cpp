#include "content/store/audio/Mp3Decode.h"

#include "audiofiles/AudioFile.h"
#include "audiofiles/CMp3WaveFile.h"
#include "content/store/audio/CRiffWaveFile.h"

#include <vector>

namespace store {

namespace {

constexpr std::size_t kInputPiece = 8192;
constexpr std::size_t kDecodedPcmPiece = 4608;

/// Decodes the MP3 stream of `source` with the audio files library's MP3 reader, which presents
/// it as 16-bit PCM of the stream's own rate and channels, into a new WAVE file that replaces
/// `wavePath` only when the whole input decoded.
std::uint32_t Decode(std::unique_ptr<audiofiles::AudioFile> source, const std::string& wavePath) {
  const std::unique_ptr<audiofiles::CMp3WaveFile> mp3 = audiofiles::CMp3WaveFile::Open(std::move(source));
  if (!mp3 || mp3->Seek(audiofiles::CMp3WaveFile::kHeaderBytes, audiofiles::SeekOrigin::Begin) < 0) {
    return kDecodeFailed;
  }
  CRiffWaveFile wave;
  if (wave.CreatePcm(wavePath, 44100, 2, 16) != 0) return kWaveCreateFailed;
  std::vector<unsigned char> pcm(kDecodedPcmPiece);
  for (std::size_t got; (got = mp3->Read(pcm.data(), pcm.size())) > 0;) {
    if (wave.Write(pcm.data(), static_cast<long>(got)) != static_cast<long>(got)) {
      wave.Abandon();
      return kDecodeFailed;
    }
  }
  if (wave.DataSize() == 0) {
    wave.Abandon();
    return kDecodeFailed;
  }
  const audiofiles::Mp3FrameIndex& index = mp3->Index();
  return wave.FinishPcm(index.sampleRate, static_cast<std::uint16_t>(index.channels), 16) == 0 ? 0
                                                                                                : kWaveCreateFailed;
}

} // namespace

std::uint32_t DecodeMp3File(const std::string& mp3Path, const std::string& wavePath) {
  std::unique_ptr<audiofiles::PlainAudioFile> file = audiofiles::PlainAudioFile::Open(mp3Path);
  if (!file) return kMp3OpenFailed;
  return Decode(std::move(file), wavePath);
}

std::uint32_t DecodeMp3Stream(IStream* stream, const std::string& wavePath) {
  if (!stream) return kMp3OpenFailed;
  // The reader seeks (a frame scan, then the frames), which a package member's stream need not
  // do: the rest of the stream is read into memory first.
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> piece(kInputPiece);
  for (;;) {
    ULONG got = 0;
    if (FAILED(stream->Read(piece.data(), static_cast<ULONG>(piece.size()), &got))) return kDecodeFailed;
    if (got == 0) break;
    bytes.insert(bytes.end(), piece.begin(), piece.begin() + got);
  }
  return Decode(std::make_unique<audiofiles::MemoryAudioFile>(std::move(bytes)), wavePath);
}

} // namespace store
