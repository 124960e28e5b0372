#pragma once
// CVelmoApp: the main program's application object. InitInstance runs the start-up in its
// fixed order (single instance, profile, components, the device core and its settings, the
// first song, the system store, the installation check, the event-log source and the engine
// stage that loads the soft-synth host, the mixer and the catalogue plug-in); ExitInstance
// takes everything down in its fixed order and saves the settings. The windows are the UI
// shell's (IAppShell); everything here runs without Qt.

#include "app/RecentFileList.h"
#include "app/SongSession.h"
#include "app/settings/AppSettings.h"
#include "app/store/CSystemStore.h"
#include "core/ICoreAudio.h"
#include "engine/audio/CAudioDriverItem.h"
#include "engine/audio/CAudioEngine.h"
#include "platform/registry/Profile.h"
#include "platform/sys/MessageTarget.h"
#include "platform/sys/SingleInstance.h"
#include "pluginhost/PluginApplication.h"
#include "project/ProjectAudio.h"
#include "project/SongStorage.h"
#include "song/CAudioPortMap.h"
#include "song/CMidiPortMap.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pluginhost {
class CPluginEnumrater;
}

namespace app {

/// Private window messages of the main frame: the hand-over of a second copy's command line.
inline constexpr UINT kMsgHandOver = 1579;
inline constexpr UINT kMsgOpenHandedOver = 1580;

/// The class ids of the components the engine stage loads.
inline constexpr const char* kSoftSynthHostClsid = "{F4EB6540-9973-45FB-B903-28F612A63B56}";

/// What the application needs of its windows. [UI thread]
class IAppShell {
 public:
  virtual ~IAppShell() = default;
  /// Shows the splash window (when the skin has a splash picture).
  virtual void CreateSplash() {}
  /// The splash window's status line.
  virtual void ShowSplashStatus(std::string_view text) {}
  virtual void CloseSplash() {}
  /// Makes the main frame of the first song; false when it cannot be made.
  virtual bool CreateMainFrame(song::CVelmoDoc& doc) { return true; }
  /// The main frame's message id (null: none): targets of the engines' posted messages.
  virtual sys::HWND MainWindow() { return nullptr; }
  /// After the engine stage succeeded: hides and disables the frame unless `shown`.
  virtual void FinishStartup(bool shown) {}
  /// Brings the main window to the front (a second copy started). [listener thread: post]
  virtual void RaiseMainWindow() {}
  /// A close request to the main frame (a plug-in's, such as the content window's Exit): the
  /// program ends as the frame's own Exit ends it.
  virtual void CloseMainFrame() {}
  /// Runs the main frame's command for `command` (a setup dialog, the audio device's reset)
  /// as its menu item runs it, whether the frame shows or is hidden; false without a frame.
  virtual bool RunFrameCommand(pluginhost::FrameCommand command) { return false; }
  /// Starts and stops the modal-window watcher.
  virtual void StartWatcher() {}
  virtual void StopWatcher() {}
  /// The main frame's plug-in windows (null: none, so no plug-in window opens).
  virtual pluginhost::IPluginWindows* PluginWindows() { return nullptr; }
  /// Another song became current (`previous` was, null: none), by whatever way.
  virtual void CurrentDocumentChanged(song::CVelmoDoc* previous) {}
  /// Whether `doc` may close: a modified song asks whether to save it first; false keeps it
  /// open. Without windows nobody is asked and it may.
  virtual bool CanCloseSong(song::CVelmoDoc& doc) { return true; }
  /// Closes the splash and shows the audio setup sheet on `page` (0 the device page); 1 when
  /// the user confirmed it, else 0 (also without windows).
  virtual int ShowAudioSetup(int page) { return 0; }
  /// Where a song saved whole keeps the placement of the frame that shows it (null: no frame,
  /// so such a save fails).
  virtual project::IFramePlacement* FramePlacement() { return nullptr; }
};

/// Record of one instrument of the device database.
struct InstrumentName {
  std::string name;
  std::string text;
  GUID id{};
};

class CVelmoApp final : public pluginhost::IPluginApplication,
                        public song::ISongServices,
                        public transport::ITransportShell {
 public:
  /// `arguments`: the command line without the program name; `folder`: the folder it was
  /// started in (relative paths of a hand-over are made absolute in it).
  CVelmoApp(IAppShell& shell, std::vector<std::string> arguments, std::string folder);
  ~CVelmoApp() override;
  CVelmoApp(const CVelmoApp&) = delete;
  CVelmoApp& operator=(const CVelmoApp&) = delete;

  /// The start-up; true when the program is to run its message loop. [UI thread]
  bool InitInstance();
  /// The shutdown, also after a failed start-up; the exit code. [UI thread]
  int ExitInstance();
  /// True when start-up ended because another copy took the command line.
  bool HandedOver() const { return m_handedOver; }

  // ---- Song documents -------------------------------------------------------------------------
  /// Creates a song document (empty, or loaded from `path` when given) with its transport;
  /// null when the file cannot be read. [UI thread]
  song::CVelmoDoc* CreateSongDocument(const std::string& path = {});
  /// The opening road: cleans the path (one leading double quote skipped, cut at the last
  /// one), makes it absolute with its links resolved, tells the file type and creates the
  /// song, or every song of a project (its audio copied to the temporary folder), and puts the
  /// file first in the recent-file list. An open copy of the same file is replaced once the
  /// shell lets it close (a modified one asks whether to save it first); when it may not,
  /// nothing opens. 0 when done (also when nothing opened), 1 for a file of unknown type,
  /// E_FAIL when loading failed (nothing opened then); `out` is the last new song or null.
  /// [UI thread]
  HRESULT OpenSongFile(const std::string& path, song::CVelmoDoc** out);
  /// The songs opened and saved last, kept in the profile.
  RecentFileList& RecentFiles() { return m_recentFiles; }
  /// File New: the default song file when one is set and opens, else a new empty song that
  /// gets the engine stage's steps as an opened song does; it becomes current. Null when no song
  /// could be made. [UI thread]
  song::CVelmoDoc* NewSong();
  /// Closes a song (not the last one); the next song becomes current. [UI thread]
  void CloseSong(song::CVelmoDoc* doc);
  /// The open songs, in order of opening.
  std::vector<song::CVelmoDoc*> Songs() const;
  /// Makes `doc` the current song and moves the core to it. [UI thread]
  void SetCurrentDocument(song::CVelmoDoc* doc);
  song::CVelmoDoc* CurrentDocument() const { return m_current; }
  /// The pending command line handed over by a second copy: its projects open with their
  /// songs, and the line goes to the catalogue plug-in (message 1580). [UI thread]
  void OpenHandedOverCommandLine(const std::string& line);
  /// Opens every project file among `arguments` (relative paths from the program's folder)
  /// with its songs; the other files are the catalogue plug-in's. [UI thread]
  void OpenCommandLineProjects(const std::vector<std::string>& arguments);
  /// Takes the lines handed over since the last call, oldest first. [UI thread]
  std::vector<std::string> TakePendingCommandLines();

  // ---- Engine stage ----------------------------------------------------------------------------
  /// Loads the soft-synth host, chooses the default output, starts the engine, selects the
  /// mixer and loads the catalogue plug-in; false (with an event-log record) when the catalogue
  /// cannot be loaded. [UI thread]
  bool OpenNerb();

  // ---- Settings and ports ----------------------------------------------------------------------
  registry::Profile& Profile() { return m_profile; }
  AppSettings& Settings() { return m_settings; }
  const audioengine::CAudioDevSettings& AudioDriverSettings() const { return m_driver; }
  /// The driver configuration the audio setup edits. [UI thread]
  audioengine::CAudioDevSettings& AudioDriverSettings() { return m_driver; }
  CSystemStore* SystemStore() { return m_store.get(); }
  song::CMidiPortMap& MidiInputPorts() { return m_midiIn; }
  song::CMidiPortMap& MidiOutputPorts() { return m_midiOut; }
  ICoreMain* Core() const { return m_core.Get(); }
  /// The device core's audio side, or null.
  ICoreAudio* CoreAudio() const { return m_coreAudio.Get(); }
  /// Toggles `bits` of the audio mode (cleared when any is set, else added) on the current
  /// song; the application keeps the new mode when the song took it or when it leaves audio
  /// off, else only bit 0 is cleared. Nothing without a current song. [UI thread]
  void ToggleAudioMode(std::uint32_t bits);
  /// Audio off (bit 0 cleared) on the current song, when it was on. [UI thread]
  void SwitchAudioOff();
  /// Rebuilds both MIDI port maps from the core and the profile, opening the selected ports.
  void ReadMidiPortDefaults(bool skipEnumeration, bool openPorts);
  void CloseMidiInPorts();
  void CloseMidiOutPorts();
  /// Opens the configured audio device; 1 when one is usable.
  int LoadAudioIoSettings();
  void SaveAudioIoSettings();
  /// Rebuilds the audio port maps from the device core's channels. [UI thread]
  void RebuildAudioPortMaps();
  /// Device events: arrival (0x8000) and removal (0x8004) of a device.
  static constexpr std::uint32_t kDeviceArrival = 0x8000;
  static constexpr std::uint32_t kDeviceRemoval = 0x8004;
  /// A device came or went: after a removal (or an audio change) the port selection is saved
  /// first; then the devices are refreshed. [UI thread]
  void OnDeviceChange(std::uint32_t event, bool audioChanged);
  /// Empties the MIDI maps after an arrival or removal (and the audio maps when audio
  /// changed); with `reload` rebuilds them (a removal without asking the core again) and hands
  /// them to every song. [UI thread]
  void RefreshDevices(bool reload, std::uint32_t event, bool audioChanged);
  /// The system is about to sleep: the song stops, audio goes off and the ports close. [UI thread]
  void OnSuspend();
  void SetDefaultPorts(std::int32_t inputKey, std::int32_t outputKey);
  void GetDefaultMidiDevices(std::int32_t& inputKey, std::int32_t& outputKey) const;
  void SelectDefaultMidiDevices();
  /// Keeps `remote` (its port a key of the MIDI input map) for the profile and new songs, and
  /// hands it to the current song. [UI thread]
  void SetRemoteControlSettings(const RemoteSettings& remote);
  /// Temporary-file maps of loaded projects, cleaned at shutdown.
  std::vector<std::map<std::string, std::string>>& TempFileMaps() { return m_tempMaps; }
  const std::vector<InstrumentName>& InstrumentNames() const { return m_instruments; }
  /// The copies of the last opened project's audio, or null before one was opened.
  project::ProjectAudio* ProjectAudioCopies() const { return m_projectAudio.get(); }
  /// The audio files the program made (recordings, effect results): path -> nothing.
  std::map<std::string, std::string>& AudioFiles() { return m_audioFiles; }

  // ---- pluginhost::IPluginApplication --------------------------------------------------------
  pluginhost::CPluginList* Enumerator() override;
  pluginhost::IPluginWindows* MainFrame() override { return m_shell.PluginWindows(); }
  /// Runs the close request; the frame's other commands are not offered to plug-ins.
  bool RunFrameCommand(pluginhost::FrameCommand command) override;
  void ShowSplashStatus(std::wstring_view text) override;
  std::wstring CommandLine() override;
  HRESULT CoreDeviceCount(DWORD* count) override;
  DWORD DefaultMidiOutputPort() override;
  HRESULT LoadSongFromStream(song::CVelmoDoc& doc, IStream* stream, DWORD flag) override;
  /// The plug-in's project exchange: the user audio it loads is copied to the temporary folder
  /// like a project file's.
  HRESULT TransferProjectStorage(song::CVelmoDoc& doc, IStorage* storage, DWORD save,
                                 DWORD withSong) override;
  /// The exchange, then the song as a project of its own in the sub-storage "Project".
  HRESULT SaveSongFile(song::CVelmoDoc& doc, IStorage* storage) override;
  /// The tracks of "Project" in place of the song's, then the exchange.
  HRESULT LoadSongFile(song::CVelmoDoc& doc, IStorage* storage) override;

  // ---- song::ISongServices (the shell side of every song) -------------------------------------
  int ShowMessage(std::uint32_t stringId, std::uint32_t type) override;
  bool PostNotify(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  const song::PlayerSettings* AppPlayerSettings() override { return &m_playerSettings; }

  // ---- transport::ITransportShell --------------------------------------------------------------
  void ToggleRemoteControl() override;
  void ToggleAudioMode() override;
  std::int32_t DefaultMidiOutput() override { return m_defaultOutput; }
  void MediaCommand(const char* command) override {}

 private:
  bool SingleInstanceStep();
  void CreateObjects();
  void SetUpCore();
  void LoadInstrumentNames();
  void RegisterEventSource();
  void OpenMidiPorts(bool input, std::map<std::string, GUID>& guids, bool skipEnumeration,
                     bool openPorts);
  void UpdatePlayerSettings();
  /// The engine stage's part for one song: its soft-synth host, the default ports, its audio
  /// engine and the mixer. Every song the opening road makes after start-up gets it too, so
  /// that it sounds as the first does. [UI thread]
  void OpenSongEngine(song::CVelmoDoc& doc);
  void DestroySongs();
  /// A new song with the application's ports, holding what `start` says, not yet one of the
  /// open songs.
  std::unique_ptr<SongSession> MakeSession(song::SongStart start = song::SongStart::Default);
  /// Reads the song file at `path` into `doc`; false (the reason on stderr) when it does not read.
  bool ImportSongFile(song::CVelmoDoc& doc, const std::string& path);
  /// Every song of the project at `path` into new `sessions`, its audio copied to the
  /// temporary folder; E_FAIL when any does not load.
  HRESULT LoadProjectSongs(const std::filesystem::path& path, std::vector<std::unique_ptr<SongSession>>& sessions);

  IAppShell& m_shell;
  std::vector<std::string> m_arguments;
  std::string m_folder;
  bool m_handedOver = false;
  bool m_engineStageDone = false;

  registry::Profile m_profile;
  RecentFileList m_recentFiles{m_profile};
  AppSettings m_settings;
  song::PlayerSettings m_playerSettings;
  audioengine::CAudioDevSettings m_driver;
  std::mutex m_coreSection;

  std::unique_ptr<sys::SingleInstance> m_instance;
  std::unique_ptr<pluginhost::CPluginEnumrater> m_enumerator;
  song::CMidiPortMap m_midiIn, m_midiOut;
  song::CAudioPortMap m_audioIn, m_audioOut;
  std::unique_ptr<CSystemStore> m_store;
  com::ComPtr<ICoreMain> m_core;
  com::ComPtr<ICoreAudio> m_coreAudio;
  audioengine::EngineEnvironment m_engineEnvironment;
  bool m_comInitialised = false;
  bool m_factoriesInstalled = false;

  std::vector<std::unique_ptr<SongSession>> m_songs;
  song::CVelmoDoc* m_current = nullptr;
  std::vector<InstrumentName> m_instruments;
  std::vector<std::map<std::string, std::string>> m_tempMaps;
  std::map<std::string, std::string> m_audioFiles;
  std::unique_ptr<project::ProjectAudio> m_projectAudio;
  std::string m_tempFolder;

  std::mutex m_pendingLock;  ///< guards the lines between the listener and the UI thread
  std::vector<std::string> m_pendingLines;

  std::int32_t m_defaultInput = -1, m_defaultOutput = -1;
  std::string m_defaultInputName, m_defaultOutputName;
};

} // namespace app
