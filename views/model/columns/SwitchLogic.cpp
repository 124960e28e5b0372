/*
 * Reads and toggles one of three track switches, picked at construction. SwitchField maps the
 * switch to its word in the track info, and showing, clicking, folder clicks and copying all go
 * through it, so they agree on the word. A word other than 0 counts as on, while clicks write just
 * 0 or 1.
 */
#include "views/model/columns/SwitchLogic.h"

#include "views/model/columns/TrackInfoFields.h"

#include <algorithm>

namespace views {
namespace {

const char* CaptionOf(TrackSwitch which) {
  switch (which) {
    case TrackSwitch::Record: return "Rec";
    case TrackSwitch::Solo: return "Solo";
    case TrackSwitch::Mute: return "Mute";
  }
  return "";
}

// The info word of the switch, for const and non-const infos alike.
template <typename Info>
auto& SwitchField(Info& info, TrackSwitch which) {
  // Mute shares the return after the switch, so a reference is returned on each path.
  switch (which) {
    case TrackSwitch::Record: return info.extWords[kTrackRecordWord];
    case TrackSwitch::Solo: return info.solo;
    case TrackSwitch::Mute: break;
  }
  return info.mute;
}

} // namespace

SwitchLogic::SwitchLogic(TrackSwitch which) : ColumnLogic(CaptionOf(which), true, true), m_which(which) {}

const char* SwitchLogic::Letter() const {
  switch (m_which) {
    case TrackSwitch::Record: return "R";
    case TrackSwitch::Solo: return "S";
    case TrackSwitch::Mute: return "M";
  }
  return "";
}

bool SwitchLogic::IsOn(const song::SongTrackInfo& info) const { return SwitchField(info, m_which) != 0; }

bool SwitchLogic::AnyOn(const std::vector<song::SongTrackInfo>& infos) const {
  return std::any_of(infos.begin(), infos.end(), [this](const song::SongTrackInfo& info) { return IsOn(info); });
}

bool SwitchLogic::Click(song::SongTrackInfo& info) {
  std::int32_t& field = SwitchField(info, m_which);
  field = field ? 0 : 1;
  return true;
}

bool SwitchLogic::FolderClick(const std::vector<song::SongTrackInfo>& infos, song::SongTrackInfo& result) {
  // The result gets one value for the whole folder, whatever it held before: tracks with 0, 1, 0
  // give 0, and 0, 0, 0 give 1. An empty list counts as none on and gives 1.
  SwitchField(result, m_which) = AnyOn(infos) ? 0 : 1;
  return true;
}

void SwitchLogic::CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const {
  SwitchField(to, m_which) = SwitchField(from, m_which);
}

} // namespace views
