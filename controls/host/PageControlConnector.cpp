/*
 * Ties page controls to the player and to one shared sink, and unties them again. Connect looks
 * the control up by its COM identity, offers it the player, hands it the sink and records it;
 * Disconnect takes the record out, withdraws the sink and then leaves the player. Clicks come back
 * through the sink, which keeps their senders.
 */
#include "controls/host/PageControlConnector.h"

#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"

#include <algorithm>

namespace pagehost {

namespace {

/// The queue flags a host hands a client in play mode.
constexpr DWORD kPlayQueueFlags = 119;

// COM promises the same IUnknown pointer for one object whichever interface is asked, so comparing
// these results recognises a control passed in through different interfaces. Empty when the query
// fails.
com::ComPtr<IUnknown> IdentityOf(IUnknown* object) {
  com::ComPtr<IUnknown> identity;
  object->QueryInterface(IID_IUnknown, identity.PutVoid());
  return identity;
}

/// Hands `sink` (null: none) to every connection interface `control` answers.
void HandSink(IUnknown* control, INerbSink* sink) {
  com::ComPtr<ITransport> transport;
  if (SUCCEEDED(control->QueryInterface(ITransport::kIid, transport.PutVoid()))) transport->Connect(sink);
  com::ComPtr<IVideoTransport> video;
  if (SUCCEEDED(control->QueryInterface(IVideoTransport::kIid, video.PutVoid()))) {
    video->Connect(sink);
    if (sink) video->SetTimeScale(1.0f);
  }
  com::ComPtr<IButtonTransport> button;
  if (SUCCEEDED(control->QueryInterface(IButtonTransport::kIid, button.PutVoid()))) button->Connect(sink);
}

} // namespace

class PageControlConnector::RecordingSink final : public com::ComObject<INerbSink> {
 public:
  HRESULT Select(IUnknown* sender) override {
    // The stored pointer keeps the sender referenced for as long as the sink holds the list, even
    // after the control is disconnected.
    m_selections.emplace_back(sender);
    return S_OK;
  }
  HRESULT MIDIStateChange(IUnknown*) override { return S_OK; }
  HRESULT LocationChange(IUnknown*, LONGLONG, DWORD) override { return S_OK; }

  std::vector<com::ComPtr<IUnknown>> m_selections;
};

PageControlConnector::PageControlConnector(IUnknown* player)
    : m_player(player), m_sink(com::MakeObject<RecordingSink>()) {}

PageControlConnector::~PageControlConnector() {
  while (!m_connections.empty()) Disconnect(m_connections.back().identity.Get());
}

HRESULT PageControlConnector::Connect(IUnknown* control) {
  if (!control) return E_POINTER;
  Connection connection{IdentityOf(control)};
  if (!connection.identity) return E_NOINTERFACE;
  const auto known = std::find_if(m_connections.begin(), m_connections.end(),
                                  [&](const Connection& c) { return c.identity == connection.identity; });
  if (known != m_connections.end()) return S_FALSE;
  com::ComPtr<IMPInitialise> client;
  if (m_player && SUCCEEDED(control->QueryInterface(IMPInitialise::kIid, client.PutVoid()))) {
    DWORD queueFlags = kPlayQueueFlags;
    // A refusal by the client does not fail Connect: the control still gets the sink, and the flag
    // stays false so that Disconnect skips MPDisconnect.
    connection.playerConnected = SUCCEEDED(client->MPConnect(m_player.Get(), nullptr, MPMODE_PLAY, 0, &queueFlags));
  }
  HandSink(control, m_sink.Get());
  m_connections.push_back(std::move(connection));
  return S_OK;
}

void PageControlConnector::Disconnect(IUnknown* control) {
  if (!control) return;
  const com::ComPtr<IUnknown> identity = IdentityOf(control);
  const auto known = std::find_if(m_connections.begin(), m_connections.end(),
                                  [&](const Connection& c) { return c.identity == identity; });
  if (known == m_connections.end()) return;
  // The copy holds a reference across the erase; the destructor passes a pointer taken from the
  // very entry that goes.
  const Connection connection = *known;
  // Erased before the control is called, so a nested Disconnect for the same control finds no
  // entry and returns.
  m_connections.erase(known);
  HandSink(connection.identity.Get(), nullptr);
  com::ComPtr<IMPInitialise> client;
  if (connection.playerConnected &&
      SUCCEEDED(connection.identity->QueryInterface(IMPInitialise::kIid, client.PutVoid())))
    client->MPDisconnect();
}

INerbSink* PageControlConnector::Sink() const { return m_sink.Get(); }

// The reference is to the sink's live list, which grows with later Selects; copy it to keep a
// fixed state.
const std::vector<com::ComPtr<IUnknown>>& PageControlConnector::Selections() const { return m_sink->m_selections; }

} // namespace pagehost
