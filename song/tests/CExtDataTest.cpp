/*
 * Checks that the extension-data objects carry hidden track and event settings from one record to
 * another, and that the document can list the wave files its blocks use. The track and event
 * objects are filled by SetData from one record and read by GetData into a fresh one, so values
 * found there must have passed through the object.
 */
#include "song/CExtData.h"
#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

using namespace song;

// Clients change a track's transpose switch through the player's interface; the other hidden
// settings the object carries stay as they were.
TEST(CExtData, TrackTransposeSwitchLeavesTheOtherSettings) {
  SongTrackInfo from;
  from.transposeEnabled = 1;
  from.secondName = "Drums";
  com::ComPtr<CTrackExtData> track = com::MakeObject<CTrackExtData>();
  ASSERT_EQ(track->SetData(&from), S_OK);
  com::ComPtr<IMPTrackTranspose> transpose;
  ASSERT_EQ(track->QueryInterface(IMPTrackTranspose::kIid, transpose.PutVoid()), S_OK);
  // This changes the switch through a second interface of the same object; the GetData below must
  // see the change next to the untouched second name.
  ASSERT_EQ(transpose->SetTransposeEnabled(FALSE), S_OK);
  BOOL enabled = TRUE;
  ASSERT_EQ(transpose->GetTransposeEnabled(&enabled), S_OK);
  EXPECT_EQ(enabled, FALSE);
  EXPECT_EQ(transpose->GetTransposeEnabled(nullptr), E_POINTER);
  SongTrackInfo to;
  ASSERT_EQ(track->GetData(&to), S_OK);
  EXPECT_EQ(to.transposeEnabled, 0);
  EXPECT_EQ(to.secondName, "Drums");
}

TEST(CExtData, CarriesHiddenSettingsBetweenItems) {
  SongTrackInfo from;
  from.transposeEnabled = 0;
  from.extWords[1] = 7;
  from.secondName = "Lead";
  from.paramBytes[0] = 11;
  // The visible name is set only to prove that it stays behind: the target's name must still be
  // empty after GetData.
  from.name = "not carried";
  com::ComPtr<CTrackExtData> track = com::MakeObject<CTrackExtData>();
  ASSERT_EQ(track->SetData(&from), S_OK);
  SongTrackInfo to;
  ASSERT_EQ(track->GetData(&to), S_OK);
  EXPECT_EQ(to.transposeEnabled, 0);
  EXPECT_EQ(to.extWords[1], 7);
  EXPECT_EQ(to.secondName, "Lead");
  EXPECT_EQ(to.paramBytes[0], 11);
  EXPECT_TRUE(to.name.empty());
  EXPECT_EQ(track->GetData(nullptr), E_POINTER);

  IUnknown* unknown = nullptr;
  ASSERT_EQ(track->QueryInterface(IID_TrackExtData, reinterpret_cast<void**>(&unknown)), S_OK);
  // A successful QueryInterface hands over a reference, so the raw pointer is released at once.
  // The refused query below gives none to release.
  unknown->Release();
  EXPECT_EQ(track->QueryInterface(IID_BlockExtData, reinterpret_cast<void**>(&unknown)),
            E_NOINTERFACE);

  com::ComPtr<CEventExtData> event = com::MakeObject<CEventExtData>();
  SongEventExtension ext;
  ext.word0 = 5;
  ext.bytes[4] = 9;
  ASSERT_EQ(event->SetData(&ext), S_OK);
  SongEventExtension back;
  ASSERT_EQ(event->GetData(&back), S_OK);
  EXPECT_EQ(back.word0, 5);
  EXPECT_EQ(back.bytes[4], 9);
}

TEST(CVelmoDoc, CollectsWaveFilePathsOfNormalBlocks) {
  CVelmoDoc doc;
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  // One track on each side of what the late collection accepts: passing true later yields only the
  // file of track 65.
  for (int index : {33, 65}) {
    const Position track = doc.FindTrackPosition(index);
    song::SongBlockInfo info;
    info.end = 3840;
    const Position block = doc.InsertBlock(track, info, true, 0);
    const std::wstring path = L"take" + std::to_wstring(index) + L".wav";
    // The record points into path's buffer, and both die with this iteration. The paths are
    // collected after the loop, so the check relies on the document holding its own copy.
    SongWaveRecord wave{const_cast<OLECHAR*>(path.c_str()), 0, 10000000};
    SongEventData w;
    w.type = MPWAVE;
    w.longSize = sizeof wave;
    w.longData = reinterpret_cast<std::uint8_t*>(&wave);
    ASSERT_NE(doc.InsertEvent(track, block, w, true, 0), nullptr);
  }
  doc.EndUndo(true);
  std::map<std::wstring, std::wstring> all, late;
  doc.CollectWaveFilePaths(all, false);
  doc.CollectWaveFilePaths(late, true);
  EXPECT_EQ(all.size(), 2u);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late.begin()->first, L"take65.wav");
}
