// Costs of the registry store: a read (a stat of the file, then a lookup), a write (lock,
// re-read, write, fsync, rename), parsing a store text of a thousand values, a thousand
// values written one by one against the same in one transaction, and registering the LV2
// bridge with every installed plug-in, then a second pass that finds nothing changed. Each
// beside its floor, the least that work takes with bare calls: a stat and a hash-map lookup;
// the store file's bytes replaced durably (BareStoreFile.h) once per write; the installed
// plug-ins listed through lilv and the resulting store written once; a stat of every module;
// the text split into a map of keys of name-value maps.
#include "bench/Lv2Listing.h"
#include "bench/PeerRatios.h"
#include "bench/registry/BareStoreFile.h"
#include "platform/com/tools/ModuleRegistrar.h"
#include "platform/registry/RegText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"

#include <benchmark/benchmark.h>
#include <lilv/lilv.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A scratch ZOLM_HOME with `values` values under one key.
class ScratchHome {
 public:
  explicit ScratchHome(int values) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zolm-registry-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      m_folder = pattern;
    }
    ::setenv("ZOLM_HOME", m_folder.c_str(), 1);
    registry::ResetStore();
    registry::Transaction transaction;
    for (int i = 0; i < values; ++i) {
      registry::WriteDword(HKEY_CURRENT_USER, "Software\\Bench", "v" + std::to_string(i),
                           static_cast<DWORD>(i));
    }
    transaction.Commit();
  }
  ~ScratchHome() {
    registry::ResetStore();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  /// The file that holds the values written under HKEY_CURRENT_USER.
  std::string StorePath() const { return m_folder + "/user.reg"; }

 private:
  std::string m_folder;
};

void ReadDword(benchmark::State& state) {
  ScratchHome home(100);
  for (auto _ : state) {
    benchmark::DoNotOptimize(registry::ReadDword(HKEY_CURRENT_USER, "Software\\Bench", "v50"));
  }
}
BENCHMARK(ReadDword)->Name("RegistryRead/ours");

void StatAndLookUp(benchmark::State& state) {
  ScratchHome home(100);
  std::unordered_map<std::string, DWORD> values;
  for (DWORD i = 0; i < 100; ++i) values.emplace("v" + std::to_string(i), i);
  const std::string path = home.StorePath();
  const std::string name = "v50";
  for (auto _ : state) {
    struct stat st {};
    benchmark::DoNotOptimize(::stat(path.c_str(), &st));
    benchmark::DoNotOptimize(values.find(name)->second);
  }
}
BENCHMARK(StatAndLookUp)->Name("RegistryRead/floor:stat-and-map-lookup");

void WriteDword(benchmark::State& state) {
  ScratchHome home(static_cast<int>(state.range(0)));
  DWORD n = 0;
  for (auto _ : state) {
    registry::WriteDword(HKEY_CURRENT_USER, "Software\\Bench", "changing", ++n);
  }
}
BENCHMARK(WriteDword)->Name("RegistryWrite/ours")->ArgName("values")->Arg(10)->Arg(1000);

// `times` durable replacements of the store file of `values` values, per iteration.
void ReplaceStoreFile(benchmark::State& state, int values, int times) {
  ScratchHome home(values);
  const std::string bytes = registrybench::ReadAll(home.StorePath());
  for (auto _ : state) {
    for (int i = 0; i < times; ++i) {
      if (!registrybench::ReplaceDurably(home.StorePath(), bytes)) return state.SkipWithError("the floor cannot write");
    }
  }
  state.counters["store_bytes"] = static_cast<double>(bytes.size());
}

void ReplaceOnce(benchmark::State& state) { ReplaceStoreFile(state, static_cast<int>(state.range(0)), 1); }
BENCHMARK(ReplaceOnce)->Name("RegistryWrite/floor:durable-replace")->ArgName("values")->Arg(10)->Arg(1000);

// Sets all 1,000 values of the store to `generation`.
void WriteThousand(DWORD generation) {
  for (int i = 0; i < 1000; ++i) {
    registry::WriteDword(HKEY_CURRENT_USER, "Software\\Bench", "v" + std::to_string(i),
                         generation);
  }
}

void ThousandValuesOneByOne(benchmark::State& state) {
  ScratchHome home(1000);
  DWORD generation = 1000;
  for (auto _ : state) {
    WriteThousand(++generation);
  }
}
BENCHMARK(ThousandValuesOneByOne)->Name("ThousandValuesOneByOne/ours")->Unit(benchmark::kMillisecond);

void ReplaceThousandTimes(benchmark::State& state) { ReplaceStoreFile(state, 1000, 1000); }
BENCHMARK(ReplaceThousandTimes)->Name("ThousandValuesOneByOne/floor:durable-replace-each")->Unit(benchmark::kMillisecond);

void ThousandValuesInOneTransaction(benchmark::State& state) {
  ScratchHome home(1000);
  DWORD generation = 1000;
  for (auto _ : state) {
    registry::Transaction transaction;
    WriteThousand(++generation);
    transaction.Commit();
  }
}
BENCHMARK(ThousandValuesInOneTransaction)->Name("ThousandValuesInOneTransaction/ours")->Unit(benchmark::kMillisecond);

void ReplaceThousandOnce(benchmark::State& state) { ReplaceStoreFile(state, 1000, 1); }
BENCHMARK(ReplaceThousandOnce)->Name("ThousandValuesInOneTransaction/floor:durable-replace")->Unit(benchmark::kMillisecond);

std::string BinDir() { return ZOLM_BIN_DIR; }

// Registers the LV2 bridge, which writes a class for every installed plug-in, in its one
// transaction; "classes" counts them.
void RegisterLv2Bridge(benchmark::State& state) {
  ScratchHome home(0);
  const std::string module = BinDir() + "/zolmlv2fx.so";
  for (auto _ : state) {
    const regsvr::Report report = regsvr::Process(module, regsvr::Mode::Register);
    if (report.outcome != regsvr::Outcome::Done) {
      state.SkipWithError(report.message.c_str());
      return;
    }
  }
  state.counters["classes"] = static_cast<double>(
      registry::SubkeyNames(HKEY_CURRENT_USER, "Software\\Classes\\CLSID").size());
}
BENCHMARK(RegisterLv2Bridge)->Name("RegisterLv2Bridge/ours")->Unit(benchmark::kMillisecond);

// The floor: every installed LV2 plug-in listed through lilv (its URI, name and ports read, as
// a class entry needs them) and the store the registration leaves written once.
void ListPluginsAndWriteOnce(benchmark::State& state) {
  ScratchHome home(0);
  const regsvr::Report report = regsvr::Process(BinDir() + "/zolmlv2fx.so", regsvr::Mode::Register);
  if (report.outcome != regsvr::Outcome::Done) return state.SkipWithError(report.message.c_str());
  const std::string bytes = registrybench::ReadAll(home.StorePath());
  std::size_t plugins = 0;
  for (auto _ : state) {
    plugins = bench::ListLv2Plugins([](const LilvPlugin* plugin) {
      LilvNode* name = lilv_plugin_get_name(plugin);
      benchmark::DoNotOptimize(lilv_node_as_uri(lilv_plugin_get_uri(plugin)));
      benchmark::DoNotOptimize(lilv_plugin_get_num_ports(plugin));
      lilv_node_free(name);
    });
    if (!registrybench::ReplaceDurably(home.StorePath(), bytes)) return state.SkipWithError("the floor cannot write");
  }
  state.counters["plugins"] = static_cast<double>(plugins);
}
BENCHMARK(ListPluginsAndWriteOnce)->Name("RegisterLv2Bridge/floor:lilv-list-and-one-write")->Unit(benchmark::kMillisecond);

// The start-up registration pass over every module of the build, after a first pass has
// registered them: "registered" counts the modules it registered again (none).
std::vector<std::string> BuiltModules() {
  std::vector<std::string> modules;
  for (const auto& entry : std::filesystem::directory_iterator(BinDir())) {
    if (entry.path().extension() == ".so") modules.push_back(entry.path().string());
  }
  return modules;
}

void SecondRegistrationPass(benchmark::State& state) {
  ScratchHome home(0);
  const std::vector<std::string> modules = BuiltModules();
  for (const std::string& module : modules) {
    regsvr::Process(module, regsvr::Mode::RegisterIfChanged);
  }
  int registered = 0;
  for (auto _ : state) {
    for (const std::string& module : modules) {
      registered +=
          regsvr::Process(module, regsvr::Mode::RegisterIfChanged).outcome == regsvr::Outcome::Done;
    }
  }
  state.counters["modules"] = static_cast<double>(modules.size());
  state.counters["registered"] = registered;
}
BENCHMARK(SecondRegistrationPass)->Name("SecondRegistrationPass/ours")->Unit(benchmark::kMicrosecond);

struct ModuleIdentity {
  ino_t inode;
  off_t size;
  long modifiedSeconds, modifiedNanoseconds;
  bool operator==(const ModuleIdentity&) const = default;
};

ModuleIdentity IdentityOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return {st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The floor: a stat of every module compared with the identity recorded at the first pass.
void StatEveryModule(benchmark::State& state) {
  const std::vector<std::string> modules = BuiltModules();
  std::unordered_map<std::string, ModuleIdentity> recorded;
  for (const std::string& module : modules) recorded.emplace(module, IdentityOf(module));
  int changed = 0;
  for (auto _ : state) {
    for (const std::string& module : modules) changed += !(recorded.find(module)->second == IdentityOf(module));
  }
  state.counters["modules"] = static_cast<double>(modules.size());
  state.counters["registered"] = changed;
}
BENCHMARK(StatEveryModule)->Name("SecondRegistrationPass/floor:stat-each-module")->Unit(benchmark::kMicrosecond);

// A store text of 100 keys of 10 string values each.
std::string StoreText() {
  std::string text = "Windows Registry Editor Version 5.00\n\n";
  for (int key = 0; key < 100; ++key) {
    text += "[HKEY_CURRENT_USER\\Software\\Key" + std::to_string(key) + "]\n";
    for (int i = 0; i < 10; ++i) {
      text += "\"v" + std::to_string(i) + "\"=\"some text value\"\n";
    }
    text += "\n";
  }
  return text;
}

void ParseText(benchmark::State& state) {
  const std::string text = StoreText();
  for (auto _ : state) {
    registry::KeyNode tree;
    registry::RegTextError error;
    benchmark::DoNotOptimize(registry::ParseRegText(text, "HKEY_CURRENT_USER", &tree, &error));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseText)->Name("ParseText/ours");

// The floor: the lines split, "[key]" lines opening a key, "name"="value" lines put in its map.
void SplitIntoMaps(benchmark::State& state) {
  const std::string text = StoreText();
  for (auto _ : state) {
    std::map<std::string, std::map<std::string, std::string>, std::less<>> keys;
    std::map<std::string, std::string>* key = nullptr;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view line(text.data() + at, end - at);
      at = end + 1;
      if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
        key = &keys[std::string(line.substr(1, line.size() - 2))];
      } else if (key && line.size() > 4 && line.front() == '"') {
        const std::size_t equals = line.find("\"=\"");
        if (equals != std::string_view::npos)
          (*key)[std::string(line.substr(1, equals - 1))] = std::string(line.substr(equals + 3, line.size() - equals - 4));
      }
    }
    benchmark::DoNotOptimize(keys);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(SplitIntoMaps)->Name("ParseText/floor:split-into-maps");

}  // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
