#pragma once
// The lesson on a whole player: the zolmtutor module registered in a scratch settings home and
// opened through the song's plug-in host, its page in an offscreen host window; the song (a
// MIDI file imported) on the real transport over a device core whose audio device is the
// system's (the offline device on a machine without a sound card; the song itself plays no
// audio, so the core's clock runs the transport) and whose MIDI devices are a test-owned
// loopback of two pairs. The core plays out of
// "Loopback Out 2", which the rig's listener hears on "Loopback In 2", and reads the student's
// keyboard from "Loopback In 1", into which the rig plays through "Loopback Out 1". The song's
// messages to its frame reach the program's frame state on the UI thread, which tells the
// plug-ins the transport changes and the play position.

#include "app/ui/FrameSongState.h"
#include "core/CVelmoCoreMain.h"
#include "engine/midi/DocumentInputHost.h"
#include "engine/midi/MidiInputPoller.h"
#include "engine/transport/tests/TransportRig.h"
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"
#include "platform/com/PropertyPage.h"
#include "platform/sys/tests/TestFolder.h"
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/ui/CEKB_View.h"
#include "pluginhost/tests/PluginTestSupport.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lessontest {

/// Every message one loopback input hears, short ones as they came and system-exclusive ones
/// as their bytes, in one list.
class LoopbackListener final : public midi::MidiInputSink {
public:
  struct Message {
    DWORD shortMessage = 0;   ///< 0 for a system-exclusive message
    std::vector<BYTE> bytes;  ///< its bytes from F0 to F7
  };
  /// Opens input `index` of `loopback` and starts it; false when it cannot.
  bool Listen(midi::MidiLoopback& loopback, std::size_t index);
  void Stop();
  /// What came so far, and forgets it.
  std::vector<Message> Take();

  void OnShortMessage(DWORD message, DWORD timeMs) override;
  void OnLongData(midi::MidiInBuffer* buffer, DWORD timeMs) override;

private:
  std::mutex m_lock;
  std::vector<Message> m_heard;
  std::vector<BYTE> m_partial;  // a message spread over buffers
  std::array<std::array<BYTE, 256>, 8> m_storage{};
  std::array<midi::MidiInBuffer, 8> m_buffers{};
  std::unique_ptr<midi::MidiInput> m_input;
};

class LoopbackLessonRig {
public:
  /// Registers the module, builds the core, the song and its input thread, and imports
  /// `midiFile`. Check Failure() after construction.
  explicit LoopbackLessonRig(const std::string& midiFile);
  ~LoopbackLessonRig();

  /// Empty when everything came up; else what failed.
  const std::string& Failure() const { return m_failure; }

  /// Opens the lesson through the plug-in host and its page in the host window; null on
  /// failure.
  lesson::CEKB_View* OpenLesson();
  /// The lesson's document while it is open.
  lesson::CEKB_Doc* Lesson() { return m_lesson; }
  /// Closes the page and the plug-in as the program does when its window closes.
  void CloseLesson();

  /// Plays a short message into the core's input, as the student's keyboard.
  bool Play(DWORD message);
  /// Names track `index` (the part selection offers only named tracks).
  bool NameTrack(std::int32_t index, const std::string& name);

  song::CVelmoDoc& Doc() { return m_song->doc; }
  LoopbackListener& Heard() { return m_heard; }

private:
  bool Start(const std::string& midiFile);
  /// Hands the messages the song posted to its frame since the last call to the frame state.
  void DeliverFrameMessages();
  bool Fail(std::string why) {
    m_failure = std::move(why);
    return false;
  }

  registry::testing::TestHome m_home;
  sys::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Folder()};
  pluginhost::ScopedManagerFactory m_factory;
  pluginhosttest::FakeApplication m_app;
  std::unique_ptr<midi::MidiSystem> m_system;
  LoopbackListener m_heard;
  std::unique_ptr<midi::MidiOutput> m_keyboard;
  com::ComPtr<core::CVelmoCoreMain> m_core;
  std::unique_ptr<transport::testing::TransportRig> m_song;
  std::unique_ptr<hostmidi::DocumentInputHost> m_inputHost;
  std::unique_ptr<hostmidi::MidiInputPoller> m_poller;
  app::FrameSongState m_frame{[this] { return m_song ? &m_song->doc : nullptr; }};
  QTimer m_frameMessages;
  POSITION m_entry = nullptr;
  lesson::CEKB_Doc* m_lesson = nullptr;
  com::ComPtr<IPropertyPage> m_page;
  std::unique_ptr<QWidget> m_window;
  std::string m_failure;
};

} // namespace lessontest
