/*
 * Converts between ticks, measure positions and reference time on songs whose master events are
 * replaced for each case. SetMaster writes the events and rebuilds the maps, and the conversions
 * then read those maps. A quarter is 960 ticks, so a 4/4 measure is 3840 ticks, and at 500000
 * microseconds a quarter lasts 5000000 reference units. The last two tests use fake services to
 * see which tempi and messages the song sends out.
 */
#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace song;
using namespace song::test;

namespace {

/// A song whose master block holds exactly `events` (the default meter and tempo removed).
void SetMaster(CVelmoDoc& doc, std::vector<EventBuilder> events) {
  // The events go straight into the master block, not through the document's own insertion, so the
  // three calls at the end have to bring the meter, tempo and key maps up to date. Without them
  // the conversions would still use the previous maps.
  CBlock* master = doc.GetMasterBlock();
  master->DeleteAllEvents();
  for (EventBuilder& e : events) {
    auto event = NewSongEvent();
    ASSERT_TRUE(event->SetData(e.Record(), false));
    master->InsertEventSorted(std::move(event));
  }
  doc.RebuildMeterMap();
  doc.ApplyTempoMode();
  doc.RebuildKeyMap();
}

// The measure number goes into the last byte as a signed value: -1 becomes 0xFF and -2 becomes
// 0xFE.
std::vector<std::uint8_t> Pickup(std::int8_t firstMeasure) {
  return {0x7F, 0x43, 0x73, 0, 0, 0, static_cast<std::uint8_t>(firstMeasure)};
}

} // namespace

// Every conversion of the meter, key and tempo maps in one table: each row sets up the master
// track, then checks one conversion.
TEST(MusicalTime, ConversionTable) {
  using E = EventBuilder;
  // One case: master builds the events, setup changes the song afterwards, and convert returns the
  // number to check. The 64-bit result lets measures, ticks and reference times share one column.
  struct Row {
    const char* what;
    std::function<std::vector<EventBuilder>()> master;
    std::function<void(CVelmoDoc&)> setup;
    std::function<std::int64_t(CVelmoDoc&)> convert;
    std::int64_t expected;
  };
  auto none = [] { return std::vector<EventBuilder>{}; };
  auto fourFour = [] { return std::vector<EventBuilder>{E::Meter(0, 4, 2), E::Tempo(0, 500000)}; };
  auto measureOf = [](std::int32_t tick) {
    return [tick](CVelmoDoc& d) { return std::int64_t{d.TickToMeasure(tick).measure}; };
  };
  auto tickOf = [](std::int32_t m, std::int32_t b, std::int32_t t) {
    // Measures and beats count from 1 and ticks from 0, so 3:2:10 is 2 * 3840 + 960 + 10 = 8650.
    return [=](CVelmoDoc& d) { return std::int64_t{d.MeasureToTick({m, b, t})}; };
  };
  auto refOf = [](std::int32_t tick) { return [tick](CVelmoDoc& d) { return d.TickToRefTime(tick); }; };
  auto tickAt = [](std::int64_t ref) {
    return [ref](CVelmoDoc& d) { return std::int64_t{d.RefTimeToTick(ref)}; };
  };
  auto noSetup = [](CVelmoDoc&) {};
  // Used by the rows where the result would leave the 32-bit range and has to stop at its end
  // instead of wrapping round.
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  // Both tempo conversions round down. Tick 1 is 5000000 / 960 = 5208.33, stored as 5208, and 5208
  // converts back to 0.99 of a tick, which gives 0. With a tempo change, each stretch counts at
  // its own tempo: 1920 ticks at 500000 take 10000000, and the next 960 at 1000000 take another
  // 10000000.
  const Row rows[] = {
      {"empty map: tick 3840 is measure 2", none, noSetup, measureOf(3840), 2},
      {"empty map: 3:2:10 is tick 8650", none, noSetup, tickOf(3, 2, 10), 8650},
      {"3/4: tick 2880 is measure 2", [] { return std::vector<EventBuilder>{E::Meter(0, 3, 2)}; },
       noSetup, measureOf(2880), 2},
      {"6/8: 480 ticks per beat, beat 6 at 2400",
       [] { return std::vector<EventBuilder>{E::Meter(0, 6, 3)}; }, noSetup,
       [](CVelmoDoc& d) { return std::int64_t{d.TickToMeasure(2400).beat}; }, 6},
      {"change at 5000 keeps measure 2",
       [] { return std::vector<EventBuilder>{E::Meter(0, 4, 2), E::Meter(5000, 3, 2)}; }, noSetup,
       [](CVelmoDoc& d) {
         // Receives the meter in effect. Tick 5000 lies inside measure 2, which began at 3840, and
         // the change there keeps that number. Measure 3 follows one 3/4 measure later, at 5000 +
         // 2880 = 7880.
         CMeter used;
         d.TickToMeasure(5000, &used);
         return std::int64_t{used.measure};
       },
       2},
      {"change at 5000: tick 5000 + 2880 is measure 3",
       [] { return std::vector<EventBuilder>{E::Meter(0, 4, 2), E::Meter(5000, 3, 2)}; }, noSetup,
       measureOf(7880), 3},
      {"tick -1 is tick -1 of beat 1", fourFour, noSetup,
       [](CVelmoDoc& d) { return std::int64_t{d.TickToMeasure(-1).tick}; }, -1},
      {"pickup: tick 0 is measure -1",
       [] { return std::vector<EventBuilder>{E::Meta(0, Pickup(-1)), E::Meter(0, 4, 2)}; },
       noSetup, measureOf(0), -1},
      {"pickup: tick 3840 is measure 1",
       [] { return std::vector<EventBuilder>{E::Meta(0, Pickup(-1)), E::Meter(0, 4, 2)}; },
       noSetup, measureOf(3840), 1},
      {"pickup: measure 1 is tick 3840",
       [] { return std::vector<EventBuilder>{E::Meta(0, Pickup(-1)), E::Meter(0, 4, 2)}; },
       noSetup, tickOf(1, 1, 0), 3840},
      {"a measure below the range stops at the first tick", none, noSetup,
       tickOf(lowest, 1, 0), lowest},
      {"a measure above the range stops at the last tick", fourFour, noSetup,
       tickOf(highest, highest, 0), highest},
      {"measure before the first entry uses plain 4/4",
       [] { return std::vector<EventBuilder>{E::Meter(3840, 3, 2)}; }, noSetup, tickOf(1, 2, 0),
       960},
      {"two keys at one tick: the later wins",
       [] { return std::vector<EventBuilder>{E::Key(0, 1, 0), E::Key(0, 0xFD, 1)}; }, noSetup,
       [](CVelmoDoc& d) {
         // The maps stay in a local variable so that they live through both calls on the key map.
         auto maps = d.ReadMaps();
         std::int32_t tick, key;
         maps->key.GetEntry(maps->key.FindIndex(0), tick, key);
         // The key packs the event's first value into the high byte and the second into the low
         // byte: 0xFD and 1 give 0xFD01.
         return std::int64_t{key};
       },
       0xFD01},
      {"empty tempo map: tick 960 is 5000000", none, noSetup, refOf(960), 5000000},
      {"empty tempo map: 5000000 is tick 960", none, noSetup, tickAt(5000000), 960},
      {"tick 1 is 5208", fourFour, noSetup, refOf(1), 5208},
      {"5208 is tick 0", fourFour, noSetup, tickAt(5208), 0},
      {"120 then 60: second entry at 10000000",
       [] { return std::vector<EventBuilder>{E::Tempo(0, 500000), E::Tempo(1920, 1000000)}; },
       noSetup, refOf(1920), 10000000},
      {"120 then 60: tick 2880 is 20000000",
       [] { return std::vector<EventBuilder>{E::Tempo(0, 500000), E::Tempo(1920, 1000000)}; },
       noSetup, refOf(2880), 20000000},
      {"120 then 60: 20000000 is tick 2880",
       [] { return std::vector<EventBuilder>{E::Tempo(0, 500000), E::Tempo(1920, 1000000)}; },
       noSetup, tickAt(20000000), 2880},
      {"tempo clamped to 200000",
       [] { return std::vector<EventBuilder>{E::Tempo(0, 1)}; }, noSetup, refOf(960), 2000000},
      {"scaled 0.5 plays twice as fast", fourFour,
       [](CVelmoDoc& d) {
         // The mode is set first, because a tempo set in song mode switches to fixed tempo, as the
         // rows further down rely on. At 200 percent a quarter takes 250000 microseconds, so tick
         // 960 falls at 2500000.
         d.SetTempoMode(TempoMode::Scaled);
         d.SetTempo(200, true);
       },
       refOf(960), 2500000},
      {"scaled 0.5 shows 200 percent", fourFour,
       [](CVelmoDoc& d) {
         d.SetTempoMode(TempoMode::Scaled);
         d.SetTempo(200, true);
       },
       [](CVelmoDoc& d) { return std::int64_t{d.GetTempo(true)}; }, 200},
      {"fixed tempo ignores the song's tempi",
       [] { return std::vector<EventBuilder>{E::Tempo(0, 500000), E::Tempo(960, 250000)}; },
       [](CVelmoDoc& d) { d.SetTempo(1000000, false); },  // song mode switches to fixed
       refOf(1920), 20000000},
      {"fixed mode has one entry", fourFour,
       [](CVelmoDoc& d) { d.SetTempo(1000000, false); },
       [](CVelmoDoc& d) { return std::int64_t(d.ReadMaps()->tempo.Count()); }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new song for each row keeps a tempo mode set by one from reaching the next.
    CVelmoDoc doc;
    SetMaster(doc, row.master());
    row.setup(doc);
    EXPECT_EQ(row.convert(doc), row.expected);
  }
}

TEST(MusicalTime, PositionsRoundTripThroughMeterChanges) {
  using E = EventBuilder;
  CVelmoDoc doc;
  // The meter changes fall on bar lines: two 4/4 measures end at 7680, and two 3/4 measures of
  // 2880 end at 13440. The tempo change at 5000 falls inside a measure.
  SetMaster(doc, {E::Meta(0, Pickup(-2)), E::Meter(0, 4, 2), E::Meter(7680, 3, 2),
                  E::Meter(13440, 6, 3), E::Tempo(0, 500000), E::Tempo(5000, 400000)});
  // The step of 97 shares no factor with 960, so the ticks tried keep shifting within the beat.
  for (std::int32_t tick = 0; tick < 40000; tick += 97) {
    const MusicalPosition pos = doc.TickToMeasure(tick);
    // There is no measure 0: with a pickup of -2 the count runs -2, -1, 1.
    ASSERT_NE(pos.measure, 0) << tick;
    EXPECT_EQ(doc.MeasureToTick(pos), tick);
    EXPECT_LE(doc.RefTimeToTick(doc.TickToRefTime(tick)), tick);
    // Rounding down twice may lose one tick, as tick 1 shows in the table above, but no more than
    // that.
    EXPECT_GE(doc.RefTimeToTick(doc.TickToRefTime(tick)), tick - 1);
  }
}

TEST(MusicalTime, SyncFromMidiClockLeavesTheCoreTempoAlone) {
  FakeSongServices services;
  CVelmoDoc doc(&services);
  doc.SetSyncSource(2);
  doc.UpdateTempoAt(0);
  EXPECT_TRUE(services.coreTempi.empty());
  doc.SetSyncSource(0);
  doc.UpdateTempoAt(0);
  // The list holds exactly one tempo, so neither SetSyncSource call sent one itself. With no
  // master events added, the default 500000 goes out.
  EXPECT_EQ(services.coreTempi, std::vector<std::uint32_t>{500000});
}

TEST(MusicalTime, TempoSettingsAreRefusedWhileRecordingAudio) {
  FakeSongServices services;
  CVelmoDoc doc(&services);
  doc.SetAudioRecording(true);
  doc.SetTempoMode(TempoMode::Song);  // unchanged mode: nothing, not even a refusal
  EXPECT_TRUE(services.messages.empty());
  doc.SetTempo(400000, false);
  // SetTempo in song mode would otherwise switch to fixed tempo, so an unchanged mode shows that
  // the call was turned down as a whole.
  EXPECT_EQ(doc.GetTempoSettings().mode, TempoMode::Song);
  EXPECT_EQ(services.messages, std::vector<std::uint32_t>{kStrBusy});
}
