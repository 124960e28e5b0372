#pragma once
// The records the host's audio engine hands to the audio mixer and the software instruments
// once per audio block: the block record, the engine's channel records (one per mixer input)
// and the extra buses (the metronome click and the mixdown bus). Every field is
// pointer-sized: the records live in memory only and are read on the audio thread.

#include <cstdint>

/// One engine channel: a float buffer of one block's frames. The two words around it are 0.
struct AudioChannelRecord {
  std::uintptr_t reserved0 = 0;
  float* buffer = nullptr;
  std::uintptr_t reserved1 = 0;
};

/// An extra bus: left and right buffers of one block and its level (0..255, 0 silent).
struct AudioBusRecord {
  std::uintptr_t reserved = 0;
  float* left = nullptr;
  float* right = nullptr;
  std::uintptr_t level = 0;
};

/// The number of extra buses and their order in AudioBlockRecord::buses.
inline constexpr std::uintptr_t kAudioBusCount = 2;
inline constexpr int kClickBus = 0;
inline constexpr int kMixdownBus = 1;

/// What IAudioMixerProcess::Process and ISynthRender::Render receive for one block.
struct AudioBlockRecord {
  std::uintptr_t word0 = 0;
  std::uintptr_t reserved = 0;  ///< left unset; no reader relies on it
  std::uintptr_t word2 = 0;
  std::uintptr_t word3 = 0;
  std::uintptr_t inputCount = 0;          ///< device input channels
  float* const* inputs = nullptr;         ///< one float array per device input channel
  std::uintptr_t outputCount = 0;         ///< device output channels
  float* const* outputs = nullptr;        ///< one float array per output, filled by the mixer
  std::uintptr_t channelCount = 0;        ///< engine channel records
  AudioChannelRecord* channels = nullptr;
  std::uintptr_t busCount = kAudioBusCount;
  AudioBusRecord* buses = nullptr;        ///< click bus, then mixdown bus
  float* recordLeft = nullptr;            ///< the master output's copy while a wave recording runs
  float* recordRight = nullptr;
};
static_assert(sizeof(AudioBlockRecord) == 14 * sizeof(void*));
static_assert(sizeof(AudioChannelRecord) == 3 * sizeof(void*));
static_assert(sizeof(AudioBusRecord) == 4 * sizeof(void*));
