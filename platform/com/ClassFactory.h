#pragma once
// The class factory that every module hands out from DllGetClassObject: it creates objects of
// one class through a creator function and counts server locks. Aggregation is not supported.
//
//   com::ComPtr<IClassFactory> f = com::MakeClassFactory<TestObject>();

#include "platform/com/Border.h"
#include "platform/com/ComObject.h"

namespace com {

/// Creates one object and returns its interface `iid` in *object (nullptr and a failure code
/// otherwise). Must not throw.
using Creator = HRESULT (*)(REFIID iid, void** object);

/// The creator of class T (a ComObject with a default constructor): allocation failure gives
/// E_OUTOFMEMORY, an exception from the constructor E_FAIL, a missing interface E_NOINTERFACE.
template <class T>
HRESULT CreateInstanceOf(REFIID iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  return CallAtBorder([&] {
    ComPtr<T> instance = MakeObject<T>();
    return instance->QueryInterface(iid, object);
  });
}

/// A factory over a creator function. It is an object of the module while it lives, so the
/// module stays loaded as long as a client holds a factory. [any thread]
class ClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(Creator creator) : m_creator(creator) {}

  /// E_POINTER for a null `object`; CLASS_E_NOAGGREGATION when `outer` is given; else what the
  /// creator returns.
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;

  /// Adds (TRUE) or drops (FALSE) one server lock of the module. Dropping a lock that was never
  /// taken gives E_UNEXPECTED and changes nothing.
  HRESULT LockServer(BOOL lock) override;

 private:
  Creator m_creator;
};

/// A factory for class T.
template <class T>
ComPtr<IClassFactory> MakeClassFactory() {
  return ComPtr<IClassFactory>(MakeObject<ClassFactory>(&CreateInstanceOf<T>).Get());
}

} // namespace com
