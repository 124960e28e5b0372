// Parameters of song information: track values, project values, port channels, the audio
// format and ports, the soft-synth query and posted messages.
#include "platform/com/ComPtr.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/access/ParameterTable.h"
#include "pluginhost/access/ParameterValue.h"
#include "song/CVelmoDoc.h"

#include <new>

namespace pluginhost::access {

namespace {

using song::CVelmoDoc;
using song::Position;

/// The private message that carries a project value's notice to the main window.
constexpr std::uint32_t kMsgPluginNotification = 1582;

/// The setting word of a track: the record switch, third word of the track's extension.
std::int32_t& SettingWord(song::SongTrackInfo& info) { return info.extWords[1]; }

/// The first MIDI or audio track whose number is `number`, or null.
Position FindTrackByNumber(const CVelmoDoc& doc, DWORD number) {
  for (Position p = doc.GetFirstTrackPosition(); p; p = p->next) {
    const song::SongTrackInfo& info = doc.GetTrack(p)->Info();
    if ((info.kind & (song::kTrackKindMidi | song::kTrackKindAudio)) &&
        static_cast<DWORD>(info.index) == number)
      return p;
  }
  return nullptr;
}

} // namespace

HRESULT GetTrackValue(ParameterCall& call) {
  CVelmoDoc& doc = *call.doc;
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  const Position track = FindTrackByNumber(doc, ReadField<DWORD>(call.value, 4));
  if (!track) return S_OK;
  song::SongTrackInfo info = doc.GetTrack(track)->Info();
  WriteField<std::int32_t>(call.value, 0, SettingWord(info));
  return S_OK;
}

HRESULT SetTrackValue(ParameterCall& call) {
  CVelmoDoc& doc = *call.doc;
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
  const Position track = FindTrackByNumber(doc, ReadField<DWORD>(call.value, 4));
  if (!track) return S_OK;
  if (doc.TransportBits() & (song::kPlaying | song::kRecording)) return E_FAIL;
  song::SongTrackInfo info = doc.GetTrack(track)->Info();
  SettingWord(info) = ReadField<std::int32_t>(call.value, 0);
  if (!doc.SetTrackInfo(track, info, true)) return E_FAIL;
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_TRACK_VALUE_CHANGED;
  doc.BroadcastMessage(message);
  return S_OK;
}

HRESULT GetProjectValue(ParameterCall& call) {
  ParameterRecord record = ReadField<ParameterRecord>(call.value, 0);
  if (FAILED(call.manager.ProjectParameters().Lookup(record))) return E_FAIL;
  WriteField(call.value, 0, record);
  return S_OK;
}

HRESULT SetProjectValue(ParameterCall& call) {
  const ParameterRecord record = ReadField<ParameterRecord>(call.value, 0);
  const HRESULT hr = call.manager.ProjectParameters().SetValue(record);
  // A plug-in unloaded with its song may store a value as it goes: no window is left to tell,
  // and a notice posted then would never be delivered.
  if (!call.doc || call.manager.Closing()) return hr;
  // The main window broadcasts the notice and frees it; a notice that cannot be posted is
  // freed here.
  auto* notice = new (std::nothrow) tagMPMSG{};
  if (notice) {
    notice->guidType = record.key;
    if (!call.doc->Services().PostNotify(kMsgPluginNotification, 0,
                                         reinterpret_cast<std::intptr_t>(notice)))
      delete notice;
  }
  return hr;
}

HRESULT GetPortChannel(ParameterCall& call) {
  for (std::size_t offset = 8; offset < 24; offset += 4) WriteField<DWORD>(call.value, offset, 0);
  const DWORD port = ReadField<DWORD>(call.value, 0);
  const DWORD channel = ReadField<DWORD>(call.value, 4);
  const song::CMidiPortMap* table = call.doc->MidiOutputPorts();
  song::MidiPortSettings settings;
  if (!table || port > 0xFFFF || channel >= 16 ||
      !table->GetPortInfo(static_cast<std::uint16_t>(port), settings))
    return E_FAIL;
  WriteField(call.value, 8, settings.channelToneMap[channel]);
  return S_OK;
}

HRESULT GetAudioFormat(ParameterCall& call) {
  const song::IAudioEngineLink* engine = call.doc->AudioEngine();
  if (!engine) return E_FAIL;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  engine->GetFormat(first, second);
  WriteField<DWORD>(call.value, 0, first);
  WriteField<DWORD>(call.value, 4, second);
  WriteField<DWORD>(call.value, 8, engine->BlockSize());
  return S_OK;
}

HRESULT GetAudioPorts(ParameterCall& call) {
  return call.manager.GetPortTable(static_cast<MPAUDIOPORTS*>(call.value));
}

HRESULT GetSoftSynthQuery(ParameterCall& call) {
  const CPluginTable* entry = call.manager.Plugins().FindByClsid(kSoftSynthPluginClsid);
  if (!entry || !entry->Plugin()) return E_FAIL;
  com::ComPtr<ISoftSynthAccess> access;
  if (FAILED(entry->Plugin()->QueryInterface(ISoftSynthAccess::kIid, access.PutVoid())) ||
      !access)
    return E_FAIL;
  DWORD answer = 0;
  if (FAILED(access->Query(ReadField<DWORD>(call.value, 0), &answer))) return E_FAIL;
  WriteField<DWORD>(call.value, 4, answer ? 1 : 0);
  return S_OK;
}

HRESULT SetPostMessage(ParameterCall& call) {
  if (!call.doc) return E_FAIL;
  const tagMPMSG message = ReadField<tagMPMSG>(call.value, 0);
  call.doc->BroadcastMessage(message);
  return S_OK;
}

} // namespace pluginhost::access
