/*
 * Finds out which kind of song file a path holds and where its chunks lie. GetFileInfo tries the
 * compound-file probe on the path first, then loads the bytes and lets DetectFileType try the zws
 * layout before the Standard MIDI File. Each probe resets the SongFileInfo at its start, so what a
 * failed one had filled in does not reach the next. Positions are kept in 64 bits while walking,
 * since chunk lengths come from the file and may point far past its end.
 */
#include "song/files/FileProbe.h"

#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"
#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageApi.h"
#include "song/files/FileErrors.h"

namespace songfiles {

namespace {

/// A chunk header (identifier and big-endian length) at `pos`, if 8 bytes are there.
struct ChunkHeader {
  const std::uint8_t* id = nullptr;
  std::uint32_t length = 0;
};

bool ReadChunkHeader(Bytes file, std::uint64_t pos, ChunkHeader& out) {
  // The first test keeps the unsigned subtraction from wrapping. The length is passed on as
  // announced, without a comparison with the bytes that follow.
  if (pos > file.size() || file.size() - pos < 8) return false;
  out.id = file.data() + pos;
  out.length = ReadBE32(out.id + 4);
  return true;
}

std::uint64_t Remaining(Bytes file, std::uint64_t pos) {
  return pos < file.size() ? file.size() - pos : 0;
}

// Walks `count` chunks named `id` from `pos`; false at the first other identifier or at the
// end of the file. Every chunk moves `pos` by at least 8 bytes, so a huge count stops at the
// file's end.
bool WalkChunks(Bytes file, std::uint64_t& pos, std::uint32_t count, const char* id,
                std::uint32_t* firstOffset) {
  for (std::uint32_t i = 0; i < count; ++i) {
    ChunkHeader h;
    if (!ReadChunkHeader(file, pos, h) || !MatchChunkId(h.id, id)) return false;
    if (i == 0 && firstOffset) *firstOffset = static_cast<std::uint32_t>(pos);
    // In 32 bits a length of 0xFFFFFFFC plus 8 would wrap to 4 and walk into the same chunk again;
    // in 64 bits it lands past the end and the next header read fails.
    pos += std::uint64_t{h.length} + 8;
  }
  return true;
}

bool ReadSmfHeader(Bytes file, SongFileInfo& info, std::uint64_t& pos) {
  if (file.size() <= 14) return false;
  for (std::uint64_t offset = 0; offset < file.size() && offset < 1024; ++offset) {
    if (file.size() - offset < 14) return false;
    const std::uint8_t* p = file.data() + offset;
    // The first match decides: if its format, track count or division is refused, later offsets
    // are not tried.
    if (!MatchChunkId(p, "MThd")) continue;
    info.smf.headerOffset = static_cast<std::uint32_t>(offset);
    info.smf.headerLength = ReadBE32(p + 4);
    info.smf.format = ReadBE16(p + 8);
    info.smf.trackCount = ReadBE16(p + 10);
    info.resolution = DecodeDivision(ReadBE16(p + 12));
    info.timeCodeTempo = TimeCodeTempo(ReadBE16(p + 12));
    // Goes on 14 bytes after the start of the identifier whatever length the header announces; the
    // byte-wise search for tracks passes over extra header bytes.
    pos = offset + 14;
    const bool shapeOk = (info.smf.format == 0 && info.smf.trackCount == 1) ||
                         (info.smf.format == 1 && info.smf.trackCount >= 1);
    return shapeOk && info.resolution > 0;
  }
  return false;
}

// Finds the next chunk named `id` from `pos`, byte by byte; false when fewer than 9 bytes
// remain before one is found.
bool SearchChunk(Bytes file, std::uint64_t& pos, const char* id, ChunkHeader& found) {
  while (Remaining(file, pos) >= 9) {
    // Cannot fail here, as the loop condition leaves at least 9 bytes. On a match `pos` stays on
    // the chunk's identifier.
    ReadChunkHeader(file, pos, found);
    if (MatchChunkId(found.id, id)) return true;
    ++pos;
  }
  return false;
}

void ReadKvChunks(Bytes file, std::uint64_t pos, SongFileInfo& info) {
  bool haveInfo = false;
  bool haveKaraoke = false;
  while (!(haveInfo && haveKaraoke) && Remaining(file, pos) >= 9) {
    ChunkHeader h;
    ReadChunkHeader(file, pos, h);
    if (!haveInfo && MatchChunkId(h.id, "KvIH")) {
      info.smf.kvInfoOffset = static_cast<std::uint32_t>(pos);
      info.smf.kvInfoLength = h.length;
      haveInfo = true;
      pos += std::uint64_t{h.length} + 8;
    } else if (!haveKaraoke && MatchChunkId(h.id, "KvKM")) {
      info.smf.kvKaraokeOffset = static_cast<std::uint32_t>(pos);
      info.smf.kvKaraokeLength = h.length;
      haveKaraoke = true;
      pos += std::uint64_t{h.length} + 8;
    } else {
      // Reached for unknown bytes and also for a second chunk of a kind already found, so the
      // first of each kind counts.
      ++pos;
    }
  }
}

} // namespace

std::int32_t DecodeDivision(std::uint16_t division) {
  if (!(division & 0x8000)) return division;
  // The high byte is a negative frame rate: 0xE728 has 0xE7, or -25, and 0x28, or 40 ticks per
  // frame, which gives 1000.
  const auto framesCode = static_cast<std::int8_t>(division >> 8);
  const std::int32_t ticksPerFrame = division & 0xFF;
  std::int32_t fps = 0;
  switch (framesCode) {
    case -24: fps = 24; break;
    case -25: fps = 25; break;
    case -29: fps = 30; break;
    case -30: fps = 30; break;
    default: return 0;
  }
  return fps * ticksPerFrame;
}

std::uint32_t TimeCodeTempo(std::uint16_t division) {
  if (!(division & 0x8000)) return 0;
  return static_cast<std::int8_t>(division >> 8) == -29 ? 1001001 : 1000000;
}

bool ReadZwsInfo(Bytes file, SongFileInfo& info) {
  info = SongFileInfo{};
  info.resolution = 480;
  info.fileLength = static_cast<std::uint32_t>(file.size());
  if (file.size() < 18) return false;
  const std::uint8_t* h = file.data();
  if (!MatchChunkId(h, "S4WH")) return false;
  ZwsLayout& z = info.zws;
  z.headerWord = ReadBE16(h + 8);
  z.trackCount = ReadBE16(h + 10);
  z.blockCount = ReadBE32(h + 12);
  std::uint64_t pos = std::uint64_t{ReadBE32(h + 4)} + 8;
  z.firstBlockOffset = static_cast<std::uint32_t>(pos);
  if (!WalkChunks(file, pos, z.blockCount, "S4WB", nullptr)) return false;
  z.firstTrackOffset = static_cast<std::uint32_t>(pos);
  if (!WalkChunks(file, pos, z.trackCount, "S4WT", nullptr)) return false;
  info.type = kFileZws;
  // The S4ST count is read from bytes 10 to 13 of the chunk, so a shorter rest is not looked at.
  // The optional chunks may be missing and the file still counts as zws.
  if (Remaining(file, pos) <= 14) return true;
  ChunkHeader c;
  ReadChunkHeader(file, pos, c);
  if (MatchChunkId(c.id, "S4ST")) {
    z.s4st = {static_cast<std::uint32_t>(pos), c.length};
    z.s4sbCount = ReadBE32(c.id + 10);
    pos += std::uint64_t{c.length} + 8;
    if (!WalkChunks(file, pos, z.s4sbCount, "S4SB", &z.firstS4sbOffset)) return false;
  }
  while (Remaining(file, pos) >= 8) {
    ReadChunkHeader(file, pos, c);
    const ChunkSpot spot{static_cast<std::uint32_t>(pos), c.length};
    if (MatchChunkId(c.id, "SCRS")) z.scrs = spot;
    else if (MatchChunkId(c.id, "SCRA")) z.scra = spot;
    else if (MatchChunkId(c.id, "SCRD")) z.scrd = spot;
    else if (MatchChunkId(c.id, "S4WV")) {
      // Ends the walk, so chunks behind S4WV are not recorded.
      z.s4wv = spot;
      info.type = kFileZwsWaves;
      return true;
    }
    pos += std::uint64_t{c.length} + 8;
  }
  return true;
}

bool ReadSmfInfo(Bytes file, SongFileInfo& info) {
  info = SongFileInfo{};
  info.fileLength = static_cast<std::uint32_t>(file.size());
  std::uint64_t pos = 0;
  if (!ReadSmfHeader(file, info, pos)) return false;
  for (std::uint32_t i = 0; i < info.smf.trackCount; ++i) {
    ChunkHeader h;
    if (!SearchChunk(file, pos, "MTrk", h)) return false;
    if (i == 0) {
      info.smf.firstTrackOffset = static_cast<std::uint32_t>(pos);
      info.smf.firstTrackLength = h.length;
    }
    pos += std::uint64_t{h.length} + 8;
  }
  ReadKvChunks(file, pos, info);
  // An offset of 0 means not found; no Kv chunk can sit there because the search starts behind
  // MThd. Format 0 needs both Kv chunks to become kFileSmfKv, and format 1 keeps its type with or
  // without them.
  if (info.smf.format == 1) info.type = kFileSmf1;
  else info.type = info.smf.kvInfoOffset && info.smf.kvKaraokeOffset ? kFileSmfKv : kFileSmf0;
  return true;
}

bool DetectFileType(Bytes file, SongFileInfo& info) {
  if (ReadZwsInfo(file, info) || ReadSmfInfo(file, info)) return true;
  info = SongFileInfo{};
  ReportUnexpectedFormat();
  return false;
}

bool ReadStorageInfo(const std::filesystem::path& path, SongFileInfo& info) {
  info = SongFileInfo{};
  const std::wstring wide = com::FromUtf8(path.string());
  com::ComPtr<IStorage> root;
  // A failure only means that this is not a readable project. GetFileInfo then reads the path as
  // plain bytes, and a missing file gets its message from ReadWholeFile.
  if (FAILED(StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                            root.Put())))
    return false;
  com::ComPtr<IStream> stream;
  if (FAILED(root->OpenStream(L"Root", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                              stream.Put())))
    return false;
  std::uint8_t words[12];
  ULONG read = 0;
  if (FAILED(stream->Read(words, sizeof words, &read)) || read != sizeof words) return false;
  // Builds each word from bytes, so the result does not depend on the byte order of the machine:
  // 07 01 00 00 gives 263.
  for (int i = 0; i < 3; ++i)
    info.projectWords[i] = std::uint32_t{words[4 * i]} | std::uint32_t{words[4 * i + 1]} << 8 |
                           std::uint32_t{words[4 * i + 2]} << 16 |
                           std::uint32_t{words[4 * i + 3]} << 24;
  info.type = kFileProject;
  return true;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  const HRESULT hr = storage::ReadFileContent(path, bytes);
  if (SUCCEEDED(hr)) return true;
  ReportFileError(path.string(), CauseOfResult(hr));
  return false;
}

bool GetFileInfo(const std::filesystem::path& path, SongFileInfo& info) {
  if (ReadStorageInfo(path, info)) return true;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  return DetectFileType(bytes, info);
}

} // namespace songfiles
