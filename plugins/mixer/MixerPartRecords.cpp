/*
 * Writes and reads the track map's part records as flat field lists in an archive. Each Serialize
 * handles both directions, and the extraction order must repeat the insertion order exactly,
 * because the code puts no tags or lengths between fields other than the backing part's channel
 * count. State that is not inserted, such as the master part's meterPeak or a pickup's trackId,
 * keeps its current value through a load. Reset puts a guide or backing part back to its starting
 * values.
 */
#include "plugins/mixer/MixerPartRecords.h"

#include "plugins/mixer/MixerStorage.h"

#include <algorithm>

namespace mixer {

IMPLEMENT_SERIAL(CGuidePartInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CBackingPartInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CPlayAudioPartInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CRecAudioPartInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CMasterPartInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CGuidePartPickup, CMixerObject, kRecordSchema)

void CGuidePartInfo::Serialize(CArchive& ar) {
  // Event() gives access to the event inside the voice box, so the fields set through this
  // reference after loading change the record's own voice.
  tagMPEVENT& e = voice.Event();
  if (ar.IsStoring()) {
    ar << channel << name << mute << solo << recordArm << volume << userVolume << meterTime
       << static_cast<std::uint32_t>(e.eStatus) << e.byPost1 << e.byPost2 << e.byPost3;
    return;
  }
  std::uint32_t status = 0;
  BYTE msb = 0, lsb = 0, program = 0;
  ar >> channel >> name >> mute >> solo >> recordArm >> volume >> userVolume >> meterTime >> status >>
      msb >> lsb >> program;
  // Only the kind and the three message bytes are stored: the rest of the event stays zero.
  voice.Clear();
  // The MPEVENT_LONG_MASK bits are removed from the stored status, because only three message
  // bytes are restored and no long data stands behind the event.
  e.eStatus = static_cast<_MPEVENT_TYPE>(status & ~MPEVENT_LONG_MASK);
  e.byPost1 = msb;
  e.byPost2 = lsb;
  e.byPost3 = program;
}

void CGuidePartInfo::Reset() {
  channel = -1;
  name.clear();
  mute = solo = recordArm = 0;
  // Guide parts start at volume 100, while the audio and master records start at 101.
  volume = 100;
  userVolume = meterTime = 0;
  voice.Clear();
}

void CBackingPartInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<std::int32_t>(channels.size());
    for (std::int32_t channel : channels) ar << channel;
    ar << name << mute << volumeScale << meterTime;
    return;
  }
  // The count comes from the archive, so it is read through ReadBoundedCount with 4 bytes per
  // entry before the loop relies on it.
  const DWORD count = ReadBoundedCount(ar, 4, "backing channel list");
  for (DWORD i = 0; i < count; ++i) {
    std::int32_t channel = 0;
    ar >> channel;
    // Only MIDI channels can be backing channels; a stored word beyond them is dropped.
    if (channel >= 0 && channel < 16) channels.push_back(channel);
  }
  ar >> name >> mute >> volumeScale >> meterTime;
}

void CBackingPartInfo::Reset() {
  channels.clear();
  name.clear();
  mute = meterTime = 0;
  volumeScale = 100;
}

int CBackingPartInfo::HasChannel(std::int32_t channel) const {
  // Linear search of the list; the answer is an int, 1 when found and 0 otherwise, also for an
  // empty list.
  return std::find(channels.begin(), channels.end(), channel) != channels.end() ? 1 : 0;
}

void CPlayAudioPartInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << group << name << mute << solo << volume;
  else
    ar >> group >> name >> mute >> solo >> volume;
}

void CRecAudioPartInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << group << partnerGroup << name << mute << solo << recordArm << inputMode << volume;
  else
    ar >> group >> partnerGroup >> name >> mute >> solo >> recordArm >> inputMode >> volume;
}

void CMasterPartInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << name << mute << volume;
  else
    ar >> name >> mute >> volume;
}

void CGuidePartPickup::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << channel << savedName;
  else
    ar >> channel >> savedName;
}

}  // namespace mixer
