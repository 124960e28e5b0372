#pragma once
// SongFileInfo: what the probes learn of a song file: its type, resolution and length, and
// where its chunks stand. Zeroed before every probe.

#include <cstdint>

namespace songfiles {

/// File types of SongFileInfo::type.
enum SongFileType : std::int32_t {
  kFileUnknown = 0,
  kFileSmf0 = 1,        ///< Standard MIDI File, format 0
  kFileSmf1 = 2,        ///< format 1
  kFileSmfKv = 3,       ///< format 0 with both Kv chunks
  kFileZws = 4,
  kFileZwsWaves = 5,    ///< zws with an embedded wave chunk
  kFileProject = 7,
};

/// Where the chunks of a Standard MIDI File stand (file offsets of the identifiers).
struct SmfLayout {
  std::uint16_t format = 0;
  std::uint16_t trackCount = 0;       ///< track chunks the header announces
  std::uint32_t headerOffset = 0;
  std::uint32_t headerLength = 0;
  std::uint32_t firstTrackOffset = 0;
  std::uint32_t firstTrackLength = 0;
  std::uint32_t kvInfoOffset = 0;     ///< "KvIH", 0 when absent
  std::uint32_t kvInfoLength = 0;
  std::uint32_t kvKaraokeOffset = 0;  ///< "KvKM", 0 when absent
  std::uint32_t kvKaraokeLength = 0;
};

/// One located chunk: offset of its identifier and its length field; 0 and 0 when absent.
struct ChunkSpot {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

/// Where the chunks of a zws file stand.
struct ZwsLayout {
  std::uint16_t headerWord = 0;   ///< high byte: the zws version
  std::uint32_t firstTrackOffset = 0;
  std::uint32_t trackCount = 101; ///< 101 when no header was read
  std::uint32_t firstBlockOffset = 0;
  std::uint32_t blockCount = 0;
  ChunkSpot s4st;
  std::uint32_t firstS4sbOffset = 0;
  std::uint32_t s4sbCount = 0;
  ChunkSpot scrs;
  ChunkSpot scra;
  ChunkSpot scrd;
  ChunkSpot s4wv;                 ///< present means type 5
};

struct SongFileInfo {
  std::int32_t type = kFileUnknown;
  /// Ticks per quarter note of the file (the header division, decoded); 480 for zws.
  std::int32_t resolution = 0;
  /// A time-code file's tempo (TimeCodeTempo): its times do not depend on its set-tempo events.
  std::uint32_t timeCodeTempo = 0;
  std::uint32_t fileLength = 0;
  SmfLayout smf;                  ///< types 1 to 3
  ZwsLayout zws;                  ///< types 4 and 5
  std::uint32_t projectWords[3] = {}; ///< type 7: the project's "Root" stream words
};

} // namespace songfiles
