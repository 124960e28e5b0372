#pragma once
// TrackViewRelay: the track view's handling of the song's change broadcasts. Every message
// goes to the block pane; all but the block-value message to the master-track section; the
// step-note (note palette) state is also stored by the frame; and every message but the
// block-value and the views' own tool message reaches the song's plug-ins (through a
// pluginhost::NotifyForwarder over the song's player, which leaves those two out). This is the
// road by which song changes reach the plug-ins, the mixer included: it needs no shown window.

#include "song/CVelmoDoc.h"

namespace views {

/// The track view's other listeners.
class ITrackViewPeers {
 public:
  virtual ~ITrackViewPeers() = default;
  /// The master-track section's song notification.
  virtual void NotifyMasterSection(const tagMPMSG& message) = 0;
  /// The frame keeps the step-note palette's state from its message.
  virtual void SetNotePaletteState(const tagMPMSG& message) = 0;
};

class TrackViewRelay final : public song::ISongObserver {
 public:
  /// `pane` (the block pane's notification handler), `peers` and `plugins` (may be null) are
  /// kept by the caller.
  TrackViewRelay(song::ISongObserver& pane, ITrackViewPeers& peers, song::ISongObserver* plugins)
      : m_pane(pane), m_peers(peers), m_plugins(plugins) {}
  /// [UI thread, song lock held by the sender]
  void OnSongMessage(const tagMPMSG& message) override;

 private:
  song::ISongObserver& m_pane;
  ITrackViewPeers& m_peers;
  song::ISongObserver* m_plugins;
};

} // namespace views
