// The video control on a real WebEngine page served from a package: a 4 s clip made by ffmpeg
// (left half red, right half blue) follows a song that plays through the device core on its
// transport, connected to the plug-in host's player by the page's host; the mirror command
// turns the picture; page script reads the control's properties back; and an audio-only
// file, an empty source and an address outside the content schemes leave the control empty.
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pathwardenview/tests/ViewFixture.h"
#include "content/pagecontrols/PageControlContainer.h"
#include "controls/host/ControlRegistration.h"
#include "controls/host/PageControlConnector.h"
#include "controls/video/CNerbVideo.h"
#include "controls/video/ClipviewIds.h"
#include "controls/video/tests/TestClips.h"
#include "core/tests/CoreModule.h"
#include "engine/audio/CAudioDriverItem.h"
#include "engine/transport/tests/TransportRig.h"
#include "platform/audio/OfflineBackend.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "pluginhost/CPluginManager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>


namespace video {
namespace {

using pathwardenview::testing::RunEventsFor;
using pathwardenview::testing::WaitUntil;
using testing::IsBlue;
using testing::IsRed;

constexpr char kClipPage[] = R"(<html><body style="margin: 0">
<object id="clip" classid="clsid:080D50CD-7895-4F39-ADEF-168AD2A399E3" width="128" height="96">
  <param name="src" value="clip.mp4"><param name="startTime" value="2:1:0"></object>
</body></html>)";

constexpr char kEmptyPages[] = R"(<html><body style="margin: 0">
<object id="sound" classid="clsid:080D50CD-7895-4F39-ADEF-168AD2A399E3" width="64" height="48">
  <param name="src" value="sound.m4a"><param name="background" value="#102030"></object>
<object id="none" classid="clsid:080D50CD-7895-4F39-ADEF-168AD2A399E3" width="64" height="48">
  <param name="src" value=""><param name="background" value="#102030"></object>
<object id="outside" classid="clsid:080D50CD-7895-4F39-ADEF-168AD2A399E3" width="64" height="48">
  <param name="src" value="https://example.com/clip.mp4"><param name="background" value="#102030"></object>
</body></html>)";

class ClipviewPageTest : public pathwardenview::testing::ViewFixture {
 protected:
  ClipviewPageTest()
      : ViewFixture({{"clip.html", kClipPage},
                     {"empty.html", kEmptyPages},
                     {"clip.mp4", testing::RedBlueClip()},
                     {"sound.m4a", testing::SoundOnly()}}) {
    static const com::ClassEntry kClasses[] = {{kClsidNerbVideo, kClipviewProgId, kClipviewVersionIndependentProgId,
                                                "Apartment", kClipviewClassName, &com::CreateInstanceOf<CNerbVideo>}};
    static const pagehost::ControlEntry kControls[] = {
        {kClsidNerbVideo, kLibClipview, "1.0", "Clipview", kClipviewMiscStatus, kToolboxBitmap, true, true}};
    const com::ComPtr<IClassFactory> factory = com::MakeClassFactory<CNerbVideo>();
    m_registered =
        SUCCEEDED(pagehost::ControlRegisterServer(kClasses, kControls, reinterpret_cast<const void*>(&IsRed))) &&
        SUCCEEDED(CoRegisterClassObject(kClsidNerbVideo, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &m_cookie));
  }
  ~ClipviewPageTest() override {
    m_view.reset();  // the view's controls go with it, before what they play
    m_connector.reset();
    if (m_rig) m_rig->doc.StopAndWait();
    m_player.reset();
    m_rig.reset();
    m_audio.reset();
    m_core = nullptr;
    CoRevokeClassObject(m_cookie);
  }

  /// The song on its transport through the device core module on the offline device, with the
  /// plug-in host's player
  /// of it, the page's host and the container on the view.
  void SetUpSong() {
    ASSERT_TRUE(core::testing::RegisterCoreModule());
    m_core = core::testing::FindCore();
    ASSERT_TRUE(m_core) << com::LastLoadError();
    com::ComPtr<ICoreAudio> audio;
    ASSERT_EQ(m_core->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(audio.Put())), S_OK);
    audioengine::CAudioDevSettings settings;
    settings.mmeOutDevice = ::audio::kOfflineDeviceName;
    settings.waveInEnabled = false;
    m_audio = std::make_unique<audioengine::CAudioDriverItem>(audio.Get(), &settings);
    ASSERT_EQ(m_audio->OpenDevice(true), 1);
    ASSERT_EQ(m_audio->Settings().mmeOutDevice, ::audio::kOfflineDeviceName);
    transport::testing::TransportRig::Setup setup;
    setup.core = m_core.Get();
    setup.periodicTimer = true;
    m_rig = std::make_unique<transport::testing::TransportRig>(setup);
    m_rig->Add(1, song::test::EventBuilder::Note(0, 60, 30 * 3840));
    m_player = std::make_unique<pluginhost::CPluginManager>(&m_rig->doc, 0);
    m_connector = std::make_unique<pagehost::PageControlConnector>(m_player->GetUnknown());
    m_container->SetConnection(m_connector.get());
  }

  /// The control made for the page's object number `index`.
  CNerbVideo* Control(std::size_t index) {
    const std::vector<IUnknown*> controls = m_container->Controls();
    if (index >= controls.size()) return nullptr;
    return static_cast<CNerbVideo*>(reinterpret_cast<IScriptMembers*>(controls[index]));
  }

  /// The song's position in reference time.
  LONGLONG SongTime() {
    com::ComPtr<IMPTimeConvert> convert;
    EXPECT_EQ(m_player->GetUnknown()->QueryInterface(IMPTimeConvert::kIid, convert.PutVoid()), S_OK);
    LONGLONG time = 0;
    convert->MPConvertTime(m_rig->doc.GetPlayPosition(), MPTIME_MUSIC, 0, &time, MPTIME_REFERENCE, 0);
    return time;
  }

  /// Tells the player's clients the transport word, as the program's frame does.
  void AnnounceTransport() {
    tagMPMSG message{};
    message.guidType = MPMSG_TRANSPORT_CHANGED;
    message.dwValue = m_rig->doc.TransportBits();
    m_player->FireNotify(&message);
  }

  bool m_registered = false;
  DWORD m_cookie = 0;
  com::ComPtr<ICoreMain> m_core;
  std::unique_ptr<audioengine::CAudioDriverItem> m_audio;
  std::unique_ptr<transport::testing::TransportRig> m_rig;
  std::unique_ptr<pluginhost::CPluginManager> m_player;
  std::unique_ptr<pagehost::PageControlConnector> m_connector;
  pagehost::PageControlContainer* m_container = &m_view->PageControls();
};

TEST_F(ClipviewPageTest, TheClipFollowsThePlayingSongAndMirrors) {
  ASSERT_FALSE(testing::RedBlueClip().empty()) << "ffmpeg could not make the test's clip";
  ASSERT_TRUE(m_registered);
  SetUpSong();
  ASSERT_TRUE(m_container);
  ASSERT_TRUE(Load(pathwardenview::testing::WebPage("clip.html")));
  ASSERT_TRUE(WaitUntil([&] { return m_container->Controls().size() == 1; }));
  CNerbVideo* control = Control(0);
  ASSERT_TRUE(control);
  ASSERT_TRUE(WaitUntil([&] { return control->State() == kPaused && control->Media(); }))
      << "the clip did not load: state " << control->State();
  QWidget* window = control->GetWidget();
  ASSERT_TRUE(WaitUntil([&] { return window->isVisible() && window->width() == 128; }));

  // The page reads its properties back: the source made absolute, the colour as set.
  EXPECT_EQ(Run("clip.src"), "\"" + pathwardenview::testing::WebPage("clip.mp4") + "\"");
  EXPECT_EQ(Run("(clip.background = '#102030', clip.background)"), "\"#102030\"");
  EXPECT_EQ(Run("clip.startTime"), "\"2:1:0\"");
  EXPECT_EQ(control->Follower().StartTime(), 20'000'000) << "measure 2 in 4/4 at 120";
  // A clip time from page script moves the paused clip there.
  Run("clip.SetTime(10000000)");
  EXPECT_TRUE(WaitUntil([&] { return control->Media()->Position() == 10'000'000; }));
  EXPECT_EQ(control->State(), kPaused);

  // The song plays; the page's host's player tells the control its time as the frame does.
  QTimer songTimes;
  QObject::connect(&songTimes, &QTimer::timeout, [&] { m_player->FireTime(m_rig->doc.GetPlayPosition()); });
  songTimes.start(50);
  // From the start time on, so that the clip starts with the song.
  ASSERT_EQ(m_rig->doc.Locate(3840), 1);
  ASSERT_TRUE(WaitUntil([&] { return m_rig->doc.GetPlayPosition() == 3840; }));
  ASSERT_TRUE(m_rig->doc.SetTransportState(song::kPlaying));
  ASSERT_TRUE(WaitUntil([&] { return (m_rig->doc.TransportBits() & song::kPlaying) != 0; }));
  AnnounceTransport();
  ASSERT_TRUE(WaitUntil([&] { return SongTime() > 25'000'000 && control->State() == kRunning; }))
      << "state " << control->State() << " at song time " << SongTime();

  // Once settled, the clip stays within 100 ms of the song's time less the start.
  ASSERT_TRUE(WaitUntil([&] {
    const LONGLONG expected = SongTime() - 20'000'000;
    return std::llabs(control->Media()->Position() - expected) < 300'000;
  }, 5000)) << "never settled";
  int samples = 0;
  while (SongTime() < 56'000'000) {
    const LONGLONG expected = SongTime() - 20'000'000;
    const LONGLONG position = control->Media()->Position();
    EXPECT_LT(std::llabs(position - expected), 1'000'000) << "clip at " << position << ", song less start " << expected;
    ++samples;
    RunEventsFor(100);
  }
  EXPECT_GE(samples, 4) << "the clip settled late: at song time " << SongTime();
  EXPECT_EQ(control->State(), kRunning);

  // The mirror, from the context menu: the left half turns blue.
  ASSERT_TRUE(WaitUntil([&] { return IsRed(window->grab().toImage().pixelColor(20, 48)); }));
  EXPECT_TRUE(IsBlue(window->grab().toImage().pixelColor(108, 48)));
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(window, &request);
  QMenu* menu = window->findChild<QMenu*>();
  ASSERT_TRUE(menu);
  QAction* mirror = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == QStringLiteral("&Mirror Image")) mirror = action;
  ASSERT_TRUE(mirror);
  EXPECT_FALSE(mirror->isChecked());
  mirror->trigger();
  EXPECT_TRUE(control->Mirrored());
  EXPECT_TRUE(WaitUntil([&] {
    const QImage picture = window->grab().toImage();
    return IsBlue(picture.pixelColor(20, 48)) && IsBlue(picture.pixelColor(5, 10)) && IsRed(picture.pixelColor(108, 48));
  }, 5000));

  songTimes.stop();
  m_rig->doc.StopAndWait();
  AnnounceTransport();
  EXPECT_TRUE(WaitUntil([&] { return control->State() == kPaused; }));
}

TEST_F(ClipviewPageTest, SoundOnlyNoSourceAndForeignAddressesLeaveTheBackgroundOnly) {
  ASSERT_FALSE(testing::SoundOnly().empty()) << "ffmpeg could not make the test's sound";
  ASSERT_TRUE(m_registered);
  m_container->SetConnection(nullptr);
  ASSERT_TRUE(Load(pathwardenview::testing::WebPage("empty.html")));
  ASSERT_TRUE(WaitUntil([&] { return m_container->Controls().size() == 3; }));
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CNerbVideo* control = Control(i);
    ASSERT_TRUE(control);
    EXPECT_TRUE(WaitUntil([&] { return !control->Follower().Loading() && control->State() == kNothingLoaded; }))
        << "state " << control->State();
    EXPECT_EQ(control->Media(), nullptr);
    QWidget* window = control->GetWidget();
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible() && window->width() == 64; }));
    const QImage picture = window->grab().toImage();
    for (const QPoint& p : {QPoint(0, 0), QPoint(32, 24), QPoint(63, 47)})
      EXPECT_EQ(picture.pixelColor(p), QColor(0x10, 0x20, 0x30)) << p.x() << "," << p.y();
  }
  EXPECT_EQ(Run("outside.src"), "\"https://example.com/clip.mp4\"");
  EXPECT_EQ(Run("none.src"), "\"\"");
}

} // namespace
} // namespace video
