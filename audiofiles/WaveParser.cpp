/*
 * Walks the RIFF forms of a stream one after another until it meets a WAVE form, then walks that
 * form's chunks until "data". The count of bytes left in the form is lowered with each header and
 * body passed, and each chunk length is checked against it before use. The format must be read and
 * accepted before the data chunk, because the walk ends there.
 */
#include "audiofiles/WaveParser.h"

#include <algorithm>
#include <cstring>

namespace audiofiles {
namespace {

// The id is four raw bytes without a terminator, hence the explicit length.
std::string At(const char* id, std::uint64_t offset) {
  return std::string("chunk '") + std::string(id, 4) + "' at offset " + std::to_string(offset);
}

bool Skip(AudioFile& file, std::uint64_t bytes) {
  return file.Seek(static_cast<std::int64_t>(bytes), SeekOrigin::Current) >= 0;
}

} // namespace

bool ParseWave(AudioFile& file, WaveLayout& layout, std::string& error) {
  if (file.Seek(0, SeekOrigin::Begin) != 0) {
    error = "cannot seek to the start";
    return false;
  }
  std::uint8_t head[12];
  for (;;) {
    const std::uint64_t riffAt = file.GetPosition();
    if (!file.ReadExact(head, 12) || std::memcmp(head, "RIFF", 4) != 0) {
      error = "expected 'RIFF' at offset " + std::to_string(riffAt);
      return false;
    }
    // The form's body after its type, bounded by the stream.
    const std::uint32_t riffLength = Le32(head + 4);
    if (riffLength < 4) {
      error = "RIFF chunk at offset " + std::to_string(riffAt) + " is shorter than its form type";
      return false;
    }
    // The length counts the 4-byte form type already read, so that is taken off; a stream shorter
    // than it claims lowers the bound further.
    std::uint64_t left = std::min<std::uint64_t>(riffLength - 4, file.Remaining());
    if (std::memcmp(head + 8, "WAVE", 4) != 0) {
      if (!Skip(file, left + (riffLength & 1))) {
        error = "cannot skip the RIFF form at offset " + std::to_string(riffAt);
        return false;
      }
      // The next round expects another RIFF header here; at the end of the stream that read fails
      // and ends the loop with an error.
      continue;
    }
    bool haveFormat = false;
    // Fewer than 8 bytes cannot hold a chunk header, so such a tail counts as the end of the form.
    while (left >= 8) {
      const std::uint64_t chunkAt = file.GetPosition();
      std::uint8_t ch[8];
      if (!file.ReadExact(ch, 8)) break;
      left -= 8;
      const char* id = reinterpret_cast<const char*>(ch);
      const std::uint32_t length = Le32(ch + 4);
      if (length > left) {
        error = At(id, chunkAt) + " claims " + std::to_string(length) + " bytes, only " +
                std::to_string(left) + " left";
        return false;
      }
      if (std::memcmp(id, "fmt ", 4) == 0) {
        if (length < 16) {
          error = At(id, chunkAt) + " has " + std::to_string(length) + " bytes, expected at least 16";
          return false;
        }
        std::uint8_t record[16];
        if (!file.ReadExact(record, 16)) {
          error = At(id, chunkAt) + " is cut short";
          return false;
        }
        // Stored before the check, so a refused format still overwrites the caller's
        // layout.format.
        layout.format = ParseFormatRecord(record);
        const std::string bad = CheckWaveFormat(layout.format);
        if (!bad.empty()) {
          error = At(id, chunkAt) + ": " + bad;
          return false;
        }
        haveFormat = true;
        // The pad byte may be absent at the end of the form, so the skip is clamped. A length of
        // 17 asks for 2 more bytes but takes 1 if only 17 were left. The subtraction cannot go
        // below zero, as 16 <= length <= left.
        const std::uint64_t rest = std::min<std::uint64_t>(length - 16 + (length & 1), left - 16);
        if (!Skip(file, rest)) {
          error = At(id, chunkAt) + " cannot be skipped";
          return false;
        }
        left -= 16 + rest;
      } else if (std::memcmp(id, "data", 4) == 0) {
        if (!haveFormat) {
          error = At(id, chunkAt) + " comes before the 'fmt ' chunk";
          return false;
        }
        if (length == 0) {
          error = At(id, chunkAt) + " is empty";
          return false;
        }
        layout.dataOffset = file.GetPosition();
        layout.dataBytes = length;
        return true;
      } else {
        // Other chunks ("LIST", "fact", ...) are skipped, empty ones too.
        const std::uint64_t skip = std::min<std::uint64_t>(length + (length & 1), left);
        if (!Skip(file, skip)) {
          error = At(id, chunkAt) + " cannot be skipped";
          return false;
        }
        left -= skip;
      }
    }
    error = "no 'data' chunk in the WAVE form at offset " + std::to_string(riffAt);
    return false;
  }
}

} // namespace audiofiles
