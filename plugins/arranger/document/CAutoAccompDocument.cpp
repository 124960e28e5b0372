/*
 * Ties the arranger to the player: it links the editor to the song on connecting, passes change
 * notices on and offers access to the song in editor time. MPConnect comes first, since the
 * methods that touch the song need the interfaces the base gets there; MPDisconnect takes the link
 * down again. ReadChordEvents copies the master block's chords into a list that ChordOfList
 * searches, so a lookup reflects the song as of the last read. DetectSongKey takes the key from a
 * key signature, or else from a chord among the notes of the selected track.
 */
#include "plugins/arranger/document/CAutoAccompDocument.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "player/client/CMPmsg.h"
#include "plugins/arranger/editor/ChordEvent.h"
#include "plugins/arranger/module/BandkitIds.h"
#include "pluginsdk/CMPLockScope.h"

#include <algorithm>

namespace arranger {

namespace {

constexpr DWORD kMidiTracks = 2;
constexpr DWORD kAllKinds = 31;
constexpr std::uint8_t kAutoAccompDocumentKeySignatureType = 0x59;

bool IsMinorChordType(int type) { return type >= 8 && type <= 18; }

/// The name by which connected arrangers of one user know each other: the module's name.
constexpr const char* kInstanceName = "Bandkit";

} // namespace

std::int8_t KeySignatureOfTonic(int pitchClass, bool minor) {
  // Major keys by tonic on the side with fewer accidentals (F# rather than Gb); a minor key
  // has the signature of its relative major, a minor third up.
  static constexpr std::int8_t kMajor[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
  // The double remainder brings negative input into 0 to 11 too: -1 gives 11.
  const int tonic = ((pitchClass % 12) + 12) % 12;
  return kMajor[minor ? (tonic + 3) % 12 : tonic];
}

CAutoAccompDocument::CAutoAccompDocument() : CExtDoc(kClsidBandkitPage) {
  m_settings.partSwitchesA = m_settings.partSwitchesB = 0xFF; // every part on
  // The callback captures this and reads m_markers when it is called, so the document must stay in
  // place for as long as m_styles can use it.
  m_styles.SetReservedIds([this](std::uint32_t id) { return m_markers.IsIdInSong(id); });
}

CAutoAccompDocument::~CAutoAccompDocument() { m_editor.SetSongLink({}); }

HRESULT CAutoAccompDocument::MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                                       DWORD timeContext, DWORD* queueFlags) {
  // A document whose panel is open is the user's arranger already.
  if (!GetPanel() && !TakeInstanceName()) return E_FAIL;
  if (queueFlags) *queueFlags = kWindowRange | kWindowPlayStart | kWindowPlayStop | kWindowJump;
  // The base connects first, because the getters below return what it obtained from the player; a
  // failure returns before the editor is linked.
  const HRESULT hr = CExtDoc::MPConnect(player, async, mode, timeContext, queueFlags);
  if (FAILED(hr)) return hr;
  m_editor.SetSongLink({GetSongData(), GetTimeConvert(), GetParameters(), GetPorts(), GetAsyncOutput()});
  if (GetPanel() && !InvalidateArrangement()) return E_FAIL;
  return S_OK;
}

bool CAutoAccompDocument::TakeInstanceName() {
  // A document that connects again keeps its own name rather than meeting itself as a rival.
  if (m_instanceName) return true;
  bool existed = false;
  auto name = sys::NamedMutex::Create(kInstanceName, &existed);
  // A name that existed belongs to another holder: the local handle is dropped on return and
  // connecting fails.
  if (!name || existed) return false;
  m_instanceName = std::move(name);
  return true;
}

HRESULT CAutoAccompDocument::MPDisconnect() {
  if (!GetSongData()) return E_FAIL;
  while (m_openEdits > 0) EndEdit();
  // Open edits are closed and the arrangement is cleared while the editor still has its song link;
  // the base, which supplies the link's interfaces, goes last.
  ClearArrangement();
  m_editor.SetSongLink({});
  return CExtDoc::MPDisconnect();
}

HRESULT CAutoAccompDocument::MPNotify(tagMPMSG* message) {
  if (message) {
    NotifyPanel(*message);
    const pluginclients::CMPmsg wrapped(*message);
    // The editor and the markers take the change in before the style spans are refreshed, and
    // PassToPanel comes after all three, so the panel then meets their updated state.
    m_editor.OnSongChange(&wrapped);
    m_markers.OnSongChange(&wrapped);
    RefreshStyleSpans();
    PassToPanel(*message);
  }
  return CExtDoc::MPNotify(message);
}

BOOL CAutoAccompDocument::BeginEdit(const std::wstring& name) {
  if (!m_editor.BeginEdit(name)) return FALSE;
  // Counts only edits that really opened, so that MPDisconnect can close as many as are left.
  ++m_openEdits;
  return TRUE;
}

BOOL CAutoAccompDocument::EndEdit(DWORD) {
  if (m_openEdits == 0) return FALSE;
  --m_openEdits;
  m_editor.EndEdit();
  return TRUE;
}

BOOL CAutoAccompDocument::InsertEvent(DWORD track, DWORD block, const tagMPEVENT& event) {
  pluginsdk::CMPLockScope scope(GetSongData(), 1, "CAutoAccompDocument::InsertEvent");
  if (!scope.IsOpen()) return FALSE;
  return InsertEvnt(track, block, event, nullptr) ? TRUE : FALSE;
}

BOOL CAutoAccompDocument::GetEvent(DWORD track, DWORD block, DWORD eventId, tagMPEVENT& event) {
  return GetEvnt(track, block, eventId, event, 0) ? TRUE : FALSE;
}

DWORD CAutoAccompDocument::GetHighestTrackNumber() {
  pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
  // A track id of 0 ends the walk just as a failed call does; with no track of this kind the
  // result is 0.
  DWORD highest = 0, track = 0, cursor = 0;
  _MPTRACKINFO info{};
  for (bool ok = GetFirstTrk(track, info, &cursor, kMidiTracks); ok && track != 0;
       ok = GetNextTrk(track, info, &cursor, kMidiTracks))
    highest = std::max(highest, info.dwTrackNumber);
  return highest;
}

BOOL CAutoAccompDocument::GetSongOrigin(std::int64_t& origin) { return m_editor.GetSongOrigin(&origin); }

BOOL CAutoAccompDocument::TimeToMeasure(std::int64_t time, DWORD& measure, DWORD& beat, DWORD& tick) {
  if (!GetTimeConvert()) return FALSE;
  std::int64_t origin = 0;
  // Editor time counts from the song origin, host time does not: with an origin of 1920, editor
  // tick 480 is looked up as 2400. Without an origin the time goes through unchanged.
  if (GetSongOrigin(origin)) time += origin;
  return CExtDoc::TimeToMeasure(time, measure, beat, tick) ? TRUE : FALSE;
}

BOOL CAutoAccompDocument::MeasureToTime(DWORD measure, DWORD beat, DWORD tick, std::int64_t& time) {
  LONGLONG host = 0;
  if (!CExtDoc::MeasureToTime(measure, beat, tick, host)) return FALSE;
  std::int64_t origin = 0;
  // The inverse of TimeToMeasure: host tick 2400 with an origin of 1920 gives 480.
  time = GetSongOrigin(origin) ? host - origin : host;
  return TRUE;
}

BOOL CAutoAccompDocument::GetTicksPerQuarter(DWORD& value) {
  value = m_editor.GetTimeBase();
  return TRUE;
}

BOOL CAutoAccompDocument::GetTimeResolution(DWORD context, DWORD& ticksPerQuarter) {
  return GetTimeConvert() &&
         SUCCEEDED(GetTimeConvert()->MPGetResolution(static_cast<_MPTIME_FORMAT>(context), &ticksPerQuarter));
}

BOOL CAutoAccompDocument::ConvertTime(std::int64_t time, DWORD fromFormat, DWORD fromContext, std::int64_t& out,
                                      DWORD toFormat, DWORD toContext) {
  // The result goes through a local, so out keeps its value when the conversion fails.
  LONGLONG result = 0;
  if (!GetTimeConvert() ||
      FAILED(GetTimeConvert()->MPConvertTime(time, static_cast<_MPTIME_FORMAT>(fromFormat), fromContext, &result,
                                             static_cast<_MPTIME_FORMAT>(toFormat), toContext)))
    return FALSE;
  out = result;
  return TRUE;
}

BOOL CAutoAccompDocument::GetParameter(REFGUID parameter, std::int64_t position, DWORD size, void* value) {
  LONGLONG change = 0;
  return GetParameters() && SUCCEEDED(GetParameters()->MPGetParameter(parameter, position, &change, size, value));
}

BOOL CAutoAccompDocument::SetParameter(REFGUID parameter, std::int64_t position, DWORD size, const void* value) {
  return GetParameters() && SUCCEEDED(GetParameters()->MPSetParameter(parameter, position, size, value));
}

template <class Visit> bool CAutoAccompDocument::WithPorts(BOOL song, Visit visit) {
  MPPORTLIST list{};
  if (!GetPorts() || FAILED(GetPorts()->MPGetPorts(song, &list))) return false;
  // The port array and its names are task memory that this method frees right after the visit, so
  // a visitor must copy what it needs and keep no pointer from the list.
  visit(list);
  for (DWORD i = 0; list.pPorts && i < list.cPorts; ++i) CoTaskMemFree(list.pPorts[i].pszName);
  CoTaskMemFree(list.pPorts);
  return true;
}

BOOL CAutoAccompDocument::GetPortCounts(DWORD& applicationPorts, DWORD& songPorts) {
  if (!WithPorts(TRUE, [&](const MPPORTLIST& l) { songPorts = l.cPorts; })) return FALSE;
  return WithPorts(FALSE, [&](const MPPORTLIST& l) { applicationPorts = l.cPorts; }) ? TRUE : FALSE;
}

BOOL CAutoAccompDocument::GetPortName(DWORD index, std::string& name, DWORD& portId, int selector) {
  return WithPorts(selector == 0 ? TRUE : FALSE, [&](const MPPORTLIST& l) {
    if (index >= l.cPorts || !l.pPorts) return;
    name = l.pPorts[index].pszName ? com::ToUtf8(l.pPorts[index].pszName) : std::string();
    portId = l.pPorts[index].dwPortID;
  }) ? TRUE : FALSE;
}

std::int64_t CAutoAccompDocument::ToTicks(DWORD format, std::int64_t time) {
  if (format == MPTIME_MUSIC) return time;
  LONGLONG ticks = 0;
  if (format == MPTIME_REFERENCE && ReferenceToMusic(time, ticks)) return ticks;
  // Formats other than music and reference time, and reference times that cannot be converted,
  // give 0.
  return 0;
}

BOOL CAutoAccompDocument::SetTransportState(DWORD word) {
  return GetParameters() && SUCCEEDED(GetParameters()->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word));
}

BOOL CAutoAccompDocument::IsPlaying() {
  DWORD flags = 0;
  // Bit 0 of the transport flags means playing, bit 1 recording; a failed read counts as neither.
  return GetTransportFlags(flags) && (flags & 1) ? TRUE : FALSE;
}

BOOL CAutoAccompDocument::IsRecording() {
  DWORD flags = 0;
  return GetTransportFlags(flags) && (flags & 2) ? TRUE : FALSE;
}

BOOL CAutoAccompDocument::GetSongPosition(std::int64_t& tick) {
  LONGLONG time = 0;
  if (!CExtDoc::GetSongPosition(time, MPTIME_MUSIC)) return FALSE;
  tick = static_cast<std::uint32_t>(time);
  return TRUE;
}

BOOL CAutoAccompDocument::SetSongPosition(std::int64_t tick) {
  return CExtDoc::SetSongPosition(tick, MPTIME_MUSIC) ? TRUE : FALSE;
}

BOOL CAutoAccompDocument::GetMeterAt(std::int64_t tick, DWORD (&meter)[3]) {
  if (!GetParameters()) return FALSE;
  LONGLONG change = 0;
  // The parameter is a reference to an array, so sizeof counts all three values, 12 bytes, and not
  // a pointer.
  return SUCCEEDED(GetParameters()->MPGetParameter(MPPARAM_METER, tick, &change, sizeof meter, meter));
}

BOOL CAutoAccompDocument::CountSelectedBlocks(DWORD& count) {
  count = 0;
  if (!GetSongData()) return FALSE;
  pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
  DWORD track = 0, cursor = 0;
  _MPTRACKINFO info{};
  for (bool ok = GetFirstTrk(track, info, &cursor, kAllKinds); ok && track != 0;
       ok = GetNextTrk(track, info, &cursor, kAllKinds)) {
    // Each track's block walk starts from an id and cursor of 0, so nothing of the previous
    // track's walk carries over.
    DWORD block = 0, blockCursor = 0;
    _MPBLOCKINFO blockInfo{};
    for (bool okb = GetFirstBlk(track, block, blockInfo, &blockCursor, 0x8000001F); okb && block != 0;
         okb = GetNextBlk(track, block, blockInfo, &blockCursor, 0x8000001F))
      if (blockInfo.dwFlags & MPSTATE_SELECTED) ++count;
  }
  return TRUE;
}

BOOL CAutoAccompDocument::SelectEvent(DWORD track, DWORD block, DWORD eventId) {
  if (!GetSongData()) return FALSE;
  tagMPID id{track, block, eventId};
  return SUCCEEDED(GetSongData()->MPSelect(MPDATA_EVENT, 0, 0x803F0FFF, &id, 0, 0, MPTIME_MUSIC));
}

void CAutoAccompDocument::AddSelectedEvent(DWORD track, DWORD block, DWORD eventId) {
  DWORD masterTrack = 0, masterBlock = 0;
  // An event already held under the master block is not added again under another block. The map's
  // key is block first, then track, and a lookup must use the same order.
  if (m_editor.GetMasterBlock(&masterTrack, &masterBlock)) {
    const auto master = m_selection.find({masterBlock, masterTrack});
    if (master != m_selection.end() && master->second.count(eventId)) return;
  }
  m_selection[{block, track}].insert(eventId);
}

BOOL CAutoAccompDocument::IsEventSelected(DWORD eventId) const {
  for (const auto& [key, events] : m_selection)
    if (events.count(eventId)) return TRUE;
  return FALSE;
}

void CAutoAccompDocument::ReadChordEvents() {
  // The list is read into a new vector and swapped in under the lock the playback passes hold
  // while the style blocks look chords up, so a window never sees it half rewritten.
  std::vector<ChordElement> chords;
  DWORD track = 0, block = 0;
  if (m_editor.GetMasterBlock(&track, &block)) {
    pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
    DWORD eventId = 0, cursor = 0;
    tagMPEVENT event{};
    for (bool ok = GetFirstEvnt(track, block, eventId, event, &cursor, MPEVENT_LONG_MASK); ok && eventId != 0;
         ok = GetNextEvnt(track, block, eventId, event, &cursor, MPEVENT_LONG_MASK)) {
      // The data is checked before PackChordCode reads it, and the code is packed before the event
      // goes to FreeEventData.
      if (event.eStatus == MPMETA && IsChordEventData(event.pData, event.dwSize))
        chords.push_back({event.rtTime, PackChordCode(event.pData)});
      FreeEventData(event);
    }
  }
  // The song lock is closed by now and the style lock covers just the swap. Without a master block
  // the list becomes empty. The old list is freed after the lock is released, as chords was
  // declared before guard.
  std::lock_guard guard(m_styles.Lock());
  m_chords.swap(chords);
}

BOOL CAutoAccompDocument::GetChordAt(std::int64_t tick, ChordAt& out) {
  if (!GetSongData()) return FALSE;
  ChordOfList(tick, m_editor.GetSongEnd(), &out);
  return TRUE;
}

void CAutoAccompDocument::ChordOfList(std::int64_t tick, std::int64_t songEnd, ChordAt* out) const {
  if (m_chords.empty()) {
    *out = {0, kNoChordCode, songEnd, kNoChordCode};
    return;
  }
  // The list is compared on the low 32 bits of the times, unsigned.
  const auto low = [](std::int64_t t) { return static_cast<std::uint32_t>(t); };
  // The list must be in time order. A chord counts from its own tick on, since the search wants a
  // strictly later one. With chords at 480 and 1920, tick 960 gives the chord of 480 and 1920 as
  // the next start; tick 1920 takes the end branch, where the last chord lasts to songEnd.
  const auto next = m_chords.back().time <= tick
                        ? m_chords.end()
                        : std::find_if(m_chords.begin(), m_chords.end(),
                                       [&](const ChordElement& e) { return low(e.time) > low(tick); });
  if (next == m_chords.end()) {
    *out = {m_chords.back().time, m_chords.back().code, songEnd, m_chords.back().code};
    return;
  }
  out->nextStart = next->time;
  out->nextCode = next->code;
  // Before the first chord the span begins at 0 with no chord: tick 100 in that example gives 0 to
  // 480.
  out->start = next == m_chords.begin() ? 0 : std::prev(next)->time;
  out->code = next == m_chords.begin() ? kNoChordCode : std::prev(next)->code;
}

BOOL CAutoAccompDocument::FindChordEvent(std::int64_t a, std::int64_t b, FoundChord& out) {
  if (!GetSongData()) return FALSE;
  pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
  DWORD track = 0, cursor = 0;
  _MPTRACKINFO info{};
  if (!GetFirstTrk(track, info, &cursor, kMidiTracks) || track == 0) return FALSE;
  bool found = false;
  DWORD block = 0, blockCursor = 0;
  _MPBLOCKINFO blockInfo{};
  for (bool okb = GetFirstBlk(track, block, blockInfo, &blockCursor, kMidiTracks); okb && block != 0;
       okb = GetNextBlk(track, block, blockInfo, &blockCursor, kMidiTracks)) {
    DWORD eventId = 0, eventCursor = 0;
    tagMPEVENT event{};
    for (bool ok = GetFirstEvnt(track, block, eventId, event, &eventCursor, MPEVENT_LONG_MASK); ok && eventId != 0;
         ok = GetNextEvnt(track, block, eventId, event, &eventCursor, MPEVENT_LONG_MASK)) {
      const std::int64_t time = ToTicks(event.eTimeFormat ? event.eTimeFormat : MPTIME_MUSIC, event.rtTime);
      // Both ends are excluded, so a chord exactly at a or b is not found.
      if (event.eStatus == MPMETA && IsChordEventData(event.pData, event.dwSize) && a < time && time < b) {
        found = true;
        // The walk goes on after a hit, so a later chord in the range overwrites an earlier one.
        // Type 34 counts as found but leaves out as it was.
        if (event.pData[5] != 34) out = {event.pData[4], event.pData[5], 127, 127};
      }
      FreeEventData(event);
    }
  }
  return found ? TRUE : FALSE;
}

void CAutoAccompDocument::DetectSongKey() {
  m_songKey = {};
  DWORD track = 0, block = 0;
  _MPBLOCKINFO master{};
  if (!m_editor.GetSongData() || !m_editor.GetMasterBlock(&track, &block, &master)) return;
  bool found = false;
  {
    pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
    DWORD eventId = 0, cursor = 0;
    tagMPEVENT event{};
    for (bool ok = GetFirstEvnt(track, block, eventId, event, &cursor, MPEVENT_LONG_MASK); ok && eventId != 0;
         ok = GetNextEvnt(track, block, eventId, event, &cursor, MPEVENT_LONG_MASK)) {
      // Byte 0 is the meta type, byte 1 the signed count of sharps or flats and byte 2 the minor
      // flag, hence at least 3 bytes.
      const bool key = event.eStatus == MPMETA && event.pData && event.dwSize >= 3 && event.pData[0] == kAutoAccompDocumentKeySignatureType;
      if (key) {
        DWORD measure = 1, beat = 1, tick = 0;
        TimeToMeasure(event.rtTime + master.rtStart, measure, beat, tick);
        // The first signature is taken wherever it stands; a later one replaces it only up to the
        // very start of measure 2. Signatures at the starts of measures 1 and 2 leave the second;
        // those at measures 1 and 5 leave the first and end the walk.
        const bool afterSecondBar = measure > 2 || (measure == 2 && (beat > 1 || tick > 0));
        if (found && afterSecondBar) {
          // The break skips the release at the end of the loop body, so this event is freed here.
          FreeEventData(event);
          break;
        }
        // The cast makes the byte signed: 0xFD becomes -3, three flats.
        m_songKey = {static_cast<std::int8_t>(event.pData[1]), static_cast<std::uint8_t>(event.pData[2] ? 1 : 0)};
        found = true;
      }
      FreeEventData(event);
    }
  }
  if (!found) KeyFromFirstChord();
}

void CAutoAccompDocument::KeyFromFirstChord() {
  const auto& selected = m_editor.GetSelBlockList();
  if (selected.empty()) return;
  const DWORD track = selected.front().trackId;
  // A first of -1 means that no note was met, and the song key then keeps the value DetectSongKey
  // reset it to.
  std::int64_t first = -1, last = -1, base = 0;
  {
    pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
    DWORD block = 0, blockCursor = 0;
    _MPBLOCKINFO blockInfo{};
    bool firstBlock = true;
    for (bool okb = GetFirstBlk(track, block, blockInfo, &blockCursor, kMidiTracks); okb && block != 0;
         okb = GetNextBlk(track, block, blockInfo, &blockCursor, kMidiTracks)) {
      if (firstBlock) base = blockInfo.rtStart;
      firstBlock = false;
      DWORD eventId = 0, cursor = 0;
      tagMPEVENT event{};
      for (bool ok = GetFirstEvnt(track, block, eventId, event, &cursor, MPEVENT_SHORT_MASK); ok && eventId != 0;
           ok = GetNextEvnt(track, block, eventId, event, &cursor, MPEVENT_SHORT_MASK)) {
        if (event.eStatus != MPNOTE_ON) continue;
        const std::int64_t time = event.rtTime + base;
        if (first < 0) first = time;
        last = time;
      }
    }
  }
  FoundChord chord;
  if (first < 0 || !FindChordEvent(first, last, chord)) return;
  // The key whose tonic is the chord's root (the root byte names a pitch, not a signature).
  const bool minor = IsMinorChordType(chord.type);
  // Pitch class 9 with type 8, a minor type, gives signature 0 and minor 1, the key of A minor.
  m_songKey = {KeySignatureOfTonic(RootBytePitchClass(chord.root), minor), static_cast<std::uint8_t>(minor ? 1 : 0)};
}

} // namespace arranger
