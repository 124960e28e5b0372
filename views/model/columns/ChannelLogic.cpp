/*
 * Turns an audio or MIDI track's zero-based channel into cell text and a menu, and a chosen menu
 * id back into a channel. For audio, the text and menu both depend on the setup fetched through
 * the column's services and apply only while the track's port is that setup's device. Choosing an
 * audio entry changes the info record and also sends the mono or stereo mode straight to the song
 * through the services.
 */
#include "views/model/columns/ChannelLogic.h"

#include "views/model/columns/ColumnServices.h"

namespace views {
namespace {

constexpr std::uint32_t kAllChannelsItem = 17;

std::string ChannelLogicPairText(std::uint32_t first) { return std::to_string(first) + "+" + std::to_string(first + 1); }

} // namespace

// The index counts from 0 and the result from 1, so indexes 2 and 3 both give 3, the start of pair
// "3+4".
std::uint32_t PairFirstInput(std::uint32_t index) { return (index % 2 == 0) ? index + 1 : index; }

void SetAudioInputMode(ColumnServices& services, song::CVelmoDoc& song, bool stereo, std::uint32_t channel) {
  services.SetAudioInputProperty(song, channel, kAudioInputMode, stereo ? 1 : 0, 4);
}

// The order matters: the song is tested before it is dereferenced, and the port is compared only
// after `setup` has been filled.
bool ChannelLogic::AudioSetupOf(const song::SongTrackInfo& info, SongAudioSetup& setup) const {
  return info.kind == song::kTrackKindAudio && Song() && Services().GetAudioSetup(*Song(), setup) &&
         info.port == setup.deviceIndex;
}

std::string ChannelLogic::GetText(const song::SongTrackInfo& info) const {
  if (info.kind == song::kTrackKindMidi) return info.channel == -1 ? "All" : std::to_string(info.channel + 1);
  SongAudioSetup setup;
  if (!AudioSetupOf(info, setup) || info.channel < 0 || static_cast<std::uint32_t>(info.channel) >= setup.InputCount())
    return {};
  const auto index = static_cast<std::uint32_t>(info.channel);
  return setup.IsStereoInput(index) ? ChannelLogicPairText(PairFirstInput(index)) : std::to_string(index + 1);
}

bool ChannelLogic::BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) {
  if (info.kind == song::kTrackKindMidi) {
    for (std::uint32_t n = 1; n <= 16; ++n) menu.Add(n, std::to_string(n), info.channel == static_cast<std::int32_t>(n) - 1);
    menu.Add(kAllChannelsItem, "All", info.channel == -1);
    return true;
  }
  SongAudioSetup setup;
  if (!AudioSetupOf(info, setup)) return false;
  const std::uint32_t count = setup.InputCount();
  const bool currentKnown = info.channel >= 0 && static_cast<std::uint32_t>(info.channel) < count;
  // A channel of -1 wraps to a huge unsigned value here, so `current` may be used only behind
  // `currentKnown` or `currentStereo`.
  const auto current = static_cast<std::uint32_t>(info.channel);
  const bool currentStereo = currentKnown && setup.IsStereoInput(current);
  // Mono inputs first (mode 2 has none), then the pairs (mode 1 has none).
  for (std::uint32_t i = 0; i < count; ++i)
    if (!setup.IsStereoInput(i)) menu.Add(i + 1, std::to_string(i + 1), currentKnown && !currentStereo && current == i);
  // Steps by whole pairs: i = 2 yields id 0x8003 with the text "3+4", and a last input without a
  // partner is never paired.
  for (std::uint32_t i = 0; i + 1 < count; i += 2)
    if (setup.IsStereoInput(i) && setup.IsStereoInput(i + 1))
      menu.Add((i + 1) | kStereoPairItem, ChannelLogicPairText(i + 1), currentStereo && PairFirstInput(current) == i + 1);
  return true;
}

bool ChannelLogic::Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick&) {
  if (info.kind == song::kTrackKindMidi) {
    info.channel = id == kAllChannelsItem ? -1 : static_cast<std::int32_t>(id) - 1;
    return true;
  }
  // Reverses the ids of BuildMenu: 0x8003 gives stereo and channel 2, while a plain 3 gives mono
  // and channel 2.
  const bool stereo = (id & kStereoPairItem) != 0;
  info.channel = static_cast<std::int32_t>(id & ~kStereoPairItem) - 1;
  if (Song()) SetAudioInputMode(Services(), *Song(), stereo, static_cast<std::uint32_t>(info.channel));
  return true;
}

} // namespace views
