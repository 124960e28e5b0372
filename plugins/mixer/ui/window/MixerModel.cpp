#include "plugins/mixer/ui/window/MixerModel.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/window/PartIds.h"

namespace mixerui {

namespace {

// The document's part kinds: MIDI 1 guide, 2 accompaniment; audio 1 playback, 2 recording.
constexpr int kMidiGuide = 1;
constexpr int kMidiBacking = 2;
constexpr int kAudioPlayback = 1;
constexpr int kAudioRecording = 2;

QString Text(const std::string& name) { return QString::fromStdString(name); }

} // namespace

PartCounts MixerModel::Counts() const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  mixer::CTrackMap& map = m_document.TrackMap();
  return PartCounts{map.GetGuidePartCount(), map.GetPlayAudioPartCount(), map.GetRecAudioPartCount(),
                    map.PartsBuilt() ? map.GetSongKind() : 0};
}

PartValues MixerModel::Values(UINT part) const {
  const PartRef ref = DecodePart(part);
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  mixer::CTrackMap& map = m_document.TrackMap();
  PartValues values;
  switch (ref.kind) {
    case kPartGuide:
      if (const mixer::CGuidePartInfo* info = map.GetGuidePart(ref.index)) {
        values = {Text(info->name), info->mute, info->solo, info->recordArm, 0, info->volume};
      }
      break;
    case kPartBacking:
      values = {MixerString(kStringBackingName), map.GetBackingPart().mute, 0, 0, 0,
                map.GetPartVolume(kMidiBacking, -1)};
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

void MixerModel::Levels(UINT part, int& left, int& right) const {
  const PartRef ref = DecodePart(part);
  left = right = 0;
  switch (ref.kind) {
    case kPartGuide: left = right = m_document.GetPartLevel(kMidiGuide, ref.index); break;
    case kPartBacking: left = right = m_document.GetPartLevel(kMidiBacking, -1); break;
    case kPartPlayback: m_document.GetAudioLevels(kAudioPlayback, ref.index, left, right); break;
    case kPartRecording: m_document.GetAudioLevels(kAudioRecording, ref.index, left, right); break;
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

bool MixerModel::IsRecordingConnected(int index) const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  const mixer::CRecAudioPartInfo* info = m_document.TrackMap().GetRecAudioPart(index);
  return info && info->partnerGroup >= 0;
}

int MixerModel::HandPart(bool right) const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  mixer::CTrackMap& map = m_document.TrackMap();
  if (!map.pickupIndication) return -1;
  const int channel = (right ? map.RightPickup() : map.LeftPickup()).channel;
  return channel >= 0 ? map.FindGuidePartByChannel(channel) : -1;
}

bool MixerModel::IsMelodyPart(int index) const {
  sys::CriticalSectionLock lock(m_document.DocumentLock());
  mixer::CTrackMap& map = m_document.TrackMap();
  for (const auto& pickup : map.MelodyPickups())
    if (pickup->channel >= 0 && map.FindGuidePartByChannel(pickup->channel) == index) return true;
  return false;
}

int MixerModel::SetMute(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  switch (ref.kind) {
    case kPartGuide: return m_document.SetMidiPartMute(kMidiGuide, ref.index, on);
    case kPartBacking: return m_document.SetMidiPartMute(kMidiBacking, -1, on);
    case kPartPlayback: return m_document.SetAudioPartMute(kAudioPlayback, ref.index, on);
    case kPartRecording: return m_document.SetAudioPartMute(kAudioRecording, ref.index, on);
    case kPartMaster: return m_document.SetMasterMute(on);
    default: return 0;
  }
}

int MixerModel::SetSolo(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  switch (ref.kind) {
    case kPartGuide: return m_document.SetMidiPartSolo(kMidiGuide, ref.index, on);
    case kPartPlayback: return m_document.SetAudioPartSolo(kAudioPlayback, ref.index, on);
    case kPartRecording: return m_document.SetAudioPartSolo(kAudioRecording, ref.index, on);
    default: return 0;
  }
}

int MixerModel::SetRecord(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  switch (ref.kind) {
    case kPartGuide: return m_document.SetMidiPartRecArm(kMidiGuide, ref.index, on);
    case kPartRecording: return m_document.SetAudioPartRecArm(kAudioRecording, ref.index, on);
    default: return 0;
  }
}

int MixerModel::SetInput(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  return ref.kind == kPartRecording ? m_document.SetAudioPartInput(kAudioRecording, ref.index, on) : 0;
}

int MixerModel::SetVolume(UINT part, int value) {
  const PartRef ref = DecodePart(part);
  switch (ref.kind) {
    case kPartGuide: return m_document.SetMidiPartVolume(kMidiGuide, ref.index, value);
    case kPartBacking: return m_document.SetMidiPartVolume(kMidiBacking, -1, value);
    case kPartPlayback: return m_document.SetAudioPartVolume(kAudioPlayback, ref.index, value);
    case kPartRecording: return m_document.SetAudioPartVolume(kAudioRecording, ref.index, value);
    case kPartMaster: return m_document.SetMasterVolume(value);
    default: return 0;
  }
}

} // namespace mixerui
