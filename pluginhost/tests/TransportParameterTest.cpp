// The transport word, restart and the auto-stop switch through the player's parameters, with
// the song's real transport thread.
#include "engine/transport/tests/TransportRig.h"
#include "pluginhost/CPluginManager.h"

#include <gtest/gtest.h>

TEST(TransportParameter, StartsTheTransportAndReturnsOnceItPlays) {
  transport::testing::TransportRig rig;
  pluginhost::CPluginManager manager{&rig.doc, 0};
  com::ComPtr<IMPParameters> params;
  ASSERT_EQ(manager.QueryInterface(IMPParameters::kIid, params.PutVoid()), S_OK);

  DWORD word = 0x1;
  ASSERT_EQ(params->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word), S_OK);
  EXPECT_TRUE(rig.doc.TransportBits() & song::kPlaying) << "the call returns once it plays";
  word = 0;
  ASSERT_EQ(params->MPGetParameter(MPPARAM_TRANSPORT, 0, nullptr, sizeof word, &word), S_OK);
  EXPECT_EQ(word & 0x1, 0x1u);

  ASSERT_EQ(params->MPSetParameter(MPPARAM_RESTART, 0, sizeof word, &word), S_OK);
  rig.Settle();
  EXPECT_TRUE(rig.doc.TransportBits() & song::kPlaying) << "stopped and started again";

  word = 0;
  ASSERT_EQ(params->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word), S_OK);
  EXPECT_FALSE(rig.doc.TransportBits() & song::kPlaying) << "and once it stopped";
}

TEST(TransportParameter, DisablingTheAutoStopHoldsUntilTheNextStop) {
  transport::testing::TransportRig rig;
  pluginhost::CPluginManager manager{&rig.doc, 0};
  com::ComPtr<IMPParameters> params;
  ASSERT_EQ(manager.QueryInterface(IMPParameters::kIid, params.PutVoid()), S_OK);
  DWORD word = 0x1;
  ASSERT_EQ(params->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word), S_OK);
  ASSERT_GT(rig.transport.AutoStopTick(), 0) << "three measures after the song end";

  ASSERT_EQ(params->MPSetParameter(MPPARAM_DISABLE_AUTO_STOP, 0, sizeof word, &word), S_OK);
  EXPECT_EQ(rig.transport.AutoStopTick(), 0);
  rig.doc.SetTempo(400000, false);  // a tempo change while playing recomputes the stop
  EXPECT_EQ(rig.transport.AutoStopTick(), 0) << "stays off while this playback runs";

  word = 0;
  ASSERT_EQ(params->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word), S_OK);
  word = 0x1;
  ASSERT_EQ(params->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word), S_OK);
  EXPECT_GT(rig.transport.AutoStopTick(), 0) << "the stop switched it on again";
  word = 0;
  ASSERT_EQ(params->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word), S_OK);
}
