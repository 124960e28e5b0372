/*
 * Keeps the buses in one linked list per type and drives them by sending commands down these
 * lists, above all the block to mix. Tables record which bus holds which hardware input and
 * output, and m_context carries block size, scratch buffers, input levels and sources to the
 * buses. Both are rebuilt under m_lock, which Process also needs. In m_state, 1 marks a mix that
 * needs stopping, 2 stopped sources, and 4 an output that stays silent until Stop.
 */
#include "mixengine/CMixEngine.h"

#include "mixengine/CMixBus.h"
#include "platform/rt/RealTimeScope.h"
#include "platform/rt/ScopedFlushDenormals.h"
#include "platform/com/Border.h"

#include <mutex>

namespace mixengine {

CMixEngine::~CMixEngine() = default;

// The bus joins its list only once its buffers exist, so Process never meets a half-built one. The
// list keeps a plain pointer while the reference goes to the caller, so RemoveBus must run before
// the bus dies.
HRESULT CMixEngine::CreateBus(DWORD type, IMixBus** bus) {
  if (!bus) return E_POINTER;
  *bus = nullptr;
  if (type >= kMixBusTypeCount) return E_INVALIDARG;
  return com::CallAtBorder([&]() -> HRESULT {
    DWORD position = 0;
    for (CMixBus* b = m_heads[type]; b; b = b->NextInList()) ++position;
    com::ComPtr<CMixBus> created = com::MakeObject<CMixBus>();
    if (HRESULT hr = created->AllocBuffers(this, type, position, m_context.blockSize, m_rampLength);
        FAILED(hr))
      return hr;
    {
      std::lock_guard guard(m_lock);
      CMixBus** tail = &m_heads[type];
      while (*tail) tail = &(*tail)->NextInList();
      *tail = created.Get();
    }
    *bus = created.Detach();
    return S_OK;
  });
}

HRESULT CMixEngine::RemoveBus(IMixBus* bus, DWORD type) {
  if (type >= kMixBusTypeCount) return S_OK;
  std::lock_guard guard(m_lock);
  for (CMixBus** p = &m_heads[type]; *p; p = &(*p)->NextInList()) {
    if (static_cast<IMixBus*>(*p) != bus) continue;
    CMixBus* removed = *p;
    *p = removed->NextInList();
    removed->NextInList() = nullptr;
    DWORD position = 0;
    for (CMixBus* b = m_heads[type]; b; b = b->NextInList()) {
      // Buses behind the gap move up: if the middle one of positions 0, 1 and 2 goes, only the
      // last gets a command, with position 1.
      if (b->Position() != position) b->HandleCommand(kCmdPosition, position, nullptr);
      ++position;
    }
    for (InputEntry& e : m_inputs) {
      // The partner moves up into first, which keeps the rule that second is empty whenever first
      // is.
      if (e.second == removed) e.second = nullptr;
      if (e.first == removed) e.first = std::exchange(e.second, nullptr);
    }
    for (CMixBus*& o : m_outputs)
      if (o == removed) o = nullptr;
    break;
  }
  return S_OK;
}

namespace {

/// Calls `call(bus)` for every bus in type order; the last result other than S_OK.
template <class F>
HRESULT LastResultOverBuses(const std::array<CMixBus*, kMixBusTypeCount>& heads, F&& call) {
  // A failure does not end the round, and a later result hides an earlier one: E_FAIL followed by
  // S_FALSE returns S_FALSE.
  HRESULT last = S_OK;
  for (CMixBus* head : heads)
    for (CMixBus* b = head; b; b = b->NextInList())
      if (HRESULT hr = call(*b); hr != S_OK) last = hr;
  return last;
}

} // namespace

HRESULT CMixEngine::Broadcast(DWORD command, std::uintptr_t argument, void* pointer) {
  return LastResultOverBuses(
      m_heads, [&](CMixBus& b) { return b.HandleCommand(command, argument, pointer); });
}

// Stops at the first failure, so later buses miss the command; ChangeFormat then sends every bus a
// block size of 0 to bring them back in step.
HRESULT CMixEngine::BroadcastStrict(DWORD command, std::uintptr_t argument, void* pointer) {
  HRESULT remembered = S_OK;
  for (CMixBus* head : m_heads) {
    for (CMixBus* b = head; b; b = b->NextInList()) {
      const HRESULT hr = b->HandleCommand(command, argument, pointer);
      if (FAILED(hr)) return hr;
      if (hr != S_OK) remembered = hr;
    }
    if (FAILED(remembered)) return remembered;
  }
  return remembered;
}

void CMixEngine::ReplaceScratch(std::uint32_t blockSize) {
  // Six buffers of block-size floats, each on a cache line; the third holds two floats per
  // sample.
  const std::size_t stride = AlignedSamples(blockSize);
  // One stride more than there are buffers, because the stereo one takes two. The store is
  // complete before the swap, so a failed allocation leaves the old pointers valid.
  BlockBuffer store(stride * (kScratchCount + 1), 0.0f);
  m_scratchStore.swap(store);
  float* p = m_scratchStore.data();
  for (int i = 0; i < kScratchCount; ++i) {
    m_context.scratch[i] = blockSize ? p : nullptr;
    p += stride * (i == kScratchStereo ? 2 : 1);
  }
}

// Stops a running mix, then passes the new rate or block size to the buses. A failure ends in one
// defined state: block size 0, null scratch pointers and buses told the same. Process then returns
// E_FAIL until a later change succeeds.
void CMixEngine::ChangeFormat(MixEngineConfig& config, bool rateChanged, bool sizeChanged,
                              std::uint32_t newBlockSize) {
  if (m_state & 1) {
    m_state &= ~1u;
    // If the sources were already stopped, the output stays silent until Stop instead of starting
    // again in the new format.
    if (m_state & 2) m_state |= 4;
    Broadcast(kCmdStop, 0, nullptr);
  }
  DWORD command = rateChanged && sizeChanged ? kCmdFormatBoth
                  : rateChanged              ? kCmdFormatRate
                                             : kCmdFormatBlockSize;
  if (sizeChanged) {
    try {
      ReplaceScratch(newBlockSize);
      m_context.blockSize = newBlockSize;
    } catch (const std::bad_alloc&) {
      ReplaceScratch(0);
      m_context.blockSize = 0;
      config.blockSizeResult = E_OUTOFMEMORY;
      command = kCmdFormatBoth;
    }
  }
  DWORD blockSize = m_context.blockSize;
  HRESULT hr = config.blockSizeResult;
  if (SUCCEEDED(hr))
    hr = BroadcastStrict(command, static_cast<std::uintptr_t>(m_rate), &blockSize);
  if (rateChanged) config.rateResult = hr;
  if (FAILED(hr)) {
    if (sizeChanged) config.blockSizeResult = hr;
    m_context.blockSize = 0;
    ReplaceScratch(0);
    blockSize = 0;
    // A failed rate change also sets the block size to 0, so its command must cover both values.
    Broadcast(command == kCmdFormatRate ? kCmdFormatBoth : command,
              static_cast<std::uintptr_t>(m_rate), &blockSize);
  }
  // Copy for SilenceOutputs, which also runs without the lock.
  m_blockFrames.store(m_context.blockSize, std::memory_order_relaxed);
}

// Entries below both counts survive, so going from 8 to 4 inputs keeps 0 to 3, while the levels
// restart at 0. Without memory the engine is left with no inputs.
void CMixEngine::ChangeInputCount(MixEngineConfig& config) {
  const std::size_t count = config.inputCount;
  if (count == m_inputs.size()) return;
  try {
    std::vector<InputEntry> inputs(count);
    std::vector<float> levels(count, 0.0f);
    for (std::size_t i = 0; i < std::min(count, m_inputs.size()); ++i) inputs[i] = m_inputs[i];
    // Must be worked out before the swap gives m_inputs its new size.
    const bool shrank = count < m_inputs.size();
    m_inputs.swap(inputs);
    m_inputLevels.swap(levels);
    m_context.inputLevels = m_inputLevels.data();
    if (shrank) Broadcast(kCmdInputCount, count, nullptr);
  } catch (const std::bad_alloc&) {
    config.inputResult = E_OUTOFMEMORY;
    m_inputs.clear();
    m_inputLevels.clear();
    m_context.inputLevels = nullptr;
    Broadcast(kCmdInputCount, 0, nullptr);
  }
}

void CMixEngine::ChangeOutputCount(MixEngineConfig& config) {
  const std::size_t count = config.outputCount;
  if (count == m_outputs.size()) return;
  // Buses on vanishing outputs lose their index while the table still names them.
  for (std::size_t i = count; i < m_outputs.size(); ++i)
    if (m_outputs[i]) m_outputs[i]->SetOutputIndex(-1);
  try {
    m_outputs.resize(count, nullptr);
  } catch (const std::bad_alloc&) {
    config.outputResult = E_OUTOFMEMORY;
    for (CMixBus* b : m_outputs)
      if (b) b->SetOutputIndex(-1);
    m_outputs.clear();
  }
}

// Returns S_OK even when a part fails; the result field of each part tells. All parts change under
// one lock, so no block is mixed between them.
HRESULT CMixEngine::Initialize(MixEngineConfig* config) {
  if (!config) return E_POINTER;
  MixEngineConfig& c = *config;
  c.rateResult = c.blockSizeResult = c.inputResult = c.outputResult = c.sourceResult = S_OK;
  c.lastResult = S_OK;
  std::lock_guard guard(m_lock);
  const bool rateChanged = (c.mask & kMixConfigRate) && c.sampleRate != m_rate;
  const bool sizeChanged = (c.mask & kMixConfigBlockSize) && c.blockSize != m_context.blockSize;
  if (rateChanged) m_rate = c.sampleRate;
  if (rateChanged || sizeChanged) ChangeFormat(c, rateChanged, sizeChanged, c.blockSize);
  if (c.mask & kMixConfigInputs) ChangeInputCount(c);
  if (c.mask & kMixConfigOutputs) ChangeOutputCount(c);
  if (c.mask & kMixConfigSources) {
    try {
      if (c.sourceCount != m_sources.size()) m_sources.assign(c.sourceCount, SourceRamp{});
    } catch (const std::bad_alloc&) {
      c.sourceResult = E_OUTOFMEMORY;
      m_sources.clear();
    }
    for (SourceRamp& s : m_sources) s.active = false;
    m_context.sources = m_sources.data();
    m_context.sourceCount = static_cast<std::uint32_t>(m_sources.size());
  }
  const bool rampChanged = (c.mask & kMixConfigRampTime) && c.rampTime != m_rampTime;
  if (rampChanged) m_rampTime = c.rampTime;
  if ((rampChanged || rateChanged) && m_rate > 0) {
    // A rampTime of 100 gives 400 at a rate of 44100 and 435 at 48000, rounded down. The product
    // needs 64 bits: 100000 times 48000 already exceeds 32.
    m_rampLength = static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_rampTime) *
                                              static_cast<std::uint32_t>(m_rate) / 11025u);
    Broadcast(kCmdRampLength, m_rampLength, nullptr);
  }
  return S_OK;
}

// Reads the atomic frame count because Process also calls this without the lock that guards
// m_context.
void CMixEngine::SilenceOutputs(const MixBlock& block) const {
  const auto n = static_cast<int>(m_blockFrames.load(std::memory_order_relaxed));
  auto clear = [n](float* buffer) {
    if (buffer) Clear(buffer, n);
  };
  for (DWORD i = 0; block.outputs && i < block.outputCount; ++i) clear(block.outputs[i]);
  clear(block.extraOutA);
  clear(block.extraOutB);
}

HRESULT CMixEngine::Process(MixBlock* block) {
  if (!block) return E_POINTER;
  // A real-time block never waits for the changes of other threads, which hold the lock while
  // they rebuild buses and allocate: it is silent, and the next block mixes again. A render
  // outside real time waits, so it loses nothing.
  std::unique_lock guard(m_lock, std::defer_lock);
  if (!rt::InRealTimeScope()) {
    guard.lock();
  } else if (!guard.try_lock()) {
    SilenceOutputs(*block);
    return S_FALSE;
  }
  if (m_context.blockSize == 0) return E_FAIL;
  rt::ScopedFlushDenormals noDenormals;
  const int n = static_cast<int>(m_context.blockSize);
  if (m_state & 4) {
    SilenceOutputs(*block);
    return S_OK;
  }
  m_state |= 1;
  // No bus is assigned to these outputs, so they are cleared here.
  for (DWORD i = 0; block->outputs && i < block->outputCount; ++i)
    if ((i >= m_outputs.size() || !m_outputs[i]) && block->outputs[i]) Clear(block->outputs[i], n);
  if (m_meterTotal > 0) {
    for (std::size_t i = 0; i < m_inputs.size(); ++i) {
      if (!m_inputs[i].meterRequests) continue;
      // After StopSources, or for an input the block does not supply, the level reads 0 instead of
      // keeping the last peak.
      const bool has = !(m_state & 2) && block->inputs && i < block->inputCount &&
                       block->inputs[i];
      m_inputLevels[i] = has ? Peak(block->inputs[i], n) : 0.0f;
    }
  }
  // Each bus directly: the block is the one command sent to every bus many times a second.
  const HRESULT hr = LastResultOverBuses(
      m_heads, [&](CMixBus& b) { return b.ProcessCommand(*block, m_context); });
  // The summing buses held pairs add into come after every track bus and add them first;
  // this keeps the context empty between blocks whatever the bus lists hold.
  ReleaseHeldPairs(m_context.held, n);
  return hr;
}

// Sets the running bit too, so a later Stop sends its command even if no block came between.
HRESULT CMixEngine::StopSources() {
  std::lock_guard guard(m_lock);
  if (m_state & 2) return S_OK;
  m_state |= 3;
  return Broadcast(kCmdStopSources, 0, nullptr);
}

// Clears the silent state as well, so the next block mixes again. If ChangeFormat has just stopped
// the buses, no second command goes out.
HRESULT CMixEngine::Stop() {
  std::lock_guard guard(m_lock);
  HRESULT hr = S_OK;
  if (m_state & 1) {
    hr = Broadcast(kCmdStop, 0, nullptr);
    for (SourceRamp& s : m_sources) s.active = false;
  }
  m_state = 0;
  return hr;
}

// Works through the enable state of the type 0 buses: all but the soloed one and its partner go
// off. Null switches them all on, including any that were off before the solo.
HRESULT CMixEngine::SoloBus(IMixBus* bus) {
  CMixBus* solo = nullptr;
  CMixBus* partner = nullptr;
  if (bus) {
    solo = CMixBus::From(bus);
    if (!solo || solo->Type() != 0) return E_INVALIDARG;
    partner = solo->Partner();
  }
  for (CMixBus* b = m_heads[0]; b; b = b->NextInList())
    b->SetEnabledInternal(!solo || b == solo || b == partner);
  return S_OK;
}

HRESULT CMixEngine::SetMeteringOfType(LONG type, BOOL on) {
  if (type < -1 || type >= static_cast<LONG>(kMixBusTypeCount)) return E_INVALIDARG;
  for (DWORD t = 0; t < kMixBusTypeCount; ++t) {
    if (type != -1 && static_cast<DWORD>(type) != t) continue;
    for (CMixBus* b = m_heads[t]; b; b = b->NextInList()) b->SetMeteringInternal(on != 0);
  }
  return S_OK;
}

// Holds one client at a time; it must be removed with null before another is accepted.
HRESULT CMixEngine::SetClient(IUnknown* client) {
  if (!client) {
    if (!m_client) return E_FAIL;
    m_client = nullptr;
    return S_OK;
  }
  if (m_client) return E_FAIL;
  com::ComPtr<IMixEngineClient> sink;
  if (FAILED(client->QueryInterface(IID_IMixEngineClient, sink.PutVoid())) || !sink) return E_FAIL;
  m_client = std::move(sink);
  return S_OK;
}

HRESULT CMixEngine::GetMaxBuses(DWORD* count) {
  if (!count) return E_POINTER;
  *count = 256;
  return S_OK;
}

// Lets a caller join several calls into one change. Each enter needs a leave from the same thread;
// until then real-time blocks on other threads are silent.
HRESULT CMixEngine::Lock(BOOL enter) {
  if (enter) {
    m_lock.Enter();
  } else {
    m_lock.Leave();
  }
  return S_OK;
}

HRESULT CMixEngine::GetFormat(LONG* rate, DWORD* blockSize) {
  if (rate) *rate = m_rate;
  if (blockSize) *blockSize = m_context.blockSize;
  return S_OK;
}

// Keeps one bus per output and m_output in step with the table. If one bus holds output 2 and
// another is assigned to it, the first is told -1 and loses the slot.
HRESULT CMixEngine::AssignOutput(IMixBus* bus, LONG oldIndex, LONG newIndex) {
  CMixBus* b = CMixBus::From(bus);
  if (!b) return E_INVALIDARG;
  if (newIndex != -1 && (newIndex < 0 || static_cast<std::size_t>(newIndex) >= m_outputs.size()))
    return E_INVALIDARG;
  std::lock_guard guard(m_lock);
  // Another bus may have taken the old slot since, so it is cleared only if it still names this
  // one.
  if (oldIndex >= 0 && static_cast<std::size_t>(oldIndex) < m_outputs.size() &&
      m_outputs[static_cast<std::size_t>(oldIndex)] == b)
    m_outputs[static_cast<std::size_t>(oldIndex)] = nullptr;
  if (newIndex >= 0) {
    CMixBus*& slot = m_outputs[static_cast<std::size_t>(newIndex)];
    if (slot && slot != b) slot->SetOutputIndex(-1);
    slot = b;
  }
  b->SetOutputIndex(newIndex);
  return S_OK;
}

// An entry holds one bus, or two linked partners sharing the input. An empty entry takes the bus
// as first, a partner already there makes it second, and other holders are evicted.
HRESULT CMixEngine::AssignInput(IMixBus* bus, IMixBus* partner, LONG oldIndex, LONG newIndex) {
  CMixBus* b = CMixBus::From(bus);
  CMixBus* p = CMixBus::From(partner);
  if (!b) return E_INVALIDARG;
  if (newIndex != -1 && (newIndex < 0 || static_cast<std::size_t>(newIndex) >= m_inputs.size()))
    return E_INVALIDARG;
  std::lock_guard guard(m_lock);
  if (oldIndex >= 0 && static_cast<std::size_t>(oldIndex) < m_inputs.size()) {
    InputEntry& e = m_inputs[static_cast<std::size_t>(oldIndex)];
    if (e.second == b) e.second = nullptr;
    if (e.first == b) e.first = std::exchange(e.second, nullptr);
  }
  if (newIndex < 0) return S_OK;
  InputEntry& e = m_inputs[static_cast<std::size_t>(newIndex)];
  if (!e.first) {
    e.first = b;
  } else if (e.first == p && p) {
    e.second = b;
  } else if (e.first != b) {
    // Losers are switched off but keep the index. SetInputState can call SetInputMetering, which
    // takes m_lock again, so the lock must be re-entrant.
    for (CMixBus* loser : {e.first, e.second})
      if (loser && loser != b) loser->SetInputState(false, newIndex, false);
    e.first = b;
    e.second = nullptr;
  }
  return S_OK;
}

// An index of -1 is valid and stands for no input.
HRESULT CMixEngine::IsValidInput(LONG index) {
  return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < m_inputs.size())
             ? S_OK
             : E_INVALIDARG;
}

// Counts requests, so an input stays metered until the last one is given back, and m_meterTotal
// lets Process skip the scan when there are none. A surplus call to switch off is ignored, so the
// counts never fall below 0.
HRESULT CMixEngine::SetInputMetering(LONG index, BOOL on) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_inputs.size()) return E_INVALIDARG;
  std::lock_guard guard(m_lock);
  InputEntry& e = m_inputs[static_cast<std::size_t>(index)];
  if (on) {
    ++e.meterRequests;
    ++m_meterTotal;
  } else if (e.meterRequests > 0) {
    --e.meterRequests;
    --m_meterTotal;
  }
  return S_OK;
}

// Without a client the answer is S_OK, so linking goes ahead; a failure code from the client makes
// LinkUnchecked give up.
HRESULT CMixEngine::NotifyClient(DWORD code, std::uintptr_t argument, DWORD reserved) {
  if (!m_client) return S_OK;
  return m_client->Notify(code, argument, reserved);
}

} // namespace mixengine
