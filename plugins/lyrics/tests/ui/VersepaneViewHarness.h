#pragma once
// A lyrics page in a host window, offscreen: a Kv song imported by the program's song-file
// reader into the real player, the document connected to it, the property page given the
// document and activated under a host widget. Locate moves the song and delivers the time as
// the player's transport does; Pixel reads the view's picture.

#include "plugins/lyrics/CVersepaneDocument.h"
#include "plugins/lyrics/DisplaySettings.h"
#include "plugins/lyrics/tests/KvSmfBytes.h"
#include "plugins/lyrics/ui/CMainFrame.h"
#include "plugins/lyrics/ui/CVersepaneView.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/NotifyForwarder.h"
#include "pluginsdk/tests/TestApplication.h"
#include "song/CVelmoDoc.h"
#include "song/files/CFileManager.h"
#include "song/tests/FakeCoreMain.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace lyricstest {

/// The default colours of the male voice and of the wipe.
inline const QColor kMale(51, 153, 204);
inline const QColor kWipe(204, 204, 204);

/// The first item of the current page whose element is a syllable at `time`.
inline const lyrics::LAYOUTITEM* SyllableAt(const lyrics::CVersepaneDocument& doc, std::int64_t time, const lyrics::CLyricPageLayout& page) {
  for (std::size_t i = 0; i < page.GetCount(); ++i) {
    const lyrics::LAYOUTITEM* item = page.GetAt(i);
    const lyrics::LYRICELEMENT* element = doc.Elements().GetAt(static_cast<std::size_t>(item->elementIndex));
    if (element && element->time == time && element->type == lyrics::kElementText && item->charCount != 0) return item;
  }
  return nullptr;
}

/// A pixel of exactly `colour` inside the item's lyric row, if the text drew one.
inline std::optional<QPoint> PixelOf(const QImage& image, const lyrics::LAYOUTITEM& item, int rowHeight, const QColor& colour) {
  for (int y = item.y; y < item.y + rowHeight; ++y) {
    for (int x = item.x; x < item.x + item.width; ++x) {
      if (image.pixelColor(x, y) == colour) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

/// Settings written before the document reads them.
struct ViewSettings {
  DWORD songInfoMs = 0;
};

class ViewHarness {
 public:
  explicit ViewHarness(const ByteVec& file, ViewSettings settings = {}, SIZE size = {600, 300}) {
    registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(lyrics::kVersepaneSettingsKey) + "\\DisplayOffset",
                         "DisplayOffset", 0);
    registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(lyrics::kVersepaneSettingsKey) + "\\SongInfo", "SongInfo",
                         settings.songInfoMs);
    song.AttachCore(&core);
    song.AddObserver(&forwarder);
    songfiles::CFileManager files(&song);
    std::int32_t type = 0;
    std::uint32_t smpte = 0;
    std::uint32_t subFrames = 0;
    EXPECT_TRUE(files.ImportSong(file, type, smpte, subFrames)) << files.LastError();
    doc = com::MakeObject<lyrics::CVersepaneDocument>();
    com::ComPtr<IMPInitialise> init;
    EXPECT_EQ(doc.As(init), S_OK);
    DWORD queueFlags = 119;
    EXPECT_EQ(init->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &queueFlags), S_OK);
    page = com::MakeObject<lyrics::CMainFrame>();
    com::ComPtr<IUnknown> object;
    EXPECT_EQ(doc.As(object), S_OK);
    IUnknown* objects[] = {object.Get()};
    EXPECT_EQ(page->SetObjects(1, objects), S_OK);
    PROPPAGEINFO info{};
    EXPECT_EQ(page->GetPageInfo(&info), S_OK);
    CoTaskMemFree(info.pszHelpFile);
    host.resize(size.cx, size.cy);
    host.show();
    const RECT rect{0, 0, size.cx, size.cy};
    EXPECT_EQ(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE), S_OK);
    Settle();
  }
  ~ViewHarness() {
    page->Deactivate();
    page->SetObjects(0, nullptr);
    doc->MPDisconnect();
    song.RemoveObserver(&forwarder);
    song.AttachCore(nullptr);
  }
  ViewHarness(const ViewHarness&) = delete;
  ViewHarness& operator=(const ViewHarness&) = delete;

  lyrics::CVersepaneView* View() const { return dynamic_cast<lyrics::CVersepaneView*>(page->GetActiveView()); }

  /// Moves the song to `ticks` and delivers the time; the view handles the tick.
  void Locate(std::int64_t ticks) {
    core.position.ticks = static_cast<std::int32_t>(ticks);
    com::ComPtr<IMPTimeSink> time;
    EXPECT_EQ(doc.As(time), S_OK);
    time->MPOnTime(ticks);
    Settle();
  }
  void Settle() { QApplication::processEvents(); }

  /// The view's pixel as the screen shows it.
  QColor Pixel(int x, int y) const { return View()->grab().toImage().pixelColor(x, y); }

  QApplication& app = pluginsdktest::App();  ///< first: the widgets below need it
  registry::testing::TestHome home;
  song::testing::FakeCoreMain core;
  song::CVelmoDoc song;
  pluginhost::CPluginManager manager{&song, 0};
  pluginhost::NotifyForwarder forwarder{&manager};  ///< the song's messages to the plug-ins
  com::ComPtr<lyrics::CVersepaneDocument> doc;
  com::ComPtr<lyrics::CMainFrame> page;
  QWidget host;
};

} // namespace lyricstest
