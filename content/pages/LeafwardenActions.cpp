// The program actions that the document and page manager runs itself, and the menu-file
// entries that name them.
#include "content/pages/CLeafwardenOb.h"
#include "content/pages/HostSongs.h"

#include "content/download/UrlEncoding.h"
#include "content/navigation/BstrText.h"
#include "platform/com/WideText.h"
#include "content/pages/WindowWidgets.h"
#include "shared/settings/Settings.h"

#include <QWidget>

namespace pages {

namespace {

constexpr int kLeftSideBar = 1;
constexpr int kRightSideBar = 2;

} // namespace

// Does nothing for a name that FindProgramAction does not know. The setup and delete actions
// belong to the host and are skipped without one; the others run on the manager itself.
void CLeafwardenOb::RunProgramAction(const std::string& name) {
  const std::optional<ProgramAction> action = FindProgramAction(name);
  if (!action) return;
  const com::ComPtr<IHostCommands> host = HostCommands();
  switch (*action) {
    case ProgramAction::MidiSetup:
      if (host) host->ShowMidiSetup();
      break;
    case ProgramAction::AudioSetup:
      if (host) host->ShowAudioSetup();
      break;
    case ProgramAction::MetronomeSetup:
      if (host) host->ShowMetronomeSetup();
      break;
    case ProgramAction::DeleteUserMidi:
      if (host) host->DeleteUserMidi();
      break;
    case ProgramAction::DeleteUserAudio:
      if (host) host->DeleteUserAudio();
      break;
    case ProgramAction::Exit:
      ExitProgram();
      break;
    case ProgramAction::LoadNavigator:
      LoadNavigator();
      break;
    case ProgramAction::ToggleAdvancedControls:
      ToggleSideBar(kRightSideBar);
      break;
    case ProgramAction::ToggleNavigator:
      ToggleSideBar(kLeftSideBar);
      break;
    case ProgramAction::LoadMidi:
      LoadMidi();
      break;
    case ProgramAction::PrintPackage:
    case ProgramAction::PrintPage:
      OnPrint();
      break;
    case ProgramAction::PrintPreview:
      PrintPreview();
      break;
    case ProgramAction::PrintSetup:
      PrintSetup();
      break;
    case ProgramAction::About:
      ShowAbout();
      break;
    case ProgramAction::Help:
      OpenHelp();
      break;
    case ProgramAction::ZolmCourier:
      ReportProblem();
      break;
    case ProgramAction::InstallPackage:
      InstallPackages({});
      break;
    case ProgramAction::UninstallPackage:
      UninstallCurrentPackage();
      break;
    case ProgramAction::UpdateCML:
      UpdateCurrentPackageConfiguration();
      break;
    case ProgramAction::Load:
      LoadSavedFile(1, std::nullopt);
      break;
    case ProgramAction::Save:
      SaveFile(1, std::nullopt);
      break;
  }
}

// Several entries can share one command, and they run in menu-file order. Within an entry the
// plug-ins load first, then the address opens, and the action comes last.
void CLeafwardenOb::RunUIScriptItems(std::uint32_t commandId) {
  // An action may rebuild the menus: the entries are copied first.
  std::vector<UIScriptEntry> chosen;
  for (const UIScriptEntry& entry : m_menuScript.Entries())
    if (entry.commandId == commandId) chosen.push_back(entry);
  for (const UIScriptEntry& entry : chosen) {
    // Each call gets the entry's whole plug-in list together with the index of the one to load.
    for (std::size_t i = 0; i < entry.plugins.size(); ++i) LoadPagePlugin(entry.plugins, i);
    if (!entry.url.empty() && m_navigationManager)
      m_navigationManager->Navigate(navigation::OwnedBstr(entry.url).Get());
    if (!entry.action.empty()) RunProgramAction(entry.action);
  }
}

// The buttons are refreshed after the toggle, and also when the frame offers no side bars.
void CLeafwardenOb::ToggleSideBar(int side) {
  if (const com::ComPtr<IWMSideBars> bars = FramePart<IWMSideBars>()) bars->ToggleSideBar(side);
  if (m_tabManager) m_tabManager->UpdateSideBarButtons();
}

void CLeafwardenOb::ExitProgram() {
  // Starting from TRUE lets the program end when there is no host, or when the host leaves the
  // value alone. The test is for TRUE exactly, so another nonzero value such as -1 refuses as
  // well.
  BOOL canExit = TRUE;
  const com::ComPtr<IHostCommands> host = HostCommands();
  if (host) host->CanExit(&canExit);
  if (canExit != TRUE) return;
  // Nothing is taken down until the host has agreed. The view goes first, then the host is told to
  // exit, and the manager's own shutdown comes last; the local pointer keeps its reference to the
  // host until the function returns.
  if (m_navigationManager) m_navigationManager->DestroyView();
  if (host) host->Exit();
  ShutDownAll();
}

// Lets the user choose a MIDI file and passes it either to the configured load page or to the
// host. A configured page wins: the host is not even asked for IHostSongs then.
void CLeafwardenOb::LoadMidi() {
  const std::string page = settings::ReadSettingText(L"Installation", L"MIDILoadPage", "");
  QWidget* owner = MainFrameWidget(m_mainWindow.Get());
  // Without a load page of its own the program's host opens the file.
  const com::ComPtr<IHostSongs> songs = page.empty() ? HostPart<IHostSongs>() : nullptr;
  // Everything needed to open the file is checked before the dialog, so the user is not asked for
  // a file that nothing could take. The navigation manager is required on the host's route too.
  if (!m_navigationManager || !owner || (page.empty() && !songs) || !m_services.chooseMidiFile) return;
  const std::optional<std::string> path = m_services.chooseMidiFile(owner);
  if (!path) return;
  if (songs) {
    songs->OpenSongFile(com::FromUtf8(*path).c_str());
    return;
  }
  // The page turns the path into a loaded song; encoded, the path stays one value of the address.
  const std::string url = page + download::PercentEncode(*path);
  m_navigationManager->Navigate(navigation::OwnedBstr(url).Get());
}

// Brings the main frame forward when the navigator's window still has its content widget there;
// otherwise builds the navigator anew.
void CLeafwardenOb::LoadNavigator() {
  QWidget* frame = MainFrameWidget(m_mainWindow.Get());
  if (m_navigatorWindow && ContentWidget(frame, m_navigatorWindow.Get())) {
    frame->raise();
    frame->activateWindow();
    return;
  }
  // A window can be remembered here although its widget is gone. Both members are cleared first,
  // so that CreateNavigator starts without the remains of the old navigator.
  m_navigatorWindow = nullptr;
  m_navigatorContainer.reset();
  CreateNavigator();
}

} // namespace pages
