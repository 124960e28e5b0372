// A catalogue update of 1,000, 10,000 and 100,000 packages (one package-tree node and one
// code-list entry each) merged into an empty and into a full catalogue of as many packages, in
// memory: the tree and list merges of the catalogue model without the catalogue store's file
// work. The floor merges the same documents with bare libxml2 calls: the update's group found
// by its title, each package looked up by its code in an ordered map of the catalogue's, newer
// ones copied over or inserted in code order, the code list's entries replaced or appended.
#include "bench/PeerRatios.h"
#include "content/navigation/CatalogMerge.h"
#include "content/schema/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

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

/// The update and the catalogue of a case, parsed afresh for each merge (not timed).
struct Documents {
  schema::XmlDocumentPtr catalog, source;
  xmlNodePtr catalogTree, updateTree;
  Documents(const std::string& existing, const std::string& update)
      : catalog(schema::XmlDocument::Parse(existing, "catalog.xml")),
        source(schema::XmlDocument::Parse(update, "update.xml")),
        catalogTree(xmlFirstElementChild(xmlDocGetRootElement(catalog->Get()))),
        updateTree(xmlFirstElementChild(xmlDocGetRootElement(source->Get()))) {}
};

/// Times `merge` over the case's documents: arg 0 the update's packages, arg 1 whether the
/// catalogue holds as many already.
template <class Merge>
void TimeMerges(benchmark::State& state, Merge merge) {
  const int packages = static_cast<int>(state.range(0));
  const std::string update = Catalogue(packages, "2006-01-01T00:00:00.000");
  const std::string existing = Catalogue(state.range(1) != 0 ? packages : 0, "2005-01-01T00:00:00.000");
  for (auto _ : state) {
    state.PauseTiming();
    {
      Documents documents(existing, update);
      state.ResumeTiming();
      merge(documents);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void Merge(benchmark::State& state) {
  TimeMerges(state, [](Documents& d) {
    navigation::MergePackageTree(d.catalogTree, d.updateTree, navigation::kEpochTime);
    navigation::MergeCodeList(xmlNextElementSibling(d.catalogTree), xmlNextElementSibling(d.updateTree),
                              "ComponentCode", navigation::kEpochTime);
  });
}

std::string AttributeOf(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

/// The first element child of `node` with `name` whose Title child reads `title`.
xmlNodePtr GroupTitled(xmlNodePtr node, const std::string& title) {
  for (xmlNodePtr child = xmlFirstElementChild(node); child; child = xmlNextElementSibling(child)) {
    const xmlNodePtr first = xmlFirstElementChild(child);
    if (!first) continue;
    xmlChar* text = xmlNodeGetContent(first);
    const bool same = text && title == reinterpret_cast<const char*>(text);
    xmlFree(text);
    if (same) return child;
  }
  return nullptr;
}

/// The floor's merge of one level: the update's children keyed by `key` into `into`'s.
void BareMergeChildren(xmlNodePtr into, xmlNodePtr from, const char* key, bool inKeyOrder) {
  std::map<std::string, xmlNodePtr> byKey;
  for (xmlNodePtr child = xmlFirstElementChild(into); child; child = xmlNextElementSibling(child)) {
    if (std::string k = AttributeOf(child, key); !k.empty()) byKey.emplace(std::move(k), child);
  }
  for (xmlNodePtr entry = xmlFirstElementChild(from); entry; entry = xmlNextElementSibling(entry)) {
    std::string k = AttributeOf(entry, key);
    if (k.empty()) continue;
    const auto [at, added] = byKey.try_emplace(std::move(k), nullptr);
    if (!added) {
      if (!(AttributeOf(at->second, "ModificationTime") < AttributeOf(entry, "ModificationTime"))) continue;
      const xmlNodePtr old = at->second;
      at->second = xmlCopyNode(entry, 1);
      xmlReplaceNode(old, at->second);
      xmlFreeNode(old);
      continue;
    }
    at->second = xmlCopyNode(entry, 1);
    const auto next = std::next(at);
    if (inKeyOrder && next != byKey.end()) xmlAddPrevSibling(next->second, at->second);
    else xmlAddChild(into, at->second);
  }
}

void BareMerge(benchmark::State& state) {
  TimeMerges(state, [](Documents& d) {
    BareMergeChildren(GroupTitled(d.catalogTree, "All"), GroupTitled(d.updateTree, "All"), "PackageCode", true);
    BareMergeChildren(xmlNextElementSibling(d.catalogTree), xmlNextElementSibling(d.updateTree), "ComponentCode",
                      false);
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"packages", "full"})->Unit(benchmark::kMillisecond);
  for (const int packages : {1000, 10000, 100000})
    for (const int full : {0, 1}) b->Args({packages, full});
}

} // namespace

BENCHMARK(Merge)->Name("CatalogMerge/ours")->Apply(Sizes);
BENCHMARK(BareMerge)->Name("CatalogMerge/floor:bare-libxml2")->Apply(Sizes);

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
