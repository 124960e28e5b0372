// CVelmoApp: song documents, the current song, songs handed over as streams, and the shell
// services every song calls.
#include "app/CVelmoApp.h"

#include "app/AppStrings.h"
#include "app/CommandLine.h"
#include "platform/com/WideText.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/MessageBox.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginManager.h"
#include "song/files/CFileManager.h"

#include <iostream>

namespace app {

song::CVelmoDoc* CVelmoApp::CreateSongDocument(const std::string& path) {
  auto session = std::make_unique<SongSession>(*this, &m_midiOut, &m_midiIn, this);
  song::CVelmoDoc& doc = *session->doc;
  doc.SetAppAudioPortMaps(&m_audioOut, &m_audioIn);
  if (!path.empty()) {
    songfiles::CFileManager files(&doc);
    files.SetTempFolder(m_tempFolder);
    std::int32_t type = 0;
    std::uint32_t smpte = 0, subFrames = 0;
    if (!files.ImportSongFile(path, type, smpte, subFrames)) {
      std::cerr << "Zolm: " << path << ": " << files.LastError() << "\n";
      return nullptr;
    }
  }
  m_songs.push_back(std::move(session));
  SetCurrentDocument(&doc);
  return &doc;
}

void CVelmoApp::SetCurrentDocument(song::CVelmoDoc* doc) {
  if (doc == m_current) return;
  if (m_current) m_current->AttachCore(nullptr);
  m_current = doc;
  if (m_current) m_current->AttachCore(m_core.Get());
}

void CVelmoApp::OpenHandedOverCommandLine(const std::string& line) {
  if (m_current && m_current->PluginManager()) m_current->PluginManager()->SendToCatalog(line);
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
  std::vector<std::uint8_t> bytes;
  if (!stream || FAILED(storage::ReadWholeStream(stream, bytes))) return E_FAIL;
  songfiles::CFileManager files(&doc);
  files.SetTempFolder(m_tempFolder);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, subFrames = 0;
  return files.ImportSong(bytes, type, smpte, subFrames) ? S_OK : E_FAIL;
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
