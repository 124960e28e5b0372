#pragma once
// What a song document keeps about the file it came from or goes to: the frame placement read
// with the song, what the song's sequence header holds beside the player settings, the file
// type, the SMPTE words of a song file, and the temporary files that belong to the song
// (deleted with it).

#include "platform/com/WideText.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace song {

/// What a project's sequence header holds beside the player settings (its transport words go
/// to PlayerSettings), kept as read.
struct SequenceFields {
  std::int32_t currentTrackIndex = 0;  ///< as read; a project's load does not make it current
  std::uint32_t userAudioCount = 0;    ///< audio files of the user's tracks, as read
};

/// The 44-byte window placement of the frame that shows the song, as stored.
using FramePlacementBytes = std::array<std::uint8_t, 44>;

/// Paths of temporary files that belong to a song (keys; values unused). The files still
/// listed are deleted when the map is destroyed. [UI thread]
class TempFileMap {
 public:
  TempFileMap() = default;
  TempFileMap(const TempFileMap&) = delete;
  TempFileMap& operator=(const TempFileMap&) = delete;
  ~TempFileMap() { RemoveFiles(); }

  /// Empties the map, then adds every path. Always true.
  bool Set(const std::vector<std::wstring>& paths) {
    m_paths.clear();
    Add(paths);
    return true;
  }
  void Add(const std::vector<std::wstring>& paths) {
    for (const std::wstring& p : paths) m_paths.emplace(p, std::wstring());
  }
  /// Forgets every path without deleting a file.
  void Clear() { m_paths.clear(); }
  /// Deletes every listed file that exists, then empties the map.
  void RemoveFiles() {
    for (const auto& [path, unused] : m_paths) {
      std::error_code ignored;
      // Wide paths go to the file system as UTF-8 (a conversion through the locale would
      // throw for characters the C locale lacks).
      std::filesystem::remove(com::ToUtf8(path), ignored);
    }
    m_paths.clear();
  }
  /// Keeps the file at `path`: it leaves the map.
  void Keep(const std::wstring& path) { m_paths.erase(path); }
  const std::map<std::wstring, std::wstring>& Paths() const { return m_paths; }

 private:
  std::map<std::wstring, std::wstring> m_paths;
};

struct DocumentFileState {
  SequenceFields sequence;
  FramePlacementBytes placement{};  ///< read with the song, applied when its frame exists
  std::int32_t fileType = 0;        ///< 1-3 MIDI file, 4-5 zws, 6 player file, 7-8 project
  std::uint32_t smpteWord = 0;
  std::uint32_t smpteSubFrames = 0;
  std::wstring pathName;
  TempFileMap tempFiles;
};

} // namespace song
