// The fill of Edit > Effect over the LV2 plug-ins of five Debian packages (swh-lv2,
// lsp-plugins-lv2, x42-plugins, zam-plugins, calf-plugins): the installed effect list read
// and every effect probed for the channels it takes, as the menu asks for them when it opens.
// Three states of the program: the first start after the plug-ins were installed (nothing
// kept), a later start (the LV2 catalogue kept in the settings folder), and the menu opened
// again in the same run. Beside them the floor: the plug-ins listed through lilv, the least
// any listing costs. "effects" counts what the menu lists.
#include "bench/Lv2Listing.h"
#include "bench/PeerRatios.h"
#include "core/audio/CoreEffectList.h"
#include "platform/com/ComModule.h"
#include "platform/registry/Registry.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemLv2 = "/usr/lib/lv2";

// One bundle of each package.
constexpr const char* kPackageBundles[] = {"amp-swh.lv2", "lsp-plugins.lv2", "balance.lv2",
                                           "ZamVerb.lv2", "calf.lv2"};

bool PackagesInstalled() {
  for (const char* bundle : kPackageBundles)
    if (!fs::exists(fs::path(kSystemLv2) / bundle)) return false;
  return true;
}

constexpr const char* kMissing =
    "the LV2 packages swh-lv2, lsp-plugins-lv2, x42-plugins, zam-plugins and calf-plugins are "
    "not all installed";

// A settings home with the bridge registered: every installed plug-in listed as an effect,
// and the catalogue file the registration leaves.
class RegisteredHome {
 public:
  RegisteredHome() {
    std::string pattern = (fs::temp_directory_path() / "zolm-effectmenu-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    m_root = pattern;
    ::setenv("LV2_PATH", kSystemLv2, 1);
    Use(m_root / "registered");
    void* module = dlopen((std::string(ZOLM_BIN_DIR) + "/zolmlv2fx.so").c_str(), RTLD_NOW);
    auto registerServer = module ? reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer")) : nullptr;
    ready = registerServer && registerServer() == S_OK;
  }
  ~RegisteredHome() {
    registry::ResetStore();
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  /// A new home holding the registration, with or without the kept catalogue: a start of the
  /// program (the catalogue in memory belongs to the home it was built for).
  void StartAnew(bool keepCatalogue) {
    const fs::path home = m_root / ("start" + std::to_string(++m_starts));
    fs::copy(m_root / "registered", home, fs::copy_options::recursive);
    if (!keepCatalogue) fs::remove(home / "lv2catalog.txt");
    Use(home);
  }

  bool ready = false;

 private:
  static void Use(const fs::path& home) {
    fs::create_directories(home);
    ::setenv("ZOLM_HOME", home.c_str(), 1);
    registry::ResetStore();
  }

  fs::path m_root;
  int m_starts = 0;
};

// What the menu reads: the count (which fills and probes the list) and every record.
LONG FillMenu(core::audio::CoreEffectList& list) {
  LONG count = 0;
  list.GetEffectCount(&count);
  for (LONG i = 0; i < count; ++i) {
    char record[256];
    LONG needed = 0;
    list.GetEffectInfo(i, reinterpret_cast<core::CoreEffectInfo*>(record), sizeof(record), &needed);
  }
  return count;
}

void MenuFill(benchmark::State& state, bool restart, bool keepCatalogue) {
  if (!PackagesInstalled()) return state.SkipWithError(kMissing);
  RegisteredHome home;
  if (!home.ready) return state.SkipWithError("the LV2 bridge did not register");
  core::audio::CoreEffectList list;
  LONG effects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    list.FreeEffectList();
    if (restart) home.StartAnew(keepCatalogue);
    state.ResumeTiming();
    effects = FillMenu(list);
  }
  list.FreeEffectList();
  state.counters["effects"] = static_cast<double>(effects);
}

void FirstStart(benchmark::State& state) { MenuFill(state, true, false); }
BENCHMARK(FirstStart)->Name("EffectMenuFirstStart/ours")->Unit(benchmark::kMillisecond)->Iterations(2);

void LaterStart(benchmark::State& state) { MenuFill(state, true, true); }
BENCHMARK(LaterStart)->Name("EffectMenuLaterStart/ours")->Unit(benchmark::kMillisecond)->Iterations(10);

void OpenedAgain(benchmark::State& state) { MenuFill(state, false, true); }
BENCHMARK(OpenedAgain)->Name("EffectMenuOpenedAgain/ours")->Unit(benchmark::kMillisecond);

// The floor of each: the installed plug-ins listed through lilv (URIs only, no plug-in data).
void ListThroughLilv(benchmark::State& state) {
  if (!PackagesInstalled()) return state.SkipWithError(kMissing);
  ::setenv("LV2_PATH", kSystemLv2, 1);
  std::size_t plugins = 0;
  for (auto _ : state) {
    plugins = bench::ListLv2Plugins(
        [](const LilvPlugin* plugin) { benchmark::DoNotOptimize(lilv_node_as_uri(lilv_plugin_get_uri(plugin))); });
  }
  state.counters["effects"] = static_cast<double>(plugins);
}
BENCHMARK(ListThroughLilv)->Name("EffectMenuFirstStart/floor:lilv-list")->Unit(benchmark::kMillisecond);
BENCHMARK(ListThroughLilv)->Name("EffectMenuLaterStart/floor:lilv-list")->Unit(benchmark::kMillisecond);
BENCHMARK(ListThroughLilv)->Name("EffectMenuOpenedAgain/floor:lilv-list")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
