#pragma once
// NotifyForwarder: a song observer that hands the song's broadcast messages to a plug-in
// manager's clients (CPluginManager::FireNotify), all but the block-value message and the
// message meant for the program's own views. The track view owns one for its song.

#include "song/CVelmoDoc.h"

namespace pluginhost {

class CPluginManager;

class NotifyForwarder final : public song::ISongObserver {
 public:
  /// Forwards to `manager` (kept by the caller, may be null: nothing is forwarded).
  explicit NotifyForwarder(CPluginManager* manager) : m_manager(manager) {}
  /// [UI thread, song lock held by the sender]
  void OnSongMessage(const tagMPMSG& message) override;

 private:
  CPluginManager* m_manager;
};

} // namespace pluginhost
