#include "views/model/CBlockCommands.h"

#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"
#include "views/model/tests/SongBlocks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace views {
namespace {

using song::Position;
using song::test::EventBuilder;

// Remembers whether the song's lock was still held when a message was shown.
struct Services : song::test::FakeSongServices {
  int ShowMessage(std::uint32_t id, std::uint32_t type) override {
    lockedAtMessage.push_back(doc && doc->Lock().IsWriteLockedByCaller());
    return FakeSongServices::ShowMessage(id, type);
  }
  song::CVelmoDoc* doc = nullptr;
  std::vector<bool> lockedAtMessage;
};

// The master track and six MIDI tracks "1" to "6"; the history starts empty.
class BlockCommandsTest : public ::testing::Test, protected test::SongBlocks {
 protected:
  BlockCommandsTest() : SongBlocks(m_doc) {}
  void SetUp() override {
    m_services.doc = &m_doc;
    test::MakeTracks(m_doc, 6, [](song::SongTrackInfo& info, int i) {
      info.port = 10 + i;
      info.channel = i - 1;
    });
    m_commands.SetSongDocument(&m_doc);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!m_wavePath.empty()) std::filesystem::remove(m_wavePath, ignored);
  }
  static EventBuilder Note(std::int32_t time, std::uint32_t channel, std::int32_t length = 100) {
    EventBuilder e = EventBuilder::Note(time, 60, length);
    e.data.channel = channel;
    return e;
  }
  song::SongTrackInfo Info(int index) {
    song::SongTrackInfo info;
    m_doc.GetTrackInfo(Track(index), info);
    return info;
  }
  // A mono 16-bit 11025 Hz wave of two seconds (20,000,000 in 100 ns).
  std::wstring WriteWave() {
    m_wavePath = std::filesystem::temp_directory_path() /
                 ("views-resize-" + std::to_string(::getpid()) + ".wav");
    const std::uint32_t rate = 11025, dataBytes = 2 * rate * 2;
    song::test::Bytes b;
    b.raw("RIFF").u32(36 + dataBytes).raw("WAVE").raw("fmt ").u32(16).u16(1).u16(1).u32(rate)
        .u32(rate * 2).u16(2).u16(16).raw("data").u32(dataBytes);
    b.v.resize(b.v.size() + dataBytes);
    std::ofstream(m_wavePath, std::ios::binary).write(reinterpret_cast<const char*>(b.v.data()),
                                                      static_cast<std::streamsize>(b.v.size()));
    return m_wavePath.wstring();
  }
  // An audio track (index 7) with a selected block at 3840 playing [clipStart, clipEnd) of the
  // wave, and an unselected link to it at 7680.
  void AddAudioBlock(std::int64_t clipStart, std::int64_t clipEnd) {
    std::wstring path = WriteWave();
    Edit([&] {
      song::SongTrackInfo info;
      info.kind = song::kTrackKindAudio;
      info.index = 7;
      ASSERT_TRUE(m_doc.InsertTrack(info, true, 0));
      song::SongBlockInfo block;
      block.start = 3840;
      block.end = 3840 + m_doc.RefTimeToTick(clipEnd - clipStart);
      m_audio = m_doc.InsertBlock(Track(7), block, true, 0);
      ASSERT_TRUE(m_audio);
      song::SongWaveRecord wave{path.data(), clipStart, clipEnd};
      song::SongEventData event;
      song::InitSongEvent(event);
      event.type = MPWAVE;
      event.longData = reinterpret_cast<std::uint8_t*>(&wave);
      event.longSize = sizeof wave;
      ASSERT_TRUE(m_doc.InsertEvent(Track(7), m_audio, event, false, 0));
      song::SongBlockInfo link = block;
      link.kind = song::kBlockKindLink;
      link.start = 7680;
      link.end = 7680 + (block.end - block.start);
      link.linkTrack = Track(7);
      link.linkBlock = m_audio;
      ASSERT_TRUE(m_doc.InsertBlock(Track(7), link, true, 0));
    });
    m_doc.SelectBlock(Track(7), m_audio);
  }
  const song::SongWaveRecord& Clip() {
    auto& blocks = m_doc.GetTrack(Track(7))->Blocks();
    const song::CBlock* audio = blocks.GetAt(blocks.GetHeadPosition());
    return *audio->Events().GetAt(audio->Events().GetHeadPosition())->Wave();
  }

  Services m_services;
  song::CVelmoDoc m_doc{&m_services};
  CBlockCommands m_commands;
  std::filesystem::path m_wavePath;
  Position m_audio = nullptr;
};

TEST_F(BlockCommandsTest, UnmixMakesOneTrackPerChannelBelowTheSource) {
  AddBlock(2, 1920, 5760, {Note(0, 3), EventBuilder::Tempo(10, 500000), Note(480, 3)});
  AddBlock(4, 0, 3840, {Note(0, 1), Note(100, 10), Note(200, 1)});
  ASSERT_TRUE(m_commands.OnDivideIntoChannels());
  // Track 2's block went to a new track 3 on channel 3, the meta event with it; track 4
  // (now 5) gave two tracks on channels 1 and 10.
  EXPECT_EQ(Blocks(), "3:1920-2500/3 6:0-300/2 7:0-200/1");  // blocks grow over their events
  EXPECT_EQ(Info(3).channel, 3);
  EXPECT_EQ(Info(3).name, "2");
  EXPECT_EQ(Info(6).channel, 1);
  EXPECT_EQ(Info(7).channel, 10);
  EXPECT_EQ(m_doc.GetTrackCount(), 10u);
  EXPECT_EQ(StepName(), kUnmixBlockStep);
}

TEST_F(BlockCommandsTest, UnmixLeavesABlockWithoutChannelEventsAlone) {
  AddBlock(2, 0, 3840, {EventBuilder::Tempo(0, 500000), EventBuilder::Key(10, 0, 0)});
  const auto before = song::test::SongBytes(m_doc);
  ASSERT_TRUE(m_commands.OnDivideIntoChannels());
  EXPECT_EQ(song::test::SongBytes(m_doc), before);
}

TEST_F(BlockCommandsTest, MixGathersOnANewTrackAboveTheUppermost) {
  AddBlock(4, 3840, 7680, {Note(0, 4), Note(960, 4)});
  AddBlock(2, 1920, 3840, {Note(100, 2)});
  ASSERT_TRUE(m_commands.OnMixBlock());
  EXPECT_EQ(Blocks(), "2:1920-4900/3");
  EXPECT_EQ(Info(2).channel, -1);
  EXPECT_EQ(Info(2).port, 12);  // the port of the track that stood at its place
  std::vector<std::int32_t> times;
  auto& block = *m_doc.GetTrack(Track(2))->Blocks().GetAt(FirstBlock(2));
  for (Position e = block.Events().GetHeadPosition(); e; e = block.Events().Next(e))
    times.push_back(block.Info().start + block.Events().GetAt(e)->Data().time);
  EXPECT_EQ(times, (std::vector<std::int32_t>{2020, 3840, 4800}));  // song times kept
}

TEST_F(BlockCommandsTest, LinkOfALinkRefersToItsTarget) {
  const Position source = AddBlock(2, 0, 1920, {Note(0, 1)}, "Verse");
  ASSERT_TRUE(m_commands.OnCreateLinkBlock());
  EXPECT_EQ(Blocks(), "2:0-1920/1 2:1920-3840/1L");
  m_doc.ClearBlockSelection();
  const Position link = LastBlock(2);
  // Move the first link to another track, then link it again.
  Edit([&] { ASSERT_TRUE(m_doc.MoveBlock(Track(2), link, Track(5), 7680)); });
  m_doc.SelectBlock(Track(5), FirstBlock(5));
  ASSERT_TRUE(m_commands.OnCreateLinkBlock());
  song::SongBlockInfo info;
  ASSERT_TRUE(m_doc.GetBlockInfo(Track(2), LastBlock(2), info));
  EXPECT_EQ(info.kind, song::kBlockKindLink);
  EXPECT_EQ(info.linkBlock, source);
  EXPECT_EQ(info.start, 9600);
  EXPECT_EQ(info.end, 11520);
  EXPECT_EQ(info.name, "**Verse");
}

TEST_F(BlockCommandsTest, MoveAbsoluteKeepsDistances) {
  AddBlock(3, 7680, 8000, {});
  AddBlock(2, 3840, 4000, {});
  ASSERT_TRUE(m_commands.OnMoveBlock(false, 0));
  EXPECT_EQ(Blocks(), "2:0-160/0 3:3840-4160/0");
  ASSERT_TRUE(m_commands.OnMoveBlock(true, 960));
  EXPECT_EQ(Blocks(), "2:960-1120/0 3:4800-5120/0");
}

TEST_F(BlockCommandsTest, ConvertGivesALinkItsOwnEvents) {
  AddBlock(2, 0, 1920, {Note(0, 1), Note(960, 1)});
  ASSERT_TRUE(m_commands.OnCreateLinkBlock());
  m_doc.ClearBlockSelection();
  m_doc.SelectBlock(Track(2), LastBlock(2));
  ASSERT_TRUE(m_commands.OnConvertToNormalBlock());
  EXPECT_EQ(Blocks(), "2:0-1920/2 2:1920-3840/2");  // no longer a link
  EXPECT_EQ(StepName(), kConvertToNormalBlockStep);
}

TEST_F(BlockCommandsTest, MidiResizeStopsAtTheLastEventsEnd) {
  AddBlock(2, 3840, 7680, {Note(0, 1, 100), Note(960, 1, 1000)});
  struct Case {
    std::int32_t delta;
    const char* blocks;
  };
  const Case cases[] = {
      {-3000, "2:3840-5800/2"},  // the second note ends at 960 + 1000
      {960, "2:3840-6760/2"},
      {-99999, "2:3840-5800/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    ASSERT_TRUE(m_commands.ResizeBlocks(c.delta, false, false));
    EXPECT_EQ(Blocks(), c.blocks);
  }
  ASSERT_TRUE(m_commands.ResizeBlocks(960, true, false));  // a left edge leaves MIDI alone
  EXPECT_EQ(Blocks(), "2:3840-5800/2");
}

TEST_F(BlockCommandsTest, AudioLeftEdgeMovesTheClipAndTheLinks) {
  // One second of clip (1920 ticks at 120 bpm), starting half a second into the file.
  AddAudioBlock(5000000, 15000000);
  ASSERT_TRUE(m_commands.ResizeBlocks(960, true, false));
  EXPECT_EQ(Blocks().substr(Blocks().find("7:")), "7:4800-5760/1 7:8640-9600/1L");
  EXPECT_EQ(Clip().clipStart, 10000000);
  EXPECT_EQ(Clip().clipEnd, 15000000);
  // Back past the file's start: the clip starts at 0 and the block where that lies.
  ASSERT_TRUE(m_commands.ResizeBlocks(-5000, true, false));
  EXPECT_EQ(Blocks().substr(Blocks().find("7:")), "7:2880-5760/1 7:6720-9600/1L");
  EXPECT_EQ(Clip().clipStart, 0);
  EXPECT_EQ(StepName(), kResizeBlockStep);
}

TEST_F(BlockCommandsTest, AudioRightEdgeStopsAtTheFilesEnd) {
  AddAudioBlock(0, 10000000);
  struct Case {
    std::int32_t delta;
    std::int64_t clipEnd;
    std::int32_t end;
  };
  const Case cases[] = {
      {960, 15000000, 6720},
      {9999, 20000000, 7680},  // the file is two seconds long
      {-99999, 0, 3840},       // not before the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    ASSERT_TRUE(m_commands.ResizeBlocks(c.delta, false, false));
    EXPECT_EQ(Clip().clipEnd, c.clipEnd);
    song::SongBlockInfo info;
    m_doc.GetBlockInfo(Track(7), FirstBlock(7), info);
    EXPECT_EQ(info.end, c.end);
  }
}

TEST_F(BlockCommandsTest, ResizeReportsLinksOnceTheLockIsFree) {
  AddBlock(2, 0, 1920, {Note(0, 1)});
  ASSERT_TRUE(m_commands.OnCreateLinkBlock());
  m_doc.SelectBlock(Track(2), LastBlock(2));
  ASSERT_TRUE(m_commands.ResizeBlocks(960, false, false));
  // The link is not resized itself; the song gives links their target's length.
  EXPECT_EQ(Blocks(), "2:0-2880/1 2:1920-4800/1L");
  ASSERT_EQ(m_services.messages, (std::vector<std::uint32_t>{kStrUnableToEditLinkBlock}));
  EXPECT_EQ(m_services.lockedAtMessage, (std::vector<bool>{false}));
  // A caller holding the lock (an insert drag) reports itself.
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  ASSERT_TRUE(m_commands.ResizeBlocks(960, false, true));
  EXPECT_EQ(m_services.messages.size(), 1u);
}

// Every MIDI command is one step named by its label; one undo gives back the song's archive.
TEST_F(BlockCommandsTest, OneUndoRestoresTheSongByteForByte) {
  struct Case {
    const char* step;
    std::function<bool(CBlockCommands&)> run;
  };
  const Case cases[] = {
      {kUnmixBlockStep, [](CBlockCommands& c) { return c.OnDivideIntoChannels(); }},
      {kMixBlockStep, [](CBlockCommands& c) { return c.OnMixBlock(); }},
      {kMoveBlockStep, [](CBlockCommands& c) { return c.OnMoveBlock(true, 480); }},
      {kCreateLinkBlockStep, [](CBlockCommands& c) { return c.OnCreateLinkBlock(); }},
      {kResizeBlockStep, [](CBlockCommands& c) { return c.ResizeBlocks(960, false, false); }},
  };
  AddBlock(2, 0, 3840, {Note(0, 1), Note(100, 9), EventBuilder::Tempo(200, 600000)});
  AddBlock(5, 1920, 3840, {Note(0, 5)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Undo gives the blocks new positions, and the selection does not come back with them.
    m_doc.ClearBlockSelection();
    m_doc.SelectBlock(Track(2), FirstBlock(2));
    m_doc.SelectBlock(Track(5), FirstBlock(5));
    const auto before = song::test::SongBytes(m_doc);
    ASSERT_TRUE(c.run(m_commands));
    EXPECT_EQ(StepName(), c.step);
    EXPECT_NE(song::test::SongBytes(m_doc), before);
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(song::test::FirstDifference(song::test::SongBytes(m_doc), before), -1);
    EXPECT_EQ(StepName(), "");
  }
}

TEST_F(BlockCommandsTest, AFailingCommandIsCancelledWhole) {
  AddBlock(2, 0, 960, {Note(0, 1)});
  // The master block's events go onto the new track, then the song refuses to delete it.
  const Position master = m_doc.GetFirstTrackPosition();
  m_doc.SelectBlock(master, m_doc.GetTrack(master)->Blocks().GetHeadPosition());
  const auto before = song::test::SongBytes(m_doc);
  EXPECT_FALSE(m_commands.OnMixBlock());
  EXPECT_EQ(song::test::FirstDifference(song::test::SongBytes(m_doc), before), -1);
  EXPECT_EQ(m_doc.UndoStepCount(), 0u);
}

TEST(BlockCommands, WithoutASongNothingRuns) {
  CBlockCommands commands;
  EXPECT_FALSE(commands.OnMixBlock());
  EXPECT_FALSE(commands.ResizeBlocks(1, false, false));
}

} // namespace
} // namespace views
