// Arbitrary archive bytes through the store's archive calls: every member read whole, the
// package verification, the zipped-document read, and the member requests of a store object
// for the manifest's own names.
#include "content/schema/SchemaMessages.h"
#include "content/store/CSecurityOb.h"
#include "content/store/PackageArchive.h"
#include "content/store/PackageChecks.h"
#include "content/store/PackageManifest.h"
#include "fuzz/store/FuzzFile.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/WideText.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    schema::SetMessageSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  std::string error;
  const std::unique_ptr<store::PackageArchive> archive = store::PackageArchive::OpenBytes({data, size}, error);
  if (!archive) return 0;
  std::vector<std::uint8_t> bytes;
  for (std::uint64_t i = 0; i < archive->Count() && i < 64; ++i) {
    if (archive->Info(i)) archive->ReadWhole(i, bytes, error);
  }
  std::string reason;
  store::VerifyArchive(*archive, reason);
  store::ReadFirstMember(*archive, bytes, reason);

  // The same bytes as an installed package, asked for by a store object.
  const std::string path = store::fuzz::ScratchPath("package.dpk");
  store::fuzz::WriteScratch(path, data, size);
  std::vector<std::wstring> names = {L"PackageManifest.enc", L"GroupIndex.edx", L"missing.xml"};
  store::PackageManifest manifest;
  if (const auto index = archive->Find(store::kManifestMember);
      index && archive->ReadWhole(*index, bytes, error) && store::ParsePackageManifest(bytes, manifest, error)) {
    for (const store::ManifestFile& file : manifest.files) {
      if (file.fileName && names.size() < 16) names.push_back(com::FromUtf8(*file.fileName));
    }
    for (const std::string& catalog : manifest.initialCatalogs) {
      if (names.size() < 20) names.push_back(com::FromUtf8(catalog));
    }
  }
  com::ComPtr<store::CSecurityOb> object = com::MakeObject<store::CSecurityOb>();
  const std::wstring widePath = com::FromUtf8(path);
  for (const std::wstring& name : names) {
    com::ComPtr<IStream> stream;
    if (SUCCEEDED(object->OpenPackageMember(widePath.c_str(), name.c_str(), stream.Put()))) {
      char buffer[4096];
      ULONG got = 0;
      for (int reads = 0; reads < 64 && stream->Read(buffer, sizeof buffer, &got) == S_OK && got > 0; ++reads) {
      }
      stream->Seek(0, STREAM_SEEK_SET, nullptr);
    }
  }
  com::ComPtr<IStream> document;
  object->ReadZippedDocument(widePath.c_str(), document.Put());
  SetErrorInfo(0, nullptr);
  return 0;
}
