// Discovery of VST instruments: what is refused, what is never loaded, and how names are found.
#include "plugins/synthhost/CSynthCatalog.h"
#include "plugins/synthhost/VstProbe.h"
#include "plugins/synthhost/VstScanCache.h"
#include "plugins/synthhost/tests/HostRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace synthhost::test {
namespace {

TEST(SynthCatalog, ListsOnlyModulesThatLoadAsInstruments) {
  const struct {
    const char* name;
    bool listed;
  } cases[] = {
      {"noentry", false},   {"badmagic", false}, {"category0", false},
      {"category1", false}, {"synth2", true},    {"synth4", true},  // category 3, "VSTPluginMain"
  };
  // Each case gets a rig with that one module, so a hit cannot come from another. Synth4 passes
  // with category 3 because the loader tests only the bit of value 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostRig rig(std::vector<std::string>{c.name});
    CSynthCatalog catalog(rig.folder);
    SynthInfo found;
    EXPECT_EQ(catalog.FindByName(c.name, SYNTH_VSTI, found), c.listed);
    if (c.listed) {
      EXPECT_EQ(found.dllPath, rig.folder + "/" + c.name + ".so");
    }
  }
}

TEST(SynthCatalog, AScratchFolderListsNoHiddenOrForeignFile) {
  HostRig rig(std::vector<std::string>{"synth2"});
  CopyInstrument("synth4", rig.folder, ".hidden.so");
  CopyInstrument("synth4", rig.folder, "synth4.so.txt");
  std::filesystem::create_directories(rig.folder + "/folder.so");
  // Has the right ending but cannot be loaded: it must appear among the candidates, which are
  // chosen without loading, and be missing from the entries.
  std::ofstream(rig.folder + "/notes.so") << "not a module";
  // The hidden file, the one ending in .txt and the folder named like a module are all left out.
  EXPECT_EQ(CSynthCatalog::VstCandidates(rig.folder),
            (std::vector<std::string>{rig.folder + "/notes.so", rig.folder + "/synth2.so"}));
  CSynthCatalog catalog(rig.folder);
  // An ASSERT, because the next line reads element 0.
  ASSERT_EQ(catalog.Entries().size(), 1u);
  EXPECT_EQ(catalog.Entries()[0].name, "synth2");
}

TEST(SynthCatalog, FindsNamesInAnyLetterCaseAndIndexesByKind) {
  HostRig rig(std::vector<std::string>{"synth2", "synth4"});
  CSynthCatalog catalog(rig.folder);
  SynthInfo found;
  ASSERT_TRUE(catalog.FindByName("SYNTH4", SYNTH_VSTI, found));
  EXPECT_EQ(found.name, "synth4");
  // The kinds form a mask; one without SYNTH_VSTI must not find the module even when the name
  // matches.
  EXPECT_FALSE(catalog.FindByName("synth4", SYNTH_DXI | SYNTH_VRIMI, found));
  // Indexes count from 0, so with two modules 1 is the last and 2 is past the end.
  ASSERT_TRUE(catalog.FindByIndex(1, found, SYNTH_VSTI));
  EXPECT_EQ(found.name, "synth4");
  EXPECT_FALSE(catalog.FindByIndex(2, found, SYNTH_VSTI));
}

TEST(SynthCatalog, AnEmptySettingScansTheDefaultFoldersNotTheCurrentOne) {
  const std::vector<std::string> folders = CSynthCatalog::VstFolders("");
  // Stops the test before back() could be called on an empty list.
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders.back(), "/usr/lib/vst");
  const std::string current = std::filesystem::current_path().string();
  for (const std::string& folder : folders) EXPECT_NE(folder, current);
  // A folder that is set replaces the default folders instead of being added to them.
  EXPECT_EQ(CSynthCatalog::VstFolders("/somewhere"), std::vector<std::string>{"/somewhere"});
}

TEST(VstProbe, AnswersForEachKindOfModuleFromAProcessOfItsOwn) {
  // Dropping the file name and then its folder leads from the instrument's path to the folder that
  // holds the tool.
  const std::string bin = std::filesystem::path(TestInstrumentPath("synth2")).parent_path().parent_path().string();
  const std::string tool = VstProbeTool(bin);
  // Time enough for a loaded machine; the hanging module is killed when its second is up.
  constexpr std::chrono::seconds kAmple{60};
  const struct {
    const char* module;
    std::chrono::seconds limit;
    VstProbeResult expected;
  } cases[] = {
      {"synth2", kAmple, VstProbeResult::kInstrument},
      {"category0", kAmple, VstProbeResult::kNotInstrument},
      {"noentry", kAmple, VstProbeResult::kNotInstrument},
      {"crash", kAmple, VstProbeResult::kFailed},
      {"hang", std::chrono::seconds(1), VstProbeResult::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(ProbeVstModule(tool, TestInstrumentPath(c.module), c.limit), c.expected);
  }
  // A tool that cannot start must give kNoProbe, not kFailed: Put discards kNoProbe, whereas
  // kFailed would mark a module as bad in the cache.
  EXPECT_EQ(ProbeVstModule(bin + "/no-such-tool", TestInstrumentPath("synth2"), kAmple), VstProbeResult::kNoProbe);
}

// This one tries the machine's own VST modules (Debian's instrument packages put them in
// /usr/lib/vst) and skips where none are installed: each is probed in a process of its own, so
// none is ever loaded into the host's process, and every one is kept in the cache.
TEST(SynthCatalog, TheMachinesInstalledModulesAreProbedOutsideTheHostsProcess) {
  constexpr char kMachineFolder[] = "/usr/lib/vst";
  const std::vector<std::string> installed = CSynthCatalog::VstCandidates(kMachineFolder);
  if (installed.empty()) GTEST_SKIP() << "no VST modules installed in " << kMachineFolder;
  HostRig rig(HostRig::InFolder{kMachineFolder});
  CSynthCatalog catalog(kMachineFolder);
  // This list names the files mapped into the test's own process, so it is read after the catalog
  // has done its scan.
  std::ifstream maps("/proc/self/maps");
  const std::string mapped{std::istreambuf_iterator<char>(maps), {}};
  // The added slash keeps folders whose names merely begin the same, such as /usr/lib/vst3, from
  // matching.
  EXPECT_EQ(mapped.find(std::string(kMachineFolder) + "/"), std::string::npos) << "a module was loaded here";
  // A new cache object reads the file from disk, so the check covers what the scan saved and not
  // just what it held in memory.
  const VstScanCache cache(VstScanCache::DefaultFile());
  // Any recorded answer will do, "bad" included: the machine's modules need not be instruments,
  // only remembered under their current stamp.
  for (const std::string& path : installed) EXPECT_TRUE(cache.Find(path, *StampOf(path))) << path;
}

} // namespace
} // namespace synthhost::test
