// The recording inputs: a template's used channels laid onto the song's recording tracks
// (65-80, channel word 34 + 2k for input k) and their partner tracks (81-96, channel word
// 66 + 2k, named "TempZolmM") that carry a stereo input's second channel.
#include "plugins/mixer/CTrackMap.h"

namespace mixer {

namespace {

// Turns a template's channel list into input records, names the tracks behind them and switches
// monitoring. A new template clears the old set-ups first, then packs its used channels into
// consecutive inputs and hands them on to be stored and named. The monitor mode and the recording
// switch are shared state that the later steps read, so both are stored before anything is
// applied.
constexpr const char* kPartnerName = "TempZolmM";
constexpr std::int32_t kFirstRecordingChannel = 34;
constexpr std::int32_t kFirstPartnerChannel = 66;
// The distance between the two channel ranges, 66 - 34, so a recording track on channel 36 has its
// partner on 68.
constexpr DWORD kPartnerChannelOffset = 32;

}  // namespace

int CTrackMap::SetAudioTemplate(const std::string& name, const AudioInputSetting& setting) {
  m_template.setting = setting;
  m_template.name = name;
  // Stored before the set-up at the end, which reads it to decide whether each input is monitored.
  inputMode = setting.monitor;
  for (auto& part : m_recParts) {
    part->inputMode = inputMode;
    if (part->partnerGroup >= 0) SetAudioGroupMonitorState(part->partnerGroup, inputMode);
  }
  std::array<InputDescriptor, kRecSetupCount> inputs{};
  ClearRecordingInputs();
  std::size_t j = 0;
  std::int32_t recording = kFirstRecordingChannel, partner = kFirstPartnerChannel;
  // Here e walks the template's entries and j the inputs filled so far, so unused entries leave no
  // gap. With a stereo entry 0 and a mono entry 2, input 0 gets entry 0 on channels 34/66 and
  // input 1 gets entry 2 on 36/68.
  for (std::size_t e = 0; e < setting.channels.size() && j < inputs.size(); ++e) {
    const AudioInputChannel& channel = setting.channels[e];
    if (!channel.used) continue;
    inputs[j++] = {channel.partName, recording, partner, static_cast<std::int32_t>(e), channel.stereo ? 1 : 0};
    recording += 2;
    partner += 2;
    if (channel.stereo) ++e;  // the second channel of the pair
  }
  return SetupRecordingInputs(inputs);
}

int CTrackMap::SetupRecordingInputs(const std::array<InputDescriptor, kRecSetupCount>& inputs) {
  auto nameTrack = [&](DWORD first, DWORD last, std::int32_t channelWord, const std::string& name) {
    for (const auto& e : m_entries) {
      if (e->Number() < first || e->Number() > last || static_cast<std::int32_t>(e->Channel()) != channelWord) continue;
      bool changed = false;
      if (m_host && m_host->RenameTrack(e->trackId, name, changed) && !changed) m_host->RequestTrackRefresh(e->trackId);
      return;
    }
  };
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const InputDescriptor& d = inputs[k];
    m_recSetups[k].Assign(d.name, d.recordingChannel, d.partnerChannel, d.templateEntry, d.stereo);
    // A negative number marks an input without a template channel: its record is reset and no
    // track is renamed.
    if (d.recordingChannel < 0 || d.partnerChannel < 0 || d.templateEntry < 0) {
      m_inputChannels[k].Reset();
      continue;
    }
    nameTrack(65, 80, d.recordingChannel, d.name);
    nameTrack(81, 96, d.partnerChannel, kPartnerName);
    m_inputChannels[k].valid = 1;
    m_inputChannels[k].monitor = inputMode && audioRecording ? 1 : 0;
  }
  return 1;
}

int CTrackMap::ClearRecordingInputs() {
  for (auto& setup : m_recSetups) setup.Reset();
  return 1;
}

void CTrackMap::ClearAudioTemplate() {
  ClearRecordingInputs();
  m_template.Reset();
}

void CTrackMap::SetAudioRecordingEnabled(int on) {
  // Stored first, because the monitor setter below reads it. Each group's own input mode is passed
  // back in, so switching recording off silences the inputs without losing the mode.
  audioRecording = on;
  // The inputs are heard only while recording is allowed.
  for (const auto& part : m_recParts)
    if (part->partnerGroup >= 0)
      SetAudioGroupMonitorState(part->partnerGroup, m_audioGroups[static_cast<std::size_t>(part->partnerGroup)].inputMode);
  if (!on || !m_host) return;
  for (int i = 0; i < 16; ++i) {
    // Recording groups start at 16 and their partners at 32, in the same order. A partner track is
    // inserted only where the recording track exists and the partner does not.
    const CAudioGroupInfo& recording = m_audioGroups[static_cast<std::size_t>(16 + i)];
    if (m_audioGroups[static_cast<std::size_t>(32 + i)].namedTrack || !recording.namedTrack) continue;
    const TrackMapEntry* e = FindEntry(recording.namedTrack);
    if (e) m_host->InsertAudioTrack(e->Port(), e->Channel() + kPartnerChannelOffset);
  }
}

}  // namespace mixer
