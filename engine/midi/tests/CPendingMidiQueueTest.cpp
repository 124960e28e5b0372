// The document's pending MIDI queues on a fake core: entries are routed by their status, a
// refused entry stops the delivery and keeps the rest, data is freed once delivered or
// flushed, and the list form.
#include "engine/midi/CPendingMidiQueue.h"
#include "song/tests/FakeCoreMain.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/com/TaskMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using hostmidi::CPendingMidiQueue;
using song::testing::FakeCoreMain;

// Builds an entry at tick 480 on port 1. Data goes into a CoTaskMemAlloc block that the queue
// frees, so an entry with data has to be handed to a queue.
core::CoreMidiEvent Entry(DWORD message, std::vector<BYTE> data = {}) {
  core::CoreMidiEvent entry;
  entry.message = message;
  entry.time = 480;
  entry.port = 1;
  if (!data.empty()) {
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(data.size()));
    std::memcpy(block, data.data(), data.size());
    entry.data = block;
    entry.length = static_cast<DWORD>(data.size());
  }
  return entry;
}

// Five entries, the middle three with data. The message's low byte is the status: 0x403C90 is a
// note-on (0x90) for note 0x3C with velocity 0x40. The tests below rely on this count and order.
void Fill(CPendingMidiQueue& queue) {
  queue.Add(Entry(0x403C90));
  queue.Add(Entry(0xF0, {0x43, 0x10, 0xF7}));
  queue.Add(Entry(0xFF, {0x51, 0x07, 0xA1, 0x20}));
  queue.Add(Entry(0xF7, {0x01, 0xF7}));
  queue.Add(Entry(0x21)); // an internal command: no data of its own
}

TEST(CPendingMidiQueue, RoutesEntriesByStatus) {
  const struct {
    CPendingMidiQueue::Kind kind;
    const char* plain;
    const char* withData;
  } cases[] = {
      {CPendingMidiQueue::Kind::Scheduled, "ScheduleEvent", "ScheduleEventWithData"},
      {CPendingMidiQueue::Kind::Immediate, "SendImmediate", "SendImmediateWithData"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    CPendingMidiQueue queue(c.kind);
    Fill(queue);
    FakeCoreMain core;
    ASSERT_TRUE(queue.Deliver(&core));
    EXPECT_EQ(queue.GetCount(), 0u);
    // The data decides the second method: the 0xF0, 0xFF and 0xF7 entries use it, while the note
    // and the internal command go the plain way.
    const std::vector<std::string> expected{c.plain, c.withData, c.withData, c.withData, c.plain};
    ASSERT_EQ(core.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(core.calls[i].method, expected[i]);
    EXPECT_EQ(core.calls[1].data, (std::vector<BYTE>{0x43, 0x10, 0xF7}));
    EXPECT_EQ(core.calls[0].event.time, 480);
    EXPECT_EQ(core.calls[0].event.port, 1);
    EXPECT_TRUE(queue.Deliver(&core)) << "an empty queue";
  }
}

TEST(CPendingMidiQueue, RefusedEntryStopsDeliveryAndKeepsTheRest) {
  CPendingMidiQueue queue(CPendingMidiQueue::Kind::Scheduled);
  Fill(queue);
  FakeCoreMain core;
  // The first two entries are accepted and the third is refused. The fake does not list the
  // refused call, so two calls are seen and 5 - 2 = 3 entries remain.
  core.acceptBeforeRefusing = 2;
  EXPECT_FALSE(queue.Deliver(&core));
  EXPECT_EQ(core.calls.size(), 2u);
  EXPECT_EQ(queue.GetCount(), 3u) << "the refused entry and those after it";
  // A negative value lifts the limit. The second delivery resumes at the refused entry, and five
  // calls in total show that nothing was sent twice.
  core.acceptBeforeRefusing = -1;
  EXPECT_TRUE(queue.Deliver(&core));
  ASSERT_EQ(core.calls.size(), 5u);
  EXPECT_EQ(core.calls[2].data, (std::vector<BYTE>{0x51, 0x07, 0xA1, 0x20})) << "in order";
  // The queue is empty by now, so the false comes from the null core; an empty queue with a core
  // gives true.
  EXPECT_FALSE(queue.Deliver(nullptr));
}

TEST(CPendingMidiQueue, FlushFreesEverything) {
  CPendingMidiQueue queue(CPendingMidiQueue::Kind::Immediate);
  Fill(queue);
  queue.Flush(); // the sanitizer build sees a leak if a block stays
  EXPECT_EQ(queue.GetCount(), 0u);
  Fill(queue); // and the destructor flushes
}

TEST(CPendingMidiQueue, ListFormHasACountAndThirtyTwoBytesPerEntry) {
  CPendingMidiQueue queue(CPendingMidiQueue::Kind::Scheduled);
  queue.Add(Entry(0x403C90));
  queue.Add(Entry(0xF0, {0x43, 0xF7}));
  archive::MemorySink sink;
  {
    // The archive is closed and gone before the sink is examined, so nothing can still be waiting
    // in its buffer.
    CArchive ar(sink);
    queue.Serialize(ar);
    ar.Close();
  }
  // A two-byte count and two entries of 32 bytes make 66 bytes.
  ASSERT_EQ(sink.Bytes().size(), 2u + 2 * 32);
  EXPECT_EQ(sink.Bytes()[0], 2);
  // 480 is 0x1E0, so its low byte is 0xE0. The first entry begins at offset 2, right after the
  // count.
  EXPECT_EQ(sink.Bytes()[2], 0xE0) << "the first entry's time, 480, low byte first";
  // The message lies 16 bytes into the entry, at offset 18; the low byte of 0x403C90 is 0x90.
  EXPECT_EQ(sink.Bytes()[2 + 16], 0x90) << "its message";

  CPendingMidiQueue loaded(CPendingMidiQueue::Kind::Scheduled);
  archive::MemorySource source(sink.Bytes());
  CArchive in(source);
  loaded.Serialize(in);
  FakeCoreMain core;
  ASSERT_TRUE(loaded.Deliver(&core));
  ASSERT_EQ(core.calls.size(), 2u);
  EXPECT_EQ(core.calls[0].event.message, 0x403C90u);
  // A pointer saved in a file means nothing to the process that loads it, so the 0xF0 entry comes
  // back without its two bytes.
  EXPECT_TRUE(core.calls[1].data.empty()) << "stored data pointers are not taken back";

  // 65 of the 66 bytes: the count still promises two entries, the first is complete and the second
  // lacks its last byte.
  std::vector<std::uint8_t> cut(sink.Bytes().begin(), sink.Bytes().end() - 1); // short by a byte
  archive::MemorySource shortSource(cut);
  CArchive shortArchive(shortSource);
  CPendingMidiQueue kept(CPendingMidiQueue::Kind::Scheduled);
  // An entry already in place shows whether a failed load emptied the queue or appended the first,
  // complete entry.
  kept.Add(Entry(0x90));
  EXPECT_THROW(kept.Serialize(shortArchive), CArchiveException);
  EXPECT_EQ(kept.GetCount(), 1u) << "a failed load changes nothing";
}

} // namespace
