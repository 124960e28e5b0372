/*
 * Pins down what clients rely on in the player's contract: record layouts, cleared events, result
 * codes and the mapping between event types and MIDI status bytes. The tests share no state and
 * can run in any order.
 */
#include "player/EventStatus.h"
#include "player/PlayerContract.h"
#include "player/TaskMemory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlayerContract, RecordsKeepTheirLayout) {
  EXPECT_EQ(sizeof(tagMPMSG), 72u);
  EXPECT_EQ(sizeof(tagMPID), 12u);
  EXPECT_EQ(sizeof(tagMPWAVEFILE), 24u);
  // The two ids close the record: SrcId at 48 plus 12 bytes gives DstId at 60, and 12 more give
  // the size of 72.
  EXPECT_EQ(offsetof(tagMPMSG, SrcId), 48u);
  EXPECT_EQ(offsetof(tagMPMSG, DstId), 60u);
  // Pointer fields are pointer-sized; the other fields keep their order.
  EXPECT_EQ(offsetof(tagMPEVENT, pUnkExtData), 8u);
  // Measured from a neighbouring field, because the pointer before it moves the absolute offsets
  // between 32-bit and 64-bit builds.
  EXPECT_EQ(offsetof(tagMPEVENT, eTimeFormat), offsetof(tagMPEVENT, rtTime) + 8);
  EXPECT_EQ(offsetof(tagMPEVENT, byPost1), offsetof(tagMPEVENT, lLength) + 4);
  // The wave file record starts where lLength does, so the two overlay each other and only the one
  // that fits eStatus may be read.
  EXPECT_EQ(offsetof(tagMPEVENT, MPWaveFile), offsetof(tagMPEVENT, lLength));
  EXPECT_EQ(offsetof(_MPBLOCKINFO, dwLinkBlockID), 40u);
}

TEST(PlayerContract, InitMPMsgIsZeroWithMusicTime) {
  const tagMPMSG m = InitMPMsg();
  EXPECT_EQ(m.eTimeFormat, MPTIME_MUSIC);
  EXPECT_EQ(m.guidType, GUID_NULL);
  EXPECT_EQ(m.dwFlags, 0u);
  EXPECT_EQ(m.SrcId.dwTrackID, 0u);
}

TEST(PlayerContract, ClearMPEventFreesDataAndLeavesNull) {
  tagMPEVENT e{};
  e.eStatus = MPMETA;
  e.dwSize = 4;
  // Event data and the wave path below both come from the task allocator, the one ClearMPEvent
  // must pair with when it frees them.
  e.pData = static_cast<BYTE*>(player::TaskAlloc(4));
  ClearMPEvent(e);
  EXPECT_EQ(e.eStatus, MPNULL);
  EXPECT_EQ(e.pData, nullptr);

  tagMPEVENT w{};
  w.eStatus = MPWAVE;
  w.MPWaveFile.pzPath = player::TaskStrDup(L"clip.wav");
  ClearMPEvent(w);
  EXPECT_EQ(w.eStatus, MPNULL);
  EXPECT_EQ(w.MPWaveFile.pzPath, nullptr);
}

TEST(PlayerContract, ResultCodesHaveTheirValues) {
  // HRESULT is signed and failure codes are negative, so the cast is needed to compare them with
  // unsigned hex values.
  EXPECT_EQ(static_cast<std::uint32_t>(MPE_NO_ITEM), 0x80041200u);
  EXPECT_EQ(static_cast<std::uint32_t>(MPE_SELECTION_REFUSED), 0x80041208u);
  // Must stay a success code, or callers that test with FAILED would take it for an error.
  EXPECT_TRUE(SUCCEEDED(MPS_EDIT_CLOSED));
  EXPECT_EQ(com::GuidToString(MPMSG_DATA_CHANGED), "{9DD48DE0-9F3F-4E80-BCB5-4482A5B5240A}");
}

TEST(EventStatus, StatusMapping) {
  EXPECT_EQ(player::EventTypeToStatus(MPCNTRL_CHNG), 0xB0);
  EXPECT_EQ(player::EventTypeToStatus(MPWAVE), 0);
  // Below 0xF0 the low four bits are the channel and are dropped, so 0xB5 is a control change on
  // channel index 5. From 0xF0 on the whole byte decides: 0xF7 has a type, 0xF8 has none. A byte
  // under 0x80, such as 0x40, is no status at all.
  EXPECT_EQ(player::StatusToEventType(0xB5), MPCNTRL_CHNG);
  EXPECT_EQ(player::StatusToEventType(0x85), MPNOTE_OFF);
  EXPECT_EQ(player::StatusToEventType(0xE0), MPPITCH_BEND);
  EXPECT_EQ(player::StatusToEventType(0xF7), MPSYS_EX2);
  EXPECT_EQ(player::StatusToEventType(0xF8), MPNULL);
  EXPECT_EQ(player::StatusToEventType(0x40), MPNULL);
  EXPECT_EQ(player::StatusToEventType(0x1F0), MPSYS_EX1);  // only the low 8 bits count
}

TEST(EventStatus, EveryTypeMapsToItsStatusAndBack) {
  const std::pair<std::uint32_t, std::uint8_t> cases[] = {
      {MPNOTE_OFF, 0x80},   {MPNOTE_ON, 0x90},     {MPPOLY_AFTER, 0xA0}, {MPCNTRL_CHNG, 0xB0},
      {MPPROG_CHNG, 0xC0},  {MPAFTER_TOUCH, 0xD0}, {MPPITCH_BEND, 0xE0}, {MPSYS_EX1, 0xF0},
      {MPSYS_EX2, 0xF7},    {MPMETA, 0xFF}};
  for (const auto& [type, status] : cases) {
    EXPECT_EQ(player::EventTypeToStatus(type), status) << std::hex << type;
    // The way back is left out for MPMETA, so this test does not settle what 0xFF maps to.
    if (type != MPMETA) {
      EXPECT_EQ(player::StatusToEventType(status), type) << std::hex << type;
    }
  }
  // Types without a status byte of their own, and more than one type bit at once.
  for (std::uint32_t type : {std::uint32_t{MPNULL}, std::uint32_t{MPNRPN}, std::uint32_t{MPRPN},
                             std::uint32_t{MPPATCH}, std::uint32_t{MPSEQSHORT}, std::uint32_t{MPMCI},
                             std::uint32_t{MPSEQLONG}, std::uint32_t{MPWAVE},
                             std::uint32_t{MPNOTE_ON | MPNOTE_OFF}, std::uint32_t{MPEVENT_SHORT_MASK}})
    EXPECT_EQ(player::EventTypeToStatus(type), 0) << std::hex << type;
}
