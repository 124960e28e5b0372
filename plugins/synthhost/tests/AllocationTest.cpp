// Delivery and rendering, system exclusive included, allocate nothing once instruments load.
#include "platform/sys/tests/CountingNew.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/tests/HostRig.h"

#include <gtest/gtest.h>

namespace synthhost::test {
namespace {

TEST(SynthHostAllocation, DeliveryAndRenderAllocateNothing) {
  HostRig rig;
  ASSERT_TRUE(rig.ConnectWith({"synth2", "synth4"}));
  const DWORD port = rig.doc->List()->At(0)->Info().portId;
  const auto list = com::MakeObject<FakeEventList>();
  for (int i = 0; i < 40; ++i) list->Add(ShortEvent(MPNOTE_ON, port, 0, i, static_cast<BYTE>(40 + i), 90));
  // The bytes leave out the leading 0xF0, which AddSysex writes itself.
  list->Add(ShortEvent(MPSYS_EX1, port, 0, 50, 0), {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
  // Sent to the second entry's port, so both instruments have something to deliver.
  list->Add(ShortEvent(MPRPN, rig.doc->List()->At(1)->Info().portId, 2, 60, 0, 0, 2, 0));
  std::vector<std::vector<float>> samples(6, std::vector<float>(512));
  std::vector<AudioChannelRecord> channels(6);
  for (std::size_t i = 0; i < 6; ++i) channels[i].buffer = samples[i].data();
  AudioBlockRecord block;
  block.channelCount = 6;
  block.channels = channels.data();
  pluginhost::MPWINDOW window = AudioBlockWindow();

  // Counting starts only after the rig, the event list and the buffers exist, since making them
  // allocates.
  sys::test::g_allocationCount = 0;
  sys::test::g_countAllocations = true;
  for (int i = 0; i < 300; ++i) {
    rig.doc->MPProcess(list.Get(), &window);
    rig.doc->Render(&block);
  }
  // Switched off before the checks, so that allocations made by the test framework are not
  // counted.
  sys::test::g_countAllocations = false;
  EXPECT_EQ(sys::test::g_allocationCount.load(), 0);
  // The buffers start as zeros, so this value shows that rendering took place; a loop whose calls
  // returned early would also count 0 allocations.
  EXPECT_EQ(samples[2][0], 40.0f);
}

} // namespace
} // namespace synthhost::test
