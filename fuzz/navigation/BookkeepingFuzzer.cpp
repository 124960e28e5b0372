// The package bookkeeping's readers of the package list and the server configuration over
// arbitrary bytes: entry lookups and enumeration, the listed test, server URLs by code and the
// configuration's stamps. The package store is a fake that serves the input for every data
// file and keeps what is written in memory.
#include "content/navigation/CPackageAccess.h"
#include "platform/com/ComObject.h"
#include "platform/storage/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class BytesStore final : public com::ComObject<IPackageStore> {
 public:
  std::string bytes;

  HRESULT ReadDataFile(LPCWSTR, IStream** stream) override {
    if (bytes.empty()) return E_UNEXPECTED;
    return storage::CreateMemoryStream({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, stream);
  }
  HRESULT WriteDataFile(LPCWSTR, IStream* stream, BOOL) override {
    std::vector<std::uint8_t> written;
    const HRESULT hr = storage::ReadWholeStream(stream, written);
    if (SUCCEEDED(hr)) bytes.assign(written.begin(), written.end());
    return hr;
  }
  HRESULT OpenPackageMember(LPCWSTR, LPCWSTR, IStream**) override { return E_FAIL; }
  HRESULT VerifyPackage(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT UnusedSlot7() override { return E_NOTIMPL; }
  HRESULT UnusedSlot8() override { return E_NOTIMPL; }
  HRESULT UnusedSlot9() override { return E_NOTIMPL; }
  HRESULT UnusedSlot10() override { return E_NOTIMPL; }
  HRESULT UnusedSlot11() override { return E_NOTIMPL; }
  HRESULT GetCustomerGuid(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT SetCustomerGuid(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT GetGuids(BSTR*, BSTR*) override { return E_NOTIMPL; }
  HRESULT ReadZippedDocument(LPCWSTR, IStream**) override { return E_NOTIMPL; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Settings and the data folder go to a scratch folder of their own.
  static char folder[] = "/tmp/zolm-bookkeeping-fuzz-XXXXXX";
  if (::mkdtemp(folder) == nullptr) std::abort();
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  });
  ::setenv("ZOLM_HOME", folder, 1);
  ::setenv("XDG_DATA_HOME", folder, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static com::ComPtr<BytesStore> store = com::MakeObject<BytesStore>();
  static navigation::CPackageAccess access(nullptr);
  static const bool once = (access.SetPackageStore(store.Get()), true);
  (void)once;
  store->bytes.assign(reinterpret_cast<const char*>(data), size);
  access.ReleasePackageList();
  access.InstallServerConfiguration("");  // empties the URL cache

  std::string guid, file, url;
  bool flag = false;
  for (int index = 0; access.GetPackageListEntry(index, guid, file) == S_OK && index < 64; ++index) {
    access.IsPackageListed(guid, flag);
    access.GetPackageEntry(guid, file, url);
  }
  access.IsPackageListed("{g}", flag);
  access.GetServerURL("PackageDownload", url);
  access.GetServerURL("csSstylesheet", url);
  std::optional<std::string> time;
  access.GetServerConfigurationStamps(time, url);
  return 0;
}
