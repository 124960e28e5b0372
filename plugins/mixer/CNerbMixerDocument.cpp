/*
 * Ties the mixer session to the host's player and translates the host's callbacks into session
 * calls, volume tracking and window messages. A connection is built from the base class outwards:
 * base, session services, notification window, MIDI ports; MPDisconnect takes it down and also
 * cleans up after a connection that fails halfway. Notices are handled here first and then handed
 * to the base class, while event lists are sent by their queue bits to the volume tracker or the
 * session. The tracker and the display flags are shared between threads under the document lock,
 * and windows are reached by posting.
 */
#include "plugins/mixer/CNerbMixerDocument.h"

#include "platform/registry/Home.h"
#include "platform/sys/MessageBox.h"

namespace mixer {

using pluginsdk::CExtDoc;
IMPLEMENT_DYNCREATE(CNerbMixerDocument, CExtDoc)

namespace {

// The notification window until the mixer window registers its own: it takes every post and
// drops it, so that the document's posts behave as they will with a window.
class DroppingTarget final : public sys::MessageTarget {
 public:
  bool Post(UINT, WPARAM, LPARAM) override { return true; }
  sys::LRESULT Send(UINT, WPARAM, LPARAM) override { return 0; }
};

std::string ModuleFolderPath() { return registry::ZolmHome() + "/"; }

}  // namespace

CNerbMixerDocument::CNerbMixerDocument() : CExtDoc(CLSID_MixerPropertyPage), m_session(this, ModuleFolderPath()) {
  m_volumes.SetSink(this);
  m_defaultSwitches.switches = ReadDefaultSwitches();
  // The current switches start as a copy of the defaults; from then on the two are held
  // separately.
  m_currentSettings.switches = m_defaultSwitches.switches;
  m_debug = ReadDebugSwitches();
  m_trackMap.SetHost(this);
}

CNerbMixerDocument::~CNerbMixerDocument() { DestroyNotifyWindow(); }

// ---- Player connection -----------------------------------------------------------------

HRESULT CNerbMixerDocument::MPConnect(IUnknown* player, IMPAsyncOutput* async,
                                      _MPINITIALISE_MODE mode, DWORD timeContext,
                                      DWORD* queueFlags) {
  if (!queueFlags) return E_POINTER;
  *queueFlags &= kAcceptedQueueFlags;
  // The caller's word is narrowed in place, even if connecting fails later. An offer of 0x0F
  // becomes 0x05; an offer of 0x0A shares no bit with 0xB5, becomes 0 and is refused.
  if (!*queueFlags) return E_FAIL;
  if (HRESULT hr = CExtDoc::MPConnect(player, async, mode, timeContext, queueFlags); FAILED(hr))
    return hr;
  // The base is connected from here on, so each failure handled below has to go through
  // MPDisconnect. Running out of memory is turned into E_FAIL and does not leave the COM call as
  // an exception.
  try {
    if (FAILED(m_session.ConnectServices(player))) {
      MPDisconnect();
      return E_FAIL;
    }
    // A window that is already registered is kept; the dropping target is made only when there is
    // none.
    if (!m_notifyWindow) CreateNotifyWindow();
    LoadMidiPorts();
  } catch (const std::bad_alloc&) {
    MPDisconnect();
    return E_FAIL;
  }
  return S_OK;
}

// The tracker is emptied under the lock because event lists use it on the player's threads. The
// inner scope ends the lock before the services are released, and the base disconnects last.
HRESULT CNerbMixerDocument::MPDisconnect() {
  {
    sys::CriticalSectionLock lock(DocumentLock());
    m_volumes.Clear();
  }
  DestroyNotifyWindow();
  m_session.ReleaseServices();
  m_keptStream = nullptr;
  return CExtDoc::MPDisconnect();
}

HRESULT CNerbMixerDocument::MPNotify(tagMPMSG* message) {
  if (message) {
    RouteHostMessage(*message);
    OnHostMessage(*message);
    // Posted after OnHostMessage, so with a mixer present the port list has already been reloaded
    // when this message is queued.
    if (message->guidType == MPMSG_PORTS_CHANGED) PostToNotifyWindow(kNotifyPortsChanged, 0xFFFF);
    if (message->guidType == MPMSG_AUDIO_PORTS_CHANGED) PostToNotifyWindow(kNotifyAudioPortsChanged);
    if (message->guidType == MPMSG_TRANSPORT_CHANGED) {
      SetDisplayFlags(message->dwValue);
      // A change of transport is also the moment to write out work that the player's threads left
      // behind.
      DoDeferredWork();
    }
  }
  return CExtDoc::MPNotify(message);
}

void CNerbMixerDocument::OnHostMessage(const tagMPMSG& message) {
  if (!m_session.Mixer()) return;
  if (message.guidType == MPMSG_PORTS_CHANGED) {
    LoadMidiPorts();
    m_session.RebuildRemoteMap();
  } else if (message.guidType == MPMSG_UNDO_CHANGED) {
    PostUpdate(kAllUnitKinds, -1);
  } else if (message.guidType == MPMSG_AUDIO_PORTS_CHANGED) {
    // Both port sets are read again before availability is applied to the units, so that it is
    // judged by the new devices; the redraw request comes last.
    m_session.RefreshPortSet(kOutputSide);
    m_session.RefreshPortSet(kInputSide);
    m_session.ApplyPortAvailability();
    m_session.NotifyHostInputChanged(-1);
    PostUpdate(kAllUnitKinds, -1);
  } else if (message.guidType == MPMSG_WAVE_RECORDING) {
    PostUpdate(kUnitMaster, -1);
  }
}

// Bit 1 goes to flag A and bit 0 to flag B. Going from 3 to 1 turns A off, so both messages are
// posted; going from 1 to 0 changes B alone, and only the page view is told.
void CNerbMixerDocument::SetDisplayFlags(DWORD bits) {
  const bool a = (bits & 2) != 0;
  const bool b = (bits & 1) != 0;
  bool turnedOff = false;
  bool changed = false;
  {
    sys::CriticalSectionLock lock(DocumentLock());
    // The comparison needs the old flags, so it is made before they are overwritten and under the
    // same lock. The messages go out after the lock is released.
    turnedOff = m_displayFlagA && !a;
    changed = m_displayFlagA != a || m_displayFlagB != b;
    m_displayFlagA = a;
    m_displayFlagB = b;
  }
  if (turnedOff) PostToNotifyWindow(kNotifyDisplayOff);
  // The handle is loaded once, so the one tested is also the one posted to, even if another thread
  // changes it meanwhile.
  if (sys::HWND view = m_pageView.load(); changed && view) sys::PostMessage(view, kTransportChanged, 0, 0);
}

bool CNerbMixerDocument::DisplayFlagA() const {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_displayFlagA;
}

bool CNerbMixerDocument::DisplayFlagB() const {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_displayFlagB;
}

HRESULT CNerbMixerDocument::MPOnTime(LONGLONG time) {
  // This can run on the transport thread, so it only posts and leaves the work to the window.
  PostToNotifyWindow(kNotifySongTime);
  return CExtDoc::MPOnTime(time);
}

HRESULT CNerbMixerDocument::FormatSlot3(IMPEventList* list, void* window) {
  // The queue word is read at byte 24 of the host's structure, so this depends on that layout. A
  // null window gives 0, which falls through to the base class.
  const DWORD queue = window ? *reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(window) + 24) : 0;
  // The bits are tested in a fixed order and the first match wins: a word of 5 is rewritten here
  // and never reaches the branch for bit 4.
  if (queue & 1) {
    sys::CriticalSectionLock lock(DocumentLock());
    return m_volumes.RewriteEventList(list, m_trackMap);
  }
  if (queue & 4) {
    // The session applies the list before the document lock is taken; the lock covers the tracker
    // and the track map. The result returned is the session's.
    const HRESULT hr = ApplyTrackControlChanges(list);
    sys::CriticalSectionLock lock(DocumentLock());
    m_volumes.WatchEventList(list, m_trackMap);
    return hr;
  }
  if (queue & 0x20) {
    bool moved = false;
    const HRESULT hr = m_session.ApplyRemoteEvents(list, moved);
    if (moved) FollowRemoteMove();
    return hr;
  }
  return CExtDoc::FormatSlot3(list, window);
}

HRESULT CNerbMixerDocument::ApplyTrackControlChanges(IMPEventList* list) {
  bool applied = false;
  const HRESULT hr = m_session.ApplyTrackControlChanges(list, applied);
  // One redraw request covers the whole list, however many of its events were applied.
  if (applied) PostUpdate(kAllUnitKinds, -1);
  return hr;
}

// ---- Song and host operations ---------------------------------------------------------

namespace {

constexpr DWORD kClickBit = 0x20;

}  // namespace

bool CNerbMixerDocument::SetMidiThru(bool on) {
  const DWORD value = on ? 1 : 0;
  return GetParameters() &&
         SUCCEEDED(GetParameters()->MPSetParameter(MPPARAM_TIME_CONTEXT_ON, 0, sizeof value, &value));
}

DWORD CNerbMixerDocument::GetMidiThru() const {
  DWORD value = 0;
  LONGLONG changed = 0;
  // A missing player and a failed read both return 0, so the caller cannot tell them from thru
  // being off.
  if (!GetParameters() ||
      FAILED(GetParameters()->MPGetParameter(MPPARAM_TIME_CONTEXT_ON, 0, &changed, sizeof value, &value)))
    return 0;
  return value;
}

bool CNerbMixerDocument::SetClickEnabled(bool on) { return SetTransportFlags(kClickBit, on); }

bool CNerbMixerDocument::IsClickEnabled() {
  DWORD flags = 0;
  return GetTransportFlags(flags) && (flags & kClickBit) != 0;
}

// True means that the lock is held and must be matched by UnlockSong. After false there is nothing
// to release.
bool CNerbMixerDocument::LockSong(const wchar_t* undoName) {
  return GetSongData() && SUCCEEDED(GetSongData()->MPLock(0, undoName));
}

bool CNerbMixerDocument::UnlockSong(DWORD flags) {
  return GetSongData() && SUCCEEDED(GetSongData()->MPUnlock(flags));
}

void CNerbMixerDocument::SendEvents(tagMPEVENT& event, _MPASYNC_MODE mode) {
  if (GetAsyncOutput()) GetAsyncOutput()->MPOutput(&event, mode);
}

// ---- Windows ---------------------------------------------------------------------------

void CNerbMixerDocument::CreateNotifyWindow() {
  m_notifyWindow = sys::RegisterMessageTarget(std::make_shared<DroppingTarget>());
  m_ownNotifyWindow = true;
}

// Unregisters the target only if this document made it; a window passed to SetNotifyWindow belongs
// to its owner and is merely forgotten. Repeated calls do nothing more, as the handle is null
// after the first.
void CNerbMixerDocument::DestroyNotifyWindow() {
  if (m_notifyWindow && m_ownNotifyWindow) sys::UnregisterMessageTarget(m_notifyWindow);
  m_notifyWindow = nullptr;
  m_ownNotifyWindow = false;
}

// The old target goes before the new handle is stored, because DestroyNotifyWindow resets both the
// handle and the ownership flag. A null window brings the dropping target back.
void CNerbMixerDocument::SetNotifyWindow(sys::HWND window) {
  sys::CriticalSectionLock lock(DocumentLock());
  DestroyNotifyWindow();
  if (window)
    m_notifyWindow = window;
  else
    CreateNotifyWindow();
}

void CNerbMixerDocument::PostToNotifyWindow(UINT message, WPARAM wParam) {
  if (m_notifyWindow) sys::PostMessage(m_notifyWindow, message, wParam, 0);
}

void CNerbMixerDocument::PostUpdate(int code, int index) {
  if (sys::HWND frame = m_pageFrame.load())
    sys::PostMessage(frame, kPageUpdate, static_cast<WPARAM>(code), static_cast<LPARAM>(index));
}

void CNerbMixerDocument::ShowMessage(const char* text) { sys::MessageBox(0, text, "Mixer", sys::MB_OK); }

}  // namespace mixer
