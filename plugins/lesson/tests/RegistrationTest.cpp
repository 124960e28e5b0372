// The module registers the document as a listed plug-in with its help file, and takes it all
// away again.
#include "platform/com/Guid.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "plugins/lesson/LessonIds.h"

#include <gtest/gtest.h>

namespace lessontest {
namespace {

// The document and its property page have separate class ids, ending their first group in 20 and
// 21. The plug-in list entry and the help entry go by the document's id.
constexpr const char* kDocKey = "CLSID\\{2F197520-D9D4-11D6-BC06-0020ED3988CE}";
constexpr const char* kPageKey = "CLSID\\{2F197521-D9D4-11D6-BC06-0020ED3988CE}";
constexpr const char* kPluginKey =
    "Software\\Corvane\\Zolm\\Plugins\\{2F197520-D9D4-11D6-BC06-0020ED3988CE}";
constexpr const char* kQuickHelps = "SOFTWARE\\Corvane\\Zolm\\QuickHelps";

// Empty options register the module and "-u" unregisters it; the module path follows in quotes.
comtest::CommandResult RegSvr(const std::string& options) {
  return comtest::RunRegSvr(options + " '" + LESSON_MODULE + "'");
}

TEST(ZolmTutorModule, RegistersThePluginAndItsHelpAndUnregisters) {
  // Has to exist before the first command, so that both commands and all the reads below work on
  // the scratch settings.
  registry::testing::TestHome home;
  const auto result = RegSvr("");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The registration ran as a command of its own, so the store is reset before reading to pick up
  // what that command wrote.
  registry::ResetStore();
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocKey, ""), "Keyboard Lesson Plugin");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, std::string(kDocKey) + "\\InprocServer32",
                                 "ThreadingModel"),
            "Both");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kPageKey, ""),
            "Keyboard Lesson Plugin Property Page");
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kPluginKey, "Type"), 18u);
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps,
                                 "{2F197520-D9D4-11D6-BC06-0020ED3988CE}"),
            "zolmtutor.chm");

  const auto removed = RegSvr("-u");
  ASSERT_EQ(removed.exitCode, 0) << removed.output;
  registry::ResetStore();
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kDocKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kPageKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
  // The help entry is one value under a key named for no single plug-in, so the test asks for the
  // value to be gone and not the key, unlike the three keys above.
  EXPECT_FALSE(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps,
                                    "{2F197520-D9D4-11D6-BC06-0020ED3988CE}"));
  EXPECT_NE(RegSvr("-u").exitCode, 0) << "the keys are gone: a second unregistration fails";
}

} // namespace
} // namespace lessontest
