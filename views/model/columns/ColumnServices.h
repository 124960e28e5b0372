#pragma once
// ColumnServices: what the track columns read and change of the application and of the song's
// audio setup: the order in which output ports are listed, the audio device's channels and
// inputs, and the tone maps. The application implements it;
// every member has a default for a program without that part (no order, no audio setup, no
// tone maps), so columns work without it. [UI thread]

#include "platform/com/Guid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace song {
class CVelmoDoc;
class CMidiPortMap;
}
namespace hostmidi {
class CToneMapList;
}

namespace views {

/// Flag of an audio channel or device input: it is one half of a stereo pair.
inline constexpr std::uint32_t kAudioInputInPair = 0x2;

/// One channel of the song's audio setup.
struct AudioSetupChannel {
  std::uint32_t input = 0;   ///< the physical input number, from 0
  std::uint32_t flags = 0;   ///< kAudioInputInPair
  std::uint32_t stereo = 0;  ///< 1: the channel is stereo
  bool operator==(const AudioSetupChannel&) const = default;
};

/// The song's audio device, its channels, and how the device offers its inputs.
struct SongAudioSetup {
  std::int32_t deviceIndex = -1;
  std::string deviceName;
  std::vector<AudioSetupChannel> channels;
  /// 1: every input is mono; 2: inputs come in stereo pairs only; 3: both.
  std::uint32_t channelMode = 1;
  std::vector<std::uint32_t> inputFlags;  ///< one word per device input: kAudioInputInPair

  std::uint32_t InputCount() const { return static_cast<std::uint32_t>(inputFlags.size()); }
  /// True when the device offers input `input` as part of a stereo pair.
  bool IsStereoInput(std::uint32_t input) const;
};

/// Properties of the audio input object, set per song audio channel.
inline constexpr std::uint32_t kAudioInputAssign = 0x80000001;  ///< {input number, 1 mono or 2 pair}
inline constexpr std::uint32_t kAudioInputMode = 0x80000004;    ///< {stereo flag, 4}

/// A tone map the application offers: its name, its group ("" for none) and its id.
struct ToneMapChoice {
  std::string name;
  std::string group;
  GUID id{};
};

class ColumnServices {
 public:
  virtual ~ColumnServices() = default;

  /// The place of the output port with device number `deviceIndex` in the application's port
  /// order; -1 when it has none.
  virtual std::int32_t LookupPortOrder(std::int32_t deviceIndex) const;

  /// The audio setup of `song`; false when it has none.
  virtual bool GetAudioSetup(const song::CVelmoDoc& song, SongAudioSetup& out) const;
  /// Sets property `code` of audio channel `channel` of `song`'s audio input object to
  /// {first, second}.
  virtual void SetAudioInputProperty(song::CVelmoDoc& song, std::uint32_t channel, std::uint32_t code,
                                     std::uint32_t first, std::uint32_t second);

  /// The application's tone maps, in list order.
  virtual std::vector<ToneMapChoice> ToneMaps() const;
  /// The application's MIDI output ports and its saved tone map list; null when it has none.
  virtual song::CMidiPortMap* AppMidiOutputPorts();
  virtual hostmidi::CToneMapList* SavedToneMaps();
  /// Every open song refreshes its port maps from the application's.
  virtual void RefreshSongPortMaps();
};

/// Makes `services` (null: none) what columns use when their host gave them none, and answers
/// the previous ones; the application installs its own at start-up. Not owned. [UI thread]
ColumnServices* InstallColumnServices(ColumnServices* services);
/// The installed services, or the defaults. [UI thread]
ColumnServices& InstalledColumnServices();

} // namespace views
