/*
 * Checks single events without a document around them: recognising and decoding meta bytes,
 * splitting a long sequencer event, and what SetData copies, refuses or keeps. The decoding
 * helpers read records that borrow a test's local bytes, whereas a CSongEvent holds long data of
 * its own after SetData. The memory test installs an allocation hook to make SetData fail and
 * removes it again straight after the call.
 */
#include "song/CSongEvent.h"
#include "song/EventKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace song;

namespace {

// The record borrows the vector's storage and notes its size at the time of the call. It goes
// stale once the vector is resized, which is why the split test builds a second record after
// shrinking its bytes.
SongEventData Meta(std::vector<std::uint8_t>& bytes, std::uint32_t type = MPMETA) {
  SongEventData e;
  e.type = type;
  e.longSize = static_cast<std::uint32_t>(bytes.size());
  e.longData = bytes.data();
  return e;
}

} // namespace

TEST(SongEvent, MetaRecognisers) {
  // The first byte is the meta type, the rest its content. A type of fixed size must match
  // exactly: a tempo has 4 bytes with its type, and a time signature of 4 is refused where
  // EventBuilder::Meter makes 5.
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint32_t metaType;
    bool expected;
  } cases[] = {
      {{0x51, 0x07, 0xA1, 0x20}, 0x51, true},
      {{0x51, 0x07, 0xA1, 0x20, 0x00}, 0x51, false},  // one byte too many for a tempo
      {{0x01, 'a', 'b', 'c'}, 0x01, true},           // text of any length
      {{0x01}, 0x01, true},
      {{0x80, 0x00}, 0x80, false},                    // meta types with bit 7 never match
      {{0x58, 4, 2, 24}, 0x58, false},                // a 4-byte time signature
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(IsMetaOfType(Meta(c.bytes), c.metaType), c.expected);
  }
}

TEST(SongEvent, SequencerSpecificValues) {
  // The value is the last four bytes, high byte first: 00 00 0F 00 is 15 * 256 = 3840. One byte
  // less and there is no value at all.
  std::vector<std::uint8_t> value{0x7F, 0x43, 0x00, 0x03, 0, 0, 0, 0, 0x00, 0x00, 0x0F, 0x00};
  EXPECT_EQ(GetSeqSpecificValue(Meta(value)), 3840u);
  value.pop_back();
  EXPECT_FALSE(GetSeqSpecificValue(Meta(value)));
  std::vector<std::uint8_t> number{0x7F, 0x43, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
  // Digits here carry seven bits each, so 01 00 reads as 1 * 128 + 0 = 128, not 256.
  EXPECT_EQ(DecodeSeqSpecificNumber(Meta(number)), 128u);
}

TEST(SongEvent, SplitLongSeqEvent) {
  // Bytes 1 and 2 become key and velocity, bytes 4 to 7 the little-endian length (0x0780 = 1920),
  // and whatever follows byte 7 is the sysex part.
  std::vector<std::uint8_t> bytes{0, 60, 100, 0, 0x80, 0x07, 0, 0, 0x43, 0x10};
  SongEventData src = Meta(bytes, MPSEQLONG);
  src.time = 77;
  SongEventData note;
  SongEventData sysex;
  ASSERT_TRUE(SplitLongSeqEvent(src, note, sysex));
  EXPECT_EQ(note.type, MPNOTE_ON);
  EXPECT_EQ(note.data[0], 60);
  EXPECT_EQ(note.data[1], 100);
  EXPECT_EQ(note.length, 1920);
  EXPECT_EQ(note.time, 77);
  EXPECT_EQ(sysex.type, MPSYS_EX1);
  EXPECT_EQ(sysex.longSize, 2u);
  // The sysex record points into the source bytes instead of copying them, so they must outlive
  // it.
  EXPECT_EQ(sysex.longData, bytes.data() + 8);
  bytes.resize(8);
  SongEventData shortOne = Meta(bytes, MPSEQLONG);
  EXPECT_FALSE(SplitLongSeqEvent(shortOne, note, sysex));
}

TEST(SongEvent, SetDataByType) {
  CSongEvent e;
  SongEventData cc;
  cc.type = MPCNTRL_CHNG;
  cc.length = 99;
  cc.data[0] = 7;
  ASSERT_TRUE(e.SetData(cc, false));
  EXPECT_EQ(e.GetDuration(), 0);  // a controller has no duration whatever its length holds

  std::vector<std::uint8_t> bytes{0x51, 0x07, 0xA1, 0x20};
  SongEventData tempo = Meta(bytes);
  tempo.time = 10;
  ASSERT_TRUE(e.SetData(tempo, false));
  EXPECT_NE(e.Data().longData, bytes.data());  // a copy, owned by the event
  EXPECT_EQ(e.Data().data[0], 7);              // long types keep the data bytes
  // 0x07A120 is 500000, read high byte first.
  EXPECT_EQ(GetTempoFromEvent(e.Data()), 500000u);

  SongWaveRecord wave{const_cast<OLECHAR*>(L"take.wav"), 100, 200};
  SongEventData w;
  w.type = MPWAVE;
  w.time = 500;
  w.longSize = sizeof wave;
  w.longData = reinterpret_cast<std::uint8_t*>(&wave);
  CSongEvent fresh;
  ASSERT_TRUE(fresh.SetData(w, false));
  EXPECT_EQ(fresh.Data().time, 0);  // a wave event stands at the start of its block
  ASSERT_NE(fresh.Wave(), nullptr);
  EXPECT_NE(fresh.Wave()->path, wave.path);
  EXPECT_STREQ(fresh.Wave()->path, L"take.wav");

  SongEventData bad;
  bad.type = 0x400000;
  EXPECT_FALSE(e.SetData(bad, false));
}

TEST(SongEvent, ShortTypeNeverAdoptsForeignLongData) {
  std::uint8_t foreign[4] = {1, 2, 3, 4};
  SongEventData note;
  note.type = MPNOTE_ON;
  note.longSize = 4;
  // Keeping this pointer would tie the event to a stack array it does not own.
  note.longData = foreign;
  CSongEvent e;
  ASSERT_TRUE(e.SetData(note, false));
  EXPECT_EQ(e.Data().longData, nullptr);
  EXPECT_EQ(e.Data().longSize, 0u);
}

TEST(SongEvent, SetDataFromItsOwnRecordOrOutOfMemoryKeepsTheEvent) {
  std::vector<std::uint8_t> bytes = {0x7F, 1, 2, 3};
  SongWaveRecord wave{const_cast<OLECHAR*>(L"take.wav"), 5, 10};
  SongEventData w;
  w.type = MPWAVE;
  w.longSize = sizeof wave;
  w.longData = reinterpret_cast<std::uint8_t*>(&wave);
  for (const SongEventData& start : {Meta(bytes), w}) {
    CSongEvent event;
    ASSERT_TRUE(event.SetData(start, true));
    const std::vector<std::uint8_t> held(event.Data().longData,
                                         event.Data().longData + event.Data().longSize);
    // An edit of a copy of Data() hands the event its own long-data pointer back.
    SongEventData edited = event.Data();
    edited.time = 480;
    // The argument's long data is the event's own memory here, so SetData has to copy it before
    // letting the old data go.
    ASSERT_TRUE(event.SetData(edited, true));
    EXPECT_EQ(event.Data().time, start.type == MPWAVE ? 0 : 480) << "a wave keeps its time";
    ASSERT_EQ(event.Data().longSize, held.size());
    // A wave's bytes contain its path pointer, which may differ after a fresh copy, so path and
    // clip end are compared instead.
    if (start.type == MPWAVE) {
      EXPECT_EQ(std::wstring(event.Wave()->path), L"take.wav");
      EXPECT_EQ(event.Wave()->clipEnd, 10);
    } else {
      EXPECT_EQ(std::vector<std::uint8_t>(event.Data().longData,
                                          event.Data().longData + event.Data().longSize),
                held);
    }

    SetEventAllocationHook([] { return false; });
    std::vector<std::uint8_t> other = {0x01, 9};
    EXPECT_FALSE(event.SetData(Meta(other), true));
    SetEventAllocationHook(nullptr);
    EXPECT_EQ(event.Data().type, start.type) << "a failed SetData changes nothing";
    EXPECT_EQ(event.Data().longSize, held.size());
  }
}

TEST(SongEvent, TempoHelpers) {
  // The raw value comes back unchanged from GetTempoFromEvent; ClampTempo then holds it between
  // 200000 and 15000000.
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint32_t raw;
    std::uint32_t clamped;
  } cases[] = {
      {{0x51, 0x0F, 0x42, 0x40}, 1000000, 1000000},
      {{0x51, 0x00, 0x00, 0x01}, 1, 200000},
      {{0x51, 0xFF, 0xFF, 0xFF}, 0xFFFFFF, 15000000},
  };
  for (auto& c : cases) {
    EXPECT_EQ(GetTempoFromEvent(Meta(c.bytes)), c.raw);
    EXPECT_EQ(ClampTempo(GetTempoFromEvent(Meta(c.bytes))), c.clamped);
  }
  std::uint8_t out[4];
  SetTempoEventData(0x123456, out);
  EXPECT_EQ(out[0], 0x51);
  EXPECT_EQ(out[1], 0x12);
  EXPECT_EQ(out[3], 0x56);
}
