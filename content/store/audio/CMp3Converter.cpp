/*
 * Converts a 16-bit PCM wave file to MP3 with LAME. Open must come first: it attaches the source,
 * creates the encoder and resets the settings. SetSettings or ApplyMp3Format may then replace
 * those settings, and Encode turns them into encoder parameters and writes the result. Encode
 * closes the converter on success and on failure alike, so each conversion needs its own Open.
 * Only the level given to SetQuality outlives that.
 */
#include "content/store/audio/CMp3Converter.h"

#include "audiofiles/FileWrite.h"
#include "audiofiles/WaveFormat.h"
#include "content/schema/NerbSchema.h"
#include "platform/storage/PendingFile.h"

#include <lame/lame.h>
#include <unistd.h>

#include <algorithm>

namespace store {

namespace {

// Equals 1152 samples: 576 stereo frames or 1152 mono ones.
constexpr long kEncoderPcmPiece = 2304;  // bytes of PCM handed to the encoder at a time

int ParseFormatNumber(const std::string& text) {
  // Clamped while still 64 bits wide, so the narrowing to int cannot change the value; 99999
  // becomes 1000.
  return static_cast<int>(std::clamp<std::int64_t>(schema::CSchemaInteger(text).GetValue(), -1000, 1000));
}

/// The encoder's quality for our three levels (0 best .. 9 fastest).
int EncoderQuality(int quality) { return quality >= 2 ? 2 : quality == 1 ? 5 : 7; }

int QualityOf(const schema::CMP3FormatType& format) {
  if (!format.HasQuality()) return 2;
  const std::string word = format.GetQuality().ToString();
  // An unknown word counts as the best level, as a missing attribute does.
  return word == "Medium" ? 1 : word == "Low" ? 0 : 2;
}

} // namespace

std::vector<int> ConstantBitRates(std::uint32_t sampleRate) {
  // The MPEG version that serves the rate: 1 (32 kHz and up), 2 (16 kHz and up), else 2.5.
  const int version = sampleRate >= 32000 ? 1 : sampleRate >= 16000 ? 0 : 2;
  std::vector<int> rates;
  // Index 0 stands for free format and 15 is invalid, which leaves 14 rates. At 44100 Hz the list
  // starts with 32, 40, 48 kbit/s; at 22050 Hz with 8, 16, 24.
  for (int index = 1; index < 15; ++index) rates.push_back(lame_get_bitrate(version, index));
  return rates;
}

Mp3Settings SettingsFromMp3Format(const schema::CMP3FormatType& format) {
  Mp3Settings settings;
  // The word of an optional attribute, "" when it is absent.
  const auto word = [&](bool present, auto get) { return present ? (format.*get)().ToString() : std::string(); };
  using F = schema::CMP3FormatType;
  const std::string padding = word(format.HasPaddingMode(), &F::GetPaddingMode);
  settings.paddingMode = padding == "ISO" ? 0 : padding == "Always" ? 2 : 1;
  // This one defaults to true: only the word "False" turns it off, whereas the flags below need an
  // explicit "True".
  settings.intensityAllowed = word(format.HasIntensityAllowed(), &F::GetIntensityAllowed) != "False";
  settings.downmixAllowed = word(format.HasDownmixAllowed(), &F::GetDownmixAllowed) == "True";
  settings.crcIncluded = word(format.HasCRCIncluded(), &F::GetCRCIncluded) == "True";
  settings.privateBit = word(format.HasPrivate(), &F::GetPrivate) == "True";
  settings.scmsEnabled = word(format.HasSCMSEnabled(), &F::GetSCMSEnabled) == "True";
  settings.original = word(format.HasOriginal(), &F::GetOriginal) == "True";
  settings.quality = QualityOf(format);
  // When the format has both kinds of rate, the constant one wins and the variable one is not
  // read.
  if (format.HasConstantBitRate()) {
    const schema::CConstantBitRateType rate = format.GetConstantBitRate();
    // May still lie outside the rate table, whose length depends on the source; Encode brings it
    // into range.
    settings.bitRateEntry = rate.HasFormat() ? ParseFormatNumber(rate.GetFormat().ToString()) : 1;
  } else if (format.HasVariableBitRate()) {
    const schema::CVariableBitRateType rate = format.GetVariableBitRate();
    // The lower limit of 1 matters, because a variableRate of 0 means constant bit rate to Encode.
    settings.variableRate = rate.HasFormat() ? std::clamp(ParseFormatNumber(rate.GetFormat().ToString()), 1, 10) : 5;
  }
  return settings;
}

// Takes effect at the next Open, which copies the level into the fresh settings; an open
// conversion is not changed.
void CMp3Converter::SetQuality(const schema::CMP3FormatType& format) { m_quality = QualityOf(format); }

std::uint32_t CMp3Converter::Open(const std::string& wavePath) {
  Close();
  // Encode reads samples straight into 16-bit shorts and handles one or two channels, so other
  // sources are refused here.
  if (m_source.OpenRead(wavePath) != 0 || m_source.FormatTag() != audiofiles::kWaveFormatPcm ||
      m_source.BitsPerSample() != 16 || m_source.Channels() < 1 || m_source.Channels() > 2) {
    m_source.Close();
    return kMp3SourceFailed;
  }
  m_encoder = lame_init();
  if (!m_encoder) {
    m_source.Close();
    return kMp3SourceFailed;
  }
  // The output keeps the source's rate: the bit-rate table is the one for that rate.
  lame_set_in_samplerate(m_encoder, static_cast<int>(m_source.SampleRate()));
  lame_set_out_samplerate(m_encoder, static_cast<int>(m_source.SampleRate()));
  lame_set_num_channels(m_encoder, m_source.Channels());
  // Settings of an earlier conversion must not carry over to this file.
  m_settings = Mp3Settings{};
  m_settings.quality = m_quality;
  m_open = true;
  return 0;
}

bool CMp3Converter::Check(const Mp3Settings& settings) const {
  // bitRateEntry is not checked here, since Encode clamps it. A variableRate of 0 is valid and
  // selects constant rate.
  return settings.paddingMode >= 0 && settings.paddingMode <= 2 && settings.quality >= 0 &&
         settings.quality <= 2 && settings.variableRate >= 0 && settings.variableRate <= 10;
}

std::uint32_t CMp3Converter::SetSettings(const Mp3Settings& settings) {
  if (!m_open) return kMp3NotOpen;
  if (!Check(settings)) {
    // A rejection ends the conversion: the caller has to call Open again before another attempt.
    Close();
    return kMp3SettingsRejected;
  }
  m_settings = settings;
  return 0;
}

std::uint32_t CMp3Converter::ApplyMp3Format(const schema::CMP3FormatType& format) {
  if (!m_open) return kMp3NotOpen;
  return SetSettings(SettingsFromMp3Format(format));
}

std::uint32_t CMp3Converter::Encode(const std::string& mp3Path, std::span<const std::uint8_t> trailer) {
  if (!m_open) return kMp3NotOpen;
  const Mp3Settings& s = m_settings;
  lame_set_quality(m_encoder, EncoderQuality(s.quality));
  lame_set_strict_ISO(m_encoder, s.paddingMode == 0);
  lame_set_error_protection(m_encoder, s.crcIncluded);
  lame_set_extension(m_encoder, s.privateBit);
  lame_set_copyright(m_encoder, s.scmsEnabled);
  lame_set_original(m_encoder, s.original);
  // A two-channel source may be encoded as mono too; LAME then mixes the channels, and the loop
  // below still passes it both.
  if (m_source.Channels() == 1 || s.downmixAllowed) {
    lame_set_mode(m_encoder, MONO);
  } else {
    lame_set_mode(m_encoder, s.intensityAllowed ? JOINT_STEREO : STEREO);
  }
  const bool variable = s.variableRate > 0;
  if (variable) {
    lame_set_VBR(m_encoder, vbr_default);
    // The two scales run in opposite directions: a variableRate of 10 gives 0, 5 gives 5 and 1
    // gives 9.
    lame_set_VBR_q(m_encoder, 10 - s.variableRate);  // 10 is the best setting, the encoder's 0
    // Makes LAME reserve the first frame for a header that is filled in after the last sample.
    lame_set_bWriteVbrTag(m_encoder, 1);
  } else {
    const std::vector<int> rates = ConstantBitRates(m_source.SampleRate());
    // Entries count from 1, so with 14 rates 0 becomes 1 and 1000 becomes 14; the index below
    // subtracts 1 again.
    const int entry = std::clamp(s.bitRateEntry, 1, static_cast<int>(rates.size()));
    lame_set_VBR(m_encoder, vbr_off);
    lame_set_bWriteVbrTag(m_encoder, 0);
    if (lame_set_brate(m_encoder, rates[static_cast<std::size_t>(entry - 1)]) != 0) {
      Close();
      return kMp3BitRateRejected;
    }
  }
  if (lame_init_params(m_encoder) < 0) {
    Close();
    // Both modes fail at the same call, so the code names the setting most closely tied to the
    // chosen mode.
    return variable ? kMp3SettingsRejected : kMp3BitRateRejected;
  }

  // Created only once the encoder has accepted its parameters, so a refused setting never touches
  // the output path.
  storage::PendingFile output;
  if (FAILED(output.Create(mp3Path))) {
    Close();
    return kMp3EncodeFailed;
  }
  const int channels = m_source.Channels();
  std::vector<short> pcm(kEncoderPcmPiece / 2);
  // LAME asks for 1.25 times the samples per channel plus 7200 bytes. This gives 2880 + 7200 =
  // 10080, while 1152 mono samples need 8640. The flush and the header frame reuse the buffer.
  std::vector<unsigned char> mp3(kEncoderPcmPiece * 5 / 4 + 7200);
  bool ok = true;
  for (;;) {
    const long got = m_source.Read(pcm.data(), kEncoderPcmPiece);
    if (got < 0) {
      ok = false;
      break;
    }
    // A frame is 2 bytes per channel: 2304 bytes are 576 stereo frames. Leftover bytes short of a
    // frame are dropped, and a read without a whole frame ends the loop.
    const int frames = static_cast<int>(got / (2 * channels));
    if (frames == 0) break;
    // Chosen by the source's channels, not by the output mode. A mono source is passed as left and
    // right alike.
    const int bytes = channels == 2
                          ? lame_encode_buffer_interleaved(m_encoder, pcm.data(), frames, mp3.data(),
                                                           static_cast<int>(mp3.size()))
                          : lame_encode_buffer(m_encoder, pcm.data(), pcm.data(), frames, mp3.data(),
                                               static_cast<int>(mp3.size()));
    // Zero bytes is no failure, since LAME holds samples back until it can complete a frame.
    if (bytes < 0 || !audiofiles::WriteAll(output.Descriptor(), mp3.data(), static_cast<std::size_t>(bytes))) {
      ok = false;
      break;
    }
  }
  if (ok) {
    // Writes out the samples LAME still holds. It has to run before the header is fetched, so that
    // the header counts the last frames.
    const int bytes = lame_encode_flush(m_encoder, mp3.data(), static_cast<int>(mp3.size()));
    ok = bytes >= 0 && audiofiles::WriteAll(output.Descriptor(), mp3.data(), static_cast<std::size_t>(bytes));
  }
  if (ok && variable) {
    // The first frame was a placeholder; the final header with the frame count replaces it.
    const std::size_t tag = lame_get_lametag_frame(m_encoder, mp3.data(), mp3.size());
    // LAME returns the size it needs when the buffer is too small, hence the upper bound; 0 means
    // there is no header to write.
    ok = tag > 0 && tag <= mp3.size() && ::lseek(output.Descriptor(), 0, SEEK_SET) == 0 &&
         audiofiles::WriteAll(output.Descriptor(), mp3.data(), tag);
  }
  // The header rewrite left the file position just behind the first frame, so without this seek
  // the trailer would overwrite audio.
  ok = ok && (trailer.empty() || (::lseek(output.Descriptor(), 0, SEEK_END) >= 0 &&
                                   audiofiles::WriteAll(output.Descriptor(), trailer.data(), trailer.size())));
  // Reached with `ok` still true only if the audio, header and trailer were all written, so a
  // partial file is never published.
  ok = ok && SUCCEEDED(output.Publish());
  Close();
  return ok ? 0 : kMp3EncodeFailed;
}

void CMp3Converter::Close() {
  // The null test lets Close run repeatedly and before the first Open, which itself begins by
  // calling it.
  if (m_encoder) lame_close(m_encoder);
  m_encoder = nullptr;
  m_source.Close();
  m_open = false;
}

} // namespace store
