// MIDI bytes to sequencer events and back, without a sequencer device.
#include "platform/midi/AlsaEventCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the codec in both directions. Short messages are encoded, compared by event type and
// decoded back to the same bytes through one codec object, so state left by one case would show in
// the next. A system-exclusive message goes through the static encoder and back.
TEST(AlsaEventCodec, ShortMessagesBecomeEventsAndBackTheSameBytes) {
  midi::AlsaEventCodec codec;
  ASSERT_TRUE(codec.Valid());
  struct Case {
    std::vector<BYTE> bytes;
    int type;
  } cases[] = {
      {{0x91, 0x3C, 0x64}, SND_SEQ_EVENT_NOTEON},
      {{0x80, 0x3C, 0x00}, SND_SEQ_EVENT_NOTEOFF},
      {{0xB2, 0x40, 0x7F}, SND_SEQ_EVENT_CONTROLLER},
      {{0xC3, 0x05}, SND_SEQ_EVENT_PGMCHANGE},
      {{0xE0, 0x00, 0x40}, SND_SEQ_EVENT_PITCHBEND},
      {{0xF2, 0x10, 0x01}, SND_SEQ_EVENT_SONGPOS},
      {{0xF8}, SND_SEQ_EVENT_CLOCK},
      {{0xFA}, SND_SEQ_EVENT_START},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bytes[0]));
    snd_seq_event_t event;
    ASSERT_TRUE(codec.Encode(c.bytes.data(), c.bytes.size(), event));
    EXPECT_EQ(event.type, c.type);
    BYTE out[8];
    const std::size_t length = codec.Decode(event, out, sizeof out);
    EXPECT_EQ(std::vector<BYTE>(out, out + length), c.bytes);
  }
  snd_seq_event_t event;
  // A round trip could hide a mistake made alike in both directions, so the event's fields are
  // checked directly: 0x91 is a note-on whose channel counts from zero, here 1.
  const BYTE note[] = {0x91, 0x3C, 0x64};
  ASSERT_TRUE(codec.Encode(note, 3, event));
  EXPECT_EQ(event.data.note.channel, 1);
  EXPECT_EQ(event.data.note.note, 0x3C);
  EXPECT_EQ(event.data.note.velocity, 0x64);
  EXPECT_FALSE(codec.Encode(note, 2, event)) << "an incomplete message";
}

TEST(AlsaEventCodec, SystemExclusiveEventsCarryTheirBytes) {
  midi::AlsaEventCodec codec;
  const BYTE sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  snd_seq_event_t event;
  midi::AlsaEventCodec::EncodeSysEx(sysex, sizeof sysex, event);
  EXPECT_EQ(event.type, SND_SEQ_EVENT_SYSEX);
  BYTE out[16];
  // Stops the test on a wrong length, because the next check reads six bytes of the output.
  ASSERT_EQ(codec.Decode(event, out, sizeof out), sizeof sysex);
  EXPECT_EQ(std::vector<BYTE>(out, out + 6), std::vector<BYTE>(sysex, sysex + 6));
  // Six bytes do not go into four: the result must be 0, not a cut message.
  EXPECT_EQ(codec.Decode(event, out, 4), 0u) << "does not fit";
}

} // namespace
