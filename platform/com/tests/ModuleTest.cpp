// A real module registered with zolm-regsvr, created by ProgID and unloaded when it allows.
#include "platform/com/ClassIds.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/com/tests/TestInterfaces.h"
#include "platform/com/tests/TestModuleIds.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <exception>
#include <fstream>
#include <span>
#include <string>
#include <vector>

using comtest::IModuleObject;
using comtest::kClsidModuleObject;

namespace {

const std::string kClassKey = "CLSID\\" + com::GuidToString(kClsidModuleObject);

std::string ModulePath() {
  const std::string path = comtest::TestModuleDir() + "/zolm_com_testmodule.so";
  char resolved[PATH_MAX];
  // The resolved path is what the tests compare with the registered server path, so links and
  // relative parts must be gone. If the file cannot be resolved, the plain path is returned and
  // the test fails later with a readable name.
  return realpath(path.c_str(), resolved) ? resolved : path;
}

bool IsLoaded(const std::string& path) {
  // RTLD_NOLOAD finds the library only if it is already loaded, but a successful call still adds a
  // reference. Without the dlclose below, this check would itself keep the module loaded and spoil
  // the unload tests.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// The log hook is set as a plain function address, which cannot carry any state, so the messages
// are collected in a global.
std::vector<std::string> g_log;
void RecordLog(const char* message) { g_log.emplace_back(message); }

/// The library holding std::terminate: a real shared object without component entry points.
std::string PlainLibrary() {
  Dl_info info{};
  // dladdr names the library that contains the given address. That name can be relative or a link,
  // so it is resolved as well.
  EXPECT_NE(dladdr(reinterpret_cast<void*>(&std::terminate), &info), 0);
  char resolved[PATH_MAX];
  return realpath(info.dli_fname, resolved) ? resolved : "";
}

} // namespace

TEST(ComModule, RegisteredModuleIsCreatedByProgIdAndUnloadedWhenUnused) {
  registry::testing::TestHome home;
  const std::string module = ModulePath();
  const comtest::CommandResult reg = comtest::RunRegSvr("'" + module + "'");
  ASSERT_EQ(reg.exitCode, 0) << reg.output;

  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", ""), module);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32",
                                 "ThreadingModel"),
            "Both");
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER,
                                 "Software\\Classes\\ZolmTest.ModuleObject\\CurVer", ""),
            comtest::kModuleProgId);

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"ZolmTest.ModuleObject.1", &clsid), S_OK);
  EXPECT_EQ(clsid, kClsidModuleObject);
  // The name without a version leads to the same class as the versioned one. ProgIDFromCLSID below
  // goes the other way and returns the versioned name.
  ASSERT_EQ(CLSIDFromProgID(L"zolmtest.moduleobject", &clsid), S_OK) << "names ignore case";
  EXPECT_EQ(clsid, kClsidModuleObject);
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(kClsidModuleObject, &progId), S_OK);
  EXPECT_EQ(std::wstring(progId), L"ZolmTest.ModuleObject.1");
  // The string was allocated for the caller with the task allocator and has to be returned to it.
  CoTaskMemFree(progId);

  com::ComPtr<IModuleObject> object;
  ASSERT_EQ(com::CreateInstance(clsid, object), S_OK) << com::LastLoadError();
  EXPECT_EQ(object->Answer(), 42);
  EXPECT_TRUE(IsLoaded(module));

  // The module shares this program's runtime: it finds a class registered here.
  constexpr CLSID kHere = com::GuidLiteral("{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D03}");
  // The factory is registered only in this process's class table, not in the registry. A module
  // with a runtime of its own would look in a different table and not find it.
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<comtest::Counter>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kHere, factory.Get(), CLSCTX_INPROC_SERVER, 0, &cookie), S_OK);
  com::ComPtr<comtest::ICounter> counter;
  EXPECT_EQ(object->CreateFromModule(kHere, comtest::ICounter::kIid, counter.PutVoid()), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);

  // The object's code and vtable lie inside the module, so unloading now would leave a pointer
  // into unmapped memory. The module must refuse until the release below, which is why the same
  // call has a different result afterwards.
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(module)) << "an object of the module is alive";
  object = nullptr;
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(module));

  // A second round shows that unloading leaves no stale state behind: the runtime has to load the
  // file afresh instead of using an old handle.
  ASSERT_EQ(com::CreateInstance(clsid, object), S_OK) << "the module loads again";
  object = nullptr;
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(module));

  const comtest::CommandResult unreg = comtest::RunRegSvr("-u '" + module + "'");
  ASSERT_EQ(unreg.exitCode, 0) << unreg.output;
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kClassKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, comtest::kModuleProgId));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, comtest::kModuleIndependentProgId));
  EXPECT_EQ(com::CreateInstance(kClsidModuleObject, object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CLSIDFromProgID(L"ZolmTest.ModuleObject.1", &clsid), CO_E_CLASSSTRING);
  // The variable still held the module's class id from the earlier lookup, so GUID_NULL proves
  // that a failed lookup clears its output.
  EXPECT_EQ(clsid, GUID_NULL);
}

// Unregistering may remove a ProgID only while it still points at the class being removed;
// otherwise it would break the class that took the name over.
TEST(ComModule, UnregisterKeepsProgIdTakenOverByAnotherClass) {
  registry::testing::TestHome home;
  const std::string module = ModulePath();
  ASSERT_EQ(comtest::RunRegSvr("'" + module + "'").exitCode, 0);
  const std::string other = "{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4DFF}";
  // Redirects only the name without a version. The versioned name and the class key still belong
  // to the module, so those two must go while this one stays.
  ASSERT_EQ(registry::WriteString(HKEY_CURRENT_USER,
                                  "Software\\Classes\\ZolmTest.ModuleObject\\CLSID", "", other),
            ERROR_SUCCESS);
  ASSERT_EQ(comtest::RunRegSvr("-u '" + module + "'").exitCode, 0);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "ZolmTest.ModuleObject\\CLSID", ""), other);
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, comtest::kModuleProgId));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kClassKey));
}

TEST(ComModule, LoadFailuresSayWhyAndGiveTheWindowsCodes) {
  registry::testing::TestHome home;
  const std::string notALibrary = home.Folder() + "/not-a-library.so";
  std::ofstream(notALibrary) << "plain text";
  // Each case stops one step further: there is no file to open, the file is not a loadable
  // library, and the library loads but lacks the entry point. The field said is a part of the
  // message, since the full text holds paths and loader wording.
  struct Case {
    const char* what;
    std::string path;
    HRESULT hr;
    std::string said;
  } cases[] = {
      {"missing file", home.Folder() + "/gone.so", CO_E_DLLNOTFOUND, "No such file"},
      {"not a library", notALibrary, CO_E_ERRORINDLL, "not-a-library.so"},
      {"no entry point", PlainLibrary(), CO_E_ERRORINDLL, "does not export DllGetClassObject"},
  };
  com::SetLoadLog(&RecordLog);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case so that the size check below means exactly one message per failed
    // creation.
    g_log.clear();
    ASSERT_EQ(registry::WriteString(HKEY_CURRENT_USER,
                                    "Software\\Classes\\" + kClassKey + "\\InprocServer32", "",
                                    c.path),
              ERROR_SUCCESS);
    com::ComPtr<IModuleObject> object;
    EXPECT_EQ(com::CreateInstance(kClsidModuleObject, object), c.hr);
    EXPECT_NE(com::LastLoadError().find(c.said), std::string::npos) << com::LastLoadError();
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0], com::LastLoadError());
  }
  // The hook is shared by the whole process; left in place, it would go on filling g_log during
  // later tests.
  com::SetLoadLog(nullptr);

  constexpr CLSID kNowhere = com::GuidLiteral("{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D04}");
  com::ComPtr<IModuleObject> object;
  // A class that was never registered is not a load failure. The message left by the last case
  // above must be gone, so that a caller does not report an old reason.
  EXPECT_EQ(com::CreateInstance(kNowhere, object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(com::LastLoadError(), "");
}

TEST(ComModule, RegSvrReportsFailures) {
  registry::testing::TestHome home;
  // Exit code 2 means the command line was wrong and the usage text is shown; 1 means the
  // arguments were fine but a module could not be handled.
  struct Case {
    const char* what;
    std::string arguments;
    int exitCode;
    std::string said;
  } cases[] = {
      {"no module", "", 2, "usage"},
      {"unknown option", "-x '" + ModulePath() + "'", 2, "usage"},
      {"missing module", "'" + home.Folder() + "/gone.so'", 1, "cannot load"},
      {"not a component module", "'" + PlainLibrary() + "'", 1,
       "does not export DllRegisterServer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const comtest::CommandResult r = comtest::RunRegSvr(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
}

TEST(ComModule, RegSvrRegistersOnlyWhatChangedSinceItWasRegistered) {
  registry::testing::TestHome home;
  const std::string module = ModulePath();
  const std::string plain = PlainLibrary();
  // One pass over a real component module and an ordinary library, as when a whole folder is
  // handed over. The ordinary one must not make the pass fail.
  const std::string pass = "--if-changed '" + module + "' '" + plain + "'";

  const comtest::CommandResult first = comtest::RunRegSvr(pass);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("DllRegisterServer of " + module + " succeeded"),
            std::string::npos)
      << first.output;
  EXPECT_NE(first.output.find("not a component module; skipped"), std::string::npos)
      << "a library without entry points is noted, not a failure";
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kClassKey + "\\InprocServer32", ""), module);

  // Taken after the first pass so that the second can be compared with it byte for byte. The
  // second pass must also stay silent about the ordinary library, which means that its result is
  // remembered too.
  const std::string store = home.Read("user.reg");
  const comtest::CommandResult second = comtest::RunRegSvr(pass);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("succeeded"), std::string::npos) << second.output;
  EXPECT_EQ(second.output.find("skipped"), std::string::npos) << "not loaded again";
  EXPECT_EQ(home.Read("user.reg"), store) << "nothing was written";

  // Removed keys are not noticed (the stamp says the module is registered) until the module
  // changes; a plain registration always registers.
  ASSERT_EQ(registry::DeleteTree(HKEY_CURRENT_USER, "Software\\Classes\\" + kClassKey),
            ERROR_SUCCESS);
  ASSERT_EQ(comtest::RunRegSvr("'" + module + "'").exitCode, 0);
  EXPECT_TRUE(registry::KeyExists(HKEY_CLASSES_ROOT, kClassKey));

  // Unregistering has to drop the stamp along with the keys. If the stamp stayed, the next pass
  // would see an unchanged file, skip it and leave the class unregistered.
  ASSERT_EQ(comtest::RunRegSvr("-u '" + module + "'").exitCode, 0);
  const comtest::CommandResult again = comtest::RunRegSvr(pass);
  EXPECT_NE(again.output.find("DllRegisterServer of " + module + " succeeded"),
            std::string::npos)
      << "unregistering forgets the stamp: " << again.output;
  ASSERT_EQ(comtest::RunRegSvr("-u '" + module + "'").exitCode, 0);
}

TEST(ComModule, ARegistrationThatFailsPartWayWritesNothing) {
  registry::testing::TestHome home;
  // Gives the store some content first, so the later comparison also shows that existing values
  // survive a failed registration.
  ASSERT_EQ(registry::WriteString(HKEY_CURRENT_USER, "Software\\Zolm", "kept", "yes"),
            ERROR_SUCCESS);
  const std::string before = home.Read("user.reg");
  constexpr CLSID kFirst = com::GuidLiteral("{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D06}");
  constexpr CLSID kSecond = com::GuidLiteral("{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D07}");
  // The order matters: the valid class comes first, so its keys have already been dealt with when
  // the second one fails. Undoing or holding back that first part is what the test is about.
  const com::ClassEntry classes[] = {
      {kFirst, "ZolmTest.First.1", "ZolmTest.First", "Both", "first", nullptr},
      // A key name with a control character cannot be stored: the second class fails.
      {kSecond, "ZolmTest.Second\x01.1", nullptr, "Both", "second", nullptr},
  };
  EXPECT_EQ(com::ModuleRegisterServer(classes, reinterpret_cast<const void*>(&ModulePath)),
            SELFREG_E_CLASS);
  EXPECT_EQ(home.Read("user.reg"), before);
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, "CLSID\\" + com::GuidToString(kFirst)));

  // The same first entry succeeds on its own, which shows that the failure above came from the
  // second class alone.
  EXPECT_EQ(com::ModuleRegisterServer(std::span(classes, 1),
                                      reinterpret_cast<const void*>(&ModulePath)),
            S_OK);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "ZolmTest.First\\CurVer", ""),
            "ZolmTest.First.1");
  EXPECT_EQ(com::ModuleUnregisterServer(std::span(classes, 1)), S_OK);
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, "ZolmTest.First"));
}

TEST(ClassIds, TextFormsAndProgIdChecks) {
  constexpr CLSID kId = com::GuidLiteral("{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D05}");
  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(kId, &text), S_OK);
  EXPECT_EQ(std::wstring(text), L"{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D05}");
  CoTaskMemFree(text);
  OLECHAR buffer[39];
  // A GUID takes 38 characters: 32 hex digits, 4 hyphens and 2 braces. With the terminator that
  // makes 39, and the returned count includes it; a buffer of 38 is refused with 0 rather than cut
  // short.
  EXPECT_EQ(StringFromGUID2(kId, buffer, 39), 39);
  EXPECT_EQ(StringFromGUID2(kId, buffer, 38), 0) << "no room for the terminator";

  CLSID parsed{};
  EXPECT_EQ(CLSIDFromString(L"{0b7e1d44-6a2f-4c3b-9e8d-5f1a2b3c4d05}", &parsed), S_OK);
  EXPECT_EQ(parsed, kId);
  IID iid{};
  // The last group has 11 digits instead of 12. IIDFromString reports this with its own code, not
  // the CO_E_CLASSSTRING used for class ids.
  EXPECT_EQ(IIDFromString(L"{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D0}", &iid), CO_E_IIDSTRING);

  registry::testing::TestHome home;
  // Plants a CLSID subkey below a class key, the place a lookup would reach if it simply appended
  // \CLSID to a text such as CLSID\{...}. The refusal below must come from checking the name, not
  // from a missing key.
  ASSERT_EQ(registry::WriteString(HKEY_CURRENT_USER,
                                  "Software\\Classes\\" + kClassKey + "\\CLSID", "",
                                  com::GuidToString(kId)),
            ERROR_SUCCESS);
  const std::wstring path = L"CLSID\\" + std::wstring(L"{0B7E1D44-6A2F-4C3B-9E8D-5F1A2B3C4D01}");
  EXPECT_EQ(CLSIDFromProgID(path.c_str(), &parsed), CO_E_CLASSSTRING)
      << "a ProgID with a backslash would name another key";
  EXPECT_EQ(CLSIDFromProgID(L"", &parsed), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(L"No.Such.Class", &parsed), CO_E_CLASSSTRING);
  // In this store kId appears only as a value and has no class key of its own, so there is no
  // ProgID to find.
  EXPECT_EQ(ProgIDFromCLSID(kId, &text), REGDB_E_CLASSNOTREG);
}
