#pragma once
// LoadDisplay: the status bar's load display. Every 500 ms while it runs it writes the audio
// processing's CPU load and the song's disk load into status panes 1 and 2; stopping writes 0
// and 0. Without an audio device, or with audio off, the panes are left as they are.

#include "shared/timers/WidgetTimer.h"

#include <QString>

#include <functional>
#include <optional>

namespace app {

class LoadDisplay {
 public:
  struct Sources {
    /// The CPU load in percent; none without the core's audio device or with audio off.
    std::function<std::optional<int>()> cpuLoad;
    /// The current song's disk load in percent (0 without a song or engine).
    std::function<int()> diskLoad;
    /// Writes a status pane.
    std::function<void(int pane, const QString& text)> setPane;
  };

  static constexpr int kIntervalMs = 500;

  /// `timer` must outlive the display.
  LoadDisplay(timers::WidgetTimer& timer, Sources sources);

  /// Starts the updates (the frame became the current song's active frame). [UI thread]
  void Start();
  /// Stops them and writes 0 and 0.
  void Stop();
  bool Running() const { return m_timer.Pending(); }
  /// Writes the two loads now.
  void SetLoadDisplay(int cpuPercent, int diskPercent);

 private:
  void Update();

  timers::WidgetTimer& m_timer;
  Sources m_sources;
};

} // namespace app
