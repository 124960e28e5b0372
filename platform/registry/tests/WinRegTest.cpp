/*
 * Calls the Windows-style registry functions directly and checks their status codes, sizes and
 * handle rules. Handles come from Create or RegCreateKeyEx and go back through RegCloseKey, while
 * the typed helpers serve to look at the outcome independently of a handle. The tests cover size
 * queries and short buffers, enumeration by index, access rights and stale handles, the limit on
 * depth, and deletion.
 */
#include "platform/registry/WinReg.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace registry {
namespace {

using testing::TestHome;

// Creates the key or opens an existing one, along with any missing parents. The caller owns the
// handle and must close it. It uses EXPECT because ASSERT does not compile in a function that
// returns a value.
HKEY Create(HKEY parent, const char* path, REGSAM access = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                           &key, nullptr),
            ERROR_SUCCESS);
  return key;
}

// The size includes the terminating zero, so "abc" is stored as 4 bytes. The size checks in the
// tests rely on this.
LONG SetString(HKEY key, const char* name, const char* text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(std::strlen(text) + 1));
}

TEST(WinReg, QueryValueFollowsTheSizeRules) {
  TestHome home;
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Corvane\\Zolm\\Core");
  ASSERT_EQ(SetString(key, "Name", "abc"), ERROR_SUCCESS);

  DWORD type = 0;
  DWORD size = 0;
  // A size query counts the terminating zero.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 4u);

  char small[3] = {'x', 'x', 'x'};
  size = sizeof small;
  // The buffer is one byte short of the 4 needed. The call fails, but still sets the size to 4 so
  // that the caller can allocate and try again.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);

  char exact[4] = {};
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueEx(key, "NAME", nullptr, nullptr, reinterpret_cast<BYTE*>(exact), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(exact, "abc");

  // A data buffer without a size is refused, since the call could not know how much it may write.
  EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(exact),
                            nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  // A null name means the key's default value, which is a value like any other and is missing
  // until it is set.
  EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND)
      << "no default value was set";
  RegCloseKey(key);
}

TEST(WinReg, EnumerationReportsNamesAndBufferFaults) {
  TestHome home;
  HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\T");
  for (const char* name : {"beta", "Alpha", "gamma"}) {
    RegCloseKey(Create(key, name));
  }
  ASSERT_EQ(SetString(key, "z", "1"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(key, "a", "22"), ERROR_SUCCESS);

  std::string keys;
  char name[16];
  DWORD cch = sizeof name;
  // The count goes in as the buffer's size and comes out as the name's length without the zero,
  // for example 16 in and 5 out for "Alpha". The loop step must restore it, or a longer name later
  // on would not fit.
  for (DWORD i = 0; RegEnumKeyEx(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) ==
                    ERROR_SUCCESS;
       ++i, cch = sizeof name) {
    EXPECT_EQ(cch, std::strlen(name));
    keys += std::string(name) + ",";
  }
  EXPECT_EQ(keys, "Alpha,beta,gamma,") << "subkeys sorted ignoring case";

  cch = 5;  // "Alpha" needs 6 with its zero
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  cch = sizeof name;
  // The three subkeys have the indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(RegEnumKeyEx(key, 3, name, &cch, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);

  DWORD type = 0;
  BYTE data[8];
  DWORD size = 1;
  cch = sizeof name;
  // Index 1 is "a", whose data "22" takes 3 bytes with its zero. The name fits but the one-byte
  // data buffer does not, and the size needed is reported.
  EXPECT_EQ(RegEnumValue(key, 1, name, &cch, nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 3u);
  size = sizeof data;
  cch = sizeof name;
  ASSERT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_STREQ(name, "z") << "values in creation order";
  EXPECT_EQ(RegEnumValue(key, 2, name, &cch, nullptr, &type, data, &size), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST(WinReg, HandlesAndAccessAreChecked) {
  TestHome home;
  HKEY writable = Create(HKEY_CURRENT_USER, "Software\\A");
  DWORD disposition = 0;
  HKEY again = nullptr;
  // The create call opens the existing key despite the different case, and the disposition tells
  // the caller which of the two happened.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\a", 0, nullptr, 0, KEY_READ, nullptr,
                           &again, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(SetString(again, "x", "1"), ERROR_ACCESS_DENIED) << "opened for reading only";
  EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
  // A closed handle is recognised as invalid, whereas closing a predefined root, as below,
  // succeeds.
  EXPECT_EQ(RegCloseKey(again), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

  HKEY opened = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &opened),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(opened, nullptr);
  // The literal holds two backslashes in a row, which makes an empty path component.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\\\A", 0, KEY_READ, &opened),
            ERROR_INVALID_PARAMETER);
  // A line break is refused in a value's name, although string data may contain one.
  EXPECT_EQ(SetString(writable, "two\nlines", "1"), ERROR_INVALID_PARAMETER);

  // Keys deeper than 512 levels are refused, through one path or a handle and a path.
  std::string deep = "k";
  // Together with the first "k" this makes 510 levels, which is still allowed.
  for (int i = 1; i < 510; ++i) {
    deep += "\\k";
  }
  HKEY deepKey = Create(HKEY_LOCAL_MACHINE, deep.c_str());
  HKEY tooDeep = nullptr;
  // The handle's own depth counts: 510 levels plus 3 is 513, although the path passed here is
  // short. The call after this one reaches 514 through a single path.
  EXPECT_EQ(RegCreateKeyEx(deepKey, "a\\b\\c", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &tooDeep,
                           nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (deep + "\\a\\b\\c\\d").c_str(), 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &tooDeep, nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(deepKey);

  // The key behind an open handle is deleted: the handle reports it.
  ASSERT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\A"), ERROR_SUCCESS);
  // The handle was opened with full access before the deletion, so the failure comes from the
  // missing key and not from its rights.
  EXPECT_EQ(SetString(writable, "x", "1"), ERROR_KEY_DELETED);
  HKEY below = nullptr;
  EXPECT_EQ(RegCreateKeyEx(writable, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
            ERROR_KEY_DELETED);
  RegCloseKey(writable);
}

TEST(WinReg, DeletionOfKeysTreesAndValues) {
  TestHome home;
  HKEY top = Create(HKEY_LOCAL_MACHINE, "Software\\Top");
  RegCloseKey(Create(top, "A\\B\\C"));
  ASSERT_EQ(SetString(top, "v", "1"), ERROR_SUCCESS);

  EXPECT_EQ(RegDeleteKey(top, "A"), ERROR_ACCESS_DENIED) << "A still has subkeys";
  // Removes just the last key of the path. "A\B" remains, so the tree deletion below still has a
  // subkey to take along.
  EXPECT_EQ(RegDeleteKey(top, "A\\B\\C"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(top, "A\\B\\C"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTree(top, "a"), ERROR_SUCCESS);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Top\\A"));

  RegCloseKey(Create(top, "X\\Y"));
  // With a null path the subkeys and values go, but the key behind the handle stays and the handle
  // can still be used, as the next write shows.
  EXPECT_EQ(RegDeleteTree(top, nullptr), ERROR_SUCCESS) << "contents only";
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Top"));
  EXPECT_TRUE(SubkeyNames(HKEY_LOCAL_MACHINE, "Software\\Top").empty());
  EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE, "Software\\Top").empty());

  ASSERT_EQ(SetString(top, "w", "1"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(top, "W"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(top, "w"), ERROR_FILE_NOT_FOUND);
  // A null path would empty a whole predefined root here, and that is refused.
  EXPECT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(top);
}

}  // namespace
}  // namespace registry
