/*
 * Brings up a song, a device core and the lesson page around a two-pair MIDI loopback, and takes
 * them down again. Start builds from the loopback upwards, because later parts are given pointers
 * or references to earlier ones, and it stops at the first failure. From then on a timer carries
 * the messages the song posted to the frame state, so the Qt event loop has to run for the lesson
 * to hear of transport changes. OpenLesson and CloseLesson need a rig that started, and the
 * destructor unwinds everything in an explicit order.
 */
#include "plugins/lesson/tests/LoopbackLessonRig.h"

#include "core/AudioDeviceFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/tests/TestProcess.h"
#include "plugins/lesson/LessonIds.h"
#include "pluginhost/CPluginEnumrater.h"
#include "song/files/CFileManager.h"

#include <QApplication>

namespace lessontest {

// Queues all eight buffers before Start, so input has somewhere to go from the first byte. The
// input is handed raw pointers into m_buffers and m_storage; m_input is declared after both and so
// is destroyed before them.
bool LoopbackListener::Listen(midi::MidiLoopback& loopback, std::size_t index) {
  m_input = loopback.OpenInput(index, *this, m_buffers.size());
  if (!m_input) return false;
  for (std::size_t i = 0; i < m_buffers.size(); ++i) {
    m_buffers[i] = {m_storage[i].data(), static_cast<DWORD>(m_storage[i].size()), 0, nullptr};
    m_input->AddBuffer(&m_buffers[i]);
  }
  return m_input->Start();
}

void LoopbackListener::Stop() { m_input.reset(); }

// Swaps the list out under the lock. A system-exclusive message still being assembled stays in
// m_partial and turns up in a later call.
std::vector<LoopbackListener::Message> LoopbackListener::Take() {
  std::lock_guard<std::mutex> hold(m_lock);
  return std::exchange(m_heard, {});
}

void LoopbackListener::OnShortMessage(DWORD message, DWORD) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_heard.push_back({message, {}});
}

void LoopbackListener::OnLongData(midi::MidiInBuffer* buffer, DWORD) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // A message longer than one 256-byte buffer is joined here: 300 bytes arriving as 256 and 44
    // are listed once, when the second piece ends in F7. The empty check covers a buffer returned
    // with nothing recorded.
    m_partial.insert(m_partial.end(), buffer->data, buffer->data + buffer->recorded);
    if (!m_partial.empty() && m_partial.back() == 0xF7) m_heard.push_back({0, std::exchange(m_partial, {})});
  }
  // The buffer goes back to the queue with its count cleared, and outside m_lock, which is not
  // recursive and would deadlock if AddBuffer called back into this sink.
  buffer->recorded = 0;
  m_input->AddBuffer(buffer);
}

namespace {

constexpr LONG kSongOutput = 1;    // "Loopback Out 2"
constexpr LONG kKeyboardInput = 0;  // "Loopback In 1"

} // namespace

LoopbackLessonRig::LoopbackLessonRig(const std::string& midiFile) {
  // Start returns false without a message of its own only at its last step, the poller's start, so
  // this text fits that one case.
  if (!Start(midiFile) && m_failure.empty()) m_failure = "the song's input thread did not start";
}

bool LoopbackLessonRig::Start(const std::string& midiFile) {
  const comtest::CommandResult registered =
      comtest::RunRegSvr("'" + std::string(LESSON_MODULE) + "'");
  if (registered.exitCode != 0) return Fail("registration failed: " + registered.output);
  m_app.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();

  // Both test-side ends must be opened before the loopback is moved into the backend list, since
  // the local pointer is null afterwards.
  auto loopback = std::make_unique<midi::MidiLoopback>(2);
  m_keyboard = loopback->OpenOutput(kKeyboardInput);
  if (!m_heard.Listen(*loopback, kSongOutput) || !m_keyboard) return Fail("the loopback did not open");
  std::vector<std::unique_ptr<midi::MidiBackend>> backends;
  backends.push_back(std::move(loopback));
  m_system = std::make_unique<midi::MidiSystem>(std::move(backends));

  core::CoreServices services;
  services.audioDevice = &core::audio::CreateCoreAudioDevice;
  services.midi = m_system.get();
  m_core = com::MakeObject<core::CVelmoCoreMain>(services);
  // Port numbers count from 0, so the count is the index plus one: two outputs to reach index 1,
  // one input to reach index 0.
  if (m_core->SetMidiOutPortCount(kSongOutput + 1) != S_OK || m_core->OpenMidiOut(kSongOutput) != S_OK ||
      m_core->SetMidiInPortCount(kKeyboardInput + 1) != S_OK || m_core->OpenMidiIn(kKeyboardInput) != S_OK)
    return Fail("the core did not open the loopback");

  m_song = std::make_unique<transport::testing::TransportRig>(
      transport::testing::TransportRig::Setup{m_core.Get(), kSongOutput, true, nullptr, false});
  song::CVelmoDoc& doc = m_song->doc;
  song::CMidiPortMap& inputs = *doc.MidiInputPorts();
  inputs.RemoveAll();
  song::MidiPortSettings keyboard;
  keyboard.name = "Loopback In 1";
  keyboard.deviceIndex = kKeyboardInput;
  keyboard.present = keyboard.open = 1;
  inputs.AddPort(std::make_unique<song::CMidiPort>(keyboard));
  doc.IndexInputPorts();

  songfiles::CFileManager files(&doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, subFrames = 0;
  if (!files.ImportSongFile(midiFile, type, smpte, subFrames))
    return Fail("import failed: " + files.LastError());

  m_inputHost = std::make_unique<hostmidi::DocumentInputHost>(doc);
  m_poller = std::make_unique<hostmidi::MidiInputPoller>(*m_core.Get(), doc.MidiOutput(), *m_inputHost);
  QObject::connect(&m_frameMessages, &QTimer::timeout, [this] { DeliverFrameMessages(); });
  m_frameMessages.start(5);
  // The input thread starts last, once the port map is set and the import has finished changing
  // the document.
  return m_poller->Start();
}

void LoopbackLessonRig::DeliverFrameMessages() {
  std::vector<song::test::FakeSongServices::Post> posted;
  {
    // The lock covers just the swap. Handling a message may make the song post another, which
    // would deadlock if the mutex were still held; such a post waits for the next tick.
    std::lock_guard<std::mutex> hold(m_song->shell.mutex);
    posted.swap(m_song->shell.posted);
  }
  for (const auto& post : posted) m_frame.HandleMessage(post.message, post.wParam, post.lParam);
}

// Users go before what they use: the timer and the lesson first, then the poller, its host, the
// song, the core, and last the loopback's two open ends and the system owning it. The null checks
// allow for a Start that stopped part-way.
LoopbackLessonRig::~LoopbackLessonRig() {
  m_frameMessages.stop();
  CloseLesson();
  if (m_poller) m_poller->Stop();
  if (m_song) m_song->doc.StopAndWait();
  m_poller.reset();
  m_inputHost.reset();
  m_song.reset();
  m_core = nullptr;
  m_heard.Stop();
  m_keyboard.reset();
  m_system.reset();
}

// m_entry, m_page and m_window are stored as soon as they exist, so after a null return
// CloseLesson can still undo the steps that succeeded.
lesson::CEKB_View* LoopbackLessonRig::OpenLesson() {
  pluginhost::CPluginManager& manager = *Doc().PluginManager();
  m_entry = manager.OpenPluginByClsid(com::GuidToString(lesson::kClsidLessonDoc), false, false);
  if (!m_entry) return nullptr;
  com::ComPtr<IUnknown> object;
  manager.Plugins().GetAt(m_entry)->Info().plugin.As(object);
  com::ComPtr<ISpecifyPropertyPages> specify;
  CAUUID pages{};
  m_lesson = dynamic_cast<lesson::CEKB_Doc*>(object.Get());
  if (!object || object.As(specify) != S_OK || specify->GetPages(&pages) != S_OK || pages.cElems != 1) return nullptr;
  const HRESULT created = com::CreateInstance(pages.pElems[0], m_page);
  // GetPages allocates the array for its caller to free, which has to wait until the page's class
  // id has been read from it.
  CoTaskMemFree(pages.pElems);
  IUnknown* objects[] = {object.Get()};
  if (created != S_OK || m_page->SetObjects(1, objects) != S_OK) return nullptr;
  m_window = std::make_unique<QWidget>();
  m_window->resize(708, 121);
  const RECT rect{0, 0, 708, 121};
  if (m_page->Activate(reinterpret_cast<HWND>(m_window.get()), &rect, FALSE) != S_OK) return nullptr;
  m_page->Show(SW_SHOW);
  m_window->show();
  QApplication::processEvents();  // the view's start-up commands
  for (QWidget* child : m_window->findChildren<QWidget*>())
    if (auto* view = dynamic_cast<lesson::CEKB_View*>(child)) return view;
  return nullptr;
}

// The page lets go of its window and of the lesson object before either is destroyed. Each part is
// guarded and cleared, so a second call, such as the destructor's, does nothing.
void LoopbackLessonRig::CloseLesson() {
  if (m_page) {
    m_page->Deactivate();
    m_page->SetObjects(0, nullptr);
    m_page = nullptr;
  }
  m_window.reset();
  if (m_entry) {
    pluginhost::CPluginManager& manager = *Doc().PluginManager();
    manager.ClosePlugin(manager.Plugins().GetAt(m_entry));
    m_entry = nullptr;
    m_lesson = nullptr;
  }
}

bool LoopbackLessonRig::Play(DWORD message) { return m_keyboard->SendShort(message); }

bool LoopbackLessonRig::NameTrack(std::int32_t index, const std::string& name) {
  song::CVelmoDoc& doc = Doc();
  const song::Position track = doc.FindTrackPosition(index);
  song::SongTrackInfo info;
  if (!track || !doc.GetTrackInfo(track, info)) return false;
  info.name = name;
  return doc.SetTrackInfo(track, info, false) != nullptr;
}

} // namespace lessontest
