/*
 * Connects a position edit group to the current song's player on first use: AddPosition builds a
 * client and a plug-in entry, and the client becomes the owner that the base class works through.
 * Forget takes all of this down again for the destructor and for a failed connection, so the group
 * ends up with a full connection or none.
 */
#include "views/ui/controls/CPlayerPositionGroup.h"

#include "player/client/COMPSDoc.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"

namespace views {

CPlayerPositionGroup::CPlayerPositionGroup(std::function<pluginhost::CPluginManager*()> currentPlayer)
    : CPositionEditGroup(nullptr), m_currentPlayer(std::move(currentPlayer)) {}

CPlayerPositionGroup::~CPlayerPositionGroup() {
  ReleasePositions();
  Forget();
}

void CPlayerPositionGroup::Forget() {
  if (m_initialise) {
    m_initialise->MPDisconnect();
    m_initialise->Release();
    m_initialise = nullptr;
  }
  // The owner is cleared before the client it points to is destroyed, and the client goes before
  // the entry whose output it was given.
  SetOwner(nullptr);
  m_client.reset();
  m_entry.reset();
}

bool CPlayerPositionGroup::ConnectPlayerClient() {
  pluginhost::CPluginManager* player = m_currentPlayer ? m_currentPlayer() : nullptr;
  IUnknown* unknown = player ? player->GetUnknown() : nullptr;
  if (!unknown) return false;
  m_entry = std::make_unique<pluginhost::CPluginTable>(player);
  m_client = std::make_unique<pluginclients::COMPSDoc>();
  IMPInitialise* initialise = m_client->GetInitialise();
  IMPAsyncOutput* output = m_entry->AsyncOutput();
  DWORD queueFlags = 0;
  if (!initialise || !output ||
      FAILED(initialise->MPConnect(unknown, output, MPMODE_PLAY, 0, &queueFlags))) {
    // Without a connection the group keeps no owner, so the next position tries again.
    Forget();
    return false;
  }
  // This reference belongs to the group; Forget releases it after disconnecting.
  initialise->AddRef();
  m_initialise = initialise;
  SetOwner(m_client.get());
  return true;
}

int CPlayerPositionGroup::AddPosition(QWidget* dialog, LONG ticks, const app::PositionItems (&items)[3]) {
  if (!Owner() && !ConnectPlayerClient()) return 0;
  return CPositionEditGroup::AddPosition(dialog, ticks, items);
}

} // namespace views
