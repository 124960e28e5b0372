// The system exclusive describer: texts of the tone generator's messages, data kinds, choice
// lists that ApplyText and Describe agree on, and the effect type read from the song.
#include "devicedb/tests/FakeSong.h"
#include "devicedb/voicevault/CSysexDescriber.h"

#include <gtest/gtest.h>

namespace devicedb {
namespace {

/// A message value over `bytes` (which the describer may change).
ItemValue ValueOf(std::string& bytes) {
  // The value points into `bytes` and copies nothing, so the string must outlive it and must not
  // be resized meanwhile.
  ItemValue value;
  value.flags = DBV_SYSEX;
  value.length = static_cast<DWORD>(bytes.size());
  value.data.buffer = reinterpret_cast<BYTE*>(bytes.data());
  return value;
}

// Taking `bytes` by value gives each call a buffer of its own, so a step that changes the message
// does not reach the caller's string.
std::string Describe(std::string bytes, IUnknown* site = nullptr, DWORD step = 0) {
  ItemValue value = ValueOf(bytes);
  return CSysexDescriber(value, site, tagMPID{}).Describe(step);
}

int DataKind(std::string bytes) {
  ItemValue value = ValueOf(bytes);
  return CSysexDescriber(value, nullptr, tagMPID{}).GetDataKind();
}

TEST(SysexDescriber, DescribesTheToneGeneratorsMessages) {
  struct Case {
    const char* what;
    // A message that holds a zero byte needs its length spelled out, because a string built from a
    // plain literal would end at the first zero.
    std::string message;
    // An empty text means that the message must get no description. A message cut off before its
    // value still gives the parameter's bare name, as in the "PAN" row.
    const char* text;
  } cases[] = {
      {"part pan", "\x43\x10\x4C\x08\x02\x0E\x20\xF7", "MULTI PART 3:PAN:L32 "},
      {"master tune", std::string("\x43\x10\x4C\x00\x00\x00\x00\x04\x00\x00\xF7", 11),
       "SYSTEM:MASTER TUNE:0.0 cent"},
      {"transpose with unit", std::string("\x43\x10\x4C\x00\x00\x06\x34\xF7", 8),
       "SYSTEM:TRANSPOSE:-12 semitones"},
      {"reverb parameter by the initial type HALL1",
       std::string("\x43\x10\x4C\x02\x01\x02\x12\xF7", 8), "REVERB:Reverb Time:2.1 s "},
      {"reverb type", std::string("\x43\x10\x4C\x02\x01\x00\x01\x01\xF7", 9),
       "REVERB:REVERB TYPE:HALL2 "},
      {"variation 14-bit parameter", std::string("\x43\x10\x4C\x02\x01\x42\x00\x05\xF7", 9),
       "VARIATION:Parameter 1:5"},
      {"drum setup 2 key", std::string("\x43\x10\x4C\x31\x24\x02\x50\xF7", 8),
       "DRUM SETUP 2:LEVEL:80 "},
      {"message too short for its value", std::string("\x43\x10\x4C\x08\x02\x0E\xF7", 7), "PAN"},
      {"bulk dump", std::string("\x43\x00\x4C\x00\x02\x08\x03\x00\x01\x02\x00\xF7", 12),
       "Bulk Dump:MULTI PART 3:ELEMENT RESERVE"},
      {"bulk dump with a wrong count",
       std::string("\x43\x00\x4C\x00\x05\x08\x03\x00\x01\x02\x00\xF7", 12), ""},
      {"master volume", std::string("\x7F\x7F\x04\x01\x00\x64\xF7", 7), "Master Volume:100"},
      {"GM on", std::string("\x7E\x7F\x09\x01\xF7", 5), "General MIDI System On:"},
      {"unknown address", std::string("\x43\x10\x4C\x05\x00\x00\x00\xF7", 8), ""},
      {"other maker", std::string("\x41\x10\x42\x12\xF7", 5), ""},
      {"parameter change header alone", std::string("\x43\x10\x4C", 3), ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    // Names the row in a failure report; EXPECT_EQ then lets the remaining rows run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Describe(c.message), c.text);
  }
}

TEST(SysexDescriber, DataKindsChooseThePage) {
  EXPECT_EQ(DataKind(std::string("\x43\x10\x4C\x06\x00\x00\x41\xF7", 8)), 2);
  EXPECT_EQ(DataKind(std::string("\x43\x10\x4C\x07\x00\x00\x01\xF7", 8)), 3);
  EXPECT_EQ(DataKind(std::string("\x7E\x7F\x09\x01\xF7", 5)), 1);
  EXPECT_EQ(DataKind(std::string("\x7F\x7F\x04\x01\x00\x64\xF7", 7)), 5);
  EXPECT_EQ(DataKind(std::string("\x43\x10\x4C\x08\x02\x0E\x20\xF7", 8)), 0);
  // There is no song here, so HALL1 is the type in force. A parameter that this type lacks gets
  // kind 1, like the GM On message and the bulk dump.
  EXPECT_EQ(DataKind(std::string("\x43\x10\x4C\x02\x01\x07\x00\xF7", 8)), 1)
      << "HALL1 has no parameter 6";
  EXPECT_EQ(DataKind(std::string("\x43\x00\x4C\x00\x02\x08\x03\x00\x01\x02\x00\xF7", 12)), 1);
}

TEST(SysexDescriber, StepsMoveToTheNextValueTheParameterTakes) {
  EXPECT_EQ(Describe("\x43\x10\x4C\x08\x02\x0E\x20\xF7", nullptr, kStepUp),
            "MULTI PART 3:PAN:L31 ");
  // HALL2 is 01 01 and ROOM1 is 02 00 (see the song's events in the last test), so the step moves
  // to the next type that exists instead of adding one to the last byte.
  EXPECT_EQ(Describe(std::string("\x43\x10\x4C\x02\x01\x00\x01\x01\xF7", 9), nullptr, kStepUp),
            "REVERB:REVERB TYPE:ROOM1 ");
  EXPECT_EQ(Describe(std::string("\x43\x10\x4C\x02\x01\x00\x13\x00\xF7", 9), nullptr, kStepUp),
            "REVERB:REVERB TYPE:BASEMENT ")
      << "the last type stays";
  // 127 is the largest value a MIDI data byte can hold, so a step up from it must leave it there.
  EXPECT_EQ(Describe(std::string("\x7F\x7F\x04\x01\x00\x7F\xF7", 7), nullptr, kStepUp),
            "Master Volume:127");
}

// A round trip: each text that BuildChoiceList offers must be accepted by ApplyText, and Describe
// must then show it as the value.
TEST(SysexDescriber, EveryChoiceAppliesAndDescribesAsItself) {
  const std::string messages[] = {
      std::string("\x43\x10\x4C\x08\x02\x0E\x20\xF7", 8),              // pan: a value table
      std::string("\x43\x10\x4C\x00\x00\x06\x40\xF7", 8),              // transpose: offset
      std::string("\x43\x10\x4C\x08\x00\x09\x08\x00\xF7", 9),          // detune: two nibbles
      std::string("\x43\x10\x4C\x02\x01\x00\x01\x00\xF7", 9),          // reverb type
      std::string("\x43\x10\x4C\x02\x01\x02\x12\xF7", 8),              // reverb time
      std::string("\x43\x10\x4C\x02\x01\x11\x40\xF7", 8),              // reverb parameter 12
      std::string("\x7F\x7F\x04\x01\x00\x64\xF7", 7),                  // master volume
  };
  for (const std::string& original : messages) {
    // The describer may write into the message, so it works on a copy and the const original stays
    // as it is.
    std::string bytes = original;
    ItemValue value = ValueOf(bytes);
    CSysexDescriber describer(value, nullptr, tagMPID{});
    SCOPED_TRACE(describer.Describe());
    std::vector<std::string> texts;
    std::vector<std::uint32_t> codes;
    describer.BuildChoiceList(texts, codes);
    // Without this check, an empty list would skip the loop below and pass.
    ASSERT_GT(texts.size(), 1u);
    ASSERT_EQ(texts.size(), codes.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(texts[i]);
      // The choices are applied one after another to the same describer, so each starts from the
      // value the one before it left. A refused text ends the whole test.
      ASSERT_TRUE(describer.ApplyText(texts[i]));
      const std::string text = describer.Describe();
      // Compares the part after the last colon, cut to the length of the choice, so a trailing
      // space or unit does not count: "MULTI PART 3:PAN:L32 " gives "L32 " and then "L32".
      EXPECT_EQ(text.substr(text.rfind(':') + 1).substr(0, texts[i].size()), texts[i]);
    }
  }
  std::string volume("\x7F\x7F\x04\x01\x00\x64\xF7", 7);
  ItemValue value = ValueOf(volume);
  std::vector<std::string> texts;
  std::vector<std::uint32_t> codes;
  CSysexDescriber(value, nullptr, tagMPID{}).BuildChoiceList(texts, codes);
  // For the master volume the list is also checked against fixed numbers: 0 to 127 makes 128
  // choices.
  EXPECT_EQ(texts.size(), 128u);
  EXPECT_EQ(texts.front(), "0");
  EXPECT_EQ(texts.back(), "127");
}

TEST(SysexDescriber, TheSongGivesTheEffectTypeInForce) {
  com::ComPtr<test::FakeSong> song = com::MakeObject<test::FakeSong>();
  // A bare pointer that holds no reference of its own; `song` keeps the object alive for the whole
  // test.
  IUnknown* site = static_cast<IMPSongData*>(song.Get());
  // This message's text depends on the reverb type in force, so it shows which type the describer
  // took from the song.
  const std::string time = std::string("\x43\x10\x4C\x02\x01\x02\x12\xF7", 8);
  const std::string unknownType = std::string("\x43\x10\x4C\x02\x01\x00\x40\x00\xF7", 9);
  // Events stand oldest first, and the search runs from the back, so the last entry is the first
  // one looked at.
  song->events = {
      std::string("\x43\x10\x4C\x02\x01\x00\x02\x00\xF7", 9),  // ROOM1, oldest
      std::string("\x43\x10\x4C\x08\x00\x0E\x40\xF7", 8),      // a part's pan
      unknownType,                                              // newest: no reverb type
  };
  // The older ROOM1 must not step in for the unknown type: the text falls back to a numbered
  // parameter name without a value.
  EXPECT_EQ(Describe(time, site), "REVERB:REVERB PARAMETER 1:")
      << "the newest reverb type event names a type the reverb block does not have";
  EXPECT_EQ(song->handedOut, 1) << "the first matching event ends the walk";
  EXPECT_EQ(song->locks, 1);
  EXPECT_EQ(song->unlocks, 1);

  // With the unknown type gone, the search passes over the pan event and stops at ROOM1, which
  // makes two events handed out.
  song->events.pop_back();
  // handedOut adds up over calls and is reset to count this one alone; locks and unlocks keep
  // running and are therefore compared with each other.
  song->handedOut = 0;
  EXPECT_EQ(Describe(time, site), "REVERB:Reverb Time:2.1 s ") << "ROOM1, two events back";
  EXPECT_EQ(song->handedOut, 2);
  EXPECT_EQ(song->unlocks, song->locks);

  song->events = {std::string("\x43\x10\x4C\x08\x00\x0E\x40\xF7", 8)};
  EXPECT_EQ(Describe(time, site), "REVERB:Reverb Time:2.1 s ") << "no type event: HALL1";
  // The unknown type is the song's only event so that the result tells the cases apart: had it
  // been read in spite of the refused lock, the text would be "REVERB:REVERB PARAMETER 1:" again.
  song->events = {unknownType};
  song->refuseLock = true;
  EXPECT_EQ(Describe(time, site), "REVERB:Reverb Time:2.1 s ") << "a refused lock: HALL1";
  // The counts must agree after a refusal too.
  EXPECT_EQ(song->unlocks, song->locks);
}

} // namespace
} // namespace devicedb
