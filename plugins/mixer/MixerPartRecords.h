#pragma once
// The part records of the track map: guide parts, the backing part, playback and recording
// audio parts, the master part and the pickups.
#include "plugins/mixer/CMixerObject.h"
#include "plugins/mixer/MPRecordBoxes.h"

#include <cstdint>
#include <list>
#include <string>

namespace mixer {

/// One MIDI channel's guide part with its voice (bank select MSB, LSB and program in
/// byPost1..3 of a patch event; program 255 is none).
class CGuidePartInfo : public CMixerObject {
  DECLARE_SERIAL(CGuidePartInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset();

  std::int32_t channel = -1;
  std::string name;
  std::int32_t mute = 0;
  std::int32_t solo = 0;
  std::int32_t recordArm = 0;
  std::int32_t volume = 100;
  std::int32_t userVolume = 0;
  std::int32_t meterTime = 0;
  CMPEventBox voice;
};

/// The backing part: the channels fed only by accompaniment or recording-set tracks.
class CBackingPartInfo : public CMixerObject {
  DECLARE_SERIAL(CBackingPartInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset();
  int HasChannel(std::int32_t channel) const;

  std::list<std::int32_t> channels;
  std::string name;
  std::int32_t mute = 0;
  std::int32_t volumeScale = 100;
  std::int32_t meterTime = 0;
};

class CPlayAudioPartInfo : public CMixerObject {
  DECLARE_SERIAL(CPlayAudioPartInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset() { *this = CPlayAudioPartInfo{}; }

  std::int32_t group = -1;
  std::string name;
  std::int32_t mute = 0;
  std::int32_t solo = 0;
  std::int32_t volume = 101;
};

class CRecAudioPartInfo : public CMixerObject {
  DECLARE_SERIAL(CRecAudioPartInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset() { *this = CRecAudioPartInfo{}; }

  std::int32_t group = -1;
  std::int32_t partnerGroup = -1;
  std::string name;
  std::int32_t mute = 0;
  std::int32_t solo = 0;
  std::int32_t recordArm = 0;
  std::int32_t inputMode = 0;
  std::int32_t volume = 101;
};

class CMasterPartInfo : public CMixerObject {
  DECLARE_SERIAL(CMasterPartInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset() { *this = CMasterPartInfo{}; }

  std::string name;
  std::int32_t mute = 0;
  std::int32_t volume = 101;
  std::int32_t meterPeak = 0;
};

class CGuidePartPickup : public CMixerObject {
  DECLARE_SERIAL(CGuidePartPickup)

 public:
  void Serialize(CArchive& archive) override;
  void Reset() { *this = CGuidePartPickup{}; }

  std::int32_t channel = -1;
  DWORD trackId = 0;
  std::string savedName;
};

}  // namespace mixer
