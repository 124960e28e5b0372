// Sends of a bus: the route sends to its left and right destinations, the auxiliary sends,
// and what linking, copying and detaching do with them.
#include "mixengine/CMixBus.h"

#include "mixengine/CMixInsert.h"
#include "mixengine/GainTables.h"

#include <algorithm>
#include <mutex>

namespace mixengine {
namespace {
enum AuxChange { kAuxOn = 0, kAuxPost = 1, kAuxLevel = 2 };
}

CMixBus::Send* CMixBus::FindSend(int kind, const CMixBus* destination) const {
  for (Send* s = m_sends[static_cast<std::size_t>(kind)]; s; s = s->next)
    if (s->destination == destination) return s;
  return nullptr;
}

// Serves route sends too: one that is on gets gain 1, while an auxiliary send gets the table entry
// of its level, with level 0 silent whatever the table holds. A pending position switch forces 0.
// Callers hold the engine lock.
void CMixBus::ApplyAuxTarget(Send& send) {
  const bool aux = FindSend(kSendAux, send.destination) == &send;
  float target = 0.0f;
  if (send.on && !send.pendingToggle)
    target = aux ? (send.ramp.value ? LevelTable()[send.ramp.value] : 0.0f) : 1.0f;
  if (target != send.ramp.target || (target == 0.0f && !send.ramp.silent)) {
    // A bus that is not running has no block to ramp over, so the length is 0.
    if (send.ramp.SetTarget(target, m_runState != 0 ? m_rampLength : 0)) m_rampsPending = true;
  }
  RecountSends();
}

// Counts the sends that are not silent, but keeps pointers to the first kKeptSoundingSends only,
// so m_activeSends can exceed what m_soundingSends holds.
void CMixBus::RecountSends() {
  for (std::size_t k = 0; k < kSendKinds; ++k) {
    std::uint32_t n = 0;
    for (Send* s = m_sends[k]; s; s = s->next) {
      if (s->ramp.silent) continue;
      if (n < kKeptSoundingSends) m_soundingSends[k][n] = s;
      ++n;
    }
    m_activeSends[k] = n;
  }
  UpdateActive();
}

// A new send is allocated before the lock is taken, because a real-time block that finds the lock
// held goes silent. Searching first keeps it to one send per kind and destination, which
// RemoveSendsTo relies on.
HRESULT CMixBus::AddOrSwitchSend(int kind, CMixBus* destination, bool on) {
  Send* send = FindSend(kind, destination);
  Send* added = nullptr;
  if (!send) {
    added = new Send;
    added->destination = destination;
    added->post = kind == kSendAux ? true : destination->m_type != 0;
    destination->m_senders[static_cast<std::size_t>(kind)].push_back(this);
  }
  std::lock_guard guard(m_engine->EngineLock());
  if (added) {
    Send** tail = &m_sends[static_cast<std::size_t>(kind)];
    while (*tail) tail = &(*tail)->next;
    *tail = added;
    send = added;
  }
  send->on = on;
  ApplyAuxTarget(*send);
  return S_OK;
}

HRESULT CMixBus::SetSend(IMixBus* left, IMixBus* right, BOOL on, BOOL link) {
  CMixBus* l = From(left);
  CMixBus* r = From(right);
  if ((left && !l) || (right && !r) || l == this || r == this) return E_INVALIDARG;
  return Linked(link, [&](CMixBus& b) {
    return com::CallAtBorder([&] {
      // A null side is left as it is. If b is itself the destination it is skipped, so that no bus
      // sends to itself.
      if (l && l != &b) b.AddOrSwitchSend(kSendLeft, l, on != 0);
      if (r && r != &b) b.AddOrSwitchSend(kSendRight, r, on != 0);
      return S_OK;
    });
  });
}

HRESULT CMixBus::GetSendState(IMixBus* destination, DWORD kind, BOOL* on) {
  if (!on) return E_POINTER;
  const Send* s = FindSend(kind == 0 ? kSendLeft : kSendRight, From(destination));
  if (!destination || !s) return E_INVALIDARG;
  *on = s->on;
  return S_OK;
}

// A change to a missing send creates it switched off, so a level set before the send is turned on
// is kept.
HRESULT CMixBus::ChangeAuxSend(CMixBus* destination, int what, DWORD value) {
  if (!destination || destination == this) return E_INVALIDARG;
  return com::CallAtBorder([&] {
    if (!FindSend(kSendAux, destination)) AddOrSwitchSend(kSendAux, destination, false);
    std::lock_guard guard(m_engine->EngineLock());
    Send& s = *FindSend(kSendAux, destination);
    if (what == kAuxOn) s.on = value != 0;
    if (what == kAuxPost) {
      // SwitchAuxPosition applies the target itself, hence the early return.
      SwitchAuxPosition(s, value != 0);
      return S_OK;
    }
    if (what == kAuxLevel) s.ramp.value = value;
    ApplyAuxTarget(s);
    return S_OK;
  });
}

void CMixBus::SwitchAuxPosition(Send& send, bool post) {
  if (send.post == post) return;
  send.post = post;
  // A send that passes a signal while the bus runs fades out at its old position and comes
  // back at the new one (the block processing does that once the fade has ended), so the
  // jump between the pre- and post-fader levels never reaches the output. A second switch
  // during the fade brings it back at the position it never left.
  const bool audible = m_runState != 0 && m_rampLength != 0 && !send.ramp.silent;
  send.pendingToggle = audible && !send.pendingToggle;
  ApplyAuxTarget(send);
}

// Clearing the flag makes AuxSource read the new position; the level then ramps up again unless
// the send was switched off or set to level 0 meanwhile.
void CMixBus::CompleteAuxSwitch(Send& send) {
  send.pendingToggle = false;
  const float target = send.on && send.ramp.value ? LevelTable()[send.ramp.value] : 0.0f;
  if (target != 0.0f && send.ramp.SetTarget(target, m_runState != 0 ? m_rampLength : 0))
    m_rampsPending = true;
}

// Picks the position being heard, not the one requested. Switching from post to pre sets post =
// false and pendingToggle = true; they differ, so the post signal is still used. After the fade
// both are false and the pre signal follows.
const float* CMixBus::AuxSource(const Send& send, const float* post, const float* pre) {
  return send.post != send.pendingToggle ? post : pre;
}

HRESULT CMixBus::SetSendOn(IMixBus* destination, BOOL on, BOOL link) {
  CMixBus* d = From(destination);
  return Linked(link, [&](CMixBus& b) { return b.ChangeAuxSend(d, kAuxOn, on != 0); });
}

HRESULT CMixBus::SetSendPostFader(IMixBus* destination, DWORD post, BOOL link) {
  if (post > 1) return E_INVALIDARG;
  CMixBus* d = From(destination);
  return Linked(link, [&](CMixBus& b) { return b.ChangeAuxSend(d, kAuxPost, post); });
}

// The level is an index into LevelTable, not a gain.
HRESULT CMixBus::SetSendLevel(IMixBus* destination, DWORD level, BOOL link) {
  if (level > 127) return E_INVALIDARG;
  CMixBus* d = From(destination);
  return Linked(link, [&](CMixBus& b) { return b.ChangeAuxSend(d, kAuxLevel, level); });
}

HRESULT CMixBus::GetSendOn(IMixBus* destination, BOOL* on) {
  if (!on) return E_POINTER;
  const Send* s = FindSend(kSendAux, From(destination));
  if (!s) return E_INVALIDARG;
  *on = s->on;
  return S_OK;
}

// Reports the requested position, even while the old one is still fading out.
HRESULT CMixBus::GetSendPostFader(IMixBus* destination, DWORD* post) {
  if (!post) return E_POINTER;
  const Send* s = FindSend(kSendAux, From(destination));
  if (!s) return E_INVALIDARG;
  *post = s->post ? 1 : 0;
  return S_OK;
}

HRESULT CMixBus::GetSendLevel(IMixBus* destination, DWORD* level) {
  if (!level) return E_POINTER;
  const Send* s = FindSend(kSendAux, From(destination));
  if (!s) return E_INVALIDARG;
  *level = s->ramp.value;
  return S_OK;
}

void CMixBus::ResetSends() {
  std::lock_guard guard(m_engine->EngineLock());
  for (int k = kSendLeft; k <= kSendRight; ++k)
    for (Send* s = m_sends[static_cast<std::size_t>(k)]; s; s = s->next) {
      // Route sends stay on only from a bus of type 0 or 1 to one of type 4.
      s->on = m_type <= 1 && s->destination->m_type == 4;
      ApplyAuxTarget(*s);
    }
  for (Send* s = m_sends[kSendAux]; s; s = s->next) {
    s->on = false;
    s->post = true;
    s->pendingToggle = false;
    s->ramp.value = 0;
    ApplyAuxTarget(*s);
  }
}

// Merges rather than replaces: sends of this bus to destinations that the other bus lacks stay as
// they are.
void CMixBus::CopySettingsFrom(const CMixBus& other) {
  for (int k = 0; k < kSendKinds; ++k)
    for (const Send* s = other.m_sends[static_cast<std::size_t>(k)]; s; s = s->next) {
      if (s->destination == this) continue;
      AddOrSwitchSend(k, s->destination, s->on);
      std::lock_guard guard(m_engine->EngineLock());
      Send& mine = *FindSend(k, s->destination);
      mine.post = s->post;
      // The copied position applies at once, without the fade of SwitchAuxPosition.
      mine.pendingToggle = false;
      mine.ramp.value = s->ramp.value;
      ApplyAuxTarget(mine);
    }
  SetPan2(other.m_pan2);
  SetFader(other.m_fader.value, FALSE);
  SetGainIndex(other.m_gain.value, FALSE);
  // m_enable holds 0 for an enabled bus, hence the comparison.
  SetEnabledInternal(other.m_enable.value == 0);
}

void CMixBus::RemoveSendsTo(CMixBus* destination) {
  std::array<Send*, kSendKinds> removed{};
  {
    std::lock_guard guard(m_engine->EngineLock());
    for (int k = 0; k < kSendKinds; ++k) {
      for (Send** p = &m_sends[static_cast<std::size_t>(k)]; *p; p = &(*p)->next) {
        if ((*p)->destination != destination) continue;
        removed[static_cast<std::size_t>(k)] = *p;
        *p = (*p)->next;
        break;
      }
      for (Send* s = m_sends[static_cast<std::size_t>(k)]; s; s = s->next) ApplyAuxTarget(*s);
    }
    // Needed even if no send is left for the loop above: the counts must stop covering the removed
    // sends before these are deleted.
    RecountSends();
  }
  for (Send* s : removed) delete s;
}

// Input and metering are given back first, while m_input still names the table entry. The lists
// are emptied under the lock and their objects freed after it. A second call finds no engine and
// does nothing.
void CMixBus::Detach() {
  if (!m_engine) return;
  if (m_inputOn) m_engine->AssignInput(this, nullptr, m_input, -1);
  if (m_meterState == 1) m_engine->SetInputMetering(m_input, FALSE);
  std::vector<ChainNode> chain;
  std::array<Send*, kSendKinds> sends{};
  {
    std::lock_guard guard(m_engine->EngineLock());
    m_inputOn = false;
    m_meterState = 0;
    chain.swap(m_chain);
    m_insertsOn = 0;
    sends = std::exchange(m_sends, {});
    m_activeSends = {};
  }
  for (int k = 0; k < kSendKinds; ++k) {
    // Senders drop their sends here; destinations forget this bus as a sender.
    const std::vector<CMixBus*> senders = m_senders[static_cast<std::size_t>(k)];
    for (CMixBus* sender : senders) sender->RemoveSendsTo(this);
    for (Send* s = sends[static_cast<std::size_t>(k)]; s;) {
      auto& list = s->destination->m_senders[static_cast<std::size_t>(k)];
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
      Send* next = s->next;
      delete s;
      s = next;
    }
  }
  for (ChainNode& node : chain) {
    // Others may still hold the insert, so it must let go of the bus before this reference is
    // dropped.
    node.insert->DetachFromBus();
    node.insert->Release();
  }
  m_sumBuffer.clear();
  m_sumBuffer.shrink_to_fit();
  m_engine->RemoveBus(this, m_type);
  // m_engine is cleared first, as this Release may be the last one and destroy the engine.
  CMixEngine* engine = std::exchange(m_engine, nullptr);
  engine->Release();
}

} // namespace mixengine
