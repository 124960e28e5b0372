// CEKB_Doc: connecting to the player, the player values the lesson reads and writes, and the
// part priority shared with the mixer plug-in.
#include "plugins/lesson/CEKB_Doc.h"

#include "platform/com/InterfaceFields.h"
#include "platform/com/SafeArray.h"
#include "platform/com/SinkConnection.h"
#include "platform/com/Variant.h"
#include "platform/sys/MessageBox.h"
#include "player/ProjectValueKeys.h"
#include "player/ProjectValues.h"
#include "plugins/lesson/LessonIds.h"

#include <algorithm>

namespace lesson {

namespace {

/// The queue flags the lesson gives back: song events about to be played, bit 4 and MIDI
/// input events.
constexpr DWORD kDroppedQueueFlags = 0xC6;

} // namespace

// Everything is acquired in one chain in which a failed step skips the later ones, so a single
// failure check at the end can undo whatever was taken.
HRESULT CEKB_Doc::MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                            DWORD, DWORD* queueFlags) {
  if (m_player) return E_FAIL;
  if (!m_lessonMutex) return E_FAIL;
  if (!m_localOffMutex) {
    if (const char* text = LessonString(kStrExclusive))
      sys::MessageBox(kStrExclusive, text, kMessageCaption, sys::MB_ICONEXCLAMATION);
    return E_FAIL;
  }
  if ((mode & MPMODE_PLAY) == 0 || !player) return E_FAIL;
  if (queueFlags) *queueFlags &= ~kDroppedQueueFlags;
  // The returns above hold nothing; from this reference on, a failure has to go through
  // ReleaseConnection.
  player->AddRef();
  m_player = player;
  if (async) async->AddRef();
  m_output = async;
  HRESULT hr = com::QueryInto(player, m_songData);
  if (SUCCEEDED(hr)) hr = com::QueryInto(player, m_parameters);
  if (SUCCEEDED(hr)) hr = com::QueryInto(player, m_timeConvert);
  if (SUCCEEDED(hr)) hr = com::QueryInto(player, m_ports);
  if (SUCCEEDED(hr)) {
    hr = com::AdviseSink(player, IMPNotificationSink::kIid,
                         static_cast<IMPNotificationSink*>(this), &m_notifyCookie);
    if (SUCCEEDED(hr)) CBaseDoc::Release();  // the point's reference, see FinalRelease
  }
  if (SUCCEEDED(hr)) {
    hr = com::AdviseSink(player, IMPTimeSink::kIid, static_cast<IMPTimeSink*>(this), &m_timeCookie);
    if (SUCCEEDED(hr)) CBaseDoc::Release();
  }
  if (SUCCEEDED(hr) && !SetupOnConnect()) hr = E_FAIL;
  if (FAILED(hr)) {
    // The host drops a client whose connection failed without disconnecting it.
    ReleaseConnection();
    return hr;
  }
  // Set last, because MPNotify and MPOnTime ignore calls until it is true and so never see a
  // half-built connection.
  m_connected = true;
  return S_OK;
}

// The pointers go to m_playerAccess first, since the port search and the keyboard messages below
// work through them. Without a master track there is no port to send to, and the connection fails.
BOOL CEKB_Doc::SetupOnConnect() {
  m_playerAccess.SetParameters(m_parameters);
  m_playerAccess.SetTimeConvert(m_timeConvert);
  m_playerAccess.SetSong(m_songData);
  m_playerAccess.SetOutput(m_output);
  if (!RefindKeyboardPort()) return FALSE;
  m_playerAccess.SetLocalControl(m_keyboardPort, false);
  // The low byte of -1 is 0xFF, which matches none of the sixteen channels, so this clears each
  // selection before the guide channel is chosen.
  m_playerAccess.SelectGuideChannel(m_keyboardPort, -1);
  m_playerAccess.SelectGuideChannel(m_keyboardPort, m_guideChannel);
  m_playerAccess.SetGuideLamps(m_keyboardPort, true);
  DWORD resolution = 0;
  m_resolution =
      m_timeConvert->MPGetResolution(MPTIME_MUSIC, &resolution) == S_OK ? resolution : 0;
  m_transpose = ReadTranspose();
  const int keyLight = ReadKeyLightChannel();
  // The project stores the channel one-based, as WriteKeyLightChannel writes it: 5 becomes 4, and
  // 0 becomes -1. The mask drops bit 15 and above, so 0x8005 also gives 4. When nothing could be
  // read, the member keeps its value.
  if (keyLight != -1) m_keyLightChannel = (keyLight & 0x7FFF) - 1;
  DWORD state = 0;
  // Classify detects transport changes by comparing with this state, so it has to start from the
  // real one.
  if (m_playerAccess.ReadTransport(&state)) m_transportState = state;
  ClearSavedPriority();
  return TRUE;
}

void CEKB_Doc::SetPartTrack(int slot, DWORD trackId, const _MPTRACKINFO& record) {
  if (slot < 0 || slot >= static_cast<int>(std::size(m_partTrackIds))) return;
  m_partTrackIds[slot] = trackId;
  m_partTracks[slot] = record;
}

// A slot with track identifier 0 is empty; its record is not consulted.
bool CEKB_Doc::IsPartTrackNumber(DWORD partNumber) const {
  for (int slot = 0; slot < 4; ++slot)
    if (m_partTrackIds[slot] != 0 && m_partTracks[slot].dwTrackNumber == partNumber) return true;
  return false;
}

// On failure the previous port stays in place.
BOOL CEKB_Doc::RefindKeyboardPort() {
  _MPTRACKINFO master{};
  if (!m_playerAccess.FindMasterTrack(&master)) return FALSE;
  m_keyboardPort = master.dwPortID;
  return TRUE;
}

// The flag falls first so that incoming callbacks return early. Priority and keyboard state are
// restored before ReleaseConnection, because both still need the player's interfaces.
HRESULT CEKB_Doc::MPDisconnect() {
  m_connected = false;
  if (m_player) {
    RestorePriority();
    if (HoldsBothNames()) m_playerAccess.SetLocalControl(m_keyboardPort, true);
    m_playerAccess.SelectGuideChannel(m_keyboardPort, -1);
    m_playerAccess.SetGuideLamps(m_keyboardPort, false);
  }
  ReleaseConnection();
  return S_OK;
}

// Also called for a connection that failed halfway: a cookie of 0 means that sink was never
// registered and is skipped. The player goes last because unregistering the sinks needs it.
void CEKB_Doc::ReleaseConnection() {
  com::ReleaseAndClear(m_ports);
  com::ReleaseAndClear(m_parameters);
  com::ReleaseAndClear(m_songData);
  com::ReleaseAndClear(m_timeConvert);
  for (DWORD* cookie : {&m_notifyCookie, &m_timeCookie}) {
    if (*cookie == 0) continue;
    const IID& iid = cookie == &m_notifyCookie ? IMPNotificationSink::kIid : IMPTimeSink::kIid;
    CBaseDoc::AddRef();  // the point releases the reference it believes it holds
    if (FAILED(com::UnadviseSink(m_player, iid, *cookie))) CBaseDoc::Release();
    *cookie = 0;
  }
  com::ReleaseAndClear(m_output);
  com::ReleaseAndClear(m_player);
}

// A value outside -12..12 counts as no transposition and is not clamped: 13 gives 0, not 12.
int CEKB_Doc::ReadTranspose() {
  LONG value = 0;
  if (!m_parameters ||
      FAILED(m_parameters->MPGetParameter(MPPARAM_TRANSPOSE, 0, nullptr, sizeof value, &value)))
    return 0;
  return value >= -12 && value <= 12 ? value : 0;
}

// A failed read gives 0, which callers cannot tell from a stored 0.
DWORD CEKB_Doc::ReadMidiThru() {
  DWORD value = 0;
  if (!m_parameters ||
      FAILED(m_parameters->MPGetParameter(MPPARAM_TIME_CONTEXT_ON, 0, nullptr, sizeof value, &value)))
    return 0;
  return value;
}

// Refused while transport bit 0 or 1 is set, so the parameter changes only when the song is
// neither playing nor recording.
BOOL CEKB_Doc::WriteMidiThru(DWORD on) {
  if ((m_transportState & 0x3) != 0 || !m_parameters) return FALSE;
  return SUCCEEDED(m_parameters->MPSetParameter(MPPARAM_TIME_CONTEXT_ON, 0, sizeof on, &on));
}

// FALSE comes back in one case only: the value is not 1 while the transport runs. The transport is
// then stopped. When it is already stopped, the value is written here, and a failed write still
// answers TRUE but posts no notice.
BOOL CEKB_Doc::CheckMidiThru() {
  if (m_thruState == 1) return TRUE;
  if (ReadMidiThru() == 1) return TRUE;
  if ((m_transportState & 0x3) == 0) {
    if (!WriteMidiThru(1)) return TRUE;
    m_thruNoticePending = FALSE;
    if (LessonView* view = GetView()) view->PostNotice(19, InitMPMsg());
    return TRUE;
  }
  m_playerAccess.Stop();
  return FALSE;
}

// On a failed read `value` is left untouched, so callers pass one that is already empty.
HRESULT CEKB_Doc::CopyProjectValue(REFGUID key, VARIANT* value) {
  if (!m_parameters) return E_FAIL;
  VARIANT shared{};
  const HRESULT hr = ::ReadProjectValue(m_parameters, key, shared);
  if (FAILED(hr)) return hr;
  // The player's answer shares its stored string or array; the copy is the caller's to clear.
  VariantInit(value);
  // VariantCopy clears its destination first, which is why it must be initialised before this
  // call.
  return VariantCopy(value, &shared);
}

HRESULT CEKB_Doc::WriteProjectValue(REFGUID key, const VARIANT& value) {
  if (!m_parameters) return E_FAIL;
  return ::WriteProjectValue(m_parameters, key, value);
}

// Returns the stored one-based number, or -1 when the value cannot be read or is not a VT_UI4.
int CEKB_Doc::ReadKeyLightChannel() {
  sys::CriticalSectionLock hold(DocumentLock());
  VARIANT value{};
  if (FAILED(CopyProjectValue(GUIDE_CHANNEL, &value))) return -1;
  const int channel = value.vt == VT_UI4 ? static_cast<int>(value.ulVal) : -1;
  VariantClear(&value);
  return channel;
}

BOOL CEKB_Doc::WriteKeyLightChannel(int channel) {
  sys::CriticalSectionLock hold(DocumentLock());
  VARIANT value{};
  value.vt = VT_UI4;
  value.ulVal = static_cast<ULONG>(channel + 1);
  return SUCCEEDED(WriteProjectValue(GUIDE_CHANNEL, value));
}

// The array holds a count byte of 3 and then three entries: the bytes 3, 1, 3, 2 give {1, 3, 2}.
// `entries` is written only when TRUE is returned.
BOOL CEKB_Doc::ReadPriority(DWORD entries[3]) {
  sys::CriticalSectionLock hold(DocumentLock());
  VARIANT value{};
  if (FAILED(CopyProjectValue(PART_PRIORITY, &value))) return FALSE;
  BOOL ok = FALSE;
  if (value.vt == (VT_ARRAY | VT_UI1) && value.parray) {
    LONG lower = 0;
    // With these starting bounds the length is 0, so if the bounds cannot be read the size test
    // below rejects the array.
    LONG upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    BYTE* bytes = nullptr;
    if (upper - lower + 1 >= 4 && SUCCEEDED(SafeArrayAccessData(value.parray, reinterpret_cast<void**>(&bytes)))) {
      if (bytes[0] == 3) {
        for (int i = 0; i < 3; ++i) entries[i] = bytes[1 + i];
        ok = TRUE;
      }
      SafeArrayUnaccessData(value.parray);
    }
  }
  VariantClear(&value);
  return ok;
}

// Writes the layout ReadPriority expects; only the low byte of each entry is kept.
BOOL CEKB_Doc::WritePriority(const DWORD entries[3]) {
  sys::CriticalSectionLock hold(DocumentLock());
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 4);
  if (!array) return FALSE;
  BYTE* bytes = nullptr;
  if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&bytes)))) {
    SafeArrayDestroy(array);
    return FALSE;
  }
  bytes[0] = 3;
  for (int i = 0; i < 3; ++i) bytes[1 + i] = static_cast<BYTE>(entries[i]);
  // Access locks the array, and a locked array cannot be destroyed, so it is released before the
  // variant takes ownership.
  SafeArrayUnaccessData(array);
  VARIANT value{};
  value.vt = VT_ARRAY | VT_UI1;
  value.parray = array;
  const BOOL ok = SUCCEEDED(WriteProjectValue(PART_PRIORITY, value));
  // Frees the array too, whether or not the write succeeded.
  VariantClear(&value);
  return ok;
}

// Puts 1 ahead of 2 and leaves each 3 where it stands. For {2, 3, 1} the first entry other than 3
// is 2, so {1, 3, 2} is written and {2, 3, 1} is saved. {1, 3, 2} is already in order and gives
// FALSE. An unreadable list is replaced by a fresh one, with nothing saved to restore.
BOOL CEKB_Doc::ApplyLessonPriority() {
  ClearSavedPriority();
  DWORD list[3] = {};
  if (!ReadPriority(list)) {
    const DWORD fresh[3] = {1, 3, 2};
    return WritePriority(fresh);
  }
  const DWORD* first = std::find_if(list, list + 3, [](DWORD e) { return e != 3; });
  if (first == list + 3 || *first != 2) return FALSE;
  DWORD swapped[3];
  for (int i = 0; i < 3; ++i) swapped[i] = list[i] == 1 ? 2 : list[i] == 2 ? 1 : list[i];
  if (!WritePriority(swapped)) return FALSE;
  // Saved only after the write succeeded, so RestorePriority has something to undo only when the
  // list really changed.
  std::copy(list, list + 3, m_savedPriority);
  return TRUE;
}

// Three zeros mean nothing was saved. The saved list is written back unless the last entry other
// than 3 is already 1: a current {1, 3, 2} ends in 2 and is replaced, while {2, 3, 1} is left
// alone.
void CEKB_Doc::RestorePriority() {
  if (m_savedPriority[0] == 0 && m_savedPriority[1] == 0 && m_savedPriority[2] == 0) return;
  DWORD current[3] = {};
  if (!ReadPriority(current)) return;
  const DWORD* last = nullptr;
  for (const DWORD& e : current)
    if (e != 3) last = &e;
  if (!last || *last != 1) WritePriority(m_savedPriority);
}

void CEKB_Doc::ClearSavedPriority() {
  m_savedPriority[0] = m_savedPriority[1] = m_savedPriority[2] = 0;
}

} // namespace lesson
