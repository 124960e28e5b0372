/*
 * Registers a class factory for a CLSID while the object lives, so that in-process creation of
 * that class ends in QueryInterface on the object passed in. The destructor revokes the
 * registration through the cookie, so a copy would revoke it twice; copying is therefore deleted.
 */
#pragma once
// Makes one object the answer to every creation of a class for the life of a test.

#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"

namespace pages::testing {

class ScopedClassObject {
 public:
  ScopedClassObject(const CLSID& clsid, IUnknown* object) {
    auto factory = com::MakeObject<SingleObjectFactory>(com::ComPtr<IUnknown>(object));
    CoRegisterClassObject(clsid, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
  }
  ~ScopedClassObject() { CoRevokeClassObject(m_cookie); }
  ScopedClassObject(const ScopedClassObject&) = delete;
  ScopedClassObject& operator=(const ScopedClassObject&) = delete;

 private:
  class SingleObjectFactory final : public com::ComObject<IClassFactory> {
   public:
    explicit SingleObjectFactory(com::ComPtr<IUnknown> object) : m_object(std::move(object)) {}
    // Creations share one object and its state; the outer object is ignored.
    HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override { return m_object->QueryInterface(iid, object); }
    HRESULT LockServer(BOOL) override { return S_OK; }

   private:
    com::ComPtr<IUnknown> m_object;
  };

  DWORD m_cookie = 0;
};

} // namespace pages::testing
