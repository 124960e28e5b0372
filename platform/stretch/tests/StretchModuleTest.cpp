// The stretcher module: registered under its class id, created through the component runtime,
// and stretching a sine without changing its pitch.
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/stretch/IAudioStretcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <vector>

namespace {

// Rising zero crossings per second of a mono block.
double CrossingsPerSecond(const std::vector<std::int16_t>& x, double rate) {
  int crossings = 0;
  // Only a step from negative to zero or above counts, so a sine adds one per cycle.
  for (std::size_t i = 1; i < x.size(); ++i) crossings += x[i - 1] < 0 && x[i] >= 0;
  return crossings * rate / static_cast<double>(x.size());
}

TEST(StretchModule, StretchesASineAndKeepsItsPitch) {
  registry::testing::TestHome home;
  // canonical() resolves links and throws if the module is missing; the result is later compared
  // with the path the module registered.
  const std::string module = std::filesystem::canonical(std::string(ZOLM_BIN_DIR) + "/zolmstretch.so");
  void* handle = dlopen(module.c_str(), RTLD_NOW);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto reg = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, "DllRegisterServer"));
  ASSERT_TRUE(reg);
  ASSERT_EQ(reg(), S_OK);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\{E7C7867D-7B11-4362-BE7B-E0C5B917C0D5}\\InprocServer32", ""),
            module);
  {
    // The inner scope releases the stretcher before the libraries are freed and the handle closed,
    // since its code lives in the module.
    com::ComPtr<IAudioStretcher> stretcher;
    ASSERT_EQ(com::CreateInstance(CLSID_AudioStretcher, stretcher), S_OK);
    std::vector<std::int16_t> out(100);
    EXPECT_EQ(stretcher->Process(nullptr, out.data(), 0, 100), E_FAIL) << "before Setup";
    EXPECT_EQ(stretcher->Setup(2, 44100, 8, 0.8), E_INVALIDARG);
    // 0.8 input frames per output frame makes the result 1 / 0.8 = 1.25 times as long.
    ASSERT_EQ(stretcher->Setup(1, 44100, 16, 0.8), S_OK);
    // 3 s of 440 Hz become 3.75 s of 440 Hz.
    std::vector<std::int16_t> in(3 * 44100);
    for (std::size_t n = 0; n < in.size(); ++n)
      in[n] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * static_cast<double>(n) / 44100));
    // 132300 frames * 5 / 4 = 165375 frames, or 3.75 s.
    std::vector<std::int16_t> all(in.size() * 5 / 4);
    ASSERT_EQ(stretcher->Process(in.data(), all.data(), static_cast<std::int32_t>(in.size()),
                                 static_cast<std::int32_t>(all.size())), S_OK);
    // Drops a second at each end, leaving 1.75 s away from the start and end of the block.
    const std::vector<std::int16_t> heard(all.begin() + 44100, all.end() - 44100);
    int loud = 0;
    // Looks close to the end, where a result that came out too short would be padded with zeros
    // and stay at 0.
    for (std::size_t i = all.size() - 8000; i < all.size() - 4000; ++i) loud = std::max(loud, std::abs(int{all[i]}));
    EXPECT_GT(loud, 6000) << "the whole stretched length sounds";
    // Allows 431.2 to 448.8 Hz; plain resampling to this length would lower the tone to 352 Hz.
    EXPECT_NEAR(CrossingsPerSecond(heard, 44100), 440, 440 * 0.02);
  }
  CoFreeUnusedLibraries();
  // The handle from dlopen still keeps the module loaded, so the symbol can be looked up after the
  // runtime has let go.
  auto unreg = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, "DllUnregisterServer"));
  EXPECT_EQ(unreg(), S_OK);
  dlclose(handle);
}

} // namespace
