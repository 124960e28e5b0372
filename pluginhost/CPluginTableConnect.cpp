// CPluginTable: creating and connecting the plug-in, and the plug-in's immediate output.
#include "pluginhost/CPluginTable.h"

#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/NoteFold.h"
#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"

namespace pluginhost {

bool CPluginTable::NegotiateFormat() {
  if (FAILED(m_info.plugin.As(m_info.processing)) || !m_info.processing) return true;
  DWORD current = m_info.timeFormat;
  DWORD defaultFormat = 0;
  DWORD supported = 0;
  if (FAILED(m_info.processing->MPGetFormats(&current, &defaultFormat, &supported))) return false;
  DWORD chosen = 0;
  if (supported & 0x2)
    chosen = MPTIME_MUSIC;
  else if (supported & 0x1)
    chosen = MPTIME_REFERENCE;
  else
    return false;
  m_info.timeFormat = chosen;
  return SUCCEEDED(m_info.processing->MPSetFormat(chosen));
}

bool CPluginTable::Connect(DWORD classContext, _MPINITIALISE_MODE mode) {
  if (!m_owner) return false;
  m_info.queueFlags = mode == MPMODE_OFFLINE ? kQueueFlagsOffline : kQueueFlagsPlay;
  const std::optional<GUID> clsid = com::ParseGuid(m_info.clsid);
  if (!clsid) return false;
  if (FAILED(com::CreateInstance(*clsid, m_info.plugin, classContext)) || !m_info.plugin)
    return false;

  IUnknown* client = m_owner->GetUnknown();
  com::ComPtr<IUnknown> capability;
  if (SUCCEEDED(m_info.plugin->QueryInterface(IID_ProxyCapability, capability.PutVoid())) &&
      capability) {
    m_info.proxyClient = m_owner->CreateProxyClient(capability.Get());
    capability = nullptr;
    if (m_info.proxyClient) client = m_info.proxyClient.Get();
  }
  if (FAILED(m_info.plugin->MPConnect(client, &m_output, mode, 0, &m_info.queueFlags)))
    return false;
  if (!NegotiateFormat()) return false;
  m_info.plugin.As(m_info.mixer);
  if (FAILED(m_info.plugin.As(m_info.renderer)) || !m_info.renderer) return true;
  if (song::CVelmoDoc* doc = m_owner->Document()) {
    SynthFormat format{};
    doc->Services().GetAudioFormat(format.words[1], format.words[3]);
    m_info.renderer->SetFormat(&format);
  }
  return true;
}

namespace {

/// The data byte holding the note of an event that carries one, or null.
BYTE* NoteOf(tagMPEVENT& event) {
  if (event.eStatus == MPNOTE_ON || event.eStatus == MPNOTE_OFF) return &event.byPost1;
  // A long sequencer event with a note: more than 8 data bytes, the first 0, the note second.
  if (event.eStatus == MPSEQLONG && event.dwSize > 8 && event.pData && event.pData[0] == 0)
    return &event.pData[1];
  return nullptr;
}

/// The shift of the event's track (with the song's master transposition), 0 when the track
/// does not exist or does not transpose.
std::int32_t TrackShift(song::CVelmoDoc& doc, DWORD trackId) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  const song::Position track = song::PositionHandles::Resolve(trackId);
  const song::CTrack* t = track ? doc.GetTrack(track) : nullptr;
  if (!t || !t->Info().transposeEnabled) return 0;
  return doc.MasterTranspose() + t->Info().transpose;
}

} // namespace

HRESULT CPluginTable::Output(const tagMPEVENT* event, _MPASYNC_MODE mode) {
  song::CVelmoDoc* doc = m_owner ? m_owner->Document() : nullptr;
  if (!doc) return E_FAIL;
  if (!event) return E_POINTER;
  if (mode & MPSENDTOPORT) {
    tagMPEVENT sent = *event;
    // The long data of a transposed sequencer event is a copy, so the caller's stays as it was.
    std::vector<BYTE> data;
    if (sent.eStatus == MPSEQLONG && sent.pData && sent.dwSize > 8) {
      data.assign(sent.pData, sent.pData + sent.dwSize);
      sent.pData = data.data();
    }
    if (BYTE* note = NoteOf(sent)) {
      const std::int32_t shift = TrackShift(*doc, sent.dwTrackID);
      if (shift != 0) *note = static_cast<BYTE>(TransposeNote(*note, shift));
    }
    doc->Services().SendEventToPort(sent);
  }
  if (mode & MPRECORD) doc->Services().RecordPluginEvent(*event);
  return S_OK;
}

} // namespace pluginhost
