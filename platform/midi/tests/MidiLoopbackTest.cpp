// The loopback devices: what an output sends arrives at its paired input, in order, with the
// sender's time stamps; system-exclusive bytes fill the receive buffers one after another.
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Keeps what both callbacks deliver in one list, so a test can check the order in which short
// messages and long data arrived. The callbacks lock because they may come from another thread;
// the tests read the lists without the lock and so do it after Flush.
struct RecordingSink final : midi::MidiInputSink {
  struct Entry {
    DWORD message = 0;
    std::vector<BYTE> bytes;
    DWORD timeMs = 0;
  };
  void OnShortMessage(DWORD message, DWORD timeMs) override {
    std::lock_guard lock(mutex);
    entries.push_back({message, {}, timeMs});
  }
  void OnLongData(midi::MidiInBuffer* buffer, DWORD timeMs) override {
    std::lock_guard lock(mutex);
    // Message 0 marks a long-data entry. The bytes up to `recorded` are copied, so the entry stays
    // as delivered even if the buffer is filled again.
    entries.push_back({0, {buffer->data, buffer->data + buffer->recorded}, timeMs});
    returned.push_back(buffer);
  }
  std::mutex mutex;
  std::vector<Entry> entries;
  std::vector<midi::MidiInBuffer*> returned;
};

// The clock handed to the loopback; a test sets it before a send to choose that message's time
// stamp.
DWORD g_now = 500;
DWORD FakeNow(void*) { return g_now; }

TEST(MidiLoopback, OutputReachesItsPairedInputInOrderWithTimeStamps) {
  midi::MidiLoopback loopback(2, &FakeNow);
  ASSERT_EQ(loopback.OutputNames(), (std::vector<std::string>{"Loopback Out 1", "Loopback Out 2"}));
  RecordingSink sink;
  auto input = loopback.OpenInput(1, sink, 4);
  ASSERT_TRUE(input);
  EXPECT_FALSE(loopback.OpenInput(1, sink, 4)) << "one input per pair";
  auto output = loopback.OpenOutput(1);
  ASSERT_TRUE(output);
  EXPECT_FALSE(loopback.OpenOutput(1)) << "one output per pair";
  auto other = loopback.OpenOutput(0);

  // A short message is packed from the low byte up: status 0x90, note 0x3C, velocity 0x40.
  output->SendShort(0x00403C90);
  g_now = 520;
  output->SendShort(0x000000FA);
  other->SendShort(0x00403C91);
  loopback.Flush();
  EXPECT_TRUE(sink.entries.empty()) << "nothing arrives before the input starts";

  // The two messages sent before this point are lost, not held back: the count of three below
  // covers just those sent after Start.
  ASSERT_TRUE(input->Start());
  g_now = 600;
  output->SendShort(0x00403C90);
  // A note-on with velocity 0 must arrive as 0x3C90, not rewritten as a note-off.
  output->SendShort(0x00000090 | (0x3C << 8));
  // The clock moves on before Flush, yet the first entry must still say 600: the stamp is taken
  // when sending, not when delivering.
  g_now = 610;
  output->SendShort(0x000000F8);
  loopback.Flush();
  ASSERT_EQ(sink.entries.size(), 3u);
  EXPECT_EQ(sink.entries[0].message, 0x00403C90u);
  EXPECT_EQ(sink.entries[0].timeMs, 600u);
  EXPECT_EQ(sink.entries[1].message, 0x00003C90u);
  EXPECT_EQ(sink.entries[2].message, 0xF8u);
  EXPECT_EQ(sink.entries[2].timeMs, 610u);
}

TEST(MidiLoopback, SystemExclusiveLongerThanABufferGoesOnInTheNext) {
  midi::MidiLoopback loopback(1);
  RecordingSink sink;
  auto input = loopback.OpenInput(0, sink, 4);
  BYTE storage[2][4];
  midi::MidiInBuffer buffers[2] = {{storage[0], 4, 0, nullptr}, {storage[1], 4, 0, nullptr}};
  ASSERT_TRUE(input->AddBuffer(&buffers[0]));
  ASSERT_TRUE(input->AddBuffer(&buffers[1]));
  input->Start();
  auto output = loopback.OpenOutput(0);
  const BYTE sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  // Six bytes over buffers of four: the first comes back full, the second with two bytes, since
  // the closing 0xF7 ends it early.
  ASSERT_TRUE(output->SendLong(sysex, sizeof sysex));
  const BYTE another[] = {0xF0, 0x01, 0xF7};
  // Both buffers are with the sink by now and are not added again, so this message leaves no
  // entry.
  output->SendLong(another, sizeof another);
  loopback.Flush();
  ASSERT_EQ(sink.entries.size(), 2u) << "the second message finds no free buffer";
  EXPECT_EQ(sink.entries[0].bytes, (std::vector<BYTE>{0xF0, 0x7E, 0x7F, 0x09}));
  EXPECT_EQ(sink.entries[1].bytes, (std::vector<BYTE>{0x01, 0xF7}));
  EXPECT_EQ(sink.returned[0], &buffers[0]);
  EXPECT_EQ(sink.returned[1], &buffers[1]);
}

TEST(MidiSystem, JoinsTheDevicesOfItsBackendsInOrder) {
  std::vector<std::unique_ptr<midi::MidiBackend>> backends;
  backends.push_back(std::make_unique<midi::MidiLoopback>(1));
  backends.push_back(std::make_unique<midi::MidiLoopback>(2));
  // Device numbers run on across backends: 0 is the first backend's, 1 and 2 the second's, and 3
  // is one past the end.
  midi::MidiSystem system(std::move(backends));
  EXPECT_EQ(system.OutputCount(), 3u);
  EXPECT_EQ(system.InputCount(), 3u);
  std::string name;
  ASSERT_TRUE(system.OutputName(2, name));
  EXPECT_EQ(name, "Loopback Out 2") << "the second device of the second backend";
  EXPECT_FALSE(system.OutputName(3, name));
  EXPECT_TRUE(system.OpenOutput(2));
  EXPECT_FALSE(system.OpenOutput(3));
}

} // namespace
