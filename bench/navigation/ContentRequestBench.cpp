// A 20 MB package member through the content request (the package store's member stream, the
// read-ahead thread and the request's Reads, as the view's URL layer drives them) beside
// libzip inflating the same member from the same archive (the peer), in one run. Both read the
// archive warm from the page cache; each iteration is one pass over the member.
#include "bench/PeerRatios.h"
#include "content/pathwarden/CNerbPlugProt.h"
#include "content/pathwarden/ProtocolModule.h"
#include "content/pathwarden/tests/FakeAssetshelf.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/pathwarden/tests/FakePackageAccess.h"
#include "content/pathwarden/tests/RecordingSink.h"
#include "content/store/CSecurityOb.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMemberBytes = 20u << 20;
constexpr char kGuid[] = "{BE0C0000-0000-4000-8000-000000000001}";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "content request benchmark: %s\n", what);
  std::abort();
}

/// Writes PKG/PKG.dpk under `root` with a manifest and the member "big.bin" of text at random (deflate keeps
/// about 60 %). Returns the package folder.
std::string MakePackage(const std::string& root, std::string& bytes) {
  std::mt19937 random(7);
  bytes.assign(kMemberBytes, ' ');
  for (char& c : bytes) {
    const unsigned pick = random() % 28;
    c = pick < 26 ? static_cast<char>('a' + pick) : pick == 26 ? ' ' : '\n';
  }
  const std::string folder = root + "/PKG";
  std::filesystem::create_directories(folder);
  int code = 0;
  zip_t* archive = zip_open((folder + "/PKG.dpk").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) Fail("the archive cannot be created");
  static const std::string kManifest =
      "<PackageManifest xmlns=\"urn:schemas-corvane:nerb\"><PackageFileList>"
      "<PackageFile FileName=\"big.bin\" CryptographicHash=\"0\"/></PackageFileList></PackageManifest>";
  for (const auto& [name, member] : {std::pair<const char*, const std::string*>{"PackageManifest.enc", &kManifest},
                                     std::pair<const char*, const std::string*>{"big.bin", &bytes}}) {
    zip_source_t* source = zip_source_buffer(archive, member->data(), member->size(), 0);
    if (!source || zip_file_add(archive, name, source, 0) < 0) Fail("a member cannot be added");
  }
  if (zip_close(archive) != 0) Fail("the archive cannot be written");
  return folder;
}

/// Inflates the member with libzip into a buffer; the byte count.
std::size_t ReadWithLibzip(const std::string& archivePath) {
  int code = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &code);
  zip_file_t* file = archive ? zip_fopen(archive, "big.bin", 0) : nullptr;
  if (!file) Fail("libzip cannot open the member");
  std::vector<char> buffer(65536);
  std::size_t total = 0;
  while (true) {
    const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n <= 0) break;
    total += std::size_t(n);
  }
  zip_fclose(file);
  zip_close(archive);
  return total;
}

/// The package the benchmarks read, made once in the temporary folder and removed at exit.
struct Package {
  std::string root = std::filesystem::temp_directory_path() / ("zolm-content-bench-" + std::to_string(getpid()));
  std::string bytes;
  std::string folder = MakePackage(root, bytes);
  std::string archive = folder + "/PKG.dpk";
  Package() { ReadWithLibzip(archive); }  // warm the page cache
  ~Package() { std::filesystem::remove_all(root); }
};

const Package& ThePackage() {
  static const Package package;
  return package;
}

void MemberThroughContentRequest(benchmark::State& state) {
  const Package& package = ThePackage();
  pathwarden::testing::FakePackageAccess access;
  access.List(kGuid, package.folder);
  navigation::CPackageLayoutParser parser;
  com::ComPtr<store::CSecurityOb> store = com::MakeObject<store::CSecurityOb>();
  auto assetshelf = com::MakeObject<pathwarden::testing::FakeAssetshelf>();
  auto library = com::MakeObject<navigation::testing::FakeLibrary>();
  pathwarden::ProtocolModuleInit({store.Get(), &access, &parser, assetshelf.Get(), library.Get()});
  for (auto _ : state) {
    pathwarden::CNerbPlugProt protocol;
    pathwarden::testing::RecordingSink sink;
    sink.ReadFrom(&protocol);
    if (protocol.Start(std::string("x-nerb://package.") + kGuid + "/big.bin", &sink, &sink, 0) != S_OK) Fail("the request does not start");
    if (!sink.WaitForEndOfData() || sink.Bytes() != package.bytes) Fail("the request's bytes differ");
    protocol.Terminate();
  }
  pathwarden::ProtocolModuleTerm();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMemberBytes));
}
BENCHMARK(MemberThroughContentRequest)->Name("ContentRequest/ours")->UseRealTime()->Unit(benchmark::kMillisecond);

void MemberThroughLibzip(benchmark::State& state) {
  const Package& package = ThePackage();
  for (auto _ : state) {
    if (ReadWithLibzip(package.archive) != kMemberBytes) Fail("libzip's byte count differs");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMemberBytes));
}
BENCHMARK(MemberThroughLibzip)->Name("ContentRequest/peer:libzip")->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
