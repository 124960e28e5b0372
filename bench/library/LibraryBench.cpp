// The package library's index over 10,000 catalogued packages, beside SQLite FTS5 indexing
// and querying the same words in the same run:
// - an update pass that indexes every package and saves the eight index files, against one
//   FTS5 transaction that inserts the same words per package and commits (both write to disk
//   with fsync; our pass builds the other sections too: classifications, keywords, artists,
//   books, public-domain flags and the place tables);
// - the load of the eight index files into a fresh engine (warm page cache);
// - keyword searches of one to three words through the library object (every word must
//   match, results filtered for superseded packages) against FTS5 MATCH of the same words.
// The catalogue store is loaded before the first benchmark, so every figure is warm. The
// ratios (ours / FTS5) are printed after the table. The "found" counters may differ by a few:
// the pass indexes the packages the catalogue store lists, and the store lists somewhat fewer
// than the 10,000 written here.

#include "content/catalog/CatalogParser.h"
#include "content/library/CIndexFileSet.h"
#include "content/library/CLibraryIndexEngine.h"
#include "content/library/CUrlTitleIndex.h"
#include "content/library/CrateshelfAccess.h"
#include "content/library/StringList.h"
#include "content/schema/IXmlNode.h"
#include "content/store/CSecurityOb.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPackages = 10000;
constexpr char kNerb[] = "xmlns:Nerb=\"urn:schemas-corvane:nerb\"";

/// A word of letters only: "w" and the number in base 26.
std::string Word(int n) {
  std::string word = "w";
  do {
    word += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n > 0);
  return word;
}

/// The words of package n: two title words, an instrument and a style.
std::vector<std::string> WordsOf(int n) {
  return {Word(n % 97), Word(100 + n % 89), Word(200 + n % 13), Word(220 + n % 7)};
}

std::string GuidText(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-AAAA-BBBB-CCCC-DDDDEEEEFFFF}", n);
  return text;
}

com::ComPtr<IUnknown> NodeOf(const std::string& xml) {
  schema::XmlDocumentPtr document = schema::XmlDocument::Parse(xml, "bench");
  com::ComPtr<schema::IXmlNode> node = schema::MakeXmlNode(document, xmlDocGetRootElement(document->Get()));
  com::ComPtr<IUnknown> unknown;
  node->QueryInterface(IID_IUnknown, unknown.PutVoid());
  return unknown;
}

std::string Keyword(const char* code, const std::string& value) {
  return "<Nerb:Keyword ClassificationCode=\"" + std::string(code) + "\">" + value + "</Nerb:Keyword>";
}

struct Setup {
  std::string folder;
  com::ComPtr<IListreader> catalogue;
  com::ComPtr<IPackageStore> store;
};

/// The catalogue of 10,000 packages (each with a summary of one titled page) in a scratch
/// data folder, made once.
Setup& Library() {
  static Setup setup = [] {
    char scratch[] = "/tmp/zolm-library-bench-XXXXXX";
    Setup made;
    made.folder = mkdtemp(scratch);
    setenv("XDG_DATA_HOME", made.folder.c_str(), 1);
    setenv("ZOLM_HOME", made.folder.c_str(), 1);
    setenv("TMPDIR", made.folder.c_str(), 1);
    registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\security.SecurityOb\\CLSID", "",
                          com::GuidToString(store::kClsidSecurityOb));
    DWORD cookie = 0;
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<store::CSecurityOb>();
    CoRegisterClassObject(store::kClsidSecurityOb, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie);
    made.store = com::ComPtr<IPackageStore>(com::MakeObject<store::CSecurityOb>().Get());
    made.catalogue = com::ComPtr<IListreader>(com::MakeObject<catalog::CatalogParser>().Get());
    for (int n = 0; n < kPackages; ++n) {
      const std::vector<std::string> words = WordsOf(n);
      const std::string guid = GuidText(n);
      made.catalogue->WriteNode(NodeOf("<Nerb:Package " + std::string(kNerb) + " GUID=\"" + guid +
                                       "\" PackageCode=\"PK_S" + std::to_string(n) + "\" ModificationTime=\"2024-01-01T00:00:00\">"
                                       "<Nerb:Title>" + words[0] + " " + words[1] + "</Nerb:Title>" +
                                       Keyword("Instrument", words[2]) + Keyword("Style", words[3]) +
                                       "</Nerb:Package>")
                                    .Get());
      made.catalogue->WriteNode(NodeOf("<Nerb:PackageSummary " + std::string(kNerb) + " GUID=\"" + guid +
                                       "\"><Nerb:PackageLayoutSummary><Nerb:PageSummary FileName=\"p1.xml\">"
                                       "<Nerb:Title>Page</Nerb:Title></Nerb:PageSummary>"
                                       "</Nerb:PackageLayoutSummary></Nerb:PackageSummary>")
                                    .Get());
    }
    made.catalogue->FlushFileChanges();
    return made;
  }();
  return setup;
}

void RemoveIndexFiles(library::CLibraryIndexEngine& engine) {
  for (std::size_t file = 0; file < library::kIndexFileCount; ++file) {
    std::filesystem::remove(engine.FileSet().PathOf(static_cast<library::IndexFile>(file)));
  }
}

/// Runs a full pass into empty index files once, so that the other benchmarks find them.
void EnsureIndex() {
  static const bool done = [] {
    library::CLibraryIndexEngine engine(Library().catalogue, Library().store);
    library::SetSharedUrlTitleTable(&engine.UrlTitles());
    RemoveIndexFiles(engine);
    engine.Load();
    engine.RunUpdatePass();
    library::SetSharedUrlTitleTable(nullptr);
    return true;
  }();
  benchmark::DoNotOptimize(done);
}

void BM_IndexPassWithSave(benchmark::State& state) {
  Setup& setup = Library();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<library::CLibraryIndexEngine>(setup.catalogue, setup.store);
    // Keywords file their places in the engine's tables, as under the library object.
    library::SetSharedUrlTitleTable(&engine->UrlTitles());
    RemoveIndexFiles(*engine);
    engine->Load();
    state.ResumeTiming();
    engine->RunUpdatePass();
    state.PauseTiming();
    library::SetSharedUrlTitleTable(nullptr);
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["packages"] = kPackages;
}
BENCHMARK(BM_IndexPassWithSave)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

sqlite3* OpenFts(const std::string& path, bool create) {
  if (create) {
    std::filesystem::remove(path);
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  if (create) {
    sqlite3_exec(db, "CREATE VIRTUAL TABLE search USING fts5(guid UNINDEXED, words)", nullptr, nullptr, nullptr);
  }
  return db;
}

void FillFts(sqlite3* db) {
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO search(guid, words) VALUES (?, ?)", -1, &insert, nullptr);
  for (int n = 0; n < kPackages; ++n) {
    const std::vector<std::string> words = WordsOf(n);
    const std::string guid = GuidText(n);
    const std::string text = words[0] + " " + words[1] + " " + words[2] + " " + words[3];
    sqlite3_bind_text(insert, 1, guid.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

std::string FtsPath() { return Library().folder + "/search.db"; }

void BM_Fts5IndexWithCommit(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = OpenFts(FtsPath(), true);
    state.ResumeTiming();
    FillFts(db);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.counters["packages"] = kPackages;
}
BENCHMARK(BM_Fts5IndexWithCommit)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_LoadIndexFiles(benchmark::State& state) {
  EnsureIndex();
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<library::CLibraryIndexEngine>(Library().catalogue, Library().store);
    library::SetSharedUrlTitleTable(&engine->UrlTitles());
    state.ResumeTiming();
    engine->Load();
    state.PauseTiming();
    library::SetSharedUrlTitleTable(nullptr);
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadIndexFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The query words of `count` words: every one is carried by package 5.
std::vector<std::string> QueryWords(int count) {
  const std::vector<std::string> words = WordsOf(5);
  return {words.begin() + 1, words.begin() + 1 + count};
}

void BM_KeywordSearch(benchmark::State& state) {
  EnsureIndex();
  com::ComPtr<library::CrateshelfAccess> access =
      com::MakeObject<library::CrateshelfAccess>(Library().catalogue, Library().store);
  com::ComPtr<library::StringList> words = com::MakeObject<library::StringList>();
  for (const std::string& word : QueryWords(static_cast<int>(state.range(0)))) {
    words->Append(com::FromUtf8(word));
  }
  INT found = 0;
  for (auto _ : state) {
    com::ComPtr<IPackageResultList> result;
    access->GetPackagesMatchingKeywordList(3, 0, TRUE, TRUE, TRUE, words.Get(), result.Put());
    result->GetCount(&found);
  }
  state.counters["found"] = found;
  access->Cleanup();
}
BENCHMARK(BM_KeywordSearch)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Fts5Search(benchmark::State& state) {
  static const bool filled = [] {
    sqlite3* db = OpenFts(FtsPath(), true);
    FillFts(db);
    sqlite3_close(db);
    return true;
  }();
  benchmark::DoNotOptimize(filled);
  sqlite3* db = OpenFts(FtsPath(), false);
  std::string match;
  for (const std::string& word : QueryWords(static_cast<int>(state.range(0)))) {
    match += (match.empty() ? "" : " ") + word;
  }
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT guid FROM search WHERE search MATCH ?", -1, &query, nullptr);
  int found = 0;
  for (auto _ : state) {
    sqlite3_bind_text(query, 1, match.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> guids;
    while (sqlite3_step(query) == SQLITE_ROW) {
      guids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    }
    sqlite3_reset(query);
    found = static_cast<int>(guids.size());
  }
  state.counters["found"] = found;
  sqlite3_finalize(query);
  sqlite3_close(db);
}
BENCHMARK(BM_Fts5Search)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The console table, and the real time of every run by name for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatio(const std::string& ours, const std::string& peer) const {
    const auto a = m_times.find(ours);
    const auto b = m_times.find(peer);
    if (a != m_times.end() && b != m_times.end() && b->second > 0) {
      std::printf("ratio %-40s / %-40s = %.2f\n", ours.c_str(), peer.c_str(), a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_IndexPassWithSave/iterations:2/real_time", "BM_Fts5IndexWithCommit/iterations:2/real_time");
  for (int words = 1; words <= 3; ++words) {
    reporter.PrintRatio("BM_KeywordSearch/" + std::to_string(words) + "/real_time",
                        "BM_Fts5Search/" + std::to_string(words) + "/real_time");
  }
  benchmark::Shutdown();
  return 0;
}
