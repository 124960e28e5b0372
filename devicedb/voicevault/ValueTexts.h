#pragma once
// The value tables of the parameter descriptions: arrays of texts indexed by the value.

namespace devicedb::tables {

/// 128 texts: "random", then "L63" .. "L1", "C", "R1" .. "R63".
extern const char* const kPanTexts[128];
/// 128 texts: "", then "D63>W" .. "D1>W", "D=W", "W1>D" .. "W63>D".
extern const char* const kDryWetTexts[128];
/// 70 texts of reverb times in seconds: "0.3" .. "7.2".
extern const char* const kReverbTimeTexts[70];
/// "off", "on".
extern const char* const kSwitchTexts[2];
/// "mono", "poly".
extern const char* const kMonoPolyTexts[2];
/// "normal", "drum", "drum setup 1", "drum setup 2".
extern const char* const kPartModeTexts[4];
/// "insertion", "system".
extern const char* const kConnectionTexts[2];
/// "shelving", "peaking".
extern const char* const kEqShapeTexts[2];

} // namespace devicedb::tables
