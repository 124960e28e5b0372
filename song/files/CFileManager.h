#pragma once
// CFileManager: the object through which a song file is imported into a song document or a
// song is exported. One instance serves one operation. Imports build every track, block and
// event apart from the document and hand them over only when the whole file was read, so a
// broken file leaves the song as it was; exports write the whole file to a temporary file that
// replaces the target only at the end, so a failed save keeps the old file.

#include "song/CVelmoDoc.h"
#include "song/files/ByteCodec.h"
#include "song/files/ImportSteps.h"
#include "song/files/SongFileInfo.h"
#include "song/files/SongInstaller.h"
#include "song/files/SmfChunkParser.h"
#include "song/files/ZwsEventReader.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace songfiles {

/// Save types of ExportSong.
enum SaveType : std::int32_t {
  kSaveSmf0 = 1,      ///< format 0
  kSaveSmf1 = 2,      ///< format 1, one track chunk per song track
  kSaveSmfKv = 3,     ///< format 0 with the Kv information and karaoke chunks
  kSaveSmfPorts = 6,  ///< format 1, one track chunk per output port (four chunks)
};

class CFileManager {
 public:
  /// A manager bound to `doc` (null: only the probes can be used).
  explicit CFileManager(song::CVelmoDoc* doc = nullptr) : m_doc(doc) {}

  /// Imports a song file's bytes: detects the type (the unexpected-format message when it has
  /// none), reads it and installs the tracks (replacing the song, or with `merge` merging as
  /// `options` say; merge accepts only types 1 to 3). On success `type` gets the file type and
  /// the SMPTE words the file's SMPTE offset; on failure the song is unchanged and LastError
  /// says why. [UI thread]
  bool ImportSong(Bytes file, std::int32_t& type, std::uint32_t& smpte, std::uint32_t& subFrames,
                  bool merge = false, const MergeOptions* options = nullptr);
  /// Reads the file at `path` (a failure shows the file-error message) and imports it.
  bool ImportSongFile(const std::filesystem::path& path, std::int32_t& type, std::uint32_t& smpte,
                      std::uint32_t& subFrames, bool merge = false,
                      const MergeOptions* options = nullptr);

  /// Writes the song as a Standard MIDI File of save type 1, 2, 3 or 6 with the SMPTE offset
  /// words (hours, minutes, seconds, frames in the first; sub-frames). False without a
  /// document, for another type (no file), or when writing fails (the file-error message;
  /// the old file stays). [UI thread; takes the song lock shared]
  bool ExportSong(const std::filesystem::path& path, std::int32_t type, std::uint32_t smpte,
                  std::uint32_t subFrames);
  /// The bytes ExportSong would write; false for a type it does not write.
  bool BuildSmf(std::int32_t type, std::vector<std::uint8_t>& out);

  std::uint32_t SmpteWord() const { return m_smpte; }
  std::uint32_t SmpteSubFrames() const { return m_smpteSubFrames; }
  void SetSmpte(std::uint32_t word, std::uint32_t subFrames) {
    m_smpte = word;
    m_smpteSubFrames = subFrames;
  }
  /// The folder that embedded wave files are extracted to (default: "atemp" in the user's
  /// temporary folder). Stored names are reduced to a safe base name inside it.
  void SetTempFolder(const std::filesystem::path& folder) { m_tempFolder = folder; }
  /// Gives the length of a wave file's sound to the zws reader (default: none, length 0).
  void SetWaveDuration(WaveDurationFn fn) { m_waveDuration = std::move(fn); }
  /// The files the last zws import extracted; the caller owns them from then on (the
  /// document's temporary-file list).
  const std::vector<std::filesystem::path>& ExtractedFiles() const { return m_extracted; }

  /// What made the last import or export fail; empty after a success.
  const std::string& LastError() const { return m_error; }

 private:
  bool Fail(std::string message);
  bool ImportSmfChannelChunks(Bytes file, const SongFileInfo& info, bool kv, ImportData& data);
  bool ImportSmf1(Bytes file, const SongFileInfo& info, bool merged, ImportData& data);
  bool ImportZws(Bytes file, const SongFileInfo& info, ImportData& data);
  bool ExtractEmbeddedWaves(Bytes file, const SongFileInfo& info,
                            std::vector<std::pair<std::string, std::filesystem::path>>& names);
  void RepointWaveEvents(ImportData& data,
                         const std::vector<std::pair<std::string, std::filesystem::path>>& names);
  void RemoveExtracted();
  bool ParseChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                  std::vector<SmfEvent>& events);
  /// Takes an SMPTE offset or sequencer-specific event out of the stream; true when dropped.
  bool TakeControlEvent(const song::SongEventData& e);

  song::CVelmoDoc* m_doc;
  std::uint32_t m_smpte = 0;
  std::uint32_t m_smpteSubFrames = 0;
  std::string m_error;
  std::filesystem::path m_tempFolder;
  WaveDurationFn m_waveDuration;
  std::vector<std::filesystem::path> m_extracted;
  /// Link blocks of a zws import and the pool block whose events they play.
  struct LinkFix {
    song::CBlock* link;
    std::int32_t track;
    song::Position block;
  };
  std::vector<LinkFix> m_links;
};

} // namespace songfiles
