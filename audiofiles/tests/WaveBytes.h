#pragma once
// Small wave files built in tests: chunks and a RIFF/WAVE form around them.

#include "audiofiles/WaveFormat.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

namespace audiofiles::testing {

using Bytes = std::vector<std::uint8_t>;

/// A chunk: id, length (the body's own unless given), body, pad byte for an odd body.
inline Bytes Chunk(const char* id, const Bytes& body, std::optional<std::uint32_t> length = {}) {
  Bytes out(id, id + 4);
  out.resize(8);
  PutLe32(&out[4], length.value_or(static_cast<std::uint32_t>(body.size())));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
  return out;
}

/// A 16-byte "fmt " chunk; block align channels x bits / 8 unless given.
inline Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 std::optional<std::uint16_t> blockAlign = {}) {
  WaveFormat f = MakeWaveFormat(tag, channels, rate, bits);
  if (blockAlign) f.blockAlign = *blockAlign;
  Bytes body(16);
  PutLe16(&body[0], f.formatTag);
  PutLe16(&body[2], f.channels);
  PutLe32(&body[4], f.samplesPerSec);
  PutLe32(&body[8], f.avgBytesPerSec);
  PutLe16(&body[12], f.blockAlign);
  PutLe16(&body[14], f.bitsPerSample);
  return Chunk("fmt ", body);
}

/// A "data" chunk of `bytes` bytes counting up from 1 (length field given or its own).
inline Bytes Data(std::size_t bytes, std::optional<std::uint32_t> length = {}) {
  Bytes body(bytes);
  for (std::size_t i = 0; i < bytes; ++i) body[i] = static_cast<std::uint8_t>(i + 1);
  return Chunk("data", body, length);
}

/// "RIFF", the length of what follows, "WAVE", then the chunks.
template <class... Chunks>
Bytes WaveBytes(const Chunks&... chunks) {
  Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  (out.insert(out.end(), chunks.begin(), chunks.end()), ...);
  PutLe32(&out[4], static_cast<std::uint32_t>(out.size() - 8));
  return out;
}

} // namespace audiofiles::testing
