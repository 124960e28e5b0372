#pragma once
// Remembers the names of the tracks whose records the song broadcast as changed, in order.

#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"
#include "views/model/tests/ViewsTestSupport.h"

#include <string>

namespace views::test {

struct ChangedTracks : song::ISongObserver {
  explicit ChangedTracks(song::CVelmoDoc& doc) : doc(doc) { doc.AddObserver(this); }
  ~ChangedTracks() override { doc.RemoveObserver(this); }
  void OnSongMessage(const tagMPMSG& message) override {
    if (message.guidType != MPMSG_DATA_CHANGED || message.eType != MPDATA_TRACK) return;
    names += (names.empty() ? "" : " ") + TrackName(doc, song::PositionHandles::Resolve(message.SrcId.dwTrackID));
  }
  song::CVelmoDoc& doc;
  std::string names;  ///< "3 5 6"
};

} // namespace views::test
