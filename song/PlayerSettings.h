#pragma once
// The song's player settings: synchronisation, click, recording, MIDI filters, thru, loop,
// remote control, audio buffering and transposition. Each record starts with the values a new
// document has; the application's settings are then copied over most of them when the
// document is created.

#include <cstdint>
#include <string>
#include <vector>

namespace song {

/// Thru: the first two words are the thru switch and its echo channel; the third is an
/// output port id of the song.
struct ThruSettings {
  std::uint32_t words[3] = {1, 16, 0};
};

/// Three filter bit sets (bit 0x01 notes, 0x04 poly aftertouch, 0x08 controllers, 0x10
/// programs, 0x20 channel aftertouch, 0x40 pitch bend, 0x80 system-exclusive).
struct MidiFilterSettings {
  std::uint32_t filters[3] = {0, 0, 0};
};

struct SysExSettings {
  std::uint32_t words[3] = {8192, 4096, 0};
};

/// The core's 24-byte sync record. The sync source is also called the play mode: 0 internal,
/// 1 time code, 2 MIDI clock.
struct SyncSettings {
  std::uint32_t syncSource = 0;
  std::uint32_t inputPort = 0;
  std::uint32_t outputMode = 2;
  std::uint32_t outputPort = 0;
  /// Low 29 bits: the time-code offset; bits 29 to 31: the frame-rate code.
  std::uint32_t timeCodeOffset = 0;
  std::uint32_t subFrames = 0;
};
static_assert(sizeof(SyncSettings) == 24);

struct ClickSettings {
  std::uint32_t clickMode = 0;
  std::uint32_t outputPort = 1;
  std::uint32_t word = 9;
  std::uint8_t bytes[4] = {32, 127, 32, 64};
  std::uint32_t monitorSwitch = 0;
  std::uint32_t monitorLevel = 127;
};
static_assert(sizeof(ClickSettings) == 24);

/// Record mode: 0 realtime, 1 step. Record type: 0 overdubbing, 1 replace, 2 punch in/out.
struct RecordSettings {
  std::uint32_t mode = 0;
  std::uint32_t type = 0;
  std::int32_t punchIn = 0;
  std::int32_t punchOut = 0;
  std::wstring audioFolder;
  std::wstring audioFileName;
  std::uint32_t further = 0;
};

struct StepRecordSettings {
  std::uint32_t words[3] = {6, 1, 1};
};

struct LoopSettings {
  std::int32_t on = 0;
  std::int32_t start = 0;
  std::int32_t end = 0;
};

/// Remote control: the assignments map functions to controller numbers (-1 = unassigned).
struct RemoteControlSettings {
  std::uint32_t on = 1;
  std::uint32_t inputPort = 1;
  std::uint32_t channel = 0;
  std::vector<std::int16_t> assignments = std::vector<std::int16_t>(12, -1);
};

/// Audio mode bit 0: audio on; bit 1: audio suspended.
inline constexpr std::uint32_t kAudioOn = 0x1;
inline constexpr std::uint32_t kAudioSuspended = 0x2;

struct AudioBufferSettings {
  std::uint32_t bufferSize = 16384;
  std::uint32_t bufferCount = 2;
  std::uint32_t conversion = 0;
};

/// Every player setting of one song, with a new document's values.
struct PlayerSettings {
  ThruSettings thru;
  MidiFilterSettings filters;
  SysExSettings sysEx;
  SyncSettings sync;
  ClickSettings click;
  RecordSettings record;
  StepRecordSettings stepRecord;
  LoopSettings loop;
  RemoteControlSettings remote;
  std::uint32_t audioMode = kAudioOn;
  /// The word the application keeps after the audio mode.
  std::uint32_t audioModeWord = 0;
  std::uint32_t sampleRate = 44100;
  /// 1 = 16 bit, 2 = 24 bit recordings.
  std::uint32_t audioBitDepth = 1;
  std::uint32_t audioBlockSize = 512;
  AudioBufferSettings audioBuffering;
  /// MIDI-to-audio delay in 100-ns units.
  std::int64_t midiToAudioDelay = 0;
  /// The song position used when a core is attached.
  std::int32_t position = 0;
  /// Semitones, -36 .. 36.
  std::int32_t transpose = 0;
};

} // namespace song
