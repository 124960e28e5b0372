#pragma once
// The current-track panel's audio input cells of an audio track on the song's audio device:
// which physical input (or stereo pair) its channel records from, and whether the channel is
// mono or stereo. Both act on the song's audio setup, not on the track info, so their clicks
// answer that the info did not change. [UI thread]

#include "views/model/columns/ChannelLogic.h"
#include "views/model/columns/ColumnLogic.h"
#include "views/model/columns/ColumnServices.h"

namespace views {

/// The audio setup and the channel of `info` when it is an audio track on the song's audio
/// device whose channel index is below the setup's channel count.
bool AudioChannelOf(const ColumnLogic& column, const song::SongTrackInfo& info, SongAudioSetup& setup,
                    AudioSetupChannel& channel);

class AudioInputLogic final : public ColumnLogic {
 public:
  AudioInputLogic() : ColumnLogic("", false, false) {}

  /// "%d %s" of the input number and its port's name, "%d/%d %s" for a stereo channel; "---"
  /// when no input port has the channel's input.
  std::string GetText(const song::SongTrackInfo& info) const override;
  /// The song's audio input ports grouped by name: each port, and for a stereo channel each
  /// pair of a group; the current input checked.
  bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) override;
  /// Assigns the chosen input (or pair) to the channel; always false.
  bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) override;
};

class AudioModeLogic final : public ColumnLogic {
 public:
  AudioModeLogic() : ColumnLogic("", false, false) {}

  /// "Stereo" or "Mono"; empty off the song's audio device.
  std::string GetText(const song::SongTrackInfo& info) const override;
  bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) override;
  /// Sets the channel's mode; always false.
  bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) override;
};

} // namespace views
