#pragma once
// The group records of the track map: a MIDI group per channel with its set-up events, and an
// audio group per audio track slot.
#include "plugins/mixer/CMixerObject.h"
#include "plugins/mixer/MPRecordBoxes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mixer {

/// One set-up event with its song time.
class CSerialEventInfo : public CMixerObject {
  DECLARE_SERIAL(CSerialEventInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset();

  LONGLONG time = 0;
  CMPEventBox event;
};

/// One MIDI channel's group.
class CMIDIGroupInfo : public CMixerObject {
  DECLARE_SERIAL(CMIDIGroupInfo)

 public:
  CMIDIGroupInfo() { ClearEvents(); }
  void Serialize(CArchive& archive) override;
  /// The group's stream, then its events in a sub-storage "<name>Events" of their own.
  HRESULT SaveToStorage(IStorage* storage, const char* name) override;
  /// The group's stream, then its events from its sub-storage, or, in storages written
  /// without one, from the streams "EventInfo0", ... beside it. Only events whose streams
  /// exist are created.
  HRESULT LoadFromStorage(IStorage* storage, const char* name) override;
  void Reset(std::int32_t channelIndex);
  int HasPickupRole() const { return guideRole >= 1 && guideRole <= 4 ? 1 : 0; }
  int ClearEvents();

  std::int32_t index = -1;
  std::int32_t channel = -1;
  DWORD namedTracks[3] = {};
  DWORD presentTracks[3] = {};
  std::int32_t guideRole = 6;
  std::string name;
  std::int32_t mute = 0;
  std::int32_t solo = 0;
  std::int32_t recordArm = 0;
  std::int32_t volume = 100;
  std::int32_t userVolume = 0;
  std::int32_t meterLevel = 0;
  std::string setupSourceName;
  std::vector<std::unique_ptr<CSerialEventInfo>> events;

 private:
  DWORD m_storedEventCount = 0;
};

/// One audio track slot's group.
class CAudioGroupInfo : public CMixerObject {
  DECLARE_SERIAL(CAudioGroupInfo)

 public:
  void Serialize(CArchive& archive) override;
  void Reset(std::int32_t trackNumber);

  std::int32_t index = -1;
  std::int32_t trackNumber = -1;
  std::int32_t channelWord = -1;
  DWORD namedTrack = 0;
  DWORD presentTrack = 0;
  std::int32_t role = 0;
  std::int32_t reserved = 0;
  std::string name;
  std::int32_t mute = 0;
  std::int32_t solo = 0;
  std::int32_t recordArm = 0;
  std::int32_t inputMode = 0;
  std::int32_t volume = 101;
};

}  // namespace mixer
