/*
 * Checks how a queue of owned notification records drops entries and frees them. A table test
 * fills a fresh queue with the same six records per case, removes by kind and position triple, and
 * compares the addresses that are left with the expected ones. Two further tests cover the empty
 * queue, lookup by address, and deletion both on removal and when the queue goes out of scope.
 */
#include "views/model/CNotifyList.h"
#include "views/model/CTempList.h"

#include <gtest/gtest.h>

#include <vector>

namespace views {
namespace {

// Distinct fake positions: the queue only compares them.
song::ListNodeBase nodes[6];
song::Position const t1 = &nodes[0], t2 = &nodes[1], b1 = &nodes[2], b2 = &nodes[3],
                     e1 = &nodes[4], e2 = &nodes[5];

// Plain data instead of CNotifyObj, because the queue takes ownership of what it is given and each
// case needs new objects.
struct Record {
  std::int32_t kind;
  song::CPosObj id;
};

// Every record the queue starts with in the table below, in arrival order.
const std::vector<Record> kQueue = {
    {kNotifyTrack, {t1, nullptr, nullptr}},  // 0
    {kNotifyBlock, {t1, b1, nullptr}},       // 1
    {kNotifyEvent, {t1, b1, e1}},            // 2
    {kNotifyEvent, {t1, b1, e2}},            // 3
    {kNotifyBlock, {t1, b2, nullptr}},       // 4
    {kNotifyBlock, {t2, b1, nullptr}},       // 5
};

TEST(CNotifyList, RemoveMatchingKeepsWhatItDoesNotName) {
  struct Case {
    const char* what;
    std::int32_t kind;
    song::CPosObj id;
    std::vector<int> kept;  // indexes into kQueue, in order
  };
  // The track case also passes b2 and e2, yet records 0 to 4 must all go: for that kind the track
  // alone decides. The block case {t1, b1} removes 1, 2 and 3, but leaves the track's own record
  // 0.
  const Case cases[] = {
      {"a track takes every record of it, whatever their kinds", kNotifyTrack, {t1, b2, e2}, {5}},
      {"a block takes its own and its events' records", kNotifyBlock, {t1, b1, nullptr}, {0, 4, 5}},
      {"an event takes only its own", kNotifyEvent, {t1, b1, e1}, {0, 1, 3, 4, 5}},
      {"another track's block of the same position stays", kNotifyBlock, {t2, b1, nullptr}, {0, 1, 2, 3, 4}},
      {"an unknown kind matches nothing", 4, {t1, b1, e1}, {0, 1, 2, 3, 4, 5}},
      {"kind 0 matches nothing", 0, {t1, nullptr, nullptr}, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNotifyList queue;
    // Raw addresses noted before the removal. Those of removed records dangle afterwards, so they
    // may be compared but not dereferenced.
    std::vector<const CNotifyObj*> records;
    for (const Record& r : kQueue)
      records.push_back(queue.Append(std::make_unique<CNotifyObj>(r.kind, r.id, 0))->get());
    queue.RemoveMatching(c.kind, c.id);
    std::vector<const CNotifyObj*> expected;
    for (int i : c.kept) expected.push_back(records[i]);
    std::vector<const CNotifyObj*> left;
    for (const auto& r : queue.Elements()) left.push_back(r.get());
    EXPECT_EQ(left, expected);
  }
}

TEST(CNotifyList, EmptyQueueAndFind) {
  CNotifyList queue;
  EXPECT_EQ(queue.RemoveMatching(kNotifyTrack, {t1, nullptr, nullptr}), 0u);
  const auto pos = queue.Append(std::make_unique<CNotifyObj>(kNotifyBlock, song::CPosObj{t1, b1, nullptr}, 1));
  EXPECT_EQ(queue.Find(pos->get()), pos);
  // Equal contents at another address: Find goes by identity, so this one must not be found.
  const CNotifyObj other(kNotifyBlock, {t1, b1, nullptr}, 1);
  EXPECT_EQ(queue.Find(&other), queue.End());
  queue.RemoveAtAndDelete(pos);
  EXPECT_TRUE(queue.IsEmpty());
}

// The owning lists delete what they hold: removed elements and, at the end, the rest.
struct Counted : CNotifyObj {
  // Holds the counter by reference, so the counter must outlive the object; the test declares it
  // before the queue.
  explicit Counted(int& alive) : CNotifyObj(kNotifyTrack, {}, 0), alive(alive) { ++alive; }
  ~Counted() override { --alive; }
  int& alive;
};

TEST(CNotifyList, DeletesRecordsItDropsAndHolds) {
  int alive = 0;
  {
    // The inner scope ends the queue's life while two records are still in it, so the count of 0
    // after it proves the destructor freed them.
    CNotifyList queue;
    for (int i = 0; i < 3; ++i) queue.Append(std::make_unique<Counted>(alive));
    queue.RemoveAtAndDelete(queue.Begin());
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
  CTempList items;
  items.Append(std::make_unique<song::CPosObj>(song::CPosObj{t1, b1, e1}));
  items.RemoveAllAndDelete();
  EXPECT_TRUE(items.IsEmpty());
}

} // namespace
} // namespace views
