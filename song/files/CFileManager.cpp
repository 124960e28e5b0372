#include "song/files/CFileManager.h"

#include "song/files/FileProbe.h"

namespace songfiles {

bool CFileManager::Fail(std::string message) {
  m_error = std::move(message);
  return false;
}

bool CFileManager::ImportSongFile(const std::filesystem::path& path, std::int32_t& type,
                                  std::uint32_t& smpte, std::uint32_t& subFrames, bool merge,
                                  const MergeOptions* options) {
  type = 0;
  smpte = 0;
  subFrames = 0;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return Fail("cannot read " + path.string());
  return ImportSong(bytes, type, smpte, subFrames, merge, options);
}

bool CFileManager::ImportSong(Bytes file, std::int32_t& type, std::uint32_t& smpte,
                              std::uint32_t& subFrames, bool merge, const MergeOptions* options) {
  type = 0;
  smpte = 0;
  subFrames = 0;
  m_error.clear();
  if (!m_doc) return Fail("no document");
  SongFileInfo info;
  if (!DetectFileType(file, info)) return Fail("not a song file");
  type = info.type;
  if (merge && (info.type < kFileSmf0 || info.type > kFileSmfKv))
    return Fail("only Standard MIDI Files can be merged");
  m_smpte = 0;
  m_smpteSubFrames = 0;
  ImportData data;
  bool ok = false;
  try {
    switch (info.type) {
      case kFileSmf0: ok = ImportSmfChannelChunks(file, info, false, data); break;
      case kFileSmfKv: ok = ImportSmfChannelChunks(file, info, true, data); break;
      case kFileSmf1: ok = ImportSmf1(file, info, merge, data); break;
      default: return Fail("zws files cannot be read yet");
    }
    if (!ok) return false;
    PairNotes(data);
    if (!MergeSysExPackets(data)) return Fail("out of memory");
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
  if (!InstallTracks(*m_doc, data.tracks, merge, options)) return Fail("installing the tracks failed");
  smpte = m_smpte;
  subFrames = m_smpteSubFrames;
  return true;
}

} // namespace songfiles
