// The package library's index at 1,000, 10,000 and 100,000 catalogued packages, beside SQLite
// FTS5 indexing and querying the same words in the same run, all warm (catalogue store loaded,
// files in the page cache):
// - LibraryIndexPass: an update pass that indexes every package and saves the eight index
//   files, against one FTS5 transaction that inserts the same words per package and commits
//   (both write to disk with fsync; our pass builds the other sections too: classifications,
//   keywords, artists, books, public-domain flags and the place tables); every package has a
//   title word of its own, so the distinct words grow with the catalogue as a real one's do;
// - LibraryIndexLoad: the load of the eight index files into a fresh engine, against reading
//   the same files' bytes (floor);
// - LibrarySearch: keyword searches of one to three words through the library object (every
//   word must match, results filtered for superseded packages) against FTS5 MATCH of the same
//   words. The words are a title word (1 package in 89), an instrument (1 in 13) and a style
//   (1 in 7), the commonest sorting first, so a walk in text order would start from it.
// The "found" counters of both sides agree: the pass indexes the packages the catalogue store
// lists, which are all that were written, those whose GUID hashes collide included (the GUIDs'
// bits are scattered as real ones' are, so that they collide as rarely). Each size
// runs in a process of its own (the catalogue store is one per process); ratios follow each
// size's table.

#include "content/catalog/CatalogParser.h"
#include "content/library/CIndexFileSet.h"
#include "content/library/CLibraryIndexEngine.h"
#include "content/library/CUrlTitleIndex.h"
#include "content/library/CrateshelfAccess.h"
#include "content/library/StringList.h"
#include "content/schema/IXmlNode.h"
#include "content/store/CSecurityOb.h"
#include "bench/PackageStoreHome.h"
#include "bench/PeerRatios.h"
#include "bench/ScatteredGuid.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "shared/settings/Settings.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};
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

/// The words of package n: two title words, an instrument and a style ("a" first, so that
/// the commonest words sort before the others). The first title word is the package's own, as
/// most titles of a real catalogue have a word no other title has, so the distinct words grow
/// with the catalogue.
std::vector<std::string> WordsOf(int n) {
  return {Word(1000 + n), Word(100 + n % 89), Word(200 + n % 13), "a" + Word(220 + n % 7)};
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
  int packages = 0;
  std::string folder;
  com::ComPtr<IListreader> catalogue;
  com::ComPtr<IPackageStore> store;
};

/// The scratch folder of the run, which holds the settings and a data folder per size.
const std::string& Scratch() {
  static const std::string folder = bench::MakePackageStoreHome("/tmp/zolm-library-bench-XXXXXX");
  return folder;
}

/// Makes the data folder of `setup` the current one, where engines made next find their files.
void MakeCurrent(const Setup& setup) {
  settings::WriteSetting(L"FileLocations", L"datapath", com::FromUtf8(setup.folder).c_str());
}

/// The catalogue of `packages` packages (each with a summary of one titled page) in a data
/// folder of its own, made once per size; made the current one.
Setup& Library(int packages) {
  static std::map<int, std::unique_ptr<Setup>> setups;
  std::unique_ptr<Setup>& setup = setups[packages];
  if (!setup) {
    setup = std::make_unique<Setup>();
    setup->packages = packages;
    setup->folder = Scratch() + "/data" + std::to_string(packages);
    std::filesystem::create_directories(setup->folder);
    MakeCurrent(*setup);
    setup->store = com::ComPtr<IPackageStore>(com::MakeObject<store::CSecurityOb>().Get());
    setup->catalogue = com::ComPtr<IListreader>(com::MakeObject<catalog::CatalogParser>().Get());
    for (int n = 0; n < packages; ++n) {
      const std::vector<std::string> words = WordsOf(n);
      const std::string guid = bench::ScatteredGuidText(n);
      setup->catalogue->WriteNode(NodeOf("<Nerb:Package " + std::string(kNerb) + " GUID=\"" + guid +
                                         "\" PackageCode=\"PK_S" + std::to_string(n) + "\" ModificationTime=\"2024-01-01T00:00:00\">"
                                         "<Nerb:Title>" + words[0] + " " + words[1] + "</Nerb:Title>" +
                                         Keyword("Instrument", words[2]) + Keyword("Style", words[3]) +
                                         "</Nerb:Package>")
                                      .Get());
      setup->catalogue->WriteNode(NodeOf("<Nerb:PackageSummary " + std::string(kNerb) + " GUID=\"" + guid +
                                         "\"><Nerb:PackageLayoutSummary><Nerb:PageSummary FileName=\"p1.xml\">"
                                         "<Nerb:Title>Page</Nerb:Title></Nerb:PageSummary>"
                                         "</Nerb:PackageLayoutSummary></Nerb:PackageSummary>")
                                      .Get());
    }
    setup->catalogue->FlushFileChanges();
  }
  MakeCurrent(*setup);
  return *setup;
}

int PackagesOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void RemoveIndexFiles(library::CLibraryIndexEngine& engine) {
  for (std::size_t file = 0; file < library::kIndexFileCount; ++file) {
    std::filesystem::remove(engine.FileSet().PathOf(static_cast<library::IndexFile>(file)));
  }
}

/// A fresh engine over the catalogue of `setup`, with keywords filing their places in its
/// tables, as under the library object.
std::unique_ptr<library::CLibraryIndexEngine> EngineOf(const Setup& setup) {
  auto engine = std::make_unique<library::CLibraryIndexEngine>(setup.catalogue, setup.store);
  library::SetSharedUrlTitleTable(&engine->UrlTitles());
  return engine;
}

void DropEngine(std::unique_ptr<library::CLibraryIndexEngine>& engine) {
  library::SetSharedUrlTitleTable(nullptr);
  engine.reset();
}

/// Runs a full pass into empty index files once per size, so that the other benchmarks find
/// them.
void EnsureIndex(const Setup& setup) {
  static std::map<int, bool> done;
  if (done[setup.packages]) return;
  auto engine = EngineOf(setup);
  RemoveIndexFiles(*engine);
  engine->Load();
  engine->RunUpdatePass();
  DropEngine(engine);
  done[setup.packages] = true;
}

void IndexPass(benchmark::State& state) {
  Setup& setup = Library(PackagesOf(state));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = EngineOf(setup);
    RemoveIndexFiles(*engine);
    engine->Load();
    state.ResumeTiming();
    engine->RunUpdatePass();
    state.PauseTiming();
    DropEngine(engine);
    state.ResumeTiming();
  }
  state.counters["packages"] = setup.packages;
}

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

void FillFts(sqlite3* db, int packages) {
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO search(guid, words) VALUES (?, ?)", -1, &insert, nullptr);
  for (int n = 0; n < packages; ++n) {
    const std::vector<std::string> words = WordsOf(n);
    const std::string guid = bench::ScatteredGuidText(n);
    const std::string text = words[0] + " " + words[1] + " " + words[2] + " " + words[3];
    sqlite3_bind_text(insert, 1, guid.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

std::string FtsPath(const Setup& setup) { return setup.folder + "/search.db"; }

void Fts5Index(benchmark::State& state) {
  const Setup& setup = Library(PackagesOf(state));
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = OpenFts(FtsPath(setup), true);
    state.ResumeTiming();
    FillFts(db, setup.packages);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.counters["packages"] = setup.packages;
}

void LoadIndexFiles(benchmark::State& state) {
  const Setup& setup = Library(PackagesOf(state));
  EnsureIndex(setup);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = EngineOf(setup);
    state.ResumeTiming();
    engine->Load();
    state.PauseTiming();
    DropEngine(engine);
    state.ResumeTiming();
  }
}

/// The floor of a load: the bytes of the same eight files read into memory.
void ReadIndexFiles(benchmark::State& state) {
  const Setup& setup = Library(PackagesOf(state));
  EnsureIndex(setup);
  std::vector<std::string> paths;
  {
    auto engine = EngineOf(setup);
    for (std::size_t file = 0; file < library::kIndexFileCount; ++file) {
      paths.push_back(engine->FileSet().PathOf(static_cast<library::IndexFile>(file)));
    }
    DropEngine(engine);
  }
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& path : paths) {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      bytes += content.str().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}

/// The query words of `count` words: every one is carried by package 5.
std::vector<std::string> QueryWords(int count) {
  const std::vector<std::string> words = WordsOf(5);
  return {words.begin() + 1, words.begin() + 1 + count};
}

void KeywordSearch(benchmark::State& state) {
  const Setup& setup = Library(PackagesOf(state));
  EnsureIndex(setup);
  com::ComPtr<library::CrateshelfAccess> access =
      com::MakeObject<library::CrateshelfAccess>(setup.catalogue, setup.store);
  com::ComPtr<library::StringList> words = com::MakeObject<library::StringList>();
  for (const std::string& word : QueryWords(static_cast<int>(state.range(1)))) {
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

void Fts5Search(benchmark::State& state) {
  const Setup& setup = Library(PackagesOf(state));
  static std::map<int, bool> filled;
  if (!filled[setup.packages]) {
    sqlite3* db = OpenFts(FtsPath(setup), true);
    FillFts(db, setup.packages);
    sqlite3_close(db);
    filled[setup.packages] = true;
  }
  sqlite3* db = OpenFts(FtsPath(setup), false);
  std::string match;
  for (const std::string& word : QueryWords(static_cast<int>(state.range(1)))) {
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

/// Registers `run` as `name` for `packages` packages (and one to three query words).
void Register(const char* name, void (*run)(benchmark::State&), benchmark::TimeUnit unit, int packages,
              bool withWords) {
  benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, run)->Unit(unit)->UseRealTime();
  if (withWords) {
    for (int words = 1; words <= 3; ++words) b->Args({packages, words});
  } else {
    b->Args({packages});
  }
}

/// Runs the benchmarks of one size; the JSON output, when asked for, goes to a file of its
/// own ("<name>-<size>.json").
int RunSize(int packages, int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  const std::string out = "--benchmark_out=";
  for (std::string& arg : args) {
    if (arg.rfind(out, 0) == 0) {
      const std::size_t dot = arg.rfind(".json");
      arg.insert(dot == std::string::npos ? arg.size() : dot, "-" + std::to_string(packages));
    }
  }
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  Register("LibraryIndexPass/ours", IndexPass, benchmark::kMillisecond, packages, false);
  Register("LibraryIndexPass/peer:fts5", Fts5Index, benchmark::kMillisecond, packages, false);
  Register("LibraryIndexLoad/ours", LoadIndexFiles, benchmark::kMillisecond, packages, false);
  Register("LibraryIndexLoad/floor:read-files", ReadIndexFiles, benchmark::kMillisecond, packages, false);
  Register("LibrarySearch/ours", KeywordSearch, benchmark::kMicrosecond, packages, true);
  Register("LibrarySearch/peer:fts5", Fts5Search, benchmark::kMicrosecond, packages, true);
  const int code = bench::RunWithPeerRatios(static_cast<int>(pointers.size()), pointers.data());
  // The catalogue of 100,000 packages alone takes over 100 MB: the scratch folder goes with
  // the run.
  std::error_code ignored;
  std::filesystem::remove_all(Scratch(), ignored);
  return code;
}

} // namespace

// The catalogue store is one per process, so every size runs in a process of its own.
int main(int argc, char** argv) {
  int result = 0;
  for (int packages : kSizes) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
      const int code = RunSize(packages, argc, argv);
      std::fflush(stdout);
      ::_exit(code);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      result = 1;
  }
  return result;
}
