/*
 * Ties the player to the chord-form view: connecting collects the player's interfaces and
 * registers two sinks, and later callbacks reach the view as window messages that carry at most
 * two flags. Connecting and disconnecting use Send, so the view has reacted before they return,
 * while callbacks use Post and do not wait. The sink registrations are kept out of the document's
 * reference count, which makes Advise and Unadvise a pair that must stay balanced. Saving and
 * measuring share one writer, so the reported size follows the stream layout.
 */
#include "plugins/chordform/CFretchartDocument.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/StreamBytes.h"
#include "platform/com/SinkConnection.h"
#include "platform/registry/Registry.h"
#include "player/ProjectValueKeys.h"
#include "plugins/chordform/FretchartIds.h"
#include "pluginsdk/PluginRegistration.h"

#include <cstring>
#include <string>

namespace chordform {

// VERSIONABLE_SCHEMA lets ReadClass hand a different schema number to Load instead of refusing the
// record. The 1 has to agree with kStreamSchema, or Load would skip the option in streams written
// here.
IMPLEMENT_SERIAL(CFretchartDocument, CBaseDoc, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStreamSchema = 1;

std::string SettingsKey() {
  return std::string(pluginsdk::kPluginsKey) + "\\" + com::GuidToString(kClsidFretchartDocument);
}

// A call that succeeds but yields a null pointer counts as a failure too.
template <class T>
bool Query(const com::ComPtr<IUnknown>& object, com::ComPtr<T>& field) {
  return SUCCEEDED(object.As(field)) && field;
}

// The stream form: the class record, then the option (read only for the schema this version
// writes).
void WriteState(CArchive& ar, CFretchartDocument& document) {
  // Load reads in this same order. Close runs inside the caller's guard, so a failure it raises
  // fails the whole write.
  ar.WriteClass(RUNTIME_CLASS(CFretchartDocument));
  document.Serialize(ar);
  ar.Close();
}

} // namespace

CFretchartDocument::CFretchartDocument() {
  const auto setting = registry::ReadDword(HKEY_LOCAL_MACHINE, SettingsKey(), kSongChordFormValue);
  // Any non-zero setting becomes 1, so a stored 5 reads as on.
  m_songChordForm = setting.value_or(0) != 0 ? 1 : 0;
}

void CFretchartDocument::FinalRelease() {
  if (!DisconnectBeforeDeletion(m_host != nullptr, [this] { MPDisconnect(); })) CBaseDoc::FinalRelease();
}

HRESULT CFretchartDocument::MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE mode,
                                      DWORD, DWORD*) {
  if ((mode & MPMODE_PLAY) == 0) return E_FAIL;
  if (!player) return E_POINTER;
  if (m_host) return E_UNEXPECTED;  // a second connection would leak the first
  m_host = com::ComPtr<IUnknown>(player);
  // The chain stops at the first refusal, leaving later fields null and later cookies 0;
  // MPDisconnect copes with such a half-made connection because Unadvise skips a zero cookie.
  const bool connected =
      Query(m_host, m_songData) && Query(m_host, m_parameters) && Query(m_host, m_timeConvert) &&
      SUCCEEDED(Advise(IMPNotificationSink::kIid, static_cast<IMPNotificationSink*>(this),
                       m_notifyCookie)) &&
      SUCCEEDED(Advise(IMPTimeSink::kIid, static_cast<IMPTimeSink*>(this), m_timeCookie));
  if (!connected) {
    MPDisconnect();
    return E_FAIL;
  }
  Send(WM_CHORDFORM_RELOAD, 1, 1);
  return S_OK;
}

HRESULT CFretchartDocument::MPDisconnect() {
  m_songData = nullptr;
  m_parameters = nullptr;
  m_timeConvert = nullptr;
  // Both calls go through m_host, so it is released only after them.
  Unadvise(IMPNotificationSink::kIid, m_notifyCookie);
  Unadvise(IMPTimeSink::kIid, m_timeCookie);
  m_host = nullptr;
  Send(WM_CHORDFORM_RELOAD, 1, 0);
  return S_OK;
}

HRESULT CFretchartDocument::Advise(REFIID sinkIid, IUnknown* sink, DWORD& cookie) {
  const HRESULT hr = com::AdviseSink(m_host.Get(), sinkIid, sink, &cookie);
  if (FAILED(hr)) return hr;
  // The caller must hold a reference of its own here, or this Release would be the last one.
  CBaseDoc::Release();  // the point's reference would keep the document alive for ever
  return S_OK;
}

void CFretchartDocument::Unadvise(REFIID sinkIid, DWORD& cookie) {
  if (!cookie) return;
  CBaseDoc::AddRef();  // the point releases the reference it believes it holds
  // On failure the point has not released anything, so the extra reference is taken back. The
  // cookie is cleared either way, and a second call does nothing.
  if (FAILED(com::UnadviseSink(m_host.Get(), sinkIid, cookie))) CBaseDoc::Release();
  cookie = 0;
}

HRESULT CFretchartDocument::GetPages(CAUUID* pages) {
  return ListOnePage(pages, kClsidFretchartPage);
}

HRESULT CFretchartDocument::MPNotify(tagMPMSG* message) {
  if (!message) return S_OK;
  const GUID& type = message->guidType;
  if (type == MPMSG_SETUP_SENT) {
    // The first host-setting notice after a load keeps the project's stored values.
    Post(WM_CHORDFORM_RELOAD, 1, m_loadedFromStream ? 1 : 0);
    m_loadedFromStream = false;
  } else if (type == MPMSG_DATA_CHANGED || type == MPMSG_KEY_CHANGED) {
    Post(WM_CHORDFORM_RELOAD, 0, 1);
  } else if (type == MPMSG_TRANSPOSE_CHANGED) {
    Post(WM_CHORDFORM_TRANSPOSE, 0, 0);
  } else if (type == CHORD_HIGH_POSITION) {
    Post(WM_CHORDFORM_HIGH, 0, 0);
  } else if (type == CHORD_CAPO) {
    Post(WM_CHORDFORM_CAPO, 0, 0);
  }
  return S_OK;
}

HRESULT CFretchartDocument::MPOnTime(LONGLONG) {
  Post(WM_CHORDFORM_TIME, 0, 0);
  return S_OK;
}

void CFretchartDocument::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  // The window is loaded once into a local, so a SetView(nullptr) from another thread cannot slip
  // in between the test and the use.
  if (const sys::HWND view = m_viewWindow.load()) sys::PostMessage(view, message, wParam, lParam);
}

void CFretchartDocument::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const sys::HWND view = m_viewWindow.load()) sys::SendMessage(view, message, wParam, lParam);
}

HRESULT CFretchartDocument::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = kClsidFretchartDocument;
  return S_OK;
}

HRESULT CFretchartDocument::IsDirty() { return m_dirty ? S_OK : S_FALSE; }

void CFretchartDocument::Serialize(CArchive& ar) {
  if (ar.IsStoring()) ar << static_cast<std::uint32_t>(m_songChordForm);
  else ar >> m_songChordForm;
}

HRESULT CFretchartDocument::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  archive::StreamSink sink(stream);
  const auto result = archive::Guard([&] {
    CArchive ar(sink);
    WriteState(ar, *this);
  });
  if (!result) return S_FALSE;
  if (clearDirty) m_dirty = false;
  return S_OK;
}

HRESULT CFretchartDocument::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  archive::StreamSource source(stream);
  // Starts from the present choice, so a record of another schema leaves it as it was. Reading
  // into a local also keeps a stream that breaks off from altering the member.
  DWORD option = m_songChordForm;
  const auto result = archive::Guard([&] {
    CArchive ar(source);
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFretchartDocument), &schema);
    if (schema == kStreamSchema) ar >> option;
    ar.Close();
  });
  if (!result) return S_FALSE;
  m_songChordForm = option != 0 ? 1 : 0;
  m_loadedFromStream = true;
  return S_OK;
}

HRESULT CFretchartDocument::GetSizeMax(ULONGLONG* size) {
  if (!size) return E_POINTER;
  // A trial write into memory gives the exact size. If that fails, the estimate is the class
  // name's length plus 10, here 18 + 10 = 28.
  archive::MemorySink sink;
  const auto result = archive::Guard([&] {
    CArchive ar(sink);
    WriteState(ar, *this);
  });
  *size = result ? sink.Bytes().size() : std::strlen(GetRuntimeClass()->m_lpszClassName) + 10;
  return S_OK;
}

void CFretchartDocument::SetSongChordForm(bool on) {
  m_songChordForm = on ? 1 : 0;
  m_dirty = true;
}

int CFretchartDocument::ReadDisplayOffset(int defaultMs) const {
  const auto setting = registry::ReadDword(HKEY_LOCAL_MACHINE, SettingsKey(), kDisplayOffsetValue);
  // A stored 0 is a real offset and does not fall back to the default. The cast allows negative
  // offsets: 0xFFFFFFF6 gives -10.
  return setting ? static_cast<int>(*setting) : defaultMs;
}

} // namespace chordform
