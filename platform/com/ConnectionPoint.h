#pragma once
// A connection point with an enumerable sink list, part of an object that derives from
// com::ConnectionPointContainerImpl. The point lives inside its object: AddRef and Release go
// to the object, so a client holding the point keeps the object alive.
//
//   class Song : public com::ComObject<com::ConnectionPointContainerImpl, ISong> {
//     com::ConnectionPoint<ISongSink> m_sinks{*this};
//     void Changed() { m_sinks.Broadcast([](ISongSink* s) { s->OnChanged(); }); }
//   };

#include "platform/com/ConnectionPoints.h"
#include "platform/com/ComPtr.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace com {

class ConnectionPointContainerImpl;

/// The sink list and the IConnectionPoint methods, for one sink interface. [any thread]
class ConnectionPointBase : public IConnectionPoint {
 public:
  /// Registers the point with `container`, whose lifetime it shares.
  ConnectionPointBase(ConnectionPointContainerImpl& container, REFIID sinkIid);
  ConnectionPointBase(const ConnectionPointBase&) = delete;
  ConnectionPointBase& operator=(const ConnectionPointBase&) = delete;

  /// Answers IUnknown and IConnectionPoint.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections** enumerator) override;

  /// The sink interface of this point.
  REFIID SinkIid() const { return m_sinkIid; }

 protected:
  ~ConnectionPointBase() = default;

  struct Connection {
    DWORD cookie;
    ComPtr<IUnknown> sink; ///< the sink as queried for the sink interface
  };

  /// The connections as they are now (each sink with a reference).
  std::vector<Connection> Snapshot() const;
  /// Whether `cookie` is still connected.
  bool IsAdvised(DWORD cookie) const;
  /// How many connections were ended so far: while it stays the same, every connection of a
  /// snapshot taken after reading it is still advised.
  std::uint64_t EndedConnections() const { return m_ended.load(); }

 private:
  ConnectionPointContainerImpl& m_container;
  IID m_sinkIid;
  mutable std::mutex m_mutex;
  std::vector<Connection> m_connections;
  DWORD m_lastCookie = 0;
  std::atomic<std::uint64_t> m_ended{0};
};

/// A connection point whose sinks implement `Sink`.
template <class Sink>
class ConnectionPoint final : public ConnectionPointBase {
 public:
  explicit ConnectionPoint(ConnectionPointContainerImpl& container)
      : ConnectionPointBase(container, IidOf<Sink>()) {}

  /// Calls `call(Sink*)` for every sink connected when the broadcast starts, in the order they
  /// were advised, without holding the point's lock: a sink may advise or unadvise (itself or
  /// another) from inside the call. A sink unadvised during the broadcast is not called after
  /// its Unadvise returned; a sink advised during it is called from the next broadcast on.
  /// [the thread that owns the object]
  template <class Call>
  void Broadcast(Call&& call) {
    // Only a connection ended since the broadcast began needs looking up in the list.
    const std::uint64_t ended = EndedConnections();
    for (const Connection& connection : Snapshot()) {
      if (EndedConnections() == ended || IsAdvised(connection.cookie))
        call(static_cast<Sink*>(connection.sink.Get()));
    }
  }
};

} // namespace com
