// The document's event-list handlers on the player's thread and its mixing on the audio
// thread while the UI thread changes parts, reads the meters, does the deferred work and
// reloads the port list. Run under ThreadSanitizer in the tsan build.
#include "plugins/mixer/tests/DocumentRig.h"
#include "player/tests/FakeEventList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace mixer;
using namespace mixertest;
using player::testing::FakeEventList;

TEST(MixerEventListThreads, HandlersRunWhileTheUiChangesParts) {
  DocumentRig rig;
  rig.MakeLayoutSong();
  rig.SetTrack(1, "Melody");
  rig.SetTrack(18, "Bass");
  rig.SetTrack(33, "Drums", -1, -1, 2);
  const DWORD port = rig.AddSongPort("Synth A");
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  ASSERT_EQ(doc->LoadTrackMap(), 1);
  doc->Session().SetMeterKind(kUnitCh | kUnitMaster, true);

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    HostBlock block(8, 0.5f);
    while (!stop.load()) doc->Process(&block.record);
  });
  std::thread player([&] {
    BYTE window[28] = {};
    auto list = com::MakeObject<FakeEventList>();
    for (int c = 0; c < 16; ++c) list->AddControl(port, static_cast<DWORD>(c), 7, 100);
    list->AddSysEx(port, {0x7F, 0x7F, 0x04, 0x01, 0x00, 90, 0xF7});
    while (!stop.load()) {
      for (DWORD queue : {1u, 4u}) {
        std::memcpy(window + 24, &queue, sizeof queue);
        doc->FormatSlot3(list.Get(), window);
      }
    }
  });
  for (int i = 0; i < 200; ++i) {
    doc->SetMidiPartVolume(kBackingPart, -1, 50 + i % 100);
    doc->SetMidiPartMute(kGuidePart, 0, i % 2);
    if (i % 50 == 0) doc->LoadMidiPorts();
    doc->DoDeferredWork();
    int left = 0, right = 0;
    doc->GetAudioLevels(kPlayAudioPart, 0, left, right);
    doc->GetPartLevel(kGuidePart, 0);
    doc->GetMasterLevel();
  }
  stop = true;
  audio.join();
  player.join();
  doc->MPDisconnect();
}
