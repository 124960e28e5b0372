#pragma once
// The "Ch" column: a MIDI track's channel ("1" to "16", "All"), or the input of an audio track
// on the song's audio device (a mono input, or a stereo pair "%d+%d"). [UI thread]

#include "views/model/columns/ColumnLogic.h"

namespace views {

struct SongAudioSetup;

/// Bit of an audio input menu id that makes it a stereo pair (the id's low bits: its first
/// input number).
inline constexpr std::uint32_t kStereoPairItem = 0x8000;

class ChannelLogic final : public ColumnLogic {
 public:
  ChannelLogic() : ColumnLogic("Ch", false, false) {}

  std::string GetText(const song::SongTrackInfo& info) const override;
  /// MIDI: "1" to "16" and "All". Audio: the device's inputs by its channel mode. The current
  /// one checked.
  bool BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) override;
  /// Sets the channel; for audio also the input's mono or stereo mode in the audio setup.
  bool Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick& click) override;
  void CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const override { to.channel = from.channel; }

 private:
  /// The song's audio setup when `info` is an audio track on its device.
  bool AudioSetupOf(const song::SongTrackInfo& info, SongAudioSetup& setup) const;
};

/// The first input number (from 1) of the stereo pair holding input `index` (from 0).
std::uint32_t PairFirstInput(std::uint32_t index);

/// Sets the mono or stereo mode of audio channel `channel` of `song` through `services`.
void SetAudioInputMode(ColumnServices& services, song::CVelmoDoc& song, bool stereo, std::uint32_t channel);

} // namespace views
