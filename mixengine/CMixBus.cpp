/*
 * Turns parameter calls on a bus into ramp targets and an activity flag that decide what the bus
 * does in a block. Setters check their range, reach the partner through Linked when asked to, and
 * pass new gains to ChangeRamp, which picks between a ramp and a jump. UpdateActive then weighs
 * the enable and fader stages against the destinations. HandleCommand takes the engine's format,
 * input, run-state and block commands. AllocBuffers must succeed first, because setters fail on a
 * bus without an engine.
 */
#include "mixengine/CMixBus.h"

#include "mixengine/CMixInsert.h"
#include "mixengine/GainTables.h"
#include "platform/com/Border.h"

#include <mutex>

namespace mixengine {
namespace {
// Answers QueryInterface with the CMixBus itself, so the library recognises its own buses
// among the IMixBus pointers a client hands in.
constexpr IID kIidCMixBus = com::GuidLiteral("{9C3E2B71-5A4D-4F0E-8B6A-1D7C2E9F4A30}");
} // namespace

CMixBus* CMixBus::From(IUnknown* bus) {
  if (!bus) return nullptr;
  void* self = nullptr;
  if (bus->QueryInterface(kIidCMixBus, &self) != S_OK) return nullptr;
  return static_cast<CMixBus*>(self);
}

HRESULT CMixBus::QueryInterface(REFIID iid, void** object) {
  if (object && iid == kIidCMixBus) {
    *object = this;  // no reference: callers hold their own
    return S_OK;
  }
  return ComObject::QueryInterface(iid, object);
}

HRESULT CMixBus::AllocBuffers(CMixEngine* engine, DWORD type, DWORD position, DWORD blockSize,
                              DWORD rampLength) {
  // The buffer comes before the engine reference, so a failed allocation leaves m_engine null and
  // the destructor has nothing to undo. Type 0 gets no summing buffer.
  if (type >= 1 && blockSize > 0) {
    const HRESULT made = com::CallAtBorder([&] { m_sumBuffer.assign(blockSize, 0.0f); });
    if (FAILED(made)) return made;
  }
  m_engine = engine;
  m_engine->AddRef();
  m_type = type;
  m_position = position;
  m_blockSize = blockSize;
  m_rampLength = rampLength;
  m_panLeft = Ramp{0, false, kMinus3dB, kMinus3dB, 0};
  m_panRight = Ramp{0, false, kMinus3dB, kMinus3dB, 0};
  UpdateActive();
  return S_OK;
}

CMixBus::~CMixBus() {
  if (!m_engine) return;
  CMixBus* partner = m_partner;
  {
    // Both outputs are given back and this bus's activity is cleared under one hold of the lock,
    // so a block sees the pair either before or after the change. The lock is released before
    // either side detaches.
    std::lock_guard guard(m_engine->EngineLock());
    if (partner && partner->m_output >= 0) m_engine->AssignOutput(partner, partner->m_output, -1);
    if (m_output >= 0) m_engine->AssignOutput(this, m_output, -1);
    m_activity = 0;
    m_insertsOn = 0;
  }
  if (partner) {
    // Both links are cut before the partner detaches, so neither side can reach the other through
    // m_partner during the teardown.
    partner->m_partner = nullptr;
    m_partner = nullptr;
    partner->Detach();
  }
  Detach();
}

bool CMixBus::HasDestinations() const {
  return m_output >= 0 || m_meterState == 2 || m_activeSends[kSendLeft] ||
         m_activeSends[kSendRight] || m_activeSends[kSendAux] ||
         (m_type == 4 && m_partner);
}

void CMixBus::UpdateActive() {
  // Pre-fader destinations: a pre-fader direct output and pre-fader auxiliary sends; they
  // keep a bus with a silent fader working.
  bool pre = m_output >= 0 && !m_directPost;
  for (const Send* s = m_sends[kSendAux]; s && !pre; s = s->next)
    if (s->on && !s->post && !s->ramp.silent) pre = true;
  const bool any = HasDestinations();
  // A disabled bus is never active. With a silent fader only pre-fader destinations count: a
  // sounding pre-fader auxiliary send keeps the bus working, while a left or right send alone does
  // not. Bit 1 of m_activity belongs to the insert chain and is carried over unchanged.
  const bool active = !m_enable.silent && (m_fader.silent ? pre : any);
  m_activity = (m_activity & ~1u) | (active ? 1u : 0u);
}

// Moves one gain stage to a new target. `feeds` says whether the change can reach a destination.
// SetEnabledInternal calls this with the engine lock already held, so that lock has to allow
// re-entry by the same thread.
void CMixBus::ChangeRamp(Ramp& ramp, float target, bool feeds) {
  std::lock_guard guard(m_engine->EngineLock());
  if (target == ramp.target) return;
  const bool wasSilent = ramp.silent;
  // Length 0 is used while the bus is idle or nothing takes the signal, since there is no sound to
  // smooth.
  const std::uint32_t length = m_runState != 0 && feeds ? m_rampLength : 0;
  if (ramp.SetTarget(target, length)) m_rampsPending = true;
  // Activity depends on which stages are silent and not on their gain, so a move between two
  // audible levels needs no update.
  if (wasSilent != ramp.silent) UpdateActive();
}

// The fader ramp carries the product of fader level and pair balance, so a change to either has to
// come through here. It ramps only if something takes the post-fader signal; pre-fader
// destinations do not hear the fader.
void CMixBus::RecomputeGain() {
  const float target = LevelTable()[m_fader.value] * BalanceTable()[m_internalPan];
  bool post = m_output >= 0 && m_directPost;
  post = post || m_meterState == 2 || m_activeSends[kSendLeft] || m_activeSends[kSendRight];
  for (const Send* s = m_sends[kSendAux]; s && !post; s = s->next)
    if (s->on && s->post) post = true;
  ChangeRamp(m_fader, target, post || (m_type == 4 && m_partner));
}

void CMixBus::SetPanInternal(DWORD pan) {
  m_balance = pan;
  // The primary side reads the balance table mirrored: a balance of 20 gives index 106 on the
  // primary and 20 on its partner, while m_balance stays 20 on both. At 63 the two sides meet.
  m_internalPan = m_partner && m_primary ? 126 - pan : pan;
  RecomputeGain();
}

void CMixBus::SetPanStage(DWORD value, std::uint32_t length) {
  m_pan2 = value;
  // The two indexes add up to 126, so 63 gives both sides the same gain and 0 gives left entry 126
  // and right entry 0.
  const float left = PanTable()[126 - value];
  const float right = PanTable()[value];
  if (left == m_panLeft.target && right == m_panRight.target) return;
  // Both targets are set before the results are combined; calling SetTarget inside the `||` would
  // skip the right side whenever the left one ramps.
  const bool leftRamps = m_panLeft.SetTarget(left, length);
  const bool rightRamps = m_panRight.SetTarget(right, length);
  if (leftRamps || rightRamps) m_rampsPending = true;
}

void CMixBus::FinishRamps() {
  for (Ramp* r : {&m_enable, &m_gain, &m_fader, &m_panLeft, &m_panRight})
    if (r->Ramping()) r->Finish();
  for (Send* head : m_sends)
    for (Send* s = head; s; s = s->next)
      if (s->ramp.Ramping()) s->ramp.Finish();
  // A send in the middle of a position switch has only finished its fade-out above.
  // CompleteAuxSwitch brings it back at the new position, and the second Finish takes it straight
  // to that level.
  for (Send* s = m_sends[kSendAux]; s; s = s->next)
    if (s->pendingToggle) {
      CompleteAuxSwitch(*s);
      s->ramp.Finish();
    }
  m_rampsPending = false;
  // Finished ramps can change which sends are silent, so the kept sounding sends and the activity
  // are worked out again.
  RecountSends();
}

HRESULT CMixBus::SetEnabled(BOOL on, BOOL link) {
  // Linked calls the partner first and stops if that fails, so this bus then keeps its old
  // setting.
  return Linked(link, [&](CMixBus& b) { return b.SetEnabledInternal(on != 0); });
}

HRESULT CMixBus::SetEnabledInternal(bool on) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  // Mute and solo switch buses from more than one thread: the flag and the destinations it
  // is weighed against are read and written under the engine lock.
  std::lock_guard guard(m_engine->EngineLock());
  m_enable.value = on ? 0 : 1;
  ChangeRamp(m_enable, on ? 1.0f : 0.0f, HasDestinations());
  return S_OK;
}

HRESULT CMixBus::GetEnabled(BOOL* on) {
  if (!on) return E_POINTER;
  *on = m_enable.value == 0;
  return S_OK;
}

HRESULT CMixBus::SetGainIndex(DWORD index, BOOL link) {
  if (index > 127) return E_INVALIDARG;
  return Linked(link, [&](CMixBus& b) {
    b.m_gain.value = index;
    b.ChangeRamp(b.m_gain, LevelTable()[index], (b.m_activity & 1) != 0);
    return S_OK;
  });
}

HRESULT CMixBus::GetGainIndex(DWORD* index) {
  if (!index) return E_POINTER;
  *index = m_gain.value;
  return S_OK;
}

HRESULT CMixBus::SetFader(DWORD index, BOOL link) {
  if (index > 127) return E_INVALIDARG;
  return Linked(link, [&](CMixBus& b) {
    b.m_fader.value = index;
    b.RecomputeGain();
    return S_OK;
  });
}

HRESULT CMixBus::GetFader(DWORD* index) {
  if (!index) return E_POINTER;
  *index = m_fader.value;
  return S_OK;
}

HRESULT CMixBus::SetPan(DWORD value) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  // Balance exists only for a linked pair; a single bus is placed with SetPan2 instead.
  if (!m_partner) return E_FAIL;
  if (value > 126) return E_INVALIDARG;
  if (value == m_balance) return S_OK;
  m_partner->SetPanInternal(value);
  SetPanInternal(value);
  return S_OK;
}

HRESULT CMixBus::GetPan(DWORD* value) {
  if (!value) return E_POINTER;
  *value = m_balance;
  return S_OK;
}

HRESULT CMixBus::SetPan2(DWORD value) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  if (value > 126) return E_INVALIDARG;
  std::lock_guard guard(m_engine->EngineLock());
  // Run state and destinations are read under the same lock hold that changes the pan ramps, so
  // the chosen length fits the state it is applied to.
  SetPanStage(value, m_runState != 0 && HasDestinations() ? m_rampLength : 0);
  return S_OK;
}

HRESULT CMixBus::GetPan2(DWORD* value) {
  if (!value) return E_POINTER;
  *value = m_pan2;
  return S_OK;
}

HRESULT CMixBus::SetDirectOut(BOOL on, BOOL link) {
  return Linked(link, [&](CMixBus& b) {
    std::lock_guard guard(b.m_engine->EngineLock());
    b.m_directOn = on != 0;
    b.UpdateActive();
    return S_OK;
  });
}

HRESULT CMixBus::GetDirectOut(BOOL* on) {
  if (!on) return E_POINTER;
  *on = m_directOn;
  return S_OK;
}

HRESULT CMixBus::SetDirectOutPostFader(DWORD post, BOOL link) {
  if (post > 1) return E_INVALIDARG;
  return Linked(link, [&](CMixBus& b) {
    std::lock_guard guard(b.m_engine->EngineLock());
    b.m_directPost = post != 0;
    b.UpdateActive();
    return S_OK;
  });
}

HRESULT CMixBus::GetDirectOutPostFader(DWORD* post) {
  if (!post) return E_POINTER;
  *post = m_directPost ? 1 : 0;
  return S_OK;
}

HRESULT CMixBus::SetMetering(BOOL on, BOOL link) {
  return Linked(link, [&](CMixBus& b) { return b.SetMeteringInternal(on != 0); });
}

HRESULT CMixBus::SetMeteringInternal(bool on) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  // The input meter (1) needs both meter point 0 and an assigned input. Point 0 with input 3 gives
  // state 1; point 0 with input -1 falls back to the post-fader meter, state 2.
  const DWORD state = on ? (m_meterPoint == 1 || m_input < 0 ? 2u : 1u) : 0u;
  // The engine is told only when state 1 is left or entered. Switching on an input meter that
  // already runs sends no second request, though the held peaks are still cleared below.
  if (m_meterState == 1 && state != 1) m_engine->SetInputMetering(m_input, FALSE);
  if (state == 1 && m_meterState != 1) m_engine->SetInputMetering(m_input, TRUE);
  std::lock_guard guard(m_engine->EngineLock());
  m_meterState = state;
  m_heldPeak = 0.0f;
  m_sharedPeak.store(0.0f, std::memory_order_relaxed);
  UpdateActive();
  return S_OK;
}

HRESULT CMixBus::GetMetering(BOOL* on) {
  if (!on) return E_POINTER;
  *on = m_meterState != 0;
  return S_OK;
}

HRESULT CMixBus::SetMeterPoint(DWORD point, BOOL link) {
  if (point > 1) return E_INVALIDARG;
  return Linked(link, [&](CMixBus& b) {
    // The input point is refused without an input. While metering is off the point is only stored,
    // and SetMeteringInternal applies it at the next switch-on.
    if (point == 0 && b.m_input < 0) return E_FAIL;
    b.m_meterPoint = point;
    return b.m_meterState != 0 ? b.SetMeteringInternal(true) : S_OK;
  });
}

HRESULT CMixBus::GetMeterPoint(DWORD* point) {
  if (!point) return E_POINTER;
  *point = m_meterPoint;
  return S_OK;
}

HRESULT CMixBus::ReadMeter(float* level) {
  if (!level) return E_POINTER;
  *level = 0.0f;
  if (!m_engine || m_meterState == 0) return E_FAIL;
  std::lock_guard guard(m_engine->EngineLock());
  *level = m_heldPeak;
  m_heldPeak = 0.0f;
  return S_OK;
}

// Takes its own copy of the peak with an atomic exchange and no engine lock. ReadMeter clears only
// m_heldPeak, so a reader of one does not use up the other's peak.
HRESULT CMixBus::ReadPeak(float* level) {
  if (!level) return E_POINTER;
  *level = 0.0f;
  if (!m_engine || m_meterState == 0) return E_FAIL;
  *level = m_sharedPeak.exchange(0.0f, std::memory_order_relaxed);
  return S_OK;
}

void CMixBus::HoldPeak(float peak) {
  m_heldPeak = std::max(m_heldPeak, peak);
  float held = m_sharedPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads `held`. If a reader takes a held 0.5 while 0.8 is being stored,
  // `held` becomes 0, the loop runs again and 0.8 is kept for the next read.
  while (peak > held && !m_sharedPeak.compare_exchange_weak(held, peak, std::memory_order_relaxed)) {
  }
}

HRESULT CMixBus::GetTypeAndPosition(DWORD* type, DWORD* position) {
  if (type) *type = m_type;
  if (position) *position = m_position;
  return S_OK;
}

HRESULT CMixBus::ProcessCommand(const MixBlock& block, BlockContext& context) {
  // The index is checked against this block's input count before it reaches inputLevels, which has
  // one entry per hardware input.
  if (m_meterState == 1 && m_input >= 0 && static_cast<DWORD>(m_input) < block.inputCount)
    HoldPeak(context.inputLevels[m_input]);
  const HRESULT hr = ProcessBlock(block, context);
  return m_runState < 2 ? hr : S_OK;
}

// The meaning of `argument` and `pointer` depends on the command: format commands pass the rate
// and a pointer to the block size, and kCmdProcess passes the address of the MixBlock and a
// pointer to the BlockContext.
HRESULT CMixBus::HandleCommand(DWORD command, std::uintptr_t argument, void* pointer) {
  switch (command) {
    case kCmdPosition:
      m_position = static_cast<DWORD>(argument);
      return S_OK;
    case kCmdFormatBoth:
    case kCmdFormatBlockSize:
    case kCmdFormatRate: {
      const DWORD blockSize = *static_cast<const DWORD*>(pointer);
      if (command != kCmdFormatRate && m_type >= 1) {
        // The engine calls this from Initialize on the UI thread, not during a block.
        m_sumBuffer.clear();
        // The buffer is emptied before the new allocation, so on failure it stays empty, and
        // GetSumBuffer then returns null instead of a buffer of the old size.
        m_sumBuffer.shrink_to_fit();
        m_sumHasSignal = false;
        if (blockSize > 0) {
          const HRESULT made = com::CallAtBorder([&] { m_sumBuffer.assign(blockSize, 0.0f); });
          if (FAILED(made)) return made;
        }
      }
      m_blockSize = blockSize;
      return FormatChangeInserts(command, static_cast<DWORD>(argument), blockSize);
    }
    case kCmdInputCount:
      // Inputs count from 0, so when the count drops to 2 a bus on input 2 loses it and one on
      // input 1 keeps it.
      if (m_input >= 0 && static_cast<DWORD>(m_input) >= argument) SetInputState(false, -1, false);
      return S_OK;
    case kCmdRampLength:
      m_rampLength = static_cast<std::uint32_t>(argument);
      return S_OK;
    case kCmdProcess:
      return ProcessCommand(*reinterpret_cast<const MixBlock*>(argument),
                            *static_cast<BlockContext*>(pointer));
    case kCmdStopSources:
      m_runState = 2;
      return S_OK;
    case kCmdStop: {
      // The chain's result is kept and returned at the end, so a failing insert does not prevent
      // the ramps, meters and run state from being reset.
      const HRESULT hr = StopInserts();
      m_activity &= ~2u;
      if (m_gain.Ramping()) m_gain.Finish();
      if (m_rampsPending) FinishRamps();
      m_heldPeak = 0.0f;
      m_sharedPeak.store(0.0f, std::memory_order_relaxed);
      m_runState = 0;
      return hr;
    }
    default:
      return E_NOTIMPL;
  }
}

} // namespace mixengine
