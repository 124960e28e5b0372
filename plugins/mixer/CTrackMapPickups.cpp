// Pickups: the channels a keyboard player plays along with. Melody channels and the right
// and left hands come from meta events of the song's control track, user pickups from the
// user; each names its song track ("Melody", "Melody(2)", the name followed by " R" or " L")
// and sets its group's guide role, and gives the track its former name back when it goes.
#include "plugins/mixer/CTrackMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace mixer {

namespace {

constexpr const char* kMelodyLabel = "Melody";
// The leading space matters: NamePickup takes it as the sign to append the label to the track's
// name instead of replacing the name.
constexpr const char* kRightLabel = " R";
constexpr const char* kLeftLabel = " L";
// These values go into a group's guideRole. CleanUpPickup writes 0 when the last pickup of a
// channel goes.
constexpr int kMelodyRole = 1, kRightRole = 2, kLeftRole = 3, kUserRole = 4;
constexpr BYTE kCuePoint = 7;
constexpr BYTE kSequencerSpecific = 127;

// Keeps NamePickup from adding a label twice: "Piano r" already ends with " R".
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && strcasecmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

using PickupList = std::vector<std::unique_ptr<CGuidePartPickup>>;

// A deep copy, so changes to one list do not reach the other. Empty slots are left out, and the
// loops in ApplyPickups can use the copy without null tests.
PickupList CopyList(const PickupList& list) {
  PickupList copy;
  for (const auto& p : list)
    if (p) copy.push_back(std::make_unique<CGuidePartPickup>(*p));
  return copy;
}

bool HasChannel(const PickupList& list, std::int32_t channel) {
  return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p && p->channel == channel; });
}

}  // namespace

// Reads the channels between the first and second colon of a "$lyrc" cue point. The byte 7 comes
// first in the data and the text follows it. In "$lyrc:1,3:x" the field is "1,3", and the result
// is the channels 0 and 2.
std::vector<std::int32_t> ParseMelodyPickups(const BYTE* data, std::size_t size) {
  std::vector<std::int32_t> channels;
  if (size < 5 || data[0] != kCuePoint || data[1] != '$' || strncasecmp(reinterpret_cast<const char*>(data + 2), "lyrc", 4) != 0)
    return channels;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t first = text.find(':');
  if (first == std::string::npos) return channels;
  // Without a second colon the length becomes very large and substr takes the rest of the text.
  const std::string field = text.substr(first + 1, text.find(':', first + 1) - first - 1);
  for (std::size_t at = 0; at <= field.size();) {
    // find returns npos behind the last comma, and min turns that into the end of the field.
    const std::size_t end = std::min(field.find(',', at), field.size());
    const long number = std::strtol(field.substr(at, end - at).c_str(), nullptr, 10);
    // Text that is not a number reads as 0 and is dropped like any number outside 1 to 16.
    if (number >= 1 && number <= 16) channels.push_back(static_cast<std::int32_t>(number - 1));
    at = end + 1;
  }
  return channels;
}

// Bytes 4 and 5 hold the right and left channel counted from 1, and a value outside 1 to 16 means
// no channel. Bytes 2 and 1 give right 1 and left 0. On false the two outputs are not touched.
bool ParseHandPickups(const BYTE* data, std::size_t size, std::int32_t& right, std::int32_t& left) {
  if (size < 6 || data[0] != kSequencerSpecific || data[1] != 0x43 || data[2] != 0x7B || data[3] != 0x0C) return false;
  right = data[4] >= 1 && data[4] <= 16 ? data[4] - 1 : -1;
  left = data[5] >= 1 && data[5] <= 16 ? data[5] - 1 : -1;
  // One channel cannot be both hands, so the right hand keeps it.
  if (left == right) left = -1;
  return true;
}

// Fills only what is still empty, so the first event that yields channels wins and later ones are
// ignored. ApplyPickups must therefore clear the melody and hand pickups before the call.
void CTrackMap::ReadPickupMeta() {
  const DWORD control = ControlTrack();
  if (!control || !m_host) return;
  m_host->ForEachTrackEvent(control, [&](LONGLONG, const tagMPEVENT& e) {
    if (e.eStatus != MPMETA || !e.pData) return;
    if (m_melodyPickups.empty())
      for (std::int32_t channel : ParseMelodyPickups(e.pData, e.dwSize)) {
        m_melodyPickups.push_back(std::make_unique<CGuidePartPickup>());
        m_melodyPickups.back()->channel = channel;
      }
    std::int32_t right = -1, left = -1;
    if (m_rightPickup.channel < 0 && m_leftPickup.channel < 0 && ParseHandPickups(e.pData, e.dwSize, right, left)) {
      m_rightPickup.channel = right;
      m_leftPickup.channel = left;
    }
  });
}

// Searches by the channel stored in the group and not by its position. The result is nullptr if no
// group has it.
CMIDIGroupInfo* CTrackMap::GroupOfChannel(std::int32_t channel) {
  for (CMIDIGroupInfo& g : m_midiGroups)
    if (g.channel == channel) return &g;
  return nullptr;
}

void CTrackMap::SetPickupIndicationEnabled(int on) {
  // Compared before the new value is stored. An unchanged setting causes no renaming in the song.
  const bool changed = pickupIndication != on;
  pickupIndication = on;
  if (changed) ApplyPickups(nullptr);
}

// Gives the pickup's track its label and the group its role. An old pickup of the same channel
// hands over its track and saved name, because the track already bears a label: a "Piano" now
// called "Melody" must become "Piano R" as the right hand, and not "Melody R".
void CTrackMap::NamePickup(CGuidePartPickup& pickup, const std::string& label, int role, const OldPickups& old) {
  const CGuidePartPickup* from = nullptr;
  for (const PickupList* list : {&old.melody, &old.user})
    for (const auto& p : *list)
      if (p && p->channel == pickup.channel && p->trackId) from = p.get();
  // The hands are looked at last, so their saved name wins over one from the melody or user list.
  for (const CGuidePartPickup* p : {&old.right, &old.left})
    if (p->channel == pickup.channel && p->trackId) from = p;
  if (from) {
    pickup.trackId = from->trackId;
    pickup.savedName = from->savedName;
  }
  CMIDIGroupInfo* group = GroupOfChannel(pickup.channel);
  if (!group) return;
  // The song track comes first, then the accompaniment track. A recording track is not renamed for
  // a pickup.
  const DWORD track = group->namedTracks[0] ? group->namedTracks[0] : group->namedTracks[1];
  if (!track) return;
  bool changed = false;
  // The pickup has moved to another track, so the former track gets its own name back.
  if (from && from->trackId != track && m_host) m_host->RenameTrack(from->trackId, from->savedName, changed);
  // The name is saved only on first use of a track. On a later pass the entry may already show the
  // label, and saving that would lose the real name.
  if (!from || from->trackId != track) {
    pickup.trackId = track;
    if (const TrackMapEntry* e = FindEntry(track); e && e->IsNamed()) pickup.savedName = e->Name();
  }
  std::string name = label;
  if (!label.empty() && label[0] == ' ')
    name = EndsWithNoCase(pickup.savedName, label) ? pickup.savedName : pickup.savedName + label;
  // If the rename changed nothing but the role did, the host is asked to refresh the track. The
  // role is therefore stored after this test.
  if (m_host && m_host->RenameTrack(track, name, changed) && !changed && group->guideRole != role)
    m_host->RequestTrackRefresh(track);
  group->guideRole = role;
}

// Undoes an old pickup unless its channel is still in one of the new pickups. It compares with the
// members, so the new lists must be filled and pruned first.
void CTrackMap::CleanUpPickup(const CGuidePartPickup& old) {
  if (old.channel < 0 || HasChannel(m_melodyPickups, old.channel) || HasChannel(m_userPickups, old.channel) ||
      old.channel == m_rightPickup.channel || old.channel == m_leftPickup.channel)
    return;
  if (CMIDIGroupInfo* group = GroupOfChannel(old.channel)) group->guideRole = 0;
  if (!old.trackId || !m_host) return;
  const TrackMapEntry* e = FindEntry(old.trackId);
  bool changed = false;
  if (e && e->IsNamed()) m_host->RenameTrack(old.trackId, old.savedName, changed);
  // Covers the cases where no name changed, since the role may still have gone.
  if (!changed) m_host->RequestTrackRefresh(old.trackId);
}

// Replaces the pickups in order: set the old ones aside, read the new ones, prune, name, clean up.
// A null list keeps the present user pickups.
void CTrackMap::ApplyPickups(const PickupList* users) {
  OldPickups old;
  old.melody = std::move(m_melodyPickups);
  m_melodyPickups.clear();
  if (users) {
    old.user = std::move(m_userPickups);
    m_userPickups = CopyList(*users);
  } else {
    // The user pickups stay in place here but may be pruned below, so a copy keeps their tracks
    // and saved names for the cleaning up.
    old.user = CopyList(m_userPickups);
  }
  old.right = m_rightPickup;
  old.left = m_leftPickup;
  m_rightPickup.Reset();
  m_leftPickup.Reset();
  if (songContentKind == 1 || GetSongKind() == 1) ReadPickupMeta();

  // Pruning.
  auto fed = [&](std::int32_t channel) {
    const CMIDIGroupInfo* g = GroupOfChannel(channel);
    return !g || g->namedTracks[0] || g->namedTracks[1];
  };
  const bool hands = pickupIndication != 0;
  // With the indication off no channel counts as a hand, so a channel that is both melody and hand
  // stays a melody pickup.
  auto isHand = [&](std::int32_t c) { return hands && (c == m_rightPickup.channel || c == m_leftPickup.channel); };
  std::erase_if(m_melodyPickups, [&](const auto& p) { return isHand(p->channel) || !fed(p->channel); });
  for (CGuidePartPickup* hand : {&m_rightPickup, &m_leftPickup})
    if (!hands || (hand->channel >= 0 && !fed(hand->channel))) hand->Reset();
  // A user pickup survives only on a channel that has a named accompaniment track, no named song
  // track, and no melody or hand pickup.
  std::erase_if(m_userPickups, [&](const auto& p) {
    const CMIDIGroupInfo* g = GroupOfChannel(p->channel);
    return isHand(p->channel) || HasChannel(m_melodyPickups, p->channel) ||
           (g && (g->namedTracks[0] || (g->namedTracks[2] && !g->namedTracks[1]) || !g->namedTracks[1]));
  });
  // With no melody or user pickup and no guide part, the lowest backing channel becomes the
  // user's. The part lists are used as the last build or update left them.
  if (m_melodyPickups.empty() && m_userPickups.empty() && m_guideParts.empty() && !m_backing.channels.empty()) {
    m_userPickups.push_back(std::make_unique<CGuidePartPickup>());
    m_userPickups.back()->channel = m_backing.channels.front();
  }

  // Naming.
  for (std::size_t i = 0; i < m_melodyPickups.size(); ++i)
    NamePickup(*m_melodyPickups[i],
               m_melodyPickups.size() == 1 ? kMelodyLabel : std::string(kMelodyLabel) + "(" + std::to_string(i + 1) + ")",
               kMelodyRole, old);
  // Numbers in the labels follow the pruned list, so they have no gaps. Cleaning up comes after
  // naming, and channels that are still in use are skipped.
  for (const auto& p : old.melody) CleanUpPickup(*p);
  for (auto& p : m_userPickups) {
    const CMIDIGroupInfo* g = GroupOfChannel(p->channel);
    // The label is the group's own name, so the track is named after its group.
    NamePickup(*p, g ? g->name : std::string(), kUserRole, old);
  }
  for (const auto& p : old.user) CleanUpPickup(*p);
  if (m_rightPickup.channel >= 0) NamePickup(m_rightPickup, kRightLabel, kRightRole, old);
  // A hand that stayed on its channel was renamed just above and needs no cleaning up.
  if (old.right.channel != m_rightPickup.channel) CleanUpPickup(old.right);
  if (m_leftPickup.channel >= 0) NamePickup(m_leftPickup, kLeftLabel, kLeftRole, old);
  if (old.left.channel != m_leftPickup.channel) CleanUpPickup(old.left);
}

}  // namespace mixer
