// The library page's package rows (LibraryViewQueries::PopulateGroup) of 10,000 packages: one
// group holding all of them, and the whole catalogue shown group by group (100 groups of 100).
// Packages are in-memory objects with every property the rows read, so the figures are the
// cost of reading the properties and writing (and escaping) the rows; the package library's
// own lookups are not in them. Every figure is warm: the group list is cached before timing.

#include "content/pages/library/LibraryViewQueries.h"
#include "content/pages/library/tests/FakeLibraryContent.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using pages::testing::FakeContentLibrary;
using pages::testing::GroupSpec;
using pages::testing::PackageFacts;

constexpr int kPackages = 10000;

PackageFacts Package(int index) {
  const std::string n = std::to_string(index);
  PackageFacts facts;
  facts.guid = "{00000000-0000-0000-0000-" + std::string(12 - n.size(), '0') + n + "}";
  facts.code = "song_" + n;
  facts.title = "Prelude & Fugue No. " + n + " \"in C\"";
  facts.authors = std::vector<std::u16string>{u"J. S. Bach", u"Editor"};
  facts.artists = std::vector<std::u16string>{u"Artist"};
  facts.instruments = std::vector<std::u16string>{u"Piano"};
  facts.purchaseUrl = "https://shop.example/buy?code=song_" + n;
  facts.installed = index % 3 == 0;
  facts.purchased = index % 4 == 0;
  if (facts.installed) facts.firstPage = "x-nerb://package." + facts.guid + "/page1.html";
  return facts;
}

std::vector<GroupSpec> Groups(int groups) {
  std::vector<GroupSpec> list(static_cast<std::size_t>(groups));
  for (int i = 0; i < kPackages; ++i) {
    GroupSpec& group = list[static_cast<std::size_t>(i % groups)];
    group.name = "Group " + std::to_string(i % groups);
    group.packages.push_back(Package(i));
  }
  return list;
}

void PopulateGroups(benchmark::State& state, int groups) {
  auto library = com::MakeObject<FakeContentLibrary>();
  library->queries["full_content"] = Groups(groups);
  pages::LibraryViewQueries queries(com::ComPtr<ICrateshelfAccess>(library.Get()), pages::PackageDetailSources{});
  queries.CacheQuery("full_content");
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int group = 0; group < groups; ++group) bytes += queries.PopulateGroup("full_content", group)->size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["packages"] = kPackages;
  state.counters["html_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kPackages);
}

void BM_PopulateOneGroupOf10000(benchmark::State& state) { PopulateGroups(state, 1); }
void BM_Populate100GroupsOf100(benchmark::State& state) { PopulateGroups(state, 100); }

BENCHMARK(BM_PopulateOneGroupOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Populate100GroupsOf100)->Unit(benchmark::kMillisecond);

} // namespace
