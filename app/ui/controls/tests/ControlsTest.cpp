// The small controls: the interval field and its spin, the in-place edit's end keys and the
// keys it keeps from the shortcuts, the widening boxes, the bitmap button and the UI font.
#include "app/ui/AcceleratorFilter.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/controls/CIntervalToolBar.h"
#include "views/ui/controls/CInPlaceEdit.h"
#include "widgets/ButtonPictures.h"
#include "widgets/CBitmapBtn.h"
#include "widgets/CFitComboBox.h"
#include "widgets/CImageCombo.h"
#include "widgets/COffscreenBitmap.h"
#include "widgets/CreateUiFont.h"
#include "widgets/UpDownControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace app {
namespace {

using views::CInPlaceEdit;

// A shown window with the tool bar and a second edit that can take the focus away from the
// interval field. `frame` is declared first because the other two members are created as its
// children. The constructor reads the interval before the field exists, which is the only moment
// the fallback of 480 can be seen.
struct IntervalBar {
  QMainWindow frame;
  CIntervalToolBar* bar = new CIntervalToolBar(&frame);
  QLineEdit* other = new QLineEdit(&frame);
  IntervalBar() {
    frame.addToolBar(bar);
    frame.setCentralWidget(other);
    frame.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(bar->GetInterval(), 480) << "without its field";
    EXPECT_TRUE(bar->CreateIntervalControl(116, 117));
  }
};

// Runs the spin through its own step call, so the route from the control to the bar's handler is
// tested along with the arithmetic.
TEST(CIntervalToolBar, TheSpinNeverShowsZero) {
  struct Case {
    int from;
    int delta;  // -1 the up arrow, +1 the down arrow
    int to;
  };
  IntervalBar bar;
  // 1 stepped down would be 0 and is put back to 1. The last case has a delta of 0, which counts
  // as up: 2 becomes 3.
  for (const Case c : {Case{5, -1, 6}, Case{5, +1, 4}, Case{1, +1, 1}, Case{0, -1, 1}, Case{2, 0, 3}}) {
    SCOPED_TRACE(c.from);
    bar.bar->SetInterval(c.from);
    bar.bar->Spin()->Step(c.delta);
    EXPECT_EQ(bar.bar->GetInterval(), c.to);
    // The text is compared as well as the number, since "06" would also read as 6.
    EXPECT_EQ(bar.bar->Edit()->Text(), std::to_string(c.to));
  }
  // The ids given at creation end up as the object names, which lets other code find the widgets.
  EXPECT_EQ(bar.bar->Edit()->objectName(), "116");
  EXPECT_EQ(bar.bar->Spin()->objectName(), "117");
}

TEST(CIntervalToolBar, LeavingAnEmptyOrZeroFieldWritesOne) {
  IntervalBar bar;
  // "000" is neither empty nor the text "0", so it passes only if the field is judged by its
  // value.
  for (const char* text : {"", "0", "000"}) {
    SCOPED_TRACE(text);
    bar.bar->Edit()->SetText(text);
    bar.bar->Edit()->setFocus();
    // Moving the focus is what triggers the correction; setting the text alone doesn't.
    bar.other->setFocus();
    EXPECT_EQ(bar.bar->Edit()->Text(), "1");
  }
  // Emptied before it gets the focus, so the typed digits are all that the field holds.
  bar.bar->Edit()->SetText("");
  bar.bar->Edit()->setFocus();
  // The letters and the minus sign are dropped one by one, and the digits around them still
  // arrive.
  QTest::keyClicks(bar.bar->Edit(), "a-12x");
  EXPECT_EQ(bar.bar->Edit()->Text(), "12") << "digits only";
  EXPECT_EQ(bar.bar->GetInterval(), 12);
}

// The end codes are the Windows virtual key codes: 13 Return, 38 up, 40 down, 27 Escape. A click
// elsewhere reports 27 too, so the owner can't tell it from Escape.
TEST(CInPlaceEdit, TheKeyThatEndedTheEdit) {
  struct Case {
    Qt::Key key;  // Qt::Key_unknown: a click elsewhere
    UINT endKey;
  };
  for (const Case c : {Case{Qt::Key_Return, 13}, Case{Qt::Key_Up, 38}, Case{Qt::Key_Down, 40},
                       Case{Qt::Key_Escape, 27}, Case{Qt::Key_unknown, 27}}) {
    SCOPED_TRACE(c.key);
    QWidget parent;
    auto* other = new QLineEdit(&parent);
    // Placed below the edit, which covers rows 0 to 19, so that the click can't land on the edit.
    other->move(0, 40);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    auto* edit = new CInPlaceEdit;
    ASSERT_TRUE(edit->Create(0, QRect(0, 0, 80, 20), &parent, 1024, nullptr));
    EXPECT_TRUE(edit->hasFocus()) << "made with the focus";
    QTest::keyClicks(edit, "42");
    if (c.key == Qt::Key_unknown)
      QTest::mouseClick(other, Qt::LeftButton);
    else
      QTest::keyClick(edit, c.key);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->EndKey(), c.endKey);
    // The typed text stays even after Escape. Whether to take or drop it is up to the owner, who
    // decides by the end key.
    EXPECT_EQ(edit->Text(), "42");
  }
}

// The filter sits on the application object and so sees key events before the widget does. Without
// the edit's claim on its keys, typing would run the command and lose characters.
TEST(CInPlaceEdit, KeepsItsKeysFromTheShortcuts) {
  CommandDispatcher commands;
  int ran = 0;
  commands.On(50012, [&ran](std::uint16_t) { ++ran; });
  // Space and "5" are shortcuts.
  AcceleratorFilter filter([](std::uint8_t, std::uint16_t key) -> std::uint16_t {
    return key == ' ' || key == '5' ? 50012 : 0;
  }, commands);
  qApp->installEventFilter(&filter);
  QWidget parent;
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  auto* edit = new CInPlaceEdit;
  ASSERT_TRUE(edit->Create(0, QRect(0, 0, 80, 20), &parent, 1024, nullptr));
  // Each of the three characters is a shortcut here, so a single one let through would show both
  // in the text and in the counter.
  QTest::keyClicks(edit, "5 5");
  EXPECT_EQ(edit->Text(), "5 5");
  EXPECT_EQ(ran, 0);
  qApp->removeEventFilter(&filter);
}

// The long entry sets the width and a short one follows, so a width taken from the latest entry
// alone would fail.
TEST(CFitBoxes, WidenButNeverNarrow) {
  widgets::CFitComboBox combo;
  combo.AddString("a much longer entry than the next one", -1);
  const int wide = combo.DroppedWidth();
  EXPECT_GT(wide, 0);
  // The result is the index of the new entry, and the third argument is kept as its item data.
  EXPECT_EQ(combo.InsertString(0, "x", 3), 0);
  EXPECT_EQ(combo.DroppedWidth(), wide);
  EXPECT_EQ(combo.itemData(0).toInt(), 3);
  widgets::CFitListBox list;
  list.AddString("a much longer entry than the next one");
  const int extent = list.HorizontalExtent();
  list.AddString("x");
  EXPECT_EQ(list.HorizontalExtent(), extent);
  EXPECT_EQ(list.count(), 2);
}

TEST(CBitmapBtn, ShownPushedItIgnoresASecondPress) {
  QPixmap normal(16, 16);
  normal.fill(Qt::gray);
  QPixmap pushed(16, 16);
  pushed.fill(Qt::black);
  QWidget parent;
  auto* button = new widgets::CBitmapBtn(&parent);
  // Both refusals come before the valid pictures are set, which also shows that a failed attempt
  // leaves the button usable.
  EXPECT_FALSE(button->SetBitmaps(QPixmap()));
  EXPECT_FALSE(button->LoadBitmaps(7777)) << "no such picture";
  // Only two pictures are given. Gray and black are easy to tell apart in the middle pixel, where
  // the test samples.
  ASSERT_TRUE(button->SetBitmaps(normal, pushed));
  button->resize(16, 16);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  int clicks = 0;
  QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_TRUE(button->isDown());
  EXPECT_EQ(button->grab().toImage().pixelColor(8, 8), QColor(Qt::black));
  QTest::mousePress(button, Qt::LeftButton);  // ignored while pushed
  // One release after two presses must give one click.
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  // No focused picture was set, so gray is expected here even if the press left the button with
  // the focus.
  EXPECT_EQ(button->grab().toImage().pixelColor(8, 8), QColor(Qt::gray));
}

TEST(CBitmapBtn, LoadsTheProgramsPicturesAndKeepsWhatLoaded) {
  widgets::CBitmapBtn button;
  EXPECT_TRUE(button.LoadBitmaps(157, 158));
  // The 0 means that no selected picture is wanted and is no failure; 9999 is asked for and
  // missing, which is.
  EXPECT_FALSE(button.LoadBitmaps(157, 0, 9999)) << "one picture missing";
  EXPECT_EQ(button.sizeHint(), QSize(8 * 16, 16)) << "the normal picture is kept";
  // Here the missing picture is the normal one. The valid 157 in second place doesn't rescue the
  // load, and the size becomes empty.
  EXPECT_FALSE(button.LoadBitmaps(9999, 157));
  EXPECT_TRUE(button.sizeHint().isEmpty()) << "nothing tried after the normal picture";
}

TEST(CBitmapBtn, TheProgramsGreysTakeTheButtonsThreeDColours) {
  widgets::CBitmapBtn button;
  QPalette colours = button.palette();
  // A strong green, so that a pixel left in its original grey can't pass for a mapped one.
  colours.setColor(QPalette::Button, QColor(10, 200, 30));
  button.setPalette(colours);
  ASSERT_TRUE(button.LoadBitmaps(158));
  button.resize(button.sizeHint());
  // The strip's ground is the grey of a button face; the notes stay black.
  const QImage drawn = button.grab().toImage();
  EXPECT_EQ(drawn.pixelColor(0, 0), QColor(10, 200, 30));
  EXPECT_EQ(drawn.pixelColor(5, 12), QColor(Qt::black));

  // Three single pixels: two greys that are mapped, and one that differs from the first by 1 in
  // red and must come through unchanged.
  QImage shades(3, 1, QImage::Format_RGB32);
  shades.setPixel(0, 0, qRgb(128, 128, 128));
  shades.setPixel(1, 0, qRgb(223, 223, 223));
  shades.setPixel(2, 0, qRgb(129, 128, 128));
  const QImage mapped = widgets::MapTo3DColours(shades, colours);
  EXPECT_EQ(mapped.pixel(0, 0), colours.color(QPalette::Dark).rgb());
  EXPECT_EQ(mapped.pixel(1, 0), colours.color(QPalette::Midlight).rgb());
  EXPECT_EQ(mapped.pixel(2, 0), qRgb(129, 128, 128)) << "only the exact greys";
}

TEST(FitPicture, StretchesOrKeepsTheAspectOnBlack) {
  QPixmap wide(20, 10);
  wide.fill(Qt::red);
  // No picture, or a target with no width, gives a null result rather than an empty canvas.
  EXPECT_TRUE(widgets::FitPicture(QPixmap(), QSize(10, 10), true).isNull());
  EXPECT_TRUE(widgets::FitPicture(wide, QSize(0, 10), true).isNull());
  // Without the aspect kept, 20 x 10 is squeezed into 10 x 10, so opposite corners are both red.
  const QImage stretched = widgets::FitPicture(wide, QSize(10, 10), false).toImage();
  EXPECT_EQ(stretched.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(stretched.pixelColor(9, 9), QColor(Qt::red));
  // Fitted: 10 x 5 from row 10 / 2 - 5 / 2 = 2 (truncated), black above and below.
  const QImage fitted = widgets::FitPicture(wide, QSize(10, 10), true).toImage();
  struct Case {
    int row;
    QColor colour;
  };
  // The picture covers rows 2 to 6. Rows 1 and 7 are its direct neighbours, so an offset wrong by
  // one fails.
  for (const Case c : {Case{1, Qt::black}, Case{2, Qt::red}, Case{6, Qt::red}, Case{7, Qt::black}}) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(fitted.pixelColor(5, c.row), c.colour);
  }
  // The same sum for columns: turned to 10 x 20, the picture shrinks to 5 x 10 and starts at
  // column 10 / 2 - 5 / 2 = 2.
  const QImage tall = widgets::FitPicture(wide.transformed(QTransform().rotate(90)), QSize(10, 10), true).toImage();
  EXPECT_EQ(tall.pixelColor(1, 5), QColor(Qt::black));
  EXPECT_EQ(tall.pixelColor(2, 5), QColor(Qt::red));
  // At the picture's own size the copy has exactly its pixels.
  EXPECT_EQ(widgets::FitPicture(wide, wide.size(), true).toImage(), wide.toImage());
}

TEST(COffscreenBitmap, StretchesOrCopiesThePicture) {
  const widgets::COffscreenBitmap stretched(158, 60, 8, true);
  EXPECT_EQ(stretched.Image().size(), QSize(60, 8));
  // Column 59 is the last of 60, so its colour shows that the stretched picture reaches the right
  // edge.
  EXPECT_EQ(stretched.Image().toImage().pixelColor(59, 0), QColor(0xC0, 0xC0, 0xC0)) << "covers it all";
  const widgets::COffscreenBitmap copied(158, 400, 30, false);
  EXPECT_EQ(copied.Image().toImage().pixelColor(300, 20).alpha(), 0) << "left clear past the picture";
  // Only the result of drawing is checked and no pixel is read back, so the image needs no fill.
  QImage target(400, 30, QImage::Format_ARGB32);
  QPainter painter(&target);
  EXPECT_TRUE(copied.Draw(painter, 0, 0));
  EXPECT_FALSE(widgets::COffscreenBitmap(9999, 10, 10, true).Draw(painter, 0, 0));
}

TEST(CImageCombo, OneItemPerImageOfTheToolBar) {
  struct Case {
    std::uint16_t toolBar;
    bool loads;
    int items;
  };
  widgets::CImageCombo combo;
  // One combo serves all cases, in this order: 15 items after 8 shows that a load replaces the old
  // ones, and 0 after 15 that a failed load empties the list.
  for (const Case c : {Case{157, true, 8}, Case{158, true, 15}, Case{9999, false, 0}}) {
    SCOPED_TRACE(c.toolBar);
    EXPECT_EQ(combo.LoadImages(c.toolBar) != 0, c.loads);
    // Stops here on a wrong count, as the loop below would read items that aren't there.
    ASSERT_EQ(combo.count(), c.items);
    for (int i = 0; i < c.items; ++i) EXPECT_EQ(combo.itemData(i).toInt(), i);
  }
}

TEST(CImageCombo, TheFieldIsFramedRedWhileFocused) {
  QWidget parent;
  auto* combo = new widgets::CImageCombo(&parent);
  auto* other = new QLineEdit(&parent);
  other->move(0, 40);
  ASSERT_TRUE(combo->LoadImages(157));
  combo->resize(80, 24);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QStyleOptionComboBox option;
  option.initFrom(combo);
  // The field's corner is asked of the style, since its place depends on the style in use.
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  combo->setFocus();
  ASSERT_TRUE(combo->hasFocus());
  EXPECT_EQ(combo->grab().toImage().pixelColor(field.topLeft()), QColor(Qt::red));
  other->setFocus();
  // The same pixel must turn white again, so the frame follows the focus and isn't left behind.
  EXPECT_EQ(combo->grab().toImage().pixelColor(field.topLeft()), QColor(Qt::white));
  // The items draw the same way: white, the image at (1, 1), the selected one framed red.
  QImage item(20, 18, QImage::Format_RGB32);
  QPainter painter(&item);
  widgets::PaintImageItem(painter, item.rect(), combo->Image(2), true);
  // Painting is ended before the pixels are read.
  painter.end();
  EXPECT_EQ(item.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(item.pixelColor(14, 3), QColor(Qt::white)) << "the mask colour is left out";
  int black = 0;
  // Covers the 16 x 16 area where the image sits, inside the frame. The bound of 10 asks only that
  // something was drawn, not for an exact shape.
  for (int y = 1; y < 17; ++y)
    for (int x = 1; x < 17; ++x) black += item.pixelColor(x, y) == QColor(Qt::black);
  EXPECT_GT(black, 10) << "the note is drawn";
}

TEST(CreateUiFont, JapaneseUsersGetTheJapaneseFace) {
  struct Case {
    QLocale locale;
    QString face;
  };
  // A default-built locale is a copy of the current default. That default holds for the whole
  // process, so it is put back at the end for the tests that follow.
  const QLocale before;
  QWidget window;
  for (const Case& c : {Case{QLocale(QLocale::Japanese, QLocale::Japan), widgets::kJapaneseUiFace},
                        Case{QLocale(QLocale::German, QLocale::Germany), widgets::kOtherUiFace}}) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    QFont font;
    widgets::CreateUiFont(font, 8, &window, 700, widgets::kJapaneseUiFace, widgets::kOtherUiFace);
    EXPECT_EQ(font.family(), c.face);
    // Points to pixels, rounded by adding half of 72: at 96 dots per inch, (768 + 36) / 72 gives
    // 11, where plain division would give 10.
    EXPECT_EQ(font.pixelSize(), (8 * window.logicalDpiY() + 36) / 72);
    EXPECT_EQ(font.weight(), QFont::Bold);
  }
  QLocale::setDefault(before);
}

} // namespace
} // namespace app
