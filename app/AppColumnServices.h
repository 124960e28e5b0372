#pragma once
// AppColumnServices: the track columns' view of the application and of a song's audio setup.
// The port order is the user's order of the output ports; the audio setup is the song's audio
// input ports (the device's inputs) and the channels of its mixer, whose input assignments the
// audio cells change; the tone maps are the application's tone generators. [UI thread]

#include "views/model/columns/ColumnServices.h"

namespace app {

class CVelmoApp;

class AppColumnServices final : public views::ColumnServices {
 public:
  /// The port number audio tracks give the song's audio device.
  static constexpr std::int32_t kSongAudioDevice = 1;

  explicit AppColumnServices(CVelmoApp& app) : m_app(app) {}

  std::int32_t LookupPortOrder(std::int32_t deviceIndex) const override;
  /// False when the song has no audio input ports.
  bool GetAudioSetup(const song::CVelmoDoc& song, views::SongAudioSetup& out) const override;
  /// Sets the state of the song's mixer input `channel` and reads the input again; nothing
  /// without a mixer.
  void SetAudioInputProperty(song::CVelmoDoc& song, std::uint32_t channel, std::uint32_t code, std::uint32_t first,
                             std::uint32_t second) override;
  std::vector<views::ToneMapChoice> ToneMaps() const override;
  song::CMidiPortMap* AppMidiOutputPorts() override;
  hostmidi::CToneMapList* SavedToneMaps() override;
  void RefreshSongPortMaps() override;

 private:
  CVelmoApp& m_app;
};

} // namespace app
