#pragma once
// The mixer's recording set-up and settings records: the four mixer switches, the set-up of a
// recording input, the audio input setting in force, the state of a recording part, the
// document's current settings, and the document parameter block ("DOCPARAMS").
#include "plugins/mixer/CMixerObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mixer {

/// The mixer's four switches: MIDI recording, audio recording, right/left indication (0/1)
/// and the internal synthesizer's volume balance (0..127).
struct MixerSwitches {
  BYTE midiRecording = 1;
  BYTE audioRecording = 1;
  BYTE rightLeftIndication = 1;
  BYTE synthBalance = 101;
  void Reset() { *this = MixerSwitches{}; }
  bool operator==(const MixerSwitches&) const = default;
};
static_assert(sizeof(MixerSwitches) == 4);

/// A polymorphic holder of one switch set (the defaults when made).
class CMixerSwitchesHolder {
 public:
  virtual ~CMixerSwitchesHolder() = default;
  MixerSwitches switches;
};

class CRecSetupInfo : public CMixerObject {
  DECLARE_SERIAL(CRecSetupInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset() { *this = CRecSetupInfo{}; }
  void Assign(const std::string& partName, std::int32_t recording, std::int32_t partner,
              std::int32_t entry, std::int32_t isStereo);
  /// In use when neither channel word nor the entry index is -1 or -2.
  bool InUse() const;

  std::string name;
  std::int32_t recordingChannel = -1;
  std::int32_t partnerChannel = -1;
  std::int32_t templateEntry = -1;
  std::int32_t stereo = 0;
};

/// One input channel entry of an audio input setting.
struct AudioInputChannel {
  BYTE stereo = 0;
  BYTE used = 0;
  std::string partName;
};

/// The audio input setting the mixer settings dialogs write.
struct AudioInputSetting {
  BYTE monitor = 0;
  std::string deviceName;
  std::vector<AudioInputChannel> channels;
  void Clear() { *this = AudioInputSetting{}; }
};

class CAudioTemplate : public CMixerObject {
  DECLARE_SERIAL(CAudioTemplate)

 public:
  void Serialize(CArchive& archive) override;
  void Reset() {
    name.clear();
    setting.Clear();
  }

  AudioInputSetting setting;
  std::string name;
};

class CInputAudioChInfo : public CMixerObject {
  DECLARE_SERIAL(CInputAudioChInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset() { *this = CInputAudioChInfo{}; }

  std::int32_t valid = 0;
  std::int32_t mute = 0;
  std::int32_t solo = 0;
  std::int32_t monitor = 0;
  std::int32_t volume = 101;
};

/// The document's current settings: its switches and the audio input setting in force.
class CSettingInfosCurrent : public CMixerObject {
  DECLARE_SERIAL(CSettingInfosCurrent)

 public:
  void Serialize(CArchive& archive) override;
  /// Switches back to 1, 1, 1, 101 with `settingName`; the device name and count stay.
  void ResetSwitches(const std::string& settingName = {});

  MixerSwitches switches;
  std::string settingName;
  std::string deviceName;
  std::int32_t channelCount = 0;
};

/// The document parameter block: the mixer id (stored as "DOCPARAMS") and the CH unit
/// count with its bound (stored by the controller).
struct DocumentParameters {
  std::int32_t mixerId = 0;
  std::int32_t inputUnitCount = 98;
  std::int32_t maxInputUnitCount = 128;
  /// The stream "DOCPARAMS": exactly the mixer id. S_OK also when it cannot be created.
  HRESULT Save(IStorage* storage) const;
  /// S_OK also when the stream is missing (the id stays); E_FAIL for a short stream.
  HRESULT Load(IStorage* storage);
};

}  // namespace mixer
