#pragma once
// The audio of loaded projects, kept by the application: each project's wave storages are
// copied into the temporary folder and a path map leads from the recorded paths to the copies
// (after the song's load, from the copies back). The copies are the application's temporary
// files until a saved project keeps them.

#include "project/StatusProgress.h"
#include "project/WavePathMap.h"

#include "platform/com/Storage.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace project {

class ProjectAudio {
 public:
  /// Copies go to `tempFolder` (created when missing); `progress` (may be null) shows each
  /// copy of wave data.
  explicit ProjectAudio(std::filesystem::path tempFolder, IStatusProgress* progress = nullptr);
  ProjectAudio(const ProjectAudio&) = delete;
  ProjectAudio& operator=(const ProjectAudio&) = delete;

  /// Reads "Root" and every "Wave-n" the project declares and holds: each "Data" becomes a file
  /// in the temporary folder named after the stored path's base name (never outside the
  /// folder), and a new map (recorded path -> copy) becomes the last map. `audioCount` is the
  /// count "Root" declares. A missing or short "Root" is E_FAIL; a wave storage that is missing
  /// or cannot be copied is skipped. [UI thread]
  HRESULT LoadProjectAudio(IStorage* root, std::uint32_t& audioCount);

  /// The same walk over "Wave-0" to "Wave-(count-1)" of any storage (a plug-in's exchange
  /// storage has no "Root"). Always S_OK. [UI thread]
  HRESULT LoadAudioStorages(IStorage* storage, std::uint32_t count);

  /// One wave storage "Wave-n" per path, n from 0 in the set's order; single files that fail
  /// are left out silently. Answers the number of storages made. [UI thread]
  static std::uint32_t SaveProjectAudio(IStorage* root,
                                        const std::map<std::wstring, std::wstring>& paths,
                                        IStatusProgress* progress = nullptr);

  /// The map of the last loaded project, null before the first. [UI thread]
  WavePathMap* GetWavePathMap();

  /// Keeps the files of `paths`: they leave every map and are no longer removed. [UI thread]
  void KeepReferencedTempFiles(const std::set<std::wstring>& paths);

  /// Deletes every copy still registered and forgets the maps. [UI thread]
  void RemoveRegisteredTempFiles();

  /// Every copy still registered.
  const std::set<std::wstring>& RegisteredTempFiles() const { return m_copies; }

  /// The path stored in a wave storage's "Path" stream; false when it is missing or broken.
  static bool ReadWavePath(IStorage* wave, std::wstring& path);

  /// Writes "Path" (one archive string) into a wave storage.
  static HRESULT SaveWavePath(IStorage* wave, const std::wstring& path);

  /// Copies the file at `path` into the wave storage's "Data" in 16384-byte pieces, showing
  /// 3046 over 0 to the file's length; E_FAIL when the file cannot be read or the stream
  /// written.
  static HRESULT SaveWaveData(IStorage* wave, const std::wstring& path,
                              IStatusProgress* progress = nullptr);

  /// Writes the wave storage's "Data" into a new file `target` in 16384-byte pieces, showing
  /// 3045 over 1 to the stream's length. STG_E_FILEALREADYEXISTS when `target` exists (it is
  /// never overwritten); E_FAIL when the stream or the file fails (the partial file is
  /// removed). [UI thread]
  static HRESULT ExportProjectData(IStorage* wave, const std::filesystem::path& target,
                                   IStatusProgress* progress = nullptr);

 private:
  bool CopyData(IStorage* wave, const std::wstring& recorded, std::uint32_t n,
                std::wstring& copy);

  std::filesystem::path m_tempFolder;
  IStatusProgress* m_progress;
  std::vector<std::unique_ptr<WavePathMap>> m_maps;
  std::set<std::wstring> m_copies;
};

/// Bytes of one piece when wave data is copied between a file and a stream.
inline constexpr std::size_t kWaveCopyPiece = 16384;

} // namespace project
