/*
 * Checks how objects built on com::ComObject answer QueryInterface, are counted in
 * com::g_moduleObjectCount and end their lives. Each test notes the count, creates its object in
 * an inner scope, and looks at the destroyed flag and the count once that scope has dropped its
 * references. The flag is a local of the test declared outside the scope, so the destructor can
 * still write through its pointer.
 */
#include "platform/com/ComObject.h"
#include "platform/com/Storage.h"

#include <gtest/gtest.h>

namespace {

struct IDemo : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{5B6A2F1E-0C1D-4E55-9A3B-7D1E2C3B4A59}");
  virtual int Value() = 0;
};

class Demo : public com::ComObject<IPersistStream, IDemo> {
 public:
  explicit Demo(bool* destroyed) : m_destroyed(destroyed) {}
  ~Demo() override { *m_destroyed = true; }
  int Value() override { return 7; }
  HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream*) override { return E_NOTIMPL; }
  HRESULT Save(IStream*, BOOL) override { return E_NOTIMPL; }
  HRESULT GetSizeMax(ULONGLONG*) override { return E_NOTIMPL; }

 private:
  bool* m_destroyed;
};

} // namespace

TEST(ComObject, AnswersListedInterfacesTheirBasesAndIUnknown) {
  bool destroyed = false;
  const long before = com::g_moduleObjectCount.load();
  {
    com::ComPtr<Demo> demo = com::MakeObject<Demo>(&destroyed);
    EXPECT_EQ(com::g_moduleObjectCount.load(), before + 1);
    com::ComPtr<IDemo> asDemo;
    ASSERT_EQ(demo.As(asDemo), S_OK);
    EXPECT_EQ(asDemo->Value(), 7);
    com::ComPtr<IPersist> persist;
    EXPECT_EQ(demo.As(persist), S_OK); // base of IPersistStream
    com::ComPtr<IUnknown> a;
    com::ComPtr<IUnknown> b;
    // Demo inherits IUnknown twice, through IPersistStream and through IDemo, so plain upcasts
    // could give two addresses. The two queries start from different interfaces and must still
    // meet at one pointer.
    ASSERT_EQ(asDemo.As(a), S_OK);
    ASSERT_EQ(persist.As(b), S_OK);
    EXPECT_EQ(a.Get(), b.Get()) << "IUnknown identity must not depend on the path";
    com::ComPtr<IStorage> storage;
    EXPECT_EQ(demo.As(storage), E_NOINTERFACE);
    EXPECT_EQ(storage.Get(), nullptr);
    EXPECT_EQ(demo->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  }
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(com::g_moduleObjectCount.load(), before);
}

namespace {

/// Calls out once when its last reference goes: the call takes and drops a reference of its
/// own, as a sink list does when it lets go of the object.
class Farewell : public com::ComObject<IDemo> {
 public:
  Farewell(int* farewells, bool* destroyed) : m_farewells(farewells), m_destroyed(destroyed) {}
  ~Farewell() override { *m_destroyed = true; }
  int Value() override { return *m_farewells; }

 protected:
  void FinalRelease() override {
    if (m_saidFarewell) return ComObject::FinalRelease();
    m_saidFarewell = true;
    // The count is back at zero here, so this reference keeps the object alive during the call: 1,
    // then 2, 1 and 0 again. That last Release enters FinalRelease a second time, where the flag,
    // set beforehand, sends it to the base instead of round again.
    AddRef();
    ++*m_farewells;
    AddRef();   // the callee's own reference ...
    Release();  // ... given back while the object is still alive
    Release();
  }

 private:
  int* m_farewells;
  bool* m_destroyed;
  bool m_saidFarewell = false;
};

} // namespace

TEST(ComObject, FinalReleaseMayCallOutBeforeTheObjectGoes) {
  int farewells = 0;
  bool destroyed = false;
  const long before = com::g_moduleObjectCount.load();
  {
    com::ComPtr<Farewell> object = com::MakeObject<Farewell>(&farewells, &destroyed);
    EXPECT_EQ(farewells, 0);
  }
  EXPECT_EQ(farewells, 1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(com::g_moduleObjectCount.load(), before);
}
