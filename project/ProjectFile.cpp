/*
 * Writes and reads whole projects as compound files: the audio, one numbered storage per song, and
 * "Root" with both counts. A save needs two commits in order: WriteProject commits the compound
 * file into a file stream, then SaveProject commits that stream to put it in the target's place. A
 * load copies the audio out first, because each song is read with the map from recorded paths to
 * copies. The functions that load by path name a document only after its song has loaded.
 */
#include "project/ProjectFile.h"

#include "project/ProjectRoot.h"
#include "project/StorageIo.h"

#include "platform/com/WideText.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/StorageApi.h"
#include "song/CVelmoDoc.h"

#include <map>

namespace project {
namespace {

constexpr DWORD kCreateRoot = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenRoot = STGM_READ | STGM_SHARE_EXCLUSIVE;

/// Writes the project into `file`, a writing file stream whose Commit then makes it the file.
HRESULT WriteProject(std::span<song::CVelmoDoc* const> songs, IStream* file, std::int32_t type,
                     const SongStorageContext& ctx) {
  com::ComPtr<IStorage> root;
  if (FAILED(storage::StgCreateDocfileOnStream(file, kCreateRoot, root.Put()))) return E_FAIL;
  if (HRESULT hr = WriteProjectStorage(songs, root.Get(), type, ctx); FAILED(hr)) return hr;
  // Not reached after a failed write. The local root is released on return, before SaveProject
  // commits the file stream.
  return root->Commit(STGC_DEFAULT);
}

/// Song `index` of an open project, with the audio map its audio was loaded into.
HRESULT LoadSongAt(song::CVelmoDoc& doc, IStorage* root, std::uint32_t index, std::uint32_t audioCount,
                   const SongStorageContext& ctx) {
  com::ComPtr<IStorage> song = OpenChildStorage(root, std::to_wstring(index).c_str());
  if (!song) return E_FAIL;
  const HRESULT hr = LoadSongStorage(doc, song.Get(), ctx);
  // The declared count decides, not the copies made: a count of 3 gives type 8 even when no wave
  // could be copied.
  if (SUCCEEDED(hr)) doc.FileState().fileType = audioCount ? kProjectWithWaveType : kProjectType;
  return hr;
}

com::ComPtr<IStorage> OpenProject(const std::wstring& path) {
  com::ComPtr<IStorage> root;
  if (FAILED(StgOpenStorage(path.c_str(), nullptr, kOpenRoot, nullptr, 0, root.Put()))) return {};
  return root;
}

} // namespace

HRESULT WriteProjectStorage(std::span<song::CVelmoDoc* const> songs, IStorage* root, std::int32_t type,
                            const SongStorageContext& ctx) {
  // One map serves all songs, so a file that two songs play is one key and is stored once. For
  // type 7 it stays empty, which makes no wave storage and a count of 0.
  std::map<std::wstring, std::wstring> paths;
  if (type == kProjectWithWaveType)
    for (song::CVelmoDoc* doc : songs) doc->CollectWaveFilePaths(paths, false);
  const std::uint32_t audioCount = ProjectAudio::SaveProjectAudio(root, paths, ctx.progress);
  for (std::size_t index = 0; index < songs.size(); ++index) {
    com::ComPtr<IStorage> song = CreateChildStorage(root, std::to_wstring(index).c_str());
    if (!song) return E_FAIL;
    if (HRESULT hr = SaveSongStorage(*songs[index], song.Get(), ctx); FAILED(hr)) return hr;
  }
  // Two songs that play three different files in a type 8 project give {0, 2, 3}.
  const ProjectRoot header{0, static_cast<std::uint32_t>(songs.size()), audioCount};
  return WriteProjectRoot(root, header);
}

HRESULT ReplaceSongFromProject(song::CVelmoDoc& doc, IStorage* root, const SongStorageContext& ctx) {
  com::ComPtr<IStorage> song = OpenChildStorage(root, L"0");
  if (!song) return E_FAIL;
  // ctx goes on as it came, with the audio map the caller put there; no audio is copied out on
  // this road.
  return LoadSong(doc, song.Get(), ctx);
}

bool SaveProject(std::span<song::CVelmoDoc* const> songs, const std::wstring& path, std::int32_t type,
                 const SongStorageContext& ctx) {
  // Tested first because the failure message below goes through songs.front().
  if (songs.empty()) return false;
  // The compound file is built in a file stream that replaces the target only when the whole
  // project is written and flushed, so a failed save leaves the project the user had.
  com::ComPtr<IStream> file;
  // Each step runs only when the one before it succeeded, so a type other than 7 or 8 opens no
  // file.
  bool ok = (type == kProjectType || type == kProjectWithWaveType) &&
            SUCCEEDED(storage::CreateFileStream(com::ToUtf8(path), STGM_CREATE | STGM_READWRITE, file.Put())) &&
            SUCCEEDED(WriteProject(songs, file.Get(), type, ctx)) && SUCCEEDED(file->Commit(STGC_DEFAULT));
  if (!ok) songs.front()->Services().ShowMessage(kFailedToWriteFile, song::kMbIconWarning);
  return ok;
}

bool SaveProject(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type,
                 const SongStorageContext& ctx) {
  song::CVelmoDoc* const songs[] = {&doc};
  return SaveProject(songs, path, type, ctx);
}

HRESULT LoadProjectStorage(song::CVelmoDoc& doc, IStorage* root, ProjectAudio& audio,
                           SongStorageContext ctx) {
  std::uint32_t audioCount = 0;
  if (HRESULT hr = audio.LoadProjectAudio(root, audioCount); FAILED(hr)) return hr;
  // The map exists only after LoadProjectAudio. ctx is this function's own copy, so the caller's
  // context keeps its map.
  ctx.audioMap = audio.GetWavePathMap();
  return LoadSongAt(doc, root, 0, audioCount, ctx);
}

HRESULT LoadProjectFile(song::CVelmoDoc& doc, const std::wstring& path, ProjectAudio& audio,
                        SongStorageContext ctx) {
  com::ComPtr<IStorage> root = OpenProject(path);
  if (!root) return E_FAIL;
  const HRESULT hr = LoadProjectStorage(doc, root.Get(), audio, ctx);
  if (SUCCEEDED(hr)) doc.FileState().pathName = path;
  return hr;
}

HRESULT LoadProjectSongs(const std::wstring& path, ProjectAudio& audio, SongStorageContext ctx,
                         const std::function<song::CVelmoDoc&()>& newSong) {
  com::ComPtr<IStorage> root = OpenProject(path);
  ProjectRoot header;
  // "Root" is read here for the song count and again by LoadProjectAudio for the audio count. A
  // project of 0 songs is refused before any audio is copied.
  if (!root || !ReadProjectRoot(root.Get(), header) || header.songCount == 0) return E_FAIL;
  std::uint32_t audioCount = 0;
  if (HRESULT hr = audio.LoadProjectAudio(root.Get(), audioCount); FAILED(hr)) return hr;
  ctx.audioMap = audio.GetWavePathMap();
  // The declared count is only a claim: the first song storage missing ends the road.
  for (std::uint32_t index = 0; index < header.songCount; ++index) {
    // The document is made before its storage is opened: when storage "2" is missing, newSong has
    // run three times for two loaded songs.
    song::CVelmoDoc& doc = newSong();
    if (HRESULT hr = LoadSongAt(doc, root.Get(), index, audioCount, ctx); FAILED(hr)) return hr;
    doc.FileState().pathName = path;
  }
  return S_OK;
}

} // namespace project
