#pragma once
// The track view in a test frame: a scratch settings home, the song's player factory, a song
// with MIDI tracks and a shown track view of the offscreen platform, with a frame that records
// what the view asks of it.

#include "platform/registry/tests/TestHome.h"
#include "pluginhost/ManagerFactory.h"
#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"
#include "views/model/tests/ViewsTestSupport.h"
#include "views/ui/CTrkBlkView.h"
#include "views/ui/ITrackViewFrame.h"
#include "widgets/WidgetTexts.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace views::test {

/// The program's texts as a frame hands them to its view: the title "Zolm Test".
struct FrameTexts final : widgets::IWidgetTexts {
  std::string Text(std::uint32_t) const override { return {}; }
  std::string MessageCaption() const override { return "Zolm Test"; }
};

struct RecordingFrame final : ITrackViewFrame {
  void EnableBarControl(int id, bool enable) override { controls[id] = enable; }
  bool SetStatusText(int pane, std::string_view text) override {
    status[pane] = std::string(text);
    return true;
  }
  void SetNotePaletteState(const tagMPMSG&) override { ++paletteStates; }
  void SetGridValue(std::uint16_t code) override { grid = code; }
  bool FollowPlayback() const override { return follow; }
  void SetFollowPlayback(bool on) override { follow = on; }
  int TrackContextMenu(const QPoint&) override {
    if (onMenu) onMenu();
    return menuChoice;
  }
  void SendCommand(int command) override { commands.push_back(command); }
  const widgets::IWidgetTexts& Texts() const override { return texts; }
  void ReopenPluginWindow() override { ++reopens; }
  int CurveType() const override { return curveType; }
  std::int32_t IntervalValue() const override { return interval; }

  std::map<int, bool> controls;
  std::map<int, std::string> status;
  int paletteStates = 0;
  std::uint16_t grid = 0;
  bool follow = false;
  int menuChoice = 0;
  std::function<void()> onMenu;
  std::vector<int> commands;
  int reopens = 0;
  int curveType = -1;
  std::int32_t interval = 0;
  FrameTexts texts;
};

class TrackViewFixture : public ::testing::Test {
 protected:
  static constexpr int kTracks = 4;

  void SetUp() override {
    MakeTracks(doc, kTracks);
    Reopen();
  }
  void TearDown() override { view.reset(); }

  /// A new track view over the song, as a new song window makes one (the old one saves its
  /// settings first).
  void Reopen() {
    view.reset();
    frame = RecordingFrame{};
    view = std::make_unique<CTrkBlkView>(doc, &frame, paramViews);
    ASSERT_TRUE(view->IsCreated());
    view->resize(1200, 500);
    view->OnInitialUpdate();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    Settle();
  }

  song::Position Track(int index) { return doc.FindTrackPosition(index); }
  song::Position InsertBlock(int track, std::int32_t start, std::int32_t end, COLORREF colour) {
    song::SongBlockInfo info;
    info.start = start;
    info.end = end;
    info.colour = colour;
    return doc.InsertBlock(Track(track), info, true, 0);
  }
  void Edit(const std::function<void()>& change) { InStep(doc, change); }
  /// Runs the posted refresh and the paints it asks for.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  CTrkBlkPane& Pane() { return *view->Pane(); }
  /// The pane's pixels as they are on screen.
  QImage Picture() {
    Settle();
    return Pane().grab().toImage();
  }
  /// The content rows of a track, in pane client coordinates.
  RowSpan Band(int track) {
    RowSpan span = view->Rows().TrackRowRect(Track(track));
    const int y = Pane().GetScrollOrigin().y();
    return {span.top - y, span.bottom - y};
  }
  /// A height below every row.
  int BelowRows() { return view->Rows().VisibleHeight() + 20; }

  registry::testing::TestHome home;
  pluginhost::ScopedManagerFactory managers;
  song::CVelmoDoc doc;
  RecordingFrame frame;
  /// What the view makes its parameter view with (none: the placeholder).
  ParamViewFactory paramViews;
  std::unique_ptr<CTrkBlkView> view;
};

/// The COLORREF of a picture's pixel.
inline COLORREF PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return static_cast<COLORREF>(qRed(p)) | static_cast<COLORREF>(qGreen(p)) << 8 |
         static_cast<COLORREF>(qBlue(p)) << 16;
}

} // namespace views::test
