/*
 * Creates the mixing engine, builds the units of each kind on top of it and passes the document's
 * operations on to them. CreateEngine has to come first, because it stores the owner and the
 * engine that Setup and the unit creation use. One mutex separates reconfiguring from mixing:
 * engine set-up, stopping and pairing hold it, while ProcessBlock only tries it and puts out
 * silence when it is taken. The solo count and the enable generation are atomics outside that
 * mutex, so mute and solo changes do not silence a block. Most operations look a unit up by kind
 * and index and treat a missing one as a normal case.
 */
#include "plugins/mixer/CMixer.h"

#include "platform/com/ComRuntime.h"

#include <algorithm>
#include <cstring>

namespace mixer {

// The engine's notification sink: the controller takes no action on the engine's notices.
class CMixer::EngineClient final : public com::ComObject<IMixEngineClient> {
 public:
  HRESULT Notify(DWORD, std::uintptr_t, DWORD) override { return S_OK; }
};

CMixer::CMixer() = default;

CMixer::~CMixer() { ReleaseEngine(); }

HRESULT CMixer::CreateEngine(MixerOwner& owner) {
  m_owner = &owner;
  const HRESULT hr = CoCreateInstance(CLSID_MixEngine, nullptr, CLSCTX_INPROC, IID_IMixEngine,
                                      m_engine.PutVoid());
  if (FAILED(hr)) return hr;
  // Creation can report success and still deliver no engine; that counts as a failure here.
  if (!m_engine) return E_FAIL;
  m_client = com::ComPtr<IMixEngineClient>(com::MakeObject<EngineClient>().Get());
  m_engine->SetClient(m_client.Get());
  return hr;
}

HRESULT CMixer::Setup() {
  if (!m_created) {
    if (HRESULT hr = CreateAllUnits(); FAILED(hr)) return hr;
    // Set only after every unit was built, so a failed Setup tries the creation again on the next
    // call.
    m_created = true;
  }
  m_owner->OnMixerSetup();
  // Comes last, so that changes marked while the units and the owner's maps were being built do
  // not leave the document modified.
  m_owner->SetModified(false);
  return S_OK;
}

void CMixer::ReleaseEngine() {
  // The units hold engine buses, so they go before the engine. The engine is then detached from
  // its client before both references are dropped.
  for (int kind : {kUnitCh, kUnitEff, kUnitBus, kUnitAux, kUnitMaster}) DestroyUnits(kind);
  if (m_engine) {
    m_engine->SetClient(nullptr);
    m_engine = nullptr;
  }
  m_client = nullptr;
}

com::ComPtr<IMixBus> CMixer::CreateBus(int type) {
  com::ComPtr<IMixBus> bus;
  const HRESULT hr = m_engine ? m_engine->CreateBus(static_cast<DWORD>(type), bus.Put()) : E_NOTIMPL;
  // Failure travels as an exception because units request their buses deep inside CreateUnits;
  // CreateAllUnits catches it and turns it back into a result code.
  if (FAILED(hr) || !bus) throw UnitCreationError{FAILED(hr) ? hr : E_FAIL};
  return bus;
}

std::vector<std::unique_ptr<CMixerUnit>>& CMixer::Units(int kind) {
  // The kind is not checked: one without a slot would index outside the array. Callers with an
  // unverified kind test KindSlot first, as ApplyDefaults does.
  return m_units[static_cast<std::size_t>(KindSlot(kind))];
}

void CMixer::DestroyUnits(int kind) {
  auto& units = Units(kind);
  // Units point at each other as partners: clear the array first, destroy afterwards.
  std::vector<std::unique_ptr<CMixerUnit>> gone = std::move(units);
  units.clear();
  gone.clear();
}

void CMixer::CreateUnits(int kind, int count) {
  DestroyUnits(kind);
  auto& units = Units(kind);
  units.resize(static_cast<std::size_t>(count));
  // CH, AUX and BUS units are built two at a time: a count of 4 gives the pairs 0/1 and 2/3. EFF
  // and MASTER units are built singly, and a last unit without a neighbour would stay without a
  // partner.
  const bool pairs = kind == kUnitAux || kind == kUnitBus || kind == kUnitCh;
  for (int i = 0; i < count; i += pairs ? 2 : 1) {
    auto left = std::make_unique<CMixerUnit>();
    left->Attach(*this, kind, i);
    units[static_cast<std::size_t>(i)] = std::move(left);
    if (!pairs || i + 1 >= count) continue;
    auto right = std::make_unique<CMixerUnit>();
    right->Attach(*this, kind, i + 1);
    units[static_cast<std::size_t>(i)]->SetPartner(right.get(), true);
    units[static_cast<std::size_t>(i + 1)] = std::move(right);
  }
}

HRESULT CMixer::CreateAllUnits() {
  if (!m_engine) return E_NOTIMPL;
  // The owner is told before the first unit is destroyed, while the old units still exist.
  m_owner->OnUnitsReplacing();
  try {
    const int fixed[][2] = {{kUnitMaster, 1}, {kUnitAux, 4}, {kUnitBus, 4}, {kUnitEff, 4}};
    for (const auto& [kind, count] : fixed) CreateUnits(kind, count);
    // Targets are resolved in a second pass, once all four fixed kinds exist; the CH units follow
    // when their own array is complete.
    for (int kind : {kUnitMaster, kUnitAux, kUnitBus, kUnitEff})
      for (auto& unit : Units(kind)) unit->ResolveTargets();
    // CH units come in pairs: a count from a damaged state is rounded down to even.
    int count = std::clamp(m_owner->InputUnitCount(), 2, std::max(2, m_owner->MaxInputUnitCount()));
    // Clearing the lowest bit turns 7 into 6. The clamp before it starts at 2, so at least one
    // pair remains, and its upper bound is raised to 2 when the owner allows fewer, since
    // std::clamp needs ordered bounds.
    count &= ~1;
    CreateUnits(kUnitCh, count);
    for (auto& unit : Units(kUnitCh)) unit->ResolveTargets();
  } catch (const UnitCreationError& error) {
    // A half-built mixer is not kept: if any bus fails, all units are destroyed and the bus's
    // error code is returned.
    for (int kind : {kUnitCh, kUnitEff, kUnitBus, kUnitAux, kUnitMaster}) DestroyUnits(kind);
    return error.code;
  }
  m_soloCount = 0;
  for (int kind : {kUnitCh, kUnitEff, kUnitAux, kUnitBus, kUnitMaster}) ApplyDefaults(kind);
  return S_OK;
}

void CMixer::ApplyDefaults(int kind) {
  if (KindSlot(kind) < 0) return;
  const UnitSettings defaults = DefaultSettings(kind);
  for (auto& unit : Units(kind))
    if (unit) unit->Apply(defaults);
}

CMixerUnit* CMixer::FindUnit(int kind, int index) const {
  const int slot = KindSlot(kind);
  // An unknown kind, a negative index and an index past the end all give null, so callers can pass
  // unchecked values such as -1.
  if (slot < 0 || index < 0) return nullptr;
  const auto& units = m_units[static_cast<std::size_t>(slot)];
  return static_cast<std::size_t>(index) < units.size() ? units[static_cast<std::size_t>(index)].get() : nullptr;
}

int CMixer::GetUnitCount(int kind) const {
  const int slot = KindSlot(kind);
  return slot < 0 ? 0 : static_cast<int>(m_units[static_cast<std::size_t>(slot)].size());
}

CMixerUnit* CMixer::ChUnit(DWORD index) const {
  // The unsigned comparison comes before the cast, so a huge index from the interface is refused
  // instead of turning negative.
  return index < static_cast<DWORD>(GetUnitCount(kUnitCh)) ? FindUnit(kUnitCh, static_cast<int>(index)) : nullptr;
}

HRESULT CMixer::InitializeEngine(MixEngineConfig* config) {
  std::lock_guard guard(m_lock);
  if (!m_engine) return E_NOTIMPL;
  const HRESULT hr = m_engine->Initialize(config);
  LONG rate = 0;
  DWORD frames = 0;
  // The block size is read back from the engine and kept in an atomic, because ProcessBlock needs
  // it exactly when it could not get the lock. If the format cannot be read, the previous size
  // stays.
  if (SUCCEEDED(m_engine->GetFormat(&rate, &frames))) m_blockFrames.store(frames);
  return hr;
}

HRESULT CMixer::ProcessBlock(MixBlock* block) {
  if (!m_engine) return E_NOTIMPL;
  // The audio thread must not wait for the UI thread, so a taken lock costs one silent block
  // instead of a stall.
  std::unique_lock guard(m_lock, std::try_to_lock);
  if (!guard.owns_lock()) {
    // The UI thread is reconfiguring or pairing: this block is silent, the next one retries.
    // The master's copy that a wave recording takes is silent too, or the recording would
    // repeat the block before.
    if (block) {
      const DWORD frames = m_blockFrames.load(std::memory_order_relaxed);
      auto silence = [frames](float* buffer) {
        if (buffer) std::memset(buffer, 0, sizeof(float) * frames);
      };
      for (DWORD i = 0; block->outputs && i < block->outputCount; ++i) silence(block->outputs[i]);
      silence(block->extraOutA);
      silence(block->extraOutB);
    }
    m_skippedBlocks.fetch_add(1, std::memory_order_relaxed);
    return S_FALSE;
  }
  return m_engine->Process(block);
}

HRESULT CMixer::StopSources() {
  if (!m_engine) return E_NOTIMPL;
  HRESULT hr;
  {
    std::lock_guard guard(m_lock);
    hr = m_engine->StopSources();
  }
  // Read after the lock is dropped, so the audio thread is kept out only while the engine stops.
  // StopEngine does the same.
  ReadAllMeters();
  return hr;
}

HRESULT CMixer::StopEngine() {
  if (!m_engine) return E_NOTIMPL;
  HRESULT hr;
  {
    std::lock_guard guard(m_lock);
    hr = m_engine->Stop();
  }
  ReadAllMeters();
  return hr;
}

// Assigning and pairing read data[0] and data[1], so the caller has to supply two values;
// switching reads only the first.
HRESULT CMixer::SetInputState(DWORD index, DWORD command, const DWORD* data, LONG* reportedIndex) {
  if (!data) return E_POINTER;
  CMixerUnit* unit = ChUnit(index);
  // The notify bit is removed before the comparison. Commands cannot be combined: 3, for example,
  // is refused although 1 and 2 are both valid.
  const DWORD what = command & ~kInputNotifyHost;
  if (!unit || (what != kInputAssign && what != kInputSwitch && what != kInputPairing))
    return E_INVALIDARG;
  // The command value doubles as the lock bit, so a command first clears the lock of the very
  // setting it is about to change.
  unit->SetLocks(static_cast<int>(what), false);
  LONG reported = static_cast<LONG>(index);
  HRESULT result = S_OK;
  if (what == kInputAssign) {
    unit->SetInput(static_cast<LONG>(data[0]), data[1] == 1 ? 1 : 0, true);
  } else if (what == kInputSwitch) {
    const bool on = data[0] == 1;
    unit->SetInputOn(on);
    if (on) reported = -1;
  } else {
    // Pairing is carried out on the even unit: index 5 addresses the pair 4/5 through unit 4.
    CMixerUnit* left = ChUnit(index & ~1u);
    const bool wanted = data[0] == 1;
    // A pair already in the wanted state is reported with S_FALSE, without asking the owner or
    // marking the document modified.
    if (!left || (left->IsLinked() != 0) == wanted) {
      result = S_FALSE;
    } else {
      // The owner is asked before the lock is taken; blocks would otherwise stay silent until the
      // answer came.
      const int mode = AskPairMode(wanted, data[1]);
      std::lock_guard guard(m_lock);
      left->SetLinked(wanted, mode);
      m_owner->SetModified(true);
    }
  }
  if (reportedIndex) *reportedIndex = reported;
  return result;
}

HRESULT CMixer::GetInputState(DWORD index, DWORD state[4]) const {
  if (!state) return E_POINTER;
  CMixerUnit* unit = ChUnit(index);
  if (!unit) return E_INVALIDARG;
  state[0] = static_cast<DWORD>(unit->GetInput());
  // Reports 1 for set and 2 for clear. Fed back through SetInputState as data[1], 1 sets the flag
  // again and 2 clears it.
  state[1] = unit->GetShared() ? 1 : 2;
  state[2] = unit->GetInputOn() ? 1 : 0;
  state[3] = unit->IsLinked() ? 1 : 0;
  return S_OK;
}

HRESULT CMixer::SetUnitLocks(DWORD index, int bits, bool set) {
  CMixerUnit* unit = ChUnit(index);
  if (!unit) return E_INVALIDARG;
  unit->SetLocks(bits, set);
  return S_OK;
}

int CMixer::AskPairMode(bool link, DWORD operation) {
  // Unlinking needs no question, so the owner is asked only when a pair is being linked.
  if (!link) return 2;
  return m_owner->AskPairing(operation) == 0 ? 1 : 2;
}

int CMixer::SetLink(int kind, int index, bool on) {
  CMixerUnit* unit = FindUnit(kind, index);
  if (!unit || unit->IsLocked(kLockLink)) return 0;
  const int mode = AskPairMode(on, 0);
  {
    std::lock_guard guard(m_lock);
    unit->SetLinked(on, mode);
    // Once an AUX or BUS pair is linked, every CH and EFF unit has its routing to that pair
    // cleared. The even index stands for the pair: linking index 3 clears the sends or the bus
    // assignment at index 2.
    if (on && (kind == kUnitAux || kind == kUnitBus)) {
      const int pairIndex = index & ~1;
      for (int sender : {kUnitCh, kUnitEff})
        for (auto& other : Units(sender)) {
          if (!other) continue;
          if (kind == kUnitAux) {
            other->SetSendOn(kUnitAux, pairIndex, false);
            other->SetSendPreFader(kUnitAux, pairIndex, false);
            other->SetSendLevel(kUnitAux, pairIndex, 0);
          } else {
            other->SetBusAssign(pairIndex, false);
          }
        }
    }
  }
  // The update is posted after the lock is released, with both sending kinds combined in one mask.
  if (on && (kind == kUnitAux || kind == kUnitBus)) m_owner->PostUpdate(kUnitEff | kUnitCh, -1);
  m_owner->SetModified(true);
  return 1;
}

int CMixer::GetLinkedPartnerIndex(int kind, int index) {
  std::lock_guard guard(m_lock);
  CMixerUnit* unit = FindUnit(kind, index);
  return unit && unit->IsLinked() && unit->Partner() ? unit->Partner()->Index() : -1;
}

// CH, AUX and BUS units must match the output exactly, while the MASTER is compared with the even
// number below it: releasing output 5 also takes the MASTER off 4.
int CMixer::ReleaseOutput(LONG output) {
  for (int kind : {kUnitCh, kUnitAux, kUnitBus})
    for (auto& unit : Units(kind))
      if (unit && unit->GetOutput() == output) unit->SetOutput(-1);
  int result = 1;
  for (auto& unit : Units(kUnitMaster))
    if (unit && unit->GetOutput() == (output & ~1)) {
      // -1 on the MASTER means its default output, so it is taken off the engine directly.
      unit->Bus()->SetOutput(-1, unit->IsLinked());
      result = 0;
    }
  return result;
}

void CMixer::ReleaseInput(LONG input) {
  for (auto& unit : Units(kUnitCh))
    if (unit && unit->GetInput() == input) unit->SetInput(-1, unit->GetShared(), true);
}

void CMixer::AssignMasterOutput(LONG output) {
  CMixerUnit* master = FindUnit(kUnitMaster, 0);
  // A MASTER that already has an output keeps it. An odd number is rounded down, so 3 becomes 2.
  if (master && master->GetOutput() == -1 && output >= 0) master->SetOutput(output & ~1);
}

void CMixer::AssignFreeInputs(LONG input) {
  for (auto& unit : Units(kUnitCh))
    if (unit && unit->GetInput() == -1) unit->SetInput(input, 1, true);
}

void CMixer::ChangeSoloCount(int delta) {
  // The count changes before the switches are applied, so the pass over the CH units works with
  // the new solo state.
  m_soloCount.fetch_add(delta);
  ApplyEnabledStates(nullptr);
}

void CMixer::ApplyEnabledStates(CMixerUnit* unit) {
  // Every change counts itself before it applies the switches; a pass that finds the count
  // moved under it applies them again, so the last switch written follows the last change.
  std::uint32_t seen = m_enableGeneration.fetch_add(1) + 1;
  for (;;) {
    if (unit) {
      unit->ApplyEnabledState();
    } else {
      for (auto& each : Units(kUnitCh))
        if (each) each->ApplyEnabledState();
    }
    // For example, this pass counted itself as 5 and another thread then counts 6. The values
    // differ, so the pass repeats with 6 as its mark and returns once the count holds still.
    const std::uint32_t now = m_enableGeneration.load();
    if (now == seen) return;
    seen = now;
  }
}

void CMixer::ReadAllMeters() {
  for (int kind : {kUnitCh, kUnitEff, kUnitAux, kUnitBus, kUnitMaster})
    for (auto& unit : Units(kind))
      if (unit) unit->ReadMeter(kind == kUnitEff || kind == kUnitMaster);
}

bool CMixer::GetChannelMeter(int index, int& segment, int& held) {
  CMixerUnit* unit = FindUnit(kUnitCh, index);
  if (!unit) return false;
  unit->ReadMeter(false);
  segment = CMixerUnit::MeterSegment(unit->Peak());
  held = CMixerUnit::MeterSegment(unit->HeldPeak());
  return true;
}

bool CMixer::GetMasterMeter(int& left, int& right, int& leftHeld, int& rightHeld) {
  CMixerUnit* master = FindUnit(kUnitMaster, 0);
  if (!master || !master->Partner()) return false;
  // One call with true serves both sides: the partner's peaks are taken below without a read of
  // their own.
  master->ReadMeter(true);
  left = CMixerUnit::MeterSegment(master->Peak());
  leftHeld = CMixerUnit::MeterSegment(master->HeldPeak());
  right = CMixerUnit::MeterSegment(master->Partner()->Peak());
  rightHeld = CMixerUnit::MeterSegment(master->Partner()->HeldPeak());
  return true;
}

bool CMixer::ReadChannelPeaks(int index, int& left, int& right) const {
  const CMixerUnit* unit = FindUnit(kUnitCh, index);
  if (!unit) return false;
  left = unit->ReadPeakSegment();
  // An unlinked unit shows its own level on both sides: a segment of 7 gives 7 and 7.
  right = unit->IsLinked() && unit->Partner() ? unit->Partner()->ReadPeakSegment() : left;
  return true;
}

bool CMixer::ReadMasterPeaks(int& left, int& right) const {
  const CMixerUnit* master = FindUnit(kUnitMaster, 0);
  if (!master || !master->Partner()) return false;
  left = master->ReadPeakSegment();
  right = master->Partner()->ReadPeakSegment();
  return true;
}

void CMixer::SetMeterTypes(int mask) {
  if (!m_engine) return;
  for (int slot = 0; slot < 5; ++slot) {
    const int kind = KindAt(slot);
    // Every kind is written, not just those in the mask, so a kind missing from the mask is
    // switched off. The kinds are single bits, which is what lets one mask name several.
    m_engine->SetMeteringOfType(BusTypeOf(kind), (mask & kind) ? TRUE : FALSE);
  }
}

}  // namespace mixer
