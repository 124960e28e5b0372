#pragma once
// What the plug-in host reaches of the application: its plug-in enumerator and the main
// frame's plug-in windows. The program installs its own; tests install fakes that record the
// calls. Without one there is no enumerator and no main frame, so every open request fails.

#include "platform/com/Storage.h"
#include "pluginhost/PluginTableInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace song {
class CVelmoDoc;
}

namespace pluginhost {

class CPluginList;
class CPluginManager;
class CPluginTable;

/// The main frame's plug-in windows. [UI thread]
class IPluginWindows {
 public:
  virtual ~IPluginWindows() = default;
  /// Shows the plug-in's window in a frame of its own and sets the entry's window; false when
  /// it cannot.
  virtual bool ShowPluginWindow(CPluginManager& manager, CPluginTable& entry) = 0;
  /// Destroys the entry's frame window. The frame's destruction calls
  /// CPluginManager::OnFrameDestroyed for the entry (which may delete it). False on failure.
  virtual bool DestroyPluginWindow(CPluginTable& entry) = 0;
  /// Brings the entry's frame to the front with the default show command.
  virtual bool ActivatePluginWindow(CPluginTable& entry) = 0;
  /// The placement of the entry's live window; false when it has none.
  virtual bool GetPlacement(const CPluginTable& entry, WindowPlacement& placement) = 0;
  /// Moves the entry's live window to `placement`.
  virtual bool SetPlacement(CPluginTable& entry, const WindowPlacement& placement) = 0;
};

/// Commands of the main frame that plug-ins run.
enum class FrameCommand : int {
  MidiDevices,       ///< the MIDI device settings
  AudioDevices,      ///< the audio device settings
  ResetAudioDevice,
  Metronome,         ///< the metronome dialog
  Close,             ///< a close request to the main window
};

/// The clients' time context: the on/off word and the two words beside it.
using TimeContextWords = std::array<std::uint32_t, 3>;

class IPluginApplication {
 public:
  virtual ~IPluginApplication() = default;
  /// The application's plug-in enumerator, or null. [UI thread]
  virtual CPluginList* Enumerator() { return nullptr; }
  /// The main frame's plug-in windows, or null when there is no main frame. [UI thread]
  virtual IPluginWindows* MainFrame() { return nullptr; }

  // ---- Shell services for the program's own plug-ins [UI thread] ---------------------------
  /// Runs a main-frame command; false when there is no main frame.
  virtual bool RunFrameCommand(FrameCommand command) { return false; }
  /// Shows `text` as the status line of the start-up splash window.
  virtual void ShowSplashStatus(std::wstring_view text) {}
  /// The command line the program was started with (empty: none).
  virtual std::wstring CommandLine() { return {}; }
  /// The number of audio devices the device core reports; E_FAIL without a core.
  virtual HRESULT CoreDeviceCount(DWORD* count) { return E_FAIL; }
  /// The description of one of those devices into `info` of `size` bytes.
  virtual HRESULT CoreDeviceInfo(DWORD index, void* info, DWORD size) { return E_FAIL; }
  /// The key of the default MIDI output port.
  virtual DWORD DefaultMidiOutputPort() { return 0; }
  /// Loads a song from `stream` into `doc` (the current document); the caller holds the
  /// song's lock exclusive.
  virtual HRESULT LoadSongFromStream(song::CVelmoDoc& doc, IStream* stream, DWORD flag) {
    return E_NOTIMPL;
  }
  /// Saves (`save` nonzero) or loads the project exchange of `doc` in `storage`: under the
  /// song's lock exclusive, which the caller does not hold; the settings a load read take
  /// effect after it. The exchange's result.
  virtual HRESULT TransferProjectStorage(song::CVelmoDoc& doc, IStorage* storage, DWORD save,
                                         DWORD withSong) {
    return E_NOTIMPL;
  }
  /// Writes `doc` whole into `storage` (the host's part of a saved content file): the project
  /// exchange and the song as a project file holds it; the caller holds the song's lock
  /// exclusive.
  virtual HRESULT SaveSongFile(song::CVelmoDoc& doc, IStorage* storage) { return E_NOTIMPL; }
  /// Reads what SaveSongFile wrote into `doc` in place of its song (see IHostSongFile); the
  /// caller holds the song's lock exclusive.
  virtual HRESULT LoadSongFile(song::CVelmoDoc& doc, IStorage* storage) { return E_NOTIMPL; }
  /// The application's copy of the last time context set through a player.
  virtual TimeContextWords& TimeContextCopy() { return m_timeContext; }

 private:
  TimeContextWords m_timeContext{};
};

/// The installed application (a fallback without enumerator or frame until one is set).
/// [any thread]
IPluginApplication& GetPluginApplication();
/// Installs `application` (null: the fallback) and returns the previous one. [UI thread]
IPluginApplication* SetPluginApplication(IPluginApplication* application);

} // namespace pluginhost
