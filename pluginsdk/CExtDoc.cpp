// CExtDoc: the connection to the player and the client interfaces.
#include "pluginsdk/CExtDoc.h"

#include "platform/com/InterfaceFields.h"
#include "platform/com/SinkConnection.h"

namespace pluginsdk {

IMPLEMENT_DYNCREATE(CExtDoc, CBaseDoc)

CExtDoc::CExtDoc(const CLSID& pageClass) : m_pageClass(pageClass) {}

// MPDisconnect runs through its virtual slot, so a derived document's override takes part in this
// last disconnect too. The base FinalRelease is called here only when DisconnectBeforeDeletion
// answers false.
void CExtDoc::FinalRelease() {
  if (!DisconnectBeforeDeletion(IsConnected(), [this] { MPDisconnect(); })) CBaseDoc::FinalRelease();
}

HRESULT CExtDoc::MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                           DWORD, DWORD*) {
  if ((mode & MPMODE_PLAY) == 0) return E_FAIL;
  if (!player) return E_POINTER;
  // A second connection would leak the first one's references and advise the sinks twice.
  if (IsConnected()) return E_UNEXPECTED;
  // The player is kept before the queries because AdviseUncounted works through m_player and
  // MPDisconnect needs it to undo a half-made connection.
  player->AddRef();
  m_player = player;
  if (async) async->AddRef();
  m_asyncOutput = async;
  // The chain stops at the first failure, so later interfaces stay null and later cookies stay 0.
  // If the IMPPorts query fails, for example, neither sink has been advised and UnadviseUncounted
  // returns at once for both.
  const bool connected =
      SUCCEEDED(com::QueryInto(player, m_songData)) && SUCCEEDED(com::QueryInto(player, m_parameters)) &&
      SUCCEEDED(com::QueryInto(player, m_timeConvert)) && SUCCEEDED(com::QueryInto(player, m_ports)) &&
      SUCCEEDED(AdviseUncounted(IMPNotificationSink::kIid,
                                static_cast<IMPNotificationSink*>(this), m_notifyCookie)) &&
      SUCCEEDED(AdviseUncounted(IMPTimeSink::kIid, static_cast<IMPTimeSink*>(this),
                                m_timeCookie));
  if (connected) return S_OK;
  MPDisconnect();
  return E_FAIL;
}

// The player must go after the sinks: with m_player already null, UnadviseUncounted would merely
// clear the cookie and the connection point would keep its pointer to this document.
HRESULT CExtDoc::MPDisconnect() {
  com::ReleaseAndClear(m_songData);
  com::ReleaseAndClear(m_parameters);
  com::ReleaseAndClear(m_ports);
  com::ReleaseAndClear(m_timeConvert);
  UnadviseUncounted(IMPNotificationSink::kIid, m_notifyCookie);
  UnadviseUncounted(IMPTimeSink::kIid, m_timeCookie);
  com::ReleaseAndClear(m_asyncOutput);
  com::ReleaseAndClear(m_player);
  return S_OK;
}

// The caller must hold a reference of its own during this call, or the Release below would take
// the count to zero.
HRESULT CExtDoc::AdviseUncounted(REFIID sinkIid, IUnknown* sink, DWORD& cookie) {
  const HRESULT hr = com::AdviseSink(m_player, sinkIid, sink, &cookie);
  if (FAILED(hr)) return hr;
  CBaseDoc::Release();  // the point's reference: it never ends with the document's last
  return S_OK;
}

void CExtDoc::UnadviseUncounted(REFIID sinkIid, DWORD& cookie) {
  // A zero cookie marks a sink that is not advised, so MPDisconnect can run twice without a second
  // unadvise.
  if (!cookie) return;
  if (m_player) {
    // The point releases the reference it believes it holds.
    CBaseDoc::AddRef();
    // A failed unadvise is taken to have released nothing, so the reference just added comes off
    // again and the count stays balanced.
    if (FAILED(com::UnadviseSink(m_player, sinkIid, cookie))) CBaseDoc::Release();
  }
  cookie = 0;
}

HRESULT CExtDoc::MPNotify(tagMPMSG*) { return S_OK; }

// GetSongTime reads the value stored here, so an override that does not call this version leaves
// it at its old value.
HRESULT CExtDoc::MPOnTime(LONGLONG time) {
  sys::CriticalSectionLock hold(DocumentLock());
  m_songTime = time;
  return S_OK;
}

HRESULT CExtDoc::GetPages(CAUUID* pages) {
  return ListOnePage(pages, m_pageClass);
}

HRESULT CExtDoc::GetFormats(DWORD* current, DWORD* preferred, DWORD* accepted) {
  if (!current || !preferred || !accepted) return E_POINTER;
  *current = MPTIME_MUSIC;
  *preferred = MPTIME_MUSIC;
  *accepted = MPTIME_REFERENCE | MPTIME_MUSIC | MPTIME_SAMPLES;
  return S_OK;
}

HRESULT CExtDoc::SetFormat(DWORD format) {
  sys::CriticalSectionLock hold(DocumentLock());
  m_timeFormat = format;
  return S_OK;
}

HRESULT CExtDoc::FormatSlot3(IMPEventList*, void*) { return S_OK; }

HRESULT CExtDoc::MPProcess(IMPEventList* list, void* window) { return FormatSlot3(list, window); }

HRESULT CExtDoc::MPGetFormats(DWORD* current, DWORD* preferred, DWORD* accepted) {
  return GetFormats(current, preferred, accepted);
}

HRESULT CExtDoc::MPSetFormat(DWORD format) { return SetFormat(format); }

LONGLONG CExtDoc::GetSongTime() const {
  sys::CriticalSectionLock hold(DocumentLock());
  return m_songTime;
}

DWORD CExtDoc::GetTimeFormat() const {
  sys::CriticalSectionLock hold(DocumentLock());
  return m_timeFormat;
}

} // namespace pluginsdk
