// COMPSDoc: the connection to the player, the sinks and the views.
#include "player/client/COMPSDoc.h"

#include "platform/com/InterfaceFields.h"
#include "platform/com/ModuleState.h"
#include "platform/com/SinkConnection.h"
#include "player/client/CMPmsg.h"

#include <algorithm>

namespace pluginclients {

IMPLEMENT_DYNCREATE(COMPSDoc, CObject)

/// The client side the player sees: IMPInitialise and the two sinks.
class COMPSDoc::Client final : public IMPInitialise, public IMPNotificationSink, public IMPTimeSink {
 public:
  explicit Client(COMPSDoc& doc) : m_doc(doc) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Each of the three bases brings its own IUnknown, so identity queries must give the same one;
    // GetUnknown returns this pointer too.
    if (iid == IID_IUnknown || iid == IMPInitialise::kIid)
      *object = static_cast<IMPInitialise*>(this);
    else if (iid == IMPNotificationSink::kIid)
      *object = static_cast<IMPNotificationSink*>(this);
    else if (iid == IMPTimeSink::kIid)
      *object = static_cast<IMPTimeSink*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_doc.m_refs; }
  // Only counts: reaching zero deletes nothing, because the document owns the client and deletes
  // it in its destructor.
  ULONG Release() override { return --m_doc.m_refs; }

  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override {
    return m_doc.Connect(player, async, mode, timeContext, queueFlags);
  }
  HRESULT MPDisconnect() override {
    m_doc.Disconnect();
    return S_OK;
  }
  HRESULT MPNotify(tagMPMSG* message) override {
    if (message) m_doc.OnPlayerNotify(message);
    return S_OK;
  }
  HRESULT MPOnTime(LONGLONG time) override {
    m_doc.OnPlayerTime(time);
    return S_OK;
  }

 private:
  COMPSDoc& m_doc;
};

// Ticks per beat, with the denominator given as a power of two. At a resolution of 480, code 2
// gives 480, code 3 gives 480 >> 1 = 240, and code 33 gives 0.
LONG BeatLength(DWORD resolution, DWORD denominatorCode) {
  const LONG r = static_cast<LONG>(resolution);
  if (denominatorCode > 1) {
    // Codes past the width of the word give a beat shorter than one tick.
    return denominatorCode - 2 >= 31 ? 0 : r >> (denominatorCode - 2);
  }
  // Only codes 0 and 1 get here, so the unsigned subtraction cannot wrap: at 480 they give 1920
  // and 960.
  return static_cast<LONG>(2 - denominatorCode) * r * 2;
}

COMPSDoc::COMPSDoc() : m_client(new Client(*this)) {
  com::g_moduleLockCount.fetch_add(1, std::memory_order_relaxed);
}

COMPSDoc::~COMPSDoc() {
  // A subclass's OnDisconnect has already gone with it; only the base's part runs here.
  if (m_player) COMPSDoc::Disconnect();
  // Deleted after Disconnect, which still uses the client's sink connections.
  delete m_client;
  com::g_moduleLockCount.fetch_sub(1, std::memory_order_acq_rel);
}

void COMPSDoc::AddView(IClientView* view) {
  sys::CriticalSectionLock lock(m_viewSection);
  if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
    m_views.push_back(view);
}

void COMPSDoc::RemoveView(IClientView* view) {
  sys::CriticalSectionLock lock(m_viewSection);
  std::erase(m_views, view);
}

std::vector<IClientView*> COMPSDoc::Views() const {
  sys::CriticalSectionLock lock(m_viewSection);
  // Returns a copy made under the lock, so callers can walk it without holding the section.
  return m_views;
}

void COMPSDoc::UpdateAllViews(IClientView* sender, LPARAM hint, CObject* hintObject) {
  // Walks a snapshot, so views may be added or removed during an update. A view added meanwhile is
  // not reached in this round.
  for (IClientView* view : Views()) {
    // A view may remove another one during its update.
    const std::vector<IClientView*> now = Views();
    if (view != sender && std::find(now.begin(), now.end(), view) != now.end())
      view->OnUpdate(sender, hint, hintObject);
  }
}

IMPInitialise* COMPSDoc::GetInitialise() { return m_client; }

IUnknown* COMPSDoc::GetUnknown() { return static_cast<IMPInitialise*>(m_client); }

// The highest interface held decides: with the parameters but no song the level is 2, whether or
// not there is an output.
int COMPSDoc::ConnectionLevel() const {
  if (m_song) return 3;
  if (m_params) return 2;
  if (m_async) return 1;
  return 0;
}

void COMPSDoc::OnPlayerNotify(tagMPMSG* msg) {
  // The hint lives on the stack for this call only; a view that needs the message later must copy
  // it.
  CMPmsg hint(*msg);
  UpdateAllViews(nullptr, 0, &hint);
}

void COMPSDoc::OnPlayerTime(LONGLONG time) {
  if (time < 0) return;
  // Time also comes from the transport thread: the views are only posted to, under the lock
  // that guards their list.
  sys::CriticalSectionLock lock(m_viewSection);
  // Only the low 32 bits travel, so a time of 0x100000005 arrives as 5.
  const LPARAM low = static_cast<LPARAM>(static_cast<std::uint32_t>(time));
  for (IClientView* view : m_views) sys::PostMessage(view->MessageWindow(), kMsgPlayerTime, 0, low);
}

// Offers just the three interfaces kept from Connect, and only while they are held. The caller
// owns the added reference.
HRESULT COMPSDoc::QueryHostInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IUnknown* held = nullptr;
  if (iid == IMPSongData::kIid)
    held = m_song;
  else if (iid == IMPParameters::kIid)
    held = m_params;
  else if (iid == IMPTimeConvert::kIid)
    held = m_time;
  if (!held) return E_NOINTERFACE;
  held->AddRef();
  *object = held;
  return S_OK;
}

HRESULT COMPSDoc::OnConnect(IUnknown*, DWORD, DWORD, DWORD* queueFlags) {
  *queueFlags = 0;
  return S_OK;
}

namespace {

template <class T>
T* QueryOrNull(IUnknown* object) {
  // The reference QueryInterface adds passes to the caller; Disconnect gives it back.
  void* out = nullptr;
  if (FAILED(object->QueryInterface(T::kIid, &out))) return nullptr;
  return static_cast<T*>(out);
}

} // namespace

HRESULT COMPSDoc::Connect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                          DWORD timeContext, DWORD* queueFlags) {
  // Bit 0 of the mode must be set: 1 and 3 go on, 2 is refused before an existing connection is
  // touched.
  if ((mode & 1) == 0) return E_FAIL;
  if (!player || !queueFlags) return E_POINTER;
  if (m_player) Disconnect();  // a second connection replaces the first
  player->AddRef();
  m_player = player;
  // A missing interface just leaves its member null here; the IsReady check below decides whether
  // the connection can stand.
  m_song = QueryOrNull<IMPSongData>(player);
  m_params = QueryOrNull<IMPParameters>(player);
  m_time = QueryOrNull<IMPTimeConvert>(player);
  if (async) async->AddRef();
  m_async = async;
  Advise(player);
  // Runs with the interfaces stored and the sinks already advised, so an override can use them,
  // and notifications may arrive before it returns.
  const HRESULT hr = OnConnect(player, mode, timeContext, queueFlags);
  // Any failure is reported as E_FAIL, so the code OnConnect returned does not reach the player.
  // Disconnect also calls OnDisconnect, which must therefore cope with a setup that stopped
  // halfway.
  if (FAILED(hr) || !IsReady()) {
    Disconnect();
    return E_FAIL;
  }
  return S_OK;
}

void COMPSDoc::Advise(IUnknown* player) {
  com::AdviseSink(player, IMPNotificationSink::kIid, static_cast<IMPNotificationSink*>(m_client),
                  &m_notifyCookie);
  com::AdviseSink(player, IMPTimeSink::kIid, static_cast<IMPTimeSink*>(m_client), &m_timeCookie);
}

void COMPSDoc::Unadvise() {
  // A connection that was never made (cookie 0) is not asked to end.
  if (m_notifyCookie) com::UnadviseSink(m_player, IMPNotificationSink::kIid, m_notifyCookie);
  if (m_timeCookie) com::UnadviseSink(m_player, IMPTimeSink::kIid, m_timeCookie);
  m_notifyCookie = m_timeCookie = 0;
}

// Also reached through MPDisconnect without a player, so OnDisconnect can run when nothing is
// connected.
void COMPSDoc::Disconnect() {
  com::ReleaseAndClear(m_song);
  com::ReleaseAndClear(m_params);
  com::ReleaseAndClear(m_time);
  com::ReleaseAndClear(m_async);
  // Needs m_player, which is why the player is released last.
  if (m_player) Unadvise();
  // By now the song, parameter, time and output pointers are null; an override can still reach
  // m_player only.
  OnDisconnect();
  com::ReleaseAndClear(m_player);
  m_notifyCookie = 0;
  m_timeCookie = 0;
}

} // namespace pluginclients
