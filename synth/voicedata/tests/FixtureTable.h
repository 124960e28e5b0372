#pragma once
// A small voice table on synthetic waves, written by the converter's own table writer, for
// the loader's and the engine's tests.

#include <cstdint>
#include <string>
#include <vector>

namespace voicedata::fixture {

/// Bank layout of the fixture:
/// - native row 0: every program plays voice A (one element, a looped square-ish wave, root
///   key 60), program 1 voice B (two elements: keys 0-63 and 60-127, each with two zones split
///   at key 48 / 96), program 2 voice C (one element, keys 40-80 only, voice A's wave with a
///   chorus send of its own), program 3 voice D
///   (voice A's wave with the slowest attack and a key-on delay of 20 half-milliseconds);
/// - native row 1: every program plays voice B (bank LSB 16 under bank class 1);
/// - every bank MSB has class 1 except MSB 64 (class 0: row 0);
/// - kit 0: keys 35-81 play a one-shot drum wave; keys 42, 44, 46 share alternate group 1;
///   every kit map names kit 0.
struct Options {
  bool withKit120Map = true;   ///< section 3 present
  std::string waveName = "fixturewave.bin";
};

struct Files {
  std::vector<uint8_t> table;
  std::vector<uint8_t> waves;
};

/// Builds the fixture's two files in memory.
Files Build(const Options& options = {});
/// Writes them into `folder` as `tableName` and the options' wave name; false on failure.
bool Write(const std::string& folder, const std::string& tableName, const Options& options = {});

/// Facts the tests check against.
inline constexpr int kVoiceARootKey = 60;
inline constexpr int kWaveAPeriod = 64;  ///< samples in voice A's loop
inline constexpr int kVoiceCChorusSend = 50;  ///< voice C's zone's own chorus send

}  // namespace voicedata::fixture
