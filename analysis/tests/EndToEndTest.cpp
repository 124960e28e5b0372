// The whole analysis through the Kadra module's exports, loaded the way the arranger binds it.

#include "analysis/Kadra.h"
#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace analysis::testing {
namespace {

class KadraModule : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("ZOLM_BIN_DIR");
    const std::string path = std::string(dir ? dir : ZOLM_BIN_DIR) + "/Kadra.so";
    m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_module, nullptr) << dlerror();
    m_analyse = reinterpret_cast<decltype(m_analyse)>(dlsym(m_module, "KadraforAA"));
    m_free = reinterpret_cast<decltype(m_free)>(dlsym(m_module, "KadraforAA_free"));
    m_version = reinterpret_cast<decltype(m_version)>(dlsym(m_module, "GetVersion_Kadra"));
    ASSERT_NE(m_analyse, nullptr);
    ASSERT_NE(m_free, nullptr);
    ASSERT_NE(m_version, nullptr);
  }
  void TearDown() override {
    if (m_module) dlclose(m_module);
  }

  void* m_module = nullptr;
  int (*m_analyse)(const KadraInput*, KadraResult*, KadraStatus*) = nullptr;
  void (*m_free)(KadraResult*) = nullptr;
  float (*m_version)() = nullptr;
};

TEST_F(KadraModule, ExportsEveryStage) {
  for (const char* name : {"MelodyKadra", "ChorusKadra", "PhraseKadra", "RepeatKadra",
                           "KeyscaleKadra", "CadenceKadra", "MotifKadra", "SceneKadra",
                           "SwellKadra", "OutputKadra"}) {
    EXPECT_NE(dlsym(m_module, name), nullptr) << name;
  }
  EXPECT_EQ(m_version(), 0.15f);
}

// Two identical 8-bar choruses six bars apart. The first closing C absorbs two measures of the
// rest, so chorus one ends 8.5 measures in: its region ends in measure 9 (half a measure past a
// bar line counts as the next measure), leaving a gap of 5 measures before the second chorus
// at measure 14, which ends the stretch at measure 22.
TEST_F(KadraModule, TwoEqualChorusesGiveOneSceneTypeAndAGap) {
  Melody melody = EightBarChorus();
  melody.Rest(6 * kMeasure).Then(EightBarChorus());
  melody.mainSectionCount = 3;
  ASSERT_EQ(melody.TotalTicks(), 22 * kMeasure);
  const KadraInput input = melody.Input();
  KadraResult result{};
  KadraStatus status{};

  ASSERT_EQ(m_analyse(&input, &result, &status), 1) << status.title;
  EXPECT_EQ(status.ok, 1);
  EXPECT_EQ(result.mainSectionCount, 1);

  ASSERT_EQ(result.keyCount, 2);
  EXPECT_EQ(result.keyCapacity, 12);
  const KadraKeyEntry keys[] = {{0, 9, 0, 0, 0}, {14, 8, 0, 0, 0}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::memcmp(&result.keys[i], &keys[i], sizeof(KadraKeyEntry)), 0)
        << result.keys[i].startMeasure << " " << result.keys[i].measureCount << " "
        << result.keys[i].key << " " << result.keys[i].scale << " " << result.keys[i].group;
  }

  ASSERT_EQ(result.sceneCount, 3);
  EXPECT_EQ(result.sceneCapacity, 2 * 2 + 10);
  const KadraSceneEntry scenes[] = {
      {0, 9, 0, 0, 0, 0, 1}, {9, 5, 0, 0, -1, -1, 1}, {14, 8, 0, 0, 0, 0, -1}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const KadraSceneEntry& e = result.scenes[i];
    EXPECT_EQ(std::memcmp(&e, &scenes[i], sizeof(KadraSceneEntry)), 0)
        << e.startMeasure << " " << e.measureCount << " " << e.key << " " << e.scale << " "
        << e.type << " " << e.main << " " << e.fill;
  }

  m_free(&result);
  EXPECT_EQ(result.keysHandle, 0u);
  EXPECT_EQ(result.scenesHandle, 0u);
  m_free(&result);
}

} // namespace
} // namespace analysis::testing
