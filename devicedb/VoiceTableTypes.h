#pragma once
// The record layouts of the custom voice database's constant tables, as IQeltVoiceTable hands
// them out (pointers into the server's own data, valid while it is loaded). Records hold their
// fields in the tables' order; pointers are pointer-sized.

#include "platform/com/WinTypes.h"

#include <cstdint>

namespace devicedb {

struct VoiceNode;

/// One entry of a voice tree level: keyed by bank MSB, bank LSB or program (low byte).
struct VoiceEntry {
  DWORD key;
  const char* name;
  const VoiceNode* child;  ///< null on the program level
};

/// One level of the voice tree.
struct VoiceNode {
  const char* name;
  DWORD reserved;
  const VoiceNode* next;  ///< always null
  const VoiceEntry* entries;
  BYTE count;
};

/// Where one drum setup parameter group of a key lives and its default bytes.
struct DrumSetupAddress {
  BYTE low, mid, high, zero;
  const BYTE* defaults;
  BYTE size;
};

/// The drum setup block of one key: its default data and four address records.
struct DrumSetupBlock {
  BYTE defaults[34];
  DrumSetupAddress addresses[4];
};

/// One key of a kit.
struct KitKey {
  const char* name;  ///< "" for a key without an instrument
  const DrumSetupBlock* setup;
  BYTE count;
};

/// One drum or SFX kit.
struct KitRecord {
  const char* name;
  BYTE msb, lsb, program, firstKey;
  const KitKey* keys;
  BYTE keyCount;
};

/// A control change of the controller table.
struct ControlChangeRecord {
  BYTE number;
  const char* name;
};

/// An RPN or NRPN of the controller tables.
struct ParameterNumberRecord {
  BYTE msb, lsb;
  const char* name;
  std::int16_t minimum, maximum, defaultValue;
  BYTE useDataLsb;
};

/// The 32-bit value of a description: a value table, or a number (offset, block, divisor).
union DescriptionValue {
  const char* const* table;
  std::int32_t number;
};

/// An effect parameter of one effect type.
struct EffectParameterDescription {
  std::int16_t minimum, maximum;
  BYTE used;         ///< 0: an empty slot
  BYTE displayKind;  ///< 0 empty, 1 number, 2 value table, 3 offset, 4 divided, 5 multiplied
  DescriptionValue value;
  std::int16_t scale;  ///< divisor or factor; 0 for value-table parameters
  std::int16_t zero;
  std::int16_t initial;
  const char* name;
  const char* unit;
};

/// One effect type.
struct EffectTypeRecord {
  BYTE msb, lsb;
  BYTE category;  ///< index into the category names, 255 none
  const char* name;
  const EffectParameterDescription* parameters;
  BYTE parameterCount;
};

/// One address of the tone generator's parameter memory.
struct ParameterDescription {
  BYTE dataSize;  ///< bytes of the parameter; 0 for the further bytes of a wider one
  BYTE minimum, maximum;
  WORD dataForm;  ///< 0 byte, 1 two nibbles, 2 effect type, 3 four nibbles, 4 14-bit effect
  BYTE displayKind;  ///< as EffectParameterDescription; 7: follows the effect type
  DescriptionValue value;  ///< value table, signed offset, or effect block (0..4, -1 none)
  std::int32_t count;      ///< values of a value table, else divisor or factor
  BYTE initialIsPointer;
  BYTE initial[4];
  const char* name;
  const char* unit;
};

/// One block of the parameter address map.
struct ParameterBlock {
  BYTE highFirst, highLast, midFirst, midLast, low;
  const ParameterDescription* descriptions;
  BYTE count;
  BYTE zero;
};

/// One group of parameter blocks.
struct ParameterGroup {
  BYTE highCount, midCount;
  const char* name;
  const BYTE* baseAddresses;  ///< four bytes each: low, mid, high, 0
  BYTE count;
  BYTE zero;
};

/// The database's information block (21 bytes, no pointers).
#pragma pack(push, 1)
struct VoiceDatabaseInfo {
  std::uint32_t modelIdentity;
  std::uint32_t modelVersion;
  BYTE one;
  BYTE pluginSlotCount;
  std::uint16_t value300, value0a, value10, value0b;
  BYTE tail[3];
};
#pragma pack(pop)
static_assert(sizeof(VoiceDatabaseInfo) == 21, "the information block keeps its 21 bytes");

} // namespace devicedb
