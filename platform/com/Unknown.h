#pragma once
// IUnknown and IClassFactory: the base of every component interface. Each interface carries
// its identifier as `static constexpr IID kIid`, which com::IidOf<T>() reads, and names the
// interface it extends as `using Base = ...` (all but IUnknown), so that QueryInterface of
// com::ComObject answers for the whole chain.

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

struct IUnknown {
  static constexpr IID kIid = com::GuidLiteral("{00000000-0000-0000-C000-000000000046}");

  /// Returns in *object the interface `iid` with one reference added, or E_NOINTERFACE and
  /// nullptr. [any thread]
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  /// Adds a reference; returns the new count (informational only). [any thread]
  virtual ULONG AddRef() = 0;
  /// Drops a reference and destroys the object at zero; returns the new count. [any thread]
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

/// Creates instances of one class; a module hands it out from DllGetClassObject.
struct IClassFactory : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{00000001-0000-0000-C000-000000000046}");

  /// Creates an object and returns its interface `iid`; `outer` must be null
  /// (CLASS_E_NOAGGREGATION otherwise).
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  /// Keeps the module loaded while `lock` holds (counted).
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::kIid;
inline constexpr IID IID_IClassFactory = IClassFactory::kIid;

namespace com {

/// The identifier of interface T.
template <class T>
constexpr const IID& IidOf() {
  return T::kIid;
}

} // namespace com
