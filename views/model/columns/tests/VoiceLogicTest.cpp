// The "Voice" cell: the first program of a track's first block, named by the database and
// cached per track, and what the voice dialog opens with and leaves behind.
#include "song/tests/SongTestSupport.h"
#include "views/model/columns/VoiceLogic.h"
#include "views/model/columns/tests/ColumnSongFixture.h"
#include "views/model/tests/SongBlocks.h"

#include <gtest/gtest.h>

namespace views {
namespace {

using song::test::EventBuilder;
using test::ColumnSong;
using test::Content;

// Fills only the type, the time and the three data bytes. For a control change `first` is the
// controller number and `second` its value, so (0, 3) is bank select MSB 3 and (32, 4) is LSB 4.
// For a program change `first` is the program, counted from 0.
EventBuilder Short(std::uint32_t type, std::int32_t time, std::uint8_t first, std::uint8_t second = 0,
                   std::uint8_t third = 0) {
  EventBuilder event;
  event.data.type = type;
  event.data.time = time;
  event.data.data[0] = first;
  event.data.data[1] = second;
  event.data.data[2] = third;
  return event;
}

// A song with MIDI tracks 1 to 3 on port 1, all channels on kSynthDevice, and a VoiceLogic.
struct VoiceSong {
  // The members are built in declaration order before this body runs: `blocks` binds to the
  // document inside `song`, so `song` has to stay declared first. `logic` comes last and is
  // therefore destroyed before the document it was given.
  VoiceSong() {
    song.AllChannelsOn(test::kSynthDevice);
    test::MakeTracks(*song.doc, 3, [](song::SongTrackInfo& info, int) { info.port = 1; });
    logic.SetSong(song.doc.get());
  }
  // Looks the track up by its current number on each call, so after a move and a renumbering the
  // same index can name another track. EXPECT is used because ASSERT cannot leave a function that
  // returns a value.
  song::SongTrackInfo Info(int index) {
    song::SongTrackInfo info;
    EXPECT_TRUE(song.doc->GetTrackInfo(song.doc->FindTrackPosition(index), info));
    return info;
  }
  ColumnSong song;
  test::SongBlocks blocks{*song.doc};
  VoiceLogic logic;
};

// Bank selects count only up to the first program: controller 0 gives 3, controller 32 gives 4,
// and program 9 ends the search before program 11. A patch event carries all three values itself,
// so the bank select after it changes nothing.
TEST(VoiceLogic, FirstProgramOfTheFirstBlockOnly) {
  VoiceSong s;
  struct Case {
    const char* name;
    std::vector<std::vector<EventBuilder>> blocks;
    std::optional<TrackVoice> voice;
  } cases[] = {
      {"no block", {}, std::nullopt},
      {"no program change", {{Short(MPCNTRL_CHNG, 0, 0, 3)}}, std::nullopt},
      {"bank selects then a program",
       {{Short(MPCNTRL_CHNG, 0, 0, 3), Short(MPCNTRL_CHNG, 1, 32, 4), Short(MPPROG_CHNG, 2, 9),
         Short(MPPROG_CHNG, 3, 11)}},
       TrackVoice{3, 4, 9}},
      {"a patch event", {{Short(MPPATCH, 0, 5, 6, 7), Short(MPCNTRL_CHNG, 1, 0, 1)}}, TrackVoice{5, 6, 7}},
      {"the second block is not read", {{EventBuilder::Note(0, 60, 10)}, {Short(MPPROG_CHNG, 0, 1)}}, std::nullopt},
  };
  int track = 1;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.blocks.Edit([] {});
    std::int32_t start = 0;
    for (std::vector<EventBuilder>& events : c.blocks) {
      s.blocks.AddBlock(track, start, start + 480, events);
      // Leaves a gap of 480 ticks after each block: the two blocks of the last case lie at 0 to
      // 480 and 960 to 1440.
      start += 960;
    }
    const std::optional<TrackVoice> voice = FindFirstProgram(*s.song.doc, s.song.doc->FindTrackPosition(track));
    // Has to be an ASSERT: the comparisons below dereference both optionals, and the expected one
    // is empty when the two disagree.
    ASSERT_EQ(voice.has_value(), c.voice.has_value());
    if (voice) {
      EXPECT_EQ(voice->bankMsb, c.voice->bankMsb);
      EXPECT_EQ(voice->bankLsb, c.voice->bankLsb);
      EXPECT_EQ(voice->program, c.voice->program);
    }
    test::MakeTracks(*s.song.doc, 3, [](song::SongTrackInfo& info, int) { info.port = 1; });
  }
}

// The fallback text counts programs from 1, so the stored byte 0 reads "PC:1". Track 2's bank
// select 1 and program 4 match the one database entry; track 1's program 0 has none.
TEST(VoiceLogic, NamesTheFirstVoiceAndCachesOnlyDatabaseNames) {
  VoiceSong s;
  s.blocks.AddBlock(1, 0, 480, {Short(MPPROG_CHNG, 0, 0)});
  s.blocks.AddBlock(2, 0, 480, {Short(MPCNTRL_CHNG, 0, 0, 1), Short(MPPROG_CHNG, 0, 4)});
  s.blocks.AddBlock(3, 0, 480, {EventBuilder::Note(0, 60, 10)});
  Content().voices = {{test::kSynthDevice, 1, 0, 4, L"Warm Pad"}};
  EXPECT_EQ(s.logic.GetText(s.Info(1)), "PC:1") << "no database name";
  EXPECT_EQ(s.logic.Cached(s.song.doc->FindTrackPosition(1)), nullptr) << "a PC text is not cached";
  EXPECT_EQ(s.logic.GetText(s.Info(2)), "Warm Pad");
  EXPECT_EQ(s.logic.GetText(s.Info(3)), "") << "no program change";
  const int queries = Content().voiceQueries;
  EXPECT_EQ(s.logic.GetText(s.Info(2)), "Warm Pad");
  EXPECT_EQ(Content().voiceQueries, queries) << "the second time from the cache";
  // Track 2's name was cached for kSynthDevice. With channel 0 on another device the entry no
  // longer fits, and the database has no voice for that device, so the text falls back to program
  // 4 + 1.
  s.song.Port().channelToneMap[0] = test::kOtherDevice;
  EXPECT_EQ(s.logic.GetText(s.Info(2)), "PC:5") << "a cached name of another tone generator is not used";

  // Both copies still describe track 2, which has a program, so the empty text comes from the port
  // or the kind alone and not from a missing voice.
  song::SongTrackInfo outside = s.Info(2);
  outside.port = 9;
  EXPECT_EQ(s.logic.GetText(outside), "");
  song::SongTrackInfo audio = s.Info(2);
  audio.kind = song::kTrackKindAudio;
  EXPECT_EQ(s.logic.GetText(audio), "");
}

// The cache is keyed by track position, which a move may change, so whoever moves a track has to
// carry its entry over with MoveCacheEntry. The block has no bank select, and its program 4
// matches the database entry of bank 0, 0.
TEST(VoiceLogic, AMovedTrackKeepsItsCachedName) {
  VoiceSong s;
  s.blocks.AddBlock(2, 0, 480, {Short(MPPROG_CHNG, 0, 4)});
  Content().voices = {{test::kSynthDevice, 0, 0, 4, L"Warm Pad"}};
  ASSERT_EQ(s.logic.GetText(s.Info(2)), "Warm Pad");
  const song::Position old = s.song.doc->FindTrackPosition(2);
  song::Position moved = nullptr;
  test::InStep(*s.song.doc, [&] { moved = s.song.doc->MoveTrack(old, s.song.doc->FindTrackPosition(3)); });
  ASSERT_TRUE(moved);
  // Info(3) below finds the track by number, so the numbers have to follow the new order first.
  s.song.doc->RenumberTracks();
  s.logic.MoveCacheEntry(old, moved);
  // With the database empty a new lookup could give only "PC:5", so "Warm Pad" proves that the
  // entry was moved.
  Content().voices.clear();
  EXPECT_EQ(s.logic.GetText(s.Info(3)), "Warm Pad") << "from the cache under its new key";
  ASSERT_NE(s.logic.Cached(moved), nullptr);
  // The track list may give the moved track its old node's address.
  if (old != moved) {
    EXPECT_EQ(s.logic.Cached(old), nullptr);
  }
}

TEST(VoiceLogic, TheDialogOpensOnTheTracksVoiceAndOkCachesTheChoice) {
  VoiceSong s;
  s.blocks.AddBlock(1, 0, 480, {Short(MPCNTRL_CHNG, 0, 0, 2), Short(MPPROG_CHNG, 0, 6)});
  song::SongTrackInfo info = s.Info(1);
  info.channel = 3;
  VoiceChoice choice;
  // Starts at a value other than 0 to show that a successful call resets it.
  std::uint32_t message = 7;
  ASSERT_TRUE(s.logic.PrepareVoiceChoice(info, choice, message));
  EXPECT_EQ(message, 0u);
  EXPECT_EQ(choice.voice.eStatus, MPPATCH);
  EXPECT_EQ(choice.voice.byPost1, 2);
  EXPECT_EQ(choice.voice.byPost3, 6);
  EXPECT_EQ(choice.device, test::kSynthDevice);
  EXPECT_EQ(choice.song, s.song.doc.get());
  EXPECT_EQ(choice.port, 1);
  EXPECT_EQ(choice.channel, 3);
  EXPECT_EQ(choice.track, s.song.doc->FindTrackPosition(1));
  ASSERT_TRUE(Content().selected);
  EXPECT_EQ(Content().selected->kind, DWORD(DBK_VOICES));
  EXPECT_EQ(Content().selected->value.data.bytes[2], 6) << "the database selects the track's voice";

  // Only the program changes; the bank stays 2. The block in the song still holds program 6, so
  // the texts below show that the accepted choice goes before the song's own events.
  tagMPEVENT chosen = choice.voice;
  chosen.byPost3 = 20;
  Content().selectedText = L"Bright Piano";
  s.logic.AcceptVoiceChoice(choice, chosen);
  EXPECT_EQ(s.logic.GetText(info), "Bright Piano");
  Content().selectedText.clear();
  // An empty database text still leaves the chosen voice behind: the text becomes "PC:21" from
  // program 20, not "PC:7" from the block.
  s.logic.AcceptVoiceChoice(choice, chosen);
  EXPECT_EQ(s.logic.GetText(info), "PC:21") << "no database text";
  ASSERT_TRUE(s.logic.PrepareVoiceChoice(info, choice, message));
  EXPECT_EQ(choice.voice.byPost3, 20) << "the cached voice opens the dialog next time";
}

// Channel -1 stands for all channels. The dialog then works on channel 0, which is right only
// while the port's channels share one device; moving channel 9 alone to another is enough for a
// refusal with a message.
TEST(VoiceLogic, ATrackOnAllChannelsNeedsOneToneGenerator) {
  VoiceSong s;
  song::SongTrackInfo info = s.Info(1);
  info.channel = -1;
  VoiceChoice choice;
  std::uint32_t message = 0;
  ASSERT_TRUE(s.logic.PrepareVoiceChoice(info, choice, message));
  EXPECT_EQ(choice.device, test::kSynthDevice) << "channel 0's";
  EXPECT_EQ(choice.channel, 0);
  EXPECT_EQ(choice.voice.byPost3, 0) << "no program: an all-zero voice";
  s.song.Port().channelToneMap[9] = test::kOtherDevice;
  EXPECT_FALSE(s.logic.PrepareVoiceChoice(info, choice, message));
  EXPECT_EQ(message, kToneGeneratorsDifferMessage);
}

// Refusal without a database leaves the message at 0, so a caller can tell it from the refusal
// over differing tone generators, which has a text to show.
TEST(VoiceLogic, NothingWithoutADatabase) {
  ColumnSong song(false);
  test::MakeTracks(*song.doc, 1, [](song::SongTrackInfo& info, int) { info.port = 1; });
  VoiceLogic logic;
  logic.SetSong(song.doc.get());
  song::SongTrackInfo info;
  ASSERT_TRUE(song.doc->GetTrackInfo(song.doc->FindTrackPosition(1), info));
  EXPECT_EQ(logic.GetText(info), "");
  VoiceChoice choice;
  std::uint32_t message = 0;
  EXPECT_FALSE(logic.PrepareVoiceChoice(info, choice, message));
  EXPECT_EQ(message, 0u);
}

} // namespace
} // namespace views
