// The host object as the player and the main program use it: its edge cases in one table, the
// default instrument and the port question, the property page.
#include "platform/com/TaskMemory.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/tests/TestFolder.h"
#include "plugins/synthhost/CSynthCatalog.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/DefaultInstrument.h"
#include "plugins/synthhost/tests/HostRig.h"
#include "plugins/synthhost/tests/TestInstrumentLog.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace synthhost::test {
namespace {

// Reads the log that a test instrument keeps behind its effect's object pointer. The cast is
// unchecked, so the host must be connected and the index must name one of the test instruments;
// the reference ends with that instrument.
const TestInstrumentLog& LogOf(HostRig& rig, int index) {
  return *static_cast<TestInstrumentLog*>(rig.doc->List()->At(index)->Vst().effect->object);
}

/// A row that connects with `mode` and `flags` (null when `nullFlags`) and expects `result`.
std::function<void(HostRig&)> Connecting(_MPINITIALISE_MODE mode, DWORD flags, bool nullFlags, HRESULT result,
                                         DWORD flagsAfter) {
  // Captures by value, because the row runs after Connecting has returned and its parameters are
  // gone.
  return [=](HostRig& rig) {
    // MPConnect writes through the flags pointer, so each run works on a fresh variable. With
    // flags 119 in play mode it comes back as 2, and on a refusal as 0.
    DWORD value = flags;
    EXPECT_EQ(rig.doc->MPConnect(static_cast<IMPPorts*>(rig.player.Get()), rig.player.Get(), mode, 0,
                                 nullFlags ? nullptr : &value),
              result);
    if (!nullFlags) {
      EXPECT_EQ(value, flagsAfter);
    }
    // A refused connection must leave no instrument list behind; the list's presence is how these
    // tests see that the host is connected.
    EXPECT_EQ(rig.doc->List() != nullptr, result == S_OK) << "connected only on success";
  };
}

TEST(CMyDoc, EdgeCases) {
  const struct {
    const char* what;
    std::function<void(HostRig&)> check;
  } cases[] = {
      {"play mode asks for the block queue only", Connecting(MPMODE_PLAY, 119, false, S_OK, 2)},
      {"offline mode is refused", Connecting(MPMODE_OFFLINE, 128, false, E_FAIL, 0)},
      {"input mode is refused", Connecting(MPMODE_INPUT, 119, false, E_FAIL, 0)},
      {"queue flags without the block queue are refused", Connecting(MPMODE_PLAY, 0x1, false, E_FAIL, 0)},
      {"no queue flags", Connecting(MPMODE_PLAY, 0, true, E_POINTER, 0)},
      {"instruments before any format are made at 44100 Hz in 512-frame blocks",
       [](HostRig& rig) {
         ASSERT_TRUE(rig.ConnectWith({"synth2"}));
         EXPECT_EQ(LogOf(rig, 0).sampleRate, 44100.0f);
         EXPECT_EQ(LogOf(rig, 0).blockSize, 512);
       }},
      {"a format before connecting is stored, answers E_FAIL and serves later instruments",
       [](HostRig& rig) {
         // Word 1 is the sample rate and word 3 the block length, as the log below confirms. The
         // E_FAIL answer does not mean that the format was dropped.
         SynthFormat format{};
         format.words[1] = 22050;
         format.words[3] = 128;
         EXPECT_EQ(rig.doc->SetFormat(&format), E_FAIL);
         EXPECT_EQ(rig.doc->SetFormat(nullptr), E_POINTER);
         ASSERT_TRUE(rig.ConnectWith({"synth2"}));
         EXPECT_EQ(LogOf(rig, 0).sampleRate, 22050.0f);
         EXPECT_EQ(LogOf(rig, 0).blockSize, 128);
       }},
      {"an event list whose window lacks the audio block flag is ignored",
       [](HostRig& rig) {
         ASSERT_TRUE(rig.ConnectWith({"synth2"}));
         const auto list = com::MakeObject<FakeEventList>();
         // The event is addressed to the instrument's real port, so the window flag is what
         // decides whether it arrives.
         list->Add(ShortEvent(MPNOTE_ON, rig.doc->List()->At(0)->Info().portId, 0, 0, 60, 100));
         pluginhost::MPWINDOW window = AudioBlockWindow();
         window.stageFlags = 0x4;
         EXPECT_EQ(rig.doc->MPProcess(list.Get(), &window), S_OK);
         EXPECT_EQ(LogOf(rig, 0).eventCount, 0);
         window.stageFlags = 0x2;
         EXPECT_EQ(rig.doc->MPProcess(list.Get(), &window), S_OK);
         // The count is 1 and not 2: the list ignored before was not kept for later.
         EXPECT_EQ(LogOf(rig, 0).eventCount, 1);
       }},
      {"the state never reports changes", [](HostRig& rig) { EXPECT_EQ(rig.doc->IsDirty(), S_FALSE); }},
      {"unconnected, what needs the list fails and the block calls succeed",
       [](HostRig& rig) {
         // A default record with no buffers attached; rendering has to accept it before any
         // connection.
         AudioBlockRecord block;
         pluginhost::MPWINDOW window = AudioBlockWindow();
         DWORD answer = 5;
         com::ComPtr<IStream> stream;
         ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
         EXPECT_EQ(rig.doc->Save(stream.Get(), TRUE), E_FAIL);
         EXPECT_EQ(rig.doc->Load(stream.Get()), E_FAIL);
         EXPECT_EQ(rig.doc->Save(nullptr, TRUE), E_POINTER);
         EXPECT_EQ(rig.doc->Render(&block), S_OK);
         EXPECT_EQ(rig.doc->Render(nullptr), E_POINTER);
         EXPECT_EQ(rig.doc->MPProcess(nullptr, &window), S_OK);
         EXPECT_EQ(rig.doc->Query(1, &answer), S_OK);
         // Without a connection the answer is E_FAIL even for null pointers, unlike Save and
         // Render, which answer E_POINTER for null.
         EXPECT_EQ(rig.doc->MPGetPortInfo(nullptr, nullptr, nullptr), E_FAIL);
       }},
      {"the time format is music time only",
       [](HostRig& rig) {
         DWORD current = 0, defaultFormat = 0, supported = 0;
         EXPECT_EQ(rig.doc->MPGetFormats(&current, &defaultFormat, &supported), S_OK);
         EXPECT_EQ(std::vector<DWORD>({current, defaultFormat, supported}), std::vector<DWORD>({2, 2, 2}));
         EXPECT_EQ(rig.doc->MPGetFormats(&current, nullptr, &supported), E_POINTER);
         EXPECT_EQ(rig.doc->MPSetFormat(2), S_OK);
         EXPECT_EQ(rig.doc->MPSetFormat(1), E_FAIL);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own host, player and registry, so a format stored or a connection made by
    // one row cannot affect the next.
    HostRig rig;
    c.check(rig);
  }
}

TEST(CMyDoc, TheDefaultInstrumentLoadsAtConnectWithAPortThatTheQueryKnows) {
  HostRig rig;
  // Written after the rig exists, because the rig brings the registry that holds it, and before
  // Connect, which loads the instrument. The upper-case spelling has to find synth4 all the same.
  settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"SYNTH4");
  ASSERT_EQ(rig.Connect(), S_OK);
  ASSERT_EQ(rig.doc->List()->GetCount(), 1);
  const DWORD port = rig.doc->List()->At(0)->Info().portId;
  ASSERT_EQ(rig.player->ports.size(), 1u);
  EXPECT_EQ(rig.player->ports.at(port).name, L"synth4");
  DWORD answer = 7;
  EXPECT_EQ(rig.doc->Query(port, &answer), S_OK);
  EXPECT_EQ(answer, TRUE);
  // An unknown port is not an error: the call succeeds and the answer is FALSE.
  EXPECT_EQ(rig.doc->Query(port + 1, &answer), S_OK);
  EXPECT_EQ(answer, FALSE);
  EXPECT_EQ(rig.doc->Query(port, nullptr), S_OK);
  // Removing the instrument removes its port from the song.
  rig.doc->List()->Remove(0);
  EXPECT_EQ(rig.player->removed, std::vector<DWORD>{port});
  EXPECT_EQ(rig.doc->MPDisconnect(), S_OK);
  // Disconnecting drops the list, so pointers to it or its instruments must not be kept past this
  // call.
  EXPECT_EQ(rig.doc->List(), nullptr);
}

/// The lines of the test instruments' load log at `path`: one per load of a module.
long LoadsLogged(const std::string& path) {
  // A log that does not exist yet reads as empty text and counts as 0 loads.
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  return std::count(text.begin(), text.end(), '\n');
}

TEST(CMyDoc, SongConnectsProbeEachModuleOnceAndLoadOnlyTheInstrumentsTheyPlay) {
  HostRig rig(std::vector<std::string>{"synth2", "synth4"});
  const std::string loads = rig.home.PathOf("loads.txt");
  // The test instruments write a line to this file when a module loads. Probes count as loads too,
  // which is what lets the totals below tell probing from reuse.
  sys::test::ScopedEnv counting("ZOLM_TEST_INSTRUMENT_LOADS", loads);
  settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"synth4");
  ASSERT_EQ(rig.Connect(), S_OK);
  ASSERT_EQ(rig.doc->List()->GetCount(), 1);
  EXPECT_EQ(rig.doc->List()->At(0)->Info().name, "synth4");
  EXPECT_EQ(rig.player->ports.size(), 1u) << "the default instrument has its port";
  EXPECT_EQ(rig.doc->Catalog()->Entries().size(), 2u);
  // Two probes and one real load make 3. The running total is never reset, so each later check
  // adds to it.
  EXPECT_EQ(LoadsLogged(loads), 3) << "a probe of each module, then the default instrument";

  // Connects again without disconnecting first, and the catalogue from the first connection still
  // serves.
  ASSERT_EQ(rig.Connect(), S_OK) << "the next song";
  EXPECT_EQ(rig.doc->Catalog()->Entries().size(), 2u) << "the catalogue as it was kept";
  EXPECT_EQ(LoadsLogged(loads), 4) << "only the default instrument loads";

  // A module replaced by another build of it (another time stamp) is probed again; a module
  // added to the folder is probed; the others are not.
  const std::string changed = rig.folder + "/synth2.so";
  // A full hour is far beyond the resolution of file times, so the change is sure to be noticed.
  // The content stays the same, which shows that the time stamp alone triggers a new probe.
  std::filesystem::last_write_time(changed, std::filesystem::last_write_time(changed) + std::chrono::hours(1));
  // The same module under another file name counts as a separate entry, which brings the catalogue
  // to 3.
  CopyInstrument("synth2", rig.folder, "added.so");
  ASSERT_EQ(rig.Connect(), S_OK);
  EXPECT_EQ(rig.doc->Catalog()->Entries().size(), 3u);
  // From 4, two probes and one load make 7; synth4 is unchanged and adds just its load as the
  // default.
  EXPECT_EQ(LoadsLogged(loads), 7) << "the changed and the added module probed, the default instrument loaded";
  EXPECT_EQ(rig.doc->MPDisconnect(), S_OK);
}

TEST(CMyDoc, AModuleThatCrashesItsProbeIsRememberedAndNotLoadedAgain) {
  HostRig rig(std::vector<std::string>{"crash", "synth2"});
  const std::string loads = rig.home.PathOf("loads.txt");
  sys::test::ScopedEnv counting("ZOLM_TEST_INSTRUMENT_LOADS", loads);
  settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"synth2");
  // The probe must run outside this process, or the crash would end the test here.
  ASSERT_EQ(rig.Connect(), S_OK) << "the crash took only its probe down";
  SynthInfo found;
  EXPECT_FALSE(rig.doc->Catalog()->FindByName("crash", SYNTH_VSTI, found));
  EXPECT_TRUE(rig.doc->Catalog()->FindByName("synth2", SYNTH_VSTI, found));
  EXPECT_EQ(rig.doc->List()->GetCount(), 1);
  EXPECT_EQ(LoadsLogged(loads), 3) << "the crashing module's probe, synth2's probe and its load";
  // The verdict is written to a file, and a line marked with x and a tab stands for a bad module.
  EXPECT_NE(rig.home.Read("vstmodules").find("x\t"), std::string::npos) << "kept as bad in the settings folder";

  ASSERT_EQ(rig.Connect(), S_OK);
  EXPECT_FALSE(rig.doc->Catalog()->FindByName("crash", SYNTH_VSTI, found));
  // One more than before, for synth2's load as the default; a repeated probe of the crashing
  // module would make it 5.
  EXPECT_EQ(LoadsLogged(loads), 4) << "the bad module is not tried again";
  EXPECT_EQ(rig.doc->MPDisconnect(), S_OK);
}

TEST(CMyDoc, NamesItsPageAndItsClass) {
  HostRig rig;
  CAUUID pages{};
  ASSERT_EQ(rig.doc->GetPages(&pages), S_OK);
  ASSERT_EQ(pages.cElems, 1u);
  EXPECT_EQ(pages.pElems[0], kClsidPatchyardPage);
  // GetPages hands over an array in task memory that the caller has to free, so the page id is
  // compared before this.
  CoTaskMemFree(pages.pElems);
  CLSID clsid{};
  EXPECT_EQ(rig.doc->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, kClsidPatchyard);
}

TEST(DefaultInstrument, IsStoredOnlyWhenNoneIs) {
  HostRig rig;
  ASSERT_TRUE(EnsureDefaultInstrument("Sonarch"));
  // The fallback "?" differs from the expected text, so a missing setting cannot pass for a stored
  // one.
  EXPECT_EQ(settings::ReadSettingText(L"FileLocations", L"defaultvstplugin", "?"), "Sonarch");
  settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"");
  // This time a setting is already stored. The call must leave it alone and still return true, so
  // true means that a setting exists and not that the name was written.
  ASSERT_TRUE(EnsureDefaultInstrument("Sonarch"));
  EXPECT_EQ(settings::ReadSettingText(L"FileLocations", L"defaultvstplugin", "?"), "") << "the user chose none";
}

} // namespace
} // namespace synthhost::test
