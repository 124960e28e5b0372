/*
 * Fills, checks and carries out the menus of the two audio input cells. Text and menus fetch the
 * song's audio setup anew on each call through AudioChannelOf, while a choice goes straight to the
 * services. Input numbers count from 0 in the setup and from 1 in texts and menu ids; a flag bit
 * in the id marks a stereo pair.
 */
#include "views/model/columns/AudioInputLogic.h"

#include "song/CVelmoDoc.h"

#include <algorithm>

namespace views {
namespace {

constexpr std::uint32_t kMonoItem = 1;
constexpr std::uint32_t kStereoItem = 2;

// The song's audio input ports, grouped by name in map order, each group by input number.
struct PortGroup {
  std::string name;
  std::vector<std::uint32_t> inputs;
};

std::vector<PortGroup> GroupInputPorts(const song::CAudioPortMap& ports) {
  std::vector<PortGroup> groups;
  for (const auto& entry : ports.Ports()) {
    const auto& port = entry.second;
    // Searching all groups joins ports of the same name even when other ports stand between them
    // in the map.
    auto group = std::find_if(groups.begin(), groups.end(), [&](const PortGroup& g) { return g.name == port->GetName(); });
    if (group == groups.end()) group = groups.insert(groups.end(), PortGroup{port->GetName(), {}});
    group->inputs.push_back(port->record.index);
  }
  // BuildMenu pairs neighbours in this list, so the inputs must be in ascending order.
  for (PortGroup& group : groups) std::sort(group.inputs.begin(), group.inputs.end());
  return groups;
}

std::string PairText(std::uint32_t first, std::uint32_t second, const std::string& name) {
  return std::to_string(first) + "/" + std::to_string(second) + " " + name;
}

} // namespace

// `channel` is written only on success, but `setup` may already be filled when the answer is
// false, since the device and the channel range are checked against it.
bool AudioChannelOf(const ColumnLogic& column, const song::SongTrackInfo& info, SongAudioSetup& setup,
                    AudioSetupChannel& channel) {
  if (info.kind != song::kTrackKindAudio || !column.Song() || !column.Services().GetAudioSetup(*column.Song(), setup) ||
      info.port != setup.deviceIndex || info.channel < 0 ||
      static_cast<std::size_t>(info.channel) >= setup.channels.size())
    return false;
  channel = setup.channels[static_cast<std::size_t>(info.channel)];
  return true;
}

std::string AudioInputLogic::GetText(const song::SongTrackInfo& info) const {
  // A track of another kind shows an empty cell; an audio track whose channel or port cannot be
  // found shows dashes.
  if (info.kind != song::kTrackKindAudio) return {};
  SongAudioSetup setup;
  AudioSetupChannel channel;
  const song::CAudioPortMap* ports = Song() ? Song()->AudioInputPorts() : nullptr;
  if (!ports || !AudioChannelOf(*this, info, setup, channel)) return "---";
  for (const auto& [id, port] : ports->Ports()) {
    if (port->record.index != channel.input) continue;
    // Either input of a pair gives the same text: inputs 4 and 5 both read "5/6".
    if (channel.stereo == 1) return PairText(channel.input | 1, (channel.input & ~1u) + 2, port->GetName());
    return std::to_string(channel.input + 1) + " " + port->GetName();
  }
  return "---";
}

bool AudioInputLogic::BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) {
  SongAudioSetup setup;
  AudioSetupChannel channel;
  const song::CAudioPortMap* ports = Song() ? Song()->AudioInputPorts() : nullptr;
  if (!ports || !AudioChannelOf(*this, info, setup, channel)) return false;
  const bool stereo = channel.stereo == 1;
  for (const PortGroup& group : GroupInputPorts(*ports)) {
    // Single inputs are offered to a stereo channel as well, but none of them is checked then.
    for (std::uint32_t input : group.inputs)
      menu.Add(input + 1, std::to_string(input + 1) + " " + group.name, !stereo && input == channel.input);
    if (!stereo) continue;
    // Sorted inputs 0, 1, 2 give the pair 1/2, and the odd one left over gets no pair entry.
    // Writing the bound as i + 1 avoids an unsigned wrap for a short list.
    for (std::size_t i = 0; i + 1 < group.inputs.size(); i += 2) {
      const std::uint32_t first = group.inputs[i];
      const std::uint32_t second = group.inputs[i + 1];
      // The id carries the pair's first input plus the flag, which keeps it apart from the single
      // entry for that input. The pair is checked when the channel holds either of its inputs.
      menu.Add((first + 1) | kStereoPairItem, PairText(first + 1, second + 1, group.name),
               channel.input == first || channel.input == second);
    }
  }
  return true;
}

bool AudioInputLogic::Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick&) {
  // Ids are one above the input number, so 0 names no input and would wrap when 1 is subtracted.
  if (!Song() || info.channel < 0 || id == 0) return false;
  const bool pair = (id & kStereoPairItem) != 0;
  const std::uint32_t input = (id & ~kStereoPairItem) - 1;
  auto channel = static_cast<std::uint32_t>(info.channel);
  // A pair is assigned from the even channel of the track's channel pair: channel 5 becomes 4, and
  // 4 stays.
  if (pair) channel &= ~1u;
  Services().SetAudioInputProperty(*Song(), channel, kAudioInputAssign, input, pair ? 2 : 1);
  return false;
}

std::string AudioModeLogic::GetText(const song::SongTrackInfo& info) const {
  SongAudioSetup setup;
  AudioSetupChannel channel;
  if (!AudioChannelOf(*this, info, setup, channel)) return {};
  return channel.stereo == 1 ? "Stereo" : "Mono";
}

bool AudioModeLogic::BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) {
  SongAudioSetup setup;
  AudioSetupChannel channel;
  if (!AudioChannelOf(*this, info, setup, channel)) return false;
  // Any stereo value other than 1 counts as mono, as in GetText, so exactly one entry is checked.
  menu.Add(kMonoItem, "Mono", channel.stereo != 1);
  menu.Add(kStereoItem, "Stereo", channel.stereo == 1);
  return true;
}

bool AudioModeLogic::Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick&) {
  // Other ids and a negative channel are ignored; the check also comes before the cast to
  // unsigned, which would turn -1 into a huge index.
  if (Song() && info.channel >= 0 && (id == kMonoItem || id == kStereoItem))
    SetAudioInputMode(Services(), *Song(), id == kStereoItem, static_cast<std::uint32_t>(info.channel));
  return false;
}

} // namespace views
