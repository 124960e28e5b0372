// The audio thread against the UI thread: a format change takes only its own instrument out
// of a block, and the list changes while blocks render without the audio thread waiting or
// reading a freed instrument.
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/tests/HostRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace synthhost::test {
namespace {

TEST(SynthHostThreads, AnInstrumentInAFormatChangeSkipsTheBlockAndKeepsItsBuffers) {
  HostRig rig;
  ASSERT_TRUE(rig.ConnectWith({"synth2", "synth4"}));
  TestBlock block(6, -1.0f);
  {
    std::lock_guard<std::mutex> changing(rig.doc->List()->At(0)->RenderLock());
    std::thread audio([&] { rig.doc->Render(&block.record); });
    audio.join();
  }
  EXPECT_EQ(block.samples[0][0], -1.0f);
  EXPECT_EQ(block.samples[1][0], -1.0f);
  EXPECT_EQ(block.samples[2][0], 40.0f) << "the next instrument keeps buffers 2 to 5";
  EXPECT_EQ(block.samples[5][0], 43.0f);
}

TEST(SynthHostThreads, TheListChangesWhileBlocksRender) {
  HostRig rig;
  ASSERT_TRUE(rig.ConnectWith({"synth2"}));
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    TestBlock block(6, -1.0f);
    const auto list = com::MakeObject<FakeEventList>();
    list->Add(ShortEvent(MPNOTE_ON, 1, 0, 3, 60, 100));
    pluginhost::MPWINDOW window = AudioBlockWindow();
    while (!stop.load()) {
      rig.doc->MPProcess(list.Get(), &window);
      rig.doc->Render(&block.record);
      blocks.fetch_add(1);
    }
  });
  SynthFormat format{};
  format.words[1] = 44100;
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(rig.doc->CreateSynthByName(round % 2 ? "synth2" : "synth4", SYNTH_VSTI));
    format.words[3] = round % 2 ? 256 : 512;
    rig.doc->SetFormat(&format);
    rig.doc->List()->Remove(round % rig.doc->List()->GetCount());
  }
  const long before = blocks.load();
  while (blocks.load() < before + 10) std::this_thread::yield();
  stop.store(true);
  audio.join();
  EXPECT_EQ(rig.doc->List()->GetCount(), 1);
}

} // namespace
} // namespace synthhost::test
