/*
 * Tests CPlayerAccess against a fake player and a recording output: reading marks and notes,
 * finding tracks, writing the transport state and composing keyboard messages. The fixture hands
 * one access object all the interfaces it works through, three of them served by the same fake
 * player. Each test then arranges the fake, calls access, and checks the results or what the fakes
 * recorded.
 */
#include "plugins/lesson/tests/LessonFixture.h"

namespace lessontest {
namespace {

using lesson::CPlayerAccess;

class PlayerAccessTest : public LessonTest {
protected:
  CPlayerAccess access;
  PlayerAccessTest() {
    access.SetSong(player.Get());
    access.SetParameters(player.Get());
    access.SetTimeConvert(player.Get());
    access.SetOutput(output.Get());
  }
};

TEST_F(PlayerAccessTest, ReadsTheGuideTrackAndLyricMarks) {
  player->AddMeta(*master, {0x7F, 0x43, 0x7B, 0x0C, 0x04, 0x03});
  player->AddMeta(*master, {0x07, '$', 'L', 'y', 'r', 'c', ':', '1', ':'}, 1);
  int right = 0, left = 0, channel = 0;
  ASSERT_TRUE(access.ReadGuideTrackChannels(&right, &left));
  // The channels come back as written in the mark, counted from 1; turning them into 0-based
  // channels is left to the caller.
  EXPECT_EQ(right, 4);
  EXPECT_EQ(left, 3);
  ASSERT_TRUE(access.ReadLyricChannel(&channel)) << "found in the second block";
  EXPECT_EQ(channel, 1);
  EXPECT_EQ(player->locks, player->unlocks) << "every read closes its lock";
}

TEST_F(PlayerAccessTest, MarksWithoutTheirDataAreNoMarks) {
  player->AddMeta(*master, {0x7F, 0x43, 0x7B, 0x0C, 0x04});  // one channel byte missing
  player->AddMeta(*master, {0x07, '$', 'L', 'y', 'r', 'c', ':', ',', '2'});
  player->AddMeta(*master, {0x07, '$', 'L', 'y', 'r', 'c', ':', '5'});
  // The value -9 is no possible channel, so finding it unchanged shows that a failed read leaves
  // its outputs alone.
  int right = -9, left = -9, channel = -9;
  EXPECT_FALSE(access.ReadGuideTrackChannels(&right, &left));
  EXPECT_EQ(right, -9);
  EXPECT_FALSE(access.ReadLyricChannel(&channel)) << "a comma first ends the search";
  EXPECT_EQ(channel, -9);
}

TEST_F(PlayerAccessTest, LoadsSoundingNotesAsOnOffPairsIntoFourBuffers) {
  // All five notes count as note-ons, but loading skips the three with velocity 0. Keys 62 and 65
  // give four events, kept as pairs and not sorted by time: 62 ends at 10 + 100 = 110, ahead of 65
  // ending at 30 + 50 = 80.
  player->AddTrack(1, 2, 1, {Note(60, 0, 100, 0), Note(62, 10, 100, 64), Note(64, 20, 100, 0),
                             Note(65, 30, 50, 64), Note(67, 40, 100, 0)});
  EXPECT_EQ(access.CountNoteOns(1), 5);
  lesson::NoteBuffer* buffers[5] = {};
  ASSERT_TRUE(access.LoadNotes(1, &buffers[0]));
  const auto& events = buffers[0]->events;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].eStatus, MPNOTE_ON);
  EXPECT_EQ(events[1].eStatus, MPNOTE_OFF);
  EXPECT_EQ(events[1].rtTime, 110);
  EXPECT_EQ(events[1].byPost1, 62);
  EXPECT_EQ(events[3].rtTime, 80);
  for (int i = 1; i < 4; ++i) ASSERT_TRUE(access.LoadNotes(1, &buffers[i]));
  EXPECT_FALSE(access.LoadNotes(1, &buffers[4])) << "all four buffers hold notes";
  // Releasing one buffer makes exactly that one available again, so the fifth load gets the same
  // pointer.
  access.ReleaseNotes(buffers[2]);
  EXPECT_TRUE(access.LoadNotes(1, &buffers[4]));
  EXPECT_EQ(buffers[4], buffers[2]);
  EXPECT_FALSE(access.LoadNotes(9, &buffers[0])) << "no such part";
  player->lockFails = true;
  EXPECT_EQ(access.CountNoteOns(1), 0);
}

TEST_F(PlayerAccessTest, FindsPartTracksAndTheMasterTrack) {
  player->AddTrack(3, 5, 1);
  _MPTRACKINFO info{};
  ASSERT_TRUE(access.FindTrackByChannel(5, &info));
  EXPECT_EQ(info.dwTrackNumber, 3u);
  EXPECT_FALSE(access.FindTrackByChannel(-1, &info));
  EXPECT_FALSE(access.FindTrackByChannel(0, &info)) << "the master track is no part";
  ASSERT_TRUE(access.FindMasterTrack(&info));
  EXPECT_EQ(info.dwPortID, kKeyboardPort);
  EXPECT_EQ(access.TrackIdOfPart(3), 2u);
}

TEST_F(PlayerAccessTest, KeyboardMessagesAreTheInstrumentsBytes) {
  access.SetLocalControl(kKeyboardPort, false);
  access.SelectGuideChannel(kKeyboardPort, 255);
  access.KeyLampOn(kKeyboardPort, 60);
  const auto sent = output->Sent();
  // One local-control message, sixteen channel selections and one key lamp make 18. Guide channel
  // 255 matches none of the channels 0 to 15, so each selection carries 0.
  ASSERT_EQ(sent.size(), 18u);
  EXPECT_EQ(sent[0].bytes, (std::vector<BYTE>{0xF0, 0x43, 0xB0, 0x7A, 0x00, 0xF7}));
  EXPECT_EQ(sent[0].channel, 1u);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[1 + i].bytes, (std::vector<BYTE>{0xF0, 0x43, 0x73, 0x01, 0x11, BYTE(i), 0x47, 0x00, 0xF7}));
    EXPECT_EQ(sent[1 + i].channel, DWORD(i));
  }
  EXPECT_EQ(sent[17].bytes, (std::vector<BYTE>{0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x02, 60, 0xF7}));
  EXPECT_EQ(sent[17].port, kKeyboardPort);
}

TEST_F(PlayerAccessTest, TransportWritesOnlyWhatChanges) {
  player->transport = 0x1;
  EXPECT_TRUE(access.Play());
  EXPECT_TRUE(player->transportWrites.empty()) << "already playing";
  EXPECT_TRUE(access.Stop());
  // Stop clears the low bits and keeps the rest: 0x1 became 0x0 above, and 0x12 becomes 0x10 here.
  player->transport = 0x12;
  EXPECT_TRUE(access.Stop());
  EXPECT_EQ(player->transportWrites, (std::vector<DWORD>{0x0, 0x10}));
}

} // namespace
} // namespace lessontest
