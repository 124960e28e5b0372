#pragma once
// The start-up tests' rig: a scratch settings home with the installation values, a device core
// that logs the calls start-up makes and delivers the MIDI input a test plays, and plug-ins registered in process under their class
// ids (the soft-synth host logs its connection; the catalogue is the real one).

#include "app/CVelmoApp.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeEventLog.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace app::test {

/// The calls of the components, in order ("core SetClockResolution 960", "connect host", ...).
class CallLog {
 public:
  void Add(std::string entry);
  std::vector<std::string> Entries() const;
  /// True when `wanted` occur in this order (others may lie between).
  bool HasInOrder(const std::vector<std::string>& wanted) const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_entries;
};

/// The core's MIDI input queue: what the test plays waits here until the song's input thread
/// reads and releases it.
class PlayedInput {
 public:
  /// Queues a short message (status, data 1, data 2 from the low byte up) on input `port`.
  void Play(LONG port, DWORD message);
  /// The oldest record not yet released; false when none waits. Counts the read.
  bool Front(core::CoreMidiEvent& record);
  void Release();
  /// How often the queue has been read.
  std::uint64_t Reads() const;
  bool Empty() const;

 private:
  mutable std::mutex m_mutex;
  std::deque<core::CoreMidiEvent> m_records;
  std::uint64_t m_reads = 0;
};

/// A shell without windows that records the splash lines and the audio setup it was asked
/// to show.
class FakeShell final : public IAppShell {
 public:
  std::vector<std::string> splash;
  int raised = 0;
  bool finished = false;
  std::vector<int> audioSetupPages;
  /// What the user does on the audio setup: 1 confirms, 0 cancels (the default).
  std::function<int()> audioSetupAnswer = [] { return 0; };
  void ShowSplashStatus(std::string_view text) override { splash.emplace_back(text); }
  void FinishStartup(bool) override { finished = true; }
  void RaiseMainWindow() override { ++raised; }
  int ShowAudioSetup(int page) override {
    audioSetupPages.push_back(page);
    return audioSetupAnswer();
  }
};

struct StartupRig {
  struct Components {
    bool core = true;
    bool softSynthHost = true;
    bool catalogue = true;
    /// What the core answers for its audio side (null: it has none); outlives the rig.
    ICoreAudio* audio = nullptr;
  };
  explicit StartupRig(Components components);
  ~StartupRig();

  registry::testing::TestHome home;
  // The instance lock and socket, and the temporary folder, belong to this test alone.
  sys::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Folder()};
  sys::test::ScopedEnv temp{"TMPDIR", home.Folder()};
  CallLog log;
  PlayedInput input;
  sys::FakeEventLog events;
  sys::ScopedEventLogSink eventSink{events};
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService boxService{boxes};
  FakeShell shell;

 private:
  std::vector<DWORD> m_cookies;
};

} // namespace app::test
