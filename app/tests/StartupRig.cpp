/*
 * Class factories create the logging components without arguments, so the components reach the
 * rig's call log, its input queue and the test's audio object through three file-level pointers.
 * The rig's constructor sets these pointers, writes the skin, the menu and the registry values
 * that start-up looks up, and then registers the chosen components in process. From then on the
 * calls the application makes on them end up in the log, where a test checks their order. The
 * destructor revokes the registrations and clears the pointers. Because the pointers are shared,
 * one rig at a time can be alive.
 */
#include "app/tests/StartupRig.h"

#include "outside/catalog/CCatalogPlugin.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace app::test {

namespace {

constexpr CLSID kLoggingCoreClsid = com::GuidLiteral("{5B0C6D10-0A11-4C1E-9E67-3D2A6B0F4C01}");

// Set by the StartupRig constructor and cleared by its destructor. A second rig built meanwhile
// would redirect the first one's components to itself, and its end would leave both without a log.
CallLog* g_log = nullptr;
PlayedInput* g_input = nullptr;
/// The audio side the core answers for ICoreAudio (null: none).
ICoreAudio* g_audio = nullptr;

// Without a living rig the entry is dropped, so a component released late can still call this.
void Log(std::string entry) {
  if (g_log) g_log->Add(std::move(entry));
}

/// A device core without devices that logs the set-up calls of start-up.
class LoggingCore final : public com::ComObject<ICoreMain> {
 public:
  // Two devices each way, named "In 0", "In 1", "Out 0", "Out 1".
  HRESULT GetMidiOutCount(LONG* count) override { return *count = 2, S_OK; }
  HRESULT GetMidiOutName(LONG i, LPOLESTR* name) override { return Name(L"Out ", i, name); }
  HRESULT GetMidiInCount(LONG* count) override { return *count = 2, S_OK; }
  HRESULT GetMidiInName(LONG i, LPOLESTR* name) override { return Name(L"In ", i, name); }
  HRESULT SetMidiOutPortCount(LONG) override { return S_OK; }
  HRESULT OpenMidiOut(LONG i) override { return Log("core OpenMidiOut " + std::to_string(i)), S_OK; }
  HRESULT CloseMidiOut(LONG i) override { return Log("core CloseMidiOut " + std::to_string(i)), S_OK; }
  HRESULT SetMidiInPortCount(LONG) override { return S_OK; }
  HRESULT OpenMidiIn(LONG i) override { return Log("core OpenMidiIn " + std::to_string(i)), S_OK; }
  HRESULT CloseMidiIn(LONG i) override { return Log("core CloseMidiIn " + std::to_string(i)), S_OK; }
  HRESULT GetMidiSettings(core::CoreMidiSettings* s) override { return *s = {}, S_OK; }
  HRESULT SetMidiSettings(const core::CoreMidiSettings* s) override {
    Log("core SetMidiSettings " + std::to_string(s->scheduledRecords));
    return S_OK;
  }
  // The entry holds the byte count and then the interval, as in "core SetSysExOutput 8192 100".
  // Tests compare whole strings, so a change of order or spacing breaks their expectations.
  HRESULT SetSysExOutput(LONG bytes, LONG interval) override {
    Log("core SetSysExOutput " + std::to_string(bytes) + " " + std::to_string(interval));
    return S_OK;
  }
  HRESULT SetSysExInputBuffer(LONG bytes) override {
    Log("core SetSysExInputBuffer " + std::to_string(bytes));
    return S_OK;
  }
  HRESULT SetClockResolution(LONG ticks) override {
    Log("core SetClockResolution " + std::to_string(ticks));
    return S_OK;
  }
  HRESULT StartClock(UINT, UINT) override { return S_OK; }
  HRESULT StopClock() override { return S_OK; }
  HRESULT GetSyncState(DWORD* state) override { return *state = 16, S_OK; }
  HRESULT SetTransportState(LONG command, LONGLONG) override {
    Log("core SetTransportState " + std::to_string(command));
    return S_OK;
  }
  HRESULT GetPosition(core::CorePosition* p) override { return *p = {}, S_OK; }
  HRESULT SetPosition(const core::CorePosition*) override { return S_OK; }
  HRESULT GetInputPosition(core::CorePosition* p) override { return *p = {}, S_OK; }
  HRESULT GetSyncPosition(core::CorePosition* p) override { return *p = {}, S_OK; }
  HRESULT GetTempo(LONG* tempo) override { return *tempo = 500000, S_OK; }
  HRESULT SetTempo(LONG) override { return S_OK; }
  HRESULT SetAudioClockSync(LONG mode) override {
    Log("core SetAudioClockSync " + std::to_string(mode));
    return S_OK;
  }
  HRESULT SetSyncSettings(const core::CoreSyncSettings*) override {
    Log("core SetSyncSettings");
    return S_OK;
  }
  HRESULT GetOutputPortSelection(core::CoreThruSelection* s) override { return *s = {}, S_OK; }
  HRESULT SetOutputPortSelection(const core::CoreThruSelection*) override { return S_OK; }
  // Reading does not remove the record: it stays at the front until ReleaseMidiInput, and a second
  // read before that returns the same one. E_FAIL stands for an empty queue as well as for no rig.
  HRESULT ReadMidiInput(core::CoreMidiEvent* record) override {
    return g_input && g_input->Front(*record) ? S_OK : E_FAIL;
  }
  HRESULT ReleaseMidiInput() override {
    if (g_input) g_input->Release();
    return S_OK;
  }
  HRESULT ScheduleEventWithData(const core::CoreMidiEvent*) override { return S_OK; }
  HRESULT ScheduleEvent(const core::CoreMidiEvent*) override { return S_OK; }
  HRESULT FlushSchedule() override { return S_OK; }
  HRESULT SendImmediateWithData(const core::CoreMidiEvent*) override { return S_OK; }
  // The message is logged as at least six hex digits with the status byte last, because it is the
  // lowest byte. Status 93, note 3C and velocity 64 give "643C93". A full 32-bit value needs eight
  // digits and the terminator, which fit the 16 characters.
  HRESULT SendImmediate(const core::CoreMidiEvent* e) override {
    char message[16];
    std::snprintf(message, sizeof message, "%06X", static_cast<unsigned>(e->message));
    Log("core SendImmediate " + std::to_string(e->port) + " " + message);
    return S_OK;
  }
  HRESULT FlushImmediate() override { return S_OK; }
  HRESULT SetTrackStates(LONG, const DWORD*) override { return S_OK; }
  HRESULT SetTrackState(LONG, LONG) override { return S_OK; }
  HRESULT SetTrackTranspose(LONG, LONG) override { return S_OK; }
  HRESULT SetMasterTranspose(LONG) override { return S_OK; }
  // The audio side is a separate object the test owns; start-up only asks the core for it.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // Other interfaces, a null result pointer and a rig without audio take the normal path of the
    // base class.
    if (iid != IID_ICoreAudio || !g_audio || !object) return ComObject::QueryInterface(iid, object);
    // The caller receives a reference of its own and releases it later. Without this AddRef that
    // release would use up the reference the test holds.
    g_audio->AddRef();
    *object = g_audio;
    return S_OK;
  }

 private:
  // Builds the prefix plus the index, such as "In 1", in task memory, which the caller has to free
  // with CoTaskMemFree. The index is not compared with the device count.
  static HRESULT Name(const std::wstring& prefix, LONG i, LPOLESTR* name) {
    const std::wstring text = prefix + std::to_wstring(i);
    *name = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    // The extra character copied is the terminating zero, for which the allocation has room.
    std::copy(text.c_str(), text.c_str() + text.size() + 1, *name);
    return S_OK;
  }
};

/// A plug-in that logs its connection.
class LoggingPlugin final : public com::ComObject<IMPInitialise> {
 public:
  HRESULT MPConnect(IUnknown*, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD, DWORD*) override {
    Log("connect soft-synth host");
    return S_OK;
  }
  HRESULT MPDisconnect() override { return S_OK; }
};

// Puts log entries in front of the real catalogue plug-in and forwards each call with its result.
// An entry is written before the call is forwarded, so it precedes whatever the catalogue does
// during that call, and it is there even when the call fails.
class LoggingCatalog final : public com::ComObject<IMPInitialise, ICatalogCommandLine> {
 public:
  LoggingCatalog() : m_inner(com::MakeObject<outside::CCatalogPlugin>()) {}
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode, DWORD time,
                    DWORD* flags) override {
    Log("connect catalogue");
    return m_inner->MPConnect(player, async, mode, time, flags);
  }
  HRESULT MPDisconnect() override { return m_inner->MPDisconnect(); }
  HRESULT PassCommandLine(LPCOLESTR text) override {
    Log("catalogue line");
    return m_inner->PassCommandLine(text);
  }

 private:
  com::ComPtr<outside::CCatalogPlugin> m_inner;
};

// Multiple use lets one registration serve repeated creations, for instance by two application
// objects in the same test. The returned cookie is needed to revoke the class again.
DWORD RegisterInProcess(const CLSID& clsid, com::Creator create) {
  com::ComPtr<IClassFactory> factory(com::MakeObject<com::ClassFactory>(create).Get());
  DWORD cookie = 0;
  CoRegisterClassObject(clsid, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  return cookie;
}

// The same class id text names the key in two places: the per-user class entry, with the display
// name and the help folder, and the program's own plug-in list. The text has to match the id under
// which the class object was registered.
void RegisterPlugin(const std::string& clsid, const std::string& name, const std::string& folder) {
  registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\CLSID\\" + clsid, "", name);
  registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\CLSID\\" + clsid + "\\HelpDir", "", folder);
  registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Plugins\\" + clsid, "Type", 0);
}

} // namespace

void CallLog::Add(std::string entry) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_entries.push_back(std::move(entry));
}

// Returns a copy made under the lock, so a test can walk through it while components go on adding
// entries.
std::vector<std::string> CallLog::Entries() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_entries;
}

// Looks for a subsequence in one snapshot of the log. An empty list is found in any log.
bool CallLog::HasInOrder(const std::vector<std::string>& wanted) const {
  const std::vector<std::string> entries = Entries();
  auto at = entries.begin();
  for (const std::string& w : wanted) {
    at = std::find(at, entries.end(), w);
    if (at == entries.end()) return false;
    // Stepping past the match means one entry cannot serve twice: asking for the same call two
    // times needs two entries.
    ++at;
  }
  return true;
}

void PlayedInput::Play(LONG port, DWORD message) {
  core::CoreMidiEvent record;
  record.port = port;
  record.message = message;
  std::lock_guard<std::mutex> hold(m_mutex);
  m_records.push_back(record);
}

// The read is counted before the queue is checked, so reads that find nothing count too. A rising
// count therefore shows that the reader is still polling.
bool PlayedInput::Front(core::CoreMidiEvent& record) {
  std::lock_guard<std::mutex> hold(m_mutex);
  ++m_reads;
  if (m_records.empty()) return false;
  record = m_records.front();
  return true;
}

// Releasing an empty queue does nothing; pop_front on an empty deque would be undefined.
void PlayedInput::Release() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (!m_records.empty()) m_records.pop_front();
}

std::uint64_t PlayedInput::Reads() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_reads;
}

// Turns true when the last record is released, not when it is read.
bool PlayedInput::Empty() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_records.empty();
}

// The members are constructed before this body runs, so the home folder exists when files and
// registry values are written. Build the rig before the application object, which looks these
// values up in InitInstance.
StartupRig::StartupRig(Components components) {
  g_log = &log;
  g_input = &input;
  g_audio = components.audio;
  std::ofstream(home.PathOf("skin.xml")) << "<skin/>";
  std::ofstream(home.PathOf("menu.xml")) << "<NERBMENUSCRIPT/>";
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Installation", "Skin", home.PathOf("skin.xml"));
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Installation", "Menu", home.PathOf("menu.xml"));
  // Without the core neither the class nor its registry key exists, and start-up finds no core to
  // create.
  if (components.core) {
    m_cookies.push_back(RegisterInProcess(kLoggingCoreClsid, &com::CreateInstanceOf<LoggingCore>));
    registry::WriteDword(HKEY_LOCAL_MACHINE,
                         "Software\\Corvane\\Zolm\\Core\\" + com::GuidToString(kLoggingCoreClsid), "Type", 0);
  }
  if (components.softSynthHost) {
    m_cookies.push_back(RegisterInProcess(*com::ParseGuid(kSoftSynthHostClsid),
                                          &com::CreateInstanceOf<LoggingPlugin>));
    RegisterPlugin(kSoftSynthHostClsid, "Soft-synth host", home.Folder());
  }
  if (components.catalogue) {
    m_cookies.push_back(RegisterInProcess(outside::CLSID_CatalogPlugin, &com::CreateInstanceOf<LoggingCatalog>));
    RegisterPlugin(com::GuidToString(outside::CLSID_CatalogPlugin), "Catalog", home.Folder());
  }
}

// The body runs before the members are destroyed, so the log and the queue still exist until the
// pointers to them are cleared. Tests declare the application after the rig, which makes it go
// first.
StartupRig::~StartupRig() {
  for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
  g_log = nullptr;
  g_input = nullptr;
  g_audio = nullptr;
}

} // namespace app::test
