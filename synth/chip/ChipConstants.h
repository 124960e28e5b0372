#pragma once

#include <cstdint>

namespace synth {

/// Frames in one chip block; every per-sample loop of the chip runs over exactly this many.
inline constexpr int kBlockFrames = 128;
/// Runs of kBlockFrames floats in the chip's mix buffer.
inline constexpr int kMixRuns = 10;
/// Floats in the chip's mix buffer.
inline constexpr int kMixFloats = kMixRuns * kBlockFrames;
/// Render voices in the pool.
inline constexpr int kRenderVoices = 256;
/// Chip channels (4 banks of 32).
inline constexpr int kChipChannels = 128;
/// Banks of 32 channels.
inline constexpr int kChipBanks = 4;
/// Full scale of the chip's 16-bit sample scale.
inline constexpr float kFullScale = 32768.0f;
/// 2^-15: the factor from the 16-bit scale to unit float output.
inline constexpr float kOutputScale = 1.0f / 32768.0f;

/// Placement of the runs in the mix buffer (first sample of each run).
enum MixRun : int {
  kRunDryLeft = 0,
  kRunDryRight = 128,
  kRunReverb = 256,
  kRunReverbRight = 384,
  kRunChorusLeft = 512,
  kRunChorusRight = 640,
  kRunVariationLeft = 768,
  kRunVariationRight = 896,
  kRunKeptLeft = 1024,
  kRunKeptRight = 1152,
};

/// Sound-generation variant chosen by the engine's settings.
enum class EngineBuildType : int {
  Full = 0,          ///< every effect and the voice filter
  ReducedFirst = 1,  ///< no voice filter, reverb only, few effect controls
  Reduced = 2,       ///< variation engine behind a gate
};

/// Render-voice flag bits.
namespace voiceflag {
inline constexpr uint32_t kActive = 1u << 0;
inline constexpr uint32_t kLinked = 1u << 1;
inline constexpr uint32_t kSampleEnded = 1u << 4;
inline constexpr uint32_t kCutoffJumped = 1u << 8;
inline constexpr uint32_t kCutoffMoving = 1u << 9;
inline constexpr uint32_t kEnvelopeEnded = 1u << 12;
inline constexpr uint32_t kEnvelopeMoving = 1u << 13;
inline constexpr uint32_t kTotalMoving = 1u << 16;
inline constexpr uint32_t kLeftMoving = 1u << 17;
inline constexpr uint32_t kRightMoving = 1u << 18;
inline constexpr uint32_t kSendDry = 1u << 20;
inline constexpr uint32_t kSendReverb = 1u << 21;
inline constexpr uint32_t kSendChorus = 1u << 22;
inline constexpr uint32_t kSendVariation = 1u << 23;
}  // namespace voiceflag

/// Forms the register address of `reg` on `channel` (0 to 127) as the control side writes it.
constexpr uint32_t ChipAddress(uint32_t reg, uint32_t channel) {
  return reg + ((channel / 32) * 2048 + channel % 32) * 2;
}

/// Forms the address of a per-bank register (1 status select, 8 key-on mask) of `bank`.
constexpr uint32_t BankAddress(uint32_t reg, uint32_t bank) { return reg + bank * 4096; }

}  // namespace synth
