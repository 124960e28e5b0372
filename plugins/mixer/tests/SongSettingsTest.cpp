// The song-stored mixer settings through the real player's project values: corrected values
// are written back, one solo at most, the pickup description, and the keys only written.
#include "plugins/mixer/MixerSongSettings.h"
#include "plugins/mixer/tests/DocumentRig.h"

#include "player/ProjectValues.h"

#include <gtest/gtest.h>

using namespace mixer;
using namespace mixertest;

namespace {

// A document started on a song with two named tracks, with direct access to the project values
// that the player keeps. The tests write a value as a song would hold it, let the document load or
// sync it, and read back what is stored. The song and its tracks are made before Start, and the
// track map is loaded last. The constructor uses EXPECT because ASSERT cannot return from a
// constructor.
struct SettingsRig : DocumentRig {
  com::ComPtr<CNerbMixerDocument> doc = NewDocument();
  com::ComPtr<IMPParameters> parameters;

  SettingsRig() {
    MakeLayoutSong();
    SetTrack(1, "One");
    SetTrack(2, "Two");
    Start(*doc);
    EXPECT_EQ(player->QueryInterface(IMPParameters::kIid, reinterpret_cast<void**>(parameters.Put())), S_OK);
    EXPECT_EQ(doc->LoadTrackMap(), 1);
  }

  void WriteSong(int index, VARTYPE type, const std::vector<int>& values) {
    OwnedVariant v;
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
      if (type == VT_BOOL) {
        // True is -1 in a VARIANT_BOOL. The element must have the array's own type, two bytes here
        // and one byte in the other branch, because SafeArrayPutElement copies as many bytes as
        // the array's elements have.
        VARIANT_BOOL b = values[static_cast<std::size_t>(i)] ? static_cast<VARIANT_BOOL>(-1) : 0;
        SafeArrayPutElement(array, &i, &b);
      } else {
        BYTE b = static_cast<BYTE>(values[static_cast<std::size_t>(i)]);
        SafeArrayPutElement(array, &i, &b);
      }
    }
    v.value.vt = static_cast<VARTYPE>(VT_ARRAY | type);
    v.value.parray = array;
    ASSERT_EQ(WriteProjectValue(parameters.Get(), SettingsKey(index), v.value), S_OK);
  }

  /// The song's array of key `index`, elements as integers; empty when it holds none.
  std::vector<int> ReadSong(int index) {
    VARIANT shared{};
    std::vector<int> out;
    if (FAILED(ReadProjectValue(parameters.Get(), SettingsKey(index), shared)) || !(shared.vt & VT_ARRAY)) return out;
    // Stays -1 if the bound cannot be read, so the loop below then runs zero times.
    LONG high = -1;
    SafeArrayGetUBound(shared.parray, 1, &high);
    for (LONG i = 0; i <= high; ++i) {
      // Two bytes hold either element type. A stored true has all bits set, so testing the first
      // byte is enough to turn it into 1.
      BYTE bytes[2] = {};
      SafeArrayGetElement(shared.parray, &i, bytes);
      out.push_back((shared.vt & VT_TYPEMASK) == VT_BOOL ? (bytes[0] ? 1 : 0) : bytes[0]);
    }
    return out;
  }
};

}  // namespace

TEST(MixerSongSettings, ACorrectedVolumeIsStoredBack) {
  SettingsRig rig;
  std::vector<int> volumes(16, 100);
  volumes[0] = 200;
  volumes[1] = 90;
  rig.WriteSong(5, VT_UI1, volumes);
  // LoadSetting answers 0 here although it applied the values, because 200 had to be limited to
  // 127. SyncSetting then stores the corrected array, so the song itself reads 127.
  EXPECT_EQ(rig.doc->LoadSetting(5), 0);
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePart(0)->volume, 127);
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePart(1)->volume, 90);
  EXPECT_EQ(rig.doc->SyncSetting(5), 1);
  EXPECT_EQ(rig.ReadSong(5)[0], 127);

  // A value of the wrong length applies nothing.
  rig.WriteSong(5, VT_UI1, std::vector<int>(15, 20));
  // The answer is 0 again, but this time the whole array is refused: part 1 keeps its 90 and does
  // not take the 20.
  EXPECT_EQ(rig.doc->LoadSetting(5), 0);
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePart(1)->volume, 90);
}

TEST(MixerSongSettings, TwoSolosKeepTheFirst) {
  SettingsRig rig;
  std::vector<int> solos(16, 0);
  solos[0] = solos[1] = 1;
  rig.WriteSong(7, VT_BOOL, solos);
  // Both guide parts ask for solo and the first one wins. The corrected array goes back to the
  // song, key 11 reads as 32 zeros, and the solo also reaches the player's track 1.
  EXPECT_EQ(rig.doc->SyncSetting(7), 1);
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePart(0)->solo, 1);
  EXPECT_EQ(rig.doc->TrackMap().GetGuidePart(1)->solo, 0);
  std::vector<int> stored(16, 0);
  stored[0] = 1;
  EXPECT_EQ(rig.ReadSong(7), stored);
  EXPECT_EQ(rig.ReadSong(11), std::vector<int>(32, 0));
  EXPECT_EQ(rig.Track(1).Info().solo, 1);
}

TEST(MixerSongSettings, PriorityKeyNeedsThreeEntries) {
  SettingsRig rig;
  EXPECT_EQ(rig.doc->StoreSetting(0), 1);
  // The first element is the number of entries and the priorities follow: {3, 3, 2, 1} means three
  // entries, 3, 2, 1. In the same way {3, 1, 3, 2} loads as 1, 3, 2.
  EXPECT_EQ(rig.ReadSong(0), (std::vector<int>{3, 3, 2, 1}));
  rig.WriteSong(0, VT_UI1, {3, 1, 3, 2});
  EXPECT_EQ(rig.doc->LoadSetting(0), 1);
  EXPECT_EQ(rig.doc->TrackMap().SourcePriority(), (std::vector<std::int32_t>{1, 3, 2}));
  // With two entries in the map both storing and loading are refused, even though the array last
  // written to the song has three.
  ASSERT_EQ(rig.doc->TrackMap().SetSourcePriority({1, 2}), 1);
  EXPECT_EQ(rig.doc->StoreSetting(0), 0);
  EXPECT_EQ(rig.doc->LoadSetting(0), 0);
  for (int onlyWritten : {1, 3, 4, 15, 17}) EXPECT_EQ(rig.doc->SyncSetting(onlyWritten), 0) << onlyWritten;
}

TEST(MixerSongSettings, PickupDescriptionAndValueEquality) {
  CTrackMap map;
  for (int channel : {1, 3}) {
    map.MelodyPickups().push_back(std::make_unique<CGuidePartPickup>());
    map.MelodyPickups().back()->channel = channel;
  }
  map.LeftPickup().channel = 4;
  // Channels are written counting from 1: the melody channels 1 and 3 become "2;4" and the left
  // channel 4 becomes 5. An empty map gives 0 in both places.
  EXPECT_EQ(PickupDescription(map, LookupLanguage("L1")), "2;4,0,5,0,1252,Arial");
  CTrackMap empty;
  EXPECT_EQ(PickupDescription(empty, LookupLanguage("XX")), "0,0,0,0,0,");

  VARIANT a{}, b{};
  a.vt = VT_UI4;
  a.ulVal = 7;
  b.vt = VT_I4;
  b.lVal = 7;
  EXPECT_TRUE(SettingValuesEqual(a, b));
  // Only the type tag changes and the stored bits stay. Integers of different signedness compare
  // by value, but an integer and a VT_R8 must not be equal.
  b.vt = VT_R8;
  EXPECT_FALSE(SettingValuesEqual(a, b));
}
