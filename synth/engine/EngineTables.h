#pragma once
// The engine's lookup tables: level, pan and send codes, pitch conversion, envelope rates
// and bounds, LFO speeds and the curves. Values the design gives row by row are copied;
// tables given only by their end points or shape are computed once (EngineTables.cpp says how
// each was chosen).

#include <array>
#include <cstdint>

namespace synth::tables {

struct Tables {
  std::array<uint16_t, 1201> pitchMantissa;  ///< M[k] = 2048 * 2^(-k/1200)
  std::array<uint8_t, 128> sendCode;         ///< T: 255 at 0, else 16 log2(127 / level)
  std::array<uint8_t, 128> velocityAtten;    ///< A: level to attenuation (112, 96, 86, 80 ...)
  std::array<uint8_t, 129> levelCurve;       ///< G: 127, 112, 96, 86 ... 0
  std::array<uint16_t, 128> cutoff;          ///< F: 1536 .. 3210, 3237 .. 4095
  std::array<uint8_t, 128> keyPan;           ///< K2: 24 at key 0, 64 at 64, 103 at 127
  std::array<std::array<uint8_t, 128>, 4> velocityCurves;
  std::array<std::array<uint8_t, 128>, 2> filterVelocityCurves;
  std::array<uint16_t, 128> portamentoRate;  ///< R
  std::array<uint8_t, 128> lfoPitchCurve;    ///< LFO pitch depth sent, by controller sum
  std::array<uint16_t, 256> gainCode;        ///< effect gain code by attenuation
  std::array<uint8_t, 128> levelAtten, sendAtten, panAtten;
  std::array<uint16_t, 129> panLaw;          ///< Q
  std::array<uint8_t, 128> legatoVelocity;   ///< velocity by a previous release level
  std::array<uint8_t, 128> cutoffCompat;     ///< C[k], compatibility cutoff offsets (k 0-64)
};

/// The tables, computed on first use (call once from a control thread before real time).
const Tables& Get();

extern const uint8_t kLfoSpeed[64];       ///< S
extern const uint8_t kLfoWaveBit[8];
extern const uint8_t kAttackBound[64];    ///< B
extern const uint8_t kReleaseBound[111];  ///< Br
extern const uint16_t kLevelSpeed[64];    ///< T of the legato start
extern const uint16_t kEnvelopeStep[64];  ///< S of the software envelopes
extern const uint8_t kFilterRateBound[128];  ///< Q
extern const std::array<uint8_t, 128> kGlideRate;     ///< Cg by |cutoff change| / 2
extern const uint16_t kKeyOnDelay[16];    ///< Dk, half-milliseconds
extern const uint8_t kPanPosition[16];    ///< P by pan mode
extern const std::array<uint8_t, 128> kPanNibble;     ///< L
extern const std::array<uint8_t, 128> kPanNibble2;    ///< L2
extern const std::array<uint8_t, 128> kSendPanBoost;  ///< B of the chorus and variation codes
extern const int8_t kKeyScaleCents[16];   ///< K cents per key by key-to-pitch scaling
extern const uint8_t kMasterAttenuation[128];
extern const std::array<int8_t, 128> kFadeDepthNative;
extern const std::array<uint8_t, 128> kFadeDepthCompat;

}  // namespace synth::tables
