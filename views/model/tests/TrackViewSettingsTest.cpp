/*
 * Checks the zoom steps and the settings kept in a registry profile. The ladder tests call the
 * step functions directly with tables of expected values and button changes. The settings tests
 * share a fixture: they write raw entries, load them through the settings functions and compare,
 * or save and read the raw entries back. The stored form differs from the loaded one in places, so
 * both sides are checked.
 */
#include "views/model/BlockPaneSettings.h"
#include "views/model/TrackViewSettings.h"
#include "views/model/ZoomLadder.h"

#include "platform/registry/Profile.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace views {
namespace {

TEST(ZoomLadder, HorizontalSteps) {
  struct Case {
    std::uint16_t from;
    bool grow;
    std::uint16_t to;
    // Rows that leave these out expect the step to change neither button.
    ZoomControl enable = kNoControl, disable = kNoControl;
  };
  // A step is added to the value itself, not snapped to the ladder: 5 lies between 4 and 6, yet
  // goes to 7 or 3. In the same way 500 + 16 gives 516, past the top of 512, and only the next
  // growth brings it back to 512.
  const Case cases[] = {
      {12, false, 10}, {16, false, 12}, {32, false, 28}, {48, false, 32},
      {5, false, 3}, {5, true, 7},                              // off the ladder
      {500, true, 516, kNoControl, kZoomXGrowControl},         // past the top, once
      {516, true, 512, kNoControl, kZoomXGrowControl},
      {512, false, 496, kZoomXGrowControl},
      {2, false, 1, kNoControl, kZoomXShrinkControl},
      {1, false, 1, kNoControl, kZoomXShrinkControl},
      {1, true, 2, kZoomXShrinkControl},
      {64, true, 80}, {3, true, 4}, {4, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.grow ? " grow" : " shrink"));
    const auto s = StepZoomX(c.from, c.grow);
    EXPECT_EQ(s.value, c.to);
    EXPECT_EQ(s.enable, c.enable);
    EXPECT_EQ(s.disable, c.disable);
  }
  // The ladder up from 1 and back down is the same.
  std::vector<std::uint16_t> up{1}, down{512};
  while (up.back() < 512) up.push_back(StepZoomX(up.back(), true).value);
  while (down.back() > 1) down.push_back(StepZoomX(down.back(), false).value);
  // Only the first 15 values are spelled out; the comparison with the downward walk covers the
  // rest.
  EXPECT_EQ(std::vector<std::uint16_t>(up.begin(), up.begin() + 15),
            (std::vector<std::uint16_t>{1, 2, 3, 4, 6, 8, 10, 12, 16, 20, 24, 28, 32, 48, 64}));
  // The downward walk starts at exactly 512, so this also fails if the upward walk overshoots the
  // top.
  EXPECT_EQ(std::vector<std::uint16_t>(down.rbegin(), down.rend()), up);
}

TEST(ZoomLadder, VerticalSteps) {
  struct Case {
    std::uint8_t from;
    bool grow;
    std::uint8_t to;
    ZoomControl enable = kNoControl, disable = kNoControl;
  };
  // At either end a further step reports no button change, unlike the horizontal zoom, where
  // shrinking from 1 disables the shrink button again.
  const Case cases[] = {
      {25, true, 25}, {1, false, 1},  // no effect at the ends
      {24, true, 25, kNoControl, kZoomYGrowControl},
      {1, true, 2, kZoomYShrinkControl},
      {2, false, 1, kNoControl, kZoomYShrinkControl},
      {25, false, 24, kZoomYGrowControl},
      {8, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.grow ? " grow" : " shrink"));
    const auto s = StepZoomY(c.from, c.grow);
    EXPECT_EQ(s.value, c.to);
    EXPECT_EQ(s.enable, c.enable);
    EXPECT_EQ(s.disable, c.disable);
  }
}

// The profile in a home of the test's own.
class SettingsTest : public ::testing::Test {
 protected:
  void Write(const char* entry, std::int32_t value) {
    m_profile.WriteProfileInt(kTrackViewSection, entry, value);
  }
  // The default of -99 tells a missing entry from the -1 that a save writes after the last row.
  std::int32_t Read(const std::string& entry) {
    return static_cast<std::int32_t>(m_profile.GetProfileInt(kTrackViewSection, entry.c_str(), -99));
  }
  registry::testing::TestHome m_home;
  registry::Profile m_profile;
};

TEST_F(SettingsTest, StoredZoomsAreClamped) {
  struct Case {
    std::int32_t zoomX, zoomY;
    std::uint16_t loadedX;
    std::uint8_t loadedY;
    std::vector<ZoomControl> disabled;
  };
  // The disabled buttons are compared as a list, so the horizontal one has to come before the
  // vertical one.
  const Case cases[] = {
      {700, 30, 512, 25, {kZoomXGrowControl, kZoomYGrowControl}},
      {0, 8, 1, 8, {kZoomXShrinkControl}},  // 0 would divide later
      {1, 1, 1, 1, {kZoomXShrinkControl, kZoomYShrinkControl}},
      {64, 8, 64, 8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoomX);
    Write("Zoom X", c.zoomX);
    Write("Zoom Y", c.zoomY);
    const TrackViewSettings s = LoadTrackViewSettings(m_profile);
    EXPECT_EQ(s.zoomX, c.loadedX);
    EXPECT_EQ(s.zoomY, c.loadedY);
    EXPECT_EQ(s.disabled, c.disabled);
  }
}

// A profile without saved rows yields 1, 2, 3. Saving that list puts its last item under key 0 and
// a -1 after the final one, and loading reads the keys upwards, so one save and load turns the
// order round.
TEST_F(SettingsTest, FirstBootThenSavedRowsInReverse) {
  TrackViewSettings s = LoadTrackViewSettings(m_profile);
  EXPECT_EQ(s.zoomX, kDefaultZoomX);
  EXPECT_EQ(s.zoomY, kDefaultZoomY);
  EXPECT_EQ(s.masterItems, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(Read("FirstBoot"), 1);
  SaveTrackViewSettings(m_profile, 32, 5, {1, 2, 3});
  EXPECT_EQ(Read("Master Track Section0"), 3);
  EXPECT_EQ(Read("Master Track Section1"), 2);
  EXPECT_EQ(Read("Master Track Section2"), 1);
  EXPECT_EQ(Read("Master Track Section3"), -1);
  s = LoadTrackViewSettings(m_profile);
  EXPECT_EQ(s.zoomX, 32);
  EXPECT_EQ(s.zoomY, 5);
  EXPECT_EQ(s.masterItems, (std::vector<std::int32_t>{3, 2, 1}));  // shown in key order
  // An empty list that was saved stays empty; the default rows do not come back.
  SaveTrackViewSettings(m_profile, 32, 5, {});
  EXPECT_TRUE(LoadTrackViewSettings(m_profile).masterItems.empty());
}

TEST_F(SettingsTest, BlockPaneGridWordAndColour) {
  struct Case {
    std::int32_t stored;
    std::uint16_t grid;
  };
  // The word holds a grid code up to 104 and the snapping bit 0x8000. 32771 is 0x8000 + 3, and
  // loads as 0x8000 alone.
  const Case cases[] = {
      {3, 3}, {104, 104},
      {105, 0},          // past the last code
      {32771, 0x8000},   // snapping off keeps its bit, the code is lost
      {0x8000 | 5, 0x8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    m_profile.WriteProfileInt(kBlockPaneSection, "Grid", c.stored);
    EXPECT_EQ(LoadBlockPaneSettings(m_profile).grid, c.grid);
  }
  // Only the grid is stored here, so the colour and the scroll lock must come from their defaults.
  // The save then writes the word as it was loaded, 32768, not the 32771 that was stored.
  m_profile.WriteProfileInt(kBlockPaneSection, "Grid", 32771);
  BlockPaneSettings s = LoadBlockPaneSettings(m_profile);
  EXPECT_EQ(s.background, kDefaultPaneBackground);
  EXPECT_FALSE(s.scrollLock);
  SaveBlockPaneSettings(m_profile, s);
  EXPECT_EQ(m_profile.GetProfileInt(kBlockPaneSection, "Grid", 0), 32768u);
  // A stored number other than 0 or 1 still counts as on.
  m_profile.WriteProfileInt(kBlockPaneSection, "Scroll Lock", 7);
  EXPECT_TRUE(LoadBlockPaneSettings(m_profile).scrollLock);
}

} // namespace
} // namespace views
