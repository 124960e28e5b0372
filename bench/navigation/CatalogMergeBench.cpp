// A catalogue update of 10,000 packages (one package-tree node and one code-list entry each)
// merged into an empty and into a full catalogue, in memory: the tree and list merges of the
// catalogue model without the catalogue store's file work.
#include "content/navigation/CatalogMerge.h"
#include "content/schema/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kPackages = 10000;

std::string Catalogue(int packages, const char* time) {
  std::string tree = "<Nerb:PackageCatalog xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PackageTree>"
                     "<Nerb:PackageGroupNode><Nerb:Title>All</Nerb:Title>";
  std::string list = "<Nerb:ComponentList>";
  for (int i = 0; i < packages; ++i) {
    const std::string code = "P" + std::to_string(i);
    tree += "<Nerb:PackageNode PackageCode=\"" + code + "\" ModificationTime=\"" + time + "\"/>";
    list += "<Nerb:Component ComponentCode=\"" + code + "\" ModificationTime=\"" + time + "\"/>";
  }
  return tree + "</Nerb:PackageGroupNode></Nerb:PackageTree>" + list +
         "</Nerb:ComponentList></Nerb:PackageCatalog>";
}

void Merge(benchmark::State& state, int catalogued) {
  const std::string update = Catalogue(kPackages, "2006-01-01T00:00:00.000");
  const std::string existing = Catalogue(catalogued, "2005-01-01T00:00:00.000");
  for (auto _ : state) {
    state.PauseTiming();
    const schema::XmlDocumentPtr catalog = schema::XmlDocument::Parse(existing, "catalog.xml");
    const schema::XmlDocumentPtr source = schema::XmlDocument::Parse(update, "update.xml");
    xmlNodePtr catalogTree = xmlFirstElementChild(xmlDocGetRootElement(catalog->Get()));
    xmlNodePtr updateTree = xmlFirstElementChild(xmlDocGetRootElement(source->Get()));
    state.ResumeTiming();
    navigation::MergePackageTree(catalogTree, updateTree, navigation::kEpochTime);
    navigation::MergeCodeList(xmlNextElementSibling(catalogTree), xmlNextElementSibling(updateTree),
                              "ComponentCode", navigation::kEpochTime);
  }
}

void BM_MergeIntoEmptyCatalogue(benchmark::State& state) { Merge(state, 0); }
void BM_MergeIntoFullCatalogue(benchmark::State& state) { Merge(state, kPackages); }

BENCHMARK(BM_MergeIntoEmptyCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergeIntoFullCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
