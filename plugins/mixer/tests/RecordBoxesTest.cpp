// The player record holders: deep copies, comparison and the events the mixer builds.
#include "plugins/mixer/MPRecordBoxes.h"

#include "platform/com/ComObject.h"
#include "player/TaskMemory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mixer;

namespace {

// An object with nothing but a reference count. The copy test uses it to see whether a box takes
// and gives back its reference.
struct Counted final : com::ComObject<IUnknown> {};

// Copies the event's dwSize data bytes into a vector so that they compare by value. An event
// without data gives an empty vector.
std::vector<BYTE> Data(const CMPEventBox& box) {
  const tagMPEVENT& e = box.Event();
  return e.pData ? std::vector<BYTE>(e.pData, e.pData + e.dwSize) : std::vector<BYTE>{};
}

}  // namespace

TEST(CMPEventBox, BuildersMakeTheirMessages) {
  CMPEventBox box;
  struct Case {
    const char* what;
    std::function<void()> build;
    std::vector<BYTE> data;
    std::function<int()> test;
  } cases[] = {
      {"GM system on", [&] { box.SetGmSystemOn(10); }, {0x7E, 0x7F, 0x09, 0x01, 0xF7}, [&] { return box.IsGmSystemOn(); }},
      {"tone generator system on", [&] { box.SetQeltSystemOn(10); },
       {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, [&] { return box.IsQeltSystemOn(); }},
      {"master volume", [&] { box.SetMasterVolume(0x55, 10); }, {0x7F, 0x7F, 0x04, 0x01, 0x00, 0x55, 0xF7},
       [&] { return box.IsMasterVolume(); }},
      {"part program", [&] { box.SetQeltPartProgram(3, 9, 10); }, {0x43, 0x10, 0x4C, 0x08, 3, 0x03, 9, 0xF7},
       [&] { return 1 - box.IsGmSystemOn(); }},
  };
  // All cases share one box, so each build has to replace the message of the case before it. The
  // expected bytes leave out the exclusive status, which is held in eStatus, but include the
  // closing 0xF7. The last case's test is inverted: it yields 1 when the part program message is
  // not taken for GM system on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.build();
    EXPECT_EQ(box.Event().eStatus, MPSYS_EX1);
    EXPECT_EQ(box.Event().rtTime, 10);
    EXPECT_EQ(box.Event().eTimeFormat, MPTIME_MUSIC);
    EXPECT_EQ(Data(box), c.data);
    EXPECT_EQ(c.test(), 1);
  }
  box.Event().pData[1] = 0x10;
  EXPECT_EQ(box.IsMasterVolume(), 0);
  // The box still held the last message of the loop, so a master volume message is built anew. Its
  // byte 1 then changes from 0x7F to 0x00, and the message must still be recognised.
  box.SetMasterVolume(1, 0);
  box.Event().pData[1] = 0x00;
  EXPECT_EQ(box.IsMasterVolume(), 1) << "any byte in position 1";

  // Controller values travel in byPost2, so the bank's 7 is found there; a program number travels
  // in byPost1.
  box.SetBankLsb(4, 7, 0);
  EXPECT_TRUE(box.IsBankLsb() && !box.IsBankMsb());
  EXPECT_EQ(box.Event().dwCh, 4u);
  EXPECT_EQ(box.Event().byPost2, 7);
  box.SetProgram(2, 40, 0);
  EXPECT_EQ(box.IsProgram(), 1);
  EXPECT_EQ(box.Event().byPost1, 40);
}

TEST(CMPEventBox, CopiesAndComparesOwnedParts) {
  auto ext = com::MakeObject<Counted>();
  tagMPEVENT wave{};
  wave.eStatus = MPWAVE;
  wave.pUnkExtData = ext.Get();
  wave.MPWaveFile.pzPath = const_cast<OLECHAR*>(L"Take.WAV");
  wave.MPWaveFile.rtSampleEnd = 77;
  CMPEventBox box;
  box.Assign(wave);
  EXPECT_NE(box.Event().MPWaveFile.pzPath, wave.MPWaveFile.pzPath) << "a copy of its own";
  EXPECT_EQ(box.Event().MPWaveFile.rtSampleEnd, 77);
  // AddRef serves as a probe for the count: one reference is held by ext, one by the box and one
  // by this call, which makes 3. The raw pointer in wave counts for nothing. The Release that
  // follows takes the probe back, so that the check after Clear can expect 2.
  EXPECT_EQ(ext->AddRef(), 3u);
  ext->Release();
  // The copy shares every field with wave, the extra data pointer included, so the path alone
  // decides the next two comparisons. Compare answers 0 for equal and -1 for different.
  tagMPEVENT other = wave;
  other.MPWaveFile.pzPath = const_cast<OLECHAR*>(L"take.wav");
  EXPECT_EQ(box.Compare(other), 0) << "paths compare in any letter case";
  other.MPWaveFile.pzPath = const_cast<OLECHAR*>(L"other.wav");
  EXPECT_EQ(box.Compare(other), -1);
  box.Clear();
  EXPECT_EQ(box.Event().MPWaveFile.pzPath, nullptr);
  EXPECT_EQ(ext->AddRef(), 2u) << "the reference went back";
  ext->Release();

  CMPEventBox note;
  tagMPEVENT on{};
  on.eStatus = MPNOTE_ON;
  on.byPost1 = 60;
  note.Assign(on);
  EXPECT_EQ(note.Compare(on), 0);
  on.byPost2 = 1;
  EXPECT_EQ(note.Compare(on), -1);
  note.Clear();
}

TEST(CMPTrackInfoBox, AssignCopiesTheNameAndKeepsNullsNull) {
  _MPTRACKINFO info{};
  info.dwTrackNumber = 5;
  CMPTrackInfoBox box;
  box.Assign(info);
  // A missing name has to stay a null pointer and not turn into an empty string, as HasName must
  // report false for it.
  EXPECT_EQ(box.Info().pszName, nullptr);
  EXPECT_EQ(box.Info().pUnkExtData, nullptr);
  EXPECT_FALSE(box.HasName());
  box.SetName(L"Piano");
  EXPECT_TRUE(box.HasName());
  EXPECT_EQ(box.NameLength(), 5u);
  CMPTrackInfoBox copy;
  copy.Assign(box);
  // The pointers must differ although the text matches: the second box has storage of its own. The
  // track number set before SetName comes along too.
  EXPECT_NE(copy.Info().pszName, box.Info().pszName);
  EXPECT_EQ(std::wstring(copy.Info().pszName), L"Piano");
  EXPECT_EQ(copy.Info().dwTrackNumber, 5u);
}
