// The sample plug-in module: a player client document that counts song changes and edits the
// song in one step, and a page whose view shows the module's picture 1.
#include "pluginsdk/CBasePropPage.h"
#include "pluginsdk/CBaseView.h"
#include "pluginsdk/CExtDoc.h"
#include "pluginsdk/CMPLockScope.h"
#include "pluginsdk/CPluginModuleApp.h"
#include "pluginsdk/PluginRegistration.h"
#include "pluginsdk/tests/sample/SampleIds.h"

#include <QPainter>

#include <atomic>

namespace pluginsdksample {

namespace {

// Builds a complete plug-in module from the framework: an application object naming the resource
// library, a document, a page and the view on that page. The document names its page class in its
// constructor, and the page supplies the factory for its view, which draws picture 1.
// ISampleControl, on the document itself, lets a caller trigger an edit and read back what the
// document has seen.
class SampleApp final : public pluginsdk::CPluginModuleApp {
 public:
  SampleApp() : CPluginModuleApp(kSampleModule) {}
  std::string GetResourceModuleName() override { return kSampleResourceLibrary; }
};

class SampleDoc final : public pluginsdk::CExtDoc, public ISampleControl {
  ZOLM_DOCUMENT_INTERFACES(pluginsdk::CExtDoc, ISampleControl)

 public:
  SampleDoc() : CExtDoc(kClsidSamplePage) {}

  // Counts data changes and accepts other messages, or a null one, without counting them.
  HRESULT MPNotify(tagMPMSG* message) override {
    if (message && message->guidType == MPMSG_DATA_CHANGED) ++m_changes;
    return S_OK;
  }

  HRESULT GetChangeCount(DWORD* count) override {
    *count = m_changes.load();
    return S_OK;
  }

  HRESULT EditSong() override {
    // The edit runs inside this lock, which makes it one undo step. An early return leaves the
    // unlocking to the scope's destructor.
    pluginsdk::CMPLockScope scope(GetSongData(), 1, kSampleEditName);
    if (!scope.IsOpen()) return E_FAIL;
    DWORD track = 0;
    _MPTRACKINFO trackInfo{};
    trackInfo.dwKind = 2;
    trackInfo.dwPortID = 1;
    trackInfo.dwTrackNumber = 0x7FFFFFFF;  // placed by the host
    // On success track holds the identifier the host assigned, which the block needs; blockId
    // serves the notes in the same way.
    if (!InsertTrk(track, trackInfo)) return E_FAIL;
    _MPBLOCKINFO block{};
    block.dwKind = 2;
    block.rtStart = 0;
    block.rtLength = 3840;
    block.eTimeFormat = MPTIME_MUSIC;
    DWORD blockId = 0;
    if (!InsertBlk(track, blockId, block)) return E_FAIL;
    // Key 60 starts at 0 and key 64 at 960, each 480 long, so both end well inside the block of
    // 3840.
    for (BYTE key : {BYTE{60}, BYTE{64}}) {
      tagMPEVENT note{};
      note.eStatus = MPNOTE_ON;
      note.eTimeFormat = MPTIME_MUSIC;
      note.rtTime = key == 60 ? 0 : 960;
      note.lLength = 480;
      note.byPost1 = key;
      note.byPost2 = 100;
      if (!InsertEvnt(track, blockId, note, nullptr)) return E_FAIL;
    }
    scope.End(1);
    return S_OK;
  }

  HRESULT GetState(BOOL* hasPageView, DWORD* timeFormat) override {
    *hasPageView = GetPageView() != nullptr;
    *timeFormat = GetTimeFormat();
    return S_OK;
  }

 private:
  // Atomic, so a notification and a reader on different threads cannot tear or lose a count.
  std::atomic<DWORD> m_changes{0};
};

/// Shows the module's picture 1, stretched over the view.
class SampleView final : public pluginsdk::CBaseView {
 public:
  explicit SampleView(QWidget* parent) : CBaseView(parent) {
    // Loaded once per view. Without a module application the picture stays null and painting draws
    // nothing.
    if (pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp()) m_picture = app->LoadPicture(1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(rect(), m_picture);
  }

 private:
  QImage m_picture;
};

class SamplePage final : public pluginsdk::CBasePropPage {
 public:
  pluginsdk::ViewClass GetViewClass() override { return &pluginsdk::CreateViewOf<SampleView>; }
};

const com::ClassEntry kClasses[] = {
    {kClsidSampleDoc, nullptr, nullptr, "Apartment", "Sample plug-in",
     &com::CreateInstanceOf<SampleDoc>},
    {kClsidSamplePage, nullptr, nullptr, "Apartment", "Sample plug-in page",
     &com::CreateInstanceOf<SamplePage>},
};

// The document alone is listed; the page is registered as a class but is not offered as a plug-in.
const pluginsdk::PluginEntry kPlugins[] = {
    {kClsidSampleDoc, pluginsdk::PluginList::Plugins, 18, 0},
};

} // namespace

} // namespace pluginsdksample

ZOLM_PLUGIN_APP(pluginsdksample::SampleApp)
ZOLM_PLUGIN_MODULE(pluginsdksample::kClasses, pluginsdksample::kPlugins)
