#pragma once
// The mixer's unit kinds, the bits that name a unit parameter, and the settings record of one
// unit with its insert-slot and send entries. The settings record is held in memory only; the
// unit stream writes its fields one by one.
#include "platform/com/Guid.h"

#include <array>
#include <cstdint>
#include <string>

namespace mixer {

/// Unit kinds; each is a bit so that refresh codes and meter masks can combine them.
enum UnitKind : int {
  kUnitMaster = 1,
  kUnitAux = 2,
  kUnitBus = 4,
  kUnitEff = 8,
  kUnitCh = 16,
};

/// Every kind bit: the refresh code that redraws all units.
inline constexpr int kAllUnitKinds = 31;

/// Bits that name one unit parameter (the remote control map stores them).
enum ParamChangeFlag : std::uint32_t {
  kParamFader = 2,
  kParamPan = 16,
  kParamPanLeft = 32,
  kParamPanRight = 64,
  kParamBalance = 128,
  kParamEffSend = 0x4000,
  kParamAuxSend = 0x20000,
  kParamMute = 0x400000,
  kParamSolo = 0x800000,
};

/// Lock bits of a CH unit: properties that the mixer window may not change.
enum UnitLock : int { kLockInput = 1, kLockInputOn = 2, kLockLink = 4 };

/// Slots, sends and assignments of every unit.
inline constexpr int kInsertSlots = 4;
inline constexpr int kSendTargets = 4;
inline constexpr int kUnitNameBytes = 32;

/// One MIDI group as the part selection shows it: its channel, name and guide role (0 backing,
/// 1 melody, 2 right hand, 3 left hand, 4 chosen by the user, 5 plain guide part, 6 none).
struct PartSelectEntry {
  std::int32_t channel = -1;
  std::string name;
  std::int32_t role = 6;

  bool operator==(const PartSelectEntry&) const = default;
};
/// The selection of the 16 MIDI groups, entry i for group i.
using PartSelection = std::array<PartSelectEntry, 16>;

/// One insert slot as units describe and store it: effectIndex -1 is an empty slot.
struct InsertSlotDescriptor {
  std::int32_t enabled = 0;
  std::int32_t effectIndex = -1;
  GUID classId{};

  bool operator==(const InsertSlotDescriptor&) const = default;
};

/// One EFF or AUX send: preFader 1 = before the fader; level 0..127.
struct SendSettings {
  std::int32_t on = 0;
  std::int32_t preFader = 0;
  std::int32_t level = 0;

  bool operator==(const SendSettings&) const = default;
};

/// The settings of one unit in user-level values (fader, gain, send 0..127; pan 1..127).
struct UnitSettings {
  std::int32_t linked = 0;
  std::int32_t inputOn = 0;
  std::int32_t input = 0;
  std::int32_t shared = 0;
  std::int32_t gain = 0;
  std::array<InsertSlotDescriptor, kInsertSlots> inserts{};
  std::array<SendSettings, kSendTargets> effSends{};
  std::array<SendSettings, kSendTargets> auxSends{};
  std::int32_t mute = 0;
  std::int32_t solo = 0;
  std::int32_t pan = 0;  ///< MASTER: balance
  std::int32_t panLeft = 0;
  std::int32_t panRight = 0;
  std::int32_t fader = 0;
  std::int32_t inputMeter = 0;  ///< 1: the meter reads the input
  std::int32_t output = 0;
  std::array<std::int32_t, kSendTargets> busAssign{};
  std::int32_t masterAssign = 0;
  std::int32_t directOut = 0;
  std::array<char, kUnitNameBytes> name{};  ///< NUL-terminated; the last byte is always 0

  bool operator==(const UnitSettings&) const = default;
};

/// The five kinds in array order of the controller (MASTER, AUX, BUS, EFF, CH); -1 for a value
/// that is no kind.
int KindSlot(int kind);
/// The kind at array position `slot` (0..4).
int KindAt(int slot);
/// The engine bus type of `kind` (CH 0, EFF 1, AUX 2, BUS 3, MASTER 4), -1 for no kind.
int BusTypeOf(int kind);
/// The fixed storage word of `kind` ("CH", "EFF", "AUX", "BUS", "MASTER"), "" for no kind.
const char* KindStorageWord(int kind);
/// The default settings of `kind`'s units.
UnitSettings DefaultSettings(int kind);
/// Copies `text` into a settings name, cut to 31 bytes.
void SetSettingsName(UnitSettings& settings, const char* text);

}  // namespace mixer
