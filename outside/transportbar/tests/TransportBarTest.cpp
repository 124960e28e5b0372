// The transport bar with the least control: which request each song notification sends, what
// the bar's host writes for the control, the tempo written into the song, and the page laid
// out for the bar's dock side.
#include "app/ui/CTPToolBar.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/FrameSongState.h"
#include "app/ui/FrameTransportBars.h"
#include "app/ui/ShownBars.h"
#include "app/ui/TransportBarHost.h"
#include "app/ui/TransportBarRegistry.h"
#include "app/ui/controls/tests/MasterEvents.h"
#include "outside/transportbar/tests/TransportBarRig.h"
#include "platform/com/Guid.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "song/CBlock.h"
#include "song/CVelmoDoc.h"
#include "song/EventKinds.h"
#include "song/tests/SongTestSupport.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace transportbar::testing;
using song::test::EventBuilder;

std::string Clsid(const CLSID& clsid) { return com::GuidToString(clsid); }

// The host's getter refers to the document, so the document must outlive the host. A call such as
// HostOf(doc)->Play() keeps the host only until the end of the statement.
com::ComPtr<app::TransportBarHost> HostOf(song::CVelmoDoc& doc) {
  return com::MakeObject<app::TransportBarHost>([&doc] { return &doc; }, app::TransportBarHostContext{});
}

TEST(CTPToolBar, EachNotificationSendsItsRequest) {
  InProcessClasses classes;
  song::CVelmoDoc doc;
  // These three settings are the source of the 2, the 1 and the -5 expected in the table below.
  doc.RestoredPlayer().sync.syncSource = 2;
  doc.RestoredPlayer().click.clickMode = 1;
  doc.RestoredPlayer().transpose = -5;
  app::CTPToolBar bar([&doc] { return &doc; }, Clsid(CLSID_RecordingControl), {}, false);
  ASSERT_TRUE(bar.HasControl());
  struct Case {
    std::uint32_t code;
    std::intptr_t value;
    bool sent;
    TransportBarRequest request;
  };
  // 77 is a decoy: no expected request carries it, so a bar that passed on the given value where
  // it should read the song or send 0 would fail. Codes 7 and 9 are the ones whose given value is
  // passed through. The transposition -5 travels as an unsigned DWORD, 4294967291.
  const Case cases[] = {
      {0, 77, true, {3, 2}},                      // play mode, from the song
      {1, 77, true, {5, 1}},                      // click mode, from the song
      {2, 77, true, {6, 0}},
      {3, 77, true, {4, 0}},
      {4, 77, true, {12, 0}},
      {5, 77, true, {11, static_cast<DWORD>(-5)}},
      {6, 77, false, {}},
      {7, 3, true, {1, 3}},                       // the bits given
      {8, 1234, true, {10, 0}},                   // the position is not forwarded
      {9, 500000, true, {13, 500000}},            // the tempo given
      {10, 77, false, {}},
      {0xFFFF, 77, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The request list is static and shared by every RecordingControl, so each case starts by
    // emptying it.
    RecordingControl::requests.clear();
    bar.QueryTransportControl(c.code, c.value);
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(RecordingControl::requests.size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    EXPECT_EQ(RecordingControl::requests[0].code, c.request.code);
    EXPECT_EQ(RecordingControl::requests[0].value, c.request.value);
  }
}

TEST(CTPToolBar, WithoutAControlOrAPageTheBarIsNotMade) {
  InProcessClasses classes;
  song::CVelmoDoc doc;
  // A well-formed class id that nothing registers; the next bar gets text that is no class id at
  // all.
  app::CTPToolBar unknown([&doc] { return &doc; }, "{00000000-0000-0000-0000-0000000000AB}", {}, false);
  EXPECT_FALSE(unknown.HasControl());
  EXPECT_FALSE(unknown.Create());
  app::CTPToolBar notAClsid([&doc] { return &doc; }, "Transport", {}, false);
  EXPECT_FALSE(notAClsid.Create());
  // A control that names no pages.
  app::CTPToolBar pageless([&doc] { return &doc; }, Clsid(CLSID_RecordingControl), {}, false);
  EXPECT_FALSE(pageless.Create());
  // Nothing is sent once the control is gone or there was none.
  RecordingControl::requests.clear();
  // Code 7 sends a request when a control is there, as the test above shows; here the call must
  // simply return.
  unknown.QueryTransportControl(7, 1);
  EXPECT_TRUE(RecordingControl::requests.empty());
}

TEST(TransportBarHost, PlayStateIsNinePackedBytes) {
  song::CVelmoDoc doc;
  doc.RestoredPlayer().sync.syncSource = 1;
  doc.RestoredPlayer().click.clickMode = 1;
  doc.RestoredPlayer().transpose = -3;
  std::uint8_t bytes[10];
  // The filler makes an overrun visible: the record is nine bytes, so the tenth must still be 0xEE
  // afterwards.
  std::memset(bytes, 0xEE, sizeof bytes);
  HostOf(doc)->GetPlayState(reinterpret_cast<TransportBarPlayState*>(bytes));
  // The transposition -3 is FD FF FF FF in little-endian two's complement, at bytes 5 to 8. With
  // natural alignment a four-byte field could not start at offset 5 and would move to 8, so this
  // pins the packing.
  const std::uint8_t expected[10] = {1, 0, 0, 0, 1, 0xFD, 0xFF, 0xFF, 0xFF, 0xEE};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0) << "transposition at offset 5, nothing past 9";
  doc.RestoredPlayer().click.clickMode = 2;
  TransportBarPlayState state;
  HostOf(doc)->GetPlayState(&state);
  EXPECT_EQ(state.click, 0) << "only click mode 1 counts as on";
}

TEST(TransportBarHost, MillisecondsTruncateTheReferenceTime) {
  song::CVelmoDoc doc;  // 120 beats per minute: a tick is 5208.3 reference units
  com::ComPtr<app::TransportBarHost> host = HostOf(doc);
  struct Case {
    DWORD tick;
    LONGLONG milliseconds;
  };
  // A millisecond is 10000 reference units. Tick 1 is 5208 units, 0.52 ms, and gives 0; tick 3 is
  // 15625 units, 1.56 ms, and gives 1. Rounding would give 1 and 2. Tick 960 is a whole quarter,
  // 500 ms at this tempo.
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{960, 500}, Case{1920, 1000}}) {
    SCOPED_TRACE(c.tick);
    // Pins the premise of the table: two ticks are 10416.67 units, truncated. If the song's
    // default tempo changed, this would fail first.
    ASSERT_EQ(doc.TickToRefTime(2), 10416);
    // Starts at -1 so that the 0 expected for tick 1 must really have been written.
    LONGLONG ms = -1;
    host->TickToMilliseconds(c.tick, &ms);
    EXPECT_EQ(ms, c.milliseconds);
  }
  DWORD tick = 0;
  host->MillisecondsToTick(500, &tick);
  EXPECT_EQ(tick, 960u);
  DWORD ticks = 0;
  host->GetTicksPerQuarter(&ticks);
  EXPECT_EQ(ticks, 960u);
}

/// The master block's set-tempo events as (time, tempo).
std::vector<std::pair<std::int32_t, std::uint32_t>> MasterTempi(song::CVelmoDoc& doc) {
  std::vector<std::pair<std::int32_t, std::uint32_t>> out;
  // Walks the list from head to end, so the result keeps the events' order and shows two events at
  // the same tick as two entries.
  for (song::Position e = doc.GetMasterBlock()->Events().GetHeadPosition(); e; e = e->next) {
    const song::SongEventData& data = doc.GetMasterBlock()->Events().GetAt(e)->Data();
    if (song::IsTempoEvent(data)) out.emplace_back(data.time, song::GetTempoFromEvent(data));
  }
  return out;
}

TEST(TransportBarHost, WritesTheTempoSettingIntoTheMasterTrack) {
  using Tempi = std::vector<std::pair<std::int32_t, std::uint32_t>>;
  struct Case {
    const char* what;
    std::function<void(song::CVelmoDoc&)> mode;
    Tempi expected;
  };
  // All cases start from the same three events, two of them at tick 0. Song mode must leave even
  // that pair alone, while the fixed mode replaces all three with one.
  const Case cases[] = {
      {"song mode changes nothing", [](song::CVelmoDoc&) {},
       Tempi{{0, 300000}, {0, 400000}, {1920, 600000}}},
      // Setting a tempo in song mode switches to the fixed mode.
      {"fixed: one event at 0", [](song::CVelmoDoc& d) { d.SetTempo(1000000, false); },
       Tempi{{0, 1000000}}},
      // 300000 x 0.5 is clamped to 200000; the song then keeps one tempo event per tick.
      {"scaled by 0.5",
       [](song::CVelmoDoc& d) {
         // The mode is chosen before the tempo, since setting a tempo in song mode would switch to
         // the fixed one. Halving gives 150000, raised to 200000, and 200000 for the two events at
         // tick 0, so the expected value is the same whichever survives; 600000 becomes 300000.
         d.SetTempoMode(song::TempoMode::Scaled);
         d.SetTempo(200, true);
       },
       Tempi{{0, 200000}, {1920, 300000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each case, because writing the tempo changes the master block.
    song::CVelmoDoc doc;
    app::testing::SetMasterEvents(doc, {EventBuilder::Tempo(0, 300000), EventBuilder::Tempo(0, 400000),
                         EventBuilder::Tempo(1920, 600000)});
    c.mode(doc);
    EXPECT_EQ(HostOf(doc)->WriteTempoToSong(), S_OK);
    EXPECT_EQ(MasterTempi(doc), c.expected);
  }
  // With no event to rewrite, the fixed tempo must still reach the song as a new event at tick 0.
  song::CVelmoDoc withoutTempo;
  app::testing::SetMasterEvents(withoutTempo, {});
  withoutTempo.SetTempo(750000, false);
  HostOf(withoutTempo)->WriteTempoToSong();
  EXPECT_EQ(MasterTempi(withoutTempo), (Tempi{{0, 750000}})) << "inserted when there was none";
}

TEST(TransportBarHost, ADetachedHostDoesNothing) {
  song::CVelmoDoc doc;
  com::ComPtr<app::TransportBarHost> host = HostOf(doc);
  // The document is still alive, so the results below come from the detaching and not from a
  // missing song.
  host->Detach();
  // 99 shows that the detached host still writes its output, as 0, instead of leaving it
  // untouched.
  DWORD end = 99;
  EXPECT_EQ(host->GetSongEnd(&end), S_OK);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(host->Play(), S_OK);
  EXPECT_EQ(doc.TransportBits(), 0u);
}

TEST(CTPToolBar, ThePageIsLaidOutForItsDockSide) {
  InProcessClasses classes;
  song::CVelmoDoc doc;
  QMainWindow frame;
  // The frame is the bar's parent and deletes it. The frame is declared after the document, so the
  // bar is gone before the document its getter refers to.
  auto* bar = new app::CTPToolBar([&doc] { return &doc; }, Clsid(transportbar::CLSID_TransportBarControl),
                                  {}, false, &frame);
  ASSERT_TRUE(bar->Create());
  bar->setObjectName("111");
  frame.addToolBar(Qt::LeftToolBarArea, bar);
  bar->EnableDocking(Qt::AllToolBarAreas);
  frame.resize(800, 600);
  frame.show();
  // Floating and docking again runs the bar's hooks; it comes back to the left.
  bar->FloatAt(QPoint(100, 100));
  bar->Redock();
  ASSERT_EQ(frame.toolBarArea(bar), Qt::LeftToolBarArea);
  auto* play = bar->findChild<QWidget*>("Play");
  auto* stop = bar->findChild<QWidget*>("Stop");
  ASSERT_TRUE(play && stop);
  // OnFloat puts the panel in a row, so a shared x after redocking shows that OnDock turned it
  // back into a column.
  EXPECT_EQ(play->x(), stop->x()) << "a column of buttons on the left";
  EXPECT_LT(play->y(), stop->y());
  // Both directions are measured while the bar stays docked on the left; the last check below
  // confirms that the buttons did not move.
  const QSize vertical = bar->CalcDynamicLayout(LM_VERTDOCK);
  const QSize horizontal = bar->CalcDynamicLayout(LM_HORZDOCK);
  EXPECT_GT(vertical.height(), vertical.width());
  EXPECT_GT(horizontal.width(), horizontal.height());
  EXPECT_EQ(play->x(), stop->x()) << "measuring leaves the layout alone";
}

/// Controls registered under the transport-bar key by (class, bar type), then a frame that
/// makes its bars from them.
struct FrameRig {
  // The order of the members matters: the home comes first so that the registry writes land in it,
  // and the bars come last so that they are destroyed before the frame, document, song state and
  // dispatcher they were given.
  registry::testing::TestHome home;
  InProcessClasses classes;
  song::CVelmoDoc doc;
  QMainWindow frame;
  app::FrameSongState songState{[this] { return &doc; }};
  app::CommandDispatcher commands;
  app::ShownBars shown;
  std::unique_ptr<app::FrameTransportBars> bars;

  explicit FrameRig(std::vector<std::pair<CLSID, DWORD>> controls) {
    for (const auto& [clsid, type] : controls)
      EXPECT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE,
                                     std::string(app::kTransportControlsKey) + "\\" + Clsid(clsid),
                                     "Bar Type", type),
                ERROR_SUCCESS);
    // Made only after the controls are written to the registry, which is why this member is a
    // pointer filled in here.
    bars = std::make_unique<app::FrameTransportBars>(frame, [this] { return &doc; },
                                                     app::TransportBarHostContext{}, songState, commands, shown);
  }
};

TEST(FrameTransportBars, TheRegisteredControlGivesABarThatItsCommandShowsAndHides) {
  // The recording bar's control lists no page: that bar is dropped.
  FrameRig rig({{transportbar::CLSID_TransportBarControl, 1}, {CLSID_RecordingControl, 2}});
  // The index is the bar type less one: type 1 is Bar(0), type 2 would be Bar(1), and the location
  // bar of type 3 in the next test is Bar(2).
  app::CTPToolBar* bar = rig.bars->Bar(0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "111");
  EXPECT_EQ(rig.frame.toolBarArea(bar), Qt::TopToolBarArea);
  EXPECT_EQ(rig.bars->Bar(1), nullptr);
  app::CommandDispatcher& commands = rig.commands;
  EXPECT_FALSE(commands.State(32852).enabled) << "no recording bar";
  EXPECT_FALSE(commands.State(32853).enabled);
  EXPECT_TRUE(commands.State(32851).checked);
  EXPECT_TRUE(commands.Dispatch(32851));
  // The frame has not been shown yet, so isVisible would be false either way; isHidden tells
  // whether the bar itself was hidden.
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(commands.State(32851).checked);
  EXPECT_TRUE(commands.Dispatch(32851));
  EXPECT_FALSE(bar->isHidden());

  registry::Profile profile;
  profile.SetRegistryKey("Corvane");
  profile.SetProfileName("Zolm");
  // Planted so that the check below can tell a rewritten section from one that was merely added
  // to.
  profile.WriteProfileInt("TPToolBar0", "Stale", 5);
  rig.bars->SaveFloating(profile);
  // 7 is the default passed in, so getting it back means that no Float value was stored.
  EXPECT_EQ(profile.GetProfileInt("TPToolBar0", "Float", 7), 7u) << "a docked bar leaves no flag";
  EXPECT_EQ(profile.GetProfileInt("TPToolBar0", "Stale", 0), 0u) << "the section is written anew";
  rig.frame.show();
  bar->FloatAt(QPoint(50, 50));
  rig.bars->SaveFloating(profile);
  EXPECT_EQ(profile.GetProfileInt("TPToolBar0", "Float", 0), 1u);
}

TEST(FrameTransportBars, StateCommandsGoToTheLocationAndRecordingBars) {
  FrameRig rig({{CLSID_StateControl, 3}});
  ASSERT_NE(rig.bars->Bar(2), nullptr) << "the location bar";
  ASSERT_EQ(rig.bars->Bar(2)->objectName(), "113");
  // The list is static, so states from making the bar or from an earlier test must not count.
  StatePage::states.clear();
  // The state is the command's distance from 50030: 50030 gives 0 and 50034 gives 4. The last two
  // commands belong to the recording bar and must not reach this page.
  for (std::uint16_t command : {50030, 50034, 50042, 50043}) rig.commands.Dispatch(command);
  EXPECT_EQ(StatePage::states, (std::vector<DWORD>{0, 4})) << "no recording bar for Punch In and Out";
}

} // namespace
