// Costs of the registry store: a read (a stat of the file, then a lookup), a write (lock,
// re-read, write, fsync, rename), parsing a store text of a thousand values, a thousand
// values written one by one against the same in one transaction, and registering the LV2
// bridge with every installed plug-in, then a second pass that finds nothing changed.
#include "platform/com/tools/ModuleRegistrar.h"
#include "platform/registry/RegText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Transaction.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

 private:
  std::string m_folder;
};

void ReadDword(benchmark::State& state) {
  ScratchHome home(100);
  for (auto _ : state) {
    benchmark::DoNotOptimize(registry::ReadDword(HKEY_CURRENT_USER, "Software\\Bench", "v50"));
  }
}
BENCHMARK(ReadDword);

void WriteDword(benchmark::State& state) {
  ScratchHome home(static_cast<int>(state.range(0)));
  DWORD n = 0;
  for (auto _ : state) {
    registry::WriteDword(HKEY_CURRENT_USER, "Software\\Bench", "changing", ++n);
  }
}
BENCHMARK(WriteDword)->Arg(10)->Arg(1000);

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
BENCHMARK(ThousandValuesOneByOne)->Unit(benchmark::kMillisecond);

void ThousandValuesInOneTransaction(benchmark::State& state) {
  ScratchHome home(1000);
  DWORD generation = 1000;
  for (auto _ : state) {
    registry::Transaction transaction;
    WriteThousand(++generation);
    transaction.Commit();
  }
}
BENCHMARK(ThousandValuesInOneTransaction)->Unit(benchmark::kMillisecond);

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
BENCHMARK(RegisterLv2Bridge)->Unit(benchmark::kMillisecond);

// The start-up registration pass over every module of the build, after a first pass has
// registered them: "registered" counts the modules it registered again (none).
void SecondRegistrationPass(benchmark::State& state) {
  ScratchHome home(0);
  std::vector<std::string> modules;
  for (const auto& entry : std::filesystem::directory_iterator(BinDir())) {
    if (entry.path().extension() == ".so") modules.push_back(entry.path().string());
  }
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
BENCHMARK(SecondRegistrationPass)->Unit(benchmark::kMicrosecond);

void ParseText(benchmark::State& state) {
  std::string text = "Windows Registry Editor Version 5.00\n\n";
  for (int key = 0; key < 100; ++key) {
    text += "[HKEY_CURRENT_USER\\Software\\Key" + std::to_string(key) + "]\n";
    for (int i = 0; i < 10; ++i) {
      text += "\"v" + std::to_string(i) + "\"=\"some text value\"\n";
    }
    text += "\n";
  }
  for (auto _ : state) {
    registry::KeyNode tree;
    registry::RegTextError error;
    benchmark::DoNotOptimize(registry::ParseRegText(text, "HKEY_CURRENT_USER", &tree, &error));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseText);

}  // namespace
