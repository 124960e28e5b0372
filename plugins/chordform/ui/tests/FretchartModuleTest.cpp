// End to end: the Fretchart module registered in a scratch settings home, found and opened by
// the plug-in host on a song imported from a Standard MIDI File, its page in a host window
// that keeps to the registered size limits; the boards grabbed after each locate and time
// delivery. Also what registration writes and unregistration removes.
#include "platform/com/ComRuntime.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/qtwindow/tests/QuietPageSite.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/NotifyForwarder.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "plugins/chordform/FingeringForm.h"
#include "plugins/chordform/FretGrid.h"
#include "plugins/chordform/FretchartIds.h"
#include "plugins/chordform/tests/ImportedSong.h"
#include "pluginsdk/PluginRegistration.h"
#include "pluginsdk/tests/TestApplication.h"
#include "shared/chords/MusicSpelling.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace chordform {
namespace {

using chordformtest::ChordAt;
using songfiles::testing::ByteVec;

const std::string kPluginKey =
    std::string(pluginsdk::kPluginsKey) + "\\" + com::GuidToString(kClsidFretchartDocument);
const std::string kDocClassKey = "CLSID\\" + com::GuidToString(kClsidFretchartDocument);
const std::string kPageClassKey = "CLSID\\" + com::GuidToString(kClsidFretchartPage);
constexpr const char* kQuickHelps = "SOFTWARE\\Corvane\\Zolm\\QuickHelps";

/// The program's plug-in window as the shell will make it: a window per plug-in that keeps to
/// the plug-in's registered size limits, with the plug-in's page filling it.
class HostWindows final : public pluginhost::IPluginWindows {
 public:
  struct Window {
    std::unique_ptr<QWidget> widget;
    com::ComPtr<IPropertyPage> page;
  };

  bool ShowPluginWindow(pluginhost::CPluginManager&, pluginhost::CPluginTable& entry) override {
    com::ComPtr<ISpecifyPropertyPages> specify;
    CAUUID pages{};
    if (FAILED(entry.Info().plugin.As(specify)) || FAILED(specify->GetPages(&pages))) return false;
    Window window;
    const HRESULT created = pages.cElems == 1 ? com::CreateInstance(pages.pElems[0], window.page) : E_FAIL;
    CoTaskMemFree(pages.pElems);
    if (FAILED(created)) return false;
    const std::string key = pluginsdk::kPluginsKey + std::string("\\") + entry.Info().clsid;
    auto limit = [&](const char* name) {
      return static_cast<int>(registry::ReadDword(HKEY_LOCAL_MACHINE, key, name).value_or(0));
    };
    window.widget = std::make_unique<QWidget>();
    window.widget->setMinimumSize(limit("ZolmMinWidth"), limit("ZolmMinHeight"));
    window.widget->setMaximumSize(limit("ZolmMaxWidth"), limit("ZolmMaxHeight"));
    window.widget->resize(800, 600);  // the shell asks for more than the plug-in allows
    com::ComPtr<IUnknown> object;
    entry.Info().plugin.As(object);
    IUnknown* objects[] = {object.Get()};
    PROPPAGEINFO info;
    if (FAILED(window.page->SetPageSite(m_site.Get())) || FAILED(window.page->SetObjects(1, objects)) ||
        FAILED(window.page->GetPageInfo(&info)))
      return false;
    CoTaskMemFree(info.pszHelpFile);
    const RECT rect{0, 0, window.widget->width(), window.widget->height()};
    if (FAILED(window.page->Activate(reinterpret_cast<HWND>(window.widget.get()), &rect, FALSE)) ||
        FAILED(window.page->Show(SW_SHOW)))
      return false;
    window.widget->show();
    entry.SetWindow(static_cast<pluginhost::PluginWindow>(m_windows.size() + 1));
    m_windows[&entry] = std::move(window);
    return true;
  }

  bool DestroyPluginWindow(pluginhost::CPluginTable& entry) override {
    auto it = m_windows.find(&entry);
    if (it == m_windows.end()) return false;
    it->second.page->Deactivate();
    it->second.page->SetObjects(0, nullptr);
    it->second.page->SetPageSite(nullptr);
    m_windows.erase(it);
    if (pluginhost::CPluginManager* owner = entry.Owner()) owner->OnFrameDestroyed(&entry);
    return true;
  }

  bool ActivatePluginWindow(pluginhost::CPluginTable&) override { return true; }
  bool GetPlacement(const pluginhost::CPluginTable&, pluginpages::WindowPlacement&) override { return false; }
  bool SetPlacement(pluginhost::CPluginTable&, const pluginpages::WindowPlacement&) override { return false; }

  Window* Of(pluginhost::CPluginTable* entry) {
    auto it = m_windows.find(entry);
    return it == m_windows.end() ? nullptr : &it->second;
  }

 private:
  com::ComPtr<qtwindow::testing::QuietPageSite> m_site = com::MakeObject<qtwindow::testing::QuietPageSite>();
  std::map<pluginhost::CPluginTable*, Window> m_windows;
};

class Application final : public pluginhost::IPluginApplication {
 public:
  Application() : m_previous(pluginhost::SetPluginApplication(this)) {}
  ~Application() override { pluginhost::SetPluginApplication(m_previous); }
  pluginhost::CPluginList* Enumerator() override { return enumerator.get(); }
  pluginhost::IPluginWindows* MainFrame() override { return &windows; }

  std::unique_ptr<pluginhost::CPluginList> enumerator;
  HostWindows windows;

 private:
  pluginhost::IPluginApplication* m_previous;
};

/// The scratch home with a copy of the module and its resource library in a folder of their
/// own.
struct ModuleHome {
  ModuleHome() {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(FRETCHART_MODULE, module);
    std::filesystem::copy_file(FRETCHART_RESOURCE_LIBRARY, folder + "/FretchartRes.rcc");
  }
  /// Runs zolm-regsvr (with `flags`) on the module; its output, the exit code in `exitCode`.
  std::string RegSvr(const std::string& flags, int& exitCode) const {
    const comtest::CommandResult result = comtest::RunRegSvr(flags + " '" + module + "'");
    registry::ResetStore();  // read what the other process wrote
    exitCode = result.exitCode;
    return result.output;
  }
  bool Register() const {
    int exitCode = 0;
    const std::string output = RegSvr("", exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    return exitCode == 0;
  }

  registry::testing::TestHome home;
  std::string folder = home.PathOf("plugins");
  std::string module = folder + "/Fretchart.so";
};

TEST(FretchartModule, RegistersForTheHostAndUnregistersOnce) {
  ModuleHome home;
  ASSERT_TRUE(home.Register());
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocClassKey, ""), "Fretchart");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocClassKey + "\\InprocServer32", "ThreadingModel"), "Both");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocClassKey + "\\InprocServer32", ""), home.module);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kPageClassKey, ""), "Fretchart Property Page");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kPageClassKey + "\\InprocServer32", "ThreadingModel"),
            "Apartment");
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kPluginKey, "Type"), 0x12u);
  const std::pair<const char*, DWORD> sizes[] = {
      {"ZolmMaxWidth", 504}, {"ZolmMaxHeight", 265}, {"ZolmMinWidth", 257}, {"ZolmMinHeight", 265}};
  for (const auto& [name, value] : sizes) EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kPluginKey, name), value) << name;
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kQuickHelps)) << "the help list is the host's to make";

  int exitCode = -1;
  home.RegSvr("-u", exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kDocClassKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kPageClassKey));
  const std::string output = home.RegSvr("-u", exitCode);
  EXPECT_NE(exitCode, 0);
  EXPECT_NE(output.find("0x80040201"), std::string::npos) << output;

  // Where the host keeps its help list, the plug-in's help file joins it and leaves with it.
  ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, kQuickHelps, "{00000000-0000-0000-0000-000000000001}",
                                  "Other.chm"),
            ERROR_SUCCESS);
  ASSERT_TRUE(home.Register());
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, com::GuidToString(kClsidFretchartDocument)),
            "ZolmFretchart.chm");
  home.RegSvr("-u", exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, com::GuidToString(kClsidFretchartDocument)));
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, "{00000000-0000-0000-0000-000000000001}"),
            "Other.chm");
}

constexpr std::uint8_t kC = 0x31, kG = 0x35, kA = 0x36;
constexpr std::uint8_t kMajor = 0, kSeventh = 19, kMinor = 8;

/// C, G7 and Am at 0, 3840 and 7680 (a measure each) on the first part track, capo 0.
ByteVec Song() {
  // 480 ticks a quarter in the file, 960 in the song.
  ByteVec conductor = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 120 per minute
                       0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,  // 4/4
                       0x00, 0xFF, 0x2F, 0x00};
  ByteVec part = {0x00, 0xFF, 0x59, 0x02, 0x00, 0x00,  // C major
                  // capo information: capo 0
                  0x00, 0xFF, 0x7F, 0x0C, 0x43, 0x7B, 0x10, 0x05, 0x00, 0x00, 0, 0, 0, 0, 0, 0};
  songfiles::testing::Append(part, ChordAt({0}, kC, kMajor));
  songfiles::testing::Append(part, ChordAt({0x8F, 0x00}, kG, kSeventh));
  songfiles::testing::Append(part, ChordAt({0x8F, 0x00}, kA, kMinor));
  songfiles::testing::Append(part, {0x8F, 0x00, 0xFF, 0x2F, 0x00});
  return songfiles::testing::SmfFile(1, 480, {conductor, part});
}

/// The diagram the built-in open-position table gives `chord` without capo; an empty grid for
/// no chord.
FretGrid GridOf(std::optional<chords::ChordSymbol> chord) {
  FretGrid grid;
  if (!chord) return grid;
  FingeringForm form;
  LookUpForm(false, *chord, form);
  BuildGrid(form, 0, grid);
  return grid;
}

chords::ChordSymbol Chord(std::uint8_t root, std::uint8_t type) {
  chords::ChordSymbol chord;
  const std::uint8_t bytes[] = {root, type, 0x7F, 0x7F};
  chords::DecodeChordEvent(chord, bytes, sizeof bytes);
  return chord;
}

/// Window coordinates of the dot centre of string `string` (0..5) on row `row` of the board at
/// `board`, from the layout strings: dot origin 146,58, rows 32 apart (the last 31), strings
/// at 0, -25, -50, -76, -105 and -134.
QPoint DotCentre(QPoint board, int string, int row) {
  constexpr int rows[] = {0, 32, 64, 95};
  constexpr int strings[] = {0, -25, -50, -76, -105, -134};
  return board + QPoint(146 + strings[string], 58 + rows[row]);
}

/// Checks the board at `board` in `grabbed` against `grid`: the dot colour 7 pixels left of
/// each fingered cell's centre, the window picture's pixel there elsewhere.
void ExpectBoard(const QImage& grabbed, const QImage& window, QPoint board, const FretGrid& grid) {
  const QColor dot(204, 153, 51);
  for (int row = 0; row < kGridRows; ++row)
    for (int string = 0; string < kStringCount; ++string) {
      const QPoint at = DotCentre(board, string, row) - QPoint(7, 0);
      const bool fingered = grid.strings[string].rows[row] != 0;
      SCOPED_TRACE(testing::Message() << "string " << string + 1 << " row " << row);
      EXPECT_EQ(grabbed.pixelColor(at), fingered ? dot : window.pixelColor(at));
    }
}

TEST(FretchartModule, OpensOnAnImportedSongAndShowsTheBoardsAsTheSongMoves) {
  pluginsdktest::App();
  ModuleHome home;
  ASSERT_TRUE(home.Register());
  Application app;
  app.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
  const pluginhost::CPluginTable* listed = app.enumerator->FindByClsid(com::GuidToString(kClsidFretchartDocument));
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->Info().type, 0x12u);

  pluginhosttest::RecordingSongServices services;
  song::CVelmoDoc doc{&services};
  song::testing::FakeCoreMain core;
  doc.AttachCore(&core);
  std::string error;
  ASSERT_TRUE(chordformtest::ImportSong(doc, Song(), error)) << error;
  pluginhost::CPluginManager manager(&doc, 0);
  pluginhost::NotifyForwarder forwarder(&manager);
  doc.AddObserver(&forwarder);
  {
    const POSITION position = manager.OpenPluginByClsid(com::GuidToString(kClsidFretchartDocument), true, false);
    ASSERT_TRUE(position);
    pluginhost::CPluginTable* entry = manager.Plugins().GetAt(position);
    HostWindows::Window* window = app.windows.Of(entry);
    ASSERT_NE(window, nullptr);
    QWidget& host = *window->widget;
    EXPECT_EQ(host.size(), QSize(504, 265)) << "the registered limits";

    const QImage picture(QString(FRETCHART_RESOURCE_DIR) + "/PNG/80");
    ASSERT_EQ(picture.size(), QSize(504, 265));
    const QPoint now(45, 60), next(300, 60);
    const struct {
      LONG position;
      std::optional<chords::ChordSymbol> now, next;
    } stops[] = {{100, Chord(kC, kMajor), Chord(kG, kSeventh)},
                 {3840 + 100, Chord(kG, kSeventh), Chord(kA, kMinor)},
                 {7680 + 100, Chord(kA, kMinor), std::nullopt},
                 {10, Chord(kC, kMajor), Chord(kG, kSeventh)}};
    for (const auto& stop : stops) {
      SCOPED_TRACE(stop.position);
      core.position.ticks = stop.position;
      manager.FireTime(stop.position);
      QCoreApplication::sendPostedEvents();
      const QImage grabbed = host.grab().toImage();
      const FretGrid nowGrid = GridOf(stop.now);
      int fingered = 0;
      for (const GridString& string : nowGrid.strings)
        for (std::int32_t cell : string.rows) fingered += cell != 0;
      EXPECT_GE(fingered, 3) << "the now board shows a fingered chord";
      ExpectBoard(grabbed, picture, now, nowGrid);
      ExpectBoard(grabbed, picture, next, GridOf(stop.next));
    }
    ASSERT_TRUE(manager.ClosePlugin(entry));
  }
  EXPECT_EQ(manager.Plugins().GetCount(), 0);
  CoFreeUnusedLibraries();
  doc.RemoveObserver(&forwarder);
  doc.AttachCore(nullptr);
}

} // namespace
} // namespace chordform
