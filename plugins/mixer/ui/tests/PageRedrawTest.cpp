// The mixer's page as the host shows it: its view registers with the module's document, whose
// redraw requests then reach the page's frame, so that a fader a MIDI controller moves in the
// mixing engine moves in the window too.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "platform/com/PropertyPage.h"
#include "player/tests/FakeEventList.h"
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/RemoteMapFile.h"
#include "plugins/mixer/tests/DocumentRig.h"
#include "plugins/mixer/ui/page/CFadeboardDocument.h"
#include "plugins/mixer/ui/page/CMainFrame.h"
#include "plugins/mixer/ui/window/CNerbMixerView.h"
#include "plugins/mixer/ui/window/PartIds.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace mixerui {
namespace {

constexpr BYTE kMasterController = 20;
constexpr BYTE kDrumsController = 21;

struct PageRig : mixertest::DocumentRig {
  mixeruitest::ModuleResources resources;
  com::ComPtr<CFadeboardDocument> doc = com::MakeObject<CFadeboardDocument>();
  com::ComPtr<CMainFrame> page = com::MakeObject<CMainFrame>();
  QWidget host;
  DWORD keys = 0;

  /// A song with one playback part, "Drums"; the master's fader on controller 20 and the
  /// drums' unit's on controller 21 of the port "Keys", channel 1.
  PageRig() {
    keys = AddInputPort("Keys");
    MakeLayoutSong();
    Start(*doc);
    SetTrack(33, "Drums");
    EXPECT_EQ(doc->LoadTrackMap(), 1);
    mixer::CMixerUnit* drums = doc->AudioPartUnit(mixer::kPlayAudioPart, 0);
    EXPECT_NE(drums, nullptr);
    mixer::RemoteMapSetup setup;
    setup.ports = {{keys, "Keys"}};
    setup.assignments = {{mixer::kUnitMaster, 0, mixer::kParamFader, 0, keys, 0, kMasterController},
                         {mixer::kUnitCh, drums ? drums->Index() : 0, mixer::kParamFader, 0, keys, 0, kDrumsController}};
    std::string error;
    EXPECT_TRUE(mixer::WriteRemoteMapFile(doc->MakeModuleFilePath("amixrc.stg"), setup, error)) << error;
    doc->Session().RebuildRemoteMap();
  }
  ~PageRig() {
    page->Deactivate();
    page->SetObjects(0, nullptr);
  }

  /// The page shown in the host's window; its mixer window, or null.
  CNerbMixerView* Show() {
    IUnknown* objects[] = {static_cast<pluginsdk::IBaseDocAccess*>(doc.Get())};
    if (FAILED(page->SetObjects(1, objects))) return nullptr;
    host.resize(260, 400);
    const RECT rect{0, 0, 260, 400};
    if (FAILED(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE))) return nullptr;
    page->Show(SW_SHOW);
    host.show();
    return page->MixerView();
  }

  /// A control change received on "Keys", channel 1, as the host hands played events to the
  /// mixer (on the player's thread in the program).
  void Receive(BYTE controller, BYTE value) {
    com::ComPtr<player::testing::FakeEventList> received = com::MakeObject<player::testing::FakeEventList>();
    received->AddControl(keys, 0, controller, value);
    BYTE queue[32] = {};
    queue[24] = 0x20;
    EXPECT_EQ(doc->FormatSlot3(received.Get(), queue), S_OK);
  }
};

TEST(MixerPage, FadersThatControllersMoveInTheEngineMoveInTheWindow) {
  PageRig rig;
  CNerbMixerView* view = rig.Show();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(rig.doc->GetPageFrame(), nullptr) << "the view's frame takes the redraw requests";
  // The view builds its strips again as the map's messages arrive: they are looked up at
  // every look.
  const auto volume = [view](UINT part) {
    CUnitWnd* strip = view->Strip(part);
    return strip ? strip->GetVolume() : -1;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return volume(kPartMaster) == 101 && volume(kPartPlayback) == 101; }, 2000));
  // What the song's loading posted is delivered first.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

  rig.Receive(kMasterController, 55);
  EXPECT_TRUE(QTest::qWaitFor([&] { return volume(kPartMaster) == 55; }, 2000)) << volume(kPartMaster);
  rig.Receive(kDrumsController, 30);
  EXPECT_TRUE(QTest::qWaitFor([&] { return volume(kPartPlayback) == 30; }, 2000)) << volume(kPartPlayback);
  EXPECT_EQ(volume(kPartMaster), 55);

  // The parts keep what the controllers gave their units, so that the map's next re-apply
  // (a song change, a saved song opened again) leaves the engine as it is.
  {
    sys::CriticalSectionLock lock(rig.doc->DocumentLock());
    EXPECT_EQ(rig.doc->TrackMap().GetMasterPart().volume, 55);
    EXPECT_EQ(rig.doc->TrackMap().GetAudioPartVolume(mixer::kPlayAudioPart, 0), 30);
  }

  // The fader the user moves afterwards sets the engine and the part alike.
  EXPECT_EQ(rig.doc->SetMasterVolume(90), 1);
  EXPECT_EQ(rig.doc->MasterUnit()->GetFader(), 90);
  view->RefreshValues();
  EXPECT_EQ(volume(kPartMaster), 90);
}

TEST(MixerPage, WithoutItsViewTheDocumentPostsNoRedraws) {
  PageRig rig;
  ASSERT_NE(rig.Show(), nullptr);
  ASSERT_NE(rig.doc->GetPageFrame(), nullptr);
  rig.page->Deactivate();
  EXPECT_EQ(rig.doc->GetPageFrame(), nullptr);
  // A controller still moves the engine, with no window left to tell.
  rig.Receive(kMasterController, 40);
  EXPECT_EQ(rig.doc->MasterUnit()->GetFader(), 40);
}

} // namespace
} // namespace mixerui
