#pragma once
// The frame index of an MP3 file: the file offset of every frame, found by scanning the frame
// headers once, and a small process-wide cache of indexes so that a file opened again (for
// each playback) is not scanned again.

#include "audiofiles/AudioFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace audiofiles {

struct Mp3FrameIndex {
  /// File offset of each audio frame's first header byte; frame i starts at decoded byte
  /// i x FrameBytes(). An info frame is no audio frame.
  std::vector<std::uint64_t> offsets;
  int channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t samplesPerFrame = 0;
  /// Decoded sample frames before the first presented one: the encoder's delay and the
  /// decoder's (529) when the info frame gives the delay, else 0.
  std::uint64_t leadSamples = 0;
  /// Sample frames presented: the info frame's frame count less the delay and the encoder's
  /// padding when it gives them, else every indexed frame's.
  std::uint64_t samples = 0;
  /// Decoded 16-bit PCM bytes per frame.
  std::uint32_t FrameBytes() const { return static_cast<std::uint32_t>(channels) * 2 * samplesPerFrame; }
  /// Bytes of one sample frame.
  std::uint32_t BlockBytes() const { return static_cast<std::uint32_t>(channels) * 2; }
};

/// Scans `file` from offset 0 in 8000-byte pieces: a leading ID3v2 tag is skipped by its
/// size; a 0xFF byte followed by a byte with its upper four bits set starts a header, and
/// with a frame length above 0 the frame is indexed and its body skipped unexamined (a
/// second byte that is not a sync byte is itself examined as a start). Frames must match the
/// first frame's version, layer and sample rate and lie wholly in the file. A first frame
/// that holds a "Xing" or "Info" tag is read for the stream's frame count and, from its
/// encoder extension, the encoder's delay and padding, and is not indexed. [any thread]
Mp3FrameIndex BuildMp3FrameIndex(AudioFile& file);

/// Identifies one version of a file for the cache.
struct Mp3CacheKey {
  std::filesystem::path path;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const Mp3CacheKey&) const = default;
};

/// The cached index of `key`, or null. [any thread; locked]
std::shared_ptr<const Mp3FrameIndex> FindMp3Index(const Mp3CacheKey& key);
/// Adds an index; while more than 10 are held, the oldest goes first, so at most 11 are kept.
/// [any thread; locked]
void AddMp3Index(const Mp3CacheKey& key, std::shared_ptr<const Mp3FrameIndex> index);
/// Empties the cache (the application calls it at exit). [any thread; locked]
void FreeMp3IndexCache();
/// How many indexes the cache holds.
std::size_t Mp3IndexCacheSize();

} // namespace audiofiles
