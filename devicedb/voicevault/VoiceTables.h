#pragma once
// The constant tables of the custom voice database: the voice tree, the drum and SFX kits,
// the controllers, the effect types with their parameters, and the tone generator's
// parameter address map. All are read-only; the voice tree is built once on first use
// (its basic bank takes the General MIDI names of the song files), the rest at compile time.

#include "devicedb/VoiceTableTypes.h"

#include <span>

namespace devicedb::tables {

/// The root of the voice tree (entries keyed by bank MSB).
const VoiceNode& VoiceTreeRoot();
/// The fallback kind of each root entry, in root order.
std::span<const BYTE> RootFallbackKinds();

std::span<const KitRecord> Kits();
std::span<const ControlChangeRecord> ControlChanges();
std::span<const ParameterNumberRecord> Rpns();
std::span<const ParameterNumberRecord> Nrpns();

/// The effect types of block 0 reverb, 1 chorus, 2 variation, 4 multi EQ; empty otherwise.
std::span<const EffectTypeRecord> EffectTypes(int block);
/// Effect category names 0..11 (nullptr otherwise).
const wchar_t* EffectCategoryName(int index);

std::span<const ParameterBlock> ParameterMap();
std::span<const ParameterGroup> ParameterGroups();
const VoiceDatabaseInfo& DatabaseInfo();

} // namespace devicedb::tables
