#pragma once
// CMixer: the controller over the mixing engine. It creates the engine by class id, owns the
// units (one engine bus each) in five arrays by kind, and carries every operation the document
// and its mixer interface perform on units: addressing by kind and index, pairing, exclusive
// device inputs and outputs, solo, metering, the host's per-block processing and the stored
// mixer state.
//
// Threads: Process comes on the host's audio thread and only try-locks the controller lock;
// while the UI thread holds it (engine set-up, pairing) the block's outputs are zeroed and
// counted. Everything else runs on the UI thread.
#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/MixerOwner.h"
#include "plugins/mixer/MixerTypes.h"
#include "mixengine/IMixEngine.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CArchive;

namespace mixer {

/// Commands of SetInputState (bit 31 asks the document to tell the host at once).
enum InputCommand : DWORD {
  kInputAssign = 1,
  kInputSwitch = 2,
  kInputPairing = 4,
  kInputNotifyHost = 0x80000000u,
};

class CMixer {
 public:
  CMixer();
  virtual ~CMixer();
  CMixer(const CMixer&) = delete;
  CMixer& operator=(const CMixer&) = delete;

  /// Stores the owner, creates the engine (CLSID_MixEngine) and registers the controller as
  /// its client. The creation's result; E_FAIL for a success without an engine. [UI thread]
  HRESULT CreateEngine(MixerOwner& owner);
  /// Creates every unit on the first call, then lets the owner rebuild its maps and clears
  /// the modified flag. S_OK, or the failure of a bus creation. [UI thread]
  HRESULT Setup();
  bool IsCreated() const { return m_created; }
  /// Destroys every unit (CH first, MASTER last) and releases the engine.
  void ReleaseEngine();
  /// A new bus of `type`; throws UnitCreationError on failure. [UI thread]
  com::ComPtr<IMixBus> CreateBus(int type);
  IMixEngine* Engine() const { return m_engine.Get(); }
  MixerOwner& Owner() const { return *m_owner; }

  // Host processing. Without an engine each answers E_NOTIMPL.
  /// Applies a format record under the controller lock. [UI thread]
  HRESULT InitializeEngine(MixEngineConfig* config);
  /// Mixes one block when the controller lock is free; otherwise zeroes the block's outputs,
  /// counts a skipped block and answers S_FALSE. Allocates nothing. [audio thread]
  HRESULT ProcessBlock(MixBlock* block);
  /// Blocks skipped because the UI thread held the lock. [any thread]
  std::uint64_t SkippedBlocks() const { return m_skippedBlocks.load(std::memory_order_relaxed); }
  /// Holds the controller lock for the caller's scope, as engine set-up and pairing do.
  /// [UI thread]
  std::unique_lock<std::mutex> HoldLock() { return std::unique_lock(m_lock); }
  HRESULT StopSources();
  HRESULT StopEngine();

  // The mixer interface's operations on CH units by index.
  HRESULT SetInputState(DWORD index, DWORD command, const DWORD* data, LONG* reportedIndex);
  HRESULT GetInputState(DWORD index, DWORD state[4]) const;
  HRESULT SetUnitLocks(DWORD index, int bits, bool set);

  /// The unit of (kind, index), null when there is none.
  CMixerUnit* FindUnit(int kind, int index) const;
  int GetUnitCount(int kind) const;
  /// Every unit in storage order: CH, EFF, AUX, BUS, MASTER.
  template <class F>
  void ForEachUnit(F&& f) const {
    for (int kind : {kUnitCh, kUnitEff, kUnitAux, kUnitBus, kUnitMaster})
      for (const auto& unit : m_units[static_cast<std::size_t>(KindSlot(kind))])
        if (unit) f(*unit);
  }

  /// Links or unlinks the pair of (kind, index) from the mixer window, under the lock. 1 when
  /// it acted, 0 when nothing was found or the link is locked.
  int SetLink(int kind, int index, bool on);
  /// The partner's index of a linked unit, else -1.
  int GetLinkedPartnerIndex(int kind, int index);
  /// The pair mode for a link request: 2 when unlinking; 1 (reset) when the owner answers 0.
  int AskPairMode(bool link, DWORD operation);

  /// Frees device output `output` from every unit using it; 0 when the MASTER used it.
  int ReleaseOutput(LONG output);
  void ReleaseInput(LONG input);
  /// Gives the MASTER `output` (rounded down to even) when it has none.
  void AssignMasterOutput(LONG output);
  /// Gives every CH unit without an input `input` as one device channel.
  void AssignFreeInputs(LONG input);

  /// A CH unit's solo went on (+1) or off (-1): every CH unit's engine switch follows.
  void ChangeSoloCount(int delta);
  bool IsSoloActive() const { return m_soloCount.load() > 0; }
  /// Brings the engine switch of `unit` (of every CH unit when null) in line with mute and
  /// solo. Mute and solo change from the UI thread and from the player thread (remote control,
  /// song automation) without a lock between them. [any thread]
  void ApplyEnabledStates(CMixerUnit* unit);

  /// Reads every unit's engine peak (this also clears the engine's peaks).
  void ReadAllMeters();
  /// (segment, held segment) of CH unit `index`; false when there is none.
  bool GetChannelMeter(int index, int& segment, int& held);
  /// Left and right segments of the MASTER and its internal partner.
  bool GetMasterMeter(int& left, int& right, int& leftHeld, int& rightHeld);
  /// The part meters' segments of CH unit `index` (left) and of its linked partner (right; the
  /// unit's own without one); false when there is no such unit. [allocates nothing]
  bool ReadChannelPeaks(int index, int& left, int& right) const;
  /// The same of the MASTER and its internal partner.
  bool ReadMasterPeaks(int& left, int& right) const;
  /// Switches the engine meters of every kind in `mask` on and the others off.
  void SetMeterTypes(int mask);
  /// Applies the default settings of `kind` to its units.
  void ApplyDefaults(int kind);

  /// The "MIXERCONFIG" stream: the five unit counts.
  void Serialize(CArchive& archive);
  /// The storage MIXER0 with the config stream and one stream (and "FX" storage) per unit.
  HRESULT SaveState(IStorage* storage);
  HRESULT LoadState(IStorage* storage);

 private:
  class EngineClient;
  HRESULT CreateAllUnits();
  void CreateUnits(int kind, int count);
  void DestroyUnits(int kind);
  std::vector<std::unique_ptr<CMixerUnit>>& Units(int kind);
  CMixerUnit* ChUnit(DWORD index) const;

  MixerOwner* m_owner = nullptr;
  mutable std::mutex m_lock;
  com::ComPtr<IMixEngine> m_engine;
  com::ComPtr<IMixEngineClient> m_client;
  std::atomic<int> m_soloCount{0};
  std::atomic<std::uint32_t> m_enableGeneration{0};  ///< counts mute and solo changes
  bool m_created = false;
  std::array<std::vector<std::unique_ptr<CMixerUnit>>, 5> m_units;
  std::atomic<std::uint64_t> m_skippedBlocks{0};
  std::atomic<DWORD> m_blockFrames{0};  ///< the engine's block size, for silencing a block
};

}  // namespace mixer
