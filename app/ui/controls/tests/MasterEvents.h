#pragma once
// A song whose master block holds exactly the events given (the default meter and tempo
// removed), its meter and tempo maps rebuilt from them.

#include "song/CBlock.h"
#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::testing {

inline void SetMasterEvents(song::CVelmoDoc& doc, std::vector<song::test::EventBuilder> events) {
  song::CBlock* master = doc.GetMasterBlock();
  master->DeleteAllEvents();
  for (song::test::EventBuilder& e : events) {
    auto event = song::NewSongEvent();
    ASSERT_TRUE(event->SetData(e.Record(), false));
    master->InsertEventSorted(std::move(event));
  }
  doc.RebuildMeterMap();
  doc.ApplyTempoMode();
}

} // namespace app::testing
