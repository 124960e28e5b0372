// Pairing of units into stereo pairs and the insert slots, whose chain the engine rebuilds
// whenever a pair links or unlinks.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/CMixerUnit.h"

namespace mixer {

namespace {

constexpr const char* kRemovedEffects = "Removed invalid effects";

}  // namespace

// Occupied slots are counted, not the highest index. LinkBuses and UnlinkBuses pass this number to
// the engine as the length of the result list, so it has to equal the number of class IDs they
// gather.
int CMixerUnit::GetInsertCount() const {
  int count = 0;
  for (const auto& slot : m_inserts) count += slot ? 1 : 0;
  return count;
}

// Converts a slot number into a place among the occupied slots. With slots 0 and 2 filled, slot 2
// gives 1, since only slot 0 comes before it. A negative slot gives 0, and a slot past the end
// gives the full count.
int CMixerUnit::InsertPosition(int slot) const {
  int position = 0;
  for (int i = 0; i < slot && i < kInsertSlots; ++i) position += m_inserts[static_cast<std::size_t>(i)] ? 1 : 0;
  return position;
}

void CMixerUnit::SetInsert(int slot, const InsertSlotDescriptor& descriptor) {
  if (slot < 0 || slot >= kInsertSlots) return;
  auto& held = m_inserts[static_cast<std::size_t>(slot)];
  // The same effect class stays in place and only its enabled switch changes, so the running
  // effect is not created anew. Any other class, or the index -1, first takes the old effect out.
  if (held && descriptor.effectIndex != -1 && held->ClassId() == descriptor.classId) {
    held->SetEnabled(descriptor.enabled != 0);
    return;
  }
  if (held) {
    // The engine has to be told while the slot object still exists, because the insert pointer is
    // obtained from it.
    if (IMixInsert* insert = held->Insert(); insert && m_bus) m_bus->SetInsertState(insert, kInsertRemove);
    held.reset();
  }
  if (descriptor.effectIndex == -1) return;
  auto created = std::make_unique<CInsertSlot>();
  // A slot is stored only after Create succeeds. On failure the slot stays empty, and the effect
  // it held before is already gone.
  if (created->Create(this, slot, descriptor, 0)) held = std::move(created);
}

// Drops the slot objects without sending the engine a removal, unlike SetInsert; the pairing code
// calls it after Link has succeeded.
void CMixerUnit::ClearSlots() {
  for (auto& slot : m_inserts) slot.reset();
}

// Attaches the engine's new inserts to the occupied slots in slot order; a failed entry
// empties its slot.
void CMixerUnit::RebuildSlots(const MixInsertResult* results, DWORD count,
                              const std::array<GUID, kInsertSlots>& classes, bool& failed) {
  std::array<int, kInsertSlots> occupied{};
  DWORD n = 0;
  // Results arrive without gaps, so this list maps them back to slots. With classes in slots 0 and
  // 2, occupied starts {0, 2}, and results[1] goes to slot 2. A count of 0 leaves n at 0, and the
  // call then merely clears the slots.
  for (int i = 0; i < kInsertSlots && n < count; ++i)
    if (classes[static_cast<std::size_t>(i)] != GUID{}) occupied[n++] = i;
  ClearSlots();
  for (DWORD k = 0; k < n; ++k) {
    const int slot = occupied[k];
    if (results[k].status < 0 || !results[k].insert) {
      // An entry can report failure and still carry an insert; no slot takes it over, so its
      // reference is released here.
      if (results[k].insert) results[k].insert->Release();
      failed = true;
      continue;
    }
    auto held = std::make_unique<CInsertSlot>();
    held->Attach(this, slot, results[k].insert, classes[static_cast<std::size_t>(slot)]);
    m_inserts[static_cast<std::size_t>(slot)] = std::move(held);
  }
}

// Makes this unit the left side and its partner the right. Mode 2 keeps the inserts and carries
// this unit's settings over to the pair; other modes start the pair with no inserts and reset
// settings. A missing bus or a refused Link leaves both units as they were.
void CMixerUnit::LinkBuses(int mode) {
  if (!m_partner || !m_bus || !m_partner->m_bus) return;
  // Class IDs are copied before the slots are cleared, because RebuildSlots needs them to label
  // the new inserts.
  std::array<GUID, kInsertSlots> classes{};
  for (int i = 0; i < kInsertSlots; ++i)
    if (m_inserts[static_cast<std::size_t>(i)]) classes[static_cast<std::size_t>(i)] = m_inserts[static_cast<std::size_t>(i)]->ClassId();
  const DWORD count = mode == 2 ? static_cast<DWORD>(GetInsertCount()) : 0;
  std::array<MixInsertResult, kInsertSlots> results{};
  if (FAILED(m_bus->Link(m_partner->m_bus.Get(), static_cast<DWORD>(mode), count,
                         count ? results.data() : nullptr, nullptr)))
    return;
  bool failed = false;
  RebuildSlots(results.data(), count, classes, failed);
  // The pair's inserts are held by the left unit alone, so the partner's slots are emptied.
  m_partner->ClearSlots();

  m_linked = 1;
  m_partner->m_linked = 1;
  SetPan(1);
  m_partner->SetPan(127);
  SetMeterPoint(1);
  SetInputOn(false);
  if (mode == 2) {
    m_partner->SetMute(m_mute, false);
    m_partner->SetSolo(m_solo, false);
    // Input, output and direct out are given the values they already report, which issues them
    // again now that the pair is linked.
    SetInput(GetInput(), 1, true);
    SetOutput(GetOutput());
    if (m_kind == kUnitCh) SetDirectOut(GetDirectOut());
  } else {
    for (CMixerUnit* unit : {this, m_partner}) {
      unit->SetMute(false, false);
      unit->SetSolo(false, false);
    }
    if (m_kind == kUnitCh) SetInput(Owner().FirstAvailablePort(kInputSide), 1, true);
    if (m_index != -1) SetOutput(-1);
    if (m_kind == kUnitCh) SetDirectOut(false);
    SetFader(101);
    if (m_kind == kUnitBus) SetMasterAssign(true);
  }
  if (failed) Owner().ShowMessage(kRemovedEffects);
}

// Splits the pair: the engine returns one insert list for each side, and both are matched against
// the class IDs of this unit, which held the inserts for the pair.
void CMixerUnit::UnlinkBuses() {
  if (!m_bus) return;
  std::array<GUID, kInsertSlots> classes{};
  for (int i = 0; i < kInsertSlots; ++i)
    if (m_inserts[static_cast<std::size_t>(i)]) classes[static_cast<std::size_t>(i)] = m_inserts[static_cast<std::size_t>(i)]->ClassId();
  const DWORD count = static_cast<DWORD>(GetInsertCount());
  std::array<MixInsertResult, kInsertSlots> left{};
  std::array<MixInsertResult, kInsertSlots> right{};
  const bool ok = SUCCEEDED(m_bus->Link(nullptr, 2, count, count ? left.data() : nullptr,
                                        count ? right.data() : nullptr));
  // The flags are cleared before the engine's answer is looked at; a failed call skips the slot
  // rebuild and the resets below.
  m_linked = 0;
  if (m_partner) m_partner->m_linked = 0;
  if (!ok) return;
  bool failed = false;
  RebuildSlots(left.data(), count, classes, failed);
  if (m_partner) m_partner->RebuildSlots(right.data(), count, classes, failed);
  for (CMixerUnit* unit : {this, m_partner}) {
    if (!unit) continue;
    // 64 is the midpoint between the 1 and 127 that linking gave the two sides.
    unit->SetPan(64);
    unit->SetMeterPoint(1);
    unit->SetInputOn(false);
  }
  if (failed) Owner().ShowMessage(kRemovedEffects);
}

void CMixerUnit::SetLinked(bool link, int mode, bool apply) {
  if (m_linked == (link ? 1 : 0)) return;
  // Without apply only this unit's flag is recorded; neither the engine nor the partner is
  // touched.
  if (!apply) {
    m_linked = link ? 1 : 0;
    return;
  }
  // A request on the right unit of a pair acts on the pair through its left unit.
  if (!HasInternalPartner() && !IsLeftOfPair()) {
    if (m_partner) m_partner->SetLinked(link, mode, apply);
    return;
  }
  if (link)
    LinkBuses(mode);
  else
    UnlinkBuses();
  // Covers units that are unlinked at this point, whether by UnlinkBuses or because linking
  // failed. Linked units are passed over and keep what LinkBuses gave them.
  for (CMixerUnit* unit : {this, m_partner}) {
    if (!unit || unit->m_linked) continue;
    unit->m_shared = 1;
    unit->SetInputOn(false);
  }
}

}  // namespace mixer
