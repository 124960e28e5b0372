#pragma once
// CMixerUnit: one channel strip of the mixer (a CH input, an EFF return, an AUX or BUS bus or
// the MASTER) over one engine bus. It turns user-level values (fader 0..127, pan 1..127,
// sends, routing, device ports, four insert slots) into bus calls, keeps what the engine does
// not (mute, solo, link, shared-input flag, name, held peak, locks), pairs with its partner to
// form a stereo unit and converts meter peaks into segments. Setters run on the UI thread;
// the engine serialises bus access.
#include "plugins/mixer/CInsertSlot.h"
#include "plugins/mixer/MixerTypes.h"
#include "mixengine/IMixEngine.h"
#include "platform/com/ComPtr.h"

#include "platform/com/Storage.h"
#include "player/PlayerContract.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>

class CArchive;

namespace mixer {

class CMixer;
class MixerOwner;

/// Thrown by CMixerUnit::Attach when the engine cannot create the unit's bus.
struct UnitCreationError {
  HRESULT code;
};

class CMixerUnit {
 public:
  CMixerUnit() = default;
  ~CMixerUnit() { Detach(); }
  CMixerUnit(const CMixerUnit&) = delete;
  CMixerUnit& operator=(const CMixerUnit&) = delete;

  /// Creates the unit's bus and, for MASTER and EFF (index other than -1), its internal
  /// partner linked to it. False for an unknown kind; a failing bus creation throws
  /// UnitCreationError with its code. [UI thread]
  bool Attach(CMixer& controller, int kind, int index);
  /// Deletes the slots and the internal partner and releases the bus.
  void Detach();
  /// Makes `other` the partner; with `backLink` also the other way round.
  void SetPartner(CMixerUnit* other, bool backLink);
  /// Looks up the EFF, AUX, BUS and MASTER units this unit sends to.
  void ResolveTargets();

  int Kind() const { return m_kind; }
  int Index() const { return m_index; }
  IMixBus* Bus() const { return m_bus.Get(); }
  CMixerUnit* Partner() const { return m_partner; }
  MixerOwner& Owner() const;
  CMixer& Controller() const { return *m_controller; }

  // Levels, each 0..127. Getters answer 0 when the bus call fails.
  void SetFader(int value);
  int GetFader() const;
  void SetGain(int value);
  int GetGain() const;
  /// Pan (CH, BUS), pan left (EFF), pan right (EFF, on the internal partner), balance
  /// (MASTER): clamped to 1..127; the bus gets value - 1. Getters answer 64 on failure.
  void SetPan(int value);
  int GetPan() const;
  void SetPanLeft(int value) { SetPan(value); }
  int GetPanLeft() const { return GetPan(); }
  void SetPanRight(int value);
  int GetPanRight() const;
  void SetBalance(int value);
  int GetBalance() const;

  /// Sends to EFF or AUX unit `target` (0..3). An EFF unit never sends to an EFF unit at or
  /// below its own index; a linked AUX pair gets the same value on both sides.
  void SetSendOn(int targetKind, int target, bool on);
  int GetSendOn(int targetKind, int target) const;
  void SetSendPreFader(int targetKind, int target, bool preFader);
  int GetSendPostFader(int targetKind, int target) const;
  void SetSendLevel(int targetKind, int target, int level);
  int GetSendLevel(int targetKind, int target) const;

  /// Assignment to BUS `index` (0..3, a linked pair gets both sides) and to the MASTER.
  void SetBusAssign(int index, bool on);
  int GetBusAssign(int index) const;
  void SetMasterAssign(bool on);
  int GetMasterAssign() const;

  /// Device input (CH units only reach the engine); `shared` 1: both sides of a linked pair
  /// take the same device channel.
  void SetInput(LONG input, int shared, bool apply);
  LONG GetInput() const;
  int GetShared() const { return m_shared; }
  /// Switching on takes the device input away from every other CH unit using it.
  void SetInputOn(bool on);
  int GetInputOn() const;
  /// Device output; -1 on MASTER 0 is the first available output; EFF units have none.
  void SetOutput(LONG output);
  LONG GetOutput() const;
  void SetDirectOut(bool on);
  int GetDirectOut() const;
  /// 1 post-fader, 0 the input.
  void SetMeterPoint(DWORD point);
  DWORD GetMeterPoint() const;

  void SetMute(bool mute, bool alsoPartner);
  int GetMute() const { return m_mute; }
  void SetSolo(bool solo, bool alsoPartner);
  int GetSolo() const { return m_solo; }
  /// Re-evaluates the bus's enabled state after the controller's solo count crossed 0/1.
  void ApplyEnabledState();

  /// Links (mode 1 resets both units, 2 takes this unit's settings) or unlinks the pair.
  void SetLinked(bool link, int mode, bool apply = true);
  int IsLinked() const { return m_linked; }

  /// Places, replaces or empties slot `slot` (0..3) from `descriptor`.
  void SetInsert(int slot, const InsertSlotDescriptor& descriptor);
  CInsertSlot* GetInsert(int slot) const { return m_inserts[static_cast<std::size_t>(slot)].get(); }
  /// The number of occupied slots, and the chain position of `slot` (occupied slots below it).
  int GetInsertCount() const;
  int InsertPosition(int slot) const;

  /// Reads the engine peak into the unit (and its internal partner with `withPartner`).
  void ReadMeter(bool withPartner);
  float Peak() const { return m_peak; }
  float HeldPeak() const { return m_heldPeak; }
  /// The meter segment 0..32 of a linear peak.
  static int MeterSegment(float peak);
  /// The segment of the bus's second held peak (the part meters' own), then cleared there; 0
  /// when it cannot be read. [allocates nothing]
  int ReadPeakSegment() const;

  void SetLocks(int bits, bool set);
  int GetLocks() const { return m_locks; }
  /// 1 (and "This operation is locked." shown) when any of `bits` is locked.
  int IsLocked(int bits) const;

  /// Registers the unit's automation port "[A]<display name> (Mixer)" with `identity` (all
  /// zero for a new unit), replacing the port it had. Internal partners have none.
  void CreateAutomationTrack(const GUID& identity);
  void DeleteAutomationTrack();
  DWORD AutomationId() const { return m_automationId; }
  const GUID& AutomationGuid() const { return m_automationGuid; }
  /// Sets a parameter from a played control change of the unit's port (controllers 7, 8, 10,
  /// 16, 17, 18, 83, 91, 92 on channels below 16). [player thread]
  void ApplyEvent(const tagMPEVENT& event);

  /// "CH1", "EFF2", "MASTER": the display name and the fixed storage name.
  std::string GetDisplayName() const;
  std::string GetStorageName() const;
  const std::string& Name() const { return m_name; }

  /// The unit's settings (fields its kind does not use are 0), and applying a record.
  void Collect(UnitSettings& settings) const;
  void Apply(const UnitSettings& settings);

  /// Writes the unit's stream (named by its storage name) and its "FX" storage of insert
  /// states into `storage`. [UI thread]
  HRESULT SaveTo(IStorage* storage) const;
  /// Reads them back: a stream of another kind is ignored, device ports are kept only when
  /// the stored device is the current one. E_FAIL for a broken stream (the unit keeps what
  /// it had). [UI thread]
  HRESULT LoadFrom(IStorage* storage);

 private:
  CMixerUnit* SendTarget(int targetKind, int target) const;
  CMixerUnit* AuxPairSide(int targetKind, int target) const;
  void SetEnabled(bool on);
  void LinkBuses(int mode);
  void UnlinkBuses();
  void RebuildSlots(const MixInsertResult* results, DWORD count,
                    const std::array<GUID, kInsertSlots>& classes, bool& failed);
  void ClearSlots();
  void ApplyInserts(const UnitSettings& settings);
  void ApplySends(const UnitSettings& settings);
  void CollectSends(UnitSettings& settings) const;
  bool IsLeftOfPair() const { return (m_index & 1) == 0; }
  bool HasInternalPartner() const { return m_kind == kUnitMaster || m_kind == kUnitEff; }

  CMixer* m_controller = nullptr;
  com::ComPtr<IMixBus> m_bus;
  std::array<std::unique_ptr<CInsertSlot>, kInsertSlots> m_inserts;
  std::array<CMixerUnit*, kSendTargets> m_effTargets{};
  std::array<CMixerUnit*, kSendTargets> m_auxTargets{};
  std::array<CMixerUnit*, kSendTargets> m_busTargets{};
  CMixerUnit* m_master = nullptr;
  CMixerUnit* m_partner = nullptr;
  std::unique_ptr<CMixerUnit> m_internalPartner;
  int m_shared = 1;
  int m_kind = 0;
  int m_index = 0;
  std::string m_name;
  int m_linked = 0;
  std::atomic<int> m_solo{0};  ///< changed by exchange: the UI and the player thread set it
  std::atomic<int> m_mute{0};
  float m_peak = 0.0f;
  float m_heldPeak = 0.0f;
  int m_locks = 0;
  DWORD m_automationId = 0;
  GUID m_automationGuid{};
};

}  // namespace mixer
