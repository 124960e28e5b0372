// Lookups of the catalogue store over 10,000 packages (157 numbered pairs of files), beside a
// libxml2 XPath lookup by GUID in one document that holds all 10,000 packages. The file number,
// GUID-by-ID and existence lookups each have a floor: a bare hash table from the same texts,
// asked in the same order (the GUID's BSTR handed out and freed where ours hands one out). All
// timings are warm: the store is loaded and flushed once before the first benchmark runs.
#include "content/catalog/CatalogParser.h"
#include "content/schema/IXmlNode.h"
#include "content/store/CSecurityOb.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kPackages = 10000;
constexpr char kNerb[] = "xmlns:Nerb=\"urn:schemas-corvane:nerb\"";

std::string GuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-1111-2222-3333-444455556666}", n);
  return text;
}

std::string PackageXml(int n) {
  return "<Nerb:Package " + std::string(kNerb) + " GUID=\"" + GuidOf(n) + "\" PackageCode=\"P" +
         std::to_string(n) + "\" ModificationTime=\"2024-01-01T00:00:00\"><Nerb:Title>Song " +
         std::to_string(n) + "</Nerb:Title></Nerb:Package>";
}

BSTR Bstr(const std::string& text) {
  const std::wstring wide = com::FromUtf8(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

/// A node object of the first element of `xml`; the document lives with the node.
com::ComPtr<IUnknown> Node(const std::string& xml) {
  auto document = schema::XmlDocument::Parse(xml, "bench");
  auto node = schema::MakeXmlNode(document, xmlDocGetRootElement(document->Get()));
  com::ComPtr<IUnknown> unknown;
  node->QueryInterface(IID_IUnknown, unknown.PutVoid());
  return unknown;
}

/// A new folder under /tmp, removed with everything in it when the object goes.
class ScratchFolder {
public:
  ScratchFolder() {
    char scratch[] = "/tmp/zolm-catalog-bench-XXXXXX";
    if (mkdtemp(scratch) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    m_path = scratch;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const char* Path() const { return m_path.c_str(); }

private:
  std::string m_path;
};

/// The store with 10,000 packages in a scratch data folder, made once. The folder is made
/// first, so that it goes at exit only after the store (and the settings it wrote there).
IListreader& Store() {
  static com::ComPtr<IListreader> store = [] {
    static const ScratchFolder scratch;
    const char* base = scratch.Path();
    setenv("XDG_DATA_HOME", base, 1);
    setenv("ZOLM_HOME", base, 1);
    setenv("TMPDIR", base, 1);
    registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\security.SecurityOb\\CLSID", "",
                          com::GuidToString(store::kClsidSecurityOb));
    DWORD cookie = 0;
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<store::CSecurityOb>();
    CoRegisterClassObject(store::kClsidSecurityOb, factory.Get(), CLSCTX_INPROC_SERVER,
                          REGCLS_MULTIPLEUSE, &cookie);
    com::ComPtr<IListreader> made(com::MakeObject<catalog::CatalogParser>().Get());
    for (int i = 0; i < kPackages; ++i) {
      made->WriteNode(Node(PackageXml(i)).Get());
    }
    made->FlushFileChanges();
    return made;
  }();
  return *store.Get();
}

/// GUIDs in a scattered order, as BSTRs kept for the whole run.
const std::vector<BSTR>& Guids() {
  static const std::vector<BSTR> guids = [] {
    std::vector<BSTR> made;
    for (int i = 0; i < kPackages; ++i) made.push_back(Bstr(GuidOf((i * 7919) % kPackages)));
    return made;
  }();
  return guids;
}

void BM_FileNumberByGuid(benchmark::State& state) {
  IListreader& store = Store();
  std::size_t i = 0;
  for (auto _ : state) {
    int number = 0;
    benchmark::DoNotOptimize(store.GetFilenumForGuid(Guids()[i++ % kPackages], &number));
  }
}
BENCHMARK(BM_FileNumberByGuid)->Name("CatalogFileNumber/ours");

/// The text of a BSTR, as the floors' tables hold their keys.
std::wstring TextOf(BSTR text) { return std::wstring(text, SysStringLen(text)); }

void FileNumberFloor(benchmark::State& state) {
  std::unordered_map<std::wstring, int> numbers;
  for (int i = 0; i < kPackages; ++i) numbers.emplace(TextOf(Guids()[i]), i / 64 + 1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numbers.find(TextOf(Guids()[i++ % kPackages])));
  }
}
BENCHMARK(FileNumberFloor)->Name("CatalogFileNumber/floor:hash-map");

void BM_GuidById(benchmark::State& state) {
  IListreader& store = Store();
  std::vector<BSTR> ids;
  for (int i = 0; i < kPackages; ++i) ids.push_back(Bstr("P" + std::to_string((i * 7919) % kPackages)));
  std::size_t i = 0;
  for (auto _ : state) {
    BSTR guid = nullptr;
    benchmark::DoNotOptimize(store.GetPackageGUIDFromID(ids[i++ % kPackages], &guid));
    SysFreeString(guid);
  }
  for (BSTR id : ids) SysFreeString(id);
}
BENCHMARK(BM_GuidById)->Name("CatalogGuidById/ours");

void GuidByIdFloor(benchmark::State& state) {
  std::unordered_map<std::wstring, std::wstring> guids;
  std::vector<BSTR> ids;
  for (int i = 0; i < kPackages; ++i) {
    const int n = (i * 7919) % kPackages;
    ids.push_back(Bstr("P" + std::to_string(n)));
    guids.emplace(TextOf(ids.back()), com::FromUtf8(GuidOf(n)));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const BSTR id = ids[i++ % kPackages];
    const auto found = guids.find(TextOf(id));
    BSTR guid = SysAllocStringLen(found->second.data(), static_cast<UINT>(found->second.size()));
    benchmark::DoNotOptimize(guid);
    SysFreeString(guid);
  }
  for (BSTR id : ids) SysFreeString(id);
}
BENCHMARK(GuidByIdFloor)->Name("CatalogGuidById/floor:hash-map");

void BM_PackageExists(benchmark::State& state) {
  IListreader& store = Store();
  std::size_t i = 0;
  for (auto _ : state) {
    LONG exists = 0;
    benchmark::DoNotOptimize(store.PackageExists(Guids()[i++ % kPackages], &exists));
  }
}
BENCHMARK(BM_PackageExists)->Name("CatalogPackageExists/ours");

void PackageExistsFloor(benchmark::State& state) {
  std::unordered_set<std::wstring> listed;
  for (int i = 0; i < kPackages; ++i) listed.insert(TextOf(Guids()[i]));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(listed.contains(TextOf(Guids()[i++ % kPackages])));
  }
}
BENCHMARK(PackageExistsFloor)->Name("CatalogPackageExists/floor:hash-set");

/// Alternates between two packages: of one file (`otherFile` false) or of two files far apart.
void PackageNodes(benchmark::State& state, bool otherFile) {
  IListreader& store = Store();
  BSTR first = Bstr(GuidOf(1));
  BSTR second = Bstr(GuidOf(otherFile ? kPackages - 1 : 2));
  bool flip = false;
  for (auto _ : state) {
    com::ComPtr<IUnknown> node;
    benchmark::DoNotOptimize(store.GetPackageNode((flip = !flip) ? first : second, node.Put()));
  }
  SysFreeString(first);
  SysFreeString(second);
}
void BM_PackageNodeInTheCurrentFile(benchmark::State& state) { PackageNodes(state, false); }
void BM_PackageNodeInAnotherFile(benchmark::State& state) { PackageNodes(state, true); }
BENCHMARK(BM_PackageNodeInTheCurrentFile)->Name("CatalogPackageNodeOfOneFile/ours");
BENCHMARK(BM_PackageNodeInAnotherFile)->Name("CatalogPackageNode/ours");

/// The floor of the lookup within one file: the two packages' nodes made once and kept in a
/// bare hash table by GUID text; each lookup finds one and hands out a reference to it.
void PackageNodeOfOneFileFloor(benchmark::State& state) {
  BSTR first = Bstr(GuidOf(1));
  BSTR second = Bstr(GuidOf(2));
  std::unordered_map<std::wstring, com::ComPtr<IUnknown>> nodes;
  nodes.emplace(TextOf(first), Node(PackageXml(1)));
  nodes.emplace(TextOf(second), Node(PackageXml(2)));
  bool flip = false;
  for (auto _ : state) {
    com::ComPtr<IUnknown> node = nodes.find(TextOf((flip = !flip) ? first : second))->second;
    benchmark::DoNotOptimize(node);
  }
  SysFreeString(first);
  SysFreeString(second);
}
BENCHMARK(PackageNodeOfOneFileFloor)->Name("CatalogPackageNodeOfOneFile/floor:hash-map");

/// The peer of the lookup across files: one document of all 10,000 packages, a package found
/// by an XPath over its GUID.
void BM_XPathLookupInOneDocument(benchmark::State& state) {
  std::string text = "<Nerb:PackageList " + std::string(kNerb) + ">";
  for (int i = 0; i < kPackages; ++i) text += PackageXml(i);
  text += "</Nerb:PackageList>";
  xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "peer", nullptr, XML_PARSE_NONET);
  xmlXPathContextPtr context = xmlXPathNewContext(document);
  xmlXPathRegisterNs(context, BAD_CAST "Nerb", BAD_CAST "urn:schemas-corvane:nerb");
  std::vector<std::string> paths;
  for (int i = 0; i < 64; ++i) {
    paths.push_back("/Nerb:PackageList/Nerb:Package[@GUID=\"" + GuidOf((i * 7919) % kPackages) + "\"]");
  }
  std::size_t i = 0;
  for (auto _ : state) {
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST paths[i++ % paths.size()].c_str(), context);
    benchmark::DoNotOptimize(result);
    xmlXPathFreeObject(result);
  }
  xmlXPathFreeContext(context);
  xmlFreeDoc(document);
}
BENCHMARK(BM_XPathLookupInOneDocument)->Name("CatalogPackageNode/peer:libxml2-xpath");

} // namespace
