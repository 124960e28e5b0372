// The layout strings, the skin built from them and the module's pictures, what the text
// displays show, and the fretboard drawing.
#include "plugins/chordform/ChordFormState.h"
#include "plugins/chordform/ui/ChordDisplays.h"
#include "plugins/chordform/ui/ChordFormSkin.h"
#include "plugins/chordform/ui/LayoutStrings.h"
#include "plugins/chordform/ui/tests/UiTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace chordform {
namespace {

using chordformtest::ModuleResources;

// The parsers return an optional, so comparing with a plain value checks both that the string was
// accepted and what it held.
TEST(LayoutStrings, ReadEachRuleAndRefuseShortOrBrokenStrings) {
  EXPECT_EQ(ParsePoint("177,5"), (LayoutPoint{177, 5}));
  EXPECT_EQ(ParsePoint("-1,1"), (LayoutPoint{-1, 1}));
  EXPECT_EQ(ParseColour("204,153,51"), (LayoutColour{204, 153, 51}));
  // Out-of-range values wrap rather than being refused or clamped: 260 is 256 + 4 and keeps 4, and
  // -1 becomes 255.
  EXPECT_EQ(ParseColour("260,-1,51"), (LayoutColour{4, 255, 51})) << "each value as its low byte";
  EXPECT_EQ(ParseFont("Arial,-12,700,0"), (LayoutFont{"Arial", -12, 700, 0}));
  EXPECT_EQ(ParseNumbers("250,125,64"), (std::vector<int>{250, 125, 64}));
  // The second argument is the number of points wanted: twelve numbers make the six pairs, one for
  // each string of the fretboard. The last row of the table below passes ten numbers for the same
  // six and must fail.
  const auto strings = ParsePoints("0,0,-25,0,-50,0,-76,0,-105,0,-134,0", 6);
  ASSERT_TRUE(strings);
  EXPECT_EQ(strings->back(), (LayoutPoint{-134, 0}));

  struct Case {
    const char* what;
    bool parsed;
  };
  // The parsers run while this table is built, and a row keeps just the success flag. The loop
  // therefore needs the description to say which string was wrongly accepted.
  const Case broken[] = {
      {"point without a comma", ParsePoint("177").has_value()},
      {"point with an empty value", ParsePoint("177,").has_value()},
      {"point with a letter", ParsePoint("17x,5").has_value()},
      {"point with a space", ParsePoint("177, 5").has_value()},
      {"colour of two values", ParseColour("204,153").has_value()},
      {"font without a weight", ParseFont("Arial,-12").has_value()},
      {"font without a face", ParseFont(",-12,700,0").has_value()},
      {"empty list", ParseNumbers("").has_value()},
      {"five of six string offsets", ParsePoints("0,0,-25,0,-50,0,-76,0,-105,0", 6).has_value()},
  };
  for (const Case& c : broken) EXPECT_FALSE(c.parsed) << c.what;
}

// The first acquire builds the skin and the second just raises the count, so two releases are
// needed before it goes. The module's resources have to be in place before the first acquire,
// because that is when the strings and pictures are read.
TEST(ChordFormSkin, IsSharedByReferenceAndBuiltFromTheModulesStringsAndPictures) {
  ModuleResources resources;
  ASSERT_EQ(SkinCount(), 0);
  ASSERT_TRUE(AcquireSkin());
  ASSERT_TRUE(AcquireSkin());
  EXPECT_EQ(SkinCount(), 2);
  // Kept to compare addresses after the first release. Once the second release has run, this
  // pointer must not be followed.
  const ChordFormSkin* skin = Skin();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->background.size(), QSize(504, 265));
  EXPECT_FALSE(skin->background.hasAlphaChannel()) << "the window picture is opaque";
  EXPECT_EQ(skin->upArrow[0].GetWidth(), 17);
  EXPECT_EQ(skin->switchPictures[3].GetHeight(), 20);
  EXPECT_EQ(skin->board.nut.size(), QSize(157, 40));
  EXPECT_EQ(skin->board.capoBar.size(), QSize(161, 22));
  EXPECT_EQ(skin->board.notPlayedMark.GetWidth(), 15);
  EXPECT_EQ(skin->backgroundColour, QColor(221, 228, 240));
  EXPECT_EQ(skin->board.dotColour, QColor(204, 153, 51));
  EXPECT_EQ(skin->intervalsMs.size(), 13u);
  EXPECT_EQ(skin->intervalsMs.back(), 64);
  EXPECT_EQ(skin->fieldFont.pixelSize(), 12);
  EXPECT_EQ(skin->fieldFont.weight(), QFont::Bold);
  // Strings and rows count from 0, so this is the sixth string on the fourth row. The dot origin
  // 146,58 plus the string offset -134 and the row offset 95 gives 12,153.
  EXPECT_EQ(skin->board.DotCentre(5, 3), QPoint(146 - 134, 58 + 95));
  ReleaseSkin();
  EXPECT_EQ(Skin(), skin) << "one reference left";
  ReleaseSkin();
  EXPECT_EQ(SkinCount(), 0);
  EXPECT_EQ(Skin(), nullptr);
}

TEST(ChordFormSkin, AMissingStringOrPictureLeavesNoSkin) {
  // "FretchartNoDotOrigin" lacks layout string 19, "FretchartNoMark" picture 95, and
  // "FretchartNone" has no bundle at all.
  for (const char* module : {"FretchartNoDotOrigin", "FretchartNoMark", "FretchartNone"}) {
    SCOPED_TRACE(module);
    ModuleResources resources(module);
    // A failed acquire must leave the count at 0, so no release is paired with it and the next
    // module starts from a clean state.
    EXPECT_FALSE(AcquireSkin());
    EXPECT_EQ(SkinCount(), 0);
    EXPECT_EQ(Skin(), nullptr);
  }
}

// The order of the members matters: the resources come first, then the reference that keeps a skin
// alive, then the dereference of Skin(), which is null while nobody holds a reference. Destruction
// runs the other way, so the skin is let go while its resources still exist.
class SkinTest : public ::testing::Test {
 protected:
  ModuleResources resources;
  chordformtest::SkinReference skinReference;
  const ChordFormSkin& skin = *Skin();
};

TEST_F(SkinTest, TextDisplaysShowTheStatesValuesInTheirColours) {
  ChordFormState state;
  state.active = true;
  state.capo = 3;
  state.Now().shownChord.type = 0;
  // The base fret counts from 0 at the nut, so 4 is displayed as fret 5, padded to two characters
  // like the capo numbers.
  state.Now().grid.baseFret = 4;
  struct Case {
    const char* what;
    Display display;
    int transposition;
    bool high;
    int capo;
    QString text;
    QColor colour;
  };
  const Case cases[] = {
      {"key without transposition", Display::KeyField, 0, false, 3, "", skin.fieldColourC},
      {"key transposed", Display::KeyField, 2, false, 3, "", skin.fieldColourA},
      {"capo 3", Display::CapoField, 0, false, 3, " 3", skin.fieldColourA},
      {"capo 11", Display::CapoField, 0, false, 11, "11", skin.fieldColourA},
      {"capo in high position", Display::CapoField, 0, true, 0, " 0", skin.fieldColourB},
      {"play key in high position", Display::PlayField, 0, true, 0, "", skin.fieldColourB},
      {"fret number", Display::NowFret, 0, false, 3, " 5", skin.fretColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One state serves all rows, so each row sets all three fields and nothing carries over from
    // the row before. The chord, the base fret and the active flag stay as set above.
    state.transposition = c.transposition;
    state.high = c.high;
    state.capo = c.capo;
    const std::optional<DisplayLook> look = LookOf(c.display, state, true, skin);
    ASSERT_TRUE(look);
    // Rows without a text check the colour alone.
    if (!c.text.isEmpty()) {
      EXPECT_EQ(look->text, c.text);
    }
    EXPECT_EQ(look->colour, c.colour);
  }
  EXPECT_FALSE(LookOf(Display::KeyField, state, false, skin)) << "no key without the player";
  EXPECT_FALSE(LookOf(Display::NextFret, state, true, skin)) << "next holds no chord";
  // Type 34 is the N.C. chord. The base fret is still 4, so it is the type that hides the fret
  // number.
  state.Now().shownChord.type = 34;
  EXPECT_FALSE(LookOf(Display::ChordName, state, true, skin)) << "N.C. has no name";
  EXPECT_FALSE(LookOf(Display::NowFret, state, true, skin)) << "nor a fret number";
  state.active = false;
  EXPECT_FALSE(LookOf(Display::CapoField, state, true, skin));
}

// A loud colour for the background: a pixel that still has it after drawing was not painted by the
// board. The checks rely on the skin's pictures and dots not using it at the sampled points.
const QColor kUnder(255, 0, 255);

/// The board of `slot` drawn over a plain colour.
QImage Board(const ChordSlot& slot, int capo, const BoardStyle& style) {
  // As wide as the capo bar picture, 161 pixels, and deep enough for the lowest row of dots, whose
  // centres lie at 58 + 95 = 153.
  QImage image(161, 166, QImage::Format_RGB32);
  image.fill(kUnder);
  QPainter painter(&image);
  DrawBoard(painter, slot, capo, style);
  return image;
}

/// A chord slot with a diagram: every string open unless changed.
ChordSlot Slot(int type, int baseFret) {
  ChordSlot slot;
  slot.shownChord.type = type;
  slot.grid.baseFret = baseFret;
  for (GridString& string : slot.grid.strings) string.state = kStringOpen;
  return slot;
}

// Two sample points tell three outcomes apart: nut, capo bar or nothing. The first lies where just
// the nut can paint, the second where either picture can.
TEST_F(SkinTest, TheTopPictureFollowsTheBaseFretAndTheCapo) {
  const BoardStyle& style = skin.board;
  const QPoint inNutOnly = style.nutOffset + QPoint(20, 6);   // above the capo bar
  const QPoint inCapoBar = style.capoOffset + QPoint(20, 10);
  struct Case {
    const char* what;
    int baseFret;
    int capo;
    int type;
    QColor nutArea, capoArea;
  };
  // The expected colours come from the pictures themselves, so a redrawn picture needs no new
  // numbers here. Subtracting a picture's offset turns a board position into a position inside
  // that picture.
  const QColor nut = style.nut.pixelColor(inNutOnly - style.nutOffset);
  const QColor nutAtCapo = style.nut.pixelColor(inCapoBar - style.nutOffset);
  const QColor capo = style.capoBar.pixelColor(inCapoBar - style.capoOffset);
  // The nut shows for base fret 0 without capo, the capo bar when the base fret equals the capo,
  // and neither when the form lies higher up the neck. The last two rows share base fret 4 and
  // differ in type: N.C. brings the nut back whatever the base fret.
  const Case cases[] = {
      {"open form without capo", 0, 0, 0, nut, nutAtCapo},
      {"open form with capo 2", 2, 2, 0, kUnder, capo},
      {"barre at fret 5", 4, 0, 0, kUnder, kUnder},
      {"N.C.", 4, 0, 34, nut, nutAtCapo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = Board(Slot(c.type, c.baseFret), c.capo, style);
    EXPECT_EQ(image.pixelColor(inNutOnly), c.nutArea);
    EXPECT_EQ(image.pixelColor(inCapoBar), c.capoArea);
  }
}

TEST_F(SkinTest, MarksDotsAndBarresSitWhereTheGridHasThem) {
  const BoardStyle& style = skin.board;
  // Base fret 4 without a capo keeps the nut and the capo bar away, so the place of a mark shows
  // bare background when no mark is drawn.
  ChordSlot slot = Slot(0, 4);
  slot.grid.strings[5].state = kStringNotPlayed;
  // A barre of the index on row 0 from string 1 to string 5, a dot of finger 3 on string 3,
  // row 2.
  for (int i = 0; i < 5; ++i) slot.grid.strings[i].state = kStringFretted;
  // A cell holds 0 for no finger and otherwise the finger number plus one: the index finger on
  // string 5 is 2 and finger 3 is 4. The barre's far end on string 1 has a value of its own.
  slot.grid.strings[0].rows[0] = kBarreEnd;
  slot.grid.strings[4].rows[0] = 2;
  slot.grid.strings[2].rows[2] = 4;
  QImage image = Board(slot, 0, style);

  const QImage& mark = style.notPlayedMark.Image();
  const QPoint markCentre = style.markOrigin + style.stringOffsets[5];
  // The mark is centred on its string: its middle pixel must land on the mark origin plus the
  // string's offset.
  EXPECT_EQ(image.pixelColor(markCentre), mark.pixelColor(mark.width() / 2, mark.height() / 2));
  EXPECT_EQ(image.pixelColor(style.markOrigin + style.stringOffsets[0]), kUnder) << "played";

  const QPoint dot = style.DotCentre(2, 2);
  // The samples stay off the centre itself. Seven pixels left and eight up are still inside the
  // dot, twelve left is outside it.
  EXPECT_EQ(image.pixelColor(dot + QPoint(-7, 0)), style.dotColour);
  EXPECT_EQ(image.pixelColor(dot + QPoint(0, -8)), style.dotColour);
  EXPECT_EQ(image.pixelColor(dot + QPoint(-12, 0)), kUnder);
  EXPECT_EQ(image.pixelColor(style.DotCentre(2, 1)), kUnder);

  // The barre runs from 10 pixels left of string 5 to 10 right of string 1, 20 high.
  const QPoint left = style.DotCentre(4, 0), right = style.DotCentre(0, 0);
  for (int x : {left.x() - 8, left.x() + 20, right.x() - 20, right.x() + 8})  // the label sits between
    EXPECT_EQ(image.pixelColor(x, left.y()), style.dotColour) << x;
  // Thirteen pixels out is past the ten by which the barre overhangs its end strings.
  EXPECT_EQ(image.pixelColor(left.x() - 13, left.y()), kUnder);
  EXPECT_EQ(image.pixelColor(right.x() + 13, left.y()), kUnder);
  // Half of the 20 pixel height is 10, so 8 above the centre line is inside the barre and 13 is
  // outside.
  EXPECT_EQ(image.pixelColor(left.x() + 12, left.y() - 8), style.dotColour);
  EXPECT_EQ(image.pixelColor(left.x() + 12, left.y() - 13), kUnder);
  EXPECT_EQ(image.pixelColor(style.DotCentre(5, 0)), kUnder) << "string 6 is not under it";

  // Just the type changes, and the grid keeps its barre, dot and not-played string. The board must
  // therefore decide by the type before it looks at the grid, and the nut now covers the place
  // where the mark was.
  slot.shownChord.type = 34;
  image = Board(slot, 0, style);
  EXPECT_EQ(image.pixelColor(dot + QPoint(-7, 0)), kUnder) << "N.C. draws no dots";
  EXPECT_EQ(image.pixelColor(markCentre), style.nut.pixelColor(markCentre - style.nutOffset));
}

} // namespace
} // namespace chordform
