// CVelmoApp: song documents, the current song, songs handed over as streams, and the shell
// services every song calls.
#include "app/CVelmoApp.h"
#include "app/ExchangeSettings.h"

#include "app/AppStrings.h"
#include "app/CommandLine.h"
#include "audiofiles/WaveDuration.h"
#include "platform/com/WideText.h"
#include "platform/sys/MessageBox.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginManager.h"
#include "project/ProjectExchange.h"
#include "project/ProjectFile.h"
#include "project/SaveCommands.h"
#include "project/StorageIo.h"
#include "song/files/CFileManager.h"
#include "song/files/FileProbe.h"
#include "song/files/SongInstaller.h"

#include <algorithm>
#include <utility>
#include <filesystem>

#include <iostream>

namespace app {

std::unique_ptr<SongSession> CVelmoApp::MakeSession(song::SongStart start) {
  auto session = std::make_unique<SongSession>(*this, &m_midiOut, &m_midiIn, this, start);
  session->doc->SetAppAudioPortMaps(&m_audioOut, &m_audioIn);
  return session;
}

bool CVelmoApp::ImportSongFile(song::CVelmoDoc& doc, const std::string& path) {
  songfiles::CFileManager files(&doc);
  files.SetTempFolder(m_tempFolder);
  files.SetWaveDuration(audiofiles::GetWaveDuration);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, subFrames = 0;
  if (files.ImportSongFile(path, type, smpte, subFrames)) return true;
  std::cerr << "Zolm: " << path << ": " << files.LastError() << "\n";
  return false;
}

song::CVelmoDoc* CVelmoApp::CreateSongDocument(const std::string& path) {
  // A file's song replaces the whole default song, so a document for one starts without it.
  std::unique_ptr<SongSession> session =
      MakeSession(path.empty() ? song::SongStart::Default : song::SongStart::Empty);
  if (!path.empty() && !ImportSongFile(*session->doc, path)) return nullptr;
  song::CVelmoDoc* doc = session->doc.get();
  m_songs.push_back(std::move(session));
  SetCurrentDocument(doc);
  return doc;
}

namespace {

/// The path as the opening road takes it: quotes removed, at most 259 characters.
std::string CleanPath(const std::string& path) {
  std::string clean = path.substr(0, 259);
  if (!clean.empty() && clean.front() == '"') clean.erase(0, 1);
  if (const std::size_t quote = clean.rfind('"'); quote != std::string::npos) clean.erase(quote);
  return clean;
}

} // namespace

HRESULT CVelmoApp::LoadProjectSongs(const std::filesystem::path& path,
                                    std::vector<std::unique_ptr<SongSession>>& sessions) {
  if (!m_projectAudio) m_projectAudio = std::make_unique<project::ProjectAudio>(m_tempFolder);
  project::SongStorageContext context;
  context.appOutputPorts = &m_midiOut;
  const HRESULT hr = project::LoadProjectSongs(path.wstring(), *m_projectAudio, context,
                                               [&]() -> song::CVelmoDoc& { return *sessions.emplace_back(MakeSession())->doc; });
  if (FAILED(hr)) return E_FAIL;
  if (project::WavePathMap* map = m_projectAudio->GetWavePathMap()) {
    std::map<std::string, std::string>& copies = m_tempMaps.emplace_back();
    for (const auto& [from, to] : *map) copies[com::ToUtf8(from)] = com::ToUtf8(to);
  }
  return S_OK;
}

HRESULT CVelmoApp::OpenSongFile(const std::string& path, song::CVelmoDoc** out) {
  if (out) *out = nullptr;
  // Symbolic links are this system's shortcuts: the song opens from the file they lead to.
  std::error_code error;
  const std::filesystem::path full = std::filesystem::weakly_canonical(CleanPath(path), error);
  songfiles::SongFileInfo info;
  if (error || !songfiles::GetFileInfo(full, info)) return 1;
  song::CVelmoDoc* found = nullptr;
  for (song::CVelmoDoc* doc : Songs())
    if (doc->FileState().pathName == full.wstring()) found = doc;
  // The open copy gives way only when the user lets it (a modified one is offered for saving).
  if (found && !m_shell.CanCloseSong(*found)) return 0;
  // Every song of the file loads before any joins the open songs: a failure leaves them as
  // they were, the open copy among them.
  std::vector<std::unique_ptr<SongSession>> sessions;
  if (info.type >= 1 && info.type <= 5) {
    sessions.push_back(MakeSession(song::SongStart::Empty));
    if (!ImportSongFile(*sessions.back()->doc, full.string())) return E_FAIL;
  } else if (info.type == project::kProjectType) {
    if (FAILED(LoadProjectSongs(full, sessions))) return E_FAIL;
  } else {
    return 0;
  }
  song::CVelmoDoc* created = nullptr;
  for (std::unique_ptr<SongSession>& session : sessions) {
    created = session->doc.get();
    created->FileState().pathName = full.wstring();
    m_songs.push_back(std::move(session));
    SetCurrentDocument(created);
    if (m_engineStageDone) OpenSongEngine(*created);
  }
  m_recentFiles.Add(full.string());
  if (found) {
    found->ClearModified();
    CloseSong(found);
  }
  if (out) *out = created;
  return 0;
}

song::CVelmoDoc* CVelmoApp::NewSong() {
  song::CVelmoDoc* doc = nullptr;
  // A default file of unknown type also answers 0, without a song.
  if (!m_settings.defaultFile.empty() && OpenSongFile(m_settings.defaultFile, &doc) == 0 && doc) return doc;
  doc = CreateSongDocument();
  if (doc && m_engineStageDone) OpenSongEngine(*doc);
  return doc;
}

void CVelmoApp::CloseSong(song::CVelmoDoc* doc) {
  if (m_songs.size() < 2) return;
  const auto at = std::find_if(m_songs.begin(), m_songs.end(), [doc](const auto& s) { return s->doc.get() == doc; });
  if (at == m_songs.end()) return;
  if (m_current == doc) SetCurrentDocument(nullptr);
  m_songs.erase(at);
  if (!m_current) SetCurrentDocument(m_songs.back()->doc.get());
}

std::vector<song::CVelmoDoc*> CVelmoApp::Songs() const {
  std::vector<song::CVelmoDoc*> songs;
  for (const auto& session : m_songs) songs.push_back(session->doc.get());
  return songs;
}

void CVelmoApp::SetCurrentDocument(song::CVelmoDoc* doc) {
  if (doc == m_current) return;
  if (m_current) m_current->AttachCore(nullptr);
  song::CVelmoDoc* previous = std::exchange(m_current, doc);
  if (m_current) m_current->AttachCore(m_core.Get());
  m_shell.CurrentDocumentChanged(previous);
}

void CVelmoApp::OpenHandedOverCommandLine(const std::string& line) {
  OpenCommandLineProjects(SplitCommandLine(line));
  if (m_current && m_current->PluginManager()) m_current->PluginManager()->SendToCatalog(line);
}

void CVelmoApp::OpenCommandLineProjects(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument[0] == '-') continue;
    const std::filesystem::path path = std::filesystem::path(m_folder) / argument;
    // Only the project probe, which shows nothing for a file of another kind.
    songfiles::SongFileInfo info;
    if (songfiles::ReadStorageInfo(path, info)) OpenSongFile(path.string(), nullptr);
  }
}

std::vector<std::string> CVelmoApp::TakePendingCommandLines() {
  std::lock_guard<std::mutex> hold(m_pendingLock);
  return std::exchange(m_pendingLines, {});
}

pluginhost::CPluginList* CVelmoApp::Enumerator() { return m_enumerator.get(); }

void CVelmoApp::ShowSplashStatus(std::wstring_view text) {
  m_shell.ShowSplashStatus(com::ToUtf8(text));
}

std::wstring CVelmoApp::CommandLine() {
  // Relative paths as the folder the program was started in resolves them.
  return com::FromUtf8(JoinCommandLine(m_arguments, m_folder));
}

HRESULT CVelmoApp::LoadSongFromStream(song::CVelmoDoc& doc, IStream* stream, DWORD flag) {
  // A handed song merges into the song as the options packed into the word say.
  const songfiles::MergeOptions options = songfiles::MergeOptionsFromWord(flag);
  if (!project::LoadHandedSong(doc, stream, true, flag ? &options : nullptr, {})) return E_FAIL;
  // A file names device ports only; its MIDI tracks play on the default output (the soft-synth
  // host's port after start-up).
  if (&doc == m_current && m_defaultOutput != -1) SetDefaultPorts(m_defaultInput, m_defaultOutput);
  return S_OK;
}

HRESULT CVelmoApp::TransferProjectStorage(song::CVelmoDoc& doc, IStorage* storage, DWORD save,
                                          DWORD withSong) {
  if (!storage) return E_POINTER;
  if (!m_projectAudio) m_projectAudio = std::make_unique<project::ProjectAudio>(m_tempFolder);
  ExchangeSettings settings;
  project::ExchangeContext context;
  context.audio = m_projectAudio.get();
  context.settings = &settings;
  HRESULT result = S_OK;
  {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    result = project::TransferProjectStorage(doc, storage, save != 0, withSong != 0, context);
  }
  settings.Apply();
  return result;
}

namespace {

/// The sub-storage of the host's part of a saved content file that holds the song as a
/// project file does.
constexpr const wchar_t* kSongProjectStorage = L"Project";

} // namespace

HRESULT CVelmoApp::SaveSongFile(song::CVelmoDoc& doc, IStorage* storage) {
  if (!storage) return E_POINTER;
  const HRESULT exchange = TransferProjectStorage(doc, storage, 1, 1);
  project::SongStorageContext context;
  context.appOutputPorts = &m_midiOut;
  context.frame = m_shell.FramePlacement();
  com::ComPtr<IStorage> own = project::CreateChildStorage(storage, kSongProjectStorage);
  song::CVelmoDoc* const songs[] = {&doc};
  if (!own || FAILED(project::WriteProjectStorage(songs, own.Get(), project::kProjectType, context)) ||
      FAILED(own->Commit(STGC_DEFAULT)))
    return E_FAIL;
  return exchange;
}

HRESULT CVelmoApp::LoadSongFile(song::CVelmoDoc& doc, IStorage* storage) {
  if (!storage) return E_POINTER;
  // A file of an earlier writer holds the exchange alone.
  if (com::ComPtr<IStorage> own = project::OpenChildStorage(storage, kSongProjectStorage))
    if (FAILED(project::ReplaceSongFromProject(doc, own.Get(), {}))) return E_FAIL;
  return TransferProjectStorage(doc, storage, 0, 1);
}

int CVelmoApp::ShowMessage(std::uint32_t stringId, std::uint32_t type) {
  const std::string_view own = AppString(stringId);
  return sys::MessageBox(stringId, own.empty() ? "Message " + std::to_string(stringId) : std::string(own),
                         AppTitle(), type);
}

bool CVelmoApp::PostNotify(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return sys::PostMessage(m_shell.MainWindow(), message, wParam, lParam) != FALSE;
}

} // namespace app
