/*
 * Checks that playing a whole song through SoftSynthPlugin makes no counted heap allocation. The
 * song is generated, parsed with ReadMidiFile and sorted into per-block event lists before the
 * count is read. The measured loop then only delivers those lists, changes the settings once and
 * renders. Anything added to that loop must not allocate either, or the test fails for its own
 * sake.
 */
#include "platform/sys/tests/CountingNew.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/sys/tests/TestFolder.h"
#include "synth/sonarch/SoftSynthPlugin.h"
#include "synth/sonarch/tests/HostKit.h"

// The tests compare the count before and after a stretch of code, so counting runs throughout.
namespace {
std::atomic<long>& g_allocations = sys::test::g_allocationCount;
// Only the side effect of the initializer matters: it turns counting on during static
// initialization, before a test runs.
[[maybe_unused]] const bool g_countingOn = (sys::test::g_countAllocations = true);
} // namespace

namespace synth {
namespace {

intptr_t Host(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// One host block's events, built before the measured stretch.
struct Block {
  std::vector<vst2::VstMidiEvent> midi;
  std::vector<vst2::VstMidiSysexEvent> sysex;
  std::vector<vst2::VstEvent*> order;
  std::vector<uint8_t> list;
};

TEST(SonarchRealTime, PlayingTheTestSongAllocatesNothing) {
  const std::string vst = std::string(ZOLM_BIN_DIR) + "/vst";
  if (!Exists(vst + "/sonarchbinp1.tbl")) GTEST_SKIP() << "no voice data (Debian fluid-soundfont-gm missing)";
  if (std::system("/usr/bin/python3 -c 'import mido' 2>/dev/null") != 0) GTEST_SKIP() << "python3-mido missing";
  sys::test::TestFolder folder;
  sys::test::ScopedEnv home("ZOLM_HOME", folder.Path());
  const std::string song = folder.Path() + "/song.mid";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + std::string(ZOLM_TEST_DATA) + "/make_song.py " + song).c_str()), 0);
  const auto messages = sonarch::test::ReadMidiFile(song, 44100);
  ASSERT_FALSE(messages.empty());

  SoftSynthPlugin plugin(Host);
  ASSERT_TRUE(plugin.Init(vst));
  // Called before the count is taken, so whatever it allocates is not held against playback.
  plugin.resume();
  // 441 is 3 * 128 + 57, so the first call needs four blocks and leaves 512 - 441 = 71 samples
  // over.
  constexpr int kBlock = 441;  // not a multiple of 128: the carry path runs too
  const int64_t total = messages.back().frame + 22050;
  // The extra half second in `total` and the + 1 keep the last message's block index inside the
  // vector.
  std::vector<Block> blocks(static_cast<size_t>(total / kBlock + 1));
  // Taken by reference because sysexDump points into the message's own bytes; a loop copy would be
  // gone before playback.
  for (const auto& m : messages) {
    Block& b = blocks[static_cast<size_t>(m.frame / kBlock)];
    // Room for the whole song means push_back never moves the events that `order` points to. Later
    // calls for the same block change nothing.
    b.midi.reserve(messages.size());
    b.sysex.reserve(messages.size());
    // Frame 1000 falls into block 2 with delta 1000 - 882 = 118.
    const auto delta = static_cast<int32_t>(m.frame % kBlock);
    if (m.bytes[0] == 0xF0) {
      vst2::VstMidiSysexEvent e{};
      e.type = vst2::kSysExType;
      e.deltaFrames = delta;
      e.dumpBytes = static_cast<int32_t>(m.bytes.size());
      e.sysexDump = reinterpret_cast<char*>(const_cast<uint8_t*>(m.bytes.data()));
      b.sysex.push_back(e);
      b.order.push_back(reinterpret_cast<vst2::VstEvent*>(&b.sysex.back()));
    } else {
      vst2::VstMidiEvent e{};
      e.type = vst2::kMidiType;
      e.deltaFrames = delta;
      for (size_t i = 0; i < m.bytes.size() && i < 3; ++i) e.midiData[i] = static_cast<char>(m.bytes[i]);
      b.midi.push_back(e);
      b.order.push_back(reinterpret_cast<vst2::VstEvent*>(&b.midi.back()));
    }
  }
  for (Block& b : blocks) {
    b.list.assign(sizeof(vst2::VstEvents) + sizeof(void*) * b.order.size(), 0);
    auto* events = reinterpret_cast<vst2::VstEvents*>(b.list.data());
    events->numEvents = static_cast<int32_t>(b.order.size());
    for (size_t i = 0; i < b.order.size(); ++i) events->Slots()[i] = b.order[i];
  }
  std::vector<float> left(kBlock), right(kBlock);
  float* outs[2] = {left.data(), right.data()};
  const uint8_t settings[5] = {48, 1, 1, 0, 90};
  const long before = g_allocations.load();
  for (size_t i = 0; i < blocks.size(); ++i) {
    // The settings change halfway through the song, so taking over new settings is measured along
    // with plain playing.
    if (i == blocks.size() / 2) plugin.setChunk(const_cast<uint8_t*>(settings), 5, true);
    if (!blocks[i].order.empty()) plugin.processEvents(reinterpret_cast<vst2::VstEvents*>(blocks[i].list.data()));
    plugin.processReplacing(nullptr, outs, kBlock);
  }
  // The difference is what counts; the allocations made during setup are already part of `before`.
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace synth
