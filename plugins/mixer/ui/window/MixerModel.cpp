/*
 * Translates between the window's part ids and the mixer document. Each call decodes the id into a
 * kind and an index and then reads the track map under the document's lock or passes the request
 * to the document. For playback, recording and master parts, mute and volume from the engine unit
 * replace those of the map. The setters hand back the document's answer, and 0 for a kind that
 * lacks the function, which the view takes as a refusal.
 */
#include "plugins/mixer/ui/window/MixerModel.h"

#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/window/PartIds.h"

namespace mixerui {

namespace {

QString Text(const std::string& name) { return QString::fromStdString(name); }

// The switches and the fader of a part that an engine unit plays are the unit's: a remote
// controller moves the unit alone, and the strip shows what is heard.
void TakeUnitValues(const mixer::CMixerUnit* unit, PartValues& values, bool solo) {
  // Without a unit the values from the track map stand.
  if (!unit) return;
  values.mute = unit->GetMute();
  if (solo) values.solo = unit->GetSolo();
  values.volume = unit->GetFader();
}

} // namespace

// All counts are taken under one lock, so they describe the same state of the map. The song kind
// reads 0 until the parts have been built.
PartCounts MixerModel::Counts() const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  mixer::CTrackMap& map = m_document.TrackMap();
  return PartCounts{map.GetGuidePartCount(), map.GetPlayAudioPartCount(), map.GetRecAudioPartCount(),
                    map.PartsBuilt() ? map.GetSongKind() : 0};
}

// MapValues has released the lock by the time the units are asked. Name, record arm and input mode
// still come from the map for all kinds.
PartValues MixerModel::Values(UINT part) const {
  const PartRef ref = DecodePart(part);
  PartValues values = MapValues(ref);
  switch (ref.kind) {
    case kPartPlayback: TakeUnitValues(m_document.AudioPartUnit(mixer::kPlayAudioPart, ref.index), values, true); break;
    case kPartRecording: TakeUnitValues(m_document.AudioPartUnit(mixer::kRecAudioPart, ref.index), values, true); break;
    // The master has no solo, so the 0 from the map is kept.
    case kPartMaster: TakeUnitValues(m_document.MasterUnit(), values, false); break;
    default: break;
  }
  return values;
}

// Returns copies, so no pointer into the map leaves the lock. An index the map does not know
// yields default values.
PartValues MixerModel::MapValues(PartRef ref) const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  mixer::CTrackMap& map = m_document.TrackMap();
  PartValues values;
  switch (ref.kind) {
    case kPartGuide:
      if (const mixer::CGuidePartInfo* info = map.GetGuidePart(ref.index)) {
        // The order is name, mute, solo, record, input, volume; functions a kind lacks are filled
        // with 0.
        values = {Text(info->name), info->mute, info->solo, info->recordArm, 0, info->volume};
      }
      break;
    case kPartBacking:
      // There is a single backing part, so its index is passed as -1, here and in the level and
      // setter calls below.
      values = {MixerString(kStringBackingName), map.GetBackingPart().mute, 0, 0, 0,
                map.GetPartVolume(mixer::kBackingPart, -1)};
      break;
    case kPartPlayback:
      if (const mixer::CPlayAudioPartInfo* info = map.GetPlayAudioPart(ref.index)) {
        values = {Text(info->name), info->mute, info->solo, 0, 0, info->volume};
      }
      break;
    case kPartRecording:
      if (const mixer::CRecAudioPartInfo* info = map.GetRecAudioPart(ref.index)) {
        values = {Text(info->name), info->mute, info->solo, info->recordArm, info->inputMode, info->volume};
      }
      break;
    case kPartMaster:
      values = {MixerString(kStringMasterName), map.GetMasterPart().mute, 0, 0, 0, map.GetMasterPart().volume};
      break;
    default: break;
  }
  return values;
}

// Guide, backing and master parts have one level, which goes to both sides; the audio parts
// deliver two. Both outputs are cleared first, so an unknown id reads as silence.
void MixerModel::Levels(UINT part, int& left, int& right) const {
  const PartRef ref = DecodePart(part);
  left = right = 0;
  switch (ref.kind) {
    case kPartGuide: left = right = m_document.GetPartLevel(mixer::kGuidePart, ref.index); break;
    case kPartBacking: left = right = m_document.GetPartLevel(mixer::kBackingPart, -1); break;
    case kPartPlayback: m_document.GetAudioLevels(mixer::kPlayAudioPart, ref.index, left, right); break;
    case kPartRecording: m_document.GetAudioLevels(mixer::kRecAudioPart, ref.index, left, right); break;
    case kPartMaster: left = right = m_document.GetMasterLevel(); break;
    default: break;
  }
}

bool MixerModel::PlaysThroughSoftSynth() const { return m_document.PlaysThroughSoftSynth(); }

bool MixerModel::MidiRecordingEnabled() const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  return m_document.TrackMap().midiRecording != 0;
}

bool MixerModel::AudioRecordingEnabled() const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  return m_document.TrackMap().audioRecording != 0;
}

// Connected means having a partner group; an unknown index counts as not connected.
bool MixerModel::IsRecordingConnected(int index) const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  const mixer::CRecAudioPartInfo* info = m_document.TrackMap().GetRecAudioPart(index);
  return info && info->partnerGroup >= 0;
}

// Goes from the hand's pickup to its channel and from there to the guide part on that channel. The
// answer is -1 when pickup indication is off or the hand has no channel.
int MixerModel::HandPart(bool right) const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  mixer::CTrackMap& map = m_document.TrackMap();
  if (!map.pickupIndication) return -1;
  const int channel = (right ? map.RightPickup() : map.LeftPickup()).channel;
  return channel >= 0 ? map.FindGuidePartByChannel(channel) : -1;
}

// Several pickups may carry the melody, and one whose channel leads to this part is enough. Those
// with a negative channel are skipped, and the pickup indication switch, which HandPart obeys, is
// not consulted.
bool MixerModel::IsMelodyPart(int index) const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  mixer::CTrackMap& map = m_document.TrackMap();
  for (const auto& pickup : map.MelodyPickups())
    if (pickup->channel >= 0 && map.FindGuidePartByChannel(pickup->channel) == index) return true;
  return false;
}

// All five kinds can be muted. The master has its own call, as it has no index.
int MixerModel::SetMute(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  switch (ref.kind) {
    case kPartGuide: return m_document.SetMidiPartMute(mixer::kGuidePart, ref.index, on);
    case kPartBacking: return m_document.SetMidiPartMute(mixer::kBackingPart, -1, on);
    case kPartPlayback: return m_document.SetAudioPartMute(mixer::kPlayAudioPart, ref.index, on);
    case kPartRecording: return m_document.SetAudioPartMute(mixer::kRecAudioPart, ref.index, on);
    case kPartMaster: return m_document.SetMasterMute(on);
    default: return 0;
  }
}

// Backing and master parts have no solo and answer 0, matching the callbacks their strips are
// given.
int MixerModel::SetSolo(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  switch (ref.kind) {
    case kPartGuide: return m_document.SetMidiPartSolo(mixer::kGuidePart, ref.index, on);
    case kPartPlayback: return m_document.SetAudioPartSolo(mixer::kPlayAudioPart, ref.index, on);
    case kPartRecording: return m_document.SetAudioPartSolo(mixer::kRecAudioPart, ref.index, on);
    default: return 0;
  }
}

// Guide parts arm a MIDI recording and recording parts an audio one; the rest answer 0.
int MixerModel::SetRecord(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  switch (ref.kind) {
    case kPartGuide: return m_document.SetMidiPartRecArm(mixer::kGuidePart, ref.index, on);
    case kPartRecording: return m_document.SetAudioPartRecArm(mixer::kRecAudioPart, ref.index, on);
    default: return 0;
  }
}

// Input monitoring exists for recording parts alone.
int MixerModel::SetInput(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  return ref.kind == kPartRecording ? m_document.SetAudioPartInput(mixer::kRecAudioPart, ref.index, on) : 0;
}

// The value goes on unchanged in the scale of the part's kind; no range is checked here.
int MixerModel::SetVolume(UINT part, int value) {
  const PartRef ref = DecodePart(part);
  switch (ref.kind) {
    case kPartGuide: return m_document.SetMidiPartVolume(mixer::kGuidePart, ref.index, value);
    case kPartBacking: return m_document.SetMidiPartVolume(mixer::kBackingPart, -1, value);
    case kPartPlayback: return m_document.SetAudioPartVolume(mixer::kPlayAudioPart, ref.index, value);
    case kPartRecording: return m_document.SetAudioPartVolume(mixer::kRecAudioPart, ref.index, value);
    case kPartMaster: return m_document.SetMasterVolume(value);
    default: return 0;
  }
}

} // namespace mixerui
