#pragma once
// Helpers for the song tests: a recording fake of the song's neighbours, event builders and a
// byte builder for archive fixtures.

#include "player/tests/PlayerEvents.h"
#include "song/CVelmoDoc.h"
#include "song/ISongServices.h"
#include "song/SongArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace song::test {

/// Records the calls the song makes of its neighbours; answers message boxes with `answer`.
class FakeSongServices : public ISongServices {
 public:
  int ShowMessage(std::uint32_t stringId, std::uint32_t type) override {
    messages.push_back(stringId);
    return answer;
  }
  bool PostNotify(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
    posted.push_back({message, wParam, lParam});
    return true;
  }
  void SetCoreTempo(std::uint32_t tempo) override { coreTempi.push_back(tempo); }

  struct Post {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  int answer = kIdYes;
  std::vector<std::uint32_t> messages;
  std::vector<Post> posted;
  std::vector<std::uint32_t> coreTempi;
};

/// Collects every broadcast message.
class MessageLog : public ISongObserver {
 public:
  void OnSongMessage(const tagMPMSG& m) override { messages.push_back(m); }
  std::vector<tagMPMSG> messages;
};

/// An event record with owned bytes: keep the builder alive while the record is used.
struct EventBuilder {
  SongEventData data;
  std::vector<std::uint8_t> bytes;

  static EventBuilder Note(std::int32_t time, std::uint8_t key, std::int32_t length) {
    EventBuilder b;
    b.data.type = MPNOTE_ON;
    b.data.time = time;
    b.data.data[0] = key;
    b.data.data[1] = 100;
    b.data.length = length;
    return b;
  }
  static EventBuilder Meta(std::int32_t time, std::vector<std::uint8_t> bytes) {
    EventBuilder b;
    b.bytes = std::move(bytes);
    b.data.type = MPMETA;
    b.data.time = time;
    return b;
  }
  static EventBuilder Tempo(std::int32_t time, std::uint32_t tempo) {
    return Meta(time, {0x51, std::uint8_t(tempo >> 16), std::uint8_t(tempo >> 8),
                       std::uint8_t(tempo)});
  }
  static EventBuilder Meter(std::int32_t time, std::uint8_t num, std::uint8_t power) {
    return Meta(time, {0x58, num, power, 24, 8});
  }
  static EventBuilder Key(std::int32_t time, std::uint8_t sf, std::uint8_t mode) {
    return Meta(time, {0x59, sf, mode});
  }
  const SongEventData& Record() {
    data.longData = bytes.empty() ? nullptr : bytes.data();
    data.longSize = static_cast<std::uint32_t>(bytes.size());
    return data;
  }
};

using player::testing::ShortPlayerEvent;

/// Little-endian bytes for archive fixtures.
struct Bytes {
  std::vector<std::uint8_t> v;
  Bytes& u8(std::uint8_t x) {
    v.push_back(x);
    return *this;
  }
  Bytes& u16(std::uint16_t x) { return u8(x & 0xFF).u8(x >> 8); }
  Bytes& u32(std::uint32_t x) { return u16(x & 0xFFFF).u16(x >> 16); }
  Bytes& i32(std::int32_t x) { return u32(static_cast<std::uint32_t>(x)); }
  Bytes& i64(std::int64_t x) {
    return u32(static_cast<std::uint32_t>(x)).u32(static_cast<std::uint32_t>(x >> 32));
  }
  Bytes& raw(const std::string& s) {
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  /// An archive string (short form).
  Bytes& str(const std::string& s) { return u8(static_cast<std::uint8_t>(s.size())).raw(s); }
  /// A new-class tag with schema 1.
  Bytes& newClass(const std::string& name) {
    return u16(0xFFFF).u16(1).u16(static_cast<std::uint16_t>(name.size())).raw(name);
  }
};

/// The song's archive bytes, for comparisons.
inline std::vector<std::uint8_t> SongBytes(CVelmoDoc& doc) {
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(StoreTracks(doc, out));
  return out;
}

/// Position of the first difference, or -1.
inline std::ptrdiff_t FirstDifference(const std::vector<std::uint8_t>& a,
                                      const std::vector<std::uint8_t>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<std::ptrdiff_t>(i);
  return a.size() == b.size() ? -1 : static_cast<std::ptrdiff_t>(n);
}

} // namespace song::test
