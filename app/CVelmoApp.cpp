// CVelmoApp: start-up and shutdown in their fixed order.
#include "app/CVelmoApp.h"

#include "app/AppStrings.h"
#include "app/CommandLine.h"
#include "app/settings/AudioDriverSettings.h"
#include "app/settings/MachineSettings.h"
#include "app/settings/TempFolder.h"
#include "engine/audio/CDocAudioEngine.h"
#include "engine/transport/CAudioTake.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "platform/registry/Home.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"
#include "platform/sys/EventLog.h"
#include "platform/sys/MessageBox.h"
#include "pluginhost/CPluginEnumrater.h"
#include "app/EngineStage.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CatalogInterface.h"
#include "pluginhost/ManagerFactory.h"

namespace app {

namespace {

/// The folder system.stg lives in, with a trailing separator.
std::string StoreFolder() { return registry::ZolmHome() + "/"; }

constexpr DWORD kHandOverWaitMs = 30000;

// Writes one error record with event id 3 and `text` as its only insertion string. The sys:: call
// here opens the log source; the member function of the same name below registers it in the
// registry.
void ReportStartupFailure(const char* text) {
  sys::HEVENTLOG source = sys::RegisterEventSource(nullptr, sys::kEventSourceName);
  const char* strings[] = {text};
  sys::ReportEvent(source, sys::EVENTLOG_ERROR_TYPE, 0, 3, nullptr, 1, 0, strings, nullptr);
  sys::DeregisterEventSource(source);
}

} // namespace

CVelmoApp::CVelmoApp(IAppShell& shell, std::vector<std::string> arguments, std::string folder)
    : m_shell(shell), m_arguments(std::move(arguments)), m_folder(std::move(folder)) {}

// After ExitInstance the song list is already empty and this does nothing more. Otherwise the
// songs go here, while the port maps and the core they were set up with are still members.
CVelmoApp::~CVelmoApp() { DestroySongs(); }

// True means this copy starts up. A second copy first offers its command line to the running one
// and ends once that is delivered; every other outcome falls through to the question at the end.
bool CVelmoApp::SingleInstanceStep() {
  m_instance = std::make_unique<sys::SingleInstance>();
  const sys::InstanceRole role = m_instance->Acquire();
  if (role == sys::InstanceRole::First) return true;
  if (role == sys::InstanceRole::Second) {
    // An empty line only brings the running copy to the front. A first copy that is still
    // starting answers once its start-up is done; a loaded machine gets half a minute.
    const std::string line = JoinCommandLine(m_arguments, m_folder);
    if (m_instance->HandOverCommandLine(line, kHandOverWaitMs) == sys::HandOverResult::Delivered) {
      m_handedOver = true;
      return false;
    }
  }
  // A lock but nobody answering: another user's copy, or one that crashed or is starting.
  m_instance.reset();
  // On Yes this copy runs on without an instance object, so InitInstance starts no listener for it
  // and later copies cannot hand it their lines.
  return sys::MessageBox(kStrAnotherInstance, AppString(kStrAnotherInstance), AppTitle(),
                         sys::MB_YESNO | sys::MB_ICONWARNING) == sys::IDYES;
}

// The store is given the address of m_midiOut. That map is declared before m_store, so it outlives
// the store in member destruction as well.
void CVelmoApp::CreateObjects() {
  m_enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
  m_store = std::make_unique<CSystemStore>(&m_midiOut);
}

bool CVelmoApp::InitInstance() {
  if (!SingleInstanceStep()) return false;
  m_shell.CreateSplash();
  m_profile.SetRegistryKey("Corvane");
  m_profile.SetProfileName("Zolm");
  // Each later stage sets a flag or a pointer that ExitInstance tests, so any return of false from
  // here on can still be taken down by the same shutdown.
  if (FAILED(CoInitialize(nullptr))) return false;
  m_comInitialised = true;
  pluginhost::SetPluginApplication(this);
  pluginhost::InstallPluginManagerFactory();
  m_engineEnvironment.mainWindow = nullptr;
  // The armed audio tracks record through the transport's takes; without them every Record
  // with the audio engine running would fail.
  m_engineEnvironment.takes = &transport::AudioTakes();
  audioengine::InstallAudioEngineFactory(&m_engineEnvironment);
  m_factoriesInstalled = true;
  CreateObjects();

  m_shell.ShowSplashStatus("Initializing");
  // Has to precede SetUpCore, which passes the system-exclusive buffer sizes and interval from
  // m_settings to the core.
  ReadStartupSettings(m_profile, m_settings);
  m_recentFiles.Load();
  m_shell.ShowSplashStatus("Loading Audio and MIDI Core");
  SetUpCore();
  m_tempFolder = GetTempFolder();
  if (!m_tempFolder.empty()) DeleteTempFiles(m_tempFolder);
  LoadSettings(m_profile, m_settings, &m_midiIn, &m_midiOut, m_tempFolder);
  // Fills the block that AppPlayerSettings hands to songs, so it has to be current before the
  // first song is made.
  UpdatePlayerSettings();

  song::CVelmoDoc* first = CreateSongDocument();
  if (!first || !m_shell.CreateMainFrame(*first)) return false;
  m_engineEnvironment.mainWindow = m_shell.MainWindow();
  if (m_core) {
    m_core->SetClockResolution(960);
    m_core->SetSyncSettings(&m_settings.sync);
    m_core->SetAudioClockSync(0);
  }
  m_shell.ShowSplashStatus("Loading Instrument name database");
  LoadInstrumentNames();
  m_store->Load(StoreFolder());
  // The first song was made before the store was read. The tone maps therefore go to the output
  // ports first, and then every open song is refreshed from those ports.
  hostmidi::ApplyToneMaps(m_store->ToneMaps(), m_midiOut);
  for (auto& song : m_songs) song->doc->RefreshPortMaps(&m_midiOut, &m_midiIn);
  m_shell.StartWatcher();
  m_shell.ShowSplashStatus("Checking installation");
  if (!CheckInstallation()) return false;
  // Comes before OpenNerb so that a failure record written there finds its log source registered.
  RegisterEventSource();
  if (!OpenNerb()) {
    ReportStartupFailure("CVelmoApp::InitInstance() failed OpenNerb");
    return false;
  }
  m_shell.FinishStartup(IsSequencerWindowShown());
  OpenCommandLineProjects(m_arguments);
  // Hand-overs that arrived meanwhile waited in the socket's queue.
  if (m_instance) {
    // Runs on the listener's thread, so it touches no song. The line is queued under the lock
    // before the message is posted, so the UI thread finds it there when the message arrives.
    m_instance->StartListening([this](const std::string& line) {
      m_shell.RaiseMainWindow();
      if (line.empty()) return;
      {
        std::lock_guard<std::mutex> hold(m_pendingLock);
        m_pendingLines.push_back(line);
      }
      sys::PostMessage(m_shell.MainWindow(), kMsgOpenHandedOver, 0, 0);
    });
  }
  return true;
}

// Without a core the start-up goes on: m_core stays null, and the port functions test for that.
// The audio side is optional too and is tested on its own.
void CVelmoApp::SetUpCore() {
  {
    std::lock_guard<std::mutex> hold(m_coreSection);
    m_core = CreateCore();
  }
  if (!m_core) return;
  m_core.As(m_coreAudio);
  m_driver = LoadAudioDriverSettings(m_profile, &FirstRunAudioMode);
  if (m_coreAudio) LoadAudioIoSettings();
  core::CoreMidiSettings midi;
  // The settings are read first and written back whole, so changing the record count leaves the
  // core's other MIDI values as they were.
  if (SUCCEEDED(m_core->GetMidiSettings(&midi))) {
    midi.scheduledRecords = 1024;
    m_core->SetMidiSettings(&midi);
  }
  m_core->SetSysExInputBuffer(static_cast<LONG>(m_settings.sysExInBuffer));
  m_core->SetSysExOutput(static_cast<LONG>(m_settings.sysExOutBuffer),
                         static_cast<LONG>(m_settings.sysExInterval));
  ReadMidiPortDefaults(false, true);
}

// Rebuilds the list from the current song's device database. It stays empty without a song or
// database, and a failing read ends the walk but keeps the entries gathered so far.
void CVelmoApp::LoadInstrumentNames() {
  m_instruments.clear();
  IDeviceDatabase* database = m_current ? m_current->DatabaseManager() : nullptr;
  if (!database) return;
  DatabaseItem parent;
  parent.kind = DBK_DEVICE;
  com::ComPtr<IDatabaseItemList> list;
  if (FAILED(database->EnumChildren(&parent, list.Put())) || !list) return;
  IDatabaseItemList::POSITION position = nullptr;
  list->GetHeadPosition(&position);
  while (position) {
    DatabaseItem item;
    if (FAILED(list->GetNext(&position, &item))) break;
    InstrumentName entry;
    // The list owns the records it hands out: the name is copied, not freed.
    if (item.name) entry.name = com::ToUtf8(item.name);
    if ((item.value.flags & DBV_TEXT) && item.value.data.buffer)
      for (DWORD i = 1; i < item.value.length; ++i)
        entry.text += static_cast<char>(item.value.data.buffer[i]);
    entry.id = item.id;
    m_instruments.push_back(std::move(entry));
  }
}

// An unregistered class leaves `path` empty, and the values are written all the same. The type
// mask 7 is error 1 + warning 2 + information 4.
void CVelmoApp::RegisterEventSource() {
  std::string path;
  if (std::optional<std::string> clsid = registry::ReadString(
          HKEY_LOCAL_MACHINE, "Software\\Classes\\Assetshelf.Resources\\CLSID", "")) {
    path = registry::ReadString(HKEY_LOCAL_MACHINE,
                                "Software\\Classes\\CLSID\\" + *clsid + "\\InprocServer32", "")
               .value_or("");
  }
  const std::string key = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Tunelark";
  registry::WriteString(HKEY_LOCAL_MACHINE, key, "EventMessageFile", path);
  registry::WriteDword(HKEY_LOCAL_MACHINE, key, "TypesSupported", 7);
}

// Without a song or a plug-in manager there is nothing to load, which counts as success but leaves
// m_engineStageDone false. Only a catalogue that fails to open stops the start-up.
bool CVelmoApp::OpenNerb() {
  song::CVelmoDoc* doc = m_current;
  pluginhost::CPluginManager* manager = doc ? doc->PluginManager() : nullptr;
  if (!manager) return true;
  OpenSongEngine(*doc);
  m_shell.ShowSplashStatus("Loading catalog");
  if (!manager->OpenPluginByClsid(kCatalogPluginClsid, false, true)) {
    ReportStartupFailure("CMainFrame::OpenNerb failed NERB_CLSID create");
    return false;
  }
  m_engineStageDone = true;
  return true;
}

void CVelmoApp::OpenSongEngine(song::CVelmoDoc& doc) {
  pluginhost::CPluginManager* manager = doc.PluginManager();
  if (!manager) return;
  // The engine stays off while the host is loaded and the default ports are chosen; it is switched
  // on again before the mixer is selected.
  doc.EnableEngine(false);
  m_shell.ShowSplashStatus("Creating SoftSynthesizer");
  // A project brings its host with the instruments it restored: a second one would play over it.
  if (!manager->Plugins().FindByClsid(kSoftSynthHostClsid)) manager->OpenPluginByClsid(kSoftSynthHostClsid, false, false);
  SelectDefaultMidiDevices();
  std::int32_t input = -1, output = -1;
  GetDefaultMidiDevices(input, output);
  // Needs the host opened above, since its ports are the ones searched. With matching keys 3 and 7
  // the loop ends on 7.
  if (output == -1) {
    // The last output port of the song that belongs to the soft-synth host becomes the default.
    for (const auto& [key, port] : doc.MidiOutputPorts()->Ports())
      if (IsSoftSynthesizerPort(doc, key)) output = key;
    SetDefaultPorts(input, output);
  }
  m_shell.ShowSplashStatus("Initializing Audio");
  doc.EnableEngine(true);
  m_shell.ShowSplashStatus("Initializing Mixer");
  // A chosen mixer that no longer opens gives way to the mixer plug-in.
  const std::string& mixer = m_settings.defaultAudioMixer;
  // The comparison keeps the default mixer from being tried a second time when it is the one that
  // just failed.
  if (!SelectAudioMixer(doc, mixer) && mixer != kDefaultAudioMixerClsid)
    SelectAudioMixer(doc, kDefaultAudioMixerClsid);
  doc.RefreshPortMaps(&m_midiOut, &m_midiIn);
}

// Runs from users to what they use: songs, then ports and core, then factories, then COM. Flags
// and null checks skip whatever a failed start-up never reached.
int CVelmoApp::ExitInstance() {
  m_shell.CloseSplash();
  // The listener's callback uses this object and the main window, so the instance goes before the
  // songs and the core are taken down.
  if (m_instance) m_instance.reset();
  if (!m_tempFolder.empty()) DeleteTempFiles(m_tempFolder);
  m_shell.StopWatcher();
  // The settings go out each in one transaction: written value by value, every value replaced
  // its store file, and the exit waited for each of those writes.
  if (m_comInitialised) {
    // A copy that handed its line over never initialised COM and never loaded the settings, so it
    // must not write them.
    registry::Transaction settings;
    SaveMidiSettings(m_profile, m_settings, &m_midiIn, &m_midiOut);
    settings.Commit();
  }
  DestroySongs();
  m_enumerator.reset();
  m_coreAudio = nullptr;
  if (m_core) {
    {
      registry::Transaction settings;
      // Reads the open flags in the port maps, so it has to run before the ports are closed and
      // the maps emptied.
      SaveAudioIoSettings();
      settings.Commit();
    }
    CloseMidiInPorts();
    CloseMidiOutPorts();
    m_core = nullptr;
  }
  if (m_store) {
    // The tone maps are collected from the output ports, so this has to come before m_midiOut is
    // emptied.
    hostmidi::SaveToneMaps(m_store->ToneMaps(), m_midiOut);
    m_store->Save(StoreFolder());
    m_store.reset();
  }
  m_midiIn.RemoveAll();
  m_midiOut.RemoveAll();
  m_audioIn.RemoveAll();
  m_audioOut.RemoveAll();
  if (m_factoriesInstalled) {
    audioengine::InstallAudioEngineFactory(nullptr);
    pluginhost::SetPluginApplication(nullptr);
    m_factoriesInstalled = false;
  }
  if (m_comInitialised) {
    // The core's two interface pointers were released above; COM objects must not be released
    // after this call.
    CoUninitialize();
    m_comInitialised = false;
  }
  RemoveRegisteredTempFiles(m_tempMaps, m_tempFolder);
  if (m_projectAudio) m_projectAudio->RemoveRegisteredTempFiles();
  m_projectAudio.reset();
  return 0;
}

// m_current is cleared first so that nothing reached during a song's destruction finds a dying
// song. Popping from the back destroys the song opened last first.
void CVelmoApp::DestroySongs() {
  m_current = nullptr;
  while (!m_songs.empty()) m_songs.pop_back();
}

} // namespace app
