#pragma once
// The song's audio channels as its mixer plug-in keeps them: each mixer input is one channel,
// recording from a physical input alone or as part of a pair, mono or linked to stereo. The
// audio cells of the track columns read and set them here. [UI thread]

#include "views/model/columns/ColumnServices.h"

#include <vector>

namespace audioengine {
class CAudioMixerConnection;
}

namespace app {

/// The channels of `mixer`'s cached inputs, in input order.
std::vector<views::AudioSetupChannel> MixerChannels(const audioengine::CAudioMixerConnection& mixer);

/// Sets state `code` of mixer input `channel` to {first, second} and reads the input again;
/// false without a mixer or when the mixer refuses.
bool SetMixerInputState(audioengine::CAudioMixerConnection& mixer, std::uint32_t channel, std::uint32_t code,
                        std::uint32_t first, std::uint32_t second);

} // namespace app
