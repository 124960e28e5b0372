/*
 * Translates between the mixer connection's cached input words and the channel records of the
 * views, and passes state changes to the mixer.
 */
#include "app/MixerChannels.h"

#include "engine/audio/CAudioMixerConnection.h"

namespace app {
namespace {

// The mixer's words of one input: {input number, 1 alone or 2 paired, on, stereo link}.
constexpr DWORD kInputPaired = 2;

} // namespace

std::vector<views::AudioSetupChannel> MixerChannels(const audioengine::CAudioMixerConnection& mixer) {
  std::vector<views::AudioSetupChannel> channels;
  for (std::uint32_t i = 0; i < mixer.InputCount(); ++i) {
    DWORD words[4] = {};
    // Stopping at the first unreadable input keeps each channel's position equal to its input
    // index.
    if (!mixer.GetAudioInputInfo(1, i, words)) break;
    // Words {3, 2, 1, 1} give input 3, the pair flag and link 1.
    channels.push_back({words[0], words[1] == kInputPaired ? views::kAudioInputInPair : 0u, words[3]});
  }
  return channels;
}

bool SetMixerInputState(audioengine::CAudioMixerConnection& mixer, std::uint32_t channel, std::uint32_t code,
                        std::uint32_t first, std::uint32_t second) {
  const DWORD record[2] = {first, second};
  if (!mixer.Mixer() || FAILED(mixer.Mixer()->SetInputState(channel, code, record))) return false;
  // Without this the cached words read by MixerChannels could still show the old state.
  mixer.RefreshAudioInput(static_cast<std::int32_t>(channel));
  return true;
}

} // namespace app
