// VerifyPackage of a generated package archive of about 100 MB (168 MB inflated) beside `unzip -t` (inflate and CRC of every
// member) and `md5sum` (digest of the archive file) on the same file in one run. All three
// read the archive warm from the page cache (it was just written and read once); the figures
// are wall-clock seconds of one pass each, with the ratios ours/peer.
#include "content/store/CSecurityOb.h"
#include "content/store/Md5.h"
#include "platform/com/WideText.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMembers = 160;
constexpr std::size_t kMemberBytes = 1 << 20;

/// Letters and spaces at random: deflate keeps about 60 %, so 160 members of 1 MiB make an
/// archive of about 100 MB.
std::string MemberBytes(unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(kMemberBytes, ' ');
  for (char& c : bytes) {
    const unsigned pick = random() % 28;
    c = pick < 26 ? static_cast<char>('a' + pick) : pick == 26 ? ' ' : '\n';
  }
  return bytes;
}

/// Writes PKG/PKG.dpk under `root`: a manifest with the digest of every member. Returns the
/// package folder.
std::string MakePackage(const std::string& root) {
  const std::string folder = root + "/PKG";
  std::filesystem::create_directories(folder);
  int code = 0;
  zip_t* archive = zip_open((folder + "/PKG.dpk").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) std::abort();
  std::vector<std::string> contents;
  std::ostringstream manifest;
  manifest << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PackageManifest xmlns=\"urn:schemas-corvane:nerb\""
           << " Version=\"1.0\" PackageCode=\"BENCH\" ModificationTime=\"2003-01-24T10:21:35.000\">\n"
           << "<PackageFileList>\n";
  contents.reserve(kMembers + 1);
  for (int i = 0; i < kMembers; ++i) {
    contents.push_back(MemberBytes(static_cast<unsigned>(i)));
    store::Md5 digest;
    digest.Update({reinterpret_cast<const std::uint8_t*>(contents.back().data()), contents.back().size()});
    manifest << "<PackageFile FileName=\"pages\\page" << i << ".xml\" CryptographicHash=\""
             << store::Md5ToHex(digest) << "\"/>\n";
  }
  manifest << "</PackageFileList>\n<InitialPackageCatalogList/>\n</PackageManifest>\n";
  contents.push_back(manifest.str());
  for (int i = 0; i <= kMembers; ++i) {
    const std::string name = i < kMembers ? "pages/page" + std::to_string(i) + ".xml" : "PackageManifest.enc";
    const std::string& bytes = contents[static_cast<std::size_t>(i)];
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, 0) < 0) std::abort();
  }
  if (zip_close(archive) != 0) std::abort();
  return folder;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "store bench: %s failed\n", command.c_str());
}

void VerifyPackageBesidePeers(benchmark::State& state) {
  char pattern[] = "/tmp/zolm-store-bench-XXXXXX";
  if (!::mkdtemp(pattern)) std::abort();
  const std::string root = pattern;
  const std::string folder = MakePackage(root);
  const std::string archive = folder + "/PKG.dpk";
  Run("cat '" + archive + "' > /dev/null");  // warm the page cache for everyone
  const std::wstring wideFolder = com::FromUtf8(folder);
  com::ComPtr<store::CSecurityOb> object = com::MakeObject<store::CSecurityOb>();
  double ours = 0, unzip = 0, md5sum = 0;
  for (auto _ : state) {
    ours = Seconds([&] {
      if (object->VerifyPackage(wideFolder.c_str()) != S_OK) state.SkipWithError("the package did not verify");
    });
    unzip = Seconds([&] { Run("unzip -tqq '" + archive + "' > /dev/null"); });
    md5sum = Seconds([&] { Run("md5sum '" + archive + "' > /dev/null"); });
  }
  state.counters["archive_MB"] = static_cast<double>(std::filesystem::file_size(archive)) / 1e6;
  state.counters["ours_s"] = ours;
  state.counters["unzip_t_s"] = unzip;
  state.counters["md5sum_s"] = md5sum;
  state.counters["ours_per_unzip_t"] = ours / unzip;
  state.counters["ours_per_md5sum"] = ours / md5sum;
  std::filesystem::remove_all(root);
}
BENCHMARK(VerifyPackageBesidePeers)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
