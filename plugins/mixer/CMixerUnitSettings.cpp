// Collecting a unit's settings into a record and applying a record, by kind.
#include "plugins/mixer/CMixerUnit.h"

#include <cstring>

namespace mixer {

// Goes through all slots, the empty ones included, so a descriptor with effect index -1 removes an
// effect the unit holds now.
void CMixerUnit::ApplyInserts(const UnitSettings& settings) {
  for (int i = 0; i < kInsertSlots; ++i) SetInsert(i, settings.inserts[static_cast<std::size_t>(i)]);
}

// Writes both send lists, effect sends first, in the form CollectSends produces.
void CMixerUnit::ApplySends(const UnitSettings& settings) {
  for (int kind : {kUnitEff, kUnitAux}) {
    const auto& sends = kind == kUnitEff ? settings.effSends : settings.auxSends;
    for (int i = 0; i < kSendTargets; ++i) {
      const SendSettings& send = sends[static_cast<std::size_t>(i)];
      SetSendOn(kind, i, send.on != 0);
      SetSendPreFader(kind, i, send.preFader != 0);
      SetSendLevel(kind, i, send.level);
    }
  }
}

void CMixerUnit::CollectSends(UnitSettings& settings) const {
  for (int kind : {kUnitEff, kUnitAux}) {
    auto& sends = kind == kUnitEff ? settings.effSends : settings.auxSends;
    for (int i = 0; i < kSendTargets; ++i) {
      // An entry without a target keeps the value of the fresh record made by Collect.
      if (!SendTarget(kind, i)) continue;
      // The getter reports post-fader while the record stores pre-fader, so the value is inverted:
      // a post-fader send is stored as 0, and ApplySends turns that back into pre-fader off.
      sends[static_cast<std::size_t>(i)] = {GetSendOn(kind, i), GetSendPostFader(kind, i) ? 0 : 1,
                                            GetSendLevel(kind, i)};
    }
  }
}

// Sets the unit from a record, using the fields that its kind has. The order matters: linking
// comes first, because it overwrites pan, mute, input and other values which the later calls then
// set from the record.
void CMixerUnit::Apply(const UnitSettings& s) {
  // When both records of a pair say linked, the left unit does the linking and the right one skips
  // it. A record that says unlinked is accepted on either side, so that it can split an existing
  // pair.
  const bool takesLink = IsLeftOfPair() || !s.linked;
  auto assignBuses = [&] {
    for (int i = 0; i < kSendTargets; ++i) SetBusAssign(i, s.busAssign[static_cast<std::size_t>(i)] != 0);
  };
  switch (m_kind) {
    case kUnitCh:
      if (takesLink) {
        SetLinked(s.linked != 0, 2);
        // Inserts follow the link, which rebuilds the slots. A right unit with a linked record
        // skips them too, since the left unit holds the pair's effects.
        ApplyInserts(s);
      }
      SetInput(s.input, s.shared, true);
      SetInputOn(s.inputOn != 0);
      SetFader(s.fader);
      SetPan(s.pan);
      ApplySends(s);
      SetMute(s.mute != 0, true);
      SetSolo(s.solo != 0, true);
      SetOutput(s.output);
      SetDirectOut(s.directOut != 0);
      assignBuses();
      SetMasterAssign(s.masterAssign != 0);
      // The record's flag is the reverse of the meter point: a nonzero inputMeter selects point 0,
      // zero selects point 1. Collect maps it back the same way.
      SetMeterPoint(s.inputMeter ? 0 : 1);
      break;
    case kUnitEff:
      SetGain(s.gain);
      SetFader(s.fader);
      SetPanLeft(s.panLeft);
      SetPanRight(s.panRight);
      ApplySends(s);
      ApplyInserts(s);
      SetMute(s.mute != 0, true);
      assignBuses();
      SetMasterAssign(s.masterAssign != 0);
      break;
    case kUnitAux:
      if (takesLink) SetLinked(s.linked != 0, 2);
      SetFader(s.fader);
      SetMute(s.mute != 0, true);
      SetOutput(s.output);
      // Direct out is forced on for aux, bus and master units, which is why Collect does not
      // record it for them.
      SetDirectOut(true);
      break;
    case kUnitBus:
      if (takesLink) SetLinked(s.linked != 0, 2);
      SetFader(s.fader);
      SetPan(s.pan);
      ApplyInserts(s);
      SetMute(s.mute != 0, true);
      SetOutput(s.output);
      SetDirectOut(true);
      SetMasterAssign(s.masterAssign != 0);
      break;
    case kUnitMaster:
      SetFader(s.fader);
      // The master has no pan of its own here; the pan field carries its balance, in Collect as
      // well.
      SetBalance(s.pan);
      ApplyInserts(s);
      SetMute(s.mute != 0, true);
      SetOutput(s.output);
      SetDirectOut(true);
      break;
    default:
      return;
  }
  // The length is capped one byte short of the buffer, so a name without a terminator cannot be
  // read past its end. An unknown kind returns earlier and keeps its old name.
  m_name.assign(s.name.data(), strnlen(s.name.data(), kUnitNameBytes - 1));
}

// Replaces the whole record, so nothing of its former contents survives. Fields that the unit's
// kind does not use keep their initial values, and an unknown kind gets a record without a name.
void CMixerUnit::Collect(UnitSettings& s) const {
  // A zeroed record: kinds without inserts keep slot type 0, not the empty-slot -1.
  s = UnitSettings{};
  for (InsertSlotDescriptor& slot : s.inserts) slot.effectIndex = 0;
  auto collectInserts = [&] {
    for (int i = 0; i < kInsertSlots; ++i) {
      const auto& slot = m_inserts[static_cast<std::size_t>(i)];
      // For kinds that have inserts, an empty slot is written as a default descriptor, replacing
      // the 0 set above, so that ApplyInserts sees it as empty.
      s.inserts[static_cast<std::size_t>(i)] = slot ? slot->GetDescriptor() : InsertSlotDescriptor{};
    }
  };
  auto collectBuses = [&] {
    for (int i = 0; i < kSendTargets; ++i) s.busAssign[static_cast<std::size_t>(i)] = GetBusAssign(i);
  };
  switch (m_kind) {
    case kUnitCh:
      s.linked = m_linked;
      s.inputOn = GetInputOn();
      s.input = GetInput();
      s.shared = m_shared;
      collectInserts();
      CollectSends(s);
      s.mute = m_mute;
      s.solo = m_solo;
      s.pan = GetPan();
      s.output = GetOutput();
      s.fader = GetFader();
      s.directOut = GetDirectOut();
      collectBuses();
      s.masterAssign = GetMasterAssign();
      s.inputMeter = GetMeterPoint() != 1 ? 1 : 0;
      break;
    case kUnitEff:
      s.gain = GetGain();
      collectInserts();
      CollectSends(s);
      s.mute = m_mute;
      s.panLeft = GetPanLeft();
      s.panRight = GetPanRight();
      s.fader = GetFader();
      s.directOut = GetDirectOut();
      collectBuses();
      s.masterAssign = GetMasterAssign();
      break;
    case kUnitAux:
      s.linked = m_linked;
      s.mute = m_mute;
      s.output = GetOutput();
      s.fader = GetFader();
      break;
    case kUnitBus:
      s.linked = m_linked;
      collectInserts();
      s.mute = m_mute;
      s.pan = GetPan();
      s.output = GetOutput();
      s.fader = GetFader();
      s.masterAssign = GetMasterAssign();
      break;
    case kUnitMaster:
      collectInserts();
      s.mute = m_mute;
      s.pan = GetBalance();
      s.output = GetOutput();
      s.fader = GetFader();
      break;
    default:
      return;
  }
  SetSettingsName(s, m_name.c_str());
}

}  // namespace mixer
