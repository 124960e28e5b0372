#pragma once
// ClipFollower: how the video control keeps its clip in step with the song. As a player client
// it converts each song time (ticks) into a clip time and posts it to the control's window;
// there, under the graph lock, each clip time is compared with the clip's position: a large
// difference seeks, a stopped song pauses, and otherwise the clip runs on the control's own
// clock, a little faster or slower than the song's time scale until it has caught up. The
// clip's player follows that clock through its playback rate. The clock thread ticks the
// clock every millisecond while the clip runs and pauses it when song times stop coming.
//
// Threads: the window's thread for everything but OnTime, OnNotify and ClockTick, which run on
// the player's threads and the clock thread and only post to the window (the clip's player is
// touched on the window's thread alone).

#include "controls/video/ClipviewTexts.h"
#include "controls/video/ClockThread.h"
#include "controls/video/ReferenceClock.h"
#include "controls/video/VideoClock.h"
#include "player/PlayerContract.h"
#include "platform/sys/CriticalSection.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace video {

/// The playback states.
enum ClipState : int {
  kNoWindow = 0,
  kNothingLoaded = 1,
  kPaused = 2,        ///< loaded and paused, or loading
  kSeekDone = 3,      ///< waiting for the song to play
  kSeekSettled = 4,   ///< starts at the next song time
  kRunning = 5,
};

/// The clip's player as the follower drives it. [window thread]
class ClipMedia {
 public:
  /// The current position in reference time.
  virtual REFERENCE_TIME Position() = 0;
  virtual void SetPosition(REFERENCE_TIME position) = 0;
  /// Starts playing; false when it cannot.
  virtual bool Run() = 0;
  virtual void Pause() = 0;
  /// Stops once the current operation has ended.
  virtual void StopWhenReady() = 0;
  virtual void SetRate(double rate) = 0;

 protected:
  ~ClipMedia() = default;
};

/// What the follower asks of the control's window. The posts come from any thread and arrive
/// on the window's thread in order; each is dropped while there is no window.
class ClipWindow {
 public:
  /// A clip time for OnSongTime.
  virtual void PostSongTime(LONGLONG time) = 0;
  /// The song started (true) or stopped: OnTransport.
  virtual void PostTransport(bool playing) = 0;
  /// The clock thread saw no song time for too long: OnClockStall.
  virtual void PostClockStall() = 0;
  /// The clock's speed moved away from the player's rate: ApplyRate.
  virtual void PostRate() = 0;
  /// Draws the control again. [window thread]
  virtual void Redraw() = 0;

 protected:
  ~ClipWindow() = default;
};

class ClipFollower {
 public:
  /// The largest difference the running clip corrects by speed; beyond it, it seeks.
  static constexpr REFERENCE_TIME kSeekDistance = 1'000'000'000;
  /// A song time older than this pauses the clip.
  static constexpr REFERENCE_TIME kStallTime = 100'000'000;

  explicit ClipFollower(ClipWindow& window);
  ~ClipFollower();
  ClipFollower(const ClipFollower&) = delete;
  ClipFollower& operator=(const ClipFollower&) = delete;

  // ---- The player link -----------------------------------------------------------------
  /// Keeps the player and its time converter, advises `sink` (the control's own time sink) for
  /// song times and notifications, and reads whether the song plays. E_FAIL, keeping nothing,
  /// without a time converter or when an advise is refused.
  HRESULT Connect(IUnknown* player, IUnknown* sink);
  /// Stops following: the song counts as stopped, the clip pauses, the sinks are unadvised.
  void Disconnect();
  bool Connected() const;
  /// A song time in ticks: the clip time posted to the window. [player thread]
  void OnTime(LONGLONG ticks);
  /// A player notification: a transport change is posted to the window. [player thread]
  void OnNotify(const tagMPMSG& message);

  /// The start time text; null for none (the start time then stays as it was).
  void SetStartTime(const std::optional<std::string>& text);
  /// The start time in reference time, converted through the player's tempo map.
  void ConvertStartTime();
  REFERENCE_TIME StartTime() const { return m_start.load(); }
  void SetTimeScale(float scale) { m_timeScale.store(scale); }
  float TimeScale() const { return m_timeScale.load(); }
  /// Whether the clip follows the song; with it clear the clip runs freely.
  void SetSync(bool sync);
  bool Sync() const { return m_sync.load(); }

  // ---- The clip ---------------------------------------------------------------------------
  /// A build starts: the previous clip goes (periodic advise, advise list, system clock), the
  /// speeds and the time scale become 1; the state is 2, or 1 for an empty source.
  void BeginLoad(bool emptySource);
  /// The build ended with `media` loaded (its duration `loopLength` when looping, else 0),
  /// running on `systemClock`: the clip waits paused for the song's time, or runs at once
  /// without sync. Null media: the load failed (state 1).
  void EndLoad(ClipMedia* media, IReferenceClock* systemClock, REFERENCE_TIME loopLength);
  /// The clip reached its end: a looping clip starts again at 0 (state 3).
  void OnCompleted(bool loop);
  /// The window goes: the clip pauses and is let go, the player link dropped, the clock
  /// thread stopped.
  void Shutdown();
  void StartClockThread() { m_clockThread.Start(); }

  // ---- On the window ----------------------------------------------------------------------
  /// A clip time T arrived (SetTime).
  void OnSongTime(LONGLONG time);
  void OnTransport(bool playing);
  void OnClockStall();
  /// Hands the clock's speed to the player as its rate.
  void ApplyRate();
  void RunVideo();
  void PauseVideo();

  /// The clock thread's tick. [clock thread]
  void ClockTick();

  // ---- Reading ------------------------------------------------------------------------------
  int State() const { return m_state.load(); }
  void SetState(int state) { m_state.store(state); }
  bool SongPlaying() const { return m_songPlaying; }
  bool Loading() const { return m_loading; }
  void SetLoading(bool loading) { m_loading = loading; }
  double LastError() const { return static_cast<double>(m_lastError.load()) * 1e-7; }
  VideoClock& Clock() { return m_clock; }
  const VideoClock& Clock() const { return m_clock; }
  ClockThread& Thread() { return m_clockThread; }
  /// The graph lock: the window's handlers, the build's steps and the state changes.
  sys::CriticalSection& GraphLock() { return m_graphLock; }
  bool PeriodicAdviseActive() const { return m_periodicCookie != 0; }

 private:
  void CancelPeriodicAdvise();
  /// The player's time converter with a reference of the caller's, or null.
  com::ComPtr<IMPTimeConvert> TimeConverter() const;
  /// The system clock's time now, or 0 without one.
  REFERENCE_TIME SystemNow() const;
  /// Follows the system clock or not, by the sync flag: the player's rate.
  void ApplySyncSource();

  ClipWindow& m_window;
  sys::CriticalSection m_graphLock;
  ClockThread m_clockThread;
  VideoClock m_clock;

  std::atomic<int> m_state{kNoWindow};
  std::atomic<bool> m_sync{true};
  std::atomic<float> m_timeScale{1.0f};
  std::atomic<REFERENCE_TIME> m_start{0};
  std::atomic<REFERENCE_TIME> m_loopLength{0};
  std::atomic<REFERENCE_TIME> m_lastClock{0};
  std::atomic<REFERENCE_TIME> m_lastError{0};
  std::atomic<double> m_appliedRate{1.0};
  std::atomic<bool> m_ratePosted{false};
  std::atomic<bool> m_stallPosted{false};
  REFERENCE_TIME m_lastVideoClock = 0;
  REFERENCE_TIME m_lastSongTime = 0;
  bool m_songPlaying = false;
  bool m_loading = false;
  bool m_notify = false;  ///< the end of the clip is heard only while it runs
  ClipMedia* m_media = nullptr;
  com::ComPtr<IReferenceClock> m_systemClock;
  sys::DWORD_PTR m_periodicCookie = 0;

  /// The player link: swapped on the window's thread, read by OnTime on the player's; the
  /// lock is never held while the player is called.
  mutable std::mutex m_linkLock;
  IUnknown* m_player = nullptr;
  IMPTimeConvert* m_timeConvert = nullptr;
  DWORD m_timeCookie = 0;
  DWORD m_notifyCookie = 0;
  std::optional<MeasurePosition> m_startPosition = MeasurePosition{1, 1, 0};
};

} // namespace video
