// The plug-in list: searches, and the manager's archive form of it (golden file, hostile
// archives).
#include "platform/storage/MemoryStream.h"
#include "pluginhost/ManagerArchive.h"
#include "pluginhost/tests/PluginTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace pluginhost;
using namespace pluginhosttest;

namespace {

// A failure is noted with EXPECT and the bytes are returned anyway, since gtest's ASSERT macros
// cannot be used in a function that returns a value.
std::vector<std::uint8_t> Store(CPluginManager& manager) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  EXPECT_TRUE(StoreManager(manager, stream.Get()));
  std::vector<std::uint8_t> bytes;
  storage::ReadWholeStream(stream.Get(), bytes);
  return bytes;
}

// The result goes back unchecked because the tests need both outcomes: success for the golden
// bytes and failure for the damaged ones.
archive::Result Load(CPluginManager& manager, const std::vector<std::uint8_t>& bytes) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(bytes, stream.Put()), S_OK);
  return LoadManager(manager, stream.Get());
}

// Built from iterators, so zero bytes in the archive do not end the text early.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

/// A manager holding two entries: one without a window, one whose window is live.
struct TwoEntries {
  // Declared before the manager so that it is destroyed after it.
  FakeApplication app;
  CPluginManager manager;
  TwoEntries() {
    // The arguments after the class are the type, the native type and the list index, as the
    // read-back test shows with 18 and 3.
    auto first = MakeEntry(kClsidFullPlugin, 18, 0, 3);
    PluginTableInfo info = first->Info();
    // Four different bytes, so a word stored in the wrong byte order would show up.
    info.reserved = 0x01020304;
    first->SetInfo(info);
    auto second = MakeEntry(kClsidPlainPlugin, 0x10, 0x80000002, 4);
    // The second entry gets its owner and a live window handle; the frame's placement for handle 7
    // is what should end up in the archive.
    second->SetOwner(&manager);
    second->SetWindow(7);
    app.frame.placements[7] = {44, 2, 1, -1, -1, -8, -8, 10, 20, 300, 400};
    // The list takes over ownership, hence the release: from here on it deletes the entries.
    manager.Plugins().AddTail(first.release());
    manager.Plugins().AddTail(second.release());
  }
};

} // namespace

TEST(CPluginList, FindByTypeAndClsid) {
  CPluginList list;
  // Even a mask with all bits set has none in common with type 0, so this entry is skipped
  // although its native type 0x2 matches the first case.
  list.AddTail(MakeEntry(kClsidFullPlugin, 0, 0x2).release());       // Type 0: never found
  list.AddTail(MakeEntry(kClsidPlainPlugin, 0x40, 0x2).release());
  list.AddTail(MakeEntry(kClsidFailingPlugin, 0x12, 0x10).release());

  struct Case {
    DWORD typeMask, nativeMask;
    const CLSID* expected;
  } cases[] = {
      {~DWORD{0}, 0x2, &kClsidPlainPlugin},
      {0x10, ~DWORD{0}, &kClsidFailingPlugin},
      {0x2, 0x10, &kClsidFailingPlugin},
      {0x1, ~DWORD{0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeMask);
    // An entry has to share at least one bit with both masks, and the first such entry wins. For
    // masks 0x2 and 0x10 that is the last entry: 0x12 & 0x2 and 0x10 & 0x10 are both non-zero,
    // while 0x40 & 0x2 is zero.
    CPluginTable* found = list.FindByType(c.typeMask, c.nativeMask);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->GetClsidString(), ClsidText(*c.expected));
    }
  }
  std::string lower = ClsidText(kClsidPlainPlugin);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_NE(list.FindByClsid(ClsidText(kClsidPlainPlugin)), nullptr);
  EXPECT_EQ(list.FindByClsid(lower), nullptr) << "case matters";
  EXPECT_EQ(list.FindByClsid(""), nullptr);
}

TEST(CPluginList, ARealtimeWalkSeesTheEntriesOfEveryChange) {
  // Collects plain pointers and ends the walk before returning, so no walk is open when the list
  // is changed next; a removal would wait for it.
  auto walked = [](const CPluginList& list) {
    std::vector<CPluginTable*> out;
    for (CPluginTable* entry : RealtimeEntries(list)) out.push_back(entry);
    return out;
  };
  CPluginList list, other;
  EXPECT_TRUE(walked(list).empty());
  CPluginTable* first = MakeEntry(kClsidFullPlugin).release();
  CPluginTable* second = MakeEntry(kClsidPlainPlugin).release();
  CPluginTable* third = MakeEntry(kClsidFailingPlugin).release();
  // Added in reverse, the tail first and then the head, so the order checked below depends on both
  // calls working.
  list.AddTail(second);
  list.AddHead(first);
  EXPECT_EQ(walked(list), (std::vector<CPluginTable*>{first, second}));
  other.AddTail(third);
  // The other list's entries are appended and their ownership moves with them.
  list.TakeAll(other);
  EXPECT_EQ(walked(list), (std::vector<CPluginTable*>{first, second, third}));
  EXPECT_TRUE(walked(other).empty()) << "the moved entries are the other list's to delete";
  // Removing also deletes the entry, so `second` must not be used after this line.
  list.RemoveEntry(list.Find(second));
  EXPECT_EQ(walked(list), (std::vector<CPluginTable*>{first, third}));
  list.RemoveAllEntries();
  EXPECT_TRUE(walked(list).empty());
}

// A removal waits for the walks that could see the entry: the entry stays alive and listed
// for a walk under way, and the removal returns once that walk ends; a walk that starts
// meanwhile sees the list without it.
TEST(CPluginList, ARemovalWaitsForTheWalkUnderWay) {
  CPluginList list;
  CPluginTable* kept = MakeEntry(kClsidFullPlugin).release();
  CPluginTable* removed = MakeEntry(kClsidPlainPlugin).release();
  list.AddTail(kept);
  list.AddTail(removed);
  std::atomic<bool> removing{false}, done{false};
  // Declared outside the block so that it can be joined after the walk has ended.
  std::thread remover;
  {
    // Opened before the thread starts, so the removal is certain to find this walk under way.
    RealtimeEntries walk(list);
    remover = std::thread([&] {
      // Set just before the removal and therefore no proof that it has begun, which is why the
      // main thread polls the list below.
      removing = true;
      list.RemoveEntry(list.Find(removed));
      done = true;
    });
    while (!removing) std::this_thread::yield();
    // The removal publishes the list without the entry at once, then waits for this walk.
    std::vector<CPluginTable*> seen;
    // Polls about once a millisecond, for at least ten seconds if needed, so a removal that never
    // publishes fails the test instead of hanging it. Each later walk ends with its turn of the
    // loop.
    for (int ms = 0; ms < 10000 && seen != std::vector<CPluginTable*>{kept}; ++ms) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      RealtimeEntries later(list);
      seen.assign(later.begin(), later.end());
    }
    EXPECT_EQ(seen, (std::vector<CPluginTable*>{kept})) << "a walk that starts after the removal";
    // Gives a removal that wrongly did not wait the time to return and set `done`.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(done) << "the removal returned while a walk could still see the entry";
    // The old walk still yields both entries, although new walks no longer see the second one.
    EXPECT_EQ(std::vector<CPluginTable*>(walk.begin(), walk.end()), (std::vector<CPluginTable*>{kept, removed}));
    EXPECT_EQ(removed->GetClsidString(), ClsidText(kClsidPlainPlugin)) << "the walk's entry is alive";
  }
  // Must come after the block: joining while the walk is open would deadlock, as the removal waits
  // for the walk and the walk would wait for the join.
  remover.join();
  EXPECT_TRUE(done);
}

TEST(CPluginManagerArchive, MatchesTheGoldenFileAndReadsBack) {
  TwoEntries source;
  const std::vector<std::uint8_t> bytes = Store(source.manager);
  const std::string golden = Golden("plugin-list.golden", AsText(bytes));
  ASSERT_EQ(AsText(bytes), golden) << "first difference at offset "
                                   << registry::testing::FirstDifference(AsText(bytes), golden);
  // The second entry is a class reference, not a second class record.
  const std::string name = "CPluginTable";
  // Little-endian words: the count 2, the new-class tag 0xFFFF, the schema 1 and the name length
  // 12. The explicit length 8 keeps the zero bytes in the string.
  EXPECT_EQ(golden.substr(0, 8), std::string("\x02\x00\xFF\xFF\x01\x00\x0C\x00", 8));
  EXPECT_EQ(golden.substr(8, name.size()), name);
  // The word 0x8001 is the class flag 0x8000 with index 1, the class record written for the first
  // entry.
  EXPECT_NE(golden.find(std::string("\x01\x80", 2)), std::string::npos);

  CPluginManager read;
  ASSERT_TRUE(Load(read, bytes));
  ASSERT_EQ(read.Plugins().GetCount(), 2);
  // GetNext returns the entry at the position and moves the position on, so the two calls have to
  // stay in this order.
  POSITION p = read.Plugins().GetHeadPosition();
  const CPluginTable* first = read.Plugins().GetNext(p);
  const CPluginTable* second = read.Plugins().GetNext(p);
  EXPECT_EQ(first->GetClsidString(), ClsidText(kClsidFullPlugin));
  EXPECT_EQ(first->Info().displayName, "Test plug-in");
  EXPECT_EQ(first->Info().folder, "/opt/zolm/plugins");
  EXPECT_EQ(first->Type(), 18u);
  EXPECT_EQ(first->ListIndex(), 3u);
  EXPECT_EQ(first->Info().reserved, 0x01020304u);
  EXPECT_FALSE(first->HadStoredWindow());
  EXPECT_TRUE(second->HadStoredWindow());
  EXPECT_EQ(second->Window(), 0u) << "a stored handle is only a flag";
  EXPECT_EQ(second->NativeType(), 0x80000002u);
  EXPECT_EQ(second->Placement(), (WindowPlacement{44, 2, 1, -1, -1, -8, -8, 10, 20, 300, 400}));

  // Stored again, the flag keeps the placement: the same bytes come out.
  EXPECT_EQ(Store(read), bytes);
}

TEST(CPluginManagerArchive, EntryWithoutWindowStoresEightFields) {
  CPluginManager manager;
  manager.Plugins().AddTail(MakeEntry(kClsidFullPlugin).release());
  const std::vector<std::uint8_t> bytes = Store(manager);
  // count, class record, 3 strings, 5 words; nothing after the window flag.
  const std::size_t strings = 1 + 38 + 1 + 12 + 1 + 17;
  // Each string is a length byte and its characters: 38 for the CLSID text, 12 for the display
  // name and 17 for the folder, 70 bytes together. With 20 bytes of header and 20 of words the
  // archive is 110 bytes long.
  EXPECT_EQ(bytes.size(), 2 + 2 + 2 + 2 + 12 + strings + 5 * 4);
  // The last word is the window flag. It is zero here, so no placement follows it.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
            (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(CPluginManagerArchive, BadArchivesLeaveTheListAsItWas) {
  TwoEntries source;
  const std::vector<std::uint8_t> good = Store(source.manager);
  CPluginManager one;
  one.Plugins().AddTail(MakeEntry(kClsidFullPlugin).release());
  const std::vector<std::uint8_t> single = Store(one);
  const std::size_t firstEntryEnd = single.size();

  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
  // Tries each proper prefix, from the empty archive to one byte short, so the data runs out at
  // every possible point, including between the two entries.
  for (std::size_t n = 0; n < good.size(); ++n)
    cases.emplace_back("truncated to " + std::to_string(n),
                       std::vector<std::uint8_t>(good.begin(), good.begin() + n));
  {
    auto bytes = single;
    // Eight bytes of header come before the name, so offset 19 is its twelfth and last letter.
    bytes[8 + 11] = 'f';  // "CPluginTablf": no such class
    cases.emplace_back("unknown class", bytes);
  }
  {
    // The list's own class in place of an entry.
    std::vector<std::uint8_t> bytes = {1, 0, 0xFF, 0xFF, 1, 0, 7, 0, 'C', 'O', 'b', 'L', 'i',
                                       's', 't', 0, 0};
    cases.emplace_back("another class", bytes);
  }
  {
    auto bytes = single;
    // The count must become 2, otherwise loading would stop after the first entry and not reach
    // the added reference. Classes and objects share one numbering: the class took 1 and the entry
    // 2.
    bytes[0] = 2;
    bytes.push_back(0x02);  // a reference to the entry read before
    bytes.push_back(0x00);
    cases.emplace_back("object reference", bytes);
  }
  cases.emplace_back("null object", std::vector<std::uint8_t>{1, 0, 0, 0});
  // A 16-bit count of 0xFFFF announces a 32-bit one, here 0x7FFFFFFF, with no entries behind it.
  cases.emplace_back("count past the end",
                     std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  {
    auto bytes = single;
    // Offset 20 follows the 8 header bytes and the 12 letters of the name. The true length is 38,
    // and just 89 bytes remain after this one, so 200 cannot be met.
    bytes[20] = 200;  // the CLSID text's length runs past the end
    cases.emplace_back("string past the end",
                       std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + firstEntryEnd));
  }
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    CPluginManager target;
    // Each case gets a fresh manager holding a class that is in none of the archives, so an entry
    // left over from a partial load could not pass for it.
    target.Plugins().AddTail(MakeEntry(kClsidReferencePlugin).release());
    const archive::Result result = Load(target, bytes);
    EXPECT_FALSE(result);
    // A count of 1 with the old CLSID shows that the failed load neither cleared the list nor
    // added to it, even when the first entry had been read in full. ASSERT guards the head lookup
    // below against an empty list.
    ASSERT_EQ(target.Plugins().GetCount(), 1);
    EXPECT_EQ(target.Plugins().GetAt(target.Plugins().GetHeadPosition())->GetClsidString(),
              ClsidText(kClsidReferencePlugin));
  }
}
