// VerifyPackage of a generated package archive of about 100 MB (168 MB inflated), all warm (the
// archive in the page cache, everything measured the same way, wall clock):
// - StoreVerify/ours: VerifyPackage, which inflates every member and checks its MD5 digest
//   against the manifest;
// - StoreVerify/peer:unzip-p-md5sum: `unzip -p` inflating every member into `md5sum`, the same
//   inflation and digest work in two other programs (their start is a few milliseconds);
// - StoreVerify/peer:unzip-t: `unzip -t`, inflation with a CRC of every member;
// - StoreVerify/floor:inflate-md5: the bare loop, every member inflated through libzip and
//   digested, nothing else.
// The ratios (ours / peer or floor) follow the table.
// PackageVerifyMembers/ours/<n>: VerifyPackage of packages of 1,000, 10,000 and 100,000 one-byte
// members, the manifest's walk and a look-up and digest per member; the time per member stays
// the same from one size to the next (the fitted complexity is printed after the table).
#include "content/store/CSecurityOb.h"
#include "content/store/Md5.h"
#include "bench/PeerRatios.h"
#include "platform/com/WideText.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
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

/// Writes <name>/<name>.dpk under `root`: `members` members made by `bytesOf` and a manifest
/// with the digest of every one. Returns the package folder.
template <class BytesOf>
std::string MakePackage(const std::string& root, const std::string& name, int members, BytesOf bytesOf) {
  const std::string folder = root + "/" + name;
  std::filesystem::create_directories(folder);
  int code = 0;
  zip_t* archive = zip_open((folder + "/" + name + ".dpk").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) std::abort();
  std::vector<std::string> contents;
  std::ostringstream manifest;
  manifest << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PackageManifest xmlns=\"urn:schemas-corvane:nerb\""
           << " Version=\"1.0\" PackageCode=\"BENCH\" ModificationTime=\"2003-01-24T10:21:35.000\">\n"
           << "<PackageFileList>\n";
  contents.reserve(static_cast<std::size_t>(members) + 1);
  for (int i = 0; i < members; ++i) {
    contents.push_back(bytesOf(static_cast<unsigned>(i)));
    store::Md5 digest;
    digest.Update({reinterpret_cast<const std::uint8_t*>(contents.back().data()), contents.back().size()});
    manifest << "<PackageFile FileName=\"pages\\page" << i << ".xml\" CryptographicHash=\""
             << store::Md5ToHex(digest) << "\"/>\n";
  }
  manifest << "</PackageFileList>\n<InitialPackageCatalogList/>\n</PackageManifest>\n";
  contents.push_back(manifest.str());
  for (int i = 0; i <= members; ++i) {
    const std::string member = i < members ? "pages/page" + std::to_string(i) + ".xml" : "PackageManifest.enc";
    const std::string& bytes = contents[static_cast<std::size_t>(i)];
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(archive, member.c_str(), source, 0) < 0) std::abort();
  }
  if (zip_close(archive) != 0) std::abort();
  return folder;
}

void Run(benchmark::State& state, const std::string& command) {
  if (std::system(command.c_str()) != 0) state.SkipWithError((command + " failed").c_str());
}

/// The scratch folder of the archives, removed at the end of the process.
const std::string& ScratchRoot() {
  static const std::string root = [] {
    char pattern[] = "/tmp/zolm-store-bench-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    std::atexit([] { std::filesystem::remove_all(ScratchRoot()); });
    return std::string(pattern);
  }();
  return root;
}

/// The archive, made once and read once so that every side finds it in the page cache.
const std::string& PackageFolder() {
  static const std::string folder = [] {
    const std::string made = MakePackage(ScratchRoot(), "PKG", kMembers, MemberBytes);
    if (std::system(("cat '" + made + "/PKG.dpk' > /dev/null").c_str()) != 0) std::abort();
    return made;
  }();
  return folder;
}

/// Verifies a package of state.range(0) one-byte members (made before the timing).
void VerifyManyMembers(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::string made = MakePackage(ScratchRoot(), "MANY" + std::to_string(members), members,
                                       [](unsigned i) { return std::string(1, static_cast<char>('a' + i % 26)); });
  const std::wstring folder = com::FromUtf8(made);
  com::ComPtr<store::CSecurityOb> object = com::MakeObject<store::CSecurityOb>();
  const std::string archive = made + "/MANY" + std::to_string(members) + ".dpk";
  std::int64_t second = 1'000'000'000;
  for (auto _ : state) {
    // A new modification time makes the archive a version the store has not verified yet.
    state.PauseTiming();
    const timespec times[2] = {{second, 0}, {second, 0}};
    ++second;
    if (::utimensat(AT_FDCWD, archive.c_str(), times, 0) != 0) state.SkipWithError("cannot touch the archive");
    state.ResumeTiming();
    if (object->VerifyPackage(folder.c_str()) != S_OK) state.SkipWithError("the package did not verify");
  }
  state.SetComplexityN(members);
  state.counters["seconds_per_member"] =
      benchmark::Counter(static_cast<double>(members), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

std::string ArchivePath() { return PackageFolder() + "/PKG.dpk"; }

void Verify(benchmark::State& state) {
  const std::wstring folder = com::FromUtf8(PackageFolder());
  com::ComPtr<store::CSecurityOb> object = com::MakeObject<store::CSecurityOb>();
  for (auto _ : state)
    if (object->VerifyPackage(folder.c_str()) != S_OK) state.SkipWithError("the package did not verify");
  state.counters["archive_MB"] = static_cast<double>(std::filesystem::file_size(ArchivePath())) / 1e6;
}

void InflateIntoMd5sum(benchmark::State& state) {
  const std::string command = "unzip -p '" + ArchivePath() + "' | md5sum > /dev/null";
  for (auto _ : state) Run(state, command);
}

void UnzipTest(benchmark::State& state) {
  const std::string command = "unzip -tqq '" + ArchivePath() + "' > /dev/null";
  for (auto _ : state) Run(state, command);
}

/// Every member inflated and digested, in the archive's order.
void InflateAndDigest(benchmark::State& state) {
  std::vector<std::uint8_t> piece(1 << 16);
  for (auto _ : state) {
    int code = 0;
    zip_t* archive = zip_open(ArchivePath().c_str(), ZIP_RDONLY, &code);
    if (!archive) {
      state.SkipWithError("libzip cannot open the archive");
      break;
    }
    const zip_int64_t members = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < members; ++i) {
      zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      if (!member) continue;
      store::Md5 digest;
      for (zip_int64_t read; (read = zip_fread(member, piece.data(), piece.size())) > 0;)
        digest.Update({piece.data(), static_cast<std::size_t>(read)});
      benchmark::DoNotOptimize(digest.Finish());
      zip_fclose(member);
    }
    zip_discard(archive);
  }
}

constexpr int kRuns = 3;
BENCHMARK(Verify)->Name("StoreVerify/ours")->Iterations(kRuns)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InflateIntoMd5sum)->Name("StoreVerify/peer:unzip-p-md5sum")->Iterations(kRuns)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UnzipTest)->Name("StoreVerify/peer:unzip-t")->Iterations(kRuns)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InflateAndDigest)->Name("StoreVerify/floor:inflate-md5")->Iterations(kRuns)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(VerifyManyMembers)
    ->Name("PackageVerifyMembers/ours")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(kRuns)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
