/*
 * Tests named mutexes as names that exist as long as somebody holds a handle, within one process
 * and between two. Each test uses a folder of its own, so names from other runs cannot interfere.
 * MutexHolder plays the other process.
 */
#include "platform/sys/NamedMutex.h"

#include "platform/sys/tests/MutexHolder.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(NamedMutex, NameExistsWhileAnyHandleIsOpen) {
  test::TestFolder folder;
  EXPECT_EQ(NamedMutex::Open("Lesson_Plugin", folder.Path()), nullptr) << "never made";
  // Preset to the opposite of the expected value, so the check proves that Create wrote it.
  bool existed = true;
  auto first = NamedMutex::Create("Lesson_Plugin", &existed, folder.Path());
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(existed);
  auto second = NamedMutex::Create("Lesson_Plugin", &existed, folder.Path());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(existed) << "the first handle holds the name";
  auto opened = NamedMutex::Open("Lesson_Plugin", folder.Path());
  EXPECT_NE(opened, nullptr);
  EXPECT_EQ(NamedMutex::Open("EKB_LocalOFF", folder.Path()), nullptr) << "names are apart";
  // Creating and opening count alike: with these two gone, the second handle alone keeps the name.
  first.reset();
  opened.reset();
  // The handle opened here is a temporary that closes at the end of the statement, so it does not
  // keep the name alive.
  EXPECT_NE(NamedMutex::Open("Lesson_Plugin", folder.Path()), nullptr) << "one handle is left";
  second.reset();
  EXPECT_EQ(NamedMutex::Open("Lesson_Plugin", folder.Path()), nullptr) << "the last one closed";
  auto again = NamedMutex::Create("Lesson_Plugin", &existed, folder.Path());
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(existed);
}

TEST(NamedMutex, AnotherProcessHoldsTheNameUntilItEnds) {
  test::TestFolder folder;
  {
    test::MutexHolder holder("EKB_LocalOFF", folder.Path());
    ASSERT_EQ(holder.Report(), "created");
    EXPECT_NE(NamedMutex::Open("EKB_LocalOFF", folder.Path()), nullptr);
    bool existed = false;
    auto ours = NamedMutex::Create("EKB_LocalOFF", &existed, folder.Path());
    ASSERT_NE(ours, nullptr);
    EXPECT_TRUE(existed);
  }
  // The holder's destructor has waited for the helper to end, and our own handle closed with the
  // block.
  EXPECT_EQ(NamedMutex::Open("EKB_LocalOFF", folder.Path()), nullptr) << "gone with the process";
  auto ours = NamedMutex::Create("EKB_LocalOFF", nullptr, folder.Path());
  ASSERT_NE(ours, nullptr);
  test::MutexHolder holder("EKB_LocalOFF", folder.Path());
  EXPECT_EQ(holder.Report(), "existed") << "the other process sees ours";
}

TEST(NamedMutex, RefusesNamesThatAreNoPlainFileName) {
  test::TestFolder folder;
  // Path separators and dot names would lead out of the folder or name the folder itself.
  for (const char* name : {"", ".", "..", "a/b", "../escape"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(NamedMutex::Create(name, nullptr, folder.Path()), nullptr);
  }
  // The longest name accepted has 200 characters.
  EXPECT_EQ(NamedMutex::Create(std::string(201, 'x'), nullptr, folder.Path()), nullptr);
  EXPECT_NE(NamedMutex::Create(std::string(200, 'x'), nullptr, folder.Path()), nullptr);
}

} // namespace
} // namespace sys
