/*
 * Gives each overridable column operation a neutral answer: empty text, or false for "nothing
 * opened or changed". A derived column therefore overrides just what it supports, and a host can
 * call any operation on any column.
 */
#include "views/model/columns/ColumnLogic.h"

#include "views/model/columns/ColumnServices.h"

namespace views {

// Looked up on each call, so a column without services of its own follows a later
// InstallColumnServices.
ColumnServices& ColumnLogic::Services() const { return m_services ? *m_services : InstalledColumnServices(); }

std::string ColumnLogic::GetText(const song::SongTrackInfo&) const { return {}; }
bool ColumnLogic::BuildMenu(const song::SongTrackInfo&, ColumnMenu&) { return false; }
bool ColumnLogic::Choose(song::SongTrackInfo&, std::uint32_t, const ColumnClick&) { return false; }
bool ColumnLogic::Click(song::SongTrackInfo&) { return false; }
bool ColumnLogic::FolderClick(const std::vector<song::SongTrackInfo>&, song::SongTrackInfo&) { return false; }
bool ColumnLogic::StartEdit(const song::SongTrackInfo&, EditStart&) { return false; }
std::string ColumnLogic::SpinText(std::int32_t) const { return {}; }
void ColumnLogic::CommitEdit(song::SongTrackInfo&, const std::string&) const {}
void ColumnLogic::CopyValue(const song::SongTrackInfo&, song::SongTrackInfo&) const {}

} // namespace views
