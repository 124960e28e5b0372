// Setting up the catalogue store from a downloaded package list of 1,000, 10,000 and 100,000
// packages (each with its summary), beside SQLite inserting the same records in one
// transaction:
// - CatalogSetup/ours: into an empty data folder, every package and summary element of the
//   parsed list written to the store (WriteNode), then the store flushed (its files and index
//   files written with fsync and rename);
// - CatalogSetup/peer:sqlite: into an empty database, the same records (GUID, package ID,
//   modification time and the element's text) inserted into a package and a summary table
//   keyed by GUID, with an index by package ID, in one transaction that commits to disk.
// Both sides start from what the list holds already parsed (ours its element nodes, SQLite
// their attributes and text), so neither side's time includes reading the list; and from an
// empty store (ours its empty catalogue and tree files, SQLite its empty tables), so neither
// side's time includes creating it.
#include "bench/PackageStoreHome.h"
#include "bench/PeerRatios.h"
#include "bench/ScatteredGuid.h"
#include "content/catalog/CatalogParser.h"
#include "content/schema/IXmlNode.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};
constexpr char kNerb[] = "xmlns:Nerb=\"urn:schemas-corvane:nerb\"";

/// The downloaded list of `packages` packages, each followed by its summary, as one text.
std::string ListText(int packages) {
  std::string text = "<Nerb:PackageList " + std::string(kNerb) + ">";
  for (int n = 0; n < packages; ++n) {
    const std::string guid = bench::ScatteredGuidText(n);
    text += "<Nerb:Package GUID=\"" + guid + "\" PackageCode=\"P" + std::to_string(n) +
            "\" ModificationTime=\"2024-01-01T00:00:00\"><Nerb:Title>Song " + std::to_string(n) +
            "</Nerb:Title></Nerb:Package>";
    text += "<Nerb:PackageSummary GUID=\"" + guid + "\"><Nerb:PackageLayoutSummary>"
            "<Nerb:PageSummary FileName=\"p1.xml\"><Nerb:Title>Page</Nerb:Title></Nerb:PageSummary>"
            "</Nerb:PackageLayoutSummary></Nerb:PackageSummary>";
  }
  return text + "</Nerb:PackageList>";
}

/// A record of the list as the peer stores it.
struct Record {
  bool summary = false;
  std::string guid;
  std::string packageId;
  std::string time;
  std::string xml;
};

/// The parsed list of one size: its element nodes, and the same elements as records.
struct PackageList {
  schema::XmlDocumentPtr document;
  std::vector<com::ComPtr<IUnknown>> nodes;
  std::vector<Record> records;
};

std::string AttributeOf(xmlNodePtr element, const char* name) {
  xmlChar* value = xmlGetProp(element, BAD_CAST name);
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::string TextOf(xmlDocPtr document, xmlNodePtr element) {
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlNodeDump(buffer, document, element, 0, 0);
  std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return text;
}

const PackageList& ListOf(int packages) {
  static std::map<int, PackageList> lists;
  PackageList& list = lists[packages];
  if (list.nodes.empty()) {
    list.document = schema::XmlDocument::Parse(ListText(packages), "bench");
    xmlDocPtr document = list.document->Get();
    for (xmlNodePtr child = xmlDocGetRootElement(document)->children; child != nullptr; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      auto node = schema::MakeXmlNode(list.document, child);
      com::ComPtr<IUnknown> unknown;
      node->QueryInterface(IID_IUnknown, unknown.PutVoid());
      list.nodes.push_back(unknown);
      const bool summary = xmlStrcmp(child->name, BAD_CAST "PackageSummary") == 0;
      list.records.push_back({summary, AttributeOf(child, "GUID"), AttributeOf(child, "PackageCode"),
                              AttributeOf(child, "ModificationTime"), TextOf(document, child)});
    }
  }
  return list;
}

/// The scratch folder of the run (settings, and a data folder per set-up), made once.
const std::string& Scratch() {
  static const std::string folder = bench::MakePackageStoreHome("/tmp/zolm-catalog-setup-bench-XXXXXX");
  return folder;
}

/// A new empty data folder, made the current one. The set-ups' folders stay until the run
/// ends: on a file system without a journal (ext4 so set up), creating a file looks past every
/// inode freed in the last seconds, so a folder of thousands of files removed just before would
/// slow the next set-up's file creations by what the benchmark removed, not by what it set up.
std::string FreshDataFolder() {
  static int made = 0;
  const std::string folder = Scratch() + "/data" + std::to_string(++made);
  std::filesystem::create_directories(folder);
  settings::WriteSetting(L"FileLocations", L"datapath", com::FromUtf8(folder).c_str());
  return folder;
}

int PackagesOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void SetUpCatalogue(benchmark::State& state) {
  const PackageList& list = ListOf(PackagesOf(state));
  for (auto _ : state) {
    state.PauseTiming();
    FreshDataFolder();
    {
      // The store loads (an empty folder) with its first instance, writing its empty catalogue
      // and tree files as the peer creates its empty tables, both untimed; it forgets
      // everything when the last instance goes.
      com::ComPtr<IListreader> catalogue(com::MakeObject<catalog::CatalogParser>().Get());
      state.ResumeTiming();
      for (const com::ComPtr<IUnknown>& node : list.nodes) catalogue->WriteNode(node.Get());
      if (catalogue->FlushFileChanges() != S_OK) state.SkipWithError("the flush failed");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["packages"] = PackagesOf(state);
}

void Execute(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void InsertRecords(benchmark::State& state) {
  const PackageList& list = ListOf(PackagesOf(state));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshDataFolder() + "/catalogue.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Durable at the commit as our flush is: the journal and the database flushed to disk.
    Execute(db, "PRAGMA synchronous=FULL");
    Execute(db, "CREATE TABLE package(guid TEXT PRIMARY KEY, id TEXT, time TEXT, xml TEXT)");
    Execute(db, "CREATE INDEX package_by_id ON package(id)");
    Execute(db, "CREATE TABLE summary(guid TEXT PRIMARY KEY, xml TEXT)");
    state.ResumeTiming();
    Execute(db, "BEGIN");
    sqlite3_stmt* package = nullptr;
    sqlite3_stmt* summary = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO package VALUES (?, ?, ?, ?)", -1, &package, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO summary VALUES (?, ?)", -1, &summary, nullptr);
    for (const Record& record : list.records) {
      sqlite3_stmt* insert = record.summary ? summary : package;
      int column = 1;
      sqlite3_bind_text(insert, column++, record.guid.c_str(), -1, SQLITE_STATIC);
      if (!record.summary) {
        sqlite3_bind_text(insert, column++, record.packageId.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, column++, record.time.c_str(), -1, SQLITE_STATIC);
      }
      sqlite3_bind_text(insert, column, record.xml.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("an insert failed");
      sqlite3_reset(insert);
    }
    sqlite3_finalize(package);
    sqlite3_finalize(summary);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("the commit failed");
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.counters["packages"] = PackagesOf(state);
}

void Register(const char* name, void (*run)(benchmark::State&)) {
  benchmark::internal::Benchmark* b =
      benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int packages : kSizes) b->Arg(packages);
}

} // namespace

int main(int argc, char** argv) {
  Register("CatalogSetup/ours", SetUpCatalogue);
  Register("CatalogSetup/peer:sqlite", InsertRecords);
  const int code = bench::RunWithPeerRatios(argc, argv);
  std::error_code ignored;
  std::filesystem::remove_all(Scratch(), ignored);
  return code;
}
