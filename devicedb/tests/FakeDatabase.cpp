/*
 * Serves fake databases through COM, so that code under test creates them as it would a real one.
 * FakeDatabaseClass registers a factory, and the factory gives each new object the same shared
 * Counts, through which a test sees how many were created and still live.
 */
#include "devicedb/tests/FakeDatabase.h"

#include "platform/com/ComRuntime.h"

namespace devicedb::test {

namespace {

class FakeFactory final : public com::ComObject<IClassFactory> {
 public:
  explicit FakeFactory(std::shared_ptr<FakeDatabase::Counts> counts) : m_counts(counts) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    com::ComPtr<FakeDatabase> db = com::MakeObject<FakeDatabase>(m_counts);
    // QueryInterface adds the caller's reference, and the local pointer then drops its own.
    return db->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  std::shared_ptr<FakeDatabase::Counts> m_counts;
};

} // namespace

FakeDatabase::FakeDatabase(std::shared_ptr<Counts> counts) : m_counts(std::move(counts)) {
  ++m_counts->created;
  ++m_counts->live;
  m_counts->last = this;
}

FakeDatabase::~FakeDatabase() {
  // Terminate clears the site, so this releases it only when Terminate did not run last.
  if (site) site->Release();
  // A default-constructed object has no Counts.
  if (m_counts) --m_counts->live;
}

HRESULT FakeDatabase::Initialize(IUnknown* s) {
  calls.emplace_back("Initialize");
  site = s;
  if (site) site->AddRef();
  return S_OK;
}

HRESULT FakeDatabase::Terminate() {
  calls.emplace_back("Terminate");
  if (site) site->Release();
  site = nullptr;
  return S_OK;
}

FakeDatabaseClass::FakeDatabaseClass(const CLSID& clsid) {
  com::ComPtr<FakeFactory> factory = com::MakeObject<FakeFactory>(m_counts);
  CoRegisterClassObject(clsid, static_cast<IClassFactory*>(factory.Get()), CLSCTX_INPROC_SERVER,
                        REGCLS_MULTIPLEUSE, &m_cookie);
}

FakeDatabaseClass::~FakeDatabaseClass() { CoRevokeClassObject(m_cookie); }

} // namespace devicedb::test
