// The document's event-list handlers on the player's thread while the UI thread changes
// parts and reloads the port list. Run under ThreadSanitizer in the tsan build.
#include "plugins/mixer/tests/DocumentRig.h"
#include "plugins/mixer/tests/FakeEventList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace mixer;
using namespace mixertest;

TEST(MixerEventListThreads, HandlersRunWhileTheUiChangesParts) {
  DocumentRig rig;
  rig.MakeLayoutSong();
  rig.SetTrack(1, "Melody");
  rig.SetTrack(18, "Bass");
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  ASSERT_EQ(doc->LoadTrackMap(), 1);

  std::atomic<bool> stop{false};
  std::thread player([&] {
    BYTE window[28] = {};
    auto list = com::MakeObject<FakeEventList>();
    for (int c = 0; c < 16; ++c) list->AddControl(1, static_cast<DWORD>(c), 7, 100);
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
  }
  stop = true;
  player.join();
  doc->MPDisconnect();
}
