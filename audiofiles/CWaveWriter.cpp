/*
 * Records float blocks into a wave file through a ring, so the caller handing over blocks does not
 * wait for the disk. Create sets up the buffers and a provisional header, WriteBlock copies a
 * block into the ring, Flush converts and writes what is waiting, and Close empties the ring and
 * completes the header. The ring is shared through two counters that grow while the file is open:
 * WriteBlock advances m_received and WriteFrames advances m_flushed, so one thread at a time may
 * do each.
 */
#include "audiofiles/CWaveWriter.h"

#include "audiofiles/FileWrite.h"
#include "audiofiles/SampleCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace audiofiles {

int CWaveWriter::Create(const std::filesystem::path& path, int formatTag, int channels,
                        std::uint32_t sampleRate, int bitsPerSample, std::uint32_t framesPerBlock,
                        std::uint32_t blockCount, int firstChannel) {
  const bool bitsOk = bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
  // The block count must be even because a flush takes at most half the ring.
  if (formatTag != kWaveFormatPcm || channels < 1 || channels > 2 || !IsEngineRate(sampleRate) || !bitsOk ||
      framesPerBlock == 0 || blockCount < 2 || blockCount % 2 != 0 || firstChannel < 0)
    return kWaveWriterBadFormat;
  // 32-bit output is stored as floats, although the caller must ask for the PCM tag.
  const auto tag = static_cast<std::uint16_t>(bitsPerSample == 32 ? kWaveFormatFloat : kWaveFormatPcm);
  const WaveFormat format = MakeWaveFormat(tag, static_cast<std::uint16_t>(channels), sampleRate,
                                           static_cast<std::uint16_t>(bitsPerSample));
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (const int space = m_spaceCheck(folder); space != 0) return space;
  if (m_open) return kWaveWriterCannotCreate;
  const std::size_t ringSamples = std::size_t{framesPerBlock} * blockCount * static_cast<std::size_t>(channels);
  try {
    // The ring holds each channel's blocks in one run, and the other two buffers hold the half
    // ring one flush can take: 512 frames, 8 blocks and 2 channels give 8192 and 4096 samples.
    m_ring.assign(ringSamples, 0.0f);
    m_interleaved.assign(ringSamples / 2, 0.0f);
    m_output.assign(std::size_t{framesPerBlock} * format.blockAlign * blockCount / 2, 0);
  } catch (const std::bad_alloc&) {
    return kWaveWriterOutOfMemory;
  }
  // A local until the header is written, so a failure before that leaves m_file as it was.
  storage::PendingFile file;
  if (file.Create(path) != S_OK) return kWaveWriterCannotCreate;
  const auto header = BuildWaveHeader(format, 0);
  if (!WriteAll(file.Descriptor(), header.data(), header.size())) return kWaveWriterCannotCreate;
  m_file = std::move(file);
  m_format = format;
  m_framesPerBlock = framesPerBlock;
  m_blockCount = blockCount;
  m_firstChannel = firstChannel;
  m_folder = folder;
  m_received = 0;
  m_flushed = 0;
  m_dropped = 0;
  m_dataBytes = 0;
  m_open = true;
  return kWaveWriterOk;
}

std::uint64_t CWaveWriter::BlocksWaiting() const {
  return m_received.load(std::memory_order_acquire) - m_flushed.load(std::memory_order_acquire);
}

int CWaveWriter::WriteBlock(int count, const float* const* buffers) {
  if (!m_open || !buffers || m_firstChannel >= count) return kWaveWriterBadFormat;
  const float* sides[2] = {buffers[m_firstChannel], nullptr};
  if (m_format.channels == 2) {
    // Stereo takes the pair holding the chosen channel: 5 gives channels 4 and 5.
    const int left = m_firstChannel & ~1;
    if (left + 1 >= count) return kWaveWriterBadFormat;
    sides[0] = buffers[left];
    sides[1] = buffers[left + 1];
  }
  for (int c = 0; c < m_format.channels; ++c)
    if (!sides[c]) return kWaveWriterBadFormat;
  const std::uint64_t received = m_received.load(std::memory_order_relaxed);
  // A full ring drops the new block and counts it, still reporting success; overwriting would
  // corrupt blocks the flush may be reading.
  if (received - m_flushed.load(std::memory_order_acquire) >= m_blockCount) {
    m_dropped.fetch_add(1, std::memory_order_relaxed);
    return kWaveWriterOk;
  }
  const std::size_t slot = static_cast<std::size_t>(received % m_blockCount);
  for (int c = 0; c < m_format.channels; ++c) {
    float* to = m_ring.data() + (static_cast<std::size_t>(c) * m_blockCount + slot) * m_framesPerBlock;
    std::memcpy(to, sides[c], m_framesPerBlock * sizeof(float));
  }
  // Stored after the copy with release order, so a flush that sees the new count also sees the
  // samples.
  m_received.store(received + 1, std::memory_order_release);
  return kWaveWriterOk;
}

int CWaveWriter::Flush() {
  if (!m_open) return kWaveWriterDiskCheckFailed;
  const std::uint64_t flushed = m_flushed.load(std::memory_order_relaxed);
  const std::uint64_t waiting = m_received.load(std::memory_order_acquire) - flushed;
  const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(waiting, m_blockCount / 2));
  if (n == 0) return kWaveWriterOk;
  return WriteFrames(flushed, n);
}

int CWaveWriter::WriteFrames(std::uint64_t firstBlock, std::uint32_t blocks) {
  if (const int space = m_spaceCheck(m_folder); space != 0) return space;
  const int channels = m_format.channels;
  const std::size_t frames = std::size_t{blocks} * m_framesPerBlock;
  // Interleave block by block: the blocks may wrap around the ring's end.
  for (std::uint32_t b = 0; b < blocks; ++b) {
    const std::size_t slot = static_cast<std::size_t>((firstBlock + b) % m_blockCount);
    for (int c = 0; c < channels; ++c) {
      const float* from = m_ring.data() + (static_cast<std::size_t>(c) * m_blockCount + slot) * m_framesPerBlock;
      float* to = m_interleaved.data() + std::size_t{b} * m_framesPerBlock * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c);
      for (std::uint32_t f = 0; f < m_framesPerBlock; ++f) to[std::size_t{f} * static_cast<std::size_t>(channels)] = from[f];
    }
  }
  ConvertFromFloat(m_format, m_output.data(), m_interleaved.data(), frames);
  const std::size_t bytes = frames * m_format.blockAlign;
  if (!WriteAll(m_file.Descriptor(), m_output.data(), bytes)) return kWaveWriterWriteFailed;
  m_dataBytes.fetch_add(bytes, std::memory_order_relaxed);
  // Advanced after the write, because it hands the slots back to WriteBlock; on a failed write the
  // blocks still count as waiting.
  m_flushed.store(firstBlock + blocks, std::memory_order_release);
  return kWaveWriterOk;
}

int CWaveWriter::Close() {
  if (!m_open) return kWaveWriterDiskCheckFailed;
  // One flush takes at most half the ring, so a full one needs two rounds.
  while (BlocksWaiting() > 0)
    if (const int r = Flush(); r != kWaveWriterOk) return r;
  // The RIFF size field is the data size plus 36 and has to fit in 32 bits.
  const std::uint64_t dataBytes = std::min<std::uint64_t>(m_dataBytes.load(), 0xFFFFFFFFull - 36);
  const std::uint8_t pad = 0;
  // RIFF chunks are padded to an even length; the size in the header leaves the pad byte out.
  if ((dataBytes & 1) && !WriteAll(m_file.Descriptor(), &pad, 1)) return kWaveWriterWriteFailed;
  const auto header = BuildWaveHeader(m_format, static_cast<std::uint32_t>(dataBytes));
  // Replaces the zero-length header from Create before the file is published.
  if (!WriteAllAt(m_file.Descriptor(), header.data(), header.size(), 0)) return kWaveWriterWriteFailed;
  if (m_file.Publish() != S_OK) return kWaveWriterWriteFailed;
  m_file = storage::PendingFile();
  m_open = false;
  return kWaveWriterOk;
}

} // namespace audiofiles
