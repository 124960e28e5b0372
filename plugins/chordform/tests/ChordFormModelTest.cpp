// The chord timeline and the display settings against a fake player.
#include "plugins/chordform/ChordFormModel.h"
#include "plugins/chordform/ChordNames.h"
#include "plugins/chordform/tests/FakeChordPlayer.h"
#include "player/ProjectValueKeys.h"

#include <gtest/gtest.h>

namespace chordform {
namespace {

using namespace chordformtest;

// Chord root bytes: accidental + 3 in bits 4..6, letter + 1 below.
constexpr std::uint8_t kC = 0x31, kE = 0x33, kF = 0x34, kG = 0x35, kA = 0x36;
constexpr std::uint8_t kMajor = 0, kSeventh = 19;

// The player is declared before the model, so the model is destroyed first and the player outlives
// it. A new Fixture starts with fresh lock and read counts.
struct Fixture {
  com::ComPtr<FakeChordPlayer> player = com::MakeObject<FakeChordPlayer>();
  ChordFormModel model;

  void Connect(bool songForms = false, bool resetCapo = true, bool readValues = true) {
    // The same fake fills all three player arguments. Note the order: this helper takes songForms
    // first, the model takes it after resetCapo and readValues. All three are bool, so a swap
    // would compile unnoticed.
    model.Connect(player.Get(), player.Get(), player.Get(), resetCapo, readValues, songForms, 0);
    model.State().PrepareDisplay();
  }
  void Follow(std::int64_t ticks) {
    player->positionTicks = ticks;
    model.FollowTime();
    model.State().PrepareDisplay();
  }
  std::string Now() const { return ChordName(model.State().Now().shownChord); }
  std::string Next() const { return ChordName(model.State().Next().shownChord); }
};

// A 4/4 measure is 4 * 960 = 3840 ticks, so the chords open measures 1, 2 and 3. C major suggests
// capo 0, which leaves the shown names equal to the sounding ones.
std::vector<SongEvent> ThreeChords() {
  return {KeyEvent(0, 0), ChordEvent(0, kC, kMajor), ChordEvent(3840, kG, kSeventh),
          ChordEvent(7680, kA, 8)};
}

TEST(ChordFormModel, FollowsTheSongPosition) {
  // Measure 2 beat 2 is tick 3840 + 960 = 4800. From position 100 a first chord at 3840 is
  // therefore already current, while one at 5000 stays in the next slot. An empty name stands for
  // a slot without a chord.
  const struct {
    const char* name;
    std::vector<SongEvent> events;
    std::int64_t position;
    const char* now;
    const char* next;
  } cases[] = {
      {"between the first two chords", ThreeChords(), 100, "C", "G7"},
      {"on the second chord", ThreeChords(), 3840, "G7", "Am"},
      {"after the last chord: the end slot", ThreeChords(), 8000, "Am", ""},
      // measure 2 beat 1 lies before the limit (beat 2): already shown
      {"first chord before the limit", {ChordEvent(3840, kC, kMajor), ChordEvent(7680, kF, kMajor)}, 100, "C", "F"},
      {"first chord after the limit", {ChordEvent(5000, kC, kMajor), ChordEvent(7680, kF, kMajor)}, 100, "", "C"},
      {"no chord events", {KeyEvent(0, 2)}, 100, "", ""},
      {"a single chord", {ChordEvent(960, kC, kMajor)}, 100, "C", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.player->events = c.events;
    // The position is set before connecting, so these cases test the first reading alone, without
    // FollowTime.
    f.player->positionTicks = c.position;
    f.Connect();
    EXPECT_EQ(f.Now(), c.now);
    EXPECT_EQ(f.Next(), c.next);
    EXPECT_EQ(f.player->locks, f.player->unlocks) << "every hold released";
  }
}

TEST(ChordFormModel, ReadsOnlyUpToTheNextChordAndRestartsAfterAJumpBack) {
  Fixture f;
  f.player->events = ThreeChords();
  f.Connect();
  EXPECT_TRUE(f.model.State().active);
  EXPECT_EQ(f.model.State().Next().time, 3840);
  f.Follow(4000);
  EXPECT_EQ(f.Now(), "G7");
  EXPECT_EQ(f.model.State().Next().time, 7680);
  // Tick 4100 still lies between the chords at 3840 and 7680, so neither slot can change and the
  // walk over the events need not go on.
  const int reads = f.player->eventReads;
  f.Follow(4100);
  EXPECT_EQ(f.player->eventReads, reads) << "a tick before the next chord reads nothing";
  f.Follow(9000);
  EXPECT_EQ(f.model.State().Next().time, kEndTime);
  // Tick 200 lies before chords that were already read. Reading onward from 9000 would find
  // nothing more, so the model has to go back to fill the slots.
  f.Follow(200);
  EXPECT_EQ(f.Now(), "C");
  EXPECT_EQ(f.Next(), "G7");
  f.player->positionFails = true;
  f.Follow(0);
  EXPECT_EQ(f.Now(), "C") << "an unreadable position shows the first chord";
}

TEST(ChordFormModel, AJumpReadsFromAKeptPlaceAndShowsWhatAFreshReadingShows) {
  // 600 chords, one a measure, with a key change half-way through every 50th measure.
  const std::uint8_t roots[] = {kC, kE, kF, kG, kA};
  std::vector<SongEvent> events = {KeyEvent(0, 0)};
  for (int i = 0; i < 600; ++i) {
    events.push_back(ChordEvent(i * 3840, roots[i % 5], i % 3 == 0 ? kSeventh : kMajor));
    // For i = 75 the key is 75 / 50 % 5 - 2 = -1, F major, on beat 3 of that chord's measure. The
    // keys run from -2 to 2, then start over.
    if (i % 50 == 25) events.push_back(KeyEvent(i * 3840 + 1920, i / 50 % 5 - 2));
  }
  Fixture f;
  f.player->events = events;
  f.Connect();
  f.Follow(600 * 3840);  // read through once: the places are kept on the way
  // Back, back again, forward past kept places, back before the first place, to the end.
  for (const std::int64_t position : {300 * 3840 + 100, 25 * 3840 + 2000, 580 * 3840 + 5, 10 * 3840,
                                      450 * 3840 + 1920, 599 * 3840 + 3839}) {
    SCOPED_TRACE(position);
    const int reads = f.player->eventReads;
    f.Follow(position);
    // The reference model has its own player, so its reads do not add to the count of the jump,
    // and it reaches the position with no earlier jumps behind it.
    Fixture fresh;
    fresh.player->events = events;
    fresh.player->positionTicks = position;
    fresh.Connect();
    EXPECT_EQ(f.model.State().Now().time, fresh.model.State().Now().time);
    EXPECT_EQ(f.model.State().Next().time, fresh.model.State().Next().time);
    EXPECT_EQ(f.Now(), fresh.Now());
    EXPECT_EQ(f.Next(), fresh.Next());
    // The key has to be restored along with the chords: position 25 * 3840 + 2000 lies 80 ticks
    // after a key change that falls between two chords.
    EXPECT_EQ(KeyName(f.model.State().soundingKey), KeyName(fresh.model.State().soundingKey));
    // Chords 10 and 25 are so near the start that reading from the beginning is short too, and a
    // low count there would prove nothing about kept places.
    if (position > 100 * 3840) {
      EXPECT_LT(f.player->eventReads - reads, 2 * ChordCheckpoints::kChordsApart) << "read from a kept place";
    }
  }
  EXPECT_EQ(f.player->locks, f.player->unlocks);
}

TEST(ChordFormModel, KeysFollowTheSlotsAndThePosition) {
  Fixture f;
  f.player->events = {KeyEvent(0, 3), ChordEvent(0, kA, kMajor), KeyEvent(1920, -1),
                      ChordEvent(3840, kF, kMajor)};
  f.player->StoreValue(CHORD_CAPO, VT_UI1, 0);  // chords shown as they sound
  // With resetCapo false and readValues true the stored capo 0 stands. The suggestion is still
  // worked out and kept apart in songCapo, which is checked at the end.
  f.Connect(false, false, true);
  EXPECT_EQ(KeyName(f.model.State().soundingKey), "A");
  // Clearing the bits here ensures that kDirtyKey below comes from the key change at 1920 and not
  // from connecting.
  f.model.State().ClearDirty();
  f.Follow(2000);
  EXPECT_EQ(KeyName(f.model.State().soundingKey), "F");
  EXPECT_NE(f.model.State().Dirty() & kDirtyKey, 0u);
  EXPECT_EQ(f.Now(), "A") << "the key changed before the next chord";
  EXPECT_EQ(f.model.State().songCapo, 3) << "suggested by F major, the key in force at the next chord";
}

TEST(ChordFormModel, SongFormsCompleteTheirChordAndLoneFormsAreDropped) {
  // Fret 5 on string 1 (finger 3), open string 2, the rest not played; capo 0 from the song.
  const std::vector<std::uint8_t> pairs = {5, 3, 0, 0, 127, 0, 127, 0, 127, 0, 127, 0};
  Fixture f;
  // The form at 5000 shares its time with no chord event, so it must neither fill a slot of its
  // own nor attach itself to the F chord at 7680.
  f.player->events = {CapoInfoEvent(0, 0),          ChordEvent(0, kC, kMajor),
                      SongFormEvent(0, pairs),      ChordEvent(3840, kG, kMajor),
                      SongFormEvent(5000, pairs),   ChordEvent(7680, kF, kMajor)};
  f.Connect(true);
  const ChordFormState& state = f.model.State();
  EXPECT_TRUE(state.songFormsAvailable);
  EXPECT_TRUE(state.useSongForms);
  EXPECT_TRUE(state.Now().Has(kSlotSongForm) && state.Now().Has(kSlotChord));
  EXPECT_EQ(state.Now().usedForm.strings[0], (StringFingering{5, 3}));
  EXPECT_EQ(state.Now().usedForm.strings[1], (StringFingering{0, 0}));
  f.Follow(4000);
  EXPECT_FALSE(state.Next().Has(kSlotSongForm)) << "the form at 5000 had no chord";
  EXPECT_EQ(f.Next(), "F");

  Fixture without;
  without.player->events = f.player->events;
  without.Connect(false);
  EXPECT_FALSE(without.model.State().songFormsAvailable) << "the user's option is off";
}

TEST(ChordFormModel, TheSongCapoComesFromItsFirstCapoInformation) {
  const std::vector<std::uint8_t> pairs = {1, 2, 2, 3, 4, 4, 127, 0, 127, 0, 127, 0};
  const struct {
    const char* name;
    std::vector<SongEvent> events;
    std::int32_t songCapo;
  } cases[] = {
      {"capo information before the chords",
       {KeyEvent(0, -1), CapoInfoEvent(0, 2), ChordEvent(0, kC, kMajor), SongFormEvent(0, pairs),
        ChordEvent(3840, kF, kMajor)},
       2},
      // F major suggests capo 3; the late information is ignored
      {"capo information after the first chord",
       {KeyEvent(0, -1), ChordEvent(0, kC, kMajor), CapoInfoEvent(100, 2), ChordEvent(3840, kF, kMajor)},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.player->events = c.events;
    f.Connect(true);
    EXPECT_EQ(f.model.State().songCapo, c.songCapo);
    EXPECT_EQ(f.model.State().capoSetting, c.songCapo);
    EXPECT_EQ(f.model.State().capo, c.songCapo);
  }
  // Frets below the song's capo 2 are not played, a fret at the capo is open.
  Fixture f;
  f.player->events = cases[0].events;
  f.Connect(true);
  // Song frets count from the nut, the decoded ones from the capo. With capo 2, fret 1 becomes
  // muted, fret 2 becomes open and loses its finger 3, and fret 4 becomes 4 - 2 = 2 and keeps
  // finger 4.
  const FingeringForm& form = f.model.State().Now().songForm;
  EXPECT_EQ(form.strings[0].fret, kMutedFret);
  EXPECT_EQ(form.strings[1], (StringFingering{0, 0}));
  EXPECT_EQ(form.strings[2], (StringFingering{2, 4}));
}

TEST(ChordFormModel, SettingsMoveTheCapoAndKeepTheProjectValues) {
  Fixture f;
  f.player->events = {KeyEvent(0, 3), ChordEvent(0, kA, kMajor), ChordEvent(3840, kE, kSeventh)};
  f.player->StoreValue(CHORD_CAPO, VT_UI1, 3);
  f.Connect(false, false, true);
  ChordFormState& state = f.model.State();
  ASSERT_EQ(state.capo, 3);

  // +2 semitones: the capo moves with the song and is stored as VT_UI2.
  f.player->transposition = 2;
  // The model takes the transposition from the player, so the field is set before this call. A
  // major rises to B major, and capo 3 + 2 = 5 leaves the played key at F#, as it was.
  f.model.OnTransposeChanged();
  EXPECT_EQ(state.capoSetting, 5);
  EXPECT_EQ(state.capo, 5);
  EXPECT_EQ(f.player->Value(CHORD_CAPO).vt, VT_UI2);
  EXPECT_EQ(f.player->Value(CHORD_CAPO).bVal, 5);
  state.PrepareDisplay();
  EXPECT_EQ(KeyName(state.playKey), "F#") << "B sounding, capo 5";

  // High forms: a capo chosen now changes only the setting, and nothing repaints.
  f.model.SetHighPosition(true);
  state.PrepareDisplay();
  state.ClearDirty();
  f.model.SetCapo(7);
  EXPECT_EQ(state.capoSetting, 7);
  EXPECT_EQ(state.capo, 0);
  EXPECT_EQ(state.Dirty(), 0u);
  f.model.SetHighPosition(false);
  EXPECT_EQ(state.capo, 7);

  // Sounding A major, playing G major; one step up plays Ab major with capo 1.
  f.player->transposition = 0;
  f.model.OnTransposeChanged();
  state.PrepareDisplay();
  ASSERT_EQ(KeyName(state.soundingKey), "A");
  f.model.SetCapo(2);
  state.PrepareDisplay();
  ASSERT_EQ(KeyName(state.playKey), "G");
  chords::KeySignature up = state.playKey;
  chords::TransposeKey(up, 1);
  // The capo is worked out backwards from the wished key: A (9) less Ab (8) leaves capo 1. The -4
  // checked below also pins the spelling to four flats, so G# would fail.
  f.model.SetPlayKey(up);
  state.PrepareDisplay();
  EXPECT_EQ(state.capo, 1);
  EXPECT_EQ(state.playKey.sharpsOrFlats, -4);
  EXPECT_EQ(KeyName(state.playKey), "Ab");
}

TEST(ChordFormModel, ConnectTakesAndWritesBackTheProjectValues) {
  Fixture f;
  f.player->events = {KeyEvent(0, -1), ChordEvent(0, kF, kMajor)};
  f.player->StoreValue(CHORD_HIGH_POSITION, VT_BOOL, VARIANT_TRUE);
  f.Connect(false, true, true);
  EXPECT_TRUE(f.model.State().high);
  EXPECT_EQ(f.model.State().capo, 0);
  EXPECT_EQ(f.model.State().capoSetting, 3) << "F major suggests capo 3";
  // The high position came from the project and is not written again. The capo had no stored
  // value, so the suggested 3 is stored.
  ASSERT_EQ(f.player->projectWrites.size(), 1u) << "only the missing capo is written";
  EXPECT_EQ(f.player->Value(CHORD_CAPO).bVal, 3);

  // StoreValue sends no notice, so the test calls the model's handler itself after the change.
  f.player->StoreValue(CHORD_HIGH_POSITION, VT_BOOL, VARIANT_FALSE);
  f.model.OnHighPositionChanged();
  EXPECT_FALSE(f.model.State().high);
  EXPECT_EQ(f.model.State().capo, 3);
  f.player->StoreValue(CHORD_CAPO, VT_I4, 0x104);  // the low byte counts
  f.model.OnCapoChanged();
  EXPECT_EQ(f.model.State().capo, 4);

  f.model.Disconnect();
  EXPECT_FALSE(f.model.State().active);
  EXPECT_EQ(f.model.State().capoSetting, 4) << "the choice survives a reconnection";
}

} // namespace
} // namespace chordform
