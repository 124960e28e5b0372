#pragma once
// What the catalogue plug-in answers the document and page manager as its host: the host
// commands (Exit closes the program's frame and ends its event loop; closing is always allowed,
// loading a saved file as the catalogue's song guard lets it; the set-up commands go to the
// program; a saved file's host part is the whole song and the open page plug-ins), the page plug-in manager with the program's
// splash window, which connects the page controls it is handed to the song's player, the page
// plug-ins it opens in windows of the manager's window manager (PagePluginFrames), and the
// opening of a song file the user chose in the content window. [UI thread]

#include "content/pages/HostInterfaces.h"
#include "content/pages/HostSongs.h"
#include "content/pages/ILeafwarden.h"
#include "controls/host/PageControlConnector.h"
#include "outside/catalog/PagePluginFrames.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "player/PlayerInterfaces.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace outside {

class CPageManagerHost final : public com::ComObject<com::ConnectionPointContainerImpl, IHostCommands,
                                                     IPagePluginManager, IPageObject, IHostSongs> {
 public:
  /// Opens a song file (a path in UTF-8) as the program's command line opens one.
  using SongOpener = std::function<void(const std::string& path)>;
  /// `player`: the program's player object (its host actions and splash line).
  explicit CPageManagerHost(IUnknown* player, SongOpener openSong = {});

  /// Asked before a saved file replaces the song (false keeps it), and told once it has.
  struct SongGuard {
    std::function<bool()> mayReplace;
    std::function<void()> replaced;
  };
  void SetSongGuard(SongGuard guard) { m_songGuard = std::move(guard); }

  /// The page manager this object hosts (not owned): its window manager holds the page
  /// plug-ins' windows and its component records their parameters. Null before it is created
  /// and once it has shut down.
  void SetPageManager(ILeafwarden* manager) { m_pageManager = manager; }
  /// Closes the page plug-ins.
  void ClosePagePlugins();
  /// Closes the page plug-ins and lets go of the program; later calls do nothing.
  void Detach();

  // ---- IHostCommands -----------------------------------------------------------------------
  HRESULT Exit() override;
  HRESULT CanExit(BOOL* allow) override;
  /// The page plug-in of a closed window goes. S_OK.
  HRESULT OnToolWindowClosed(IWMWindow* window) override;
  /// The action button of a page plug-in's window shows the plug-in's help page, when it has
  /// one. S_OK.
  HRESULT OnToolWindowAction(IWMWindow* window) override;
  /// The navigator pane's place and size are kept for the next start. S_OK.
  HRESULT OnToolWindowMoved(IWMWindow* window) override;
  HRESULT SaveHostState(IStorage* storage, long kind) override;
  HRESULT LoadHostState(IStorage* storage) override;
  HRESULT ShowMidiSetup() override;
  HRESULT ShowAudioSetup() override;
  /// The user's own recordings in the song go: the recording MIDI set, or the recording audio
  /// set (UserRecordings). S_OK without a song.
  HRESULT DeleteUserMidi() override;
  HRESULT DeleteUserAudio() override;
  HRESULT Reserved14() override { return S_OK; }
  HRESULT Reserved15() override { return S_OK; }
  HRESULT ShowMetronomeSetup() override;
  HRESULT CanLoadFile(BOOL* proceed) override;

  // ---- IPagePluginManager ------------------------------------------------------------------
  HRESULT Reserved3() override { return S_OK; }
  HRESULT Reserved4() override { return S_OK; }
  HRESULT RegisterPageControl(IUnknown* control, BSTR name, BSTR key) override;
  HRESULT IsPagePluginOpen(CLSID clsid, BOOL* open) override;
  HRESULT UnregisterPageControl(IUnknown* control) override;
  HRESULT GetSplashWindow(IUnknown** splash) override;

  // ---- IPageObject -------------------------------------------------------------------------
  /// Opens the page plug-in: one of the program's plug-ins through the song's player in its
  /// plug-in window, any other in a window of the manager's window manager. S_FALSE when it is
  /// open already, E_FAIL without a page manager. Tells the manager's sinks (event 0).
  HRESULT LoadPagePlugin(CLSID clsid, pages::CPagePluginIterator* iterator, long reserved) override;
  HRESULT CanLoadPagePlugin(CLSID clsid) override;

  // ---- IHostSongs --------------------------------------------------------------------------
  HRESULT OpenSongFile(LPCOLESTR path) override;

 private:
  void PagePluginsChanged();
  /// Whether the page plug-in `clsid` is open: in a window of the manager's or, one of the
  /// program's plug-ins, shown by the song.
  bool IsOpen(const CLSID& clsid);
  /// Saves or loads the song's part of the host's state in `storage`.
  HRESULT TransferSong(IStorage* storage, bool save);

  std::unique_ptr<pagehost::PageControlConnector> m_controls;
  std::unique_ptr<PagePluginFrames> m_frames;
  com::ComPtr<IHostActions> m_actions;
  com::ComPtr<IHostSongFile> m_songFile;
  SongGuard m_songGuard;
  com::ComPtr<IHostMessage> m_message;
  com::ComPtr<IMPParameters> m_parameters;  ///< the song's player: its plug-in windows
  com::ComPtr<IMPSongData> m_song;          ///< the song's player: the user's recordings
  SongOpener m_openSong;
  ILeafwarden* m_pageManager = nullptr;
  std::optional<RECT> m_navigatorPlace;  ///< the navigator pane's place as last kept
  com::ConnectionPoint<IPluginManagerEventSink> m_events{*this};
};

} // namespace outside
