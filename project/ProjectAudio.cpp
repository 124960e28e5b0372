/*
 * Moves audio between files on disk and the "Wave-n" storages of a compound file, each with a
 * "Path" and a "Data" stream. A load turns each storage that reads into a copied file and an entry
 * in a new map, which becomes the last one, so GetWavePathMap belongs right after the load it is
 * meant for. A save writes the same two streams under the same names. The object shares two things
 * between its calls, the list of maps and the set of registered copies; a copy leaves that set by
 * being kept or deleted.
 */
#include "project/ProjectAudio.h"

#include "project/ProjectRoot.h"
#include "project/StorageIo.h"
#include "song/files/SafeFileName.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/com/WideText.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace project {
namespace {

// unique_ptr calls this for a non-null file only. The result of fclose is lost here, so
// ExportProjectData, which needs it, closes by hand.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::wstring WaveStorageName(std::uint32_t n) { return L"Wave-" + std::to_wstring(n); }

} // namespace

ProjectAudio::ProjectAudio(std::filesystem::path tempFolder, IStatusProgress* progress)
    : m_tempFolder(std::move(tempFolder)), m_progress(progress) {}

bool ProjectAudio::ReadWavePath(IStorage* wave, std::wstring& path) {
  com::ComPtr<IStream> stream = OpenChildStream(wave, L"Path");
  if (!stream) return false;
  std::wstring read;
  const archive::Result result = archive::Guard([&] {
    archive::StreamSource source(stream.Get());
    CArchive ar(source);
    std::u16string text;
    ar.ReadWideString(text);
    read.assign(text.begin(), text.end());
  });
  if (result) {
    path = std::move(read);
    return true;
  }
  // A byte string (an older writer): read it again from the start as UTF-8.
  if (FAILED(stream->Seek(0, STREAM_SEEK_SET, nullptr))) return false;
  const archive::Result bytes = archive::Guard([&] {
    archive::StreamSource source(stream.Get());
    CArchive ar(source);
    std::string text;
    ar >> text;
    read = com::FromUtf8(text);
  });
  if (!bytes) return false;
  path = std::move(read);
  return true;
}

HRESULT ProjectAudio::SaveWavePath(IStorage* wave, const std::wstring& path) {
  com::ComPtr<IStream> stream = CreateChildStream(wave, L"Path");
  if (!stream) return E_FAIL;
  return archive::Guard([&] {
           archive::StreamSink sink(stream.Get());
           CArchive ar(sink);
           ar.WriteWideString(std::u16string(path.begin(), path.end()));
           ar.Close();
         })
      .code;
}

HRESULT ProjectAudio::SaveWaveData(IStorage* wave, const std::wstring& path,
                                   IStatusProgress* progress) {
  com::ComPtr<IStream> stream = CreateChildStream(wave, L"Data");
  if (!stream) return E_FAIL;
  const std::string file8 = com::ToUtf8(path);
  File file(std::fopen(file8.c_str(), "rb"));
  if (!file) return E_FAIL;
  std::error_code unknown;
  // An unknown length affects the display alone: the range ends at 0 and the copy still runs to
  // the end of the file.
  const std::uintmax_t length = std::filesystem::file_size(file8, unknown);
  ProgressScope shown(progress, kSavingWaveData, 0, unknown ? 0 : length);
  std::array<std::uint8_t, kWaveCopyPiece> piece;
  std::uint64_t copied = 0;
  for (;;) {
    const std::size_t got = std::fread(piece.data(), 1, piece.size(), file.get());
    if (got > 0 && !WriteAll(stream.Get(), std::span(piece.data(), got))) return E_FAIL;
    copied += got;
    shown.SetPosition(copied);
    // A short read means the end of the file or an error, and ferror tells which. 40000 bytes go
    // as 16384, 16384 and 7232, and the third read ends the loop; exactly 32768 bytes need a third
    // read that yields 0.
    if (got < piece.size()) return std::ferror(file.get()) ? E_FAIL : S_OK;
  }
}

HRESULT ProjectAudio::ExportProjectData(IStorage* wave, const std::filesystem::path& target,
                                        IStatusProgress* progress) {
  com::ComPtr<IStream> data = OpenChildStream(wave, L"Data");
  if (!data) return E_FAIL;
  STATSTG stat{};
  if (FAILED(data->Stat(&stat, STATFLAG_NONAME))) return E_FAIL;
  // "x" refuses to open a file that is there, so no other file is ever overwritten.
  File file(std::fopen(target.c_str(), "wbx"));
  // The separate code makes CopyData try another name, while E_FAIL ends its search.
  if (!file) return errno == EEXIST ? STG_E_FILEALREADYEXISTS : E_FAIL;
  ProgressScope shown(progress, kLoadingWaveData, 1, stat.cbSize);
  std::array<std::uint8_t, kWaveCopyPiece> piece;
  std::uint64_t copied = 0;
  bool ok = true;
  for (;;) {
    ULONG got = 0;
    if (FAILED(data->Read(piece.data(), static_cast<ULONG>(piece.size()), &got))) {
      ok = false;
      break;
    }
    if (got == 0) break;
    if (std::fwrite(piece.data(), 1, got, file.get()) != got) {
      ok = false;
      break;
    }
    shown.SetPosition(copied += got);
  }
  // fclose writes out what is still buffered, so its result counts too. It stands left of && to
  // run even when ok is already false, and release() keeps the deleter from closing the file
  // twice. Closing comes before the removal below, as an open file cannot normally be deleted on
  // Windows.
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok) {
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    return E_FAIL;
  }
  return S_OK;
}

HRESULT ProjectAudio::LoadProjectAudio(IStorage* root, std::uint32_t& audioCount) {
  ProjectRoot header;
  if (!ReadProjectRoot(root, header)) return E_FAIL;
  audioCount = header.audioCount;
  return LoadAudioStorages(root, header.audioCount);
}

HRESULT ProjectAudio::LoadAudioStorages(IStorage* storage, std::uint32_t count) {
  std::error_code ignored;
  std::filesystem::create_directories(m_tempFolder, ignored);
  auto map = std::make_unique<WavePathMap>();
  // The declared count is only a claim: the walk stops at the first wave storage that is not
  // there, so a count past the end costs one failed open.
  for (std::uint32_t n = 0; n < count; ++n) {
    com::ComPtr<IStorage> wave = OpenChildStorage(storage, WaveStorageName(n).c_str());
    if (!wave) break;
    std::wstring recorded;
    std::wstring copy;
    // The first storage with a given path wins. A path whose copy failed is not in the map, so a
    // later storage with the same path gets its turn.
    if (!ReadWavePath(wave.Get(), recorded) || map->count(recorded)) continue;
    if (CopyData(wave.Get(), recorded, n, copy)) map->emplace(recorded, copy);
  }
  // Added even when empty, so that GetWavePathMap does not answer the map of an earlier load. Held
  // by pointer, a map keeps its address when the vector grows.
  m_maps.push_back(std::move(map));
  return S_OK;
}

std::uint32_t ProjectAudio::SaveProjectAudio(IStorage* root,
                                             const std::map<std::wstring, std::wstring>& paths,
                                             IStatusProgress* progress) {
  std::uint32_t n = 0;
  for (const auto& [path, unused] : paths) {
    com::ComPtr<IStorage> wave = CreateChildStorage(root, WaveStorageName(n++).c_str());
    if (wave && SUCCEEDED(SaveWavePath(wave.Get(), path))) SaveWaveData(wave.Get(), path, progress);
  }
  return n;
}

bool ProjectAudio::CopyData(IStorage* wave, const std::wstring& recorded, std::uint32_t n,
                            std::wstring& copy) {
  const std::optional<std::string> base = songfiles::SafeBaseName(com::ToUtf8(recorded));
  const std::string name = base ? *base : "wave";
  // A fresh name in the folder: "n-name", then "n-k-name" while one exists.
  std::filesystem::path target;
  HRESULT hr = STG_E_FILEALREADYEXISTS;
  // With n = 2 and the base name "kick.wav" the names tried are "2-kick.wav", "2-1-kick.wav",
  // "2-2-kick.wav" and so on. Only an existing file leads to another try; after 1000 tries hr
  // still holds that failure and the wave is skipped.
  for (std::uint32_t k = 0; hr == STG_E_FILEALREADYEXISTS && k < 1000; ++k) {
    const std::string prefix =
        std::to_string(n) + (k ? "-" + std::to_string(k) : std::string()) + "-";
    target = m_tempFolder / (prefix + name);
    hr = ExportProjectData(wave, target, m_progress);
  }
  if (FAILED(hr)) return false;
  copy = com::FromUtf8(target.string());
  m_copies.insert(copy);
  return true;
}

WavePathMap* ProjectAudio::GetWavePathMap() {
  return m_maps.empty() ? nullptr : m_maps.back().get();
}

// A path that is no registered copy is passed over, so a caller may hand in every path a song
// plays.
void ProjectAudio::KeepReferencedTempFiles(const std::set<std::wstring>& paths) {
  for (const std::wstring& path : paths) {
    m_copies.erase(path);
    for (auto& map : m_maps) map->erase(path);
  }
}

// Clearing the maps also ends the life of the pointers GetWavePathMap gave out.
void ProjectAudio::RemoveRegisteredTempFiles() {
  for (const std::wstring& copy : m_copies) {
    std::error_code ignored;
    std::filesystem::remove(com::ToUtf8(copy), ignored);
  }
  m_copies.clear();
  m_maps.clear();
}

} // namespace project
