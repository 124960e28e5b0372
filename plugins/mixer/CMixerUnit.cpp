/*
 * Turns user-level strip values into calls on one engine bus and answers the level, send and
 * routing getters by asking that bus again. Attach has to come first, because it supplies the bus
 * and the controller; ResolveTargets then caches the units that sends and assignments go through.
 * Many setters hand the link flag to the bus along with the value, while mute, solo and the shared
 * flag are kept here and copied to the partner explicitly. ApplyEvent feeds played control changes
 * into the same setters the user interface uses.
 */
#include "plugins/mixer/CMixerUnit.h"

#include "plugins/mixer/CMixer.h"

#include <algorithm>
#include <cmath>

namespace mixer {

namespace {

// The lower bound of 1 matters to the callers, which subtract 1 before casting to DWORD: a pan of
// 0 would otherwise wrap to a huge value.
int ClampPan(int value) { return std::clamp(value, 1, 127); }

// Segment of each whole dB below full scale, 0..72.
constexpr int SegmentOfDb(int db) {
  // The scale gets coarser downwards without skipping a segment: one per dB from 31 at 0 dB to 16
  // at 15 dB, with 16 dB sharing that last one.
  if (db <= 15) return 31 - db;
  if (db == 16) return 16;
  if (db <= 18) return 15;
  // Three dB share a segment here: 19 to 21 give 14, and 46 to 48 give 5.
  if (db <= 48) return 14 - (db - 19) / 3;
  // Four dB share a segment here: 49 to 52 give 4, and 57 to 60 give 2.
  if (db <= 60) return 4 - (db - 49) / 4;
  return 1;
}

}  // namespace

// Needs the controller set by Attach, which is why the automation methods test m_controller before
// they call this.
MixerOwner& CMixerUnit::Owner() const { return m_controller->Owner(); }

// An unknown kind is refused before any member changes.
bool CMixerUnit::Attach(CMixer& controller, int kind, int index) {
  const int type = BusTypeOf(kind);
  if (type < 0) return false;
  m_bus = controller.CreateBus(type);
  m_controller = &controller;
  m_kind = kind;
  m_index = index;
  // Index -1 marks an internal partner. The nested Attach passes it, so the inner unit skips this
  // block and the automation track, which ends the recursion.
  if (HasInternalPartner() && index != -1) {
    m_internalPartner = std::make_unique<CMixerUnit>();
    m_internalPartner->Attach(controller, kind, -1);
    SetPartner(m_internalPartner.get(), true);
    LinkBuses(1);
  }
  if (index != -1) CreateAutomationTrack(GUID{});
  return true;
}

// Also runs from the destructor, so it has to cope with a unit that was never attached or is
// already detached; DeleteAutomationTrack returns early in both cases.
void CMixerUnit::Detach() {
  for (auto& slot : m_inserts) slot.reset();
  DeleteAutomationTrack();
  m_internalPartner.reset();
  m_bus = nullptr;
  m_partner = nullptr;
}

void CMixerUnit::SetPartner(CMixerUnit* other, bool backLink) {
  m_partner = other;
  if (backLink && other) other->m_partner = this;
}

// The cached pointers are not owned, so the lookup must be repeated whenever the set of units
// changes. Sends and assignments do nothing while their entry is null.
void CMixerUnit::ResolveTargets() {
  for (int i = 0; i < kSendTargets; ++i) {
    m_effTargets[i] = m_controller->FindUnit(kUnitEff, i);
    m_auxTargets[i] = m_controller->FindUnit(kUnitAux, i);
    m_busTargets[i] = m_controller->FindUnit(kUnitBus, i);
  }
  m_master = m_controller->FindUnit(kUnitMaster, 0);
}

void CMixerUnit::SetFader(int value) {
  // Clamping comes before the cast, since a negative int would become a very large DWORD.
  if (m_bus) m_bus->SetFader(static_cast<DWORD>(std::clamp(value, 0, 127)), m_linked);
}

int CMixerUnit::GetFader() const {
  DWORD value = 0;
  return m_bus && SUCCEEDED(m_bus->GetFader(&value)) ? static_cast<int>(value) : 0;
}

void CMixerUnit::SetGain(int value) {
  if (m_bus) m_bus->SetGainIndex(static_cast<DWORD>(std::clamp(value, 0, 127)), m_linked);
}

int CMixerUnit::GetGain() const {
  DWORD value = 0;
  return m_bus && SUCCEEDED(m_bus->GetGainIndex(&value)) ? static_cast<int>(value) : 0;
}

// User pan 1..127 becomes 0..126 on the bus, so the centre 64 is sent as 63 and GetPan adds the 1
// back. No link flag is passed.
void CMixerUnit::SetPan(int value) {
  if (m_bus) m_bus->SetPan2(static_cast<DWORD>(ClampPan(value) - 1));
}

int CMixerUnit::GetPan() const {
  DWORD value = 0;
  return m_bus && SUCCEEDED(m_bus->GetPan2(&value)) ? static_cast<int>(value) + 1 : 64;
}

void CMixerUnit::SetPanRight(int value) {
  if (m_internalPartner) m_internalPartner->SetPan(value);
}

int CMixerUnit::GetPanRight() const { return m_internalPartner ? m_internalPartner->GetPan() : 64; }

// Balance goes through the bus's SetPan, a different call from the SetPan2 used for pan, so each
// getter must read its own counterpart.
void CMixerUnit::SetBalance(int value) {
  if (m_bus) m_bus->SetPan(static_cast<DWORD>(ClampPan(value) - 1));
}

int CMixerUnit::GetBalance() const {
  DWORD value = 0;
  return m_bus && SUCCEEDED(m_bus->GetPan(&value)) ? static_cast<int>(value) + 1 : 64;
}

// Covers EFF and AUX only; BUS and MASTER have their own assign methods. Null stands for a bad
// index, another kind or an unresolved unit, and callers must test for it.
CMixerUnit* CMixerUnit::SendTarget(int targetKind, int target) const {
  if (target < 0 || target >= kSendTargets) return nullptr;
  if (targetKind == kUnitEff) return m_effTargets[static_cast<std::size_t>(target)];
  if (targetKind == kUnitAux) return m_auxTargets[static_cast<std::size_t>(target)];
  return nullptr;
}

// The other side of a linked AUX pair that a send to `target` reaches as well.
CMixerUnit* CMixerUnit::AuxPairSide(int targetKind, int target) const {
  if (targetKind != kUnitAux) return nullptr;
  CMixerUnit* unit = SendTarget(targetKind, target);
  // The link tested is the target's, not this unit's. Flipping the lowest bit finds the other
  // side: 0 gives 1, and 3 gives 2.
  return unit && unit->m_linked ? SendTarget(targetKind, target ^ 1) : nullptr;
}

// A forbidden effect send is written as off rather than skipped: the EFF unit with index 1 forces
// targets 0 and 1 off, while 2 and 3 take the requested state.
void CMixerUnit::SetSendOn(int targetKind, int target, bool on) {
  CMixerUnit* unit = SendTarget(targetKind, target);
  if (!unit || !m_bus || !unit->m_bus) return;
  // Effect returns feed only later returns.
  if (m_kind == kUnitEff && targetKind == kUnitEff && target <= m_index) on = false;
  m_bus->SetSendOn(unit->m_bus.Get(), on, m_linked);
  if (CMixerUnit* other = AuxPairSide(targetKind, target); other && other->m_bus)
    m_bus->SetSendOn(other->m_bus.Get(), on, m_linked);
}

int CMixerUnit::GetSendOn(int targetKind, int target) const {
  CMixerUnit* unit = SendTarget(targetKind, target);
  BOOL on = FALSE;
  return unit && m_bus && SUCCEEDED(m_bus->GetSendOn(unit->m_bus.Get(), &on)) && on ? 1 : 0;
}

void CMixerUnit::SetSendPreFader(int targetKind, int target, bool preFader) {
  CMixerUnit* unit = SendTarget(targetKind, target);
  if (!unit || !m_bus || !unit->m_bus) return;
  // The bus stores the opposite flag, post-fader. After a call with preFader true,
  // GetSendPostFader therefore answers 0.
  const DWORD post = preFader ? 0 : 1;
  m_bus->SetSendPostFader(unit->m_bus.Get(), post, m_linked);
  if (CMixerUnit* other = AuxPairSide(targetKind, target); other && other->m_bus)
    m_bus->SetSendPostFader(other->m_bus.Get(), post, m_linked);
}

int CMixerUnit::GetSendPostFader(int targetKind, int target) const {
  CMixerUnit* unit = SendTarget(targetKind, target);
  DWORD post = 1;
  if (!unit || !m_bus || FAILED(m_bus->GetSendPostFader(unit->m_bus.Get(), &post))) return 1;
  return static_cast<int>(post);
}

void CMixerUnit::SetSendLevel(int targetKind, int target, int level) {
  CMixerUnit* unit = SendTarget(targetKind, target);
  if (!unit || !m_bus || !unit->m_bus) return;
  const DWORD value = static_cast<DWORD>(std::clamp(level, 0, 127));
  m_bus->SetSendLevel(unit->m_bus.Get(), value, m_linked);
  if (CMixerUnit* other = AuxPairSide(targetKind, target); other && other->m_bus)
    m_bus->SetSendLevel(other->m_bus.Get(), value, m_linked);
}

int CMixerUnit::GetSendLevel(int targetKind, int target) const {
  CMixerUnit* unit = SendTarget(targetKind, target);
  DWORD level = 0;
  return unit && m_bus && SUCCEEDED(m_bus->GetSendLevel(unit->m_bus.Get(), &level))
             ? static_cast<int>(level)
             : 0;
}

void CMixerUnit::SetBusAssign(int index, bool on) {
  if (index < 0 || index >= kSendTargets || !m_bus) return;
  CMixerUnit* target = m_busTargets[static_cast<std::size_t>(index)];
  if (!target || !target->m_bus) return;
  IMixBus* left = nullptr;
  IMixBus* right = nullptr;
  // An odd index is the right side of a pair and an even one the left. Unlinked BUS 2 is sent as
  // left with a null right; linked, it brings BUS 3 along as right. Index 3 mirrors this through
  // its partner.
  if (index & 1) {
    if (target->m_linked) {
      if (!target->m_partner || !target->m_partner->m_bus) return;
      left = target->m_partner->m_bus.Get();
    }
    right = target->m_bus.Get();
  } else {
    left = target->m_bus.Get();
    CMixerUnit* next = m_busTargets[static_cast<std::size_t>(index + 1)];
    if (target->m_linked && next) right = next->m_bus.Get();
  }
  m_bus->SetSend(left, right, on, m_linked);
}

int CMixerUnit::GetBusAssign(int index) const {
  if (index < 0 || index >= kSendTargets || !m_bus) return 0;
  CMixerUnit* target = m_busTargets[static_cast<std::size_t>(index)];
  BOOL on = FALSE;
  // The lowest index bit selects the side to query, 0 for left and 1 for right, matching the sides
  // used by SetBusAssign.
  return target && SUCCEEDED(m_bus->GetSendState(target->m_bus.Get(), index & 1, &on)) && on ? 1 : 0;
}

// The MASTER's own bus is the left side and its internal partner's bus the right, so nothing is
// assigned until both units exist.
void CMixerUnit::SetMasterAssign(bool on) {
  if (!m_master || !m_bus || !m_master->m_internalPartner) return;
  m_bus->SetSend(m_master->m_bus.Get(), m_master->m_internalPartner->m_bus.Get(), on, m_linked);
}

int CMixerUnit::GetMasterAssign() const {
  BOOL on = FALSE;
  return m_master && m_bus && SUCCEEDED(m_bus->GetSendState(m_master->m_bus.Get(), 0, &on)) && on
             ? 1
             : 0;
}

void CMixerUnit::SetInput(LONG input, int shared, bool apply) {
  // Without `apply` only the flag is remembered, exactly as given; the bus and the partner are not
  // touched.
  if (!apply) {
    m_shared = shared;
    return;
  }
  if (!m_bus) return;
  const LONG engineInput = m_kind == kUnitCh ? input : -1;
  // An unlinked unit stores 1 but sends 0 to the engine, whatever the caller passed. A linked one
  // uses the caller's choice, reduced to 0 or 1, for both. The flag is stored only after the bus
  // accepts the input.
  const int stored = m_linked ? (shared != 0 ? 1 : 0) : 1;
  const BOOL engineShared = m_linked ? stored : 0;
  if (FAILED(m_bus->SetInput(engineInput, m_linked, engineShared))) return;
  m_shared = stored;
  if (m_linked && m_partner) m_partner->m_shared = m_shared;
}

LONG CMixerUnit::GetInput() const {
  LONG input = -1;
  BOOL shared = FALSE;
  return m_bus && SUCCEEDED(m_bus->GetInput(&input, &shared)) ? input : -1;
}

void CMixerUnit::SetInputOn(bool on) {
  if (!m_bus) return;
  if (on) {
    const LONG input = GetInput();
    CMixerUnit* self = this;
    // Other users of the input are switched off before this unit goes on. The nested calls pass
    // false and so never enter this loop again. A linked partner is spared, because a pair may
    // share one channel.
    m_controller->ForEachUnit([&](CMixerUnit& other) {
      if (&other == self || other.m_kind != kUnitCh) return;
      if (m_linked && &other == m_partner) return;
      if (other.GetInputOn() && other.GetInput() == input) other.SetInputOn(false);
    });
  }
  m_bus->SetInputOn(on, m_linked);
}

int CMixerUnit::GetInputOn() const {
  BOOL on = FALSE;
  return m_bus && SUCCEEDED(m_bus->GetInputOn(&on)) && on ? 1 : 0;
}

void CMixerUnit::SetOutput(LONG output) {
  if (!m_bus) return;
  if (m_kind == kUnitEff) {
    output = -1;
  } else if (m_kind == kUnitMaster && m_index == 0 && output == -1) {
    output = Owner().FirstAvailablePort(kOutputSide);
  }
  // A linked unit's output is moved to the parity of its index, keeping left on even and right on
  // odd channels: index 0 asking for 5 gets 4, index 1 asking for 4 gets 5. This follows the
  // MASTER fallback so that a substituted port is aligned too.
  if (output != -1 && m_linked) output += (m_index & 1) - (output & 1);
  m_bus->SetOutput(output, m_linked);
}

LONG CMixerUnit::GetOutput() const {
  LONG output = -1;
  return m_bus && SUCCEEDED(m_bus->GetOutput(&output)) ? output : -1;
}

void CMixerUnit::SetDirectOut(bool on) {
  if (m_bus) m_bus->SetDirectOut(on, m_linked);
}

int CMixerUnit::GetDirectOut() const {
  BOOL on = FALSE;
  return m_bus && SUCCEEDED(m_bus->GetDirectOut(&on)) && on ? 1 : 0;
}

void CMixerUnit::SetMeterPoint(DWORD point) {
  if (m_bus) m_bus->SetMeterPoint(point, m_linked);
}

DWORD CMixerUnit::GetMeterPoint() const {
  DWORD point = 1;
  return m_bus && SUCCEEDED(m_bus->GetMeterPoint(&point)) ? point : 1;
}

void CMixerUnit::SetEnabled(bool on) {
  // The link argument is FALSE because each side's state follows from its own mute and solo flags.
  if (m_bus) m_bus->SetEnabled(on, FALSE);
}

void CMixerUnit::ApplyEnabledState() {
  // Solo beats mute, so a unit with both set stays on. An active solo elsewhere silences only CH
  // units that are not soloed; other kinds depend on mute alone.
  SetEnabled(m_solo || (!m_mute && !(m_kind == kUnitCh && m_controller->IsSoloActive())));
}

void CMixerUnit::SetMute(bool mute, bool alsoPartner) {
  const int value = mute ? 1 : 0;
  // The exchange returns the old value, so the controller re-evaluates only on a real change. The
  // partner is still called when nothing changed here, and its false argument stops the call from
  // bouncing back.
  if (m_mute.exchange(value) != value) m_controller->ApplyEnabledStates(this);
  if (m_linked && alsoPartner && m_partner) m_partner->SetMute(mute, false);
}

void CMixerUnit::SetSolo(bool solo, bool alsoPartner) {
  // The solo count thus covers CH units only, the kind that ApplyEnabledState silences.
  if (m_kind != kUnitCh) return;
  // Only the thread that flips the flag counts it, so the controller's count stays the
  // number of soloed units whichever threads switch them.
  const int value = solo ? 1 : 0;
  if (m_solo.exchange(value) != value) m_controller->ChangeSoloCount(solo ? 1 : -1);
  if (m_linked && alsoPartner && m_partner) m_partner->SetSolo(solo, false);
}

// A failed read keeps the previous peak.
void CMixerUnit::ReadMeter(bool withPartner) {
  float level = 0.0f;
  if (m_bus && SUCCEEDED(m_bus->ReadMeter(&level))) {
    m_peak = level;
    m_heldPeak = 0.0f;
  }
  if (withPartner && m_internalPartner) m_internalPartner->ReadMeter(false);
}

int CMixerUnit::ReadPeakSegment() const {
  float level = 0.0f;
  return m_bus && SUCCEEDED(m_bus->ReadPeak(&level)) ? MeterSegment(level) : 0;
}

int CMixerUnit::MeterSegment(float peak) {
  // Zero is handled first because its logarithm is minus infinity.
  if (peak == 0.0f) return 0;
  if (peak > 1.0f) return 32;
  // The peak is at most 1 here, so the dB value is zero or negative and fabs turns it into the
  // distance below full scale. A peak of 0.5 gives about 6.02, floored to 6, which is segment 25.
  const double db = std::fabs(20.0 * std::log10(static_cast<double>(peak)));
  if (db > 72.0) return 0;
  return SegmentOfDb(static_cast<int>(std::floor(db)));
}

void CMixerUnit::SetLocks(int bits, bool set) { m_locks = set ? (m_locks | bits) : (m_locks & ~bits); }

// A hit also shows the message, so call this only when an operation is really being attempted;
// GetLocks looks silently.
int CMixerUnit::IsLocked(int bits) const {
  if (!(m_locks & bits)) return 0;
  Owner().ShowMessage("This operation is locked.");
  return 1;
}

// Indices count from 0 but names from 1, so CH index 0 is "CH1". Stored streams are found by this
// name, so changing its format would cut units off from saved state.
std::string CMixerUnit::GetStorageName() const {
  const std::string word = KindStorageWord(m_kind);
  if (m_kind == kUnitMaster || word.empty()) return word;
  return word + std::to_string(m_index + 1);
}

std::string CMixerUnit::GetDisplayName() const { return GetStorageName(); }

void CMixerUnit::CreateAutomationTrack(const GUID& identity) {
  if (m_index == -1 || !m_controller) return;
  const std::string display = GetDisplayName();
  const std::wstring name = L"[A]" + std::wstring(display.begin(), display.end()) + L" (Mixer)";
  // The old port goes first, so a failed registration leaves the unit with none. An id of 0 means
  // no port and is treated as failure.
  DeleteAutomationTrack();
  DWORD id = 0;
  GUID guid = identity;
  if (FAILED(Owner().RegisterAutomationPort(&id, &guid, name)) || id == 0) return;
  m_automationId = id;
  m_automationGuid = guid;
  Owner().MapPortToUnit(id, this);
}

// The id is cleared last, since both calls need it; the zero then makes a repeated call do
// nothing.
void CMixerUnit::DeleteAutomationTrack() {
  if (m_index == -1 || m_automationId == 0 || !m_controller) return;
  Owner().RemoveAutomationPort(m_automationId);
  Owner().UnmapPort(m_automationId);
  m_automationId = 0;
}

void CMixerUnit::ApplyEvent(const tagMPEVENT& event) {
  if (event.eStatus != MPCNTRL_CHNG || event.dwCh >= 16) return;
  const int value = event.byPost2;
  // For controllers 91 and 92 the channel picks the send target: channel 2 sets the level to unit
  // index 2. Channels beyond the last target are dropped by SendTarget.
  const int send = static_cast<int>(event.dwCh);
  const bool eff = m_kind == kUnitEff;
  const bool ch = m_kind == kUnitCh;
  switch (event.byPost1) {
    case 7: SetFader(value); break;
    case 8: if (m_kind == kUnitMaster) SetBalance(value); break;
    case 10: if (ch || m_kind == kUnitBus) SetPan(value); break;
    case 16: if (eff) SetPanLeft(value); break;
    case 17: if (eff) SetPanRight(value); break;
    case 18: if (eff) SetGain(value); break;
    // Values 0 to 63 unmute and 64 to 127 mute, on both sides of a linked pair.
    case 83: SetMute(value >= 64, true); break;
    case 91: if (eff || ch) SetSendLevel(kUnitEff, send, value); break;
    case 92: if (eff || ch) SetSendLevel(kUnitAux, send, value); break;
    default: break;
  }
}

}  // namespace mixer
