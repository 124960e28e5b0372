/*
 * Mixes clips through one shared float buffer and also offers the wave reader and writer that this
 * takes. Mix fixes the output format, finds the span from the earliest clip start to the latest
 * clip end, and lets MixClip add each clip into the buffer at its offset in that span. MixClip
 * opens the file through the single reader slot, so a clip has to be closed before the next one is
 * opened. Only after all clips are in does Mix convert the sum and write the file; the first
 * failing clip ends the job before anything is written.
 */
#include "audiofiles/CWaveClipMixer.h"

#include "audiofiles/CRateConverter.h"
#include "audiofiles/FileWrite.h"
#include "audiofiles/SampleCodec.h"
#include "audiofiles/TimeMath.h"
#include "platform/storage/PendingFile.h"

#include <algorithm>
#include <limits>
#include <new>

namespace audiofiles {
namespace {

// The longest mix the mixer takes on (about 6 hours at 96 kHz); longer time lines are refused
// as out of memory before anything is allocated.
constexpr std::int64_t kMaxMixFrames = std::int64_t{1} << 31;

} // namespace

CWaveClipMixer::CWaveClipMixer() : m_output(MakeWaveFormat(kWaveFormatPcm, 2, 44100, 16)) {}

CWaveClipMixer::~CWaveClipMixer() = default;

bool CWaveClipMixer::OpenWave(const std::filesystem::path& path) {
  if (m_file) {
    m_error = "a wave file is open already";
    return false;
  }
  auto file = OpenAudioFile(path, &m_error);
  if (!file) return false;
  WaveLayout layout;
  std::string error;
  // The members change only after the parse succeeds, so a refused file leaves the slot empty.
  if (!ParseWave(*file, layout, error)) {
    m_error = path.string() + ": " + error;
    return false;
  }
  m_file = std::move(file);
  m_input = layout;
  m_dataRead = 0;
  return true;
}

void CWaveClipMixer::CloseWave() { m_file.reset(); }

bool CWaveClipMixer::SeekData(std::int64_t offset, SeekOrigin origin) {
  if (!m_file) return false;
  // Offsets count from the first sample byte: with the data at 44, target 400 seeks to file byte
  // 444. A target equal to dataBytes is allowed, and m_dataRead changes only once the file has
  // moved.
  const std::int64_t target = SeekTarget(offset, origin, m_dataRead, m_input.dataBytes);
  if (target < 0 || target > static_cast<std::int64_t>(m_input.dataBytes)) return false;
  if (m_file->Seek(static_cast<std::int64_t>(m_input.dataOffset) + target, SeekOrigin::Begin) < 0) return false;
  m_dataRead = static_cast<std::uint64_t>(target);
  return true;
}

std::size_t CWaveClipMixer::ReadData(void* buffer, std::size_t bytes) {
  if (!m_file) return 0;
  // The unsigned difference does not wrap because SeekData and this limit keep m_dataRead within
  // dataBytes.
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, m_input.dataBytes - m_dataRead));
  const std::size_t n = m_file->Read(buffer, want);
  m_dataRead += n;
  return n;
}

bool CWaveClipMixer::WriteWaveFile(const std::filesystem::path& path, const void* samples, std::size_t bytes) {
  // The sizes in a RIFF header are 32-bit, so larger data is refused before the cast below could
  // cut it.
  if (bytes > 0xFFFFFFFFull - 36) return false;
  storage::PendingFile file;
  if (file.Create(path) != S_OK) return false;
  const auto header = BuildWaveHeader(m_output, static_cast<std::uint32_t>(bytes));
  const std::uint8_t pad = 0;
  // The pad byte keeps the chunk at an even length, as RIFF requires, and is not part of the size
  // given to the header.
  if (!WriteAll(file.Descriptor(), header.data(), header.size()) ||
      !WriteAll(file.Descriptor(), samples, bytes) || ((bytes & 1) && !WriteAll(file.Descriptor(), &pad, 1)))
    return false;
  return file.Publish() == S_OK;
}

// Failure returns may leave the clip's file open; Mix closes it after every call.
int CWaveClipMixer::MixClip(const WaveMixClip& clip, std::int64_t firstPosition, std::vector<float>& mix,
                            std::int64_t frames, int converterKind) {
  if (!OpenWave(clip.path)) return kWaveMixBadClip;
  const WaveFormat in = m_input.format;
  const std::uint32_t rate = m_output.samplesPerSec;
  // The clip's frames, bounded by the data that follows its start.
  const std::int64_t skip = std::clamp<std::int64_t>(TimeToFrames(clip.clipStart, in.samplesPerSec), 0, m_input.Frames());
  // A clip from 1 s to 3 s in a file of 2 s at 44100 Hz skips 44100 frames and is cut from 88200
  // to the 44100 that remain. An end before the start gives 0.
  const std::int64_t length = std::clamp<std::int64_t>(
      TimeToFrames(SaturatingAdd(clip.clipEnd, -clip.clipStart), in.samplesPerSec), 0, m_input.Frames() - skip);
  std::vector<float> samples;
  try {
    // The buffer first receives the packed file samples and is then converted in place, which
    // relies on a file sample taking no more than the four bytes of a float.
    samples.assign(static_cast<std::size_t>(length) * in.channels, 0.0f);
  } catch (const std::bad_alloc&) {
    return kWaveMixOutOfMemory;
  }
  if (!SeekData(skip * in.blockAlign, SeekOrigin::Begin)) return kWaveMixBadClip;
  ReadData(samples.data(), static_cast<std::size_t>(length) * in.blockAlign);
  if (!ConvertToFloat(in, static_cast<std::size_t>(length), samples.data())) return kWaveMixBadFormat;
  CloseWave();

  std::int64_t clipFrames = length;
  // An empty clip has to bypass the converter: its buffer pointer may be null, which Process
  // reports as a failure.
  if (in.samplesPerSec != rate && length > 0) {
    // The samples are floats now, whatever the file held: a float kind converts them.
    CRateConverter converter;
    // Stereo is passed as interleaved and mono needs one buffer, so the second pointers below stay
    // null and are not read.
    if (converter.SetFormat(in.channels, in.channels == 2, in.samplesPerSec, rate, converterKind == 0 ? 0 : 1) != S_OK)
      return kWaveMixBadFormat;
    std::uint32_t planned = 0;
    converter.PlanBlock(static_cast<std::uint32_t>(length), planned);
    std::vector<float> converted;
    try {
      converted.assign(std::size_t{planned} * in.channels, 0.0f);
    } catch (const std::bad_alloc&) {
      return kWaveMixOutOfMemory;
    }
    void* ins[2] = {samples.data(), nullptr};
    void* outs[2] = {converted.data(), nullptr};
    std::uint32_t produced = 0;
    if (converter.Process(static_cast<std::uint32_t>(length), ins, produced, outs) != S_OK) return kWaveMixBadFormat;
    // The plan exceeds the yield: 22050 frames from 22050 to 44100 Hz plan 44108, and the
    // four-point kind writes 44096.
    converted.resize(std::size_t{produced} * in.channels);
    samples.swap(converted);
    clipFrames = produced;
  }

  const std::int64_t at = TimeToFrames(SaturatingAdd(clip.position, -firstPosition), rate);
  if (at < 0 || at >= frames) return kWaveMixOk;
  // Rounding or conversion can make a clip longer than the span computed in Mix, so the end is cut
  // to stay inside the buffer.
  const std::int64_t count = std::min(clipFrames, frames - at);
  const int outChannels = m_output.channels;
  float* to = mix.data() + static_cast<std::size_t>(at) * static_cast<std::size_t>(outChannels);
  for (std::int64_t f = 0; f < count; ++f) {
    const float* s = samples.data() + static_cast<std::size_t>(f) * in.channels;
    float* o = to + static_cast<std::size_t>(f) * static_cast<std::size_t>(outChannels);
    if (outChannels == 1) {
      // Stereo is averaged into mono, so 0.8 and 0.4 add 0.6; mono goes to both stereo channels at
      // full level. Overlapping clips add up without scaling.
      o[0] += in.channels == 2 ? (s[0] + s[1]) * 0.5f : s[0];
    } else {
      o[0] += s[0];
      o[1] += in.channels == 2 ? s[1] : s[0];
    }
  }
  return kWaveMixOk;
}

int CWaveClipMixer::Mix(const WaveMixJob& job) {
  m_error.clear();
  const bool bitsOk = job.bitsPerSample == 8 || job.bitsPerSample == 16 || job.bitsPerSample == 24 ||
                      job.bitsPerSample == 32;
  if (job.channels < 1 || job.channels > 2 || job.sampleRate <= 0 || !bitsOk) {
    m_error = "unsupported output format";
    return kWaveMixBadFormat;
  }
  // Float output exists only as 32-bit samples.
  const bool asFloat = job.floatOutput == 1 && job.bitsPerSample == 32;
  m_output = MakeWaveFormat(asFloat ? kWaveFormatFloat : kWaveFormatPcm, static_cast<std::uint16_t>(job.channels),
                            static_cast<std::uint32_t>(job.sampleRate), static_cast<std::uint16_t>(job.bitsPerSample));
  // Opposite extremes let the first clip set both ends. Clips at 5 s lasting 2 s and at 6 s
  // lasting 3 s span 5 s to 9 s, or 176400 frames at 44100 Hz; the time before the earliest clip
  // is not rendered.
  std::int64_t first = std::numeric_limits<std::int64_t>::max(), last = std::numeric_limits<std::int64_t>::min();
  for (const auto& c : job.clips) {
    first = std::min(first, c.position);
    last = std::max(last, SaturatingAdd(c.position, SaturatingAdd(c.clipEnd, -c.clipStart)));
  }
  const std::int64_t frames =
      job.clips.empty() ? 0 : std::max<std::int64_t>(0, TimeToFrames(SaturatingAdd(last, -first), m_output.samplesPerSec));
  if (frames > kMaxMixFrames) {
    m_error = "the mix is too long";
    return kWaveMixOutOfMemory;
  }
  std::vector<float> mix;
  try {
    mix.assign(static_cast<std::size_t>(frames) * static_cast<std::size_t>(job.channels), 0.0f);
  } catch (const std::bad_alloc&) {
    return kWaveMixOutOfMemory;
  }
  for (const auto& clip : job.clips) {
    const int r = MixClip(clip, first, mix, frames, job.converterKind);
    // Needed after success and failure alike, since OpenWave refuses while a file is open. A file
    // the caller left open makes the first clip fail and is closed here too.
    CloseWave();
    if (r != kWaveMixOk) {
      // Keeps the more specific reason OpenWave may have left; this works because m_error was
      // cleared at the start.
      if (m_error.empty()) m_error = "cannot mix " + clip.path.string();
      return r;
    }
  }
  std::vector<std::uint8_t> out;
  try {
    out.assign(static_cast<std::size_t>(frames) * m_output.blockAlign, 0);
  } catch (const std::bad_alloc&) {
    return kWaveMixOutOfMemory;
  }
  ConvertFromFloat(m_output, out.data(), mix.data(), static_cast<std::size_t>(frames));
  // Swapping with an empty vector releases the float memory before the write, whereas clear would
  // keep the capacity.
  std::vector<float>().swap(mix);
  if (!WriteWaveFile(job.outputPath, out.data(), out.size())) {
    m_error = "cannot write " + job.outputPath.string();
    return kWaveMixWriteFailed;
  }
  return kWaveMixOk;
}

} // namespace audiofiles
