// The document's audio engine: starting and releasing it with the audio settings, its queries,
// the wave recording of the master output, and the engine's device reports.
#include "song/CVelmoDoc.h"

#include "song/PositionHandles.h"

#include <atomic>
#include <memory>
#include <new>

namespace song {

namespace {

// Builds, runs and releases the document's single audio engine, which comes from a factory shared
// by all documents. EnableEngine is the guarded way in: StartAudioEngine brings the engine up step
// by step, and when a step fails EnableEngine releases what was built. The player settings decide
// whether the engine streams, and SetAudioMode stores a new mode only once the engine has followed
// it. Queries, wave recording and mixdown pass through to the engine and have a fixed answer when
// there is none. The document also keeps its own copies of the application's audio port maps and
// merges later changes into them.
std::atomic<IAudioEngineFactory*> g_engineFactory{nullptr};

constexpr std::uint32_t kRingBlocks = 64;
constexpr std::uint32_t kEngineMixdownBit = 0x4;
// Reported when wave recording is asked for, or an armed audio track is found, while audio is
// switched off.
constexpr std::uint32_t kAudioDisabledCode = 4096;
constexpr std::uint32_t kMsgRecordInput = 1255;
constexpr std::uint32_t kNoticeCode = 5;
// {F021C163-59BE-11D5-9162-00E0297591A6}
constexpr GUID kWaveRecordingMessage = {0xF021C163, 0x59BE, 0x11D5, {0x91, 0x62, 0x00, 0xE0, 0x29, 0x75, 0x91, 0xA6}};
// {F021C160-59BE-11D5-9162-00E0297591A6}
constexpr GUID kAudioPortMessage = {0xF021C160, 0x59BE, 0x11D5, {0x91, 0x62, 0x00, 0xE0, 0x29, 0x75, 0x91, 0xA6}};

/// A new map, a copy of `app` when given; null when memory runs out.
std::unique_ptr<CAudioPortMap> CopyOfAppMap(const CAudioPortMap* app) {
  // Without `app` the result is a new map rather than null, so callers can read null as a failed
  // allocation and nothing else.
  try {
    auto map = std::make_unique<CAudioPortMap>();
    if (app) map->CopyFrom(*app);
    return map;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

} // namespace

// Hands back the former factory, so a caller can put it back later. An engine that already exists
// is kept, because StartAudioEngine asks the factory only when there is no engine.
IAudioEngineFactory* SetAudioEngineFactory(IAudioEngineFactory* factory) { return g_engineFactory.exchange(factory); }
IAudioEngineFactory* GetAudioEngineFactory() { return g_engineFactory.load(); }

void CVelmoDoc::ApplyEngineMonitorLevel() {
  if (!m_audioEngine) return;
  // The switch and the level are passed separately: with the switch on but clickMode other than 1,
  // the engine gets true and level 0.
  const ClickSettings& click = m_player.click;
  m_audioEngine->SetMonitorLevel(click.monitorSwitch != 0, click.clickMode == 1 ? click.monitorLevel : 0);
}

void CVelmoDoc::ApplyEngineBlockFormat() {
  if (!m_audioEngine) return;
  std::uint32_t count = 0, total = 0;
  GetAudioBufferSizes(count, total);
  m_audioEngine->SetBlockFormat(count, total, static_cast<int>(m_player.audioBuffering.conversion));
}

// Returns true at once when an engine exists. A failure after Create leaves the half-started
// engine in m_audioEngine, and EnableEngine relies on ReleaseAudioEngine to take it down.
bool CVelmoDoc::StartAudioEngine() {
  if (m_audioEngine) return true;
  IAudioEngineFactory* factory = g_engineFactory.load();
  if (!factory) return false;
  m_audioEngine = factory->Create(*this, m_player.sampleRate, kRingBlocks);
  if (!m_audioEngine) return false;
  SetLiveAudioEngine(m_audioEngine.get());
  ApplyEngineMonitorLevel();
  if (!m_audioEngine->ConnectCore(m_core) || !m_audioEngine->OpenDevice()) return false;
  // The block size is read only after OpenDevice has succeeded, and it is stored in the player
  // settings before the block format is worked out.
  m_player.audioBlockSize = m_audioEngine->BlockSize();
  ApplyEngineBlockFormat();
  if (!m_audioEngine->ConnectMixer()) return false;
  const std::uint32_t mode = m_player.audioMode;
  // Audio that is off or suspended still counts as a successful start: the engine stays connected
  // with its stream stopped, ready for SetAudioMode to start it.
  if (!(mode & kAudioOn) || (mode & kAudioSuspended)) return m_audioEngine->StopStreaming(), true;
  return m_audioEngine->StartStreaming();
}

int CVelmoDoc::ReleaseAudioEngine() {
  if (m_audioEngine) {
    // The live pointer is cleared first, so it never refers to an engine that is being taken down;
    // streaming then stops before the core is disconnected. With no engine this does nothing and
    // still returns 1.
    SetLiveAudioEngine(nullptr);
    m_audioEngine->StopStreaming();
    m_audioEngine->DisconnectCore();
    m_audioEngine.reset();
  }
  return 1;
}

bool CVelmoDoc::EnableEngine(bool on) {
  if (!on) return ReleaseAudioEngine(), true;
  if (StartAudioEngine()) return true;
  ReleaseAudioEngine();
  return false;
}

bool CVelmoDoc::SetAudioMode(std::uint32_t bits) {
  if (bits == m_player.audioMode) return true;
  // Cleared for any real change of mode, even one that then fails; asking for the current mode
  // leaves it alone.
  m_savedTransportBits = 0;
  // Suspended wins over on: a mode with both bits set stops the stream.
  const bool streams = (bits & kAudioOn) && !(bits & kAudioSuspended);
  // Without an engine nothing streams: a mode that keeps audio quiet is simply taken, so the
  // song never goes on reporting audio on after it was switched off with no engine behind it.
  if (!m_audioEngine) {
    if (streams) return false;
  } else if (!streams) {
    m_audioEngine->StopStreaming();
  } else if (!m_audioEngine->OpenDevice() || !m_audioEngine->StartStreaming()) {
    return false;
  }
  // Reached only when the engine has followed, so a device that fails to open or start leaves the
  // former mode in place.
  m_player.audioMode = bits;
  return true;
}

bool CVelmoDoc::GetAudioFormat(std::uint32_t& first, std::uint32_t& blockSize) const {
  if (!m_audioEngine) return false;
  std::uint32_t second = 0;
  m_audioEngine->GetFormat(first, second);
  // The block size comes from its own query; the second value of GetFormat is dropped. Without an
  // engine both outputs stay as the caller set them.
  blockSize = m_audioEngine->BlockSize();
  return true;
}

std::uint32_t CVelmoDoc::IsEngineFlagSet() const {
  // Gives the masked bit itself, so a set flag reads as 4 and not as 1.
  return m_audioEngine ? (m_audioEngine->ModeFlags() & kEngineMixdownBit) : 0;
}

std::uint32_t CVelmoDoc::GetEngineLoad() const { return m_audioEngine ? m_audioEngine->RenderLoad() : 0; }

// With no engine both recorder queries answer 1, so a missing engine never looks like a busy
// recorder.
int CVelmoDoc::IsEngineRecorderReady() { return m_audioEngine ? m_audioEngine->IsRecorderReady() : 1; }
int CVelmoDoc::IsEngineRecorderIdle() { return m_audioEngine ? m_audioEngine->IsRecorderIdle() : 1; }

HRESULT CVelmoDoc::StartWaveRecording(const std::filesystem::path& path) {
  if (!m_audioEngine) return E_FAIL;
  if (!(m_player.audioMode & kAudioOn)) {
    ReportAudioError(kAudioDisabledCode);
    return E_FAIL;
  }
  // Zero means started; any other result is the error code to report. The audio inputs are
  // switched off only after a successful start, so a failed one leaves them as they were.
  const int result = m_audioEngine->StartWaveRecording(path);
  if (result != 0) {
    ReportAudioError(static_cast<std::uint32_t>(result));
    return E_FAIL;
  }
  m_audioEngine->EnableAudioInputs(false);
  Broadcast(kWaveRecordingMessage, _MPDATA_TYPE{}, 0, {}, {}, 0, 1);
  return S_OK;
}

HRESULT CVelmoDoc::StopWaveRecording() {
  if (!m_audioEngine) return E_FAIL;
  const int result = m_audioEngine->StopWaveRecording();
  // Unlike a failed start, an error here does not end the method: the inputs are switched on again
  // and the stop is broadcast in either case. Bit 1 is removed from the reported code, so a result
  // of 7 is reported as 5.
  if (result != 0) ReportAudioError(static_cast<std::uint32_t>(result) & ~2u);
  m_audioEngine->EnableAudioInputs(true);
  Broadcast(kWaveRecordingMessage, _MPDATA_TYPE{}, 0, {}, {}, 0, 0);
  return S_OK;
}

HRESULT CVelmoDoc::PostEngineNotice(bool flag) {
  if (!m_audioEngine) return E_FAIL;
  // A false flag posts nothing but still succeeds; only a missing engine gives E_FAIL.
  if (flag) m_services->PostNotify(kMsgRecordInput, kNoticeCode, 0);
  return S_OK;
}

// Kind 0 stops the transport whatever it is doing, kind 1 only reports, and kind 2 does both but
// is dropped when nothing plays or records. Other kinds are ignored.
void CVelmoDoc::OnAudioDeviceMessage(std::uint32_t kind, std::uint32_t code) {
  switch (kind) {
    case 0:
      SetTransportState(0);
      ReportAudioError(code);
      break;
    case 1:
      ReportAudioError(code);
      break;
    case 2:
      if (TransportBits() & (kPlaying | kRecording)) {
        SetTransportState(0);
        ReportAudioError(code);
      }
      break;
    default:
      break;
  }
}

float CVelmoDoc::GetTrackMeterValue(Position track, std::uint32_t& source) {
  source = 4;
  float level = 0.0f;
  // The engine knows the track by its handle, not by its Position. If it has no level to give, the
  // result is 0, while `source` is 4 in every case.
  if (m_audioEngine && track && m_audioEngine->GetTrackLevel(PositionHandles::HandleOf(track), level)) return level;
  return 0.0f;
}

bool CVelmoDoc::HasArmedAudioTrack() {
  // The exclusive hold lasts for the whole walk, so the track list cannot change under it.
  SongLockHold exclusive(m_lock, CSongLock::Exclusive);
  for (Position p = GetFirstTrackPosition(); p; p = p->next) {
    const CTrack* track = GetTrack(p);
    if (track && track->Info().kind == kTrackKindAudio && track->Info().extWords[1] != 0) return true;
  }
  return false;
}

bool CVelmoDoc::EngineMayRecordAudio() {
  // The order of the tests keeps the track walk, and its exclusive lock, to the one case that
  // needs it: an engine is present and audio is off.
  if (!m_audioEngine || (m_player.audioMode & kAudioOn) || !HasArmedAudioTrack()) return true;
  ReportAudioError(kAudioDisabledCode);
  return false;
}

// ---- Audio port maps ------------------------------------------------------------------------

void CVelmoDoc::SetAppAudioPortMaps(const CAudioPortMap* appOutput, const CAudioPortMap* appInput) {
  // The application's maps are kept by pointer because RefreshAudioPortMaps reads them again, so
  // they must stay alive until other pointers are set here.
  m_appAudioOut = appOutput;
  m_appAudioIn = appInput;
  CreateAudioOutputPortMap();
  CreateAudioInputPortMap();
}

bool CVelmoDoc::CreateAudioOutputPortMap() {
  // The former map is replaced even when the copy fails, which leaves the document with no output
  // map.
  m_audioOut = CopyOfAppMap(m_appAudioOut);
  return m_audioOut != nullptr;
}

bool CVelmoDoc::CreateAudioInputPortMap() {
  m_audioIn = CopyOfAppMap(m_appAudioIn);
  return m_audioIn != nullptr;
}

void CVelmoDoc::RefreshAudioPortMaps() {
  // Merges into the document's own map instead of replacing it, and skips a side where either map
  // is missing. The broadcast goes out regardless.
  if (m_appAudioOut && m_audioOut) m_audioOut->MergeFrom(*m_appAudioOut);
  if (m_appAudioIn && m_audioIn) m_audioIn->MergeFrom(*m_appAudioIn);
  BroadcastAudioPortChange();
}

void CVelmoDoc::BroadcastAudioPortChange() { Broadcast(kAudioPortMessage, _MPDATA_TYPE{}, 0, {}); }

int CVelmoDoc::BeginMixdown() { return m_audioEngine ? m_audioEngine->BeginMixdown() : 0; }
int CVelmoDoc::AddMixdownClip(std::uint32_t clipId, const std::string& name, std::int64_t start,
                              std::int64_t sourceStart, std::int64_t sourceEnd) {
  return m_audioEngine ? m_audioEngine->AddMixdownClip(clipId, name, start, sourceStart, sourceEnd) : 0;
}
int CVelmoDoc::RunMixdown(bool run) { return m_audioEngine ? m_audioEngine->RunMixdown(run) : 0; }

bool CVelmoDoc::SetAudioPortMaps(const CAudioPortMap* input, const CAudioPortMap* output) {
  auto copy = [](const CAudioPortMap* from, std::unique_ptr<CAudioPortMap>& to) {
    // The old map goes first, so a failed copy leaves no map rather than an outdated one. A null
    // source is a valid request for no map.
    to.reset();
    if (!from) return true;
    try {
      to = std::make_unique<CAudioPortMap>();
      to->CopyFrom(*from);
    } catch (const std::bad_alloc&) {
      to.reset();
      return false;
    }
    return true;
  };
  // Both copies are made before the results are combined, so a failed input map does not keep the
  // output map from being set.
  const bool in = copy(input, m_audioIn);
  const bool out = copy(output, m_audioOut);
  return in && out;
}

} // namespace song
