/*
 * Shows and sets a track's kind, with the move into a new folder offered in the same menu. The ids
 * of the two kinds are the kind values themselves, so Choose stores them as they are. Choose
 * leaves a flag that tells CopyValue which field to copy to other tracks, and BuildMenu clears it
 * for the next choice.
 */
#include "views/model/columns/TypeLogic.h"

namespace views {

std::string TypeLogic::GetText(const song::SongTrackInfo& info) const {
  if (info.kind == song::kTrackKindMidi) return "MIDI";
  if (info.kind == song::kTrackKindAudio) return "Audio";
  return {};
}

bool TypeLogic::BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) {
  m_copyFolder = false;
  menu.Add(song::kTrackKindMidi, "MIDI", info.kind == song::kTrackKindMidi);
  menu.Add(song::kTrackKindAudio, "Audio", info.kind == song::kTrackKindAudio);
  if (song::TrackFolderNumber(info) == 0) menu.Add(kFolderItem, "Folder");
  return true;
}

bool TypeLogic::Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) {
  if (id == kFolderItem) {
    // Without a free number nothing changes: copying folder 0 would take a band's tracks out
    // of their folders.
    if (click.nextFreeFolder <= 0) return false;
    song::SetTrackFolderNumber(info, click.nextFreeFolder);
    // Set only once a number was stored, so a refused "Folder" leaves CopyValue copying the kind.
    m_copyFolder = true;
  } else {
    info.kind = static_cast<std::int32_t>(id);
  }
  return true;
}

void TypeLogic::CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const {
  if (m_copyFolder)
    song::SetTrackFolderNumber(to, song::TrackFolderNumber(from));
  else
    to.kind = from.kind;
}

} // namespace views
