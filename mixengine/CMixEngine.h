#pragma once
// CMixEngine: the mixing engine object. It keeps the configuration (rate, block size, input
// and output tables, extra-source ramps, ramp length), five lists of buses (one per type, in
// creation order) and the client, and mixes one block per IMixEngine::Process call by sending
// every bus the process command in type order 0 to 4. One recursive lock guards the engine;
// Process holds it for the whole block and the bus setters take it only to store values.
#include "mixengine/BlockBuffer.h"
#include "mixengine/BlockContext.h"
#include "mixengine/IMixEngine.h"
#include "platform/com/ComObject.h"
#include "platform/sys/CriticalSection.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace mixengine {

class CMixBus;

/// Bus commands (IMixBus::HandleCommand).
enum BusCommand : DWORD {
  kCmdPosition = 0,
  kCmdFormatBoth = 1,
  kCmdFormatBlockSize = 2,
  kCmdFormatRate = 3,
  kCmdInputCount = 4,
  kCmdRampLength = 5,
  kCmdProcess = 6,
  kCmdStopSources = 7,
  kCmdStop = 8,
};

class CMixEngine final : public com::ComObject<IMixEngine> {
 public:
  CMixEngine() = default;

  HRESULT CreateBus(DWORD type, IMixBus** bus) override;
  HRESULT Initialize(MixEngineConfig* config) override;
  HRESULT Process(MixBlock* block) override;
  HRESULT StopSources() override;
  HRESULT Stop() override;
  HRESULT SoloBus(IMixBus* bus) override;
  HRESULT SetMeteringOfType(LONG type, BOOL on) override;
  HRESULT SetClient(IUnknown* client) override;
  HRESULT GetMaxBuses(DWORD* count) override;
  HRESULT RemoveBus(IMixBus* bus, DWORD type) override;
  HRESULT Lock(BOOL enter) override;
  HRESULT GetFormat(LONG* rate, DWORD* blockSize) override;
  HRESULT AssignOutput(IMixBus* bus, LONG oldIndex, LONG newIndex) override;
  HRESULT AssignInput(IMixBus* bus, IMixBus* partner, LONG oldIndex, LONG newIndex) override;
  HRESULT IsValidInput(LONG index) override;
  HRESULT SetInputMetering(LONG index, BOOL on) override;
  HRESULT NotifyClient(DWORD code, std::uintptr_t argument, DWORD reserved) override;

  /// The engine lock, for scoped guards inside the library. [any thread]
  sys::CriticalSection& EngineLock() { return m_lock; }
  /// The ramp length in samples at the current rate. [engine lock]
  std::uint32_t RampLength() const { return m_rampLength; }
  /// The current rate (-1 unset) and block size. [engine lock]
  LONG Rate() const { return m_rate; }
  std::uint32_t BlockSize() const { return m_context.blockSize; }

 private:
  ~CMixEngine() override;

  struct InputEntry {
    CMixBus* first = nullptr;
    CMixBus* second = nullptr;
    std::uint32_t meterRequests = 0;
  };

  /// Sends `command` to every bus in type order; the last non-zero result.
  HRESULT Broadcast(DWORD command, std::uintptr_t argument, void* pointer);
  /// The same, stopping at the first negative result (and after a list with a positive one).
  HRESULT BroadcastStrict(DWORD command, std::uintptr_t argument, void* pointer);
  /// Allocates the scratch buffers for `blockSize` samples (none for 0). [UI thread]
  void ReplaceScratch(std::uint32_t blockSize);
  void ChangeFormat(MixEngineConfig& config, bool rateChanged, bool sizeChanged,
                    std::uint32_t newBlockSize);
  void ChangeInputCount(MixEngineConfig& config);
  /// Silences the block's outputs for a block that cannot be mixed. [audio thread]
  void SilenceOutputs(const MixBlock& block) const;
  void ChangeOutputCount(MixEngineConfig& config);

  sys::CriticalSection m_lock;
  std::uint32_t m_state = 0;  ///< bit 0 processed, bit 1 sources stopped, bit 2 silenced
  std::array<CMixBus*, kMixBusTypeCount> m_heads{};
  LONG m_rate = -1;
  std::vector<InputEntry> m_inputs;
  std::vector<float> m_inputLevels;
  std::vector<CMixBus*> m_outputs;
  std::uint32_t m_rampTime = 331;
  std::uint32_t m_rampLength = 0;
  std::uint32_t m_meterTotal = 0;
  std::vector<SourceRamp> m_sources;
  BlockBuffer m_scratchStore;
  BlockContext m_context;
  // m_context.blockSize, for a block that finds the lock held.
  std::atomic<std::uint32_t> m_blockFrames{0};
  com::ComPtr<IMixEngineClient> m_client;
};

} // namespace mixengine
