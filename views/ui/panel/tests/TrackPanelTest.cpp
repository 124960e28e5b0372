/*
 * Drives the current-track panel through real mouse and key events in a small song of five tracks,
 * and checks the outcome in the document, in grabbed pixels and in the column being edited. The
 * fixture builds the tracks and the view; MenuWatch stands in for the column menus, so that no
 * popup blocks a test and the panel can be examined while a list counts as open. Between them the
 * tests cover each cell of both layouts, the choice of background, and a name edit from double
 * click to stored name.
 */
#include "views/ui/panel/CTrackPanel.h"

#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/columns/ColumnMenuPopup.h"
#include "views/ui/grid/CTrkParamGrid.h"
#include "views/ui/panel/PanelPictures.h"
#include "views/ui/panel/PanelRect.h"
#include "views/ui/strip/tests/StripTestSupport.h"

#include <QImage>
#include <QTest>

#include <optional>

namespace views::test {
namespace {

// QColor drops the alpha of a pixel value, so comparisons see red, green and blue only.
QColor At(const QImage& image, QPoint p) { return QColor(image.pixel(p)); }

/// Track 1 MIDI, track 2 audio, track 3 in folder 1 (rows "1 2 F1 4 5").
class TrackPanelTest : public StripTest {
 protected:
  void SetUp() override {
    StripTest::SetUp();
    MakeTracks(m_doc, 5, [](song::SongTrackInfo& info, int i) {
      if (i == 2) info.kind = song::kTrackKindAudio;
      if (i == 3) song::SetTrackFolderNumber(info, 1);
    });
    Rebuild();
    // The height leaves plain ground visible even below the MIDI picture, which is 450 pixels
    // high.
    m_view.resize(600, 500);
    ASSERT_EQ(Visible(), "1 2 F1 4 5");
  }
  CTrackPanel& Panel() { return *m_view.Panel(); }
  // Returns a copy taken under the shared lock, so a record read before a click can be compared
  // with one read after it.
  song::SongTrackInfo Info(int index) {
    song::SongTrackInfo info;
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    m_doc.GetTrackInfo(m_doc.FindTrackPosition(index), info);
    return info;
  }
  void Click(QWidget& widget, QPoint at) {
    SendMouse(widget, QEvent::MouseButtonPress, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
};

/// While installed, records the menus shown and what the panel shows at one point meanwhile.
struct MenuWatch {
  MenuWatch(QWidget& panel, QPoint watched) {
    // The chooser runs while the column handles the click, before the arrow is cleared, so the
    // grab catches the pressed state. The lambda holds this object's address, so the watch must
    // stay in place while installed.
    previous = SetColumnMenuChooser([this, &panel, watched](QWidget*, const QPoint&, const ColumnMenu&) {
      ++menus;
      pressed = At(panel.grab().toImage(), watched);
      return 0u;
    });
  }
  // Puts the former chooser back, so each pass of a loop can install a fresh watch.
  ~MenuWatch() { SetColumnMenuChooser(std::move(previous)); }
  int menus = 0;
  std::optional<QColor> pressed;
  ColumnMenuChooser previous;
};

// Walks both layouts cell by cell and expects one of three answers to a click: a list with the
// arrow pressed meanwhile, a changed switch, or nothing until a double click opens the edit.
TEST_F(TrackPanelTest, EveryClickRectangleReachesItsColumn) {
  const QImage& arrow = PanelPicture(kPressedArrowPicture);
  struct Layout {
    int track;
    CTrackPanelLayout* layout;
  };
  for (const Layout& l : {Layout{1, Panel().MidiLayout()}, Layout{2, Panel().AudioLayout()}}) {
    // The panel shows the layout for the current track's kind, so each layout is tested with a
    // track of its own kind current.
    m_doc.SetCurrentTrack(m_doc.FindTrackPosition(l.track));
    const auto cells = l.layout->Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      SCOPED_TRACE(std::to_string(l.track) + " cell " + std::to_string(i));
      const QRect click = PanelRect(cells[i].click);
      const song::SongTrackInfo before = Info(l.track);
      // The point one pixel in from the corner is clear of the centred arrow, so its colour tells
      // a pressed button from a raised one.
      MenuWatch watch(Panel(), click.topLeft() + QPoint(1, 1));
      Click(Panel(), click.center());
      if (cells[i].dropDown) {
        // In this bare song the other lists need a port in the map, an audio setup, a plug-in host
        // or a device database before they offer anything.
        const PanelColumn c = cells[i].column;
        const bool offers = c == PanelColumn::Type || c == PanelColumn::Parameter ||
                            ((c == PanelColumn::Channel || c == PanelColumn::Port) && l.track == 1);
        EXPECT_EQ(watch.menus, offers ? 1 : 0) << "the column's list";
        if (!offers) continue;
        ASSERT_TRUE(watch.pressed);
        EXPECT_EQ(*watch.pressed, QColor(arrow.pixel(1, 1))) << "its arrow showed pressed";
        EXPECT_NE(At(Panel().grab().toImage(), click.topLeft() + QPoint(1, 1)), QColor(arrow.pixel(1, 1)))
            << "and is raised again";
        continue;
      }
      EXPECT_EQ(watch.menus, 0);
      const song::SongTrackInfo after = Info(l.track);
      switch (cells[i].column) {
        case PanelColumn::RecButton: EXPECT_NE(after.extWords[1], before.extWords[1]); break;
        case PanelColumn::SoloButton: EXPECT_NE(after.solo, before.solo); break;
        case PanelColumn::MuteButton: EXPECT_NE(after.mute, before.mute); break;
        default:
          // The edit cells answer a double click with their own edit.
          SendMouse(Panel(), QEvent::MouseButtonDblClick, click.center());
          // Comparing with this cell's own column catches a double click that opens a neighbour's
          // edit.
          EXPECT_EQ(Panel().EditedColumn(), l.layout->ColumnOfCell(i));
          // Closes the edit before the next cell is clicked.
          CTrkColumn::CloseEditor();
      }
    }
  }
}

TEST_F(TrackPanelTest, EachKindShowsItsPictureAndAFolderRowThePlainGround) {
  m_doc.SetCurrentTrack(m_doc.FindTrackPosition(1));
  QImage image = Panel().grab().toImage();
  // Compares with the source picture at the same point, so new colours in the picture do not break
  // the test.
  EXPECT_EQ(At(image, {30, 20}), QColor(PanelPicture(kMidiPanelPicture).pixel(30, 20)));
  EXPECT_EQ(At(image, {0, 200}), Qt::black);
  EXPECT_EQ(At(image, {CTrackPanel::kWidth - 2, 200}), QColor(229, 229, 240));
  EXPECT_EQ(At(image, {30, 480}), CTrackPanel::kPlainGround) << "below the picture";
  m_doc.SetCurrentTrack(m_doc.FindTrackPosition(2));
  image = Panel().grab().toImage();
  EXPECT_EQ(At(image, {30, 20}), QColor(PanelPicture(kAudioPanelPicture).pixel(30, 20)));
  EXPECT_EQ(At(image, {30, 350}), CTrackPanel::kPlainGround);

  // No current track and the grid's current row a folder: the plain ground, and clicks do nothing.
  m_doc.SetCurrentTrack(nullptr);
  // With rows 80 pixels high, y = 170 falls in row 2 counted from 0, which is F1 in "1 2 F1 4 5".
  Click(*m_view.Grid(), {200, 2 * 80 + 10});  // the folder row's name cell
  ASSERT_TRUE(m_view.Grid()->CurrentEntry()->IsFolder());
  image = Panel().grab().toImage();
  for (QPoint p : {QPoint(30, 20), QPoint(60, 60), QPoint(100, 150)}) EXPECT_EQ(At(image, p), CTrackPanel::kPlainGround);
  // Only the number of menus matters here, so the watched point is left at (0, 0).
  MenuWatch watch(Panel(), {});
  Click(Panel(), PanelRect(MidiPanelCells()[0].click).center());
  EXPECT_EQ(watch.menus, 0);
}

TEST_F(TrackPanelTest, ANameEditWritesTheCurrentTrack) {
  // The typed keys are meant for the edit, so the view has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
  m_doc.SetCurrentTrack(m_doc.FindTrackPosition(4));
  // Relies on the Name cell being second in the MIDI layout.
  const QPoint name = PanelRect(MidiPanelCells()[1].value).center();
  SendMouse(Panel(), QEvent::MouseButtonDblClick, name);
  // The edit is found by its object name, the edit id as text.
  auto* edit = Panel().findChild<QWidget*>("101");
  ASSERT_TRUE(edit);
  QTest::keyClicks(edit, "Strings");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Info(4).name, "Strings");
  // Track 1 keeps its name, so the edit reached the current track and not simply the first one.
  EXPECT_EQ(Info(1).name, "1");
  EXPECT_EQ(Panel().EditedColumn(), nullptr);
}

} // namespace
} // namespace views::test
