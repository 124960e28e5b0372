// The installed effect list over the LV2 bridge module: the plug-ins of swh-lv2 registered as
// effects are listed with their mono and stereo flags; malformed entries are skipped; the
// record rules of GetEffectInfo.
#include "core/audio/CoreEffectList.h"
#include "mixengine/lv2/Lv2Catalog.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "mixengine/tests/SystemLv2Bridge.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>

namespace core::audio {

namespace {

using lv2bridge::testing::kAmpUri;
constexpr const char* kEffectKey = "Software\\Corvane\\FX\\";

class EffectList : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!lv2bridge::testing::HasSystemAmp()) GTEST_SKIP() << lv2bridge::testing::kNoSystemAmp;
    ASSERT_EQ(m_bridge.LoadAndRegister(), "");
    registry::ResetStore();
  }
  void TearDown() override {
    // Also runs when SetUp skipped or failed, so the list may be freed without ever having been
    // counted.
    m_list.FreeEffectList();
  }

  registry::testing::TestHome m_home;
  lv2bridge::testing::BridgeModule m_bridge;
  // Declared last and so destroyed first, while the bridge module is still there.
  CoreEffectList m_list;
};

} // namespace

TEST_F(EffectList, ListsTheRegisteredPluginsWithTheirChannelFlags) {
  const std::string amp = com::GuidToString(lv2bridge::ClassIdForUri(kAmpUri));
  // Entries that are not effects: an id without braces, an empty name, a name that is no id.
  registry::WriteString(HKEY_LOCAL_MACHINE, kEffectKey + amp.substr(1, 36), "", "No braces");
  registry::WriteString(HKEY_LOCAL_MACHINE, std::string(kEffectKey) + "{00000000-1111-2222-3333-444444444444}", "", "");
  // Exactly as long as an id in braces, 38 characters, so a check of the length alone would let it
  // through.
  registry::WriteString(HKEY_LOCAL_MACHINE, std::string(kEffectKey) + "not-a-class-id-but-38-characters-long!", "", "Bad");
  // The value here is a number where a name is expected, which also keeps the entry off the list.
  registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(kEffectKey) + "{00000000-1111-2222-3333-555555555555}", "", 5);
  // A class that is listed but cannot be created keeps its registry flag only.
  const std::string missing = "{00000000-1111-2222-3333-666666666666}";
  registry::WriteString(HKEY_LOCAL_MACHINE, kEffectKey + missing, "", "Uninstalled effect");

  std::map<std::string, int> channels;
  // The expected channels come from the catalog itself, not from the registry the list reads, so
  // the flags are compared with a second source.
  for (const lv2bridge::Lv2PluginInfo& info : lv2bridge::Lv2Catalog::Instance().Plugins())
    channels[com::GuidToString(info.clsid)] = info.channels;
  LONG count = 0;
  ASSERT_EQ(m_list.GetEffectCount(&count), S_OK);
  // The one extra entry is the class that cannot be created; the four malformed ones add nothing.
  ASSERT_EQ(count, static_cast<LONG>(channels.size()) + 1);
  bool sawAmp = false;
  bool sawMissing = false;
  for (LONG i = 0; i < count; ++i) {
    char record[128];
    LONG needed = 0;
    ASSERT_EQ(m_list.GetEffectInfo(i, reinterpret_cast<CoreEffectInfo*>(record), sizeof(record), &needed), S_OK);
    CLSID clsid;
    DWORD flags = 0;
    // The record is read by offset: 16 bytes of class id, 4 bytes of flags, then the name from
    // byte 20.
    std::memcpy(&clsid, record, sizeof(clsid));
    std::memcpy(&flags, record + 16, sizeof(flags));
    const std::string id = com::GuidToString(clsid);
    const std::string name = record + 20;
    SCOPED_TRACE(name);
    // "Simple amplifier" has 16 characters and so needs 40 bytes. A name cut to the 128-byte
    // record would fail here too, because the needed size counts the full name.
    EXPECT_EQ(needed, static_cast<LONG>(name.size()) + 24);
    if (id == missing) {
      sawMissing = true;
      EXPECT_EQ(flags, kEffectRegistered);
      // This id is not in the catalog, so the channel checks below cannot apply to it.
      continue;
    }
    ASSERT_EQ(channels.count(id), 1u) << id;
    // A channel count other than 1 is expected to be flagged as stereo.
    const DWORD expected = kEffectRegistered | (channels[id] == 1 ? kEffectMono : kEffectStereo);
    EXPECT_EQ(flags, expected);
    if (id == amp) {
      sawAmp = true;
      EXPECT_EQ(name, "Simple amplifier");
    }
  }
  // Without these two checks the loop could pass without having met either entry.
  EXPECT_TRUE(sawAmp);
  EXPECT_TRUE(sawMissing);
}

TEST_F(EffectList, RecordRulesAndFreeing) {
  LONG needed = 0;
  EXPECT_EQ(m_list.GetEffectInfo(0, nullptr, 0, &needed), E_FAIL) << "empty before the first count";
  EXPECT_EQ(m_list.GetEffectCount(nullptr), E_POINTER);
  LONG count = 0;
  ASSERT_EQ(m_list.GetEffectCount(&count), S_OK);
  ASSERT_GT(count, 0);
  char record[32];
  std::memset(record, '#', sizeof(record));
  // 24 is the smallest size accepted. The name gets the size less 24, here 0 characters, so byte
  // 20 holds only the terminator and byte 24, just past the record, keeps its '#'.
  ASSERT_EQ(m_list.GetEffectInfo(0, reinterpret_cast<CoreEffectInfo*>(record), 24, &needed), S_OK);
  EXPECT_EQ(record[20], '\0') << "a 24-byte record has room for no name";
  EXPECT_EQ(record[24], '#');
  EXPECT_GT(needed, 24) << "the full needed size";
  EXPECT_EQ(m_list.GetEffectInfo(0, reinterpret_cast<CoreEffectInfo*>(record), 23, &needed), E_INVALIDARG);
  // A null record of size 0 is a valid way to ask for the size, as the call after next shows, so
  // these two fail because of their index alone: one past the end and one before the start.
  EXPECT_EQ(m_list.GetEffectInfo(count, nullptr, 0, &needed), E_INVALIDARG);
  EXPECT_EQ(m_list.GetEffectInfo(-1, nullptr, 0, &needed), E_INVALIDARG);
  EXPECT_EQ(m_list.GetEffectInfo(0, nullptr, 0, &needed), S_OK) << "the size alone";
  ASSERT_EQ(m_list.FreeEffectList(), S_OK);
  EXPECT_EQ(m_list.GetEffectInfo(0, nullptr, 0, &needed), E_FAIL) << "until the next count";
  LONG again = 0;
  // Counting again rebuilds the freed list, and the same registry gives the same number of
  // entries.
  ASSERT_EQ(m_list.GetEffectCount(&again), S_OK);
  EXPECT_EQ(again, count);
  EXPECT_EQ(m_list.GetEffectInfo(0, nullptr, 0, &needed), S_OK);
}

// Uses a home of its own without the bridge, so no effect is registered. A missing key counts as
// an empty list, not an error, and the 7 shows that the 0 is written.
TEST(EffectListWithoutKey, CountsNone) {
  registry::testing::TestHome home;
  CoreEffectList list;
  LONG count = 7;
  EXPECT_EQ(list.GetEffectCount(&count), S_OK);
  EXPECT_EQ(count, 0);
}

} // namespace core::audio
