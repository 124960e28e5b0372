// The song document and its tracks own plug-in managers through the installed factory, and the
// track index map follows the track list.
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerFactory.h"
#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"

#include <gtest/gtest.h>

TEST(SongPluginManagers, DocumentAndTracksOwnManagersThroughTheFactory) {
  {
    // Built while no factory is installed, in a scope of its own so that it is gone before the
    // factory arrives.
    song::CVelmoDoc without;
    EXPECT_EQ(without.PluginManager(), nullptr) << "no factory installed";
  }
  // Declared before the documents and tracks that use it, so it is destroyed after them.
  pluginhost::ScopedManagerFactory factory;
  song::CVelmoDoc doc;
  ASSERT_NE(doc.PluginManager(), nullptr);
  EXPECT_EQ(doc.PluginManager()->Document(), &doc);
  EXPECT_EQ(doc.PluginManager()->Identifier(), 0u);
  com::ComPtr<IConnectionPoint> point;
  EXPECT_EQ(doc.PluginManager()->FindConnectionPoint(IMPTimeSink::kIid, point.Put()), S_OK);
  for (song::Position p = doc.GetFirstTrackPosition(); p; p = p->next) {
    ASSERT_NE(doc.GetTrack(p)->PluginManager(), nullptr);
    EXPECT_EQ(doc.GetTrack(p)->PluginManager()->Document(), &doc);
  }
  song::CTrack loose;
  ASSERT_NE(loose.PluginManager(), nullptr);
  // A track outside a song still has a manager, only without a document. SetDocument on the track
  // passes the document on to that manager.
  EXPECT_EQ(loose.PluginManager()->Document(), nullptr);
  EXPECT_EQ(loose.PluginManager()->FindConnectionPoint(IMPTimeSink::kIid, point.Put()), S_OK);
  loose.SetDocument(&doc);
  EXPECT_EQ(loose.PluginManager()->Document(), &doc);

  // The missing document is not the reason for the refusal, since the loose track's manager found
  // the same point without one.
  pluginhost::CPluginManager disabled(nullptr, 5);
  EXPECT_EQ(disabled.FindConnectionPoint(IMPTimeSink::kIid, point.Put()), CONNECT_E_NOCONNECTION);
}

TEST(SongPluginManagers, TrackIndexMapFollowsTheTrackList) {
  song::CVelmoDoc doc;
  std::vector<std::uint32_t> handles;
  {
    // Collected in list order, so handles[i] belongs to track i.
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    for (song::Position p = doc.GetFirstTrackPosition(); p; p = p->next)
      handles.push_back(song::PositionHandles::HandleOf(p));
  }
  doc.BuildTrackIndexMap();
  for (std::int32_t i : {0, 1, 5, static_cast<std::int32_t>(handles.size()) - 1}) {
    std::int32_t index = -1;
    EXPECT_TRUE(doc.FindTrackIndex(handles[static_cast<std::size_t>(i)], index));
    EXPECT_EQ(index, i);
  }
  // An unknown track still returns true, so callers must give the index a value of their own
  // first.
  std::int32_t index = 77;
  EXPECT_TRUE(doc.FindTrackIndex(0xFFFFFFF0u, index));
  EXPECT_EQ(index, 77) << "a track the map does not know leaves the index alone";

  ASSERT_TRUE(doc.BeginUndo("Delete"));
  ASSERT_TRUE(doc.DeleteTrack(doc.FindTrackPosition(1)));
  doc.EndUndo(true);
  // The former track 2 moves to index 1 once track 1 is deleted, with no second call to
  // BuildTrackIndexMap.
  EXPECT_TRUE(doc.FindTrackIndex(handles[2], index));
  EXPECT_EQ(index, 1) << "rebuilt when the track list changes";
}
