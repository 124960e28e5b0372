// The splash window's picture from the skin file and its status line.
#include "app/SplashSkin.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace app {
namespace {

// The result is the skin file's folder joined with the Image value. With two elements the later
// one wins although it is nested deeper, so b.bmp is expected. A missing attribute, a lower-case
// element name, broken XML, an entity as the value and a missing skin file each give an empty
// string.
TEST(SplashSkin, TheLastSplashElementNamesThePictureBesideTheSkin) {
  sys::test::TestFolder folder;
  struct Case {
    const char* xml;
    std::string expected;
  } cases[] = {
      {"<skin><SPLASHSCREEN Image='a.bmp'/><x><SPLASHSCREEN Image='b.bmp'/></x></skin>",
       folder.Path() + "/b.bmp"},
      {"<skin><SPLASHSCREEN/></skin>", ""},
      {"<skin><splashscreen Image='a.bmp'/></skin>", ""},
      {"<skin><SPLASHSCREEN Image='a.bmp'></skin>", ""},  // not well-formed
      {"<!DOCTYPE s [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><s><SPLASHSCREEN Image='&e;'/></s>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const std::string path = folder.Path() + "/skin.xml";
    std::ofstream(path) << c.xml;
    EXPECT_EQ(FindSplashImage(path), c.expected);
  }
  EXPECT_EQ(FindSplashImage(folder.Path() + "/missing.xml"), "");
}

// Eight steps add eight dots and the ninth goes back to none. The tenth puts one dot up again, so
// the SetText that follows has something to clear.
TEST(SplashSkin, AStatusChangeResetsTheDotsAndEightDotsStartAgain) {
  SplashStatusLine line;
  line.SetText("Loading catalog");
  for (int i = 0; i < 8; ++i) line.Step();
  EXPECT_EQ(line.Line(), "Loading catalog........");
  line.Step();
  EXPECT_EQ(line.Line(), "Loading catalog");
  line.Step();
  line.SetText("Initializing");
  EXPECT_EQ(line.Line(), "Initializing");
}

} // namespace
} // namespace app
