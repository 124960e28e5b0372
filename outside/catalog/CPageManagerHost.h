#pragma once
// What the catalogue plug-in answers the document and page manager as its host: the host
// commands (Exit closes the program's frame and ends its event loop; closing and loading are
// always allowed; the set-up commands go to the program), the page plug-in manager with the
// program's splash window, which connects the page controls it is handed to the song's player,
// and the opening of a song file the user chose in the content window.
// [UI thread]

#include "content/pages/HostInterfaces.h"
#include "content/pages/HostSongs.h"
#include "controls/host/PageControlConnector.h"
#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"

#include <functional>
#include <memory>
#include <string>

namespace outside {

class CPageManagerHost final : public com::ComObject<IHostCommands, IPagePluginManager, IHostSongs> {
 public:
  /// Opens a song file (a path in UTF-8) as the program's command line opens one.
  using SongOpener = std::function<void(const std::string& path)>;
  /// `player`: the program's player object (its host actions and splash line).
  explicit CPageManagerHost(IUnknown* player, SongOpener openSong = {});

  /// Lets go of the program; later calls do nothing.
  void Detach();

  // ---- IHostCommands -----------------------------------------------------------------------
  HRESULT Exit() override;
  HRESULT CanExit(BOOL* allow) override;
  HRESULT OnToolWindowClosed(IWMWindow* window) override;
  HRESULT OnToolWindowAction(IWMWindow* window) override;
  HRESULT OnToolWindowMoved(IWMWindow* window) override;
  HRESULT SaveHostState(IStorage* storage, long kind) override;
  HRESULT LoadHostState(IStorage* storage) override;
  HRESULT ShowMidiSetup() override;
  HRESULT ShowAudioSetup() override;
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

  // ---- IHostSongs --------------------------------------------------------------------------
  HRESULT OpenSongFile(LPCOLESTR path) override;

 private:
  std::unique_ptr<pagehost::PageControlConnector> m_controls;
  com::ComPtr<IHostActions> m_actions;
  com::ComPtr<IHostMessage> m_message;
  SongOpener m_openSong;
};

} // namespace outside
