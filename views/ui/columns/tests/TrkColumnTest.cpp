// The shared column behaviour: the in-place edit and its ending keys, the switch columns'
// clicks and faces, and columns made by caption.
#include "views/ui/columns/CSwitchColumn.h"
#include "views/ui/columns/TrackColumnFactory.h"
#include "views/ui/columns/tests/ColumnTestSupport.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace views {
namespace {

using test::DrawnCell;
using test::EditHost;

// The edit does not write the track itself: losing the focus sends the host an event, and EndEdit
// then decides by the last key whether the text is taken.
TEST(CTrkColumn, NameEditKeepsTheNameOnEscapeAndTakesTheTextOtherwise) {
  struct Case {
    const char* name;
    Qt::Key ending;  // Qt::Key_unknown: a click elsewhere
    const char* expected;
  } cases[] = {
      {"Escape", Qt::Key_Escape, "Piano"},
      {"Enter", Qt::Key_Return, "Strings"},
      {"click elsewhere", Qt::Key_unknown, "Strings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CTrkColumn> column = CreateTrackColumn("Name");
    ASSERT_TRUE(column);
    EditHost host(*column);
    // A focus target below the edit, which covers rows 0 to 19; clicking it takes the focus away
    // without an ending key. The host owns it.
    auto* other = new QLineEdit(&host);
    other->move(0, 30);
    host.info.name = "Piano";
    // The host must be on screen first: a hidden window gives its children no focus, and without a
    // focus loss the edit would not end.
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(column->BeginEdit(&host, QRect(0, 0, 80, 20), host.info, 101, nullptr));
    auto* edit = host.findChild<QWidget*>("101");
    ASSERT_TRUE(edit);
    std::string text;
    ASSERT_TRUE(CTrkColumn::EditorText(text));
    EXPECT_EQ(text, "Piano");
    QTest::keyClicks(edit, "Strings");  // the whole name was selected: typing replaces it
    if (c.ending == Qt::Key_unknown)
      QTest::mouseClick(other, Qt::LeftButton);
    else
      QTest::keyClick(edit, c.ending);
    // Exactly one: closing the edit moves the focus again, and that must not count as a second
    // end.
    EXPECT_EQ(host.ends, 1);
    EXPECT_TRUE(host.endAnswer) << "an open edit ended, whatever the key";
    EXPECT_EQ(host.info.name, c.expected);
    EXPECT_FALSE(CTrkColumn::EditorText(text)) << "the edit closed";
  }
}

TEST(CTrkColumn, EndEditWithoutAnOpenEditAnswersFalse) {
  std::unique_ptr<CTrkColumn> name = CreateTrackColumn("Name");
  std::unique_ptr<CTrkColumn> rec = CreateTrackColumn("Rec");
  EditHost host(*name);
  host.info.name = "Piano";
  EXPECT_FALSE(name->EndEdit(host.info));
  ASSERT_TRUE(name->BeginEdit(&host, QRect(0, 0, 80, 20), host.info, 101, nullptr));
  // The editor is shared by all columns and remembers its owner, so `rec` cannot take the text of
  // an edit that `name` opened.
  EXPECT_FALSE(rec->EndEdit(host.info)) << "another column's edit is not this column's to end";
  std::string text;
  EXPECT_FALSE(CTrkColumn::EditorText(text)) << "but it closed it";
  EXPECT_FALSE(rec->BeginEdit(&host, QRect(0, 0, 80, 20), host.info, 101, nullptr)) << "switches have no edit";
  EXPECT_EQ(host.info.name, "Piano");
}

TEST(CTrkColumn, AnotherOperationClosesTheOpenEdit) {
  std::unique_ptr<CTrkColumn> name = CreateTrackColumn("Name");
  std::unique_ptr<CTrkColumn> solo = CreateTrackColumn("Solo");
  EditHost host(*name);
  ASSERT_TRUE(name->BeginEdit(&host, QRect(0, 0, 80, 20), host.info, 101, nullptr));
  // A record apart from host.info, so the click's result is not mixed up with the track being
  // edited.
  song::SongTrackInfo info;
  EXPECT_TRUE(solo->OnClick(&host, 1, 1, info));
  EXPECT_EQ(info.solo, 1);
  std::string text;
  EXPECT_FALSE(CTrkColumn::EditorText(text));
  // EditHost counts the events on which it would call EndEdit; a discarded edit sends none.
  EXPECT_EQ(host.ends, 0) << "closing is no end of the edit";
}

TEST(CSwitchColumn, DrawsItsFaceWhenOnAndTheFrameOtherwise) {
  struct Case {
    const char* caption;
    bool on;
    int mode;
    QColor inside;  // a pixel inside the frame, clear of the letter
  } cases[] = {
      {"Rec", true, 0, QColor(255, 0, 0)},
      {"Solo", true, kCellFrame, QColor(236, 97, 24)},
      {"Mute", true, kCellFrame | kCellCurrent, QColor(229, 229, 229)},
      {"Rec", false, kCellFrame | kCellCurrent, QColor(45, 185, 160)},
      {"Rec", false, kCellFrame, QColor(Qt::white)},
  };
  // The lit face wins over the current-row fill: Mute on with kCellCurrent still shows (229, 229,
  // 229), while Rec off shows the fill (45, 185, 160).
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + (c.on ? " on" : " off") + " mode " + std::to_string(c.mode));
    std::unique_ptr<CTrkColumn> column = CreateTrackColumn(c.caption);
    song::SongTrackInfo info;
    // A fresh track has its switches off, so one click turns this one on.
    if (c.on) column->Logic().Click(info);
    const QImage cell = DrawnCell(*column, info, c.mode);
    EXPECT_EQ(cell.pixelColor(2, 2), c.inside);
    // Row 19 is the last of the 20 drawn; the line is expected there even in mode 0, which has no
    // frame.
    EXPECT_EQ(cell.pixelColor(5, 19), QColor(140, 142, 158)) << "the line along the bottom";
  }
}

TEST(CSwitchColumn, FolderCellShowsOnWhenAnyTrackHasTheSwitch) {
  std::unique_ptr<CTrkColumn> solo = CreateTrackColumn("Solo");
  std::vector<song::SongTrackInfo> infos(3);
  // Captures by reference, so each call draws the current state of `infos`.
  auto folderPixel = [&] {
    QImage image(solo->Width(), 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    solo->DrawFolderCell(painter, 0, 0, 20, infos, kCellFrame);
    return image.pixelColor(2, 2);
  };
  EXPECT_EQ(folderPixel(), QColor(Qt::white));
  infos[1].solo = 1;
  EXPECT_EQ(folderPixel(), QColor(236, 97, 24));
  song::SongTrackInfo result;
  // The click answers one new state for the whole folder in `result`: 0 if a track has solo on,
  // otherwise 1.
  EXPECT_TRUE(solo->OnFolderClick(nullptr, 0, 0, infos, result));
  EXPECT_EQ(result.solo, 0) << "one soloed track: the click turns all off";
  infos[1].solo = 0;
  EXPECT_TRUE(solo->OnFolderClick(nullptr, 0, 0, infos, result));
  EXPECT_EQ(result.solo, 1);
}

TEST(TrackColumnFactory, MakesColumnsByCaptionInAnyCase) {
  struct Case {
    const char* asked;
    const char* caption;
    int width;
    bool band;
    bool folder;
  } cases[] = {
      {"Name", "Name", 60, false, false},
      {"name", "Name", 60, false, false},
      {"REC", "Rec", 20, true, true},
      {"Solo", "Solo", 20, true, true},
      {"mUTE", "Mute", 20, true, true},
  };
  // Asking without a width gives the table's default, so Name is 60 and Rec 20; the caption comes
  // back in the column's own spelling, whatever case was asked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    std::unique_ptr<CTrkColumn> column = CreateTrackColumn(c.asked);
    ASSERT_TRUE(column);
    EXPECT_EQ(column->Caption(), c.caption);
    EXPECT_EQ(column->Width(), c.width);
    EXPECT_EQ(column->BandFlag(), c.band);
    EXPECT_EQ(column->FolderFlag(), c.folder);
  }
  EXPECT_EQ(CreateTrackColumn("Name", 33)->Width(), 33);
  // A caption must match in its full length: "Names" does not pass for "Name", and an empty one
  // finds nothing.
  EXPECT_FALSE(CreateTrackColumn("Names"));
  EXPECT_FALSE(CreateTrackColumn(""));
}

} // namespace
} // namespace views
