// The skin file: element model, value formats and defaults, the folder rule, duplicates.
#include "content/windows/skin/CWMSkin.h"
#include "content/windows/skin/SkinValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace windows {
namespace {

// A skin whose decoder records the paths it was asked for and gives a 2 × 2 picture.
struct RecordingSkin {
  // Declared before the skin, so it exists before the decoder can run. The decoder captures this,
  // so a copied or moved RecordingSkin would still write to the old object.
  std::vector<std::string> asked;
  CWMSkin skin{[this](const std::string& path) {
    asked.push_back(path);
    return std::make_shared<const CWMImage>(2, 2);
  }};
};

// Each text goes through three parsers. For "128,255,0,0" the integer is the first number, 128.
// The rgb value takes the first three numbers with red lowest, giving 0x00FF80. The argb value
// takes alpha first, giving 0x80FF0000. Without any number argb is opaque black, not 0.
TEST(SkinValues, ParseLikeTheCLibrary) {
  struct Case { const char* text; int integer; COLORREF rgb; DWORD argb; };
  const Case cases[] = {
      {"", 0, 0x000000, 0xFF000000u},
      {"255,0,0", 255, 0x0000FF, 0xFF000000u},   // rgb: red in the low byte; argb: blue missing
      {"128,255,0,0", 128, 0x00FF80, 0x80FF0000u},
      {"  -7xyz", -7, 0x0000F9, 0xF9000000u},     // modulo 256 of a negative number
      {"300,256,1", 300, 0x01002C, 0x2C000100u},  // 300 % 256 = 44
      {"12,,5", 12, 0x00000C, 0x0C000000u},       // the list ends at the empty number
      {"abc", 0, 0, 0xFF000000u},
      {"99999999999", 2147483647, 0xFF, 0xFF000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseSkinInteger(c.text), c.integer);
    EXPECT_EQ(ParseSkinRgb(c.text), c.rgb);
    // For the number that overflows, only the integer, held at 2147483647, and the rgb value, its
    // low byte 0xFF, are checked.
    if (std::string(c.text) != "99999999999") {
      EXPECT_EQ(ParseSkinArgb(c.text), c.argb);
    }
  }
}

TEST(SkinValues, FolderIsBeforeTheLastBackslashElseTheLastSlash) {
  struct Case { const char* path; const char* folder; };
  const Case cases[] = {
      {"C:/skins/blue/skin.xml", "C:/skins/blue"},
      {"C:\\skins\\blue\\skin.xml", "C:\\skins\\blue"},
      {"a\\b/c/skin.xml", "a"},  // a backslash wins over later slashes
      {"skin.xml", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SkinFolderOf(c.path), c.folder);
  }
  // The join always puts a backslash, even after a folder written with slashes. NativeSkinPath
  // turns it into a slash.
  EXPECT_EQ(SkinFilePath("C:/skins/blue", "name.bmp"), "C:/skins/blue\\name.bmp");
  EXPECT_EQ(NativeSkinPath("C:/skins/blue\\name.bmp"), "C:/skins/blue/name.bmp");
}

TEST(CWMSkin, ReadsEveryElementTypeNestedAnywhere) {
  RecordingSkin r;
  // The second argument only supplies the folder for the picture paths. The skin itself comes from
  // the text.
  r.skin.LoadText(R"(<skin><!-- comment --><group>
      <BUTTON elementType="exit" upImage="up.bmp" downImage="" />
      <FRAME elementType="mainframe" bkImage="frame.bmp" topborderHeight="20" browserHeight="30"
             menubarHeight="16" menubarHOffset="8" leftborderWidth="5" />
      <PROGRESS elementType="p" bkImage="b.bmp" numImages="4"/>
      <TEXTSTYLE elementType="menutext" fontType="arial" fontSize="9" activeColor="128,255,0,0"/>
      <TEXTSTYLE elementType="bare"/>
      <BACKGROUND elementType="webstatus" Image="w.bmp" TransparentColor="255,0,255"/>
      <COLOR elementType="tabborder" Color="255,0,0"/>
      <button elementType="lowercase is no element"/>
      </group></skin>)", "C:/skins/blue/skin.xml");
  // One BUTTON, FRAME, PROGRESS, BACKGROUND and COLOR each and two TEXTSTYLE make 7. The wrappers
  // skin and group and the lowercase button don't count.
  EXPECT_EQ(r.skin.ElementCount(), 7u);
  const CWMButtonElement* exit = r.skin.FindButton("exit");
  ASSERT_NE(exit, nullptr);
  EXPECT_NE(exit->upImage, nullptr);
  EXPECT_EQ(exit->downImage, nullptr);  // an empty attribute gives no image
  EXPECT_EQ(exit->overImage, nullptr);
  const CWMFrameElement* frame = r.skin.FindFrame("mainframe");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->metrics[kTopBorderHeight], 50);  // top border plus browser height
  EXPECT_EQ(frame->metrics[kMenubarHeight], 16);
  EXPECT_EQ(frame->metrics[kStatusbarHeight], 0);   // missing attribute
  EXPECT_EQ(r.skin.FindFrameImage("mainframe"), frame->bkImage);
  // A progress element keeps its pictures as paths and doesn't decode them, so b.bmp is absent
  // from the list of asked paths below.
  EXPECT_EQ(r.skin.FindProgress("p")->bkImage, "C:/skins/blue\\b.bmp");
  EXPECT_EQ(r.skin.FindProgress("p")->bkAnimation, "C:/skins/blue\\");  // kept even when empty
  EXPECT_EQ(r.skin.FindProgress("p")->numImages, 4);
  const CWMTextStyle* style = r.skin.FindTextStyle("menutext");
  EXPECT_EQ(style->fontType, "arial");
  EXPECT_EQ(style->activeColor, 0x80FF0000u);
  // The missing attribute is read like an empty text, which gives opaque black and not the
  // 0x80000000 of a default-built style.
  EXPECT_EQ(style->inactiveColor, 0xFF000000u);
  const CWMTextStyle* bare = r.skin.FindTextStyle("bare");
  EXPECT_EQ(bare->fontType, "");  // an element takes every field from its attributes
  EXPECT_EQ(bare->fontSize, 0);
  EXPECT_EQ(r.skin.FindBackground("webstatus")->transparentColor, 0xFF00FFu);
  // "255,0,0" shows the byte order, with red lowest. The "255,0,255" above reads the same both
  // ways.
  EXPECT_EQ(r.skin.FindColor("tabborder")->color, 0x0000FFu);
  // The decoder is asked in document order, and not at all for empty or missing attributes.
  EXPECT_EQ(r.asked, (std::vector<std::string>{"C:/skins/blue\\up.bmp", "C:/skins/blue\\frame.bmp",
                                               "C:/skins/blue\\w.bmp"}));
}

// These values belong to a style built without an element. The bare TEXTSTYLE in the test above
// ends up with an empty font name and size 0 instead.
TEST(CWMSkin, DefaultTextStyleIsVerdanaTen) {
  const CWMTextStyle style;
  EXPECT_EQ(style.fontType, "verdana");
  EXPECT_EQ(style.fontSize, 10);
  EXPECT_EQ(style.activeColor, 0xFF000000u);
  EXPECT_EQ(style.inactiveColor, 0x80000000u);
  EXPECT_EQ(style.fontAntiAlias, 0);
}

TEST(CWMSkin, RootElementAndDuplicatesAndTypesSharingANameAndCase) {
  CWMSkin skin;
  // The element is the document's root here, so the search must include the root and not just its
  // descendants.
  skin.LoadText(R"(<BUTTON elementType="exit"/>)", "skin.xml");
  EXPECT_EQ(skin.ButtonCount(), 1u);

  skin.LoadText(R"(<s><FRAME elementType="x" topborderHeight="1"/><FRAME elementType="x" topborderHeight="2"/>
                   <COLOR elementType="x" Color="1,2,3"/><FRAME elementType="X" topborderHeight="3"/></s>)",
                "skin.xml");
  // No browserHeight is given, so nothing is added to the top border and the metric stays 1.
  EXPECT_EQ(skin.FindFrame("x")->metrics[0], 1);  // the first in document order wins
  EXPECT_EQ(skin.FindFrame("X")->metrics[0], 3);  // names compare exactly
  EXPECT_EQ(skin.FindColor("x")->color, RGB(1, 2, 3));
  EXPECT_EQ(skin.FindButton("exit"), nullptr);    // the previous load is gone
}

TEST(CWMSkin, BrokenFilesLeaveTheSkinEmpty) {
  const char* texts[] = {
      "",
      "<skin><BUTTON elementType='exit'>",                       // truncated
      "<!DOCTYPE s [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><s><COLOR elementType='&e;'/></s>",
      "not xml at all",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    CWMSkin skin;
    // A good skin is loaded first, so the checks show that a failed load also clears the elements
    // of the one before.
    skin.LoadText(R"(<BUTTON elementType="exit"/>)", "a.xml");
    skin.LoadText(text, "b/skin.xml");
    // The third text names its COLOR through an external entity. No element may turn up under text
    // taken from that file.
    EXPECT_EQ(skin.FindColor("root:x:0:0:root:/root:/bin/bash"), nullptr);
    EXPECT_EQ(skin.FindButton("exit"), nullptr);
    // The folder follows the path of the failed load, although no elements came of it.
    EXPECT_EQ(skin.Folder(), "b");
  }
  CWMSkin missing;
  missing.Load("/nonexistent/folder/skin.xml");
  EXPECT_EQ(missing.ElementCount(), 0u);
}

TEST(CWMSkin, DeepNestingDoesNotExhaustTheStack) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "<a>";
  text += "<COLOR elementType='deep' Color='1,1,1'/>";
  for (int i = 0; i < 2000; ++i) text += "</a>";
  CWMSkin skin;
  skin.LoadText(text, "s.xml");
  // libxml2 refuses very deep documents by itself; either way nothing breaks.
  EXPECT_LE(skin.ElementCount(), 1u);
}

} // namespace
} // namespace windows
