/*
 * Opens a wave clip and builds the queues that rendering uses up. AddRegion opens the file on the
 * first region of a run, converts times to frames at the file's rate and appends to m_regions,
 * while AddControlPoint fills the volume and pan curves. m_remaining follows the length of the
 * queue, and both AddRegion and the renderer update it, so the two must not run at once. Once
 * rendering has emptied the queue, the next AddRegion closes the file and opens it afresh.
 */
#include "audiofiles/CWaveFile.h"

#include "audiofiles/TimeMath.h"

#include <algorithm>

namespace audiofiles {
namespace {

const FixedPlaybackContext& ReaderContext() {
  static const FixedPlaybackContext context;
  return context;
}

} // namespace

CWaveFile::CWaveFile() : m_processor(ReaderContext()) {}

CWaveFile::CWaveFile(const PlaybackContext& context, std::uint32_t engineRate, std::uint32_t blockLimit,
                     int targetChannels, int converterMode)
    : m_engineRate(engineRate),
      m_blockLimit(blockLimit),
      m_targetChannels(targetChannels),
      m_converterMode(converterMode),
      m_processor(context) {
  // One segment per region a block touches; rendering itself never grows the list.
  m_segments.reserve(256);
}

CWaveFile::~CWaveFile() = default;

HRESULT CWaveFile::ReadFormat(const std::filesystem::path& path, WaveFormat* format) {
  if (!format) return E_POINTER;
  auto file = OpenAudioFile(path, &m_error);
  if (!file) return E_FAIL;
  // Parsed into a local first, so a refused file leaves the previous layout in m_layout.
  WaveLayout layout;
  if (!ParseWave(*file, layout, m_error)) return E_FAIL;
  m_layout = layout;
  *format = layout.format;
  return S_OK;
}

bool CWaveFile::Open(const std::filesystem::path& path) {
  if (m_file) return false;
  std::unique_ptr<AudioFile> file = OpenAudioFile(path, &m_error);
  return file && OpenStream(std::move(file), path);
}

bool CWaveFile::OpenStream(std::unique_ptr<AudioFile> file, const std::filesystem::path& path) {
  if (m_file) return false;
  if (!file) {
    m_error = "cannot open " + path.string();
    return false;
  }
  WaveLayout layout;
  // Parsing and converter setup come before the first assignment to the stream members, so a
  // refusal leaves the clip closed and m_layout as it was.
  if (!ParseWave(*file, layout, m_error)) return false;
  const WaveFormat& f = layout.format;
  // An engine rate of 0, as the format reader has, means no conversion. With converter mode 1 a
  // 32-bit integer file gets kind 3 and a 16-bit file kind 1.
  if (m_engineRate != 0 && f.samplesPerSec != m_engineRate) {
    // 32-bit integer files convert with the integer kinds; everything else as floats.
    const int kind = m_converterMode + (f.formatTag == kWaveFormatPcm && f.bitsPerSample == 32 ? 2 : 0);
    auto converter = std::make_unique<CRateConverter>();
    if (converter->SetFormat(f.channels, f.channels == 2 ? 1 : 0, f.samplesPerSec, m_engineRate, kind) != S_OK) {
      m_error = "no rate conversion for this file";
      return false;
    }
    m_converter = std::move(converter);
  }
  m_file = std::move(file);
  m_layout = layout;
  m_path = path;
  m_processor.SetDataStart(layout.dataOffset);
  return true;
}

void CWaveFile::Close() {
  m_converter.reset();
  m_converterMode = 0;
  m_panSeen = false;
  m_volumeSeen = false;
  m_file.reset();
}

bool CWaveFile::Seek(std::int64_t bytes, SeekOrigin origin) {
  if (!m_file) return false;
  m_processor.SetSource(bytes, *m_file);
  return m_file->Seek(bytes, origin) >= 0;
}

bool CWaveFile::ReadData(void* buffer, std::size_t bytes, std::size_t& read) {
  read = 0;
  if (!m_file) return false;
  const auto frames = static_cast<std::uint32_t>(bytes / std::max<std::size_t>(1, m_layout.format.blockAlign));
  return m_processor.Process(*m_file, buffer, bytes, read, frames);
}

bool CWaveFile::AddRegion(const std::filesystem::path& name, std::int64_t start, std::int64_t sourceStart,
                          std::int64_t sourceEnd, std::int64_t tail, std::int64_t offset) {
  const bool continuation = m_file && !m_regions.empty();
  if (!continuation) {
    // A new run of regions: the file starts again at its data, and so does the processor.
    if (m_file) Close();
    if (!Open(name)) {
      Close();
      return false;
    }
    const WaveFormat& f = m_layout.format;
    m_processor.CopyName(f.samplesPerSec, f.channels, f.bitsPerSample / 8, name.string());
  }
  const std::uint32_t rate = m_layout.format.samplesPerSec;
  const std::int64_t frames = m_layout.Frames();
  // Source times are kept inside the data, so nothing past the "data" chunk is ever read.
  Region r;
  r.start = std::max<std::int64_t>(0, SaturatingAdd(TimeToFrames(start, rate), TimeToFrames(offset, rate)));
  r.sourceStart = std::clamp<std::int64_t>(TimeToFrames(sourceStart, rate), 0, frames);
  // The lower bound is sourceStart, so an end before the start gives zero played frames, not a
  // negative count.
  r.sourceEnd = std::clamp<std::int64_t>(TimeToFrames(sourceEnd, rate), r.sourceStart, frames);
  r.tail = std::max<std::int64_t>(0, TimeToFrames(tail, rate));
  const std::int64_t played = r.sourceEnd - r.sourceStart;
  if (!continuation) {
    m_regions.assign(1, r);
    m_remaining = SaturatingAdd(SaturatingAdd(r.start, played), r.tail);
    // The file stands at its first data byte after opening, so a relative seek counts from the
    // start of the data.
    return Seek(r.sourceStart * m_layout.format.blockAlign, SeekOrigin::Current);
  }
  Region& last = m_regions.back();
  // A region that follows on directly is merged, so no seek is needed between the two: [0, 1000)
  // followed by [1000, 1500) becomes [0, 1500).
  if (TimeToFrames(start, rate) == 0 && last.tail == 0 && r.sourceStart == last.sourceEnd) {
    last.sourceEnd = r.sourceEnd;
    last.tail = r.tail;
    m_remaining = SaturatingAdd(m_remaining, played + r.tail);
    return true;
  }
  const bool gap = TimeToFrames(start, rate) != 0 || last.tail != 0;
  // r.start counts from the render position and m_remaining is where the queue ends, so their
  // difference is the silence in between: a start at 5000 with 3000 frames still queued leaves
  // 2000.
  const std::int64_t silence = gap ? std::max<std::int64_t>(0, r.start - m_remaining) : 0;
  r.start = silence;
  m_regions.push_back(r);
  m_remaining = SaturatingAdd(m_remaining, SaturatingAdd(silence, played + r.tail));
  return true;
}

bool CWaveFile::AddControlPoint(int controller, int value, std::int64_t position) {
  std::deque<ControlPoint>* points = controller == 7 ? &m_volumePoints : controller == 10 ? &m_panPoints : nullptr;
  if (!points) return true;
  // Rendering uses the value as a table index, so it has to stay within 0 to 127.
  value = std::clamp(value, 0, 127);
  if (!points->empty()) {
    // Positions rise strictly along each queue, which lets rendering look at the front point
    // alone.
    if (position < points->back().position) return false;
    if (position == points->back().position) {
      points->back().value = value;
      return true;
    }
  }
  points->push_back({position, value});
  return true;
}

} // namespace audiofiles
