/*
 * Steers a clip's position, state and playback rate from the song times a player sends. OnTime and
 * OnNotify run on the player's threads and only post; the posts come back as OnSongTime and
 * OnTransport, which move m_state under the graph lock. OnSongTime also sets the clock's target
 * speed, ClockTick advances the clock towards it, and ApplyRate hands the resulting speed to the
 * clip. A clip is replaced by BeginLoad followed by EndLoad.
 */
#include "controls/video/ClipFollower.h"

#include "platform/com/InterfaceFields.h"
#include "platform/com/SinkConnection.h"

#include <cmath>
#include <cstdlib>

namespace video {

namespace {

/// The song plays when its transport word has the playing or the recording bit and not the
/// loop bit (a looping song counts as stopped).
bool TransportPlays(DWORD word) { return !(word & 0x10) && (word & 0x03); }

/// The smallest and the largest correction of the clip's speed, and the period of the system
/// clock's ticks while the clip runs.
constexpr REFERENCE_TIME kSmallestCorrection = 200'000;
constexpr REFERENCE_TIME kLargestCorrection = 5'000'000;
constexpr REFERENCE_TIME kTickPeriod = 10'000;
/// The change of the clock's speed that the player's rate follows.
constexpr double kRateStep = 0.001;

} // namespace

// m_clock is built from the thread's wake event, so m_clockThread has to stay declared before it.
// The thread does not run until StartClockThread.
ClipFollower::ClipFollower(ClipWindow& window)
    : m_window(window), m_clockThread([this] { ClockTick(); }), m_clock(&m_clockThread.Wake()) {}

ClipFollower::~ClipFollower() { Shutdown(); }

// ---- The player link --------------------------------------------------------------------

HRESULT ClipFollower::Connect(IUnknown* player, IUnknown* sink) {
  if (!player) return E_POINTER;
  Disconnect();
  IMPTimeConvert* convert = nullptr;
  com::QueryInto(player, convert);
  DWORD timeCookie = 0, notifyCookie = 0;
  // Both sinks are advised before anything is stored, so a failure only has to undo what succeeded
  // here. A song time that arrives before the converter is stored counts as 0.
  const bool timeAdvised = SUCCEEDED(com::AdviseSink(player, IMPTimeSink::kIid, sink, &timeCookie));
  const bool notifyAdvised = SUCCEEDED(com::AdviseSink(player, IMPNotificationSink::kIid, sink, &notifyCookie));
  if (!timeAdvised || !notifyAdvised || !convert) {
    if (timeAdvised) com::UnadviseSink(player, IMPTimeSink::kIid, timeCookie);
    if (notifyAdvised) com::UnadviseSink(player, IMPNotificationSink::kIid, notifyCookie);
    com::ReleaseAndClear(convert);
    return E_FAIL;
  }
  {
    std::lock_guard<std::mutex> hold(m_linkLock);
    // The player gets a reference of its own, while the converter's reference from the query
    // passes to m_timeConvert; Disconnect releases both.
    m_player = player;
    m_player->AddRef();
    m_timeConvert = convert;
    m_timeCookie = timeCookie;
    m_notifyCookie = notifyCookie;
  }
  IMPParameters* params = nullptr;
  if (SUCCEEDED(com::QueryInto(player, params))) {
    // Notifications report only changes, so the current state is read here; if that fails,
    // m_songPlaying keeps the false set by Disconnect.
    DWORD word = 0;
    if (SUCCEEDED(params->MPGetParameter(MPPARAM_TRANSPORT, 0, nullptr, sizeof word, &word)))
      m_songPlaying = TransportPlays(word);
    com::ReleaseAndClear(params);
  }
  ConvertStartTime();
  return S_OK;
}

void ClipFollower::Disconnect() {
  m_songPlaying = false;
  if (m_state.load() != kPaused && m_state.load() > kNothingLoaded) PauseVideo();
  IUnknown* player = nullptr;
  IMPTimeConvert* convert = nullptr;
  DWORD timeCookie = 0, notifyCookie = 0;
  {
    // Swapping with empty locals leaves a second Disconnect nothing to release.
    std::lock_guard<std::mutex> hold(m_linkLock);
    std::swap(player, m_player);
    std::swap(convert, m_timeConvert);
    std::swap(timeCookie, m_timeCookie);
    std::swap(notifyCookie, m_notifyCookie);
  }
  // Unadvised outside the link's lock, which is never held while the player is called.
  if (player && timeCookie) com::UnadviseSink(player, IMPTimeSink::kIid, timeCookie);
  if (player && notifyCookie) com::UnadviseSink(player, IMPNotificationSink::kIid, notifyCookie);
  com::ReleaseAndClear(convert);
  com::ReleaseAndClear(player);
}

bool ClipFollower::Connected() const {
  std::lock_guard<std::mutex> hold(m_linkLock);
  return m_player != nullptr;
}

void ClipFollower::OnTime(LONGLONG ticks) {
  if (!m_sync.load()) return;
  LONGLONG songTime = 0;
  const com::ComPtr<IMPTimeConvert> convert = TimeConverter();
  if (convert && FAILED(convert->MPConvertTime(ticks, MPTIME_MUSIC, 0, &songTime, MPTIME_REFERENCE, 0)))
    songTime = 0;
  const float scale = m_timeScale.load();
  // With scale 1, a song time of 50'000'000, a start of 20'000'000 and a loop of 12'000'000, the
  // clip is 30'000'000 past the start and the remainder posted is 6'000'000. Up to the start the
  // clip is held at 0.
  LONGLONG t = static_cast<LONGLONG>(static_cast<double>(songTime) * scale);
  ConvertStartTime();
  const double start = static_cast<double>(m_start.load()) * scale;
  if (static_cast<double>(t) > start) {
    t -= static_cast<LONGLONG>(start);
    const REFERENCE_TIME loop = static_cast<REFERENCE_TIME>(static_cast<double>(m_loopLength.load()) * scale);
    if (loop != 0) t %= loop;
  } else {
    t = 0;
  }
  m_window.PostSongTime(t);
}

void ClipFollower::OnNotify(const tagMPMSG& message) {
  if (!m_sync.load() || message.guidType != MPMSG_TRANSPORT_CHANGED) return;
  m_window.PostTransport(TransportPlays(message.dwValue));
}

void ClipFollower::SetStartTime(const std::optional<std::string>& text) {
  {
    std::lock_guard<std::mutex> hold(m_linkLock);
    m_startPosition = text ? std::optional<MeasurePosition>(ParseStartTime(*text)) : std::nullopt;
  }
  ConvertStartTime();
}

com::ComPtr<IMPTimeConvert> ClipFollower::TimeConverter() const {
  // The reference is taken under the lock, so Disconnect can release m_timeConvert while a caller
  // still uses its own.
  std::lock_guard<std::mutex> hold(m_linkLock);
  return com::ComPtr<IMPTimeConvert>(m_timeConvert);
}

void ClipFollower::ConvertStartTime() {
  // The player is called outside the link's lock, which only guards the link's fields.
  const com::ComPtr<IMPTimeConvert> convert = TimeConverter();
  std::optional<MeasurePosition> position;
  {
    std::lock_guard<std::mutex> hold(m_linkLock);
    position = m_startPosition;
  }
  if (!convert || !position) return;
  LONGLONG start = 0;
  const MeasurePosition& p = *position;
  if (SUCCEEDED(convert->MPMeasureToTime(static_cast<DWORD>(p.measure), static_cast<DWORD>(p.beat),
                                               static_cast<DWORD>(p.tick), &start, MPTIME_REFERENCE, 0)))
    m_start.store(start);
}

void ClipFollower::SetSync(bool sync) {
  if (m_sync.exchange(sync) == sync) return;
  sys::CriticalSectionLock hold(m_graphLock);
  if (m_state.load() > kNothingLoaded) ApplySyncSource();
}

// ---- The clip ---------------------------------------------------------------------------

void ClipFollower::BeginLoad(bool emptySource) {
  sys::CriticalSectionLock hold(m_graphLock);
  const int state = m_state.load();
  if (state != kNothingLoaded && state != kPaused) PauseVideo();
  m_clock.ResetSpeeds(1.0);
  m_timeScale.store(1.0f);
  m_appliedRate.store(1.0);
  m_media = nullptr;
  // The cookie can only be given back while m_systemClock is set, so this has to precede clearing
  // it.
  CancelPeriodicAdvise();
  m_clock.ClearAdvises();
  m_clock.SetSystemClock(nullptr);
  m_systemClock = nullptr;
  m_loopLength.store(0);
  m_state.store(emptySource ? kNothingLoaded : kPaused);
}

void ClipFollower::EndLoad(ClipMedia* media, IReferenceClock* systemClock, REFERENCE_TIME loopLength) {
  sys::CriticalSectionLock hold(m_graphLock);
  if (!media || !systemClock) {
    m_state.store(kNothingLoaded);
    return;
  }
  m_media = media;
  m_systemClock = com::ComPtr<IReferenceClock>(systemClock);
  m_clock.SetSystemClock(systemClock);
  m_loopLength.store(loopLength);
  ApplySyncSource();
  ConvertStartTime();
  m_media->Pause();
  m_state.store(kPaused);
  ConvertStartTime();
  if (!m_sync.load()) RunVideo();
}

void ClipFollower::OnCompleted(bool loop) {
  sys::CriticalSectionLock hold(m_graphLock);
  // PauseVideo clears m_notify, so a completion that arrives late does not restart a paused clip.
  if (!m_notify || !m_media || !loop) return;
  m_media->SetPosition(0);
  m_state.store(kSeekDone);
}

void ClipFollower::Shutdown() {
  {
    sys::CriticalSectionLock hold(m_graphLock);
    if (m_state.load() > kNothingLoaded) PauseVideo();
    if (m_media) m_media->StopWhenReady();
  }
  Disconnect();
  sys::CriticalSectionLock hold(m_graphLock);
  m_notify = false;
  CancelPeriodicAdvise();
  // Stop joins the clock thread while the graph lock is held, so ClockTick must never take that
  // lock, or the join would not return.
  m_clockThread.Stop();
  m_clock.ClearAdvises();
  m_clock.SetSystemClock(nullptr);
  m_systemClock = nullptr;
  m_media = nullptr;
}

// ---- On the window --------------------------------------------------------------------

void ClipFollower::OnSongTime(LONGLONG time) {
  sys::CriticalSectionLock hold(m_graphLock);
  if (m_loading) {
    m_window.Redraw();
    return;
  }
  if (!m_media) return;
  const REFERENCE_TIME position = m_media->Position();
  const REFERENCE_TIME now = SystemNow();
  const REFERENCE_TIME video = m_clock.Scale(now);
  m_lastError.store(position - time);
  // After a gap of more than 10 seconds (kStallTime in 100 ns units) the clip is paused first. The
  // state is read afterwards, so the next branch sees a paused clip and seeks to the new time.
  if (m_state.load() != kPaused && std::llabs(now - m_lastClock.load()) > kStallTime) PauseVideo();
  const int state = m_state.load();
  // While the song plays, a paused clip needs three song times to start: the first seeks
  // (kSeekDone), the second only moves on to kSeekSettled, and the third starts the clock and runs
  // the clip.
  if (state == kPaused || (m_sync.load() && state == kRunning && std::llabs(position - time) > kSeekDistance)) {
    m_lastError.store(0);
    m_media->SetPosition(time);
    if (m_songPlaying) {
      m_state.store(kSeekDone);
    } else {
      PauseVideo();
    }
  } else if (state == kSeekDone) {
    if (m_songPlaying)
      m_state.store(kSeekSettled);
    else
      PauseVideo();
  } else if (!m_songPlaying) {
    PauseVideo();
  } else {
    // The distance is held between 20 ms and 0.5 s, which 1e-7 turns into a speed change of 0.02
    // to 0.5. A clip at 10'000'000 with the song at 13'000'000 gives 0.3, so at scale 1 the target
    // is 1.3; the same distance ahead gives 0.7. A clip level with the song still gets 0.98.
    const REFERENCE_TIME distance =
        std::max(std::min<REFERENCE_TIME>(std::llabs(position - time), kLargestCorrection), kSmallestCorrection);
    const double correction = static_cast<double>(distance) * 1e-7;
    const double scale = m_timeScale.load();
    const double target = position < time ? scale + correction : scale - correction;
    if (state != kRunning) {
      m_clock.Start(now, video, target);
      RunVideo();
    } else {
      m_clock.SetTargetSpeed(target);
    }
  }
  m_lastSongTime = time;
  m_lastClock.store(now);
  m_lastVideoClock = video;
  // Allows the next stall post: ClockTick posts once and then stays silent until a song time gets
  // this far.
  m_stallPosted.store(false);
}

void ClipFollower::OnTransport(bool playing) {
  sys::CriticalSectionLock hold(m_graphLock);
  m_songPlaying = playing;
  if (!playing && m_state.load() != kPaused && m_state.load() > kNothingLoaded) PauseVideo();
}

void ClipFollower::OnClockStall() {
  sys::CriticalSectionLock hold(m_graphLock);
  if (m_state.load() == kRunning) PauseVideo();
}

void ClipFollower::ApplyRate() {
  sys::CriticalSectionLock hold(m_graphLock);
  // Cleared before the speed is read, so a change ClockTick sees after this is posted again
  // instead of being lost.
  m_ratePosted.store(false);
  if (!m_media || !m_sync.load() || m_state.load() != kRunning) return;
  const double speed = m_clock.Line().speed;
  m_appliedRate.store(speed);
  m_media->SetRate(speed);
}

void ClipFollower::RunVideo() {
  sys::CriticalSectionLock hold(m_graphLock);
  m_state.store(kRunning);
  // An active advise is kept, since a second cookie would overwrite the first, which could then no
  // longer be cancelled.
  if (m_sync.load() && m_systemClock && !m_periodicCookie) {
    const REFERENCE_TIME now = SystemNow();
    sys::DWORD_PTR cookie = 0;
    if (SUCCEEDED(m_systemClock->AdvisePeriodic(now, kTickPeriod, &m_clockThread.Ticks(), &cookie)))
      m_periodicCookie = cookie;
  }
  m_notify = true;
  if (!m_media) return;
  ApplySyncSource();
  if (!m_media->Run()) {
    PauseVideo();
    m_media->StopWhenReady();
  }
}

void ClipFollower::PauseVideo() {
  // Callers such as OnSongTime already hold the graph lock here, so it must be re-entrant.
  sys::CriticalSectionLock hold(m_graphLock);
  m_state.store(kPaused);
  m_notify = false;
  if (!m_sync.load() || !m_systemClock || !m_media) return;
  CancelPeriodicAdvise();
  m_media->Pause();
}

void ClipFollower::ClockTick() {
  if (!m_clock.HasSystemClock()) return;
  REFERENCE_TIME now = 0;
  m_clock.SystemTime(&now);
  if (now < 1000) return;
  if (std::llabs(now - m_lastClock.load()) > kStallTime) {
    // The song has stopped sending its time: the window pauses the clip, once.
    if (!m_stallPosted.exchange(true)) m_window.PostClockStall();
    return;
  }
  m_lastError.store(0);
  m_clock.Tick(now);
  // The exchange runs only once the drift exceeds kRateStep; otherwise the flag would be set
  // without a post and block later ones. From an applied rate of 1.0, a speed of 1.0005 is left
  // alone and 1.002 is posted.
  if (std::abs(m_clock.Line().speed - m_appliedRate.load()) > kRateStep && !m_ratePosted.exchange(true))
    m_window.PostRate();
}

void ClipFollower::CancelPeriodicAdvise() {
  if (m_periodicCookie && m_systemClock) m_systemClock->Unadvise(m_periodicCookie);
  m_periodicCookie = 0;
}

REFERENCE_TIME ClipFollower::SystemNow() const {
  REFERENCE_TIME now = 0;
  m_clock.SystemTime(&now);
  return now;
}

void ClipFollower::ApplySyncSource() {
  if (!m_media) return;
  const double rate = m_sync.load() ? m_clock.Line().speed : 1.0;
  m_appliedRate.store(rate);
  m_media->SetRate(rate);
}

} // namespace video
