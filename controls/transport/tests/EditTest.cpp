// The picture text field: alignment and scrolling while typing, the caret in both modes,
// selection at the text's end, double-byte characters and clicks beside the text.
#include "TestApp.h"

#include "controls/transport/CInplaceEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace transport {
namespace {

// Members are destroyed in reverse order, so the edit goes before the font whose address it was
// given and before the host. A child still in place when its Qt parent dies is deleted by that
// parent, which must not happen to a plain member.
struct EditFixture {
  explicit EditFixture(DWORD style, int width = 100) {
    host.resize(200, 40);
    font.setPixelSize(12);
    EXPECT_TRUE(edit.Create(style, QRect(0, 0, width, 20), &host, 5, &font, nullptr));
    host.show();
  }
  // Measures with the fixture's own font, so the expected positions follow whatever font the
  // machine supplies instead of fixed numbers.
  int Width(const char* text) const { return QFontMetrics(font).horizontalAdvance(QString::fromLatin1(text)); }
  // The x just behind the last character, in the field's coordinates; TextOrigin turns negative
  // once the text has scrolled left.
  int TextEnd() const { return edit.TextOrigin() + Width(edit.Text().c_str()); }
  QWidget host;
  QFont font;
  CPictureEdit edit;
};

TEST(CPictureEdit, AlignedTextStaysInPlaceWhileTyping) {
  struct Case {
    DWORD style;
    const char* what;
  };
  for (const Case& c : {Case{ES_RIGHT, "right"}, Case{ES_CENTER, "centred"}, Case{0, "left"}}) {
    SCOPED_TRACE(c.what);
    EditFixture f(c.style);
    // The origin is checked after each character, because a text that jumps while typing could
    // still end up in the right place.
    for (const char* typed : {"1", "2", "3"}) {
      QTest::keyClicks(&f.edit, QString::fromLatin1(typed));
      const int w = f.Width(f.edit.Text().c_str());
      // The field is 100 wide. A text of 21 pixels starts at 79 when right-aligned, at (100 - 21)
      // / 2 = 39 when centred, as integer division drops the half, and at 0 otherwise.
      const int expected = c.style == ES_RIGHT ? 100 - w : c.style == ES_CENTER ? (100 - w) / 2 : 0;
      EXPECT_EQ(f.edit.TextOrigin(), expected) << "after " << f.edit.Text();
    }
    EXPECT_EQ(f.edit.Text(), "123");
  }
  EditFixture centred(ES_CENTER, 20);
  QTest::keyClicks(&centred.edit, QStringLiteral("1234567890"));
  EXPECT_EQ(centred.TextEnd(), 20) << "a centred text that no longer fits ends at the edge";
}

TEST(CPictureEdit, TypingPastTheEdgeKeepsTheCaretThereAndHomeScrollsBackInStepsOfA) {
  EditFixture f(0, 40);
  QTest::keyClicks(&f.edit, QStringLiteral("abcdefghijklmnop"));
  // Guards the rest of the test: with a font so narrow that the letters fit into 40 pixels nothing
  // would scroll, and the checks below would say nothing.
  ASSERT_GT(f.Width("abcdefghijklmnop"), 40);
  EXPECT_EQ(f.TextEnd(), 40) << "the caret lands on the right edge";
  // The bar is 2 pixels wide and has to stay inside the field, so at the right edge it starts at
  // 38 and not at 40.
  EXPECT_EQ(f.edit.CaretRect().x(), 40 - 2);
  const int a = f.Width("a");
  int origin = f.edit.TextOrigin();
  // Sixteen letters were typed, so sixteen steps bring the caret back to the start of the text.
  for (int i = 0; i < 16; ++i) {
    QTest::keyClick(&f.edit, Qt::Key_Left);
    const int moved = f.edit.TextOrigin() - origin;
    // Scrolling back goes in whole widths of "a", but the last step is cut off at 0. With a width
    // of 7 and an origin of -10, the steps are 7 and then 3, and only the last condition admits
    // the 3.
    EXPECT_TRUE(moved == 0 || moved % a == 0 || f.edit.TextOrigin() == 0) << moved;
    EXPECT_GE(f.edit.CaretRect().x(), 0) << "the caret stays visible";
    origin = f.edit.TextOrigin();
  }
  // End scrolls the text away from 0 again, so that Home has something to undo.
  QTest::keyClick(&f.edit, Qt::Key_End);
  QTest::keyClick(&f.edit, Qt::Key_Home);
  EXPECT_EQ(f.edit.TextOrigin(), 0);
}

TEST(CPictureEdit, InsertSwitchesTheCaretBetweenABarAndTheWidthOfA) {
  EditFixture f(0);
  f.edit.SetText("12");
  EXPECT_EQ(f.edit.CaretRect().width(), 2);
  QTest::keyClick(&f.edit, Qt::Key_Insert);
  EXPECT_FALSE(f.edit.InsertMode());
  EXPECT_EQ(f.edit.CaretRect().width(), f.Width("a"));
  // With the caret on the "1", overwriting gives "92"; insert mode would have given "912".
  QTest::keyClick(&f.edit, Qt::Key_Home);
  QTest::keyClicks(&f.edit, QStringLiteral("9"));
  EXPECT_EQ(f.edit.Text(), "92") << "overwrite replaces the character under the caret";
}

TEST(CPictureEdit, ShiftRightAtTheEndSelectsOnePastAndDeleteStopsAtTheEnd) {
  EditFixture f(0);
  f.edit.SetText("abc");
  QTest::keyClick(&f.edit, Qt::Key_Home);
  QTest::keyClick(&f.edit, Qt::Key_Right);
  // The caret starts at 1. Two presses take it to the end of the text at 3; the third leaves it
  // there and moves only the selection's end, to 4.
  for (int i = 0; i < 3; ++i) QTest::keyClick(&f.edit, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(f.edit.Caret(), 3u);
  EXPECT_EQ(f.edit.SelectionAnchor(), 1u);
  EXPECT_EQ(f.edit.SelectionEnd(), 4u) << "one past the text";
  f.edit.grab();  // paints the band with the end clamped
  // The selection runs from 1 to 4, but only "bc" exists there, so the deletion has to stop at the
  // text's length.
  QTest::keyClick(&f.edit, Qt::Key_Delete);
  EXPECT_EQ(f.edit.Text(), "a");
  EXPECT_EQ(f.edit.Caret(), 1u);
  QTest::keyClick(&f.edit, Qt::Key_Backspace);
  // The first Backspace takes the "a"; this one meets an empty text and must leave it empty.
  QTest::keyClick(&f.edit, Qt::Key_Backspace);
  EXPECT_EQ(f.edit.Text(), "");
}

TEST(CPictureEdit, DoubleByteCharactersAreNeverEntered) {
  const char* saved = std::getenv("ZOLM_CODEPAGE");
  setenv("ZOLM_CODEPAGE", "CP932", 1);
  EditFixture f(0);
  QTest::keyClicks(&f.edit, QStringLiteral("1"));
  // The event is built by hand with key 0, so only its text carries the character.
  QKeyEvent doubleByte(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xE6\x97\xA5"));
  QApplication::sendEvent(&f.edit, &doubleByte);
  // A digit typed afterwards shows that the refused character neither blocks the field nor leaves
  // a part of itself behind.
  QTest::keyClicks(&f.edit, QStringLiteral("2"));
  EXPECT_EQ(f.edit.Text(), "12");
  if (saved) setenv("ZOLM_CODEPAGE", saved, 1); else unsetenv("ZOLM_CODEPAGE");
}

TEST(CPictureEdit, ClickBelowTheTextKeepsTheCaretButBesideItMovesIt) {
  EditFixture f(0);
  // At 8 pixels the text is lower than the 20 pixel field, which leaves room below it at y 19.
  f.font.setPixelSize(8);
  f.edit.setFixedHeight(20);
  f.edit.SetText("1234");
  QTest::keyClick(&f.edit, Qt::Key_Home);
  QTest::keyClick(&f.edit, Qt::Key_Right);
  UINT index = 99;
  EXPECT_FALSE(f.edit.HitTest(QPoint(f.Width("12"), 19), &index));
  // By its x alone this click would put the caret at 2, so a caret still at 1 shows that it was
  // ignored.
  QTest::mouseClick(&f.edit, Qt::LeftButton, Qt::NoModifier, QPoint(f.Width("12"), 19));
  EXPECT_EQ(f.edit.Caret(), 1u);
  // The same height as before, but beyond the last digit: here the click counts.
  QTest::mouseClick(&f.edit, Qt::LeftButton, Qt::NoModifier, QPoint(90, 19));
  EXPECT_EQ(f.edit.Caret(), 4u) << "right of the text: its end";
  // One pixel into the second digit, at a height where there is text. The caret comes from 4, so
  // the 1 is this click's doing.
  QTest::mouseClick(&f.edit, Qt::LeftButton, Qt::NoModifier, QPoint(f.Width("1") + 1, 2));
  EXPECT_EQ(f.edit.Caret(), 1u);
}

TEST(CInplaceEdit, EndKeysAreRememberedAndEnterReportsOk) {
  EditFixture f(0);
  CInplaceEdit editor;
  ASSERT_TRUE(editor.Create(ES_RIGHT, QRect(0, 20, 100, 20), &f.host, 1019, nullptr, &f.font));
  std::vector<UINT> codes;
  editor.SetNotify([&](UINT, UINT code) { codes.push_back(code); });
  // Escape is the answer before any key has ended the editing.
  EXPECT_EQ(editor.EndKey(), VK_ESCAPE);
  QTest::keyClick(&editor, Qt::Key_Up);
  EXPECT_EQ(editor.EndKey(), VK_UP);
  QTest::keyClick(&editor, Qt::Key_Return);
  EXPECT_EQ(editor.EndKey(), VK_RETURN);
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_EQ(editor.EndKey(), VK_ESCAPE);
  // Up was remembered as the end key but reported nothing, so the list holds only the codes of
  // Return and Escape.
  EXPECT_EQ(codes, (std::vector<UINT>{IDOK, IDCANCEL}));
}

} // namespace
} // namespace transport
