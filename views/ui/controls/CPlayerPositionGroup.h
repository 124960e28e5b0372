#pragma once
// CPlayerPositionGroup: a position edit group that brings its own player client. It starts
// without an owner; the first AddPosition connects an internal client (COMPSDoc) to the
// current song's player, with a plug-in entry of that player as its output, and makes it the
// owner. When that fails nothing is added and the next AddPosition tries again. Destruction
// disconnects the client. [UI thread]

#include "player/PlayerContract.h"
#include "widgets/CPositionEditGroup.h"

#include <functional>
#include <memory>

namespace pluginhost {
class CPluginManager;
class CPluginTable;
}

namespace views {

class CPlayerPositionGroup final : public app::CPositionEditGroup {
 public:
  /// `currentPlayer` gives the current song's player (null: no song).
  explicit CPlayerPositionGroup(std::function<pluginhost::CPluginManager*()> currentPlayer);
  ~CPlayerPositionGroup() override;

  /// Connects the client first when there is none; 0 when that fails.
  int AddPosition(QWidget* dialog, LONG ticks, const app::PositionItems (&items)[3]) override;
  bool IsConnected() const { return m_initialise != nullptr; }

 private:
  bool ConnectPlayerClient();
  void Forget();

  std::function<pluginhost::CPluginManager*()> m_currentPlayer;
  std::unique_ptr<pluginhost::CPluginTable> m_entry;
  std::unique_ptr<pluginclients::COMPSDoc> m_client;
  IMPInitialise* m_initialise = nullptr;
};

} // namespace views
