#include "content/store/audio/Mp3Decode.h"

#include "content/store/CPlainFileReader.h"
#include "content/store/audio/CRiffWaveFile.h"

#include <mpg123.h>

#include <functional>
#include <mutex>
#include <vector>

namespace store {

namespace {

constexpr std::size_t kInputPiece = 8192;
constexpr std::size_t kPcmPiece = 4608;

/// Reads up to the buffer's size of MP3 bytes; the count read, or -1 on failure.
using InputReader = std::function<long(unsigned char* buffer, std::size_t size)>;

bool LibraryReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
  return ready;
}

std::uint32_t DecodeInto(const InputReader& read, CRiffWaveFile& wave, const std::string& wavePath) {
  int error = MPG123_OK;
  mpg123_handle* decoder = LibraryReady() ? mpg123_new(nullptr, &error) : nullptr;
  if (!decoder) return kDecoderFailed;
  const std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> owner(decoder, mpg123_delete);
  // Every rate and channel count the stream has, always as signed 16-bit samples.
  mpg123_format_none(decoder);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i) {
    mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(decoder) != MPG123_OK) return kDecoderFailed;

  if (wave.CreatePcm(wavePath, 44100, 2, 16) != 0) return kWaveCreateFailed;
  std::vector<unsigned char> input(kInputPiece);
  std::vector<unsigned char> pcm(kPcmPiece);
  long rate = 0;
  int channels = 0;
  bool inputEnded = false;
  for (;;) {
    std::size_t produced = 0;
    int result = mpg123_decode(decoder, nullptr, 0, pcm.data(), pcm.size(), &produced);
    if (result == MPG123_NEW_FORMAT) {
      int encoding = 0;
      mpg123_getformat(decoder, &rate, &channels, &encoding);
    } else if (result == MPG123_NEED_MORE) {
      if (inputEnded) break;
      const long got = read(input.data(), input.size());
      if (got < 0) return kDecodeFailed;
      if (static_cast<std::size_t>(got) < input.size()) inputEnded = true;
      if (got > 0 && mpg123_feed(decoder, input.data(), static_cast<std::size_t>(got)) != MPG123_OK) {
        return kDecodeFailed;
      }
    } else if (result != MPG123_OK && result != MPG123_DONE) {
      return kDecodeFailed;
    }
    if (produced > 0 && wave.Write(pcm.data(), static_cast<long>(produced)) != static_cast<long>(produced)) {
      return kDecodeFailed;
    }
    if (result == MPG123_DONE) break;
  }
  if (rate <= 0 || channels <= 0 || wave.DataSize() == 0) return kDecodeFailed;
  return wave.FinishPcm(static_cast<std::uint32_t>(rate), static_cast<std::uint16_t>(channels), 16) == 0
             ? 0
             : kWaveCreateFailed;
}

/// Decodes into a new WAVE file that replaces `wavePath` only when the whole input decoded.
std::uint32_t Decode(const InputReader& read, const std::string& wavePath) {
  CRiffWaveFile wave;
  const std::uint32_t result = DecodeInto(read, wave, wavePath);
  if (result != 0) wave.Abandon();
  return result;
}

} // namespace

std::uint32_t DecodeMp3File(const std::string& mp3Path, const std::string& wavePath) {
  CPlainFileReader reader;
  if (reader.Open(mp3Path) != 0) return kMp3OpenFailed;
  return Decode(
      [&](unsigned char* buffer, std::size_t size) -> long {
        std::uint32_t got = 0;
        return reader.Read(buffer, static_cast<std::uint32_t>(size), &got) == 0 ? static_cast<long>(got) : -1;
      },
      wavePath);
}

std::uint32_t DecodeMp3Stream(IStream* stream, const std::string& wavePath) {
  if (!stream) return kMp3OpenFailed;
  return Decode(
      [&](unsigned char* buffer, std::size_t size) -> long {
        ULONG got = 0;
        return FAILED(stream->Read(buffer, static_cast<ULONG>(size), &got)) ? -1 : static_cast<long>(got);
      },
      wavePath);
}

} // namespace store
