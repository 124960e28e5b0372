// The catalogue store loading arbitrary catalogue files: the input is split at the line
// "--8<--" into the main file, the tree file, package list 1, summary list 1, the older single
// catalogue and the three index files, which a store in a scratch data folder then loads, lists,
// reads by GUID and flushes.
#include "content/catalog/CatalogParser.h"
#include "content/store/CSecurityOb.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string g_folder;

const char* const kFiles[] = {
    "PackageCatalogMain.xml", "PackageCatalogTree.xml", "PackageCatalogPk1.xml",
    "PackageCatalogSu1.xml", "PackageCatalog.xml", "PackageCatalog.index",
    "PackageCatalogModtime.index", "PackageCatalogLookup.index",
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char scratch[] = "/tmp/zolm-catalog-fuzz-XXXXXX";
  const char* base = mkdtemp(scratch);
  if (base == nullptr) {
    std::abort();
  }
  setenv("XDG_DATA_HOME", base, 1);
  setenv("ZOLM_HOME", base, 1);
  setenv("TMPDIR", base, 1);
  g_folder = std::string(base) + "/zolm/PackageConfig/";
  registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\security.SecurityOb\\CLSID", "",
                        com::GuidToString(store::kClsidSecurityOb));
  DWORD cookie = 0;
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<store::CSecurityOb>();
  CoRegisterClassObject(store::kClsidSecurityOb, factory.Get(), CLSCTX_INPROC_SERVER,
                        REGCLS_MULTIPLEUSE, &cookie);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::error_code error;
  fs::remove_all(g_folder, error);
  fs::create_directories(g_folder, error);
  std::size_t start = 0;
  for (const char* name : kFiles) {
    if (start > input.size()) {
      break;
    }
    const std::size_t cut = input.find("\n--8<--\n", start);
    const std::string part = input.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    if (!part.empty()) {
      std::ofstream(g_folder + name, std::ios::binary) << part;
    }
    start = cut == std::string::npos ? input.size() + 1 : cut + 8;
  }
  try {
    com::ComPtr<IListreader> store(com::MakeObject<catalog::CatalogParser>().Get());
    VARIANT list;
    VariantInit(&list);
    if (store->GetGuidList(&list) == S_OK) {
      const auto* values = static_cast<const VARIANT*>(list.parray->pvData);
      for (ULONG i = 0; i < list.parray->rgsabound[0].cElements && i < 8; ++i) {
        com::ComPtr<IUnknown> package;
        com::ComPtr<IUnknown> summary;
        store->GetPackageAndSummaryNodes(values[i].bstrVal, package.Put(), summary.Put());
      }
      store->SortGuidList(&list);
      VariantClear(&list);
    }
    com::ComPtr<IUnknown> node;
    store->GetTopLevelChild(nullptr, node.Put());
    store->FlushFileChanges();
  } catch (const std::exception&) {
    // A store that cannot be made is a clean failure, not a fault.
  }
  return 0;
}
