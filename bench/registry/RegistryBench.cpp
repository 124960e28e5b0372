// Costs of the registry store: a read (a stat of the file, then a lookup), a write (lock,
// re-read, write, fsync, rename) and parsing a store text of a thousand values.
#include "platform/registry/RegText.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
    for (int i = 0; i < values; ++i) {
      registry::WriteDword(HKEY_CURRENT_USER, "Software\\Bench", "v" + std::to_string(i),
                           static_cast<DWORD>(i));
    }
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
