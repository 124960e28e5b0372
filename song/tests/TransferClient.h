#pragma once
// The clipboard transfers' view of a song in tests: a player client document connected to the
// song's player, as the program's windows connect theirs.

#include "player/client/COMPSDoc.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"

#include <gtest/gtest.h>

namespace song::test {

struct TransferClient {
  explicit TransferClient(CVelmoDoc& doc) : manager(&doc, 0) {
    DWORD flags = 0;
    EXPECT_EQ(client.GetInitialise()->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags),
              S_OK);
  }
  ~TransferClient() { client.GetInitialise()->MPDisconnect(); }

  pluginhost::CPluginManager manager;
  pluginclients::COMPSDoc client;
};

/// The player handle of a song position.
inline DWORD H(Position pos) { return PositionHandles::HandleOf(pos); }

} // namespace song::test
