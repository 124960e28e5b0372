#pragma once
// The arranger panel on the real player: a scratch home holding the Bandkit folder (our style
// set by genre and our list and table files), the module's application with its resources
// compiled in, a connected document, and the page activated in a host widget offscreen.

#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/NotifyForwarder.h"
#include "pluginhost/ui/CPluginFrame.h"
#include "pluginhost/ui/PluginWindows.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/module/BandkitIds.h"
#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CAutoAccompView.h"
#include "plugins/arranger/panel/CMainFrame.h"
#include "plugins/arranger/panel/StyleLaying.h"
#include "plugins/arranger/tests/ArrangerSong.h"
#include "plugins/arranger/tests/PlayerPasses.h"
#include "pluginsdk/tests/TestApplication.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace arrangertest {

/// One ticks-per-measure of the default 4/4 song.
inline constexpr std::int64_t kPanelBar = 3840;

class PanelRig {
 public:
  PanelRig() {
    pluginsdk::internal::InstallModuleApp(&app);
    namespace fs = std::filesystem;
    const std::string styles = std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/";
    for (const auto& [genre, file] : {std::pair{"Pop", "vusk-pop-44.stx"}, std::pair{"Shuffle", "vusk-shuffle-68.stx"},
                                      std::pair{"Waltz", "vusk-waltz-34.stx"}}) {
      fs::create_directories(home.PathOf(std::string("Bandkit/Style/") + genre));
      fs::copy_file(styles + file, home.PathOf(std::string("Bandkit/Style/") + genre + "/" + file));
    }
    for (const char* table : {"aaSList.ini", "aaSTable.ini"})
      fs::copy_file(std::string(BANDKIT_TABLES) + "/" + table, home.PathOf(std::string("Bandkit/") + table));
    song.doc.AddObserver(&forwarder);
    DWORD flags = 0;
    connected = doc->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags) == S_OK;
  }
  ~PanelRig() {
    Close();
    if (doc) doc->MPDisconnect();
    song.doc.RemoveObserver(&forwarder);
    pluginsdk::internal::InstallModuleApp(nullptr);
  }
  PanelRig(const PanelRig&) = delete;
  PanelRig& operator=(const PanelRig&) = delete;

  /// Names track 1, the melody's track.
  void NameMelodyTrack(const std::string& name = "Melody") {
    song.Edit([&] {
      std::wstring wide(name.begin(), name.end());
      _MPTRACKINFO info{};
      info.pszName = wide.data();
      tagMPID id{song.melodyTrack, 0, 0};
      song.song->MPSet(&id, MPDATA_TRACK, &info, 0x200);
    });
  }
  /// A melody block over `measures` measures from measure 1 with a quarter note on every beat,
  /// climbing and falling through the C major scale.
  DWORD AddScaleMelody(int measures) {
    const DWORD block = song.AddBlock(0, measures * kPanelBar);
    constexpr int kScale[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62};
    for (int beat = 0; beat < measures * 4; ++beat) song.AddNote(block, beat * 960, kScale[beat % 14], 900);
    return block;
  }

  /// A named melody of `measures` measures, the intro and ending choices stored, the page
  /// activated; the panel, or null.
  arranger::CAutoAccompView* OpenWithMelody(int measures, int intro = arranger::kChoiceOff,
                                            int ending = arranger::kChoiceOff) {
    NameMelodyTrack();
    AddScaleMelody(measures);
    doc->EditSettings().introChoice = intro;
    doc->EditSettings().endingChoice = ending;
    return Open();
  }

  /// OpenWithMelody, then Create; the panel, or null when nothing was arranged.
  arranger::CAutoAccompView* Arrange(int measures) {
    arranger::CAutoAccompView* panel = OpenWithMelody(measures);
    if (panel) panel->OnCreateAccomp();
    return panel && doc->IsArrangementPresent() ? panel : nullptr;
  }

  /// Activates the page over the host widget; the panel, or null.
  arranger::CAutoAccompView* Open() {
    page = com::MakeObject<arranger::CMainFrame>();
    IUnknown* objects[] = {static_cast<IUnknown*>(static_cast<IPersistStream*>(doc.Get()))};
    if (FAILED(page->SetObjects(1, objects))) return nullptr;
    host.resize(arranger::kPanelWidth, arranger::kPanelHeight);
    const RECT rect{0, 0, arranger::kPanelWidth, arranger::kPanelHeight};
    if (FAILED(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE))) return nullptr;
    host.show();
    return dynamic_cast<arranger::CAutoAccompView*>(page->GetActiveView());
  }
  /// Shows the document in a plug-in window of the host, as the program shows a plug-in: the
  /// window asks the document for its pages and makes the page from its registered class.
  /// The panel, or null.
  arranger::CAutoAccompView* OpenInPluginWindow() {
    if (!pageCookie)
      CoRegisterClassObject(arranger::kClsidBandkitPage, com::MakeClassFactory<arranger::CMainFrame>().Get(),
                            CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &pageCookie);
    pluginhost::PluginTableInfo info;
    info.clsid = com::GuidToString(arranger::kClsidBandkitDocument);
    info.displayName = "Bandkit";
    info.plugin = com::ComPtr<IMPInitialise>(static_cast<IMPInitialise*>(doc.Get()));
    entry.SetInfo(info);
    if (!windows.ShowPluginWindow(song.manager, entry)) return nullptr;
    window = windows.FrameOf(entry);
    if (!window) return nullptr;
    // The panel's class has no meta-object of its own: found by its C++ type.
    for (QWidget* child : window->findChildren<QWidget*>())
      if (auto* panel = dynamic_cast<arranger::CAutoAccompView*>(child)) return panel;
    return nullptr;
  }
  void Close() {
    delete window.data();
    if (pageCookie) CoRevokeClassObject(std::exchange(pageCookie, 0));
    if (!page) return;
    page->Deactivate();
    page->SetObjects(0, nullptr);
    page.Reset();
  }

  bool applicationMade = (pluginsdktest::App(), true);
  /// Plays `document` from the song start to `end` in windows of 480 ticks, as the player
  /// hands them over, into `sink`, then stops.
  static void PlayWindows(arranger::CAutoAccompDocument& document, DWORD end, IMPEventList& sink) {
    PlayThrough(document, sink, 0, end);
  }

  registry::testing::TestHome home;
  arranger::CBandkitApp app;
  ArrangerSong song;
  pluginhost::NotifyForwarder forwarder{&song.manager};
  com::ComPtr<arranger::CAutoAccompDocument> doc = com::MakeObject<arranger::CAutoAccompDocument>();
  bool connected = false;
  QWidget host;
  com::ComPtr<arranger::CMainFrame> page;
  pluginui::PluginWindows windows{nullptr, {}};
  pluginhost::CPluginTable entry;
  QPointer<pluginui::CPluginFrame> window;
  DWORD pageCookie = 0;
};

} // namespace arrangertest
