#include "outside/catalog/CPageManagerHost.h"

#include "platform/com/WideText.h"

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
    : m_controls(std::make_unique<pagehost::PageControlConnector>(player)), m_openSong(std::move(openSong)) {
  if (!player) return;
  player->QueryInterface(IHostActions::kIid, m_actions.PutVoid());
  player->QueryInterface(IHostMessage::kIid, m_message.PutVoid());
}

void CPageManagerHost::Detach() {
  m_controls.reset();
  m_actions = nullptr;
  m_message = nullptr;
  m_openSong = nullptr;
}

HRESULT CPageManagerHost::OpenSongFile(LPCOLESTR path) {
  if (!path) return E_POINTER;
  if (!m_openSong) return E_FAIL;
  m_openSong(com::ToUtf8(path));
  return S_OK;
}

HRESULT CPageManagerHost::Exit() {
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
  *proceed = TRUE;
  return S_OK;
}

HRESULT CPageManagerHost::OnToolWindowClosed(IWMWindow*) { return S_OK; }
HRESULT CPageManagerHost::OnToolWindowAction(IWMWindow*) { return S_OK; }
HRESULT CPageManagerHost::OnToolWindowMoved(IWMWindow*) { return S_OK; }
HRESULT CPageManagerHost::SaveHostState(IStorage*, long) { return S_OK; }
HRESULT CPageManagerHost::LoadHostState(IStorage*) { return S_OK; }

HRESULT CPageManagerHost::ShowMidiSetup() { return m_actions ? m_actions->OpenMidiSettings() : S_OK; }
HRESULT CPageManagerHost::ShowAudioSetup() { return m_actions ? m_actions->OpenAudioSettings() : S_OK; }
HRESULT CPageManagerHost::ShowMetronomeSetup() { return m_actions ? m_actions->OpenMetronome() : S_OK; }
HRESULT CPageManagerHost::DeleteUserMidi() { return S_OK; }
HRESULT CPageManagerHost::DeleteUserAudio() { return S_OK; }

HRESULT CPageManagerHost::RegisterPageControl(IUnknown* control, BSTR, BSTR) {
  if (!control) return E_POINTER;
  return m_controls ? m_controls->Connect(control) : E_FAIL;
}

HRESULT CPageManagerHost::UnregisterPageControl(IUnknown* control) {
  if (m_controls && control) m_controls->Disconnect(control);
  return S_OK;
}

HRESULT CPageManagerHost::IsPagePluginOpen(CLSID, BOOL* open) {
  if (!open) return E_POINTER;
  *open = FALSE;
  return S_OK;
}

HRESULT CPageManagerHost::GetSplashWindow(IUnknown** splash) {
  if (!splash) return E_POINTER;
  *splash = nullptr;
  if (!m_message) return E_FAIL;
  com::ComPtr<CSplashText> text = com::MakeObject<CSplashText>(m_message.Get());
  return text->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(splash));
}

} // namespace outside
