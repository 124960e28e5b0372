// What the handlers on the player's threads report: a guide part that followed the song's
// MIDI volume is redrawn, units a remote controller moved are taken into their parts and
// redrawn, and what followed is written into the song's stored settings later on the UI
// thread (the player's parameters are not written from its own event path).
#include "plugins/mixer/CNerbMixerDocument.h"

namespace mixer {

namespace {

constexpr int kNerbMixerDocumentVolumesMidiVolumeKey = 5;
// The audio parts' volume, mute and solo, the master's volume and mute.
constexpr int kNerbMixerDocumentVolumesUnitKeys[] = {9, 10, 11, 13, 14};

}  // namespace

void CNerbMixerDocument::PartVolumeFollowed(int part) {
  if (sys::HWND view = m_pageView.load()) sys::PostMessage(view, kPartVolumeChanged, static_cast<WPARAM>(part), 0);
}

void CNerbMixerDocument::MidiVolumesChanged() {
  // One request until the UI thread took it.
  if (!m_midiVolumesToStore.exchange(true)) PostToNotifyWindow(kNotifyDeferredWork);
}

void CNerbMixerDocument::FollowRemoteMove() {
  {
    sys::CriticalSectionLock lock(DocumentLock());
    m_trackMap.FollowEngine();
  }
  if (!m_unitValuesToStore.exchange(true)) PostToNotifyWindow(kNotifyDeferredWork);
  PostUpdate(kAllUnitKinds, -1);
}

bool CNerbMixerDocument::DoDeferredWork() {
  if (m_midiVolumesToStore.exchange(false)) StoreSetting(kNerbMixerDocumentVolumesMidiVolumeKey);
  if (m_unitValuesToStore.exchange(false))
    for (int key : kNerbMixerDocumentVolumesUnitKeys) StoreSetting(key);
  return m_midiVolumesToStore.load() || m_unitValuesToStore.load();
}

}  // namespace mixer
