// The transport bar connected through the page host's connector to the plug-in host's player
// of a song that the real device core plays (the zolmheart module registered in the test's own
// home, MIDI on the loopback): Play starts the song and the panel shows it, Stop stops it, a
// locate shows in the location display and on the slider, dragging the slider locates on every
// move but not at the drag's end, and Rewind goes to the measure's start.
#include "controls/host/PageControlConnector.h"
#include "controls/transport/CDeckbarCtrl.h"
#include "controls/transport/CDeckbarView.h"
#include "engine/transport/tests/PlaybackSong.h"
#include "platform/midi/MidiSystem.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerFactory.h"
#include "pluginhost/NotifyForwarder.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace transport::testing;
using transport::CDeckbarCtrl;
using transport::CDeckbarView;

/// A Deckbar of `pattern` on a page, connected by the page's host to the song's player.
struct ConnectedDeckbar {
  ConnectedDeckbar(short pattern, pluginhost::CPluginManager& player) : connector(player.GetUnknown()) {
    control->SetPanelPattern(pattern);
    site.parent = &page;
    control->SetSite(&site);
    page.resize(600, 80);
    page.show();
    connector.Connect(static_cast<IMPInitialise*>(control.Get()));
  }
  ~ConnectedDeckbar() {
    connector.Disconnect(static_cast<IMPInitialise*>(control.Get()));
    control->SetSite(nullptr);
  }
  CDeckbarView& View() const { return *dynamic_cast<CDeckbarView*>(control->m_pFrame->GetActiveView()); }
  QWidget* Button(transport::PanelWidget widget) const { return View().Button(widget); }

  com::ComPtr<CDeckbarCtrl> control = com::MakeObject<CDeckbarCtrl>();
  QWidget page;
  pagehost::PageControlSite site;
  pagehost::PageControlConnector connector;
};

/// The colour of picture `id` of the module's bundle, in its first state.
QColor Resource(UINT id) { return QImage(QStringLiteral(":/Deckbar/PNG/%1").arg(id)).pixelColor(3, 3); }

class DeckbarPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(registry::WriteDword(HKEY_CURRENT_USER, midi::kMidiSettingsKey, midi::kLoopbackPairsValue, 1), ERROR_SUCCESS);
    ASSERT_TRUE(RegisterCoreModule());
    core = FindCore();
    ASSERT_TRUE(core) << com::LastLoadError();
    LONG outputs = 0;
    ASSERT_EQ(core->GetMidiOutCount(&outputs), S_OK);
    ASSERT_GE(outputs, 1);
    ASSERT_EQ(core->SetMidiOutPortCount(outputs), S_OK);
    // The loopback is the last backend: its port is the last output device.
    ASSERT_EQ(core->OpenMidiOut(outputs - 1), S_OK);
    rig = std::make_unique<TransportRig>(TransportRig::Setup{core.Get(), outputs - 1, true});
    AddPlaybackSong(*rig);
    player = rig->doc.PluginManager();
    ASSERT_NE(player, nullptr);
    forwarder = std::make_unique<pluginhost::NotifyForwarder>(player);
    rig->doc.AddObserver(forwarder.get());
    ASSERT_EQ(player->GetUnknown()->QueryInterface(IMPParameters::kIid, params.PutVoid()), S_OK);
  }
  void TearDown() override {
    params = nullptr;
    if (rig) {
      rig->doc.StopAndWait();
      rig->doc.RemoveObserver(forwarder.get());
    }
    rig.reset();
    core = nullptr;
  }

  /// Runs Qt's events until `done` or 5 seconds have passed.
  static bool RunUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
  bool Playing() const { return (rig->doc.TransportBits() & song::kPlaying) != 0; }
  void LocateAsAnotherClient(LONGLONG tick) {
    const struct {
      LONGLONG time;
      DWORD format, reserved;
    } position{tick, MPTIME_MUSIC, 0};
    ASSERT_EQ(params->MPSetParameter(MPPARAM_POSITION, 0, sizeof position, &position), S_OK);
    ASSERT_TRUE(RunUntil([&] { return rig->doc.GetPlayPosition() == tick; }));
  }

  registry::testing::TestHome home;
  pluginhost::ScopedManagerFactory managers;  ///< gives the song its player
  com::ComPtr<ICoreMain> core;
  std::unique_ptr<TransportRig> rig;
  pluginhost::CPluginManager* player = nullptr;
  std::unique_ptr<pluginhost::NotifyForwarder> forwarder;
  com::ComPtr<IMPParameters> params;
};

TEST_F(DeckbarPlay, TheSmallButtonPlaysAndStopsTheSong) {
  ConnectedDeckbar deckbar(1, *player);
  ASSERT_TRUE(deckbar.control->Document().Connected());
  QWidget* play = deckbar.Button(transport::kSmallPlay);
  QWidget* stop = deckbar.Button(transport::kSmallStop);
  ASSERT_TRUE(play->isVisible());
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_TRUE(RunUntil([&] { return Playing(); }));
  EXPECT_TRUE(stop->isVisible());
  EXPECT_FALSE(play->isVisible());
  EXPECT_TRUE(RunUntil([&] { return rig->doc.GetPlayPosition() > 0; })) << "the song moves";

  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_TRUE(RunUntil([&] { return !Playing(); }));
  EXPECT_TRUE(play->isVisible());
  EXPECT_TRUE(RunUntil([&] { return rig->doc.GetPlayPosition() == 0; })) << "the stop button returns to the start";
}

TEST_F(DeckbarPlay, TheFullBarPlaysLocatesAndFollowsTheSong) {
  ConnectedDeckbar deckbar(0, *player);
  CDeckbarView& view = deckbar.View();
  auto* play = static_cast<transport::CRgnPushButton*>(deckbar.Button(transport::kLargePlay));
  EXPECT_EQ(play->StatePicture(0).Image().pixelColor(3, 3), Resource(3002));
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_TRUE(RunUntil([&] { return Playing(); }));
  EXPECT_EQ(play->StatePicture(0).Image().pixelColor(3, 3), Resource(3003)) << "the playing picture";
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_TRUE(RunUntil([&] { return !Playing(); })) << "the full bar's Play stops";

  // A locate by anyone reaches the panel through the player's time report.
  LocateAsAnotherClient(2 * 3840 + 960);
  QSlider& slider = view.Slider().Slider();
  EXPECT_TRUE(RunUntil([&] { return slider.value() == 2 * 3840 + 960; }));
  EXPECT_EQ(view.LocationDisplay().MeasureField().Text(), "0003");
  EXPECT_EQ(view.LocationDisplay().BeatField().Text(), " 2");

  // Each move of a drag locates; its end does not.
  slider.setSliderDown(true);
  for (int tick : {3840, 5000}) {
    slider.setSliderPosition(tick);
    EXPECT_TRUE(RunUntil([&] { return rig->doc.GetPlayPosition() == tick; })) << tick;
  }
  LocateAsAnotherClient(100);
  slider.setSliderDown(false);
  QTest::qWait(200);
  EXPECT_EQ(rig->doc.GetPlayPosition(), 100);

  // Rewind: to the start of the measure.
  LocateAsAnotherClient(3840 + 500);
  QTest::mouseClick(deckbar.Button(transport::kRewind), Qt::LeftButton);
  EXPECT_TRUE(RunUntil([&] { return rig->doc.GetPlayPosition() == 3840; })) << rig->doc.GetPlayPosition();
}

} // namespace
