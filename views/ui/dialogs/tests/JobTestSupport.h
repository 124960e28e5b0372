#pragma once
// A job plug-in for the job link's tests: pages for the job dialog and a processing pass that
// inserts one wave clip of a file the test names into each selected block, over a song whose
// client document is connected to its player.

#include "player/client/COMPSDoc.h"
#include "pluginhost/CMPEventQueue.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/PluginTableInfo.h"
#include "pluginhost/clients/CPluginWrapper.h"
#include "pluginhost/tests/TestPages.h"
#include "pluginhost/ui/EffectRequest.h"
#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace views::test {

/// Inserts a wave clip of `path` (100 ms of its source) at tick 0 of every unit, and points
/// every clip the unit holds at `replacement` when that is set.
class WaveJob final : public com::ComObject<IMPFormatSelect> {
 public:
  HRESULT MPProcess(IMPEventList* list, void* window) override {
    if (static_cast<const pluginhost::MPWINDOW*>(window)->stageFlags != pluginclients::kPhaseUnit) return S_OK;
    if (!replacement.empty()) Replace(*list);
    if (path.empty()) return S_OK;
    tagMPEVENT wave{};
    wave.eStatus = MPWAVE;
    wave.MPWaveFile.pzPath = path.data();
    wave.MPWaveFile.rtSampleEnd = 1'000'000;
    ++units;
    return list->MPInsertEvent(0, &wave);
  }
  HRESULT MPGetFormats(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPSetFormat(DWORD) override { return S_OK; }

  std::wstring path;
  std::wstring replacement;
  int units = 0;

 private:
  void Replace(IMPEventList& list) {
    DWORD position = 0;
    DWORD cursor = 0;
    tagMPEVENT event{};
    for (HRESULT hr = list.MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK); SUCCEEDED(hr) && position != 0;
         hr = list.MPGetNext(&position, &event, &cursor, MPEVENT_ALL_MASK)) {
      if (event.eStatus == MPWAVE) {
        OLECHAR* own = event.MPWaveFile.pzPath;
        event.MPWaveFile.pzPath = replacement.data();
        list.MPSetEvent(position, &event);
        event.MPWaveFile.pzPath = own;
      }
      ClearMPEvent(event);
    }
  }
};

/// The application's audio mode as the job dialog asks for it: audio always on.
struct AudioAlwaysOn final : pluginui::IEffectDialogHost {
  DWORD AudioMode() override { return 0x1; }
  void ToggleAudioMode(DWORD) override {}
  bool PreviewAudioFile(const std::filesystem::path&) override { return false; }
  void StopAudioPreview() override {}
  bool IsAudioPreviewBusy() override { return false; }
};

/// One block on track 1 of `doc` from 3840 to 7680, selected, and the program's client
/// connected to the song; the job plug-in item "Wave Job" with one page.
struct JobSong {
  explicit JobSong(song::CVelmoDoc& song) : doc(song) {
    const song::Position track = doc.FindTrackPosition(1);
    EXPECT_TRUE(doc.BeginUndo("Setup"));
    song::SongBlockInfo info;
    info.start = 3840;
    info.end = 7680;
    const song::Position block = doc.InsertBlock(track, info, true, 0);
    doc.EndUndo(true);
    doc.ClearUndo();
    doc.SelectBlock(track, block);
    DWORD flags = 0;
    EXPECT_EQ(client.GetInitialise()->MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
    item.clsid = "{5A0E4000-0000-4000-8000-000000000002}";
    item.displayName = "Wave Job";
    item.type = 0x20 | 0x2;
    item.plugin = com::ComPtr<IMPInitialise>(com::MakeObject<pagetest::PagedPlugin>(std::vector{page.Clsid()}).Get());
    item.processing = com::ComPtr<IMPFormatSelect>(job.Get());
    item.queueFlags = pluginhost::kQueueFlagsOffline;
  }
  ~JobSong() { client.GetInitialise()->MPDisconnect(); }
  std::size_t Blocks() { return doc.GetTrackBlockCount(doc.FindTrackPosition(1)); }

  song::CVelmoDoc& doc;
  pluginhost::CPluginManager manager{&doc, 0};
  pluginclients::COMPSDoc client;
  pagetest::PageClass page{pagetest::PageKind{}};
  com::ComPtr<WaveJob> job = com::MakeObject<WaveJob>();
  pluginclients::CPluginItem item;
  AudioAlwaysOn app;
};

} // namespace views::test
