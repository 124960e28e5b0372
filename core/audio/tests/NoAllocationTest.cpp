// The per-block step allocates nothing: a few hundred blocks through the low-latency mode's
// buffer switch, counted by a replaced operator new.
#include "platform/sys/tests/CountingNew.h"
#include "core/audio/tests/DeviceFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<bool>& g_counting = sys::test::g_countAllocations;
std::atomic<long>& g_allocations = sys::test::g_allocationCount;
} // namespace

namespace core::audio::testing {

TEST_F(DeviceFixture, LowLatencyBlocksAllocateNothing) {
  ::audio::FakeAsioSetup setup;
  setup.inputTypes = {::audio::ASIOSTInt16LSB, ::audio::ASIOSTInt24LSB};
  setup.outputTypes = {::audio::ASIOSTInt32LSB, ::audio::ASIOSTFloat64LSB};
  m_drivers.Add("Fake", setup);
  Connect();
  const LONG index = IndexOf(0, "Fake");
  CoreAsioCaps caps;
  ASSERT_EQ(m_device->GetDeviceCaps(0, 0, index, 0, &caps), S_OK);
  ASSERT_EQ(m_device->SelectDevice(0, index, 0), S_OK);
  ASSERT_EQ(m_device->SetDeviceParam(0, 1), S_OK);
  m_client->blockFrames = 64;
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  ASSERT_EQ(m_device->Start(), S_OK);
  ::audio::FakeAsioDriver* driver = m_drivers.Loaded();
  ASSERT_NE(driver, nullptr);
  for (int i = 0; i < 100; ++i) driver->RunHalf(i & 1);
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 300; ++i) driver->RunHalf(i & 1);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  ASSERT_EQ(m_device->Stop(), S_OK);
}

} // namespace core::audio::testing
