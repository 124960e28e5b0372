#pragma once
// One of the engine's 128 voices (voice n drives chip channel n).

#include <cstdint>

namespace synth {

/// Voice states.
namespace vs {
inline constexpr uint8_t kFree = 0, kReleaseRequested = 1, kSounding = 3, kDecay2 = 4;
inline constexpr uint8_t kReleasedInDecay1 = 5, kDelayCancelled = 6;
}  // namespace vs

/// A software envelope (pitch or filter): stage 0 attack, 1 decay 1, 2 decay 2, 3 sustain,
/// 4 release, 5 finished.
struct SoftEnvelope {
  uint8_t stage = 5;
  int32_t current = 0;
  int32_t target = 0;
  int32_t step = 0;  ///< 0 means instant
  int rateKey = 0, rateVelocity = 0, levelScale = 0;
  int Output() const { return current / 4; }
};

struct EngineVoice {
  uint8_t number = 0;
  uint8_t state = vs::kFree;
  uint8_t kind = 0;  ///< 0 element of a normal part, 1 drum with own wave, 2 drum via element
  uint8_t part = 255;
  uint8_t key = 255;
  uint8_t velocity = 0;
  bool sounding = false, keyHeld = false, keyOnPending = false;
  bool heldBySustain = false;
  uint8_t sostenuto = 0;  ///< 0 none, 1 held by the pedal, 3 key released while held
  uint8_t polyMark = 0;
  uint8_t chainLength = 0;
  uint8_t nextInChain = 255;
  uint8_t prevNote = 255, nextNote = 255;  ///< the part's note list
  uint8_t alternateGroup = 0;
  bool receiveNoteOff = true;
  bool visited = false;
  bool hold = false;
  uint8_t refresh = 0;  ///< bit 0 registers, bit 1 pitch, bit 2 filter

  // Records.
  const uint8_t* element = nullptr;
  const uint8_t* zone = nullptr;        ///< key-split record (wave record in bytes 0-12, own chorus send 13)
  const uint8_t* drumRecord = nullptr;  ///< drum instrument record
  const uint8_t* drumNote = nullptr;    ///< drum note parameters (16 bytes)

  // Pitch.
  int note = 60;
  int basePitch = 0;  ///< cents
  int randomOffset = 0;
  bool portamento = false;
  int portaTarget = 0, portaCurrent = 0, portaFraction = 0;
  uint8_t format = 0;
  SoftEnvelope pitchEnv, filterEnv;
  SoftEnvelope pitchSaved, filterSaved;

  // Filter.
  int cutoffBase = 0;
  int resonance = 0;
  int lastCutoff = 0, lastSum = 0;
  uint8_t glideState = 240, glideRate = 127;

  // LFO.
  uint8_t lfoWaveBit = 64, lfoSpeed = 0, lfoFadeStage = 2;
  int lfoDelay = 0, lfoTarget = 0, lfoStep = 0, lfoDepth = 0;
  int randomCountdown = 0;

  // Level and envelope.
  int elementLevel = 128;
  int velocityAttenuation = 0;
  int waveLevelOffset = 0;
  int levelOffset = 0;  ///< legato start offset
  uint8_t levelCode = 0, panByte = 0;
  bool randomPan = false;
  int panValue = 64;
  uint8_t attackCode = 255, decay1Rate = 0, decay1Target = 0;
  uint8_t decay2Rate = 0, decay2Target = 0, releaseRate = 62;
  int loudness = 0;      ///< level estimate
  int releaseLevel = 0;  ///< ranking of released voices
  int noteOffLoudness = 0;
  int delayCounter = 0;  ///< half-milliseconds
  int drumCountdown = 0;
};

}  // namespace synth
