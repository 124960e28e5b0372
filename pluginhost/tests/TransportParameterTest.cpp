// The transport word, restart and the auto-stop switch through the player's parameters, with
// the song's real transport thread.
#include "engine/transport/tests/TransportRig.h"
#include "pluginhost/CPluginManager.h"

#include <gtest/gtest.h>

namespace {

/// A song with its transport and the parameters of its player.
class TransportParameter : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(manager.QueryInterface(IMPParameters::kIid, params.PutVoid()), S_OK); }
  /// Sets the transport word (bit 0: play) and returns once the transport follows it.
  HRESULT SetTransport(DWORD word) { return params->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word); }

  transport::testing::TransportRig rig;
  pluginhost::CPluginManager manager{&rig.doc, 0};
  com::ComPtr<IMPParameters> params;
};

} // namespace

TEST_F(TransportParameter, StartsTheTransportAndReturnsOnceItPlays) {
  ASSERT_EQ(SetTransport(0x1), S_OK);
  EXPECT_TRUE(rig.doc.TransportBits() & song::kPlaying) << "the call returns once it plays";
  DWORD word = 0;
  ASSERT_EQ(params->MPGetParameter(MPPARAM_TRANSPORT, 0, nullptr, sizeof word, &word), S_OK);
  EXPECT_EQ(word & 0x1, 0x1u);

  ASSERT_EQ(params->MPSetParameter(MPPARAM_RESTART, 0, sizeof word, &word), S_OK);
  rig.Settle();
  EXPECT_TRUE(rig.doc.TransportBits() & song::kPlaying) << "stopped and started again";

  ASSERT_EQ(SetTransport(0), S_OK);
  EXPECT_FALSE(rig.doc.TransportBits() & song::kPlaying) << "and once it stopped";
}

TEST_F(TransportParameter, DisablingTheAutoStopHoldsUntilTheNextStop) {
  ASSERT_EQ(SetTransport(0x1), S_OK);
  ASSERT_GT(rig.transport.AutoStopTick(), 0) << "three measures after the song end";

  const DWORD ignored = 0;
  ASSERT_EQ(params->MPSetParameter(MPPARAM_DISABLE_AUTO_STOP, 0, sizeof ignored, &ignored), S_OK);
  EXPECT_EQ(rig.transport.AutoStopTick(), 0);
  rig.doc.SetTempo(400000, false);  // a tempo change while playing recomputes the stop
  EXPECT_EQ(rig.transport.AutoStopTick(), 0) << "stays off while this playback runs";

  ASSERT_EQ(SetTransport(0), S_OK);
  ASSERT_EQ(SetTransport(0x1), S_OK);
  EXPECT_GT(rig.transport.AutoStopTick(), 0) << "the stop switched it on again";
  ASSERT_EQ(SetTransport(0), S_OK);
}
