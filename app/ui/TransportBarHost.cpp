/*
 * Carries out a transport bar's requests on the song that a callback supplies, fetched anew for
 * each request that needs it. Setters change the document, and the play mode and record settings
 * are also stored as application defaults through the context. Getters copy document state into
 * the caller's structures, converting units where needed. Detach empties the callbacks, so calls
 * that come later from the control find no song.
 */
#include "app/ui/TransportBarHost.h"

#include "app/CSongLockGuard.h"
#include "app/ui/TempoToSong.h"
#include "song/CVelmoDoc.h"

namespace app {

namespace {

constexpr DWORD kTicksPerQuarter = 960;
// Reference time counts units of 100 nanoseconds.
constexpr LONGLONG kRefTimePerMillisecond = 10000;

} // namespace

TransportBarHost::TransportBarHost(std::function<song::CVelmoDoc*()> song,
                                   TransportBarHostContext context)
    : m_song(std::move(song)), m_context(std::move(context)) {}

// An empty m_song makes Song() return null, and an empty context makes the callback checks fail,
// so no separate detached flag is needed.
void TransportBarHost::Detach() {
  m_song = nullptr;
  m_context = {};
}

void TransportBarHost::StopCurrentSong() const {
  if (m_context.stopCurrentSong) m_context.stopCurrentSong();
}

// The current song is stopped before the mode changes. Without a song the default is not stored
// either.
HRESULT TransportBarHost::SetPlayMode(DWORD mode) {
  song::CVelmoDoc* doc = Song();
  if (!doc) return S_OK;
  StopCurrentSong();
  doc->SetPlayMode(mode);
  if (m_context.storePlayMode) m_context.storePlayMode(mode);
  return S_OK;
}

// Adds the playing bit and keeps the others, so a recording bit set beforehand stays on when
// playback starts.
HRESULT TransportBarHost::Play() {
  song::CVelmoDoc* doc = Song();
  if (doc) doc->SetTransportState(doc->TransportBits() | song::kPlaying);
  return S_OK;
}

HRESULT TransportBarHost::Stop() {
  song::CVelmoDoc* doc = Song();
  if (doc) doc->SetTransportState(doc->TransportBits() & ~(song::kPlaying | song::kRecording));
  return S_OK;
}

HRESULT TransportBarHost::SetRecord(DWORD flag) {
  song::CVelmoDoc* doc = Song();
  if (!doc) return S_OK;
  const std::uint32_t bits = doc->TransportBits();
  // Only the low byte counts: 0x101 turns recording on, 0x100 turns it off. The playing bit is
  // left as it is.
  doc->SetTransportState((flag & 0xFF) ? bits | song::kRecording : bits & ~song::kRecording);
  return S_OK;
}

HRESULT TransportBarHost::Locate(DWORD tick) {
  song::CVelmoDoc* doc = Song();
  if (doc) doc->Locate(static_cast<std::int32_t>(tick));
  return S_OK;
}

HRESULT TransportBarHost::SetLoop(const TransportBarLoop* loop) {
  song::CVelmoDoc* doc = Song();
  if (doc && loop) doc->SetLoop(loop->on, loop->start, loop->end);
  return S_OK;
}

HRESULT TransportBarHost::SetClick(DWORD flag) {
  song::CVelmoDoc* doc = Song();
  // Unlike SetRecord, this tests the whole word, so 0x100 turns the click on.
  if (doc) doc->SetClickMode(flag ? 1 : 0);
  return S_OK;
}

// `words` must hold four values: mode, type, punch in and punch out, the order GetRecordSettings
// writes.
HRESULT TransportBarHost::SetRecordSettings(const DWORD* words) {
  song::CVelmoDoc* doc = Song();
  if (!doc || !words) return S_OK;
  StopCurrentSong();
  // Starts from a copy of the present settings, so that fields the four words do not cover keep
  // their values.
  song::RecordSettings record = doc->Player().record;
  record.mode = words[0];
  record.type = words[1];
  record.punchIn = static_cast<std::int32_t>(words[2]);
  record.punchOut = static_cast<std::int32_t>(words[3]);
  doc->SetRecordSettings(record);
  if (m_context.storeRecordSettings) m_context.storeRecordSettings(words);
  return S_OK;
}

HRESULT TransportBarHost::SetTranspose(LONG semitones) {
  song::CVelmoDoc* doc = Song();
  if (doc) doc->SetTranspose(semitones);
  return S_OK;
}

HRESULT TransportBarHost::ResetTempoMode() {
  song::CVelmoDoc* doc = Song();
  if (doc) doc->SetTempoMode(song::TempoMode::Song);
  return S_OK;
}

HRESULT TransportBarHost::WriteTempoToSong() {
  song::CVelmoDoc* doc = Song();
  // The qualifier is needed: inside this class the plain name finds the member function, which
  // takes no argument.
  if (doc) app::WriteTempoToSong(*doc);
  return S_OK;
}

HRESULT TransportBarHost::SetTempo(DWORD tempo) {
  song::CVelmoDoc* doc = Song();
  if (doc) doc->SetTempo(tempo, false);
  return S_OK;
}

HRESULT TransportBarHost::SetTempoMode(DWORD mode) {
  song::CVelmoDoc* doc = Song();
  if (doc) doc->SetTempoMode(static_cast<song::TempoMode>(mode));
  return S_OK;
}

// Without a song the result is left as the caller set it, though the answer is still S_OK; the
// other conversions do the same.
HRESULT TransportBarHost::TickToMeasure(DWORD tick, TransportBarMeasure* measure) {
  song::CVelmoDoc* doc = Song();
  if (!doc || !measure) return S_OK;
  const song::MusicalPosition at = doc->TickToMeasure(static_cast<std::int32_t>(tick));
  *measure = {at.measure, at.beat, at.tick};
  return S_OK;
}

HRESULT TransportBarHost::MeasureToTick(const TransportBarMeasure* measure, DWORD* tick) {
  song::CVelmoDoc* doc = Song();
  if (!doc || !measure || !tick) return S_OK;
  *tick = static_cast<DWORD>(doc->MeasureToTick({measure->measure, measure->beat, measure->tick}));
  return S_OK;
}

// The division drops the fraction: 15,009,999 units give 1500 ms. Converting back starts from
// 15,000,000, so a round trip can land on an earlier tick.
HRESULT TransportBarHost::TickToMilliseconds(DWORD tick, LONGLONG* milliseconds) {
  song::CVelmoDoc* doc = Song();
  if (doc && milliseconds)
    *milliseconds = doc->TickToRefTime(static_cast<std::int32_t>(tick)) / kRefTimePerMillisecond;
  return S_OK;
}

HRESULT TransportBarHost::MillisecondsToTick(LONGLONG milliseconds, DWORD* tick) {
  song::CVelmoDoc* doc = Song();
  if (doc && tick)
    *tick = static_cast<DWORD>(doc->RefTimeToTick(milliseconds * kRefTimePerMillisecond));
  return S_OK;
}

HRESULT TransportBarHost::Reserved(DWORD, DWORD) { return S_OK; }

// Needs no song, so it answers even after Detach.
HRESULT TransportBarHost::GetTicksPerQuarter(DWORD* ticks) {
  if (ticks) *ticks = kTicksPerQuarter;
  return S_OK;
}

HRESULT TransportBarHost::GetPlayState(TransportBarPlayState* state) {
  song::CVelmoDoc* doc = Song();
  if (!doc || !state) return S_OK;
  const song::PlayerSettings& player = doc->Player();
  TransportBarPlayState out;
  out.playMode = player.sync.syncSource;
  // Click modes other than 1 are reported as 0.
  out.click = player.click.clickMode == 1 ? 1 : 0;
  out.transpose = player.transpose;
  *state = out;
  return S_OK;
}

// The result is set to 0 before the song and the lock are tried, so the caller has a defined value
// in both early returns. The lock is held while the end is computed.
HRESULT TransportBarHost::GetSongEnd(DWORD* tick) {
  song::CVelmoDoc* doc = Song();
  if (!tick) return S_OK;
  *tick = 0;
  if (!doc) return S_OK;
  CSongLockGuard guard(doc, 0);
  if (!guard.IsLocked()) return E_FAIL;
  *tick = static_cast<DWORD>(doc->GetSongEndTick());
  return S_OK;
}

// Either pointer may be null when the caller wants only the other value.
HRESULT TransportBarHost::GetTempo(DWORD* tempo, DWORD* mode) {
  song::CVelmoDoc* doc = Song();
  if (!doc) return S_OK;
  if (tempo) *tempo = doc->GetTempo(false);
  if (mode) *mode = static_cast<DWORD>(doc->GetTempoSettings().mode);
  return S_OK;
}

HRESULT TransportBarHost::GetLoop(TransportBarLoop* loop) {
  song::CVelmoDoc* doc = Song();
  if (!doc || !loop) return S_OK;
  const song::LoopSettings& settings = doc->Player().loop;
  *loop = {settings.on, settings.start, settings.end};
  return S_OK;
}

HRESULT TransportBarHost::GetPosition(DWORD* tick) {
  song::CVelmoDoc* doc = Song();
  if (doc && tick) *tick = static_cast<DWORD>(doc->GetPlayPosition());
  return S_OK;
}

HRESULT TransportBarHost::GetRecordSettings(DWORD* words) {
  song::CVelmoDoc* doc = Song();
  if (!doc || !words) return S_OK;
  const song::RecordSettings& record = doc->Player().record;
  words[0] = record.mode;
  words[1] = record.type;
  // Punch positions are signed in the song and travel as unsigned words; -1 becomes 0xFFFFFFFF,
  // and SetRecordSettings casts it back to -1.
  words[2] = static_cast<DWORD>(record.punchIn);
  words[3] = static_cast<DWORD>(record.punchOut);
  return S_OK;
}

// Depends on the context alone, so a bar without a song can still be dragged.
HRESULT TransportBarHost::StartDrag(LONG x, LONG y) {
  if (m_context.startDrag) m_context.startDrag(x, y);
  return S_OK;
}

} // namespace app
