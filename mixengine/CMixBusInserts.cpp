// The insert chain of a bus: editing, switching, copying and format changes. New effects are
// created and old ones released outside the engine lock; the chain itself is swapped in
// under it, so a block sees either the old or the new chain.
#include "mixengine/CMixBus.h"

#include "mixengine/CMixInsert.h"

#include <mutex>

namespace mixengine {

// Maintains m_chain, an ordered list of nodes that each own one reference to an insert, and
// m_insertsOn, the number of nodes in state kInsertOn, which block processing tests before running
// the chain. Inserting, copying and removing build a complete new vector and hand it to
// ReplaceChain, while switching and format changes alter nodes in place; both ways must keep count
// and states in step. FindNode maps a caller's interface pointer to its node, or to the end
// iterator when the insert is not in this bus.
std::vector<CMixBus::ChainNode>::iterator CMixBus::FindNode(const IMixInsert* insert) {
  return std::find_if(m_chain.begin(), m_chain.end(), [&](const ChainNode& n) {
    return static_cast<const IMixInsert*>(n.insert) == insert;
  });
}

// Takes over the references held by the passed nodes, so callers AddRef every insert they carry
// over. After the swap the parameter holds the old nodes. Going from A, B to A, C, insert A merely
// loses its extra reference, while B is no longer found and is detached before its release.
void CMixBus::ReplaceChain(std::vector<ChainNode> chain) {
  std::uint32_t on = 0;
  for (const ChainNode& n : chain)
    if (n.state == kInsertOn) ++on;
  {
    std::lock_guard guard(m_engine->EngineLock());
    m_chain.swap(chain);
    m_insertsOn = on;
  }
  for (ChainNode& n : chain) {
    // An insert that stays in the new chain keeps its bus; only dropped ones are detached.
    if (FindNode(n.insert) == m_chain.end()) n.insert->DetachFromBus();
    n.insert->Release();
  }
}

// Clones the source when one is given, otherwise creates from d.clsid, which must then be
// non-null; EditInserts checks that first. On failure the insert is reset to null, but result
// keeps what the attempt wrote.
HRESULT CMixBus::CreateInsert(const MixInsertDescriptor& d, DWORD requestFlags,
                              MixInsertResult& result, com::ComPtr<CMixInsert>& insert,
                              CMixInsert* source) {
  const DWORD channels = ChainChannels();
  MixInsertFormat format;
  format.sampleRate = static_cast<DWORD>(m_engine->Rate());
  format.blockSize = m_engine->BlockSize();
  format.channels = channels;
  format.flags = requestFlags | (channels == 2 ? kInsertStereoIn | kInsertStereoOut : 0u);
  format.allowFailed = d.operation == kInsertCreate ? 0 : 1;
  insert = com::MakeObject<CMixInsert>();
  const HRESULT hr = source ? source->CloneInto(*insert, this, format, result)
                            : insert->Create(this, *d.clsid, format, result);
  if (FAILED(hr)) insert = nullptr;
  return hr;
}

HRESULT CMixBus::CloneChainFrom(const std::vector<ChainNode>& source, DWORD channels, DWORD state,
                                MixInsertResult* results, std::vector<ChainNode>& out) {
  out.clear();
  out.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    MixInsertFormat format;
    format.sampleRate = static_cast<DWORD>(m_engine->Rate());
    format.blockSize = m_engine->BlockSize();
    format.channels = channels;
    // Only the factory flag carries over from the source; the stereo flags follow this bus's
    // channel count.
    format.flags = (source[i].flags & kInsertViaFactory) |
                   (channels == 2 ? kInsertStereoIn | kInsertStereoOut : 0u);
    format.allowFailed = 1;
    MixInsertResult& r = results[i];
    r = MixInsertResult{};
    auto insert = com::MakeObject<CMixInsert>();
    if (FAILED(source[i].insert->CloneInto(*insert, this, format, r))) {
      for (ChainNode& n : out) n.insert->Release();
      // Each finished clone has two references, one in its node and one in its result, so undoing
      // the work releases both.
      for (std::size_t j = 0; j < i; ++j) std::exchange(results[j].insert, nullptr)->Release();
      out.clear();
      return E_FAIL;
    }
    ChainNode node;
    node.flags = r.formatFlags;
    // A failed source whose clone succeeds starts switched off. With state 2 the source's state is
    // inherited, but a clone that itself reports kInsertCreatedFailed is marked failed whatever
    // was requested.
    const DWORD sourceState = source[i].state == kInsertFailed ? kInsertOff : source[i].state;
    node.state = r.status == kInsertCreatedFailed ? kInsertFailed : state == 2 ? sourceState : state;
    node.insert = insert.Detach();
    node.insert->AddRef();
    r.insert = node.insert;
    out.push_back(node);
  }
  return S_OK;
}

HRESULT CMixBus::EditInserts(MixInsertDescriptor* descriptor) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  if (!descriptor) return E_POINTER;
  const MixInsertDescriptor& d = *descriptor;
  if (m_engine->Rate() <= 0) return E_FAIL;
  if (d.operation > kInsertCopyChain) return E_INVALIDARG;
  // State 2, meaning "as the source", is accepted only from kInsertAdoptClone upwards, where a
  // source exists.
  if (d.state > (d.operation >= kInsertAdoptClone ? 2u : 1u)) return E_INVALIDARG;
  if (!d.results) return E_POINTER;
  return com::CallAtBorder([&]() -> HRESULT {
    if (d.operation == kInsertCopyChain) {
      CMixBus* other = From(d.source);
      // For a chain copy, position carries the expected number of inserts. It must match because
      // one results entry is written per source insert.
      if (!other || other->m_chain.size() != d.position) return E_INVALIDARG;
      std::vector<ChainNode> chain;
      if (FAILED(CloneChainFrom(other->m_chain, ChainChannels(), d.state, d.results, chain)))
        return E_FAIL;
      if (FAILED(m_engine->NotifyClient(kClientInsertJoining, d.clientWord, 0))) {
        for (DWORD i = 0; i < chain.size(); ++i) {
          std::exchange(d.results[i].insert, nullptr)->Release();
          chain[i].insert->Release();
        }
        return E_FAIL;
      }
      ReplaceChain(std::move(chain));
      return S_OK;
    }
    // A position equal to the size appends: a chain of 3 accepts 0 to 3.
    if (d.position > m_chain.size()) return E_INVALIDARG;
    CMixInsert* source = nullptr;
    DWORD sourceState = kInsertOff;
    if (d.operation == kInsertAdoptClone) {
      source = CMixInsert::From(d.source);
      if (!source) return E_INVALIDARG;
      DWORD s = kInsertOff;
      if (SUCCEEDED(source->GetState(&s, nullptr)) && s == kInsertOn) sourceState = kInsertOn;
    } else if (!d.clsid) {
      return E_POINTER;
    }
    MixInsertResult& result = d.results[0];
    result = MixInsertResult{};
    com::ComPtr<CMixInsert> insert;
    if (FAILED(CreateInsert(d, (d.flags & 1) ? kInsertViaFactory : 0u, result, insert, source)))
      return E_FAIL;  // the chain is unchanged; result.status holds the detail code
    if (FAILED(m_engine->NotifyClient(kClientInsertJoining, d.clientWord, 0))) {
      // The new insert is in no chain yet, so ReplaceChain would never detach it.
      insert->DetachFromBus();
      return E_FAIL;
    }
    ChainNode node;
    node.flags = result.formatFlags;
    node.state = result.status == kInsertCreatedFailed ? kInsertFailed
                 : d.state == 2                        ? sourceState
                                                       : d.state;
    node.insert = insert.Get();
    node.insert->AddRef();
    std::vector<ChainNode> chain = m_chain;
    for (ChainNode& n : chain) n.insert->AddRef();  // the copy holds its own references
    chain.insert(chain.begin() + d.position, node);
    ReplaceChain(std::move(chain));
    result.insert = insert.Detach();
    return S_OK;
  });
}

// The results pointer is required even when insertCount is 0. Settings are copied only after the
// whole chain copy has succeeded.
HRESULT CMixBus::CopyInserts(IMixBus* other, DWORD insertCount, MixInsertResult* results) {
  MixInsertDescriptor d;
  d.operation = kInsertCopyChain;
  d.state = 2;
  d.source = other;
  d.position = insertCount;
  d.results = results;
  if (HRESULT hr = EditInserts(&d); hr != S_OK) return hr;
  if (CMixBus* o = From(other)) CopySettingsFrom(*o);
  return S_OK;
}

HRESULT CMixBus::SetInsertState(IMixInsert* insert, DWORD state) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  auto it = FindNode(insert);
  if (it == m_chain.end()) return E_INVALIDARG;
  if (state == kInsertRemove) {
    std::vector<ChainNode> chain;
    for (ChainNode& n : m_chain)
      if (n.insert != it->insert) {
        n.insert->AddRef();
        chain.push_back(n);
      }
    ReplaceChain(std::move(chain));
    return S_OK;
  }
  // Other values above kInsertOff are accepted without effect.
  if (state > kInsertOff) return S_OK;
  if (it->state == kInsertFailed) return E_FAIL;
  if (it->state == state) return S_OK;
  {
    std::lock_guard guard(m_engine->EngineLock());
    it->state = state;
    // Failed and unchanged nodes have already returned, so this is a real on/off flip and a step
    // of one keeps the count exact.
    m_insertsOn += state == kInsertOn ? 1 : -1;
  }
  // Comes after the switch under the lock, so later blocks already skip the insert when its
  // resources go.
  if (state == kInsertOff) it->insert->FreeStreamingResources();
  return S_OK;
}

HRESULT CMixBus::GetInsertState(IMixInsert* insert, DWORD* state, DWORD* flags) {
  if (!state) return E_POINTER;
  auto it = FindNode(insert);
  // An unknown insert still yields S_OK with neither output written, unlike SetInsertState, which
  // returns E_INVALIDARG.
  if (it == m_chain.end()) return S_OK;
  *state = it->state;
  if (flags) *flags = it->flags;
  return S_OK;
}

HRESULT CMixBus::GetInsertCount(DWORD* count) {
  if (!count) return E_POINTER;
  *count = static_cast<DWORD>(m_chain.size());
  return S_OK;
}

HRESULT CMixBus::FormatChangeInserts(DWORD command, DWORD rate, DWORD blockSize) {
  if (m_chain.empty()) return S_OK;
  bool anyFailed = false;
  for (std::size_t i = 0; i < m_chain.size(); ++i) {
    ChainNode& node = m_chain[i];
    MixInsertFormat format;
    format.sampleRate = rate;
    format.blockSize = blockSize;
    format.channels = ChainChannels();
    format.flags = node.flags;
    // A pure block size change keeps the negotiated flags and passes over failed inserts; other
    // commands renegotiate those too.
    if (command == kCmdFormatBlockSize) {
      if (node.state == kInsertFailed) continue;
      if (HRESULT hr = node.insert->ResetBuffers(format); FAILED(hr)) return hr;
      continue;
    }
    MixInsertResult result;
    const HRESULT hr = node.insert->Renegotiate(format, result);
    // The note lives on the stack for this iteration only, so its address must not be kept.
    MixInsertNotification note{node.insert, static_cast<DWORD>(i), this, m_type, m_position};
    if (SUCCEEDED(hr)) {
      node.flags = result.formatFlags;
      if (node.state == kInsertFailed) {
        // Recovery leads to off, not on, so m_insertsOn stays as it is.
        node.state = kInsertOff;
        m_engine->NotifyClient(kClientInsertRecovered, reinterpret_cast<std::uintptr_t>(&note), 0);
      }
    } else if (hr == E_FAIL) {
      // Off and failed nodes were never counted, so only a running one lowers the count.
      if (node.state == kInsertOn) --m_insertsOn;
      node.state = kInsertFailed;
      anyFailed = true;
      m_engine->NotifyClient(kClientInsertFailed, reinterpret_cast<std::uintptr_t>(&note), 0);
    } else {
      // Any other error ends the loop at once; inserts earlier in the chain keep their new format.
      return hr;
    }
  }
  // The 1 is S_FALSE, which still passes SUCCEEDED.
  return anyFailed ? 1 : 0;
}

// Carries on past errors so each running insert is asked to free its resources, and returns the
// last result other than S_OK. Node states and m_insertsOn stay unchanged.
HRESULT CMixBus::StopInserts() {
  HRESULT last = S_OK;
  for (ChainNode& n : m_chain)
    if (n.state == kInsertOn)
      if (HRESULT hr = n.insert->FreeStreamingResources(); hr != S_OK) last = hr;
  return last;
}

} // namespace mixengine
