// Parameters of the transport and playback: loop, position, transport word, play tempo,
// transposition, tempo and click modes, pause, restart, the setup word, record settings and
// the clients' time context.
#include "platform/sys/MessageBox.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/access/AudioTransposeNotice.h"
#include "pluginhost/access/ParameterTable.h"
#include "pluginhost/access/ParameterValue.h"
#include "song/CVelmoDoc.h"

#include <chrono>
#include <thread>

namespace pluginhost::access {

namespace {

using song::CVelmoDoc;

constexpr auto kPollStep = std::chrono::milliseconds(10);
// With the 10 ms step this bounds the wait at about one second; sleeps may run longer than asked.
constexpr int kTransportPolls = 101;
constexpr int kRestartPolls = 100;

// Drops the high half without a range check, so 0x100000005 becomes 5.
std::int32_t Low32(LONGLONG value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

void Broadcast(CVelmoDoc& doc, const GUID& type, DWORD value = 0) {
  tagMPMSG message = InitMPMsg();
  message.guidType = type;
  message.dwValue = value;
  doc.BroadcastMessage(message);
}

/// Waits in 10 ms steps, at most `polls` times, until `done` holds.
template <class Done>
void Poll(int polls, Done done) {
  // The condition is tested before each sleep, so one that already holds costs no wait. Running
  // out of polls is not reported; callers carry on either way.
  for (int i = 0; i < polls && !done(); ++i) std::this_thread::sleep_for(kPollStep);
}

/// A time of `format` as ticks; false for samples.
bool ToTicks(const CVelmoDoc& doc, LONGLONG time, DWORD format, std::int32_t& tick) {
  // Any format other than samples and reference time is taken as ticks, cut to 32 bits.
  if (format == MPTIME_SAMPLES) return false;
  tick = format == MPTIME_REFERENCE ? doc.RefTimeToTick(time) : Low32(time);
  return true;
}

// Both loop setters share this layout: start at byte 0, end at 8, time format at 16. Both times
// are converted before the song is touched, so a refused format leaves the loop as it was.
HRESULT SetLoopTo(ParameterCall& call, bool switchOn) {
  const DWORD format = ReadField<DWORD>(call.value, 16);
  std::int32_t start = 0;
  std::int32_t end = 0;
  if (!ToTicks(*call.doc, ReadField<LONGLONG>(call.value, 0), format, start) ||
      !ToTicks(*call.doc, ReadField<LONGLONG>(call.value, 8), format, end))
    return E_FAIL;
  // An empty or reversed range is no error: 960 to 480 is stored as 960 to 960 with the loop off.
  const bool ordered = start < end;
  if (!ordered) end = start;
  call.doc->SetLoop(switchOn && ordered ? 1 : 0, start, end);
  return S_OK;
}

// Playback must have stopped before the new start is requested, hence the waiting stop.
void Restart(CVelmoDoc& doc) {
  doc.StopAndWait();
  doc.SetTransportState(song::kPlaying);
}

} // namespace

// The answer is in ticks whatever format the client left in the record, and byte 16 says so.
HRESULT GetLoop(ParameterCall& call) {
  const song::LoopSettings& loop = call.doc->Player().loop;
  WriteField<LONGLONG>(call.value, 0, loop.start);
  WriteField<LONGLONG>(call.value, 8, loop.end);
  WriteField<DWORD>(call.value, 16, MPTIME_MUSIC);
  WriteField<DWORD>(call.value, 20, 0);
  return S_OK;
}

HRESULT SetLoop(ParameterCall& call) { return SetLoopTo(call, true); }

// Stores the range with the loop switched off, even if it was on before.
HRESULT SetLoopRange(ParameterCall& call) { return SetLoopTo(call, false); }

// The value is both input and output: the client puts the wanted format at byte 8 and finds the
// time at byte 0.
HRESULT GetPosition(ParameterCall& call) {
  const DWORD format = ReadField<DWORD>(call.value, 8);
  if (format == MPTIME_SAMPLES) return E_FAIL;
  const std::int32_t tick = call.doc->GetPlayPosition();
  WriteField<LONGLONG>(call.value, 0,
                       format == MPTIME_REFERENCE ? call.doc->TickToRefTime(tick) : tick);
  return S_OK;
}

HRESULT SetPosition(ParameterCall& call) {
  std::int32_t tick = 0;
  if (!ToTicks(*call.doc, ReadField<LONGLONG>(call.value, 0), ReadField<DWORD>(call.value, 8),
               tick))
    return E_FAIL;
  call.doc->Locate(tick);
  return S_OK;
}

HRESULT GetTransport(ParameterCall& call) {
  WriteField<DWORD>(call.value, 0, call.doc->GetTransportStateBits(call.doc->TransportBits() & 0x3));
  return S_OK;
}

// One word carries several requests: 0x10 loop, 0x20 click, 0x4 next measure, 0x8 back a measure,
// and 0x1 the play state waited for at the end. Loop, click and position are settled before the
// state changes, so playback starts with them in place.
HRESULT SetTransport(ParameterCall& call) {
  CVelmoDoc& doc = *call.doc;
  const DWORD word = ReadField<DWORD>(call.value, 0);
  // This is a copy, so switching the loop below reuses the range read here.
  const song::LoopSettings loop = doc.Player().loop;
  if ((word & 0x10) && !loop.on) doc.SetLoop(1, loop.start, loop.end);
  if (!(word & 0x10) && loop.on) doc.SetLoop(0, loop.start, loop.end);
  // Only modes 0 and 1 are toggled; any other click mode survives whether bit 0x20 is set or
  // clear.
  const std::uint32_t click = doc.Player().click.clickMode;
  if ((word & 0x20) && click == 0) doc.SetClickMode(1);
  if (!(word & 0x20) && click == 1) doc.SetClickMode(0);
  if (word & 0x4) {
    // From anywhere in measure 5 this goes to the start of measure 6; a measure of -1 goes to
    // measure 1.
    const song::MusicalPosition at = doc.TickToMeasure(doc.GetPlayPosition());
    doc.Locate(doc.MeasureToTick({at.measure == -1 ? 1 : at.measure + 1, 1, 0}));
  }
  if (word & 0x8) {
    const std::int32_t position = doc.GetPlayPosition();
    if (position > 0) {
      const song::MusicalPosition at = doc.TickToMeasure(position);
      // From the middle of measure 5 this returns to the start of 5; from exactly that start it
      // goes to measure 4. Position 0 has nothing before it and is skipped above.
      std::int32_t start = doc.MeasureToTick({at.measure, 1, 0});
      if (start == position) start = doc.MeasureToTick({at.measure - 1, 1, 0});
      doc.Locate(start);
    }
  }
  doc.SetTransportState(word);
  // Waits for the play bit to match the request, but returns S_OK even if it never does.
  Poll(kTransportPolls, [&] { return (doc.TransportBits() & 0x1) == (word & 0x1); });
  return S_OK;
}

HRESULT GetPlayTempo(ParameterCall& call) {
  // The tempo comes from the song, while the second word is just the one kept from the last
  // SetPlayTempo that was not refused.
  WriteField<DWORD>(call.value, 0, call.doc->GetTempo(true));
  WriteField<DWORD>(call.value, 4, call.kept.tempoCompanion);
  return S_OK;
}

HRESULT SetPlayTempo(ParameterCall& call) {
  CVelmoDoc& doc = *call.doc;
  const DWORD percent = ReadField<DWORD>(call.value, 0);
  const DWORD current = doc.GetTempo(true);
  // Setting the tempo already in force is let through, since recorded audio needs no change then.
  // On a refusal the broadcast still goes out, and clients that read the tempo again find the old
  // value.
  if (percent != current && doc.HasUserAudioTrack(true, false)) {
    sys::MessageBox(0, "You cannot change the tempo of user recorded audio", "Tunelark",
                    sys::MB_OK);
    Broadcast(doc, MPMSG_PLAY_TEMPO_CHANGED);
    return E_FAIL;
  }
  doc.SetTempoMode(song::TempoMode::Scaled);
  doc.SetTempo(percent, true);
  call.kept.tempoCompanion = ReadField<DWORD>(call.value, 4);
  Broadcast(doc, MPMSG_PLAY_TEMPO_CHANGED);
  // An unchanged tempo needs no stretching, and zero would be a division by zero in the ratio
  // below.
  if (percent == current || percent == 0) return S_OK;
  bool changed = false;
  // The ratio is old over new: going from 100 to 50 gives 2.0, so the audio lasts twice as long.
  doc.StretchUserAudio(static_cast<double>(current) / percent, &changed);
  // Playback restarts only if audio was really changed while playing. The stop is polled first so
  // that the start does not overtake it.
  if (changed && (doc.TransportBits() & song::kPlaying)) {
    doc.SetTransportState(doc.TransportBits() & ~song::kPlaying);
    Poll(kRestartPolls, [&] { return !(doc.TransportBits() & song::kPlaying); });
    doc.SetTransportState(song::kPlaying);
  }
  return S_OK;
}

HRESULT GetTranspose(ParameterCall& call) {
  WriteField<std::int32_t>(call.value, 0, call.kept.transpose);
  return S_OK;
}

HRESULT SetTranspose(ParameterCall& call) {
  // Kept before the song is tested, so the value is remembered without one. GetTranspose answers
  // this requested value, not the one the song holds.
  call.kept.transpose = ReadField<std::int32_t>(call.value, 0);
  if (!call.doc) return S_OK;
  // Comparing the song's own value before and after means that a request which changes nothing
  // there announces nothing.
  const std::int32_t before = call.doc->Player().transpose;
  call.doc->SetTranspose(call.kept.transpose);
  const std::int32_t after = call.doc->Player().transpose;
  // Audio clips do not follow a transposition: the plug-ins that play audio are told.
  if (after != before && call.doc->HasUserAudioTrack(false, false)) AnnounceAudioTranspose(call, after);
  return S_OK;
}

HRESULT GetTempoMode(ParameterCall& call) {
  WriteField<DWORD>(call.value, 0, static_cast<DWORD>(call.doc->GetTempoSettings().mode));
  return S_OK;
}

HRESULT SetTempoMode(ParameterCall& call) {
  const DWORD mode = ReadField<DWORD>(call.value, 0);
  // The comparison is unsigned, so -1 is refused as well. It relies on Fixed being the highest
  // mode.
  if (mode > static_cast<DWORD>(song::TempoMode::Fixed)) return E_INVALIDARG;
  call.doc->SetTempoMode(static_cast<song::TempoMode>(mode));
  return S_OK;
}

HRESULT GetClickMode(ParameterCall& call) {
  WriteField<DWORD>(call.value, 0, call.doc->Player().click.clickMode);
  return S_OK;
}

HRESULT SetClickMode(ParameterCall& call) {
  call.doc->SetClickMode(ReadField<DWORD>(call.value, 0));
  return S_OK;
}

HRESULT GetPause(ParameterCall& call) {
  WriteField<DWORD>(call.value, 0, call.doc->IsPaused() ? 1 : 0);
  return S_OK;
}

HRESULT SetPause(ParameterCall& call) {
  return call.doc->Pause(ReadField<DWORD>(call.value, 0) != 0) ? S_OK : E_FAIL;
}

HRESULT SetRestart(ParameterCall& call) {
  // When nothing is playing this does nothing and still succeeds; it never starts a stopped song.
  if (call.doc->TransportBits() & song::kPlaying) Restart(*call.doc);
  return S_OK;
}

// The value is never read, which is why its table row accepts any size.
HRESULT SetDisableAutoStop(ParameterCall& call) {
  call.doc->Services().DisableAutoStop();
  return S_OK;
}

HRESULT GetSendSetup(ParameterCall& call) {
  WriteField<DWORD>(call.value, 0, call.kept.setupWord);
  return S_OK;
}

HRESULT SetSendSetup(ParameterCall& call) {
  call.kept.setupWord = ReadField<DWORD>(call.value, 0);
  if (!call.doc) return S_OK;
  CVelmoDoc& doc = *call.doc;
  // The difference is the length of measure 1 in ticks: if measure 2 starts at 1920 and measure 1
  // at 0, events are chased to tick 1920.
  const std::int32_t tick = doc.MeasureToTick({2, 1, 0}) - doc.MeasureToTick({1, 1, 0});
  doc.ChaseEvents(tick, true, false, nullptr, true);
  Broadcast(doc, MPMSG_SETUP_SENT);
  return S_OK;
}

HRESULT GetRecordSettings(ParameterCall& call) {
  const song::RecordSettings& record = call.doc->Player().record;
  // Translates the song's type to the client's by swapping 0 and 1 and keeping 2. The check below
  // must precede the lookup, as the table has three entries.
  static constexpr DWORD kContractType[] = {1, 0, 2};
  if (record.type > 2) return E_FAIL;
  WriteField<DWORD>(call.value, 0, kContractType[record.type]);
  WriteField<DWORD>(call.value, 4, 0);
  WriteField<LONGLONG>(call.value, 8, record.punchIn);
  WriteField<LONGLONG>(call.value, 16, record.punchOut);
  return S_OK;
}

HRESULT SetRecordSettings(ParameterCall& call) {
  CVelmoDoc& doc = *call.doc;
  const DWORD type = ReadField<DWORD>(call.value, 0);
  if (type > 2) return E_FAIL;
  // Starts from the song's current settings so that fields not set here keep their values.
  song::RecordSettings record = doc.Player().record;
  record.mode = 0;
  record.punchIn = 0;
  // Types 0 and 1 get the whole song as their range; only type 2 replaces it with the client's
  // punch times.
  record.punchOut = doc.GetSongEndTick();
  static constexpr std::uint32_t kSongType[] = {1, 0, 2};
  record.type = kSongType[type];
  if (type == 2) {
    record.punchIn = Low32(ReadField<LONGLONG>(call.value, 8));
    record.punchOut = Low32(ReadField<LONGLONG>(call.value, 16));
  }
  doc.SetRecordSettings(record);
  // The notice carries the client's numbering, not the song's: type 0 is stored as 1 but announced
  // as 0.
  Broadcast(doc, MPMSG_RECORD_SETTINGS_CHANGED, type);
  return S_OK;
}

HRESULT GetTimeContextOn(ParameterCall& call) {
  // Only a first word of exactly 1 reads as on; any other value answers 0.
  WriteField<DWORD>(call.value, 0, call.doc->Player().thru.words[0] == 1 ? 1 : 0);
  return S_OK;
}

HRESULT SetTimeContextOn(ParameterCall& call) {
  TimeContextWords& copy = GetPluginApplication().TimeContextCopy();
  // Working from the application's copy preserves the third word, while the second is always set
  // to all ones. The copy is updated without a song too, so the switch is remembered.
  TimeContextWords record = copy;
  record[0] = ReadField<DWORD>(call.value, 0) ? 1 : 0;
  record[1] = 0xFFFFFFFFu;
  if (call.doc) {
    song::ThruSettings thru;
    std::copy(record.begin(), record.end(), thru.words);
    call.doc->SetThruSettings(thru);
  }
  copy = record;
  return S_OK;
}

HRESULT GetTimeContext(ParameterCall& call) {
  for (int i = 0; i < 3; ++i) WriteField<DWORD>(call.value, 4 * i, call.doc->Player().thru.words[i]);
  return S_OK;
}

HRESULT SetTimeContext(ParameterCall& call) {
  song::ThruSettings thru;
  for (int i = 0; i < 3; ++i) thru.words[i] = ReadField<DWORD>(call.value, 4 * i);
  // The application's copy follows only after the song has accepted the words, so a refusal leaves
  // it unchanged.
  if (!call.doc->SetThruSettings(thru)) return E_FAIL;
  std::copy(std::begin(thru.words), std::end(thru.words),
            GetPluginApplication().TimeContextCopy().begin());
  return S_OK;
}

} // namespace pluginhost::access
