#pragma once
// Connection points: how an object reports events to the sinks that its clients advise.
// A client asks the object's IConnectionPointContainer for the point of a sink interface and
// calls Advise with its sink; the cookie it gets back ends the connection (Unadvise).

#include "platform/com/Unknown.h"

struct IConnectionPoint;
struct IConnectionPointContainer;

/// One connection of a point: the advised sink (a reference the receiver releases when the
/// record came from IEnumConnections::Next) and its cookie.
struct CONNECTDATA {
  IUnknown* pUnk = nullptr;
  DWORD dwCookie = 0;
};

struct IEnumConnections : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B196B287-BAB4-101A-B69C-00AA00341D07}");

  /// Fills up to `count` records; each pUnk carries a reference for the caller. *fetched (may
  /// be null when `count` is 1) gets the number filled; S_FALSE when fewer than `count` were
  /// left.
  virtual HRESULT Next(ULONG count, CONNECTDATA* connections, ULONG* fetched) = 0;
  /// Skips `count` records; S_FALSE when fewer were left.
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  /// A second enumerator over the same records at the same position.
  virtual HRESULT Clone(IEnumConnections** enumerator) = 0;

 protected:
  ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B196B285-BAB4-101A-B69C-00AA00341D07}");

  /// Fills up to `count` points, each with a reference for the caller; as IEnumConnections.
  virtual HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** enumerator) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};

struct IConnectionPoint : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B196B286-BAB4-101A-B69C-00AA00341D07}");

  /// The sink interface this point calls.
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  /// The object that owns this point (with a reference for the caller).
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  /// Connects `sink` (queried for the sink interface; CONNECT_E_CANNOTCONNECT when it lacks it)
  /// and returns the cookie of the connection, never 0.
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  /// Ends the connection `cookie`; CONNECT_E_NOCONNECTION when there is none.
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  /// The connections as they are now.
  virtual HRESULT EnumConnections(IEnumConnections** enumerator) = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B196B284-BAB4-101A-B69C-00AA00341D07}");

  /// Every connection point of the object.
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** enumerator) = 0;
  /// The point for sink interface `iid`; CONNECT_E_NOCONNECTION when the object has none.
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

inline constexpr IID IID_IConnectionPointContainer = IConnectionPointContainer::kIid;
inline constexpr IID IID_IConnectionPoint = IConnectionPoint::kIid;
inline constexpr IID IID_IEnumConnections = IEnumConnections::kIid;
inline constexpr IID IID_IEnumConnectionPoints = IEnumConnectionPoints::kIid;
