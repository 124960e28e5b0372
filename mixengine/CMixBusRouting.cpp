// Routing of a bus: hardware output and input assignment through the engine, and linking
// two buses into a stereo pair.
#include "mixengine/CMixBus.h"

#include "mixengine/CMixInsert.h"

#include <mutex>

namespace mixengine {

// With link set on a pair, index is the output of the bus called, and the primary gets the lower
// of two neighbours. Index 3 on the secondary gives first = 2, so the outputs are 2 and 3; on the
// primary it gives 3 and 4.
HRESULT CMixBus::SetOutput(LONG index, BOOL link) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  if (index < -1) return E_INVALIDARG;
  if (!link || !m_partner) return m_engine->AssignOutput(this, m_output, index);
  CMixBus* primary = m_primary ? this : m_partner;
  CMixBus* secondary = m_primary ? m_partner : this;
  if (index == -1) {
    m_engine->AssignOutput(primary, primary->m_output, -1);
    return m_engine->AssignOutput(secondary, secondary->m_output, -1);
  }
  // The primary would be left with -1, which means no output.
  if (!m_primary && index == 0) return E_INVALIDARG;
  const LONG first = m_primary ? index : index - 1;
  if (HRESULT hr = m_engine->AssignOutput(primary, primary->m_output, first); FAILED(hr)) return hr;
  // secondary->m_output must be read after the first call, which can change it: moving a pair from
  // 2 and 3 to 3 and 4, the primary evicts the secondary from 3, so the old index passed here is
  // already -1.
  return m_engine->AssignOutput(secondary, secondary->m_output, first + 1);
}

HRESULT CMixBus::GetOutput(LONG* index) {
  if (!index) return E_POINTER;
  *index = m_output;
  return S_OK;
}

// Called by AssignOutput and ChangeOutputCount with the engine lock held, so that m_output follows
// the engine's table.
void CMixBus::SetOutputIndex(LONG index) {
  m_output = index;
  UpdateActive();
}

void CMixBus::SetInputState(bool on, LONG index, bool shared) {
  // In state 1 the engine counts one metering request for m_input. It must be given back under the
  // old index before m_input changes; it then moves to the new input, or state 2 notes that none
  // is held.
  if (m_meterState == 1 && (!on || index != m_input)) {
    m_engine->SetInputMetering(m_input, FALSE);
    if (on && index >= 0) {
      m_engine->SetInputMetering(index, TRUE);
    } else {
      m_meterState = 2;
    }
  }
  m_inputOn = on;
  // A bus that loses its input to another keeps the index, so SetInputOn can claim it again.
  if (index >= 0 || !on) m_input = index;
  m_shared = shared;
}

// The engine's table lists a bus only while its input is on, but m_input outlives switching off.
// With m_input 4, on assigns from -1 to 4 and off from 4 to -1.
HRESULT CMixBus::SetInputOn(BOOL on, BOOL link) {
  return Linked(link, [&](CMixBus& b) {
    if (on && b.m_input < 0) return E_FAIL;
    if ((on != 0) == b.m_inputOn) return S_OK;
    const HRESULT hr = b.m_engine->AssignInput(&b, b.m_partner, on ? -1 : b.m_input,
                                               on ? b.m_input : -1);
    if (FAILED(hr)) return hr;
    std::lock_guard guard(b.m_engine->EngineLock());
    b.m_inputOn = on != 0;
    return S_OK;
  });
}

HRESULT CMixBus::GetInputOn(BOOL* on) {
  if (!on) return E_POINTER;
  *on = m_inputOn;
  return S_OK;
}

HRESULT CMixBus::SetInput(LONG index, BOOL link, BOOL shared) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  if (HRESULT hr = m_engine->IsValidInput(index); FAILED(hr)) return hr;
  auto setOne = [&](CMixBus& b, LONG i) -> HRESULT {
    if (i >= 0) {
      if (HRESULT hr = m_engine->IsValidInput(i); FAILED(hr)) return hr;
    }
    // With the input off only the index is stored; SetInputOn enters it in the table later.
    if (b.m_inputOn) {
      if (HRESULT hr = m_engine->AssignInput(&b, b.m_partner, b.m_input, i); FAILED(hr)) return hr;
    }
    std::lock_guard guard(m_engine->EngineLock());
    b.m_input = i;
    b.m_inputOn = b.m_inputOn && i >= 0;
    return S_OK;
  };
  if (link && m_partner) {
    LONG other = index;
    if (index >= 0 && !shared) {
      if (!m_primary && index == 0) return E_INVALIDARG;
      // Index 2 on the primary gives the secondary 3, and 3 on the secondary gives the primary 2.
      // A shared input or -1 goes to both unchanged.
      other = m_primary ? index + 1 : index - 1;
    }
    if (HRESULT hr = setOne(*m_partner, other); FAILED(hr)) return hr;
  }
  if (HRESULT hr = setOne(*this, index); FAILED(hr)) return hr;
  // Sharing follows from the stored indices, not from the argument, so partners set to the same
  // input one by one count as sharing too.
  const bool both = m_partner && m_partner->m_input == m_input && m_input >= 0;
  std::lock_guard guard(m_engine->EngineLock());
  m_shared = both;
  if (m_partner) m_partner->m_shared = both;
  return S_OK;
}

HRESULT CMixBus::GetInput(LONG* index, BOOL* shared) {
  if (!index) return E_POINTER;
  *index = m_input;
  if (shared) *shared = m_shared;
  return S_OK;
}

HRESULT CMixBus::GetLink(MixLinkInfo* info, BOOL* primary) {
  if (!info) return E_POINTER;
  if (!m_partner) return E_FAIL;
  info->partner = m_partner;
  info->partnerType = m_partner->m_type;
  info->partnerPosition = m_partner->m_position;
  if (primary) *primary = m_primary;
  return S_OK;
}

HRESULT CMixBus::Link(IMixBus* partner, DWORD mode, DWORD insertCount, MixInsertResult* results,
                      MixInsertResult* partnerResults) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  if (!partner) {
    if (!m_partner) return E_FAIL;
    // The chain of a pair lives on the primary, so results then describe that bus and not the one
    // called.
    if (!m_primary) return m_partner->Link(nullptr, mode, insertCount, results, partnerResults);
    return com::CallAtBorder([&] { return UnlinkUnchecked(insertCount, results, partnerResults); });
  }
  CMixBus* p = From(partner);
  if (!p || p == this || p->m_type != m_type || p->m_partner || p->m_engine != m_engine)
    return E_INVALIDARG;
  if (m_partner) return E_FAIL;
  if (mode > 3) return E_INVALIDARG;
  return com::CallAtBorder([&] { return LinkUnchecked(p, mode, insertCount, results); });
}

// Modes 0 and 2 keep this bus's chain, mode 3 takes the partner's, and mode 1 starts with none, so
// insertCount must be 0 there. Modes 2 and 3 also copy the settings in the same direction.
HRESULT CMixBus::LinkUnchecked(CMixBus* p, DWORD mode, DWORD insertCount,
                               MixInsertResult* results) {
  const std::vector<ChainNode> none;
  const std::vector<ChainNode>& taken = mode == 3 ? p->m_chain : mode == 1 ? none : m_chain;
  if (insertCount != taken.size()) return E_INVALIDARG;
  if (insertCount > 0 && !results) return E_POINTER;

  std::vector<ChainNode> stereo;
  // Cloning comes before any change to either bus, so a failure here or a refusal by the client
  // leaves both unlinked with their old chains.
  if (HRESULT hr = CloneChainFrom(taken, 2, 2, results, stereo); FAILED(hr)) return hr;
  if (!stereo.empty()) {
    if (HRESULT hr = m_engine->NotifyClient(kClientInsertJoining, 0, 0); FAILED(hr)) {
      for (ChainNode& n : stereo) n.insert->Release();
      for (DWORD i = 0; i < insertCount; ++i)
        if (results[i].insert) std::exchange(results[i].insert, nullptr)->Release();
      return E_FAIL;
    }
  }
  if (mode == 2) p->CopySettingsFrom(*this);
  if (mode == 3) CopySettingsFrom(*p);
  {
    std::lock_guard guard(m_engine->EngineLock());
    m_partner = p;
    p->m_partner = this;
    m_primary = true;
    p->m_primary = false;
    m_shared = p->m_shared = m_input >= 0 && m_input == p->m_input;
  }
  p->ReplaceChain({});
  ReplaceChain(std::move(stereo));
  if (mode == 1) {
    ResetSends();
    p->ResetSends();
    p->SetPan2(126);
    SetPan2(0);
    for (CMixBus* b : {this, p}) {
      b->SetFader(0, FALSE);
      b->SetGainIndex(101, FALSE);
      b->SetEnabledInternal(true);
    }
  }
  p->SetPanInternal(m_balance);
  SetPanInternal(m_balance);
  std::lock_guard guard(m_engine->EngineLock());
  UpdateActive();
  p->UpdateActive();
  return S_OK;
}

// Runs on the primary and gives each bus its own clone of the pair's chain; both clones are made
// before the link is broken.
HRESULT CMixBus::UnlinkUnchecked(DWORD insertCount, MixInsertResult* results,
                                 MixInsertResult* partnerResults) {
  if (insertCount != m_chain.size()) return E_INVALIDARG;
  if (insertCount > 0 && (!results || !partnerResults)) return E_POINTER;
  CMixBus* p = m_partner;
  std::vector<ChainNode> mine;
  std::vector<ChainNode> theirs;
  if (HRESULT hr = CloneChainFrom(m_chain, 1, 2, results, mine); FAILED(hr)) return hr;
  if (HRESULT hr = CloneChainFrom(m_chain, 1, 2, partnerResults, theirs); FAILED(hr)) {
    for (ChainNode& n : mine) n.insert->Release();
    return hr;
  }
  // Read before the block below clears it. Only linked partners can hold one input together, so a
  // shared input is switched off on both.
  const bool shared = m_shared;
  {
    std::lock_guard guard(m_engine->EngineLock());
    m_partner = nullptr;
    p->m_partner = nullptr;
    m_primary = false;
    m_shared = p->m_shared = false;
  }
  if (shared) {
    SetInputOn(FALSE, FALSE);
    p->SetInputOn(FALSE, FALSE);
  }
  ReplaceChain(std::move(mine));
  p->ReplaceChain(std::move(theirs));
  SetPanInternal(63);
  p->SetPanInternal(63);
  std::lock_guard guard(m_engine->EngineLock());
  UpdateActive();
  p->UpdateActive();
  return S_OK;
}

} // namespace mixengine
