// End to end: the module Versepane registered in a scratch settings home with zolm-regsvr,
// opened by class id through the plug-in host in a song imported from a Kv Standard MIDI
// file, its page (named by the plug-in's GetPages) embedded in a host window, following the
// player's time deliveries; and its registration entries, twice written and removed.
#include "plugins/lyrics/DisplaySettings.h"
#include "plugins/lyrics/tests/KvSmfBytes.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "pluginsdk/tests/TestApplication.h"
#include "song/CVelmoDoc.h"
#include "song/files/CFileManager.h"
#include "song/tests/FakeCoreMain.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace lyricstest;

namespace {

const std::string kClsid = lyrics::kVersepaneClsidText;
const std::string kPageClsid = "{54A03973-3B50-4ADF-BB61-8F0A4A2A7AA6}";
const std::string kClassKey = "Software\\Classes\\CLSID\\";
constexpr const char* kQuickHelps = "SOFTWARE\\Corvane\\Zolm\\QuickHelps";
const QColor kMale(51, 153, 204);
const QColor kWipe(204, 204, 204);

// The quotes keep a module path with blanks together as one argument. An empty flags string
// registers, "-u" unregisters.
comtest::CommandResult RegSvr(const std::string& flags) {
  return comtest::RunRegSvr(flags + " '" + VERSEPANE_MODULE + "'");
}

// Compares colours exactly, so the blended pixels at the smoothed edges of letters are left out.
// Positions rather than counts are returned, so that the same pixels can be looked up in a later
// picture.
std::set<std::pair<int, int>> PixelsOf(const QImage& image, const QColor& colour) {
  std::set<std::pair<int, int>> pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == colour) pixels.insert({x, y});
    }
  }
  return pixels;
}

} // namespace

TEST(VersepaneModule, RegistersTwiceAndUnregisters) {
  registry::testing::TestHome home;
  // The second round finds the entries of the first and must succeed over them.
  for (int round = 0; round < 2; ++round) {
    const comtest::CommandResult result = RegSvr("");
    ASSERT_EQ(result.exitCode, 0) << result.output;
  }
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, kClassKey + kClsid, ""), "Karaoke");
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, kClassKey + kClsid + "\\InprocServer32", "ThreadingModel"), "Both");
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, kClassKey + kPageClsid, ""), "Lyric Control Plugin Property Page");
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, kClassKey + kPageClsid + "\\InprocServer32", "ThreadingModel"),
            "Apartment");
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, lyrics::kVersepaneSettingsKey, "Type"), 0x12u);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, lyrics::kVersepaneSettingsKey, "ZolmMinWidth"), 287u);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, lyrics::kVersepaneSettingsKey, "ZolmMinHeight"), 104u);
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kQuickHelps)) << "the help list is never created";

  // The help entry is added only to a list that is there already, so the test creates one with a
  // foreign entry and registers again. Unregistering must then remove the plug-in's own value and
  // leave the foreign one.
  ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, kQuickHelps, "other", "Other.chm"), ERROR_SUCCESS);
  ASSERT_EQ(RegSvr("").exitCode, 0);
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, kClsid), "ZolmLyric.chm");

  const comtest::CommandResult removed = RegSvr("-u");
  ASSERT_EQ(removed.exitCode, 0) << removed.output;
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, lyrics::kVersepaneSettingsKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CURRENT_USER, kClassKey + kClsid));
  EXPECT_FALSE(registry::KeyExists(HKEY_CURRENT_USER, kClassKey + kPageClsid));
  EXPECT_FALSE(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, kClsid));
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, "other"), "Other.chm");
}

TEST(VersepaneModule, OpensThroughThePluginHostAndFollowsTheSong) {
  pluginsdktest::App();
  registry::testing::TestHome home;
  ASSERT_EQ(RegSvr("").exitCode, 0);
  // Switches off the look-ahead, so that a syllable changes colour exactly at its own tick;
  // otherwise the comparison of kStep with kStep - 1 below would not hold. Written before the
  // plug-in is opened, so the setting is in place when it starts.
  registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(lyrics::kVersepaneSettingsKey) + "\\DisplayOffset",
                       "DisplayOffset", 0);
  pluginhosttest::FakeApplication app;
  // Created after the registration, so that the module is there to be found.
  app.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
  ASSERT_NE(app.enumerator->FindByClsid(kClsid), nullptr) << "listed where the host looks";

  song::testing::FakeCoreMain core;
  song::CVelmoDoc doc;
  doc.AttachCore(&core);
  {
    songfiles::CFileManager files(&doc);
    std::int32_t type = 0;
    std::uint32_t smpte = 0;
    std::uint32_t subFrames = 0;
    ASSERT_TRUE(files.ImportSong(LyricSong({"One ", "Two ", "Three/"}), type, smpte, subFrames)) << files.LastError();
  }
  pluginhost::CPluginManager manager(&doc, 0);
  const POSITION position = manager.OpenPluginByClsid(kClsid, false, false);
  ASSERT_TRUE(position);
  pluginhost::CPluginTable* entry = manager.Plugins().GetAt(position);

  // The host window with the page the plug-in names.
  com::ComPtr<ISpecifyPropertyPages> specify;
  ASSERT_EQ(entry->Info().plugin.As(specify), S_OK);
  CAUUID pages{};
  ASSERT_EQ(specify->GetPages(&pages), S_OK);
  ASSERT_EQ(pages.cElems, 1u);
  com::ComPtr<IPropertyPage> page;
  ASSERT_EQ(com::CreateInstance(pages.pElems[0], page), S_OK);
  // The array of page ids belongs to the caller once GetPages has returned, and is freed with the
  // task allocator after the id has been used.
  CoTaskMemFree(pages.pElems);
  com::ComPtr<IUnknown> object;
  ASSERT_EQ(entry->Info().plugin.As(object), S_OK);
  IUnknown* objects[] = {object.Get()};
  ASSERT_EQ(page->SetObjects(1, objects), S_OK);
  PROPPAGEINFO info{};
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  CoTaskMemFree(info.pszHelpFile);
  EXPECT_EQ(info.size.cx, 321);
  QWidget host;
  host.resize(600, 300);
  host.show();
  const RECT rect{0, 0, 600, 300};
  ASSERT_EQ(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE), S_OK);
  // One step of playback. The position is set in the core first and then announced, because the
  // document takes its position from there. The posted notices are handled by processEvents(), and
  // only then does the picture show the new state.
  auto deliver = [&](LONG ticks) {
    core.position.ticks = ticks;
    manager.FireTime(ticks);
    QApplication::processEvents();
    return host.grab().toImage();
  };

  // At the start "One" is reached; "Two" and "Three" still show the male voice's colour.
  const auto maleAtStart = PixelsOf(deliver(0), kMale);
  ASSERT_FALSE(maleAtStart.empty());
  const QImage atTwo = deliver(kStep);
  std::set<std::pair<int, int>> wiped;
  // Looks just at pixels that had the male colour at the start, so other areas in the wipe colour,
  // such as the first syllable, do not count.
  for (const auto& pixel : maleAtStart) {
    if (atTwo.pixelColor(pixel.first, pixel.second) == kWipe) wiped.insert(pixel);
  }
  EXPECT_FALSE(wiped.empty()) << "the second syllable took the wipe colour";
  EXPECT_LT(wiped.size(), maleAtStart.size()) << "the third still waits";

  // One tick before the second syllable: each pixel wiped above must have its old colour again in
  // the very next picture.
  const QImage back = deliver(kStep - 1);
  for (const auto& pixel : wiped) {
    ASSERT_EQ(back.pixelColor(pixel.first, pixel.second), kMale) << "a locate back restores the colour at once";
  }

  // The page gives up its window while the host widget still exists, then its document. The test's
  // own references go before the plug-in is closed, and the song lets go of the core last.
  page->Deactivate();
  page->SetObjects(0, nullptr);
  page = nullptr;
  specify = nullptr;
  object = nullptr;
  ASSERT_TRUE(manager.ClosePlugin(entry));
  doc.AttachCore(nullptr);
}
