// The document's side of the devices: port indexes, attaching the device core, the player
// settings with their refusals while the transport runs, transposition, transport state,
// locate and pause.
#include "song/CVelmoDoc.h"
#include "song/CStopwatch.h"
#include "song/MidiPortIndex.h"

#include <chrono>
#include <thread>

namespace song {
namespace {

// NotifyWindow sends all its notices under this one number; the NotifyCode beside it tells the
// receiver which state to read again.
constexpr std::uint32_t kStateMessage = 1254;
enum NotifyCode : std::uint32_t {
  kNotifySync = 0,
  kNotifyClick = 1,
  kNotifyRecord = 2,
  kNotifyLoop = 3,
  kNotifyTempo = 4,
  kNotifyTranspose = 5,
  kNotifyTransportBits = 7,
};
// Orders for the transport threads, handed over by SignalTransportEvent. Signalling only asks: the
// transport bits change later, when a thread acts on the order.
enum TransportEvent : std::uint32_t {
  kEventStop = 1,
  kEventLocate = 3,
  kEventPlay = 4,
  kEventTimeCodePlay = 7,
  kEventResume = 8,
};
enum SyncSource : std::uint32_t { kSyncInternal = 0, kSyncTimeCode = 1, kSyncMidiClock = 2 };
// Splits the time code offset word in two: the low 29 bits belong to the song, the top three come
// from the application's settings. LoadSettingsFromApp joins them.
constexpr std::uint32_t kTimeCodeTimeBits = 0x1FFFFFFF;

core::CoreSyncSettings ToCore(const SyncSettings& s) {
  core::CoreSyncSettings c;
  c.syncSource = static_cast<LONG>(s.syncSource);
  c.syncInPort = static_cast<LONG>(s.inputPort);
  c.syncOutput = static_cast<LONG>(s.outputMode);
  c.syncOutPort = static_cast<LONG>(s.outputPort);
  c.offsetWord = s.timeCodeOffset;
  c.offsetSubFrames = static_cast<LONG>(s.subFrames);
  return c;
}

} // namespace

// ---- Port indexes ---------------------------------------------------------------------------

void CVelmoDoc::IndexOutputPorts() {
  // The index is built before the lock is taken, so readers wait only for the swap. The lock is
  // declared after the map and so is released before the old map is freed. Without an output list
  // an empty index is put in place.
  std::map<std::uint16_t, std::int32_t> index;
  if (m_midiOut) index = song::IndexOutputPorts(*m_midiOut);
  std::lock_guard<std::mutex> lock(m_portIndexLock);
  m_outputIndex.swap(index);
}

void CVelmoDoc::IndexInputPorts() {
  // Same scheme as for the outputs, but the key and value types are the other way round.
  std::map<std::int32_t, std::uint16_t> index;
  if (m_midiIn) index = song::IndexInputPorts(*m_midiIn);
  std::lock_guard<std::mutex> lock(m_portIndexLock);
  m_inputIndex.swap(index);
}

// The merge can change the song's port list, so the index has to be built again before anyone
// looks a port up.
void CVelmoDoc::MergeMidiOutputPorts() {
  if (!m_appMidiOut || !m_midiOut) return;
  m_midiOut->MergeFrom(*m_appMidiOut);
  IndexOutputPorts();
}

void CVelmoDoc::MergeMidiInputPorts() {
  if (!m_appMidiIn || !m_midiIn) return;
  m_midiIn->MergeFrom(*m_appMidiIn);
  IndexInputPorts();
}

// Gives 0 when either list is missing, the same value MapAppOutputPort uses for a number it cannot
// map.
std::uint16_t CVelmoDoc::FindOutputPortForAppPort(std::uint16_t appPort) const {
  return m_appMidiOut && m_midiOut ? FindSongPortForAppPort(*m_appMidiOut, *m_midiOut, appPort)
                                   : 0;
}

std::uint16_t CVelmoDoc::FindInputPortForAppPort(std::uint16_t appPort) const {
  return m_appMidiIn && m_midiIn ? FindSongPortForAppPort(*m_appMidiIn, *m_midiIn, appPort) : 0;
}

// The range test comes before the cast because the cast would fold large numbers onto real ports:
// 0x10001 would turn into port 1. Such numbers give 0 instead.
std::uint16_t CVelmoDoc::MapAppOutputPort(std::uint32_t appPort) const {
  return appPort > 0xFFFF ? 0 : FindOutputPortForAppPort(static_cast<std::uint16_t>(appPort));
}

std::uint16_t CVelmoDoc::MapAppInputPort(std::uint32_t appPort) const {
  return appPort > 0xFFFF ? 0 : FindInputPortForAppPort(static_cast<std::uint16_t>(appPort));
}

// ---- Core -----------------------------------------------------------------------------------

bool CVelmoDoc::NotifyWindow(std::uint32_t code, std::intptr_t lParam) {
  return m_hasNotifyWindow && m_services->PostNotify(kStateMessage, code, lParam);
}

// Closes down the old core if there is one, then brings the new one up from the stored settings.
// Passing null only detaches. The setters further down are called with the song's own values, to
// push them into the new core and tell the window and listeners.
void CVelmoDoc::AttachCore(ICoreMain* core) {
  if (m_core) {
    // Has to come before the transport threads are stopped, since they are what clears the bits
    // this call waits for.
    StopAndWait();
    m_hasNotifyWindow = false;
    if (m_threadsRunning) m_services->StopTransportThreads();
    m_threadsRunning = false;
    ReleaseAudioEngine();
    m_core->StopClock();
    const core::CoreSyncSettings sync = ToCore(m_player.sync);
    m_core->SetSyncSettings(&sync);
  }
  // Set before the rest of the start-up because SetTranspose, Locate and ApplyClickSettings all
  // test m_core and would skip the new core otherwise.
  m_core = core;
  if (!core) return;
  m_hasNotifyWindow = true;
  // Runs before the sync record is built below, as it replaces most of m_player.sync.
  LoadSettingsFromApp();
  PublishInputSettings();
  const core::CoreSyncSettings sync = ToCore(m_player.sync);
  core->SetSyncSettings(&sync);
  core->SetAudioClockSync(0);
  m_services->StartTransportThreads();
  m_threadsRunning = true;
  StartAudioEngine();
  core->StartClock(4, 1);
  NotifyWindow(kNotifyTempo);
  NotifyWindow(kNotifyRecord);
  SetLoop(m_player.loop.on, m_player.loop.start, m_player.loop.end);
  ApplyClickSettings();
  if (m_currentTrack) SetCurrentTrack(m_currentTrack);
  SetTranspose(m_player.transpose);
  Locate(m_player.position);
  NotifyWindow(kNotifySync);
  Broadcast(MPMSG_CORE_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
}

// Takes over the application's settings but keeps what belongs to the song: the time part of the
// time code offset, its subframes and the click mode. Port numbers are translated from the
// application's list to the song's. With no application settings the song's stay untouched.
void CVelmoDoc::LoadSettingsFromApp() {
  const PlayerSettings* app = m_services->AppPlayerSettings();
  if (!app) return;
  m_player.thru = app->thru;
  m_player.thru.words[2] = MapAppOutputPort(app->thru.words[2]);
  m_player.filters = app->filters;
  m_player.sysEx = app->sysEx;
  m_runtime->Output().SetSysExChunkSize(m_player.sysEx.words[1]);
  const SyncSettings own = m_player.sync;
  m_player.sync = app->sync;
  // With an own offset of 0x01020304 and an application word of 0x6A000000 the result is
  // 0x61020304: the song's low 29 bits under the application's top three.
  m_player.sync.timeCodeOffset =
      (own.timeCodeOffset & kTimeCodeTimeBits) | (app->sync.timeCodeOffset & ~kTimeCodeTimeBits);
  m_player.sync.subFrames = own.subFrames;
  const std::uint32_t clickMode = m_player.click.clickMode;
  m_player.click = app->click;
  m_player.click.clickMode = clickMode;
  m_player.click.outputPort = MapAppOutputPort(app->click.outputPort);
  m_player.record = app->record;
  m_player.stepRecord = app->stepRecord;
  m_player.remote = app->remote;
  m_player.remote.inputPort = MapAppInputPort(app->remote.inputPort);
  m_player.audioMode = app->audioMode;
  m_player.audioModeWord = app->audioModeWord;
  // A zero size or count is refused inside, and the song then keeps its earlier buffering; the
  // same holds for a zero sample rate on the next line.
  SetAudioBufferSettings(app->audioBuffering);
  SetSampleRate(app->sampleRate);
  m_player.midiToAudioDelay = app->midiToAudioDelay;
  PublishInputSettings();
}

// ---- Setters --------------------------------------------------------------------------------

bool CVelmoDoc::SetThruSettings(const ThruSettings& thru) {
  if (!CheckTransportIdle(kPlaying, kStrBusy)) return false;
  // Stored as given, whereas LoadSettingsFromApp first translates word 2 with MapAppOutputPort.
  m_player.thru = thru;
  PublishInputSettings();
  Broadcast(MPMSG_THRU_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
  return true;
}

bool CVelmoDoc::SetMidiFilters(const MidiFilterSettings& filters) {
  if (!CheckTransportIdle(kPlaying, kStrBusy)) return false;
  m_player.filters = filters;
  PublishInputSettings();
  if (m_currentTrack) SetCurrentTrack(m_currentTrack);  // re-applies the filters
  return true;
}

bool CVelmoDoc::SetSysExSettings(const SysExSettings& sysEx) {
  if (!CheckTransportIdle(kPlaying, kStrBusy)) return false;
  m_player.sysEx = sysEx;
  m_runtime->Output().SetSysExChunkSize(sysEx.words[1]);
  return true;
}

bool CVelmoDoc::SetSyncSettings(const SyncSettings& sync) {
  if (!CheckTransportIdle(kPlaying, kStrBusy) || !m_core) return false;
  const core::CoreSyncSettings record = ToCore(sync);
  // The core is asked first, so when it refuses, m_player.sync still matches what the core runs
  // with.
  if (FAILED(m_core->SetSyncSettings(&record))) return false;
  m_player.sync = sync;
  PublishInputSettings();
  NotifyWindow(kNotifySync);
  return true;
}

// Works on a copy of the sync settings, so a refusal by SetSyncSettings leaves the old source in
// force.
bool CVelmoDoc::SetPlayMode(std::uint32_t mode) {
  SyncSettings sync = m_player.sync;
  sync.syncSource = mode;
  return SetSyncSettings(sync);
}

void CVelmoDoc::ApplyClickSettings() {
  // Core track 0 gets state 2 only for click mode 0 and state 0 for other modes. The click bit
  // sent below follows another test: GetTransportStateBits sets it for mode 1 alone.
  if (m_core) m_core->SetTrackState(0, m_player.click.clickMode == 0 ? 2 : 0);
  ApplyEngineMonitorLevel();
  SendTrackMixStates();
  NotifyWindow(kNotifyClick);
  NotifyWindow(kNotifyTransportBits, GetTransportStateBits(TransportBits()));
}

// Unlike SetClickSettings this has no idle check, so the click can be switched while the song
// plays.
void CVelmoDoc::SetClickMode(std::uint32_t mode) {
  m_player.click.clickMode = mode;
  ApplyClickSettings();
}

bool CVelmoDoc::SetClickSettings(const ClickSettings& click) {
  if (!CheckTransportIdle(kPlaying, kStrBusy)) return false;
  m_player.click = click;
  ApplyClickSettings();
  return true;
}

bool CVelmoDoc::SetRecordSettings(const RecordSettings& record) {
  if (!CheckTransportIdle(kPlaying | kRecording, kStrBusy)) return false;
  m_player.record = record;
  NotifyWindow(kNotifyRecord);
  return true;
}

// The step settings are stored only if the record settings were accepted, so the two change
// together or not at all.
bool CVelmoDoc::SetRecordSettingsEx(const RecordSettings& record, const StepRecordSettings& step) {
  if (!SetRecordSettings(record)) return false;
  m_player.stepRecord = step;
  return true;
}

void CVelmoDoc::SetLoop(std::int32_t on, std::int32_t start, std::int32_t end) {
  m_player.loop = {on, start, end};
  NotifyWindow(kNotifyLoop);
  NotifyWindow(kNotifyTransportBits, GetTransportStateBits(TransportBits()));
}

// Copied field by field because the port arrives as an application port and has to be translated
// to the song's.
void CVelmoDoc::SetRemoteControlSettings(const RemoteControlSettings& remote) {
  m_player.remote.on = remote.on;
  m_player.remote.channel = remote.channel;
  m_player.remote.inputPort = MapAppInputPort(remote.inputPort);
  m_player.remote.assignments = remote.assignments;
  PublishInputSettings();
}

bool CVelmoDoc::SetSampleRate(std::uint32_t hz) {
  if (hz == 0) return false;
  m_player.sampleRate = hz;
  return true;
}

bool CVelmoDoc::SetAudioBitDepth(std::uint32_t format) {
  m_player.audioBitDepth = format;
  return true;
}

bool CVelmoDoc::SetAudioBufferSettings(const AudioBufferSettings& buffering) {
  if (buffering.bufferSize == 0 || buffering.bufferCount == 0) return false;
  m_player.audioBuffering = buffering;
  ApplyEngineBlockFormat();
  return true;
}

// Counts engine blocks per buffer and in all buffers. A buffer size of 4096 with blocks of 512 and
// 4 buffers gives count 8 and total 32. The defaults 32 and 64 stand when the block size is 0, the
// buffer is smaller than a block or there are fewer than two buffers.
void CVelmoDoc::GetAudioBufferSizes(std::uint32_t& count, std::uint32_t& total) const {
  count = 32;
  total = 64;
  const AudioBufferSettings& b = m_player.audioBuffering;
  const std::uint32_t block = m_player.audioBlockSize;
  if (block > 0 && b.bufferSize >= block && b.bufferCount > 1) {
    count = b.bufferSize / block;
    total = count * b.bufferCount;
  }
}

bool CVelmoDoc::SetTranspose(std::int32_t semitones) {
  std::int32_t value = semitones;
  // Values beyond three octaves are moved by whole octaves, so the key stays the same. -40 gets
  // one octave and becomes -28; 50 becomes 25 + 25 % 12 = 26. Results land in -36 to -25 or 25 to
  // 36.
  if (value < -36) value += 12 * ((-25 - value) / 12);
  if (value > 36) value = 25 + (value - 25) % 12;
  {
    // The inner block ends the lock before the engine, the window and the listeners are called.
    // The value is stored only after the core has accepted it.
    std::lock_guard<std::recursive_mutex> section(m_coreSection);
    if (!m_core || FAILED(m_core->SetMasterTranspose(value))) return false;
    m_player.transpose = value;
    SetMasterTranspose(value);
  }
  // Notes the instruments hold sound at the new transposition.
  if (m_audioEngine) m_audioEngine->RefreshSequencerPorts();
  NotifyWindow(kNotifyTranspose);
  Broadcast(MPMSG_TRANSPOSE_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
  return true;
}

// ---- Transport ------------------------------------------------------------------------------

std::uint32_t CVelmoDoc::GetTransportStateBits(std::uint32_t bits) const {
  bits &= ~0x30u;
  if (m_player.loop.on) bits |= 0x10;
  if (m_player.click.clickMode == 1) bits |= 0x20;
  return bits;
}

// Returns the matching filter bit, not 1: status 0xB5 with bit 0x08 set gives 8. Data bytes, 0xFF
// and system messages other than 0xF0 and 0xF7 are not filtered.
std::uint32_t CVelmoDoc::IsEventFiltered(std::uint32_t status, std::uint32_t bits) {
  const std::uint32_t s = status & 0xFF;
  if (s < 0x80 || s == 0xFF) return 0;
  if (s == 0xF0 || s == 0xF7) return bits & 0x80;
  switch (s & 0xF0) {
    case 0x80:
    case 0x90: return bits & 0x01;
    case 0xA0: return bits & 0x04;
    case 0xB0: return bits & 0x08;
    case 0xC0: return bits & 0x10;
    case 0xD0: return bits & 0x20;
    case 0xE0: return bits & 0x40;
    default: return 0;
  }
}

// A result of 0 can mean the start of the song, no core or a failed query.
std::int32_t CVelmoDoc::GetPlayPosition() const {
  core::CorePosition position;
  if (!m_core || FAILED(m_core->GetPosition(&position))) return 0;
  return position.ticks;
}

// Takes the wanted state and acts only on bits that differ from the current one. Recording is
// handled first, so the recorder is running before play is asked for, and a failed recorder start
// also cancels the play request.
bool CVelmoDoc::SetTransportState(std::uint32_t bits) {
  const std::uint32_t current = TransportBits();
  if ((bits & kRecording) && !(current & kRecording)) {
    if (!StartRecorder()) {
      // The bars pressed their Record button as it was clicked: they are told the song's
      // state, which did not change.
      NotifyWindow(kNotifyTransportBits, GetTransportStateBits(current));
      return false;
    }
    SetTransportBits(TransportBits() | kRecording);
    NotifyWindow(kNotifyTransportBits, GetTransportStateBits(TransportBits()));
  } else if (!(bits & kRecording) && (current & kRecording)) {
    StopRecorder();
    SetTransportBits(TransportBits() & ~kRecording);
    NotifyWindow(kNotifyTransportBits, GetTransportStateBits(TransportBits()));
  }
  if ((bits & kPlaying) && !(current & kPlaying)) {
    switch (m_player.sync.syncSource) {
      case kSyncInternal: m_services->SignalTransportEvent(kEventPlay); break;
      case kSyncTimeCode: m_services->SignalTransportEvent(kEventTimeCodePlay); break;
      case kSyncMidiClock: {
        const std::int32_t position = GetPlayPosition();
        // Both positions are set before the events that make use of them are signalled.
        m_services->SetLocatePosition(position);
        m_services->SetResumePosition(position);
        m_services->SignalTransportEvent(kEventLocate);
        m_services->SignalTransportEvent(kEventResume);
        break;
      }
      default: break;
    }
  } else if (!(bits & kPlaying) && (current & kPlaying)) {
    m_services->SignalTransportEvent(kEventStop);
  }
  return true;
}

// Blocks the caller until the transport has stopped, so it must not run on the transport thread it
// waits for.
void CVelmoDoc::StopAndWait() {
  SilenceOutputPort(m_currentPort);
  // A play not started yet (a locate while playing queues stop, locate and play) would start
  // the song again after the stop: it is taken back first.
  m_services->CancelTransportEvent(kEventPlay);
  SetTransportState(0);
  // Only a running transport thread clears the bits; without one there is nothing to wait for.
  if (!m_threadsRunning) return;
  // A play queued behind the stop (a locate while playing queues stop, locate and play) starts
  // the song again after the stop has run: each time the song is found playing, the stop is
  // asked for again, so the wait ends with the transport stopped.
  while (const std::uint32_t bits = TransportBits() & (kPlaying | kRecording)) {
    // Keeps the playing bit in the request, so this call ends only the recording; the next line
    // asks for the stop.
    if (bits & kRecording) SetTransportState(bits & ~kRecording);
    if (TransportBits() & kPlaying) m_services->SignalTransportEvent(kEventStop);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Stopped, the song is moved at once through LocateTo. Playing, it is stopped, moved and restarted
// by queued events, so a result of 1 means asked for, not yet done.
int CVelmoDoc::Locate(std::int32_t tick) {
  if (!m_core) return 0;
  const std::uint32_t bits = TransportBits();
  // In record mode 0 a locate ends the recording while the song plays on.
  if (m_player.record.mode == 0 && (bits & kPlaying) && (bits & kRecording))
    SetTransportState(bits & ~kRecording);
  if (!(TransportBits() & kPlaying)) return m_services->LocateTo(tick, 1);
  m_services->SignalTransportEvent(kEventStop);
  m_services->SetLocatePosition(tick);
  m_services->SignalTransportEvent(kEventLocate);
  // Internal sync restarts with play and MIDI clock with resume at the new tick; with time code no
  // restart is queued here.
  if (m_player.sync.syncSource == kSyncInternal) {
    m_services->SignalTransportEvent(kEventPlay);
  } else if (m_player.sync.syncSource == kSyncMidiClock) {
    m_services->SetResumePosition(tick);
    m_services->SignalTransportEvent(kEventResume);
  }
  return 1;
}

int CVelmoDoc::Pause(bool on) {
  if (!(TransportBits() & kPlaying)) return 0;
  CStopwatch stopwatch("Pause");
  // Acts only on a real change. A second pause in a row would otherwise read the holding tempo
  // back as m_pausedTempo, and resuming would leave the clock standing.
  if (on != m_paused && m_core) {
    if (on) {
      m_core->GetTempo(&m_pausedTempo);
      m_core->SetTempo(static_cast<LONG>(0xFFFFFFFFu));  // holds the clock where it stands
    } else {
      m_core->SetTempo(m_pausedTempo);
    }
  }
  m_paused = on;
  return 1;
}

} // namespace song
