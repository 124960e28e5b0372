// The least transport bar on a song played through the real device core (the zolmheart module
// registered in the test's own home, its clock running the song): the bar's Play starts the
// transport, its position display follows the frame's position updates, and Stop ends it.
#include "app/ui/CTPToolBar.h"
#include "app/ui/FrameSongState.h"
#include "engine/transport/tests/PlaybackSong.h"
#include "outside/transportbar/tests/TransportBarRig.h"
#include "platform/com/Guid.h"
#include "platform/registry/tests/TestHome.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace transport::testing;
using transportbar::testing::InProcessClasses;

/// Runs the frame's position update and Qt's events until `done` or 5 seconds have passed.
bool RunUntil(app::FrameSongState& state, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    state.UpdatePosition();
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(TransportBarPlay, PlayAndStopDriveTheTransportAndThePositionAdvances) {
  registry::testing::TestHome home;
  ASSERT_TRUE(RegisterCoreModule());
  com::ComPtr<ICoreMain> core = FindCore();
  ASSERT_TRUE(core) << com::LastLoadError();
  InProcessClasses classes;
  {
    TransportRig rig(TransportRig::Setup{core.Get(), 0, true});
    AddPlaybackSong(rig);
    app::CTPToolBar bar([&rig] { return &rig.doc; },
                        com::GuidToString(transportbar::CLSID_TransportBarControl), {}, false);
    ASSERT_TRUE(bar.Create());
    bar.show();
    app::FrameSongState state([&rig] { return &rig.doc; });
    state.AddTransportListener(
        [&bar](std::uint32_t code, std::intptr_t value) { bar.QueryTransportControl(code, value); });
    auto* position = bar.findChild<QLabel*>("Position");
    ASSERT_NE(position, nullptr);
    state.UpdatePosition();
    EXPECT_EQ(position->text(), "0001:01:000");

    QTest::mouseClick(bar.findChild<QToolButton*>("Play"), Qt::LeftButton);
    EXPECT_TRUE(RunUntil(state, [&] { return rig.doc.GetPlayPosition() >= 960; }))
        << "the position stayed at " << rig.doc.GetPlayPosition();
    EXPECT_TRUE(rig.doc.TransportBits() & song::kPlaying);
    EXPECT_TRUE(RunUntil(state, [&] { return position->text() != "0001:01:000"; }));

    QTest::mouseClick(bar.findChild<QToolButton*>("Stop"), Qt::LeftButton);
    EXPECT_TRUE(RunUntil(state, [&] { return !(rig.doc.TransportBits() & song::kPlaying); }));
    const std::int32_t stopped = rig.doc.GetPlayPosition();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(rig.doc.GetPlayPosition(), stopped) << "the position stands still after Stop";
    rig.doc.StopAndWait();
  }
  core = nullptr;
}

} // namespace
