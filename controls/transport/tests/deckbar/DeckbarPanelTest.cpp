// The transport panel's patterns against a fake player: the record button's state and text,
// what Play does while the player plays, pattern 4's pictures from the page, and the
// properties the page's parameters set.
#include "FakePlayer.h"
#include "PngBytes.h"
#include "UrlRecorder.h"

#include "controls/host/ParameterBag.h"
#include "controls/transport/DeckbarIds.h"

#include "pluginsdk/CPluginModuleApp.h"

#include <QHelpEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace transport::testing {
namespace {

TEST(DeckbarPanel, EachPatternShowsItsWidgets) {
  struct Case {
    short pattern;
    std::set<PanelWidget> shown;
  };
  const Case cases[] = {
      {0, {kLargePlay, kRecordButton, kRewind, kFastForward, kFullSpeed, kHalfSpeed, kLoopButton, kLoopStart, kLoopEnd,
           kLocationForward, kLocationBack, kLocationDisplayWidget, kSliderWidget}},
      {1, {kSmallPlay}},
      {2, {kSmallPlay, kSliderWidget}},
      {3, {kSmallPlay, kLocationDisplayWidget, kLocationForward, kLocationBack}},
      {5, {kGoToStart, kRewind, kLargeStop, kLargePlay, kRecordButton, kFastForward}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    DeckbarRig rig(c.pattern);
    std::set<PanelWidget> shown;
    // Only the widgets numbered below kSpeedCaption are compared, so captions do not appear in the
    // expected sets.
    for (int i = 0; i < kSpeedCaption; ++i) {
      const auto widget = static_cast<PanelWidget>(i);
      // The location display and the slider are not push buttons and come from the view itself;
      // every other number is looked up as a button.
      const QWidget* w = widget == kLocationDisplayWidget ? &rig.View()->LocationDisplay()
                         : widget == kSliderWidget       ? static_cast<QWidget*>(&rig.View()->Slider())
                                                         : rig.Button(widget);
      if (w->isVisible()) shown.insert(widget);
    }
    EXPECT_EQ(shown, c.shown);
    if (c.pattern == 2 || c.pattern == 3) {
      EXPECT_EQ(rig.Button(kSmallPlay)->pos(), QPoint(3, 3));
    }
  }
}

TEST(DeckbarPanel, TheRecordButtonNeedsARecordReadyChannel) {
  DeckbarRig rig;
  CRgnPushButton* record = rig.Button(kRecordButton);
  EXPECT_TRUE(record->IsDisabled());
  EXPECT_EQ(record->toolTip(), QStringLiteral("Record (off) - to enable, select a track in the Mixer"));

  rig.player->readyChannels = {52};
  // Changing the fake player's channels tells the panel nothing by itself. The announcement does,
  // and Settle gives the panel the chance to handle it before the checks.
  rig.player->Announce(MPMSG_TRACK_VALUE_CHANGED);
  DeckbarRig::Settle();
  EXPECT_FALSE(record->IsDisabled());
  EXPECT_EQ(record->toolTip(), QStringLiteral("Record (off)"));

  rig.View()->OnCommand(kCmdRecord);
  // Only the 0x02 bit is set and not the 0x01 of playing, which is why the tip speaks of awaiting
  // playback.
  EXPECT_EQ(rig.player->transport, 0x02u);
  EXPECT_EQ(record->toolTip(), QStringLiteral("Record (on - awaiting playback)"));
  EXPECT_EQ(rig.Button(kLargePlay)->toolTip(), QStringLiteral("Play (start recording)"));
}

TEST(DeckbarPanel, ToolTipsRestWhileThePlayerPlays) {
  DeckbarRig rig;
  CRgnPushButton* rewind = rig.Button(kRewind);
  // Whether the view's filter lets a button's tool tip event through.
  const auto tipShown = [&] {
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), rewind->mapToGlobal(QPoint(2, 2)));
    // A filter that returns true swallows the event, so the tip is shown when it returns false.
    // The call goes through QObject, where eventFilter is public.
    return !static_cast<QObject*>(rig.View())->eventFilter(rewind, &tip);
  };
  EXPECT_TRUE(tipShown());
  // The player's state and the delivered message are set to the same value, so the panel finds
  // them in agreement whichever it reads.
  rig.player->transport = 0x01;
  rig.Deliver(kMsgTransportChanged, 0x01);
  EXPECT_FALSE(rig.View()->ToolTipsActive());
  EXPECT_FALSE(tipShown());
  rig.player->transport = 0x00;
  rig.Deliver(kMsgTransportChanged, 0x00);
  EXPECT_TRUE(tipShown());
}

TEST(DeckbarPanel, PlayWhilePlayingStopsOnlyTheFullBar) {
  struct Case {
    short pattern;
    DWORD transportAfter;
  };
  // Both rows send the same command twice. Pattern 0 shows no stop button of its own, so its
  // second Play stops; pattern 5 has kLargeStop, and there the player keeps playing.
  for (const Case& c : {Case{0, 0x00}, Case{5, 0x01}}) {
    SCOPED_TRACE(c.pattern);
    DeckbarRig rig(c.pattern);
    rig.View()->OnCommand(kCmdPlayLarge);
    EXPECT_EQ(rig.player->transport, 0x01u);
    rig.View()->OnCommand(kCmdPlayLarge);
    EXPECT_EQ(rig.player->transport, c.transportAfter);
  }
}

TEST(DeckbarPanel, SmallStopShowsWhilePlayingAndStopAndReturnGoesToTheLoopStart) {
  DeckbarRig rig(1);
  CRgnPushButton* play = rig.Button(kSmallPlay);
  CRgnPushButton* stop = rig.Button(kSmallStop);
  EXPECT_TRUE(play->isVisible());
  EXPECT_FALSE(stop->isVisible());
  EXPECT_EQ(rig.View()->PanelSize(), QSize(28, 23));
  rig.View()->OnCommand(kCmdPlaySmall);
  EXPECT_FALSE(play->isVisible());
  EXPECT_TRUE(stop->isVisible());
  // Of 0x11 the stop may clear only the playing bit 0x01, which leaves 0x10.
  rig.player->transport = 0x11;
  rig.player->loopStart = 1920;
  rig.player->loopEnd = 3840;
  // Forgets what starting the playback wrote, so that the single position write counted below
  // belongs to the stop.
  rig.player->writes.clear();
  rig.View()->OnCommand(kCmdStopAndReturn);
  EXPECT_TRUE(play->isVisible());
  EXPECT_EQ(rig.player->transport, 0x10u);
  ASSERT_EQ(rig.player->WritesOf(MPPARAM_POSITION).size(), 1u);
  EXPECT_EQ(rig.player->WritesOf(MPPARAM_POSITION)[0].First(), 1920);
}

/// Serves picture addresses of the page from a table, answering on the next turn of the
/// event loop.
class TableFetcher final : public pagehost::ContentFetcher {
 public:
  std::string Resolve(const std::string& address) const override { return address; }
  // An address outside the table is refused at once, and done is then never called. For a known
  // one the call returns with the request already handed over, before the answer comes.
  HRESULT Fetch(const std::string& address, std::size_t, Done done, std::unique_ptr<pagehost::FetchRequest>& request) override {
    const auto found = files.find(address);
    if (found == files.end()) return E_ACCESSDENIED;
    // The flag is shared by the request and the timer. Destroying the request clears it, so an
    // answer still on its way is dropped instead of calling into an owner that may be gone; shared
    // ownership keeps the flag itself valid for whichever of the two lasts longer.
    auto live = std::make_shared<bool>(true);
    struct Request final : pagehost::FetchRequest {
      std::shared_ptr<bool> live;
      ~Request() override { *live = false; }
    };
    auto made = std::make_unique<Request>();
    made->live = live;
    request = std::move(made);
    // The bytes are copied into the timer's function, so a later change to the table does not
    // affect an answer under way.
    QTimer::singleShot(0, [live, done, bytes = found->second] {
      if (*live) done(S_OK, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    });
    return S_OK;
  }
  std::map<std::string, std::string> files;
};

QColor Pixel(const pictures::CPngImage& picture) { return picture.Image().pixelColor(2, 2); }

/// The colour of picture `id` of the module's bundle, in its first state.
QColor Resource(UINT id) { return QImage(QStringLiteral(":/Deckbar/PNG/%1").arg(id)).pixelColor(2, 2); }

TEST(DeckbarPanel, PatternFourShowsThePagesPictureInBothStatesOnceItArrives) {
  // Declared before the rig, so that it outlives the control that fetches through it.
  TableFetcher fetcher;
  fetcher.files["pics/play.png"] = PngBytes(Qt::red);
  DeckbarRig rig(4, false);
  rig.control->SetPictureText(kPlayButtonUp, L"pics/play.png");
  rig.control->SetPictureText(kStopButtonUp, L"http://elsewhere.example/stop.png");
  // The picture addresses and the fetcher are in place before SetSite, so the control finds both
  // when it gets its site.
  rig.site.fetcher = &fetcher;
  rig.control->SetSite(&rig.site);
  rig.control->resize(40, 30);
  CRgnPushButton* play = rig.Button(kSmallPlay);
  CRgnPushButton* stop = rig.Button(kSmallStop);
  // In pattern 4 the button has no margin and takes the whole box of the control.
  EXPECT_EQ(play->geometry(), QRect(0, 0, 40, 30));
  // The event loop has not turned since the fetch began, so the module's own picture still has to
  // be there.
  EXPECT_EQ(Pixel(play->StatePicture(0)), Resource(3034));
  EXPECT_EQ(Pixel(stop->StatePicture(0)), Resource(3032));

  // Waiting runs the event loop, which fires the fetcher's timer; five seconds is only the limit
  // for a failure.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Pixel(play->StatePicture(0)) == QColor(Qt::red); }, 5000));
  EXPECT_EQ(Pixel(play->StatePicture(1)), QColor(Qt::red)) << "the one picture serves the pressed state too";
  EXPECT_EQ(play->grab().toImage().pixelColor(20, 15), QColor(Qt::red));
  // The stop address is not in the table, so its fetch was refused and the module's picture stays.
  EXPECT_EQ(Pixel(stop->StatePicture(0)), Resource(3032)) << "an address outside the page is not read";
}

TEST(DeckbarPanel, ThePagesParametersSetTheProperties) {
  struct Case {
    const char* value;  ///< PanelPattern's text, null for none
    short pattern;
  };
  // 99 stands for pattern 4 and the numbers 0 to 5 tried here stand for themselves. Anything else,
  // negative, too large or absent, gives 0.
  const Case cases[] = {{"99", 4}, {"4", 4}, {"7", 0}, {nullptr, 0}, {"-3", 0}, {"5", 5}, {"1", 1}, {"0", 0}, {"100", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "none");
    // The rig starts with pattern 3, which no row expects, so every result has to come from Load.
    DeckbarRig rig(3, false);
    // 3000 characters are more than the property keeps: the check below expects the first 2084.
    std::vector<pagehost::PageParameter> parameters{{"PlayButtonBitmapUp", std::string(3000, 'a')},
                                                    {"StopButtonBitmapDown", "stop.png"}};
    // The name is in lower case on purpose, as parameter names are matched without regard to case.
    if (c.value) parameters.push_back({"panelpattern", c.value});
    com::ComPtr<pagehost::ParameterBag> bag = com::MakeObject<pagehost::ParameterBag>(parameters);
    ASSERT_EQ(rig.control->Load(bag.Get(), nullptr), S_OK);
    EXPECT_EQ(rig.control->PanelPattern(), c.pattern);
    EXPECT_EQ(rig.View()->Pattern(), c.pattern) << "the panel is laid out anew";
    EXPECT_EQ(rig.control->PictureText(kPlayButtonUp), std::wstring(2084, L'a'));
    EXPECT_EQ(rig.control->PictureText(kStopButtonDown), L"stop.png");
    EXPECT_EQ(rig.control->PictureText(kPlayButtonDown), L"");
  }
}

TEST(DeckbarPanel, APatternWrittenByScriptIsMappedWithoutANewLayout) {
  DeckbarRig rig(2);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I2;
  value.iVal = 42;
  // Property 1 is the pattern. 42 is no known pattern and reads back as 0, while the panel keeps
  // the layout of pattern 2 it was made with.
  EXPECT_EQ(rig.control->PutProperty(1, &value), S_OK);
  EXPECT_EQ(rig.control->PanelPattern(), 0);
  EXPECT_EQ(rig.View()->Pattern(), 2) << "a script's write does not lay the panel out";
  // The variant still has the type VT_I2 from above, so only the number has to change; 99 then
  // reads back as 4, as it does from a page's parameter.
  value.iVal = 99;
  rig.control->PutProperty(1, &value);
  VARIANT read;
  VariantInit(&read);
  ASSERT_EQ(rig.control->GetProperty(1, &read), S_OK);
  EXPECT_EQ(read.vt, VT_I2);
  EXPECT_EQ(read.iVal, 4);
}

TEST(DeckbarPanel, HelpOpensTheHelpFileBesideTheModule) {
  DeckbarRig rig;
  // The recorder has to exist before the call, since it collects the file address that the call
  // opens.
  UrlRecorder opener(QStringLiteral("file"));
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(rig.control->CallMethod(6, nullptr, 0, &result), S_OK);
  EXPECT_EQ(result.vt, VT_BOOL);
  // VARIANT_TRUE is -1, so a comparison with 1 would fail here.
  EXPECT_EQ(result.boolVal, VARIANT_TRUE);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0].toLocalFile(),
            QString::fromStdString(pluginsdk::ModuleApp()->ModuleFolder()) + QStringLiteral("/Deckbar.chm"));
}

} // namespace
} // namespace transport::testing
