/*
 * Answers the track columns from the current state of the application and the song; nothing is
 * cached here, so each call looks its data up again. Port order, tone maps and port map refreshes
 * go through the application object, while the audio setup and input changes go through the song
 * passed in. Both of those reach the mixer through one helper and cope with its absence.
 */
#include "app/AppColumnServices.h"

#include "app/CVelmoApp.h"
#include "app/MixerChannels.h"
#include "app/PortOrder.h"
#include "app/ToneGenerators.h"
#include "engine/audio/CDocAudioEngine.h"
#include "song/CVelmoDoc.h"

namespace app {
namespace {

// The cast yields null for a missing engine as well as for one of another type, so callers must
// check the pointer.
audioengine::CAudioMixerConnection* MixerOf(const song::CVelmoDoc& song) {
  auto* engine = dynamic_cast<audioengine::CDocAudioEngine*>(song.AudioEngine());
  return engine ? &engine->MixerConnection() : nullptr;
}

} // namespace

std::int32_t AppColumnServices::LookupPortOrder(std::int32_t deviceIndex) const {
  const std::map<std::int32_t, std::int32_t> order = ReadOutputPortOrder(m_app.Profile(), m_app.MidiOutputPorts());
  const auto found = order.find(deviceIndex);
  return found == order.end() ? -1 : found->second;
}

bool AppColumnServices::GetAudioSetup(const song::CVelmoDoc& song, views::SongAudioSetup& out) const {
  const song::CAudioPortMap* inputs = song.AudioInputPorts();
  // Leaves `out` untouched on failure; the count check also makes the begin() below valid.
  if (!inputs || inputs->GetCount() == 0) return false;
  out = views::SongAudioSetup{};
  out.deviceIndex = kSongAudioDevice;
  out.deviceName = inputs->Ports().begin()->second->GetName();
  bool mono = false;
  bool stereo = false;
  for (const auto& [id, port] : inputs->Ports()) {
    const song::AudioPortRecord& record = port->record;
    // Grows the flags to the highest index met, with 0 in any holes: index 3 first gives four
    // entries.
    if (record.index >= out.inputFlags.size()) out.inputFlags.resize(record.index + 1, 0);
    const bool pair = record.channels == 2;
    if (pair) out.inputFlags[record.index] |= views::kAudioInputInPair;
    (pair ? stereo : mono) = true;
  }
  // At least one port was seen, so 1 means mono only, 2 stereo only and 3 both. Without a mixer
  // the call still succeeds.
  out.channelMode = mono && stereo ? 3 : stereo ? 2 : 1;
  if (const audioengine::CAudioMixerConnection* mixer = MixerOf(song)) out.channels = MixerChannels(*mixer);
  return true;
}

void AppColumnServices::SetAudioInputProperty(song::CVelmoDoc& song, std::uint32_t channel, std::uint32_t code,
                                              std::uint32_t first, std::uint32_t second) {
  if (audioengine::CAudioMixerConnection* mixer = MixerOf(song))
    SetMixerInputState(*mixer, channel, code, first, second);
}

std::vector<views::ToneMapChoice> AppColumnServices::ToneMaps() const {
  std::vector<views::ToneMapChoice> maps;
  for (const ToneGenerator& generator : ToneGenerators(m_app)) maps.push_back({generator.name, generator.group, generator.id});
  return maps;
}

song::CMidiPortMap* AppColumnServices::AppMidiOutputPorts() { return &m_app.MidiOutputPorts(); }

hostmidi::CToneMapList* AppColumnServices::SavedToneMaps() {
  CSystemStore* store = m_app.SystemStore();
  return store ? &store->ToneMaps() : nullptr;
}

// The qualifier is needed: the member of the same name hides the free function.
void AppColumnServices::RefreshSongPortMaps() { app::RefreshSongPortMaps(m_app); }

} // namespace app
