/*
 * Runs an import from raw bytes to installed tracks. The detected type picks a reader that fills
 * an ImportData, shared steps then finish the events, and only after that are the tracks
 * installed. Link blocks come last, because their targets can be looked up in the document only
 * once the tracks are in it.
 */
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
  // Cleared here as well as in ImportSong, since a failed read returns without reaching it.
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
  // Set before the merge check, so the caller learns the detected type even when the merge is
  // refused.
  type = info.type;
  if (merge && (info.type < kFileSmf0 || info.type > kFileSmfKv))
    return Fail("only Standard MIDI Files can be merged");
  m_smpte = 0;
  m_smpteSubFrames = 0;
  m_extracted.clear();
  ImportData data;
  bool ok = false;
  try {
    switch (info.type) {
      case kFileSmf0: ok = ImportSmfChannelChunks(file, info, false, data); break;
      case kFileSmfKv: ok = ImportSmfChannelChunks(file, info, true, data); break;
      case kFileSmf1: ok = ImportSmf1(file, info, merge, data); break;
      default: ok = ImportZws(file, info, data); break;
    }
    // zws notes carry their durations.
    if (ok && info.type <= kFileSmfKv) {
      // Pairing is skipped when the reader has already done it.
      if (!data.notesPaired) PairNotes(data);
      KeepLastTempoOfEachTick(data);
      if (info.timeCodeTempo) SetTimeCodeTempo(data, info.timeCodeTempo);
    }
    if (ok && !MergeSysExPackets(data)) ok = Fail("out of memory");
  } catch (const std::bad_alloc&) {
    ok = Fail("out of memory");
  }
  // After a failed step nothing is installed, and the message already recorded is kept.
  if (!ok || !InstallTracks(*m_doc, data.tracks, merge, options)) {
    RemoveExtracted();
    return ok ? Fail("installing the tracks failed") : false;
  }
  if (!m_links.empty()) {
    song::SongLockHold hold(m_doc->Lock(), song::CSongLock::Exclusive);
    for (const LinkFix& fix : m_links) {
      song::SongBlockInfo bi = fix.link->Info();
      bi.linkTrack = m_doc->FindTrackPosition(fix.track);
      // A track that is not found clears the block too, so a link never holds a block without its
      // track.
      bi.linkBlock = bi.linkTrack ? fix.block : nullptr;
      fix.link->SetInfo(bi, true);
    }
    m_links.clear();
  }
  smpte = m_smpte;
  subFrames = m_smpteSubFrames;
  return true;
}

} // namespace songfiles
