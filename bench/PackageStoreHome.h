#pragma once
// For the benchmarks of the content stores: the program's home in a new scratch folder, with
// "security.SecurityOb" (the package store the catalogue reads and writes through) served in
// this process.

#include "content/store/CSecurityOb.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

/// Makes a new folder from `pattern` (ending in "XXXXXX"), points the program's home, data
/// home and temporary folder there and serves the package store; the folder's path. Exits
/// the process when the folder cannot be made.
inline std::string MakePackageStoreHome(std::string pattern) {
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  for (const char* variable : {"ZOLM_HOME", "XDG_DATA_HOME", "TMPDIR"}) setenv(variable, pattern.c_str(), 1);
  registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\security.SecurityOb\\CLSID", "",
                        com::GuidToString(store::kClsidSecurityOb));
  DWORD cookie = 0;
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<store::CSecurityOb>();
  CoRegisterClassObject(store::kClsidSecurityOb, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  return pattern;
}

} // namespace bench
