#pragma once
// PageControlConnector: the least form of a page's host. It connects each control the
// container creates to the song's player (IMPInitialise::MPConnect, play mode) and to the
// page's sink (ITransport::Connect; IVideoTransport::Connect with time scale 1.0;
// IButtonTransport::Connect), once per control, and disconnects it again when the control
// leaves the page. Its sink accepts every Select and records the sender. [UI thread]

#include "controls/host/ControlConnection.h"
#include "controls/host/PageControlInterfaces.h"
#include "platform/com/ComPtr.h"

#include <vector>

namespace pagehost {

class PageControlConnector final : public ControlConnection {
 public:
  /// `player`: the song's player object (a reference is kept), or null for none.
  explicit PageControlConnector(IUnknown* player);
  /// Disconnects every control still connected.
  ~PageControlConnector();
  PageControlConnector(const PageControlConnector&) = delete;
  PageControlConnector& operator=(const PageControlConnector&) = delete;

  /// Connects `control` to the player (when it is a player client) and to the sink by every
  /// connection interface it answers. S_OK; S_FALSE when it is connected already;
  /// E_POINTER for null.
  HRESULT Connect(IUnknown* control) override;
  /// Undoes Connect for `control`; nothing when it is not connected.
  void Disconnect(IUnknown* control) override;

  /// The page's sink handed to the controls.
  INerbSink* Sink() const;
  /// The senders of the Selects received, in order (each the interface the control passed).
  const std::vector<com::ComPtr<IUnknown>>& Selections() const;

 private:
  struct Connection {
    com::ComPtr<IUnknown> identity;
    bool playerConnected = false;
  };
  class RecordingSink;

  com::ComPtr<IUnknown> m_player;
  com::ComPtr<RecordingSink> m_sink;
  std::vector<Connection> m_connections;
};

} // namespace pagehost
