// What the MIDI volume handlers on the player's threads report: a guide part that followed
// the song's volume is redrawn, and the followed volumes are written into the song's stored
// settings later on the UI thread (the player's parameters are not written from its own
// event path).
#include "plugins/mixer/CNerbMixerDocument.h"

namespace mixer {

namespace {

constexpr int kNerbMixerDocumentVolumesMidiVolumeKey = 5;

}  // namespace

void CNerbMixerDocument::PartVolumeFollowed(int part) {
  if (sys::HWND view = m_pageView.load()) sys::PostMessage(view, kPartVolumeChanged, static_cast<WPARAM>(part), 0);
}

void CNerbMixerDocument::MidiVolumesChanged() {
  // One request until the UI thread took it.
  if (!m_midiVolumesToStore.exchange(true)) PostToNotifyWindow(kNotifyDeferredWork);
}

bool CNerbMixerDocument::DoDeferredWork() {
  if (m_midiVolumesToStore.exchange(false)) StoreSetting(kNerbMixerDocumentVolumesMidiVolumeKey);
  return m_midiVolumesToStore.load();
}

}  // namespace mixer
