/*
 * Drives SoftSynthPlugin directly, without loading a module, and pins down how it cuts host calls
 * into blocks of 128 samples. PluginKit queues notes and Run delivers them, renders, and empties
 * the queue, so a note belongs to the next Run only. The tests then read the carry, the sample and
 * tick counters and the number of sounding notes. The remaining tests cover the sample rate, the
 * answers to host queries and the saved chunks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sys/tests/TestFolder.h"
#include "synth/sonarch/SoftSynthPlugin.h"
#include "synth/voicedata/tests/FixtureTable.h"

namespace synth {
namespace {

intptr_t Host(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// A plug-in on the fixture voice table, with a list of MIDI events for its next call.
class PluginKit {
 public:
  PluginKit() : home("ZOLM_HOME", folder.Path()), plugin(Host) {
    EXPECT_TRUE(voicedata::fixture::Write(folder.Path(), "sonarchbinp1.tbl"));
    EXPECT_TRUE(plugin.Init(folder.Path()));
  }
  // The delta isn't checked against the length of the next Run, which lets tests place events past
  // its end.
  void Note(int delta, int key) {
    vst2::VstMidiEvent e{};
    e.type = vst2::kMidiType;
    e.byteSize = sizeof(e);
    e.deltaFrames = delta;
    e.midiData[0] = static_cast<char>(0x90);
    e.midiData[1] = static_cast<char>(key);
    e.midiData[2] = 100;
    midi.push_back(e);
  }
  // Runs one replacing call of `n` frames with the queued events; answers the output peak.
  float Run(int n) {
    storage.assign(sizeof(vst2::VstEvents) + sizeof(void*) * midi.size(), 0);
    auto* list = reinterpret_cast<vst2::VstEvents*>(storage.data());
    list->numEvents = static_cast<int32_t>(midi.size());
    // Pointers into midi are taken only now that the queue is complete, since a later push_back
    // could move the events.
    for (size_t i = 0; i < midi.size(); ++i) list->Slots()[i] = reinterpret_cast<vst2::VstEvent*>(&midi[i]);
    if (!midi.empty()) plugin.processEvents(list);
    // At least one sample is allocated, so the plug-in gets a real buffer even when n is 0.
    left.assign(static_cast<size_t>(std::max(n, 1)), 0.0f);
    right = left;
    float* outs[2] = {left.data(), right.data()};
    plugin.processReplacing(nullptr, outs, n);
    midi.clear();
    float peak = 0;
    // Only the left channel is looked at; for n = 0 the peak stays 0.
    for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(left[i]));
    return peak;
  }
  int Sounding() { return plugin.Device()->Engine()->Part(1).soundingCount; }

  // Declared in order of need: `home` reads folder.Path(), and the plug-in is built after both and
  // destroyed before them.
  sys::test::TestFolder folder;
  sys::test::ScopedEnv home;
  SoftSynthPlugin plugin;
  std::vector<vst2::VstMidiEvent> midi;
  std::vector<uint8_t> storage;
  std::vector<float> left, right;
};

TEST(SoftSynthPlugin, CarriesTheRestOfABlockIntoTheNextCall) {
  PluginKit kit;
  kit.Run(100);
  // 100 frames take one block of 128, and the other 28 samples wait for the next call.
  EXPECT_EQ(kit.plugin.Carry(), 28);
  EXPECT_EQ(kit.plugin.SampleCounter(), 128u);
  kit.Note(5, 60);
  kit.Run(20);  // renders nothing; its events arrive after the delivery
  // The 20 frames come out of the carry, 28 - 20 = 8, so the sample counter doesn't move, yet the
  // note has already reached the engine.
  EXPECT_EQ(kit.plugin.Carry(), 8);
  EXPECT_EQ(kit.plugin.SampleCounter(), 128u);
  EXPECT_EQ(kit.Sounding(), 1);
}

TEST(SoftSynthPlugin, EventsUpToTheBlockEndComeBeforeItsRendering) {
  PluginKit kit;
  // Two kits mark the two sides of the limit: delta 128 still counts for the block that ends
  // there, 129 doesn't.
  kit.Note(128, 60);  // delta 128 in a call without carry: before the first block
  EXPECT_GT(kit.Run(128), 0.0f);
  PluginKit late;
  late.Note(129, 60);  // after the only block: the block stays silent
  EXPECT_EQ(late.Run(128), 0.0f);
  EXPECT_EQ(late.Sounding(), 1);
}

TEST(SoftSynthPlugin, ZeroFramesRenderOneBlockIntoTheCarry) {
  PluginKit kit;
  kit.Note(0, 60);
  kit.Note(500, 64);
  kit.Run(0);
  // No frames were asked for, so the whole block stays in the carry. Both notes sound, even the
  // one at delta 500.
  EXPECT_EQ(kit.plugin.Carry(), 128);
  EXPECT_EQ(kit.plugin.SampleCounter(), 128u);
  EXPECT_EQ(kit.Sounding(), 2);
}

TEST(SoftSynthPlugin, TicksFollowTheRenderedSamples) {
  PluginKit kit;
  kit.Run(384);
  EXPECT_EQ(kit.plugin.TickCount(), 0u);  // 384 samples: 8 ms
  kit.Run(128);
  EXPECT_EQ(kit.plugin.TickCount(), 1u);  // 512 samples: 11 ms
  // Four blocks have run by now, so starting at 4 brings the total to 11025 blocks, or 1,411,200
  // samples. That is exactly 32 s at 44100 Hz, with one tick for every 10 ms. The sample counter
  // reads 0 again there, while the tick count goes on.
  for (int i = 4; i < 11025; ++i) kit.Run(128);
  EXPECT_EQ(kit.plugin.TickCount(), 3200u);  // 1,411,200 samples: 32,000 ms
  EXPECT_EQ(kit.plugin.SampleCounter(), 0u);
}

TEST(SoftSynthPlugin, UnsupportedRateKeepsTheCurrentOne) {
  PluginKit kit;
  kit.plugin.setSampleRate(48000);
  EXPECT_EQ(kit.plugin.SampleRate(), 48000);
  // The rate is moved to 48000 first, so falling back to the starting rate would show up as a
  // failure.
  kit.plugin.setSampleRate(32000);
  EXPECT_EQ(kit.plugin.SampleRate(), 48000);
}

TEST(SoftSynthPlugin, AnswersTheHostsQuestions) {
  PluginKit kit;
  vst2::AEffect* e = kit.plugin.GetAeffect();
  EXPECT_EQ(e->uniqueID, kSonarchUniqueId);
  EXPECT_EQ(e->numInputs, 0);
  EXPECT_EQ(e->numOutputs, 2);
  EXPECT_NE(e->flags & vst2::effflag::kProgramChunks, 0);
  EXPECT_EQ(kit.plugin.canDo("receiveVstMidiEvent"), 1);
  EXPECT_EQ(kit.plugin.canDo("receiveVstEvents"), 1);
  // The whole string has to match; a known name with one more letter is refused.
  EXPECT_EQ(kit.plugin.canDo("receiveVstMidiEventX"), -1);
  EXPECT_EQ(kit.plugin.getVendorVersion(), 256);
  vst2::VstPinProperties pin{};
  EXPECT_TRUE(kit.plugin.getOutputProperties(1, &pin));
  EXPECT_EQ(pin.flags, 3);
  EXPECT_FALSE(kit.plugin.getOutputProperties(2, &pin));
  char name[32];
  EXPECT_FALSE(kit.plugin.getProgramNameIndexed(0, 1, name));
}

TEST(SoftSynthPlugin, ChunksKeepTheirSizesAndTerminator) {
  PluginKit kit;
  // A full record is 28 bytes of name area followed by 5 settings bytes. The name is filled with
  // 25 letters and no terminator, to see that one is put in.
  uint8_t record[33];
  std::memset(record, 'A', 25);
  std::memset(record + 25, 0, 3);
  const uint8_t settings[5] = {32, 0, 1, 1, 90};
  std::memcpy(record + 28, settings, 5);
  // The size must fit the flag: 33 bytes go with false and 5 with true, so the first two calls are
  // turned down.
  EXPECT_EQ(kit.plugin.setChunk(record, 32, false), 0);
  EXPECT_EQ(kit.plugin.setChunk(record, 33, true), 0);
  EXPECT_EQ(kit.plugin.setChunk(record, 33, false), 1);
  kit.Run(128);  // the settings reach the device at the top of the call
  void* data = nullptr;
  ASSERT_EQ(kit.plugin.getChunk(&data, false), 33);
  const auto* back = static_cast<const uint8_t*>(data);
  EXPECT_EQ(back[24], 0);
  EXPECT_EQ(std::memcmp(back + 28, settings, 5), 0);
  ASSERT_EQ(kit.plugin.getChunk(&data, true), 5);
  // Fields are judged one by one: 200, 3 and 128 are dropped, while 1 and 0 are taken. The call
  // still answers 1, and the result is 32, 0, 1, 0, 90.
  const uint8_t bad[5] = {200, 3, 1, 0, 128};  // out of range: the current values stay
  EXPECT_EQ(kit.plugin.setChunk(const_cast<uint8_t*>(bad), 5, true), 1);
  kit.Run(128);
  kit.plugin.getChunk(&data, true);
  const uint8_t expected[5] = {32, 0, 1, 0, 90};
  EXPECT_EQ(std::memcmp(data, expected, 5), 0);
}

}  // namespace
}  // namespace synth
