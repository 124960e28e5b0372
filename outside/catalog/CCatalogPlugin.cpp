/*
 * Connects the player with the page manager and sorts command line arguments between them: page
 * files by extension, songs by their first bytes. MPConnect must run first, since it obtains the
 * host and the manager that the other methods use; either may be absent, and the methods check for
 * that. Songs from the command line, from a second start and from the content window all pass
 * through LoadMidiFile. The flag m_songReplaced, set there and by a loaded saved file, decides
 * whether the user is asked before the next replacement.
 */
#include "outside/catalog/CCatalogPlugin.h"

#include "app/CommandLine.h"
#include "outside/catalog/ProgramComponents.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/MessageBox.h"
#include "player/HandedSongFlags.h"
#include "player/PlayerContract.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace outside {

namespace {

// Only the last extension counts: "Song.DCF" gives ".dcf", "a.dcf.bak" gives ".bak". The lambda
// takes unsigned char because std::tolower is undefined for negative values, which bytes of UTF-8
// names can be.
std::string LowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension;
}

} // namespace

bool IsPageFile(const std::string& path) {
  const std::string extension = LowerExtension(path);
  return extension == ".dcf" || extension == ".zolm" || extension == ".dpk";
}

// The content decides, not the name. A file that is missing or shorter than four bytes fails the
// read and gives false.
bool IsStandardMidiFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char magic[4] = {};
  return file.read(magic, 4) && std::string_view(magic, 4) == "MThd";
}

HRESULT CCatalogPlugin::MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD,
                                  DWORD*) {
  if (!player) return E_POINTER;
  m_player = com::ComPtr<IUnknown>(player);
  // A player without IHostActions still connects: the line then stays empty and LoadMidiFile
  // refuses every song.
  player->QueryInterface(IHostActions::kIid, m_host.PutVoid());
  std::string line;
  if (m_host) {
    LPOLESTR text = nullptr;
    if (SUCCEEDED(m_host->GetCommandLine(&text)) && text) {
      // The text is task memory this caller owns, so it is copied before it is freed.
      line = com::ToUtf8(text);
      CoTaskMemFree(text);
    }
  }
  // The page manager's browser engine takes seconds to come up: the song of the command line
  // is read and plays meanwhile, its page files open once the manager is there.
  HandleSongs(line, true);
  StartPageManager();
  // LoadMidiFile ran before there was a manager and left the path here. With several songs on the
  // line only the last one loaded is shown.
  if (m_pageManager && !m_unshownSong.empty()) m_pageManager->OpenFile(com::FromUtf8(m_unshownSong).c_str());
  m_unshownSong.clear();
  HandlePageFiles(line);
  return S_OK;
}

// Failing to create the manager is not an error for the caller: m_pageManager stays null and songs
// still load and play.
void CCatalogPlugin::StartPageManager() {
  CLSID pageManager{};
  if (SUCCEEDED(CLSIDFromProgID(kPageManagerProgId, &pageManager)))
    com::CreateInstance(pageManager, m_pageManager, CLSCTX_INPROC_SERVER);
  if (!m_pageManager) {
    std::cerr << "Zolm: the document and page manager (Leafwarden.LeafwardenOb) is not installed;"
                 " page files cannot be shown\n";
    return;
  }
  // The manager's tools menu lists the program's plug-ins from the catalogue.
  if (const std::string components = ProgramComponentsPath(); FAILED(DeclareProgramComponents(components)))
    std::cerr << "Zolm: " << components << ": the program's plug-ins cannot be entered in the catalogue\n";
  // A MIDI file chosen in the content window opens as one handed over by a second start.
  m_pageHost = com::MakeObject<CPageManagerHost>(m_player.Get(), [this](const std::string& path) {
    if (IsStandardMidiFile(path))
      LoadMidiFile(path, m_songReplaced);
    else
      sys::MessageBox(0, path + " is not a Standard MIDI File.", "Tunelark", sys::MB_OK | sys::MB_ICONEXCLAMATION);
  });
  // A saved file replaces the song as a song file does.
  m_pageHost->SetSongGuard({[this] { return !m_songReplaced || MayReplaceSong("the song of the saved file"); },
                            [this] { m_songReplaced = true; }});
  // Host and manager are made known to each other before StartUp, because the manager may call
  // back while starting; LoadPagePlugin, for one, fails as long as the host has no manager.
  m_pageHost->SetPageManager(m_pageManager.Get());
  m_pageManager->SetPluginManager(static_cast<IHostCommands*>(m_pageHost.Get()));
  m_pageManager->StartUp();
}

HRESULT CCatalogPlugin::MPDisconnect() {
  // The page plug-ins leave their windows before the page manager closes them.
  if (m_pageHost) m_pageHost->ClosePagePlugins();
  if (m_pageManager) m_pageManager->ShutDown();
  m_pageManager = nullptr;
  // Detach comes after ShutDown, so the host can still answer while the manager closes. It also
  // drops the song opener, which captures this plug-in; OpenSongFile then returns E_FAIL.
  if (m_pageHost) m_pageHost->Detach();
  m_pageHost = nullptr;
  m_host = nullptr;
  m_player = nullptr;
  return S_OK;
}

// The manager was already created in MPConnect if it could be, so page files need not wait for the
// songs here.
HRESULT CCatalogPlugin::PassCommandLine(LPCOLESTR text) {
  if (!text) return E_POINTER;
  const std::string line = com::ToUtf8(text);
  HandlePageFiles(line);
  HandleSongs(line, false);
  return S_OK;
}

void CCatalogPlugin::HandlePageFiles(std::string_view line) {
  for (const std::string& argument : app::SplitCommandLine(line)) {
    if (!IsPageFile(argument)) continue;
    if (m_pageManager)
      m_pageManager->OpenFile(com::FromUtf8(argument).c_str());
    else
      std::cerr << "Zolm: " << argument << ": no page manager to open it\n";
  }
}

// Startup songs load without a question and play. For a handed-over "a.mid b.mid" while the
// start-up song is still loaded, a.mid replaces it unasked and sets m_songReplaced, so b.mid asks.
void CCatalogPlugin::HandleSongs(std::string_view line, bool startup) {
  for (const std::string& argument : app::SplitCommandLine(line)) {
    // The extension wins over the content, so a page file is not also loaded as a song. Arguments
    // that are neither are passed over silently.
    if (IsPageFile(argument) || !IsStandardMidiFile(argument)) continue;
    if (LoadMidiFile(argument, !startup && m_songReplaced) && startup) Play();
  }
}

bool CCatalogPlugin::LoadMidiFile(const std::string& path, bool ask) {
  if (!m_host) return false;
  // Asked before the file is read, so a No leaves everything untouched.
  if (ask && !MayReplaceSong(path)) return false;
  std::vector<std::uint8_t> bytes;
  com::ComPtr<IStream> stream;
  if (FAILED(storage::ReadFileContent(path, bytes)) ||
      FAILED(storage::CreateMemoryStream(bytes, stream.Put()))) {
    std::cerr << "Zolm: " << path << ": the file cannot be read\n";
    return false;
  }
  // The file's tracks replace the song's.
  if (FAILED(m_host->LoadSongFromStream(stream.Get(), kHandedSongDeleteAllFirst))) {
    std::cerr << "Zolm: " << path << ": not a song the program can read\n";
    return false;
  }
  // Set only once the host has taken the song, so a file that fails to load does not cause a
  // question later.
  m_songReplaced = true;
  // The content window shows the song where it is played.
  if (m_pageManager)
    m_pageManager->OpenFile(com::FromUtf8(path).c_str());
  else
    m_unshownSong = path;
  return true;
}

// Any result but Yes, such as a closed box, keeps the current song.
bool CCatalogPlugin::MayReplaceSong(const std::string& what) {
  return sys::MessageBox(0, "Replace the current song with " + what + "?", "Tunelark",
                         sys::MB_YESNO | sys::MB_ICONQUESTION) == sys::IDYES;
}

// Without IMPParameters the song simply stays loaded and does not start.
void CCatalogPlugin::Play() {
  com::ComPtr<IMPParameters> parameters;
  if (!m_player || FAILED(m_player->QueryInterface(IMPParameters::kIid, parameters.PutVoid())) || !parameters)
    return;
  // MPSetParameter takes the value by address and size, so it needs a variable of its own.
  const DWORD play = 1;
  parameters->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof play, &play);
}

} // namespace outside
