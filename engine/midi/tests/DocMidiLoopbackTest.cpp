// End to end on the device core's loopback MIDI devices: notes played into the core's input
// come out of the current track's port with its channel and the thru filter, and reach the
// recorder with the master transposition undone.
#include "core/tests/ChildProcess.h"
#include "engine/midi/tests/DocMidiEndToEnd.h"
#include "platform/midi/MidiLoopback.h"

namespace {

using hostmidi::testing::DocOnCore;
using core::testing::WaitFor;

/// Records what one loopback input hears.
struct Heard final : midi::MidiInputSink {
  std::mutex lock;
  std::vector<DWORD> shorts;
  midi::MidiInput* input = nullptr;
  void OnShortMessage(DWORD message, DWORD) override {
    std::lock_guard<std::mutex> hold(lock);
    shorts.push_back(message);
  }
  void OnLongData(midi::MidiInBuffer* buffer, DWORD) override {
    buffer->recorded = 0;
    input->AddBuffer(buffer);
  }
  std::vector<DWORD> Shorts() {
    std::lock_guard<std::mutex> hold(lock);
    return shorts;
  }
};

TEST(DocMidiLoopback, PlayedNotesAreEchoedAndRecorded) {
  auto backend = std::make_unique<midi::MidiLoopback>(2);
  midi::MidiLoopback& loopback = *backend;
  // Core output 2 is heard on loopback input 2; loopback output 1 plays into core input 1.
  Heard heard;
  std::vector<BYTE> storage(4 * 512);
  std::vector<midi::MidiInBuffer> buffers(4);
  auto listener = loopback.OpenInput(1, heard, buffers.size());
  ASSERT_NE(listener, nullptr);
  heard.input = listener.get();
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    buffers[i] = {storage.data() + i * 512, 512, 0, nullptr};
    listener->AddBuffer(&buffers[i]);
  }
  ASSERT_TRUE(listener->Start());
  auto keyboard = loopback.OpenOutput(0);
  ASSERT_NE(keyboard, nullptr);

  DocOnCore rig;
  rig.UseBackend(std::move(backend));
  rig.Start(1, 0, "Loopback Out 2", "Loopback In 1");
  ASSERT_TRUE(keyboard->SendShort(core::ShortMessage(0x90, 60, 100)));
  ASSERT_TRUE(keyboard->SendShort(core::ShortMessage(0xE0, 0, 70)));  // not echoed
  ASSERT_TRUE(keyboard->SendShort(core::ShortMessage(0x80, 60, 0)));
  ASSERT_TRUE(WaitFor([&] { return heard.Shorts().size() >= 2; }, 5000));
  loopback.Flush();
  rig.poller->Stop();

  const std::vector<DWORD> shorts = heard.Shorts();
  ASSERT_EQ(shorts.size(), 2u);
  EXPECT_EQ(shorts[0] & 0xFF, 0x93u) << std::hex << shorts[0];
  EXPECT_EQ(shorts[0] >> 16, 100u);
  EXPECT_EQ(shorts[1] & 0xFF, 0x83u) << std::hex << shorts[1];
  const auto recorded = rig.RecordedNotes();
  // The thru filter keeps the bend from the recorder as well.
  EXPECT_EQ(recorded, (std::vector<std::pair<DWORD, BYTE>>{{MPNOTE_ON, 55}, {MPNOTE_OFF, 55}}));
  EXPECT_EQ(rig.doc.MidiOutput().HeldCount(3, 60), 0u) << "the note-off ended the held note";
}

} // namespace
