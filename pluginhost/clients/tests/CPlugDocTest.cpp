/*
 * Covers what a plug-in's document adds on top of a connection: following one block as the song
 * changes, keeping the device interface, and talking to its views. Each test starts from a
 * connected document and player pair. Player notifications enter through Notify, reach the views
 * and then adjust the followed track and block. Queries and view operations start at the document
 * and end in the views' message windows or update lists.
 */
#include "player/client/CPlugDoc.h"
#include "pluginhost/clients/tests/FakePlayer.h"
#include "pluginhost/clients/tests/ViewDoubles.h"

#include <gtest/gtest.h>

using namespace pluginclients;
using namespace pluginclients::test;

namespace {

struct ConnectedPlugDoc {
  ConnectedPlugDoc() {
    // Devices are switched on before MPConnect, since the player refuses that interface to a query
    // made while the switch is off.
    player->withDevices = true;
    DWORD flags = 7;
    EXPECT_EQ(doc.GetInitialise()->MPConnect(player->Unknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
    EXPECT_EQ(flags, 0u);
  }
  // The player is declared before the document, so the document is destroyed first, while the
  // test's player reference still exists.
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  CPlugDoc doc;
};

// The source block is fixed at 20, so with Follow(10, 20) the source track alone decides whether a
// message concerns the followed block.
tagMPMSG DataChanged(DWORD flags, DWORD srcTrack, tagMPID dst, _MPDATA_TYPE type = MPDATA_BLOCK) {
  tagMPMSG msg = InitMPMsg();
  msg.guidType = MPMSG_DATA_CHANGED;
  msg.eType = type;
  msg.dwFlags = flags;
  msg.SrcId = {srcTrack, 20, 0};
  msg.DstId = dst;
  return msg;
}

} // namespace

TEST(CPlugDoc, FollowsMovedBlocksAndDropsDeletedTracks) {
  struct Case {
    const char* name;
    tagMPMSG msg;
    DWORD track, block;
  } cases[] = {
      {"block moved to another track", DataChanged(MPFLAG_MOVED, 10, {11, 21, 0}), 11, 21},
      {"track deleted", DataChanged(MPFLAG_DELETED, 10, {}, MPDATA_TRACK), 0, 0},
      {"another track's change", DataChanged(MPFLAG_MOVED, 12, {11, 21, 0}), 10, 20},
      {"inserted only", DataChanged(MPFLAG_INSERTED, 10, {11, 21, 0}), 10, 20},
      {"event message", DataChanged(MPFLAG_MOVED, 10, {11, 21, 0}, MPDATA_EVENT), 10, 20},
      {"changed without destination", DataChanged(MPFLAG_CHANGED, 10, {}), 10, 20},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectedPlugDoc d;
    RecordingView view;
    d.doc.AddView(&view);
    d.doc.Follow(10, 20);
    d.player->Notify(c.msg);
    // A move from 10/20 to 11/21 is followed, and deleting track 10 resets both to 0. A different
    // source track, an insertion, an event message or an empty destination leaves 10/20.
    EXPECT_EQ(d.doc.FollowedTrack(), c.track);
    EXPECT_EQ(d.doc.FollowedBlock(), c.block);
    EXPECT_EQ(view.messages.size(), 1u);  // the views get every message first
  }
}

TEST(CPlugDoc, KeepsTheDeviceInterfaceWhileConnected) {
  ConnectedPlugDoc d;
  com::ComPtr<IHostDevices> devices;
  ASSERT_EQ(d.doc.QueryHostInterface(IHostDevices::kIid, devices.PutVoid()), S_OK);
  GUID driver{};
  EXPECT_EQ(devices->GetDefaultPortDriver(&driver), S_OK);
  devices = nullptr;
  d.doc.GetInitialise()->MPDisconnect();
  // The player itself still offers devices, so the refusal shows that the document gave up its own
  // pointer.
  EXPECT_EQ(d.doc.QueryHostInterface(IHostDevices::kIid, devices.PutVoid()), E_NOINTERFACE);
}

TEST(CPlugDoc, QueriesStopAtTheFirstViewThatAnswers) {
  ConnectedPlugDoc d;
  EXPECT_EQ(d.doc.QueryA(3), -1);  // no view: nothing sent
  // The silent view keeps its answer of -1 and leaves the result word alone, so the search goes on
  // to the next view.
  RecordingView silent, answering, last;
  answering.target->answer = 42;
  last.target->answer = 7;
  for (RecordingView* v : {&silent, &answering, &last}) d.doc.AddView(v);
  EXPECT_EQ(d.doc.QueryA(3), 42);
  EXPECT_EQ(d.doc.QueryB(4), 42);
  // One message for each of the two queries; the view after the answering one gets neither.
  EXPECT_EQ(silent.Received().size(), 2u);
  EXPECT_TRUE(last.Received().empty());
  ASSERT_EQ(silent.Received()[1].message, kMsgViewQueryB);
  EXPECT_EQ(silent.Received()[1].wParam, 4u);
}

TEST(CPlugDoc, ViewOperationsSendTheirMessages) {
  ConnectedPlugDoc d;
  RecordingView a, b;
  d.doc.AddView(&a);
  d.doc.AddView(&b);
  d.doc.ViewNotification(0x81);
  d.doc.ViewPosition(-1, 3, 9);
  EXPECT_EQ(d.doc.ViewSignal(5), 1);
  for (RecordingView* v : {&a, &b}) {
    const auto got = v->Received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (sys::RecordedMessage{kMsgViewNotify, 0, 0x81, true}));
    // The first two arguments share one value: -1 gives 0xFFFF in the low word and 3 goes in the
    // high word, making 0x3FFFF. The third travels as wParam.
    EXPECT_EQ(got[1], (sys::RecordedMessage{kMsgViewPosition, 9, 0x3FFFF, true}));
    // ViewSignal arrives through the view's update call and not its window, which is why the
    // window recorded just two messages.
    ASSERT_EQ(v->messages.size(), 1u);
    EXPECT_EQ(v->messages[0].guidType, MPMSG_VIEW_INTERNAL);
    EXPECT_EQ(v->messages[0].dwValue, 5u);
  }
  EXPECT_FALSE(d.doc.StatusText(3, "Ready"));  // no view has a status bar
}
