/*
 * Hands a song message to the block pane first, then lets two early returns decide how much
 * further it travels down the chain.
 */
#include "views/model/TrackViewRelay.h"

namespace views {

void TrackViewRelay::OnSongMessage(const tagMPMSG& message) {
  m_pane.OnSongMessage(message);
  if (message.guidType == MPMSG_BLOCK_VALUE_CHANGED) return;
  m_peers.NotifyMasterSection(message);
  if (message.guidType == MPMSG_VIEW_INTERNAL) return;
  if (message.guidType == MPMSG_STEP_NOTE_CHANGED) m_peers.SetNotePaletteState(message);
  if (m_plugins) m_plugins->OnSongMessage(message);
}

} // namespace views
