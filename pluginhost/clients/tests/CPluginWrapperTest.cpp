/*
 * Runs plug-in wrappers and the client document against a real song instead of a scripted player.
 * The fixture builds the song, puts a plug-in manager on it as the player and connects the client
 * to that manager. Tests select blocks or events in the song; a wrapper then collects the
 * selection through the client, passes it to the plug-in as event lists and either writes the
 * result back as one undo step or hands the lists to the caller. Edits are checked in the song
 * itself, and the plug-in's journal shows which notes it was given.
 */
#include "pluginhost/clients/CPluginWrapper.h"

#include "player/client/CMPGuards.h"

#include "pluginhost/tests/PluginTestSupport.h"
#include "pluginhost/tests/SongFixture.h"
#include "song/PositionHandles.h"

#include <gtest/gtest.h>

using namespace pluginclients;
using namespace pluginhosttest;

namespace {

/// A song of two tracks with one block of notes 60..63 each and, on track 2, a link block to
/// track 1's block; the program's client document connected to its player.
class SongClientTest : public ::testing::Test {
 protected:
  SongClientTest() {
    EXPECT_TRUE(home.Registered());
    home.ListPlugin(kWrapperPluginKeys[0], ClsidText(kClsidFullPlugin), 2, 0);
    EXPECT_TRUE(FillSong(doc, 2, 1, 4));
    EXPECT_TRUE(doc.BeginUndo("Link"));
    {
      // Inserting a block needs the exclusive lock; the inner scope gives it back before the undo
      // step is closed.
      song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
      song::SongBlockInfo link;
      link.kind = song::kBlockKindLink;
      // The link begins later than the filled block, so it becomes index 1 on track 2.
      link.start = 2 * kFixtureBlockTicks;
      link.end = 3 * kFixtureBlockTicks;
      link.linkTrack = Track(1);
      link.linkBlock = Block(1, 0);
      EXPECT_NE(doc.InsertBlock(Track(2), link, true, 0), nullptr);
    }
    doc.EndUndo(true);
    // Drops the fixture's own step, so the undo name and Undo seen by a test belong to the plug-in
    // run.
    doc.ClearUndo();
    DWORD flags = 0;
    EXPECT_EQ(client.GetInitialise()->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags),
              S_OK);
  }
  // Disconnects while the manager and song still exist.
  ~SongClientTest() override { client.GetInitialise()->MPDisconnect(); }
  // The filled tracks are numbered from 1 and their blocks from 0.
  song::Position Track(int index) { return doc.FindTrackPosition(index); }
  song::Position Block(int track, int index) { return doc.FindBlockPosition(Track(track), index); }
  /// The block's events as note@time.
  std::vector<std::string> NotesOf(int track, int block) {
    std::vector<std::string> notes;
    const song::CBlock* b = doc.GetBlock(Track(track), Block(track, block));
    for (song::Position e = b->Events().GetHeadPosition(); e; e = e->next) {
      const song::SongEventData& d = b->Events().GetAt(e)->Data();
      notes.push_back(std::to_string(d.data[0]) + "@" + std::to_string(d.time));
    }
    return notes;
  }
  std::string Journal(CPluginItem& item) {
    com::ComPtr<ITestPlugin> control;
    item.plugin.As(control);
    return pluginhosttest::Journal(control.Get());
  }
  /// The plug-in connected offline through the wrapper's group, its module's journal cleared.
  CPluginItem* Connect(CPluginWrapper& wrapper) {
    // Clearing the journal drops what connecting wrote to it, leaving just the calls made by the
    // edit under test.
    CPluginItem* item = wrapper.Group().ConnectByClsid(ClsidText(kClsidFullPlugin), MPMODE_OFFLINE);
    com::ComPtr<ITestPlugin> control;
    if (item && SUCCEEDED(item->plugin.As(control))) control->ClearJournal();
    return item;
  }

  // The order matters: the song uses the services, the manager uses the song and the client talks
  // to the manager. Members are destroyed in reverse, so each one goes before what it depends on.
  PluginHome home;
  RecordingSongServices services;
  song::CVelmoDoc doc{&services};
  pluginhost::CPluginManager manager{&doc, 0};
  COMPSDoc client;
};

using Notes = std::vector<std::string>;

} // namespace

TEST_F(SongClientTest, RunsThePluginOverTheSelectedBlocksAsOneUndoStep) {
  doc.SelectBlock(Track(1), Block(1, 0));
  // The link refers to track 1's block, which is selected as well, so running it too would apply
  // the plug-in twice to the same notes.
  doc.SelectBlock(Track(2), Block(2, 1));  // the link block: skipped
  CBlockPluginWrapper wrapper(&client, ClsidText(kClsidFullPlugin));
  CPluginItem* item = Connect(wrapper);
  ASSERT_NE(item, nullptr);
  wrapper.ApplyEdit(*item);

  // The plug-in moved note 60 by 1000 ticks and inserted a note 72 at 0 in each of the three
  // passes (the input list's inserts join the block).
  EXPECT_EQ(NotesOf(1, 0), (Notes{"72@0", "72@0", "72@0", "60@1000", "61@3840", "62@7680", "63@11520"}));
  // This block was not selected and must stay as it was.
  EXPECT_EQ(NotesOf(2, 0), (Notes{"60@0", "61@3840", "62@7680", "63@11520"}));
  const std::string journal = Journal(*item);
  EXPECT_EQ(journal.find("visit 60@0") != std::string::npos, true) << journal;
  std::string undo;
  ASSERT_TRUE(doc.GetUndoName(undo));
  EXPECT_EQ(undo, item->displayName);
  // The wrapper has returned its read and write holds; one left over would keep the song locked
  // after the edit.
  EXPECT_EQ(client.SharedHolds(), 0);
  EXPECT_EQ(client.ExclusiveHolds(), 0);
  ASSERT_TRUE(doc.Undo());
  // A single Undo removes the three inserted notes and moves note 60 back to 0, so all passes were
  // recorded as one step.
  EXPECT_EQ(NotesOf(1, 0), (Notes{"60@0", "61@3840", "62@7680", "63@11520"}));
}

TEST_F(SongClientTest, WithoutASelectionThePluginIsNeverCalled) {
  CBlockPluginWrapper wrapper(&client, ClsidText(kClsidFullPlugin));
  CPluginItem* item = Connect(wrapper);
  ASSERT_NE(item, nullptr);
  wrapper.ApplyEdit(*item);
  const std::string journal = Journal(*item);
  EXPECT_EQ(journal.find("visit"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("insert"), std::string::npos) << journal;
  EXPECT_EQ(NotesOf(1, 0), (Notes{"60@0", "61@3840", "62@7680", "63@11520"}));
  // With nothing to edit, no write hold may remain on the song.
  EXPECT_EQ(client.ExclusiveHolds(), 0);
}

TEST_F(SongClientTest, EventVariantHandsOnlyTheSelectedEvents) {
  // Indexes 0 and 2 pick notes 60 and 62 and leave 61 between them unselected, so handing over a
  // whole range would show up in the journal.
  doc.SelectEvent(Track(2), Block(2, 0), doc.FindEventPosition(Track(2), Block(2, 0), 0));
  doc.SelectEvent(Track(2), Block(2, 0), doc.FindEventPosition(Track(2), Block(2, 0), 2));
  CEventPluginWrapper wrapper(&client, ClsidText(kClsidFullPlugin));
  CPluginItem* item = Connect(wrapper);
  ASSERT_NE(item, nullptr);
  std::vector<std::unique_ptr<CLockedEventList>> output;
  // Passing an output vector makes the wrapper give its lists to the caller, who then owns them,
  // and leave the song unchanged.
  wrapper.ApplyEdit(*item, &output);
  ASSERT_EQ(output.size(), 1u);
  // Two selected events and three inserted ones; nothing was written back.
  EXPECT_EQ(output[0]->Nodes().size(), 5u);
  const std::string journal = Journal(*item);
  EXPECT_EQ(journal.find("visit 61@"), std::string::npos) << journal;
  EXPECT_NE(journal.find("visit 62@7680"), std::string::npos) << journal;
  EXPECT_EQ(NotesOf(2, 0), (Notes{"60@0", "61@3840", "62@7680", "63@11520"}));
}

TEST_F(SongClientTest, ClientDocumentCollectsTheSongsSelections) {
  doc.SelectBlock(Track(1), Block(1, 0));
  doc.SelectBlock(Track(2), Block(2, 0));
  doc.SelectEvent(Track(2), Block(2, 0), doc.FindEventPosition(Track(2), Block(2, 0), 1));
  // The manager gives song access, so the level is 3; a player without it stops at 2.
  EXPECT_EQ(client.ConnectionLevel(), 3);
  CMPReadGuard read(&client);  // the song is read under a hold
  ASSERT_TRUE(read.IsValid());
  ASSERT_EQ(client.RebuildBlockIndex(), 2u);
  // The client names tracks and blocks by DWORD handles, so the song's positions are converted
  // before comparing.
  const DWORD t1 = song::PositionHandles::HandleOf(Track(1));
  const DWORD t2 = song::PositionHandles::HandleOf(Track(2));
  EXPECT_EQ(client.SelectedBlocks()[0].track, t1);
  EXPECT_EQ(client.SelectedBlocks()[0].block, song::PositionHandles::HandleOf(Block(1, 0)));
  EXPECT_EQ(client.SelectedBlocks()[1].track, t2);
  EXPECT_EQ(client.SelectedBlocks()[1].block, song::PositionHandles::HandleOf(Block(2, 0)));
  ASSERT_TRUE(client.CollectSelectedEvents());
  // Events are grouped by block: one selected event gives one entry with one event in it.
  ASSERT_EQ(client.SelectedEvents().size(), 1u);
  EXPECT_EQ(client.SelectedEvents()[0].track, t2);
  ASSERT_EQ(client.SelectedEvents()[0].events.size(), 1u);
  EXPECT_TRUE(client.IsEventSelected(t2, client.SelectedEvents()[0].block,
                                     client.SelectedEvents()[0].events[0]));
  // Marks go through the song: unmarking the first block leaves one selected block.
  read.Release();
  CMPWriteGuard write(&client, std::string_view("Unmark"));
  ASSERT_TRUE(write.Held());
  EXPECT_TRUE(client.UnmarkBlock(t1, song::PositionHandles::HandleOf(Block(1, 0))));
  // The index is a snapshot, so it has to be rebuilt before it reflects the unmarked block.
  EXPECT_EQ(client.RebuildBlockIndex(), 1u);
  EXPECT_TRUE(client.Unlock(1));
  // The song's meter: 4/4 at 960 ticks per quarter gives 960-tick beats.
  MeterInfo meter;
  LONG beat = 0;
  ASSERT_TRUE(client.GetMeterInfo(0, meter, beat));
  EXPECT_EQ(meter.denominatorCode, 2u);
  // Code 2 stands for quarters: 960 * 4 / 2^2 = 960.
  EXPECT_EQ(beat, 960);
}

TEST_F(SongClientTest, ClientDocumentRefusesOfflineOnTheSongsPlayer) {
  COMPSDoc offline;
  DWORD flags = 0;
  // The fixture's client connected to this same player with MPMODE_PLAY, so the mode alone causes
  // the refusal.
  EXPECT_EQ(offline.GetInitialise()->MPConnect(manager.GetUnknown(), nullptr, MPMODE_OFFLINE, 0, &flags),
            E_FAIL);
  EXPECT_FALSE(offline.IsConnected());
}
