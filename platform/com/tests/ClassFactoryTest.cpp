/*
 * Tests the class factory helpers, the exception border and the runtime's registration and
 * initialization calls, using a counter object whose first Next answers 1. The module's count of
 * objects and locks and the runtime's registrations outlive a single test, so tests release what
 * they create and revoke what they register. The creation tests also rely on the registry not
 * knowing the test class.
 */
#include "platform/com/ClassFactory.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/tests/TestInterfaces.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <thread>

using comtest::Counter;
using comtest::ICounter;

namespace {

constexpr CLSID kClsidCounter = com::GuidLiteral("{9C3E2A10-5B7D-4F0E-8A21-6D4C3B2A1F00}");
constexpr CLSID kClsidNowhere = com::GuidLiteral("{9C3E2A10-5B7D-4F0E-8A21-6D4C3B2A1F01}");

// The constructor fails before an object exists, which gives CreateInstanceOf an exception to turn
// into a result.
class Throwing final : public com::ComObject<ICounter> {
 public:
  Throwing() { throw std::runtime_error("constructor fails"); }
  LONG Next() override { return 0; }
};

// kClsidNowhere has no entry here, which makes it the unknown class in the table test.
const com::ClassEntry kClasses[] = {
    {kClsidCounter, "ZolmTest.Counter.1", "ZolmTest.Counter", "Both", "Counter",
     &com::CreateInstanceOf<Counter>},
};

} // namespace

TEST(ClassFactory, CreatesObjectsAndRefusesAggregation) {
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<Counter>();
  com::ComPtr<ICounter> counter;
  ASSERT_EQ(factory->CreateInstance(nullptr, ICounter::kIid, counter.PutVoid()), S_OK);
  EXPECT_EQ(counter->Next(), 1);

  com::ComPtr<ICounter> aggregated;
  // The non-null outer object is what asks for aggregation; the output must be null along with the
  // error.
  EXPECT_EQ(factory->CreateInstance(counter.Get(), ICounter::kIid, aggregated.PutVoid()),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregated.Get(), nullptr);
  com::ComPtr<IClassFactory> wrong;
  // Counter does not offer IClassFactory, so a valid creation call still fails on the interface
  // asked for.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, wrong.PutVoid()), E_NOINTERFACE);
  EXPECT_EQ(factory->CreateInstance(nullptr, ICounter::kIid, nullptr), E_POINTER);

  com::ComPtr<ICounter> failed;
  EXPECT_EQ(com::CreateInstanceOf<Throwing>(ICounter::kIid, failed.PutVoid()), E_FAIL);
  EXPECT_EQ(failed.Get(), nullptr);
}

TEST(ClassFactory, ObjectsAndServerLocksKeepTheModuleLoaded) {
  // The checks below read a state shared by the whole module, so an object or lock left over from
  // another test would spoil them; hence ASSERT.
  ASSERT_EQ(com::ModuleCanUnload(), S_OK);
  {
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<Counter>();
    EXPECT_EQ(com::ModuleCanUnload(), S_FALSE) << "a factory held by a client is a live object";
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    // With the factory gone, the two locks alone must keep the module loaded.
    factory = nullptr;
    EXPECT_EQ(com::ModuleCanUnload(), S_FALSE) << "two server locks are held";

    // Locks belong to the module, not to a factory: this one drops the two taken through the
    // first. The third unlock finds none left and must be refused.
    com::ComPtr<IClassFactory> again = com::MakeClassFactory<Counter>();
    EXPECT_EQ(again->LockServer(FALSE), S_OK);
    EXPECT_EQ(again->LockServer(FALSE), S_OK);
    EXPECT_EQ(again->LockServer(FALSE), E_UNEXPECTED) << "no lock is left to drop";
    com::ComPtr<ICounter> counter;
    ASSERT_EQ(again->CreateInstance(nullptr, ICounter::kIid, counter.PutVoid()), S_OK);
    // Leaves the counter as the one thing that holds the module.
    again = nullptr;
    EXPECT_EQ(com::ModuleCanUnload(), S_FALSE) << "an object is alive";
  }
  // The end of the block released the counter, so the module is back where the test began.
  EXPECT_EQ(com::ModuleCanUnload(), S_OK);
}

TEST(ClassFactory, ModuleClassTableHandsOutFactories) {
  com::ComPtr<IClassFactory> factory;
  ASSERT_EQ(com::ModuleGetClassObject(kClasses, kClsidCounter, IID_IClassFactory,
                                      factory.PutVoid()),
            S_OK);
  com::ComPtr<ICounter> counter;
  EXPECT_EQ(factory->CreateInstance(nullptr, ICounter::kIid, counter.PutVoid()), S_OK);
  // `factory` still holds the result of the first request; after this failure it must be null, not
  // the old pointer.
  EXPECT_EQ(com::ModuleGetClassObject(kClasses, kClsidNowhere, IID_IClassFactory,
                                      factory.PutVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(factory.Get(), nullptr);
  EXPECT_EQ(com::ModuleGetClassObject(kClasses, kClsidCounter, IID_IClassFactory, nullptr),
            E_POINTER);
}

TEST(ComBorder, TurnsExceptionsIntoResults) {
  // Success codes pass through unchanged, and a callable without a result counts as S_OK.
  EXPECT_EQ(com::CallAtBorder([] { return S_FALSE; }), S_FALSE);
  EXPECT_EQ(com::CallAtBorder([] {}), S_OK);
  EXPECT_EQ(com::CallAtBorder([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
  EXPECT_EQ(com::CallAtBorder([]() -> HRESULT { throw std::runtime_error("x"); }), E_FAIL);
  // An int is not a std::exception, so this covers throws of unrelated types.
  EXPECT_EQ(com::CallAtBorder([]() -> HRESULT { throw 7; }), E_FAIL);
}

TEST(ComRuntime, RegisteredClassObjectsAreFoundFirstAndRevoked) {
  com::ComPtr<ICounter> counter;
  // Starting point: neither the runtime's table nor the registry supplies the class.
  EXPECT_EQ(com::CreateInstance(kClsidCounter, counter), REGDB_E_CLASSNOTREG);

  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<Counter>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsidCounter, factory.Get(), CLSCTX_INPROC_SERVER,
                                  REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  EXPECT_NE(cookie, 0u);
  ASSERT_EQ(com::CreateInstance(kClsidCounter, counter), S_OK);
  EXPECT_EQ(counter->Next(), 1);

  com::ComPtr<IClassFactory> same;
  // CLSCTX_ALL includes the in-process bit of the registration, and one shared bit is enough for a
  // match.
  ASSERT_EQ(CoGetClassObject(kClsidCounter, CLSCTX_ALL, nullptr, IID_IClassFactory,
                             same.PutVoid()),
            S_OK);
  EXPECT_EQ(same.Get(), factory.Get());
  // CLSCTX_LOCAL_SERVER shares no bit with the registration, and without the in-process bit the
  // runtime does not go on to look for a module.
  EXPECT_EQ(CoGetClassObject(kClsidCounter, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                             same.PutVoid()),
            REGDB_E_CLASSNOTREG)
      << "the registration serves in-process requests only";
  EXPECT_EQ(CoCreateInstance(kClsidCounter, counter.Get(), CLSCTX_INPROC_SERVER, ICounter::kIid,
                             reinterpret_cast<void**>(&same)),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(CoCreateInstance(kClsidCounter, nullptr, CLSCTX_INPROC_SERVER, ICounter::kIid,
                             nullptr),
            E_POINTER);

  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  // The first revoke used the cookie up, so the second finds no registration.
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  // `counter` still holds the object created earlier, so the null check after this shows that a
  // failed creation clears it.
  EXPECT_EQ(com::CreateInstance(kClsidCounter, counter), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(counter.Get(), nullptr);
  EXPECT_EQ(CoRegisterClassObject(kClsidCounter, nullptr, CLSCTX_INPROC_SERVER, 0, &cookie),
            E_INVALIDARG);
}

TEST(ComRuntime, NewerRegistrationHidesOlderUntilRevoked) {
  // Answers 100 where a new Counter answers 1, so the value tells which factory made the object.
  class Hundred final : public com::ComObject<ICounter> {
   public:
    LONG Next() override { return 100; }
  };
  com::ComPtr<IClassFactory> first = com::MakeClassFactory<Counter>();
  com::ComPtr<IClassFactory> second = com::MakeClassFactory<Hundred>();
  DWORD a = 0, b = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsidCounter, first.Get(), CLSCTX_INPROC_SERVER, 0, &a), S_OK);
  ASSERT_EQ(CoRegisterClassObject(kClsidCounter, second.Get(), CLSCTX_INPROC_SERVER, 0, &b), S_OK);
  EXPECT_NE(a, b);
  com::ComPtr<ICounter> counter;
  ASSERT_EQ(com::CreateInstance(kClsidCounter, counter), S_OK);
  EXPECT_EQ(counter->Next(), 100);
  // Revoking the newer registration uncovers the older one, because the table is searched from its
  // newest entry.
  ASSERT_EQ(CoRevokeClassObject(b), S_OK);
  ASSERT_EQ(com::CreateInstance(kClsidCounter, counter), S_OK);
  EXPECT_EQ(counter->Next(), 1);
  // Leaves the table without this class, as the test before this one needs at its start if the
  // order changes.
  ASSERT_EQ(CoRevokeClassObject(a), S_OK);
}

TEST(ComRuntime, InitialisationIsCountedPerThread) {
  // A new thread starts at apartment depth 0, whatever the test runner's thread has done; join
  // keeps the checks within this test.
  std::thread([] {
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE rather than RPC_E_CHANGED_MODE shows that CoInitialize chose the apartment-threaded
    // model.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    // The refused call adds no depth, so the two CoUninitialize calls below bring the thread back
    // to 0.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK)
        << "after the last CoUninitialize the thread may pick another model";
    CoUninitialize();
    CoUninitialize(); // one too many is ignored
  }).join();
}
