// Values and sections under HKEY_LOCAL_MACHINE "Software\Corvane\Zolm", and the developer
// switches.
#include "shared/settings/Settings.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

/// The text of a BSTR that the test frees; "<null>" for null.
std::wstring Take(BSTR text) {
  // The length comes from SysStringLen, so the copy doesn't stop at an embedded zero. The "<null>"
  // marker lets a test tell a null BSTR from an empty one.
  std::wstring copy = text ? std::wstring(text, SysStringLen(text)) : L"<null>";
  SysFreeString(text);
  return copy;
}

TEST(Settings, ReadsWhatWasWrittenAndFallsBackToTheDefault) {
  registry::testing::TestHome home;
  struct Case {
    const wchar_t* section;
    const wchar_t* name;
    const wchar_t* stored; ///< null: nothing written
    const wchar_t* expected;
    const char* what;
  } cases[] = {
      {nullptr, L"Top", L"value", L"value", "null section: the main key"},
      {L"", L"Top2", L"main", L"main", "empty section: the main key"},
      {L"Installation", L"Skin", L"Blue.skn", L"Blue.skn", "a named section"},
      {L"Installation", L"Menu", L"", L"", "an empty value is not the default"},
      {L"Installation", L"Missing", nullptr, L"fallback", "a missing value"},
      {L"NoSuchSection", L"Any", nullptr, L"fallback", "a missing key"},
      {L"Pathpane", L"Grouping", L"Größe ♪", L"Größe ♪", "text beyond ASCII"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored) {
      WriteSetting(c.section, c.name, c.stored);
    }
    // All cases pass the same default, so "fallback" can only appear where nothing was stored; the
    // empty "Menu" value must come back empty.
    EXPECT_EQ(Take(ReadSetting(c.section, c.name, L"fallback")), c.expected);
  }
  // Reading through the registry layer with the full key shows where the values landed: a null
  // section writes to the main key itself, a named one to a subkey.
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm", "Top"), "value");
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Installation",
                                 "Skin"),
            "Blue.skn");
  // A null default stays null, so a caller can detect a missing value.
  EXPECT_EQ(Take(ReadSetting(L"Installation", L"Missing", nullptr)), L"<null>");

  // The values reach the machine's .reg file and come back from it in a fresh store.
  EXPECT_NE(home.Read("machine.reg").find("\"Skin\"=\"Blue.skn\""), std::string::npos);
  // After the reset the value has to come from the file, not from the store's memory.
  registry::ResetStore();
  EXPECT_EQ(Take(ReadSetting(L"Installation", L"Skin", L"")), L"Blue.skn");
}

TEST(Settings, ReadsAHandWrittenRegFile) {
  registry::testing::TestHome home;
  // The file is written as raw text before the first read, so these values never pass through
  // WriteSetting.
  home.Write("machine.reg",
             "Windows Registry Editor Version 5.00\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Corvane\\Zolm\\QuickHelps]\r\n"
             "\"{11111111-2222-3333-4444-555555555555}\"=\"intro.html\"\r\n"
             "\"{66666666-2222-3333-4444-555555555555}\"=\"chords.html\"\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Corvane\\Zolm\\DevOptions]\r\n"
             "\"EnableHTMLViewContextMenu\"=\"enabled\"\r\n\r\n");
  // The names come back in the order in which the file lists them.
  EXPECT_EQ(Take(GetSettingValueName(L"QuickHelps", 0)), L"{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(Take(GetSettingValueName(L"QuickHelps", 1)), L"{66666666-2222-3333-4444-555555555555}");
  EXPECT_EQ(Take(GetSettingValueName(L"QuickHelps", 2)), L"") << "past the end";
  // A negative index and a missing section both give an empty string, just like an index past the
  // end.
  EXPECT_EQ(Take(GetSettingValueName(L"QuickHelps", -1)), L"");
  EXPECT_EQ(Take(GetSettingValueName(L"NoSuchSection", 0)), L"");
  EXPECT_EQ(Take(ReadSetting(L"QuickHelps", L"{66666666-2222-3333-4444-555555555555}", L"")),
            L"chords.html");
  EXPECT_TRUE(IsHTMLViewContextMenuEnabled());
}

TEST(Settings, DeveloperSwitchesNeedExactlyEnabled) {
  registry::testing::TestHome home;
  struct Case {
    const wchar_t* value; ///< null: no value
    bool on;
  } cases[] = {
      {L"enabled", true}, {L"enabled ", false}, {L"Enabled", false},
      {L"1", false},      {L"", false},         {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? testing::PrintToString(std::wstring(c.value)) : "no value");
    // Without this, the last case, which writes nothing, would still see the value of the round
    // before.
    registry::DeleteTree(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\DevOptions");
    if (c.value) {
      // All three switches get the same text, so each is checked against every case.
      WriteSetting(L"DevOptions", L"EnableHTMLViewContextMenu", c.value);
      WriteSetting(L"DevOptions", L"ShowPackageGUIDInLibraryViewDetails", c.value);
      WriteSetting(L"DevOptions", L"DumpTransformedOutput", c.value);
    }
    EXPECT_EQ(IsHTMLViewContextMenuEnabled(), c.on);
    EXPECT_EQ(IsPackageGUIDShownInDetails(), c.on);
    EXPECT_EQ(IsTransformedOutputDumped(), c.on);
  }
  WriteSetting(L"DevOptions", L"Custom", L"yes");
  // The expected text is the caller's choice, so a switch can use a word other than "enabled",
  // again with exact case.
  EXPECT_TRUE(IsDevOptionSet(L"Custom", L"yes"));
  EXPECT_FALSE(IsDevOptionSet(L"Custom", L"YES"));
}

} // namespace
} // namespace settings
