#include "outside/catalog/CPageManagerHost.h"

#include "content/pages/NavigatorPlacement.h"
#include "outside/catalog/PluginHelp.h"
#include "outside/catalog/PlayerPluginWindows.h"
#include "outside/catalog/UserRecordings.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "shared/settings/PluginPos.h"

#include <QCoreApplication>

namespace outside {

namespace {

/// The splash window as the page manager sees it: its text goes to the program's splash line.
class CSplashText final : public com::ComObject<ISplashWindow> {
 public:
  explicit CSplashText(IHostMessage* message) : m_message(message) {}
  HRESULT SetText(BSTR text) override { return m_message->ShowStatus(0, text ? text : L""); }

 private:
  com::ComPtr<IHostMessage> m_message;
};

} // namespace

CPageManagerHost::CPageManagerHost(IUnknown* player, SongOpener openSong)
    : m_controls(std::make_unique<pagehost::PageControlConnector>(player)),
      m_frames(std::make_unique<PagePluginFrames>(*m_controls)),
      m_openSong(std::move(openSong)) {
  if (!player) return;
  player->QueryInterface(IHostActions::kIid, m_actions.PutVoid());
  player->QueryInterface(IHostSongFile::kIid, m_songFile.PutVoid());
  player->QueryInterface(IHostMessage::kIid, m_message.PutVoid());
  player->QueryInterface(IMPParameters::kIid, m_parameters.PutVoid());
  player->QueryInterface(IMPSongData::kIid, m_song.PutVoid());
}

void CPageManagerHost::ClosePagePlugins() {
  if (m_frames) m_frames->CloseAll();
}

void CPageManagerHost::Detach() {
  m_frames.reset();
  m_controls.reset();
  m_actions = nullptr;
  m_message = nullptr;
  m_parameters = nullptr;
  m_song = nullptr;
  m_pageManager = nullptr;
  m_openSong = nullptr;
}

HRESULT CPageManagerHost::OpenSongFile(LPCOLESTR path) {
  if (!path) return E_POINTER;
  if (!m_openSong) return E_FAIL;
  m_openSong(com::ToUtf8(path));
  return S_OK;
}

HRESULT CPageManagerHost::Exit() {
  ClosePagePlugins();
  if (m_actions) m_actions->CloseMainWindow();
  // The content window was the program's window: with it gone the program ends.
  QCoreApplication::quit();
  return S_OK;
}

HRESULT CPageManagerHost::CanExit(BOOL* allow) {
  if (!allow) return E_POINTER;
  *allow = TRUE;
  return S_OK;
}

HRESULT CPageManagerHost::CanLoadFile(BOOL* proceed) {
  if (!proceed) return E_POINTER;
  *proceed = !m_songGuard.mayReplace || m_songGuard.mayReplace() ? TRUE : FALSE;
  return S_OK;
}

HRESULT CPageManagerHost::OnToolWindowClosed(IWMWindow* window) {
  if (m_frames && m_frames->Close(window)) PagePluginsChanged();
  return S_OK;
}

HRESULT CPageManagerHost::OnToolWindowAction(IWMWindow* window) {
  if (const std::optional<CLSID> plugin = m_frames ? m_frames->PluginShownIn(window) : std::nullopt)
    OpenPluginHelp(*plugin);
  return S_OK;
}

// Besides the host's page plug-ins (floating or in the right side bar) the manager has one pane,
// its navigator in the left side bar, which it places at the next start where the user left it.
HRESULT CPageManagerHost::OnToolWindowMoved(IWMWindow* window) {
  if (!window || (m_frames && m_frames->Shows(window))) return S_OK;
  WMWindowInfo info{};
  if (FAILED(window->GetWindowInfo(&info))) return S_OK;
  CoTaskMemFree(info.title);
  constexpr int kToolWindow = 0, kRightSideBar = 3;
  if (info.kind != 2 || info.placement == kToolWindow || info.placement == kRightSideBar) return S_OK;
  // Rolled up, the pane keeps the place it has when it is open again.
  if (info.rolledUp != 0) return S_OK;
  const RECT place{info.left, info.top, info.right, info.bottom};
  // A pane is told of every step of a resize: a place already kept is not written again.
  const auto same = [&](const RECT& kept) {
    return kept.left == place.left && kept.top == place.top && kept.right == place.right && kept.bottom == place.bottom;
  };
  if (m_navigatorPlace && same(*m_navigatorPlace)) return S_OK;
  if (settings::SavePluginPos(pages::kNavigatorPlacementName, place.left, place.top, place.right, place.bottom, 0))
    m_navigatorPlace = place;
  return S_OK;
}
// The host's part of a saved file: the whole song (its tracks and settings, the plug-ins'
// parameters and the mixer's state) and the page plug-ins that are open, with their states. A
// player that cannot save its song whole gives its project exchange alone.
HRESULT CPageManagerHost::TransferSong(IStorage* storage, bool save) {
  if (m_songFile) return save ? m_songFile->SaveSong(storage) : m_songFile->LoadSong(storage);
  return m_actions ? m_actions->TransferProjectStorage(storage, save ? 1 : 0, 1) : E_FAIL;
}

HRESULT CPageManagerHost::SaveHostState(IStorage* storage, long) {
  if (!storage) return E_POINTER;
  const HRESULT song = TransferSong(storage, true);
  const HRESULT plugins = m_frames ? WriteSavedPagePlugins(storage, m_frames->Saved()) : S_OK;
  return FAILED(song) ? song : plugins;
}

HRESULT CPageManagerHost::LoadHostState(IStorage* storage) {
  if (!storage) return E_POINTER;
  const HRESULT song = TransferSong(storage, false);
  if (SUCCEEDED(song) && m_songGuard.replaced) m_songGuard.replaced();
  com::ComPtr<IPaneward2> windows;
  if (m_frames && m_pageManager && SUCCEEDED(m_pageManager->GetWindowManager(windows.Put())) && windows) {
    bool opened = false;
    for (const SavedPagePlugin& plugin : ReadSavedPagePlugins(storage))
      opened |= m_frames->Open(plugin.clsid, *windows, plugin.frame, plugin.state) == S_OK;
    if (opened) PagePluginsChanged();
  }
  return song;
}

HRESULT CPageManagerHost::ShowMidiSetup() { return m_actions ? m_actions->OpenMidiSettings() : S_OK; }
HRESULT CPageManagerHost::ShowAudioSetup() { return m_actions ? m_actions->OpenAudioSettings() : S_OK; }
HRESULT CPageManagerHost::ShowMetronomeSetup() { return m_actions ? m_actions->OpenMetronome() : S_OK; }
HRESULT CPageManagerHost::DeleteUserMidi() {
  return m_song ? DeleteUserRecordings(*m_song, UserRecordings::Midi) : S_OK;
}
HRESULT CPageManagerHost::DeleteUserAudio() {
  return m_song ? DeleteUserRecordings(*m_song, UserRecordings::Audio) : S_OK;
}

HRESULT CPageManagerHost::RegisterPageControl(IUnknown* control, BSTR, BSTR) {
  if (!control) return E_POINTER;
  return m_controls ? m_controls->Connect(control) : E_FAIL;
}

HRESULT CPageManagerHost::UnregisterPageControl(IUnknown* control) {
  if (m_controls && control) m_controls->Disconnect(control);
  return S_OK;
}

HRESULT CPageManagerHost::IsPagePluginOpen(CLSID clsid, BOOL* open) {
  if (!open) return E_POINTER;
  *open = IsOpen(clsid) ? TRUE : FALSE;
  return S_OK;
}

HRESULT CPageManagerHost::LoadPagePlugin(CLSID clsid, pages::CPagePluginIterator* iterator, long) {
  if (!m_pageManager) return E_FAIL;
  if (IsOpen(clsid)) return S_FALSE;
  // The program's own plug-ins open as the sequencer's plug-in menu opens them.
  if (m_parameters && OpenPlayerPlugin(*m_parameters, clsid) == S_OK) {
    PagePluginsChanged();
    return S_OK;
  }
  com::ComPtr<IPaneward2> windows;
  com::ComPtr<IPagePluginList> list;
  if (!m_frames || !m_pageManager || FAILED(m_pageManager->GetWindowManager(windows.Put())) || !windows ||
      FAILED(m_pageManager->QueryInterface(IPagePluginList::kIid, list.PutVoid())) || !list)
    return E_FAIL;
  const HRESULT hr = m_frames->Open(clsid, *windows, FrameSettingsOf(*list, iterator));
  if (hr == S_OK) PagePluginsChanged();
  return hr;
}

HRESULT CPageManagerHost::CanLoadPagePlugin(CLSID clsid) { return IsOpen(clsid) ? S_FALSE : S_OK; }

bool CPageManagerHost::IsOpen(const CLSID& clsid) {
  return (m_frames && m_frames->IsOpen(clsid)) || (m_parameters && IsPlayerPluginShown(*m_parameters, clsid));
}

void CPageManagerHost::PagePluginsChanged() {
  m_events.Broadcast([](IPluginManagerEventSink* sink) { sink->OnPluginManagerEvent(0, 0); });
}

HRESULT CPageManagerHost::GetSplashWindow(IUnknown** splash) {
  if (!splash) return E_POINTER;
  *splash = nullptr;
  if (!m_message) return E_FAIL;
  com::ComPtr<CSplashText> text = com::MakeObject<CSplashText>(m_message.Get());
  return text->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(splash));
}

} // namespace outside
