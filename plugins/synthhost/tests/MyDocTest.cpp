// The host object as the player and the main program use it: connection, formats, the port
// question and the property page.
#include "platform/com/TaskMemory.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/DefaultInstrument.h"
#include "plugins/synthhost/tests/HostRig.h"
#include "plugins/synthhost/tests/TestInstrumentLog.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

namespace synthhost::test {
namespace {

TEST(CMyDoc, ConnectionAndItsEdgeCases) {
  const struct {
    const char* what;
    _MPINITIALISE_MODE mode;
    DWORD flags;
    bool nullFlags;
    HRESULT result;
    DWORD flagsAfter;
  } cases[] = {
      {"play mode asks for the block queue only", MPMODE_PLAY, 119, false, S_OK, 2},
      {"offline mode is refused", MPMODE_OFFLINE, 128, false, E_FAIL, 0},
      {"input mode is refused", MPMODE_INPUT, 119, false, E_FAIL, 0},
      {"flags without the block queue", MPMODE_PLAY, 0x1, false, E_FAIL, 0},
      {"no flags", MPMODE_PLAY, 0, true, E_POINTER, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostRig rig;
    DWORD flags = c.flags;
    EXPECT_EQ(rig.doc->MPConnect(static_cast<IMPPorts*>(rig.player.Get()), rig.player.Get(), c.mode, 0,
                                 c.nullFlags ? nullptr : &flags),
              c.result);
    if (!c.nullFlags) {
      EXPECT_EQ(flags, c.flagsAfter);
    }
    EXPECT_EQ(rig.doc->List() != nullptr, c.result == S_OK);
  }
}

TEST(CMyDoc, FormatsBeforeAndAfterConnecting) {
  HostRig rig;
  EXPECT_EQ(rig.doc->SampleRate(), 44100u);
  EXPECT_EQ(rig.doc->BlockSize(), 512u);
  SynthFormat format{};
  format.words[1] = 22050;
  format.words[3] = 128;
  EXPECT_EQ(rig.doc->SetFormat(&format), E_FAIL) << "not connected: stored only";
  EXPECT_EQ(rig.doc->SetFormat(nullptr), E_POINTER);
  ASSERT_EQ(rig.Connect(), S_OK);
  ASSERT_TRUE(rig.doc->CreateSynthByName("synth2", SYNTH_VSTI));
  const auto& log = *static_cast<TestInstrumentLog*>(rig.doc->List()->At(0)->Vst().effect->object);
  EXPECT_EQ(log.sampleRate, 22050.0f);
  EXPECT_EQ(log.blockSize, 128);
  DWORD current = 0, defaultFormat = 0, supported = 0;
  EXPECT_EQ(rig.doc->MPGetFormats(&current, &defaultFormat, &supported), S_OK);
  EXPECT_EQ(supported, 2u);
  EXPECT_EQ(rig.doc->MPGetFormats(&current, nullptr, &supported), E_POINTER);
  EXPECT_EQ(rig.doc->MPSetFormat(2), S_OK);
  EXPECT_EQ(rig.doc->MPSetFormat(1), E_FAIL);
}

TEST(CMyDoc, TheDefaultInstrumentLoadsAtConnectWithAPortThatTheQueryKnows) {
  HostRig rig;
  settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"SYNTH4");
  ASSERT_EQ(rig.Connect(), S_OK);
  ASSERT_EQ(rig.doc->List()->GetCount(), 1);
  const DWORD port = rig.doc->List()->At(0)->Info().portId;
  ASSERT_EQ(rig.player->ports.size(), 1u);
  EXPECT_EQ(rig.player->ports.at(port).name, L"synth4");
  DWORD answer = 7;
  EXPECT_EQ(rig.doc->Query(port, &answer), S_OK);
  EXPECT_EQ(answer, TRUE);
  EXPECT_EQ(rig.doc->Query(port + 1, &answer), S_OK);
  EXPECT_EQ(answer, FALSE);
  EXPECT_EQ(rig.doc->Query(port, nullptr), S_OK);
  // Removing the instrument removes its port from the song.
  rig.doc->List()->Remove(0);
  EXPECT_EQ(rig.player->removed, std::vector<DWORD>{port});
  EXPECT_EQ(rig.doc->MPDisconnect(), S_OK);
  EXPECT_EQ(rig.doc->List(), nullptr);
}

TEST(CMyDoc, UnconnectedCallsThatNeedNoListSucceed) {
  HostRig rig;
  AudioBlockRecord block;
  BlockWindow window;
  DWORD answer = 5;
  EXPECT_EQ(rig.doc->Render(&block), S_OK);
  EXPECT_EQ(rig.doc->Render(nullptr), E_POINTER);
  EXPECT_EQ(rig.doc->MPProcess(nullptr, &window), S_OK);
  EXPECT_EQ(rig.doc->Query(1, &answer), S_OK);
  EXPECT_EQ(rig.doc->IsDirty(), S_FALSE);
  EXPECT_EQ(rig.doc->MPGetPortInfo(nullptr, nullptr, nullptr), E_FAIL);
  CAUUID pages{};
  ASSERT_EQ(rig.doc->GetPages(&pages), S_OK);
  ASSERT_EQ(pages.cElems, 1u);
  EXPECT_EQ(pages.pElems[0], kClsidPatchyardPage);
  CoTaskMemFree(pages.pElems);
  CLSID clsid{};
  EXPECT_EQ(rig.doc->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, kClsidPatchyard);
}

TEST(DefaultInstrument, IsStoredOnlyWhenNoneIs) {
  HostRig rig;
  ASSERT_TRUE(EnsureDefaultInstrument("Sonarch"));
  EXPECT_EQ(settings::ReadSettingText(L"FileLocations", L"defaultvstplugin", "?"), "Sonarch");
  settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"");
  ASSERT_TRUE(EnsureDefaultInstrument("Sonarch"));
  EXPECT_EQ(settings::ReadSettingText(L"FileLocations", L"defaultvstplugin", "?"), "") << "the user chose none";
}

} // namespace
} // namespace synthhost::test
