// The most-recently-used lists: slots "a" to "j" and the order "MRU".
#include "shared/settings/CContentUsageList.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace settings {
namespace {

std::string Order(const CContentUsageList& list) {
  return registry::ReadString(HKEY_LOCAL_MACHINE, list.Key(), "MRU").value_or("<none>");
}

std::string Slot(const CContentUsageList& list, char letter) {
  return registry::ReadString(HKEY_LOCAL_MACHINE, list.Key(), std::string(1, letter)).value_or("<none>");
}

std::wstring Item(int i) { return L"{item-" + std::to_wstring(i) + L"}"; }

TEST(ContentUsageList, KindsBindTheirKeys) {
  const char* keys[] = {
      "Software\\Corvane\\Zolm\\ContentUsage\\MostRecentlyUsedSongs",
      "Software\\Corvane\\Zolm\\ContentUsage\\MostRecentlyUsedBooks",
      "Software\\Corvane\\Zolm\\ContentUsage\\MostRecentlyPreviewed",
      "Software\\Corvane\\Zolm\\ContentUsage\\MostRecentlyPlayed",
  };
  for (int kind = 0; kind < 4; ++kind) {
    EXPECT_EQ(CContentUsageList(kind).Key(), keys[kind]);
  }
  registry::testing::TestHome home;
  // The item goes in through the free function and is read through a new list object, so it must
  // have been stored and not just kept in memory. The played list stays empty because each kind
  // has its own key.
  AddToContentUsage(2, L"{PREVIEWED}");
  EXPECT_EQ(CContentUsageList(2).GetAt(0), L"{PREVIEWED}");
  EXPECT_EQ(CContentUsageList(3).GetCount(), 0);
}

TEST(ContentUsageList, AddMovesReusesAndRemoveFrees) {
  registry::testing::TestHome home;
  CContentUsageList list(0);
  EXPECT_EQ(list.GetCount(), 0);
  for (int i = 0; i < 10; ++i) {
    list.Add(Item(i));
  }
  // Items 0 to 9 took the slots a to j in turn, and each new letter went to the front, so the
  // oldest item, in slot a, stands last.
  EXPECT_EQ(Order(list), "jihgfedcba");
  EXPECT_EQ(list.GetCount(), 10);

  // The steps build on each other, so their order matters: each expected order starts from the one
  // before. For example, "ajihgfedcb" becomes "dajihgfecb" when item 3 in slot d moves to the
  // front.
  struct Step {
    const char* what;
    void (*change)(CContentUsageList&);
    std::string order;
    char slot;
    std::string slotText;
  } steps[] = {
      {"an eleventh item reuses the oldest slot",
       [](CContentUsageList& l) { l.Add(Item(10)); }, "ajihgfedcb", 'a', "{item-10}"},
      {"adding a listed item only moves its letter",
       [](CContentUsageList& l) { l.Add(Item(3)); }, "dajihgfecb", 'd', "{item-3}"},
      {"removing empties the slot and drops the letter",
       [](CContentUsageList& l) { l.Remove(Item(10)); }, "djihgfecb", 'a', ""},
      {"an unknown item changes nothing",
       [](CContentUsageList& l) { l.Remove(L"{nothing}"); }, "djihgfecb", 'a', ""},
      {"the next new item takes the first free letter",
       [](CContentUsageList& l) { l.Add(L"{new}"); }, "adjihgfecb", 'a', "{new}"},
      {"a re-added item is found again",
       [](CContentUsageList& l) { l.Add(Item(1)); }, "badjihgfec", 'b', "{item-1}"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(list);
    EXPECT_EQ(Order(list), step.order);
    EXPECT_EQ(Slot(list, step.slot), step.slotText);
  }
  EXPECT_EQ(list.GetAt(0), Item(1));
  EXPECT_EQ(list.GetAt(1), L"{new}");
  // The final order is "badjihgfec", so index 9 is slot c, which still holds item 2.
  EXPECT_EQ(list.GetAt(9), Item(2));
  EXPECT_EQ(list.GetAt(-1), L"");
  // The count itself is the first index out of range.
  EXPECT_EQ(list.GetAt(list.GetCount()), L"");
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(list.GetAt(i), Item(0)) << "the oldest item is gone";
  }
}

TEST(ContentUsageList, ThreadsAddingAtOnceLoseNoItem) {
  registry::testing::TestHome home;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread binds its own list object, so the threads share only the stored key. The number
    // is captured by value because t changes while the threads run.
    threads.emplace_back([t] { CContentUsageList(1).Add(Item(t)); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  CContentUsageList list(1);
  // The count is asserted first, so a lost item stops the test before the loop reads four entries.
  ASSERT_EQ(list.GetCount(), 4);
  std::vector<std::wstring> items;
  for (int i = 0; i < 4; ++i) {
    items.push_back(list.GetAt(i));
  }
  for (int t = 0; t < 4; ++t) {
    // Which thread adds first is not fixed, so the items are looked up without regard to their
    // position.
    EXPECT_NE(std::find(items.begin(), items.end(), Item(t)), items.end()) << t;
  }
}

} // namespace
} // namespace settings
