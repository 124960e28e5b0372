// The shared module exports exactly the C entry and answers like the library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chordrules/Canonet.h"

// C linkage makes the linker look for the plain name. As a C++ declaration it would ask for a
// mangled one, which a definition compiled as C does not provide.
extern "C" int CanonetResultSizeFromC(void);

namespace {

TEST(CanonetModule, HeaderCompilesAsC)
{
  EXPECT_EQ(CanonetResultSizeFromC(), 400);
}

using CanonetFn = void (*)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                           int32_t*);

TEST(CanonetModule, ExportsTheEntryByItsName)
{
  const std::string path = std::string(ZOLM_BIN_DIR) + "/Canonet.so";
  // RTLD_NOW resolves undefined functions at load time, so a missing one fails here and not at the
  // first call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  const auto entry = reinterpret_cast<CanonetFn>(dlsym(module, "Canonet"));
  ASSERT_NE(entry, nullptr);
  // The C++ function behind the entry must stay hidden: its mangled name may not be found.
  EXPECT_EQ(dlsym(module, "_ZN10chordrules12CanonetEntryEPKiS1_S1_S1_S1_S1_S1_Pi"), nullptr);

  // The first number of an array counts the whole array, itself included: 6 heads six values, and
  // {1} is an empty list.
  std::vector<int32_t> current = {6, 1, 255, 1, 2, 0};
  std::vector<int32_t> none = {1};
  std::vector<int32_t> tones = {1};
  std::vector<int32_t> start = {3, 0, 1};
  std::vector<int32_t> length = {3, 1, 1};
  std::vector<int32_t> meter = {3, 4, 4};
  CanonetChordResult result{};
  entry(current.data(), none.data(), none.data(), tones.data(), start.data(), length.data(),
        meter.data(), result.values);
  // The result follows the same layout, so its leading 9 means nine values to compare.
  EXPECT_EQ(std::vector<int32_t>(result.values, result.values + 9),
            (std::vector<int32_t>{9, 1, 13, 0, 1, 1, 1, 1, 13}));
  dlclose(module);
}

}  // namespace
