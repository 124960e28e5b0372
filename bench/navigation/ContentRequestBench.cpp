// A 20 MB package member through the content request (the package store's member stream, the
// read-ahead thread and the request's Reads, as the view's URL layer drives them) beside
// libzip inflating the same member from the same archive, in one run. Both read the archive
// warm from the page cache; the figures are wall-clock seconds of one pass each.
#include "content/navigation/CNerbPlugProt.h"
#include "content/navigation/ProtocolModule.h"
#include "content/navigation/tests/FakeAssetshelf.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/navigation/tests/FakePackageAccess.h"
#include "content/navigation/tests/RecordingSink.h"
#include "content/store/CSecurityOb.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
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

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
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

void BM_MemberThroughContentRequest(benchmark::State& state) {
  const std::string root = std::filesystem::temp_directory_path() / ("zolm-content-bench-" + std::to_string(getpid()));
  std::string bytes;
  const std::string folder = MakePackage(root, bytes);
  navigation::testing::FakePackageAccess access;
  access.List(kGuid, folder);
  navigation::CPackageLayoutParser parser;
  com::ComPtr<store::CSecurityOb> store = com::MakeObject<store::CSecurityOb>();
  auto assetshelf = com::MakeObject<navigation::testing::FakeAssetshelf>();
  auto library = com::MakeObject<navigation::testing::FakeLibrary>();
  navigation::ProtocolModuleInit({store.Get(), &access, &parser, assetshelf.Get(), library.Get()});
  ReadWithLibzip(folder + "/PKG.dpk");  // warm the page cache

  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    navigation::CNerbPlugProt protocol;
    navigation::testing::RecordingSink sink;
    sink.ReadFrom(&protocol);
    if (protocol.Start(std::string("x-nerb://package.") + kGuid + "/big.bin", &sink, &sink, 0) != S_OK) Fail("the request does not start");
    if (!sink.WaitForEndOfData() || sink.Bytes() != bytes) Fail("the request's bytes differ");
    protocol.Terminate();
    const double ours = Seconds(start);

    start = std::chrono::steady_clock::now();
    if (ReadWithLibzip(folder + "/PKG.dpk") != kMemberBytes) Fail("libzip's byte count differs");
    const double libzip = Seconds(start);

    state.counters["content_request_s"] = ours;
    state.counters["libzip_s"] = libzip;
    state.counters["ours_per_libzip"] = ours / libzip;
  }
  navigation::ProtocolModuleTerm();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_MemberThroughContentRequest)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
