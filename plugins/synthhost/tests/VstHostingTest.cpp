// VST instruments behind the host object: buffers, event translation, ports and automation.
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/VstHosting.h"
#include "plugins/synthhost/tests/HostRig.h"
#include "plugins/synthhost/tests/TestInstrumentLog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace synthhost::test {
namespace {

TestInstrumentLog& VstHostingLogOf(CSynthTable* entry) {
  return *static_cast<TestInstrumentLog*>(entry->Vst().effect->object);
}

TEST(VstHosting, InstrumentsTakeConsecutiveBuffersAndFewerBuffersDoNoHarm) {
  HostRig rig;
  ASSERT_TRUE(rig.ConnectWith({"synth2", "synth4"}));
  const struct {
    std::size_t buffers;
    std::vector<float> expected;  // the first sample of every buffer
  } cases[] = {
      {6, {20, 21, 40, 41, 42, 43}},
      {3, {20, 21, 40}},
      {1, {20}},
      {0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buffers);
    TestBlock block(c.buffers, -1.0f);
    ASSERT_EQ(rig.doc->Render(&block.record), S_OK);
    for (std::size_t i = 0; i < c.buffers; ++i) {
      EXPECT_EQ(block.samples[i][0], c.expected[i]) << "buffer " << i;
      EXPECT_EQ(block.samples[i][511], c.expected[i]) << "buffer " << i;
    }
  }
  EXPECT_EQ(VstHostingLogOf(rig.doc->List()->At(1)).processCalls, 4);
}

TEST(VstHosting, TranslatesTheEventsOfItsOwnPort) {
  HostRig rig;
  ASSERT_TRUE(rig.ConnectWith({"synth2", "synth2"}));
  CSynthTable* first = rig.doc->List()->At(0);
  CSynthTable* second = rig.doc->List()->At(1);
  const DWORD port = first->Info().portId;
  ASSERT_NE(port, 0u);
  ASSERT_NE(port, second->Info().portId);

  const auto list = com::MakeObject<FakeEventList>();
  list->Add(ShortEvent(MPRPN, port, 3, 7, 1, 2, 3, 4));
  list->Add(ShortEvent(MPNOTE_ON, second->Info().portId, 0, 9, 60, 100));
  list->Add(ShortEvent(MPPROG_CHNG, port, 1, 10, 5, 99));
  tagMPEVENT sysex = ShortEvent(MPSYS_EX1, port, 0, 11, 0);
  list->Add(sysex, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
  tagMPEVENT record = ShortEvent(MPMETA, port, 0, 12, 0);
  VstParamRecord five = MakeVstParamRecord(5, 0.5f);
  VstParamRecord outside = MakeVstParamRecord(8, 0.25f);  // the instrument has parameters 0 to 7
  list->Add(record, std::vector<BYTE>(reinterpret_cast<BYTE*>(&five), reinterpret_cast<BYTE*>(&five) + 44));
  list->Add(record, std::vector<BYTE>(reinterpret_cast<BYTE*>(&outside), reinterpret_cast<BYTE*>(&outside) + 44));
  pluginhost::MPWINDOW window = AudioBlockWindow();
  ASSERT_EQ(rig.doc->MPProcess(list.Get(), &window), S_OK);

  const TestInstrumentLog& log = VstHostingLogOf(first);
  struct Expected {
    std::int32_t type, delta, length;
    std::vector<BYTE> bytes;
  };
  const Expected expected[] = {
      {vst2::kMidiType, 7, 3, {0xB3, 101, 1}}, {vst2::kMidiType, 7, 3, {0xB3, 100, 2}},
      {vst2::kMidiType, 7, 3, {0xB3, 6, 3}},   {vst2::kMidiType, 7, 3, {0xB3, 38, 4}},
      {vst2::kMidiType, 10, 3, {0xC1, 5, 0}},  {vst2::kSysExType, 11, 6, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
  };
  ASSERT_EQ(log.eventCount, static_cast<int>(std::size(expected)));
  for (int i = 0; i < log.eventCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log.events[i].type, expected[i].type);
    EXPECT_EQ(log.events[i].deltaFrames, expected[i].delta);
    EXPECT_EQ(log.events[i].length, expected[i].length);
    EXPECT_EQ(std::vector<BYTE>(log.events[i].bytes, log.events[i].bytes + expected[i].bytes.size()),
              expected[i].bytes);
  }
  EXPECT_EQ(log.parameterCalls, 1);
  EXPECT_EQ(log.lastParameter, 5);
  EXPECT_EQ(log.lastValue, 0.5f);
  EXPECT_EQ(VstHostingLogOf(second).eventCount, 1) << "the note of the second port only";

  // A window that is not the audio block's is ignored.
  window.stageFlags = 0x4;
  list->Clear();
  ASSERT_EQ(rig.doc->MPProcess(list.Get(), &window), S_OK);
  EXPECT_EQ(VstHostingLogOf(first).eventCount, 6);
}

TEST(VstHosting, AValueAutomatedTwiceSendsOneParameterRecord) {
  HostRig rig;
  ASSERT_TRUE(rig.ConnectWith({"synth2"}));
  CSynthTable* entry = rig.doc->List()->At(0);
  vst2::AEffect* effect = entry->Vst().effect;
  VstHostCallback(effect, vst2::audioMasterAutomate, 3, 0, nullptr, 0.75f);
  VstHostCallback(effect, vst2::audioMasterAutomate, 3, 0, nullptr, 0.75f);
  VstHostCallback(effect, vst2::audioMasterAutomate, 99, 0, nullptr, 0.75f);  // no such parameter
  ASSERT_EQ(rig.player->sent.size(), 1u);
  const FakePlayer::Sent& sent = rig.player->sent[0];
  EXPECT_EQ(sent.mode, MPRECORD);
  EXPECT_EQ(sent.event.eStatus, MPMETA);
  EXPECT_EQ(sent.event.dwPortID, entry->Info().portId);
  EXPECT_EQ(sent.event.eTimeFormat, MPTIME_MUSIC);
  ASSERT_EQ(sent.data.size(), 44u);
  const VstParamRecord expected = MakeVstParamRecord(3, 0.75f);
  EXPECT_EQ(std::memcmp(sent.data.data(), &expected, 44), 0);
  EXPECT_EQ(sent.data[0], 0x7F);
  EXPECT_EQ(sent.data[3], 0x05);
}

TEST(VstHosting, HostCallbackAnswers) {
  char text[64] = {};
  EXPECT_EQ(VstHostCallback(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0), 2);
  EXPECT_EQ(VstHostCallback(nullptr, vst2::audioMasterGetVendorString, 0, 0, text, 0), 1);
  EXPECT_STREQ(text, "Corvane");
  EXPECT_EQ(VstHostCallback(nullptr, vst2::audioMasterGetProductString, 0, 0, text, 0), 1);
  EXPECT_STREQ(text, "Corvane Ressa");
  const auto* time = reinterpret_cast<const vst2::VstTimeInfo*>(
      VstHostCallback(nullptr, vst2::audioMasterGetTime, 0, 0, nullptr, 0));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->tempo, 120.0);
  EXPECT_EQ(VstHostCallback(nullptr, vst2::audioMasterAutomate, 0, 0, nullptr, 1.0f), 0);
}

TEST(VstHosting, TimeInfoAdvancesOncePerBlockAtTheHostRate) {
  HostRig rig;
  ASSERT_EQ(rig.Connect(), S_OK);
  SynthFormat format{};
  format.words[1] = 48000;
  format.words[3] = 256;
  ASSERT_EQ(rig.doc->SetFormat(&format), S_OK);
  ASSERT_TRUE(rig.doc->CreateSynthByName("synth2", SYNTH_VSTI));
  ASSERT_TRUE(rig.doc->CreateSynthByName("synth4", SYNTH_VSTI));
  TestBlock block(6, -1.0f);
  rig.doc->Render(&block.record);
  rig.doc->Render(&block.record);
  const vst2::VstTimeInfo* time = rig.doc->List()->TimeInfo();
  EXPECT_EQ(time->samplePos, 512.0);
  EXPECT_EQ(time->sampleRate, 48000.0);
  EXPECT_EQ(VstHostingLogOf(rig.doc->List()->At(0)).blockSize, 256);
  EXPECT_EQ(VstHostingLogOf(rig.doc->List()->At(0)).sampleRate, 48000.0f);
}

} // namespace
} // namespace synthhost::test
