// The LV2 catalogue kept between starts, over a plug-in folder of the test's own: a copy of
// swh-lv2's amplifier bundle and a bundle whose plug-in cannot be read. Each "start" is a new
// settings home (a catalogue is built once per search path and settings folder), seeded with
// what the last one kept.
#include "mixengine/lv2/Lv2Catalog.h"
#include "mixengine/lv2/Lv2CatalogCache.h"
#include "mixengine/tests/SystemLv2Bridge.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;
using lv2bridge::testing::kAmpUri;

constexpr const char* kBrokenManifest =
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "<urn:zolm:test:unreadable> a lv2:Plugin ; lv2:binary <missing.so> ; rdfs:seeAlso <missing.ttl> .\n";

// The names the catalogue of the current home lists, by URI.
std::map<std::string, std::string> Listed() {
  std::map<std::string, std::string> names;
  for (const lv2bridge::Lv2PluginInfo& info : lv2bridge::Lv2Catalog::Instance().Plugins()) names[info.uri] = info.name;
  return names;
}

class Lv2CatalogKept : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!lv2bridge::testing::HasSystemAmp()) GTEST_SKIP() << lv2bridge::testing::kNoSystemAmp;
    fs::copy(std::string(lv2bridge::testing::kSystemLv2) + "/amp-swh.lv2", m_amp);
    fs::create_directories(m_broken);
    std::ofstream(m_broken / "manifest.ttl") << kBrokenManifest;
  }

  void TearDown() override {
    // The environment comes back in the reverse order it was changed.
    m_search.reset();
    while (!m_starts.empty()) m_starts.pop_back();
  }

  /// The catalogue file of a start whose home holds `kept` (nothing when empty).
  std::string Start(const std::string& kept) {
    m_starts.push_back(std::make_unique<registry::testing::TestHome>());
    const registry::testing::TestHome& home = *m_starts.back();
    if (!kept.empty()) home.Write("lv2catalog.txt", kept);
    m_search.reset();  // the last start's search path gives way first
    m_search = std::make_unique<sys::test::ScopedEnv>("LV2_PATH", m_plugins.Path());
    Listed();
    return home.Read("lv2catalog.txt");
  }

  sys::test::TestFolder m_plugins;
  const fs::path m_amp = fs::path(m_plugins.Path()) / "amp-swh.lv2";
  const fs::path m_broken = fs::path(m_plugins.Path()) / "unreadable.lv2";
  std::vector<std::unique_ptr<registry::testing::TestHome>> m_starts;
  std::unique_ptr<sys::test::ScopedEnv> m_search;
};

} // namespace

TEST_F(Lv2CatalogKept, AFirstStartProbesEveryBundleAndKeepsWhatItFound) {
  const std::string kept = Start("");
  EXPECT_EQ(Listed(), (std::map<std::string, std::string>{{kAmpUri, "Simple amplifier"}}));
  const lv2bridge::BundleRecords records = lv2bridge::ReadCatalogCache(m_starts.back()->PathOf("lv2catalog.txt"));
  ASSERT_EQ(records.size(), 2u) << kept;
  const lv2bridge::BundleRecord& amp = records.at(m_amp.string());
  EXPECT_EQ(amp.stamp, lv2bridge::StampOfBundle(m_amp.string()));
  ASSERT_EQ(amp.plugins.size(), 1u);
  EXPECT_EQ(amp.plugins[0].uri, kAmpUri);
  EXPECT_EQ(amp.plugins[0].inputs, 1);
  EXPECT_EQ(amp.plugins[0].channels, 1);
  EXPECT_TRUE(records.at(m_broken.string()).plugins.empty()) << "the bundle whose probe failed is remembered";
}

TEST_F(Lv2CatalogKept, ALaterStartProbesOnlyTheBundlesThatChanged) {
  const std::string kept = Start("");
  // A kept entry that no probe would give: the catalogue took it from the file.
  std::string edited = kept;
  const std::size_t name = edited.find("Simple amplifier");
  ASSERT_NE(name, std::string::npos) << kept;
  edited.replace(name, 16, "Kept amplifier");

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* listed;
  } cases[] = {
      {"nothing changed", [] {}, "Kept amplifier"},
      {"the bundle's data edited", [&] { std::ofstream(m_amp / "plugin.ttl", std::ios::app) << "\n"; },
       "Simple amplifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const std::string after = Start(edited);
    EXPECT_EQ(Listed().at(kAmpUri), c.listed);
    EXPECT_NE(after.find(c.listed), std::string::npos) << after;
  }
}

TEST_F(Lv2CatalogKept, AnUnreadableOrForeignFileIsProbedAgainAndReplaced) {
  const std::string kept = Start("");
  for (const char* file : {"garbage\n", "zolm-lv2-catalog 99\n",
                           "zolm-lv2-catalog 1\nbundle\t/x\tnot a size\t0\n",
                           "zolm-lv2-catalog 1\nplugin\turn:x\t1\t1\tbefore any bundle\n"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Start(file), kept);
    EXPECT_EQ(Listed().at(kAmpUri), "Simple amplifier");
  }
}
