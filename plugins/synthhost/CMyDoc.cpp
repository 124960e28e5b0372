/*
 * Ties the lifetime of the instruments to the player connection. MPConnect gathers the player's
 * interfaces, then creates the catalogue and the instrument list; MPDisconnect takes all of it
 * down again. The public methods that need one of these test for it first, so they can also be
 * called while disconnected. During playback MPProcess passes events and Render passes blocks to
 * the list.
 */
#include "plugins/synthhost/CMyDoc.h"

#include "platform/com/Border.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/TaskMemory.h"
#include "plugins/synthhost/CSynthCatalog.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "shared/settings/Settings.h"

namespace synthhost {

namespace {

constexpr wchar_t kFileLocations[] = L"FileLocations";
/// The queue flag of the audio block's events: the only one this client serves.
constexpr DWORD kAudioBlockQueue = 0x2;

/// The player's connection point for this object's notification sink, or null.
com::ComPtr<IConnectionPoint> NotificationPoint(IUnknown* player) {
  com::ComPtr<IConnectionPointContainer> container;
  com::ComPtr<IConnectionPoint> point;
  if (SUCCEEDED(player->QueryInterface(IID_IConnectionPointContainer, container.PutVoid())) && container)
    container->FindConnectionPoint(IMPNotificationSink::kIid, point.Put());
  return point;
}

} // namespace

CMyDoc::CMyDoc() : m_sampleRate(kDefaultSampleRate), m_blockSize(kDefaultBlockSize) {}

CMyDoc::~CMyDoc() {
  // The instruments go first, while the buffers handed to them still exist; without a connection
  // this finds only nulls.
  MPDisconnect();
  for (SynthBuffer& buffer : m_buffers) CoTaskMemFree(buffer.data);
}

HRESULT CMyDoc::MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode, DWORD,
                          DWORD* queueFlags) {
  // The flags are both offer and answer: in play mode an offer of 0x3 comes back as 0x2, while an
  // offer of 0x1, or another mode, comes back as 0 and fails.
  if (!queueFlags) return E_POINTER;
  *queueFlags = mode == MPMODE_PLAY ? (*queueFlags & kAudioBlockQueue) : 0;
  if (*queueFlags == 0) return E_FAIL;
  if (!player) return E_POINTER;
  // A second connection replaces the first: its instruments and interfaces go first.
  if (m_player) MPDisconnect();
  return com::CallAtBorder([&]() -> HRESULT {
    m_player = com::ComPtr<IUnknown>(player);
    m_async = async;
    // Notifications are optional: if Advise fails, the cookie is 0, the connection goes on and
    // MPDisconnect skips Unadvise.
    if (com::ComPtr<IConnectionPoint> point = NotificationPoint(player))
      if (FAILED(point->Advise(static_cast<IMPNotificationSink*>(this), &m_cookie))) m_cookie = 0;
    // All four interfaces are required; on a failure MPDisconnect undoes the Advise and releases
    // those already obtained.
    if (FAILED(player->QueryInterface(IMPPorts::kIid, m_ports.PutVoid())) ||
        FAILED(player->QueryInterface(IMPParameters::kIid, m_parameters.PutVoid())) ||
        FAILED(player->QueryInterface(IMPSongData::kIid, m_songData.PutVoid())) ||
        FAILED(player->QueryInterface(IMPTimeConvert::kIid, m_timeConvert.PutVoid()))) {
      MPDisconnect();
      return E_FAIL;
    }
    m_catalog = std::make_unique<CSynthCatalog>(settings::ReadSettingText(kFileLocations, L"vstpluginsfolder", ""));
    m_list = std::make_unique<CSynthList>(this);
    // Needs both the catalogue and the list made above. An empty name loads nothing, and the
    // result is ignored, so a default instrument that is not found does not fail the connection.
    CreateSynthByName(settings::ReadSettingText(kFileLocations, L"defaultvstplugin", ""), SYNTH_VSTI);
    return S_OK;
  });
}

HRESULT CMyDoc::MPDisconnect() {
  // Unadvise needs the player, so it comes before the pointer is released. The zeroed cookie lets
  // a repeated call skip this, as when the destructor follows an explicit disconnect.
  if (m_cookie && m_player) {
    if (com::ComPtr<IConnectionPoint> point = NotificationPoint(m_player.Get())) point->Unadvise(m_cookie);
  }
  m_cookie = 0;
  m_timeConvert = nullptr;
  m_parameters = nullptr;
  m_songData = nullptr;
  m_ports = nullptr;
  m_player = nullptr;
  m_async = nullptr;
  // The player is gone: unloading leaves the song's ports for the project that names them.
  m_list.reset();
  m_catalog.reset();
  return S_OK;
}

HRESULT CMyDoc::MPGetPorts(BOOL song, MPPORTLIST* list) {
  return m_ports ? m_ports->MPGetPorts(song, list) : E_FAIL;
}

HRESULT CMyDoc::MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) {
  return m_ports ? m_ports->MPGetPortInfo(portId, portGuid, name) : E_FAIL;
}

HRESULT CMyDoc::MPRemovePort(DWORD portId) { return m_ports ? m_ports->MPRemovePort(portId) : E_FAIL; }

HRESULT CMyDoc::MPReserved(DWORD value) { return m_ports ? m_ports->MPReserved(value) : E_FAIL; }

HRESULT CMyDoc::GetPages(CAUUID* pages) {
  return ListOnePage(pages, kClsidPatchyardPage);
}

HRESULT CMyDoc::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = kClsidPatchyard;
  return S_OK;
}

HRESULT CMyDoc::GetSizeMax(ULONGLONG* size) {
  if (size) *size = 0;
  return S_OK;
}

HRESULT CMyDoc::MPProcess(IMPEventList* list, void* window) {
  if (m_list && (WindowFlags(window) & kWindowAudioBlock)) m_list->DeliverEvents(list, window);
  return S_OK;
}

HRESULT CMyDoc::MPGetFormats(DWORD* current, DWORD* defaultFormat, DWORD* supported) {
  if (!current || !defaultFormat || !supported) return E_POINTER;
  *current = *defaultFormat = *supported = MPTIME_MUSIC;
  return S_OK;
}

HRESULT CMyDoc::MPSetFormat(DWORD format) { return format == MPTIME_MUSIC ? S_OK : E_FAIL; }

HRESULT CMyDoc::GetDocument(CMyDoc** document) {
  if (!document) return E_POINTER;
  *document = this;
  return S_OK;
}

HRESULT CMyDoc::SetFormat(const SynthFormat* format) {
  if (!format) return E_POINTER;
  // Stored before the list is checked: a format set while disconnected answers E_FAIL but still
  // applies to instruments created after the next connection.
  m_sampleRate = format->words[1];
  m_blockSize = format->words[3];
  if (!m_list) return E_FAIL;
  return com::CallAtBorder([&] { return m_list->SetFormatAll(m_sampleRate, m_blockSize); });
}

HRESULT CMyDoc::Render(void* block) {
  if (!block) return E_POINTER;
  if (m_list) m_list->RenderAll(*static_cast<const AudioBlockRecord*>(block));
  return S_OK;
}

HRESULT CMyDoc::Query(DWORD portId, DWORD* answer) {
  // Without a list the caller's value stays as it was, and the result is still S_OK.
  if (answer && m_list) *answer = m_list->HasVstPort(portId) ? TRUE : FALSE;
  return S_OK;
}

bool CMyDoc::CreateSynthByIndex(int index, DWORD kindMask) {
  SynthInfo info;
  // The order of the tests matters: CreateSynth uses the list unchecked and reads the info that
  // the lookup fills.
  return m_list && m_catalog && m_catalog->FindByIndex(index, info, kindMask) && CreateSynth(info);
}

bool CMyDoc::CreateSynthByName(const std::string& name, DWORD kindMask) {
  SynthInfo info;
  return m_list && m_catalog && !name.empty() && m_catalog->FindByName(name, kindMask, info) && CreateSynth(info);
}

bool CMyDoc::CreateSynth(const SynthInfo& info) {
  return m_list->Create(info, m_sampleRate, m_blockSize);
}

} // namespace synthhost
