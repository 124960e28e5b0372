// The editor's time origin and measure information against a host that counts its ticks from
// another origin than measure 1, and the song end through the real player.
#include "platform/com/ComObject.h"
#include "player/client/CMPmsg.h"
#include "plugins/arranger/analysis/CAaFrac.h"
#include "plugins/arranger/editor/CEditor.h"
#include "plugins/arranger/tests/ArrangerSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace arranger;

namespace {

/// A host whose measure 1 starts at tick 1920, in 6/8 throughout.
class OffsetHost final : public com::ComObject<IMPTimeConvert, IMPParameters> {
 public:
  static constexpr LONGLONG kOrigin = 1920;
  // Six eighths of 480 ticks each.
  static constexpr LONGLONG kBar = 2880;
  HRESULT MPConvertTime(LONGLONG, _MPTIME_FORMAT, DWORD, LONGLONG*, _MPTIME_FORMAT, DWORD) override { return E_NOTIMPL; }
  // Measures and beats count from 1, ticks from 0. Host time 5300 is 3380 past the origin: one
  // whole measure of 2880 leaves 500, so the answer is measure 2, beat 2, tick 20.
  HRESULT MPTimeToMeasure(LONGLONG time, _MPTIME_FORMAT, DWORD, DWORD* m, DWORD* b, DWORD* t) override {
    const LONGLONG rel = time - kOrigin;
    // Times before measure 1 have no position. An editor that passed its own time 0 on without
    // adding the origin would end up here.
    if (rel < 0) return E_FAIL;
    *m = static_cast<DWORD>(rel / kBar + 1);
    *b = static_cast<DWORD>(rel % kBar / 480 + 1);
    *t = static_cast<DWORD>(rel % 480);
    return S_OK;
  }
  // The inverse of MPTimeToMeasure: measure 3, beat 1, tick 0 gives 1920 + 2 * 2880 = 7680 in host
  // time.
  HRESULT MPMeasureToTime(DWORD m, DWORD b, DWORD t, LONGLONG* time, _MPTIME_FORMAT, DWORD) override {
    *time = kOrigin + (m - 1) * kBar + (b - 1) * 480 + t;
    return S_OK;
  }
  HRESULT MPGetResolution(_MPTIME_FORMAT, DWORD* tpq) override {
    *tpq = 960;
    return S_OK;
  }
  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPGetSongName(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override {
    // Refuses other parameters and sizes, so the copy below fits the caller's buffer exactly:
    // three DWORDs are 12 bytes.
    if (param != MPPARAM_METER || size != 12) return E_INVALIDARG;
    // Numerator 6 and denominator exponent 3, as 2 to the power of 3 is 8. The time asked for is
    // ignored, so the meter holds throughout.
    const DWORD meter[3] = {0, 6, 3};
    std::memcpy(value, meter, sizeof meter);
    return S_OK;
  }
  HRESULT MPSetParameter(REFGUID, LONGLONG, DWORD, const void*) override { return E_NOTIMPL; }
};

} // namespace

TEST(CEditor, TimesCountFromMeasureOneWhateverTheHostOrigin) {
  com::ComPtr<OffsetHost> host = com::MakeObject<OffsetHost>();
  CEditor editor;
  // Time conversion and parameters are enough for measure arithmetic; the song itself may be null.
  // The host is declared before the editor and so outlives it.
  editor.SetSongLink({nullptr, host.Get(), host.Get()});
  _EDT_MEAS meas;
  editor.TimeToMeas(0, &meas);
  EXPECT_EQ(meas.measure, 1);
  EXPECT_EQ(meas.beat, 1);
  EXPECT_EQ(meas.tick, 0);
  EXPECT_EQ(editor.MeasToTime({1, 1, 0}), 0);
  editor.TimeToMeas(2880 + 500, &meas);
  EXPECT_EQ(meas.measure, 2);
  EXPECT_EQ(meas.beat, 2);
  EXPECT_EQ(meas.tick, 20);
  _EDT_MEASINFO info;
  editor.GetMeasInfo(3, &info);
  // Two measures of 2880, counted from measure 1 and without the host's 1920. An eighth is half of
  // the 960-tick quarter, and six of them fill the measure.
  EXPECT_EQ(info.start, 5760u);
  EXPECT_EQ(info.beatLength, 480u);
  EXPECT_EQ(info.measureLength, 2880u);
  EXPECT_EQ(info.numerator, 6);
  EXPECT_EQ(info.denominatorExponent, 3);
}

TEST(CEditor, WithoutASongEverythingFailsQuietly) {
  CEditor editor;
  // Filled with other values, so the checks show that TimeToMeas resets the measure to 1 even
  // without a song.
  _EDT_MEAS meas{5, 2, 3};
  editor.TimeToMeas(1000, &meas);
  EXPECT_EQ(meas.measure, 1);
  _EDT_MEASINFO info;
  editor.GetMeasInfo(1, &info);
  // A measure length of 0 marks the missing answer; the numerator still reads 2. Code that divides
  // by the length has to test it first.
  EXPECT_EQ(info.measureLength, 0u);
  EXPECT_EQ(info.numerator, 2);
  EXPECT_EQ(editor.GetTimeBase(), 480u);
  EXPECT_EQ(editor.GetSongEnd(), 0);
  DWORD id = 0;
  _MPTRACKINFO track{};
  EXPECT_EQ(editor.GetFirstTrk(&id, &track, nullptr, 31), 0);
}

TEST(CEditor, SongEndIsTheLongestBlock) {
  arrangertest::ArrangerSong s;
  const std::int64_t masterEnd = s.editor.GetMasterEnd();
  s.AddBlock(0, 15360);
  EXPECT_EQ(s.editor.GetTrkEnd(), 15360);
  // The master track may reach further than the block, so the expected end is the larger of the
  // two.
  EXPECT_EQ(s.editor.GetSongEnd(), std::max<std::int64_t>(15360, masterEnd));
  // Style blocks count towards the song end as well, though they are not blocks of a track.
  s.editor.GetStyleBlocks() = {{0, 20000, "Main A"}};
  EXPECT_EQ(s.editor.GetSongEnd(), std::max<std::int64_t>(20000, masterEnd));
}

TEST(CEditor, ChangeMessagesKeepTheSelectedBlocks) {
  CEditor editor;
  editor.GetSelBlockList() = {{1, 10}, {1, 11}, {2, 20}};
  // Wraps a data change message the way the host would deliver it. SrcId names the object as it
  // was and DstId as it is now, so deletions fill in the source alone and insertions the
  // destination.
  const auto send = [&](_MPDATA_TYPE type, DWORD flags, tagMPID src, tagMPID dst = {}) {
    tagMPMSG msg = InitMPMsg();
    msg.guidType = MPMSG_DATA_CHANGED;
    msg.eType = type;
    msg.dwFlags = flags;
    msg.SrcId = src;
    msg.DstId = dst;
    const pluginclients::CMPmsg wrapped(msg);
    editor.OnSongChange(&wrapped);
  };
  using Blocks = std::vector<std::pair<DWORD, DWORD>>;
  const auto blocks = [&] {
    Blocks out;
    for (const auto& b : editor.GetSelBlockList()) out.emplace_back(b.trackId, b.blockId);
    return out;
  };
  send(MPDATA_BLOCK, MPFLAG_DELETED, {1, 99, 0});
  EXPECT_EQ(blocks(), (Blocks{{1, 10}, {1, 11}, {2, 20}})) << "a block not selected";
  send(MPDATA_BLOCK, MPFLAG_CHANGED | 0x10, {1, 11, 0}, {1, 12, 0});
  EXPECT_EQ(blocks(), (Blocks{{1, 10}, {1, 12}, {2, 20}})) << "a moved block keeps its place";
  // Deleting a track drops each selected block on it, here 10 and the renamed 12, though no block
  // message is sent for them.
  send(MPDATA_TRACK, MPFLAG_DELETED, {1, 0, 0});
  EXPECT_EQ(blocks(), (Blocks{{2, 20}}));
  send(MPDATA_TRACK, MPFLAG_INSERTED, {}, {7, 0, 0});
  EXPECT_EQ(editor.GetInsertedTrack(), 7u);
  const CAaFrac notAMessage;
  // OnSongChange accepts other object types, so it has to check what it was given and ignore
  // anything that is not a message.
  editor.OnSongChange(&notAMessage);
  send(MPDATA_BLOCK, MPFLAG_DELETED, {2, 20, 0});
  EXPECT_TRUE(editor.GetSelBlockList().empty()) << "deleting the last selected block";
}

TEST(CEditor, LookupsByTrackNumber) {
  arrangertest::ArrangerSong s;
  const DWORD block = s.AddBlock(0, 3840);
  // A track's number and its id are different values: GetTrkNo goes from id to number, the two
  // lookups below go back, and 0 stands for no such track.
  const DWORD number = s.editor.GetTrkNo(s.melodyTrack);
  EXPECT_EQ(s.editor.GetTrkPos(number), s.melodyTrack);
  EXPECT_EQ(s.editor.FindTrkNo(number), s.melodyTrack);
  EXPECT_EQ(s.editor.GetTrkPos(12345), 0u);
  EXPECT_EQ(s.editor.FindTrkNo(12345), 0u);
  EXPECT_EQ(s.editor.GetHeadBlkPos(s.melodyTrack), block);
  EXPECT_EQ(s.editor.GetSongPos(), 0);
}
