#pragma once
// ComObject<Interfaces...>: reference counting and QueryInterface for a class that implements
// the listed interfaces. QueryInterface answers each listed interface, every interface it
// extends (its `Base` chain) and IUnknown (through the first listed interface).
//
//   class MemoryStream : public com::ComObject<IStream> { ... };
//   com::ComPtr<IStream> s = com::MakeObject<MemoryStream>();

#include "platform/com/ComPtr.h"
#include "platform/com/ModuleState.h"

#include <atomic>
#include <new>
#include <utility>

namespace com {

namespace internal {

template <class I>
bool ChainHas(REFIID iid) {
  if (iid == IidOf<I>()) return true;
  if constexpr (requires { typename I::Base; }) return ChainHas<typename I::Base>(iid);
  return false;
}

} // namespace internal

template <class First, class... Rest>
class ComObject : public First, public Rest... {
 public:
  ComObject() { g_moduleObjectCount.fetch_add(1, std::memory_order_relaxed); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(static_cast<First*>(this));
    } else {
      Find<First, Rest...>(iid, object);
    }
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    const ULONG left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) FinalRelease();
    return left;
  }

 protected:
  virtual ~ComObject() { g_moduleObjectCount.fetch_sub(1, std::memory_order_acq_rel); }

  /// Runs when the last reference has gone; the default deletes the object. An object that
  /// must call out before it goes (and may be called back) overrides it: it may AddRef again,
  /// do that work and Release, and the Release that brings the count back to 0 runs this
  /// again. Every path must end in `delete this` or leave a reference whose release does.
  virtual void FinalRelease() { delete this; }

 private:
  template <class I, class... More>
  void Find(REFIID iid, void** object) {
    if (internal::ChainHas<I>(iid)) {
      // The pointer of the base within I's subobject: IStream* serves ISequentialStream.
      *object = static_cast<I*>(this);
      return;
    }
    if constexpr (sizeof...(More) > 0) Find<More...>(iid, object);
  }

  std::atomic<ULONG> m_refs{0};
};

/// Creates a T (a ComObject) and returns it holding the one reference. Throws std::bad_alloc
/// like `new`; component borders turn that into E_OUTOFMEMORY.
template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args) {
  return ComPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace com
