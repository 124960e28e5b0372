// IMPTimeConvert of the plug-in manager over a song's default maps (4/4, 120 beats a minute:
// one quarter of 960 ticks is 5,000,000 reference units).
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

using pluginhost::CPluginManager;

namespace {

constexpr auto R = MPTIME_REFERENCE;
constexpr auto M = MPTIME_MUSIC;
constexpr auto S = MPTIME_SAMPLES;

} // namespace

TEST(IMPTimeConvert, ConvertTimeCases) {
  song::CVelmoDoc doc;
  // One manager has a document and one has none, which separates conversions that need the song's
  // maps from the same-format case, which succeeds without them.
  CPluginManager withDoc(&doc, 0);
  CPluginManager withoutDoc;
  struct Case {
    const char* what;
    CPluginManager* manager;
    LONGLONG time;
    _MPTIME_FORMAT from;
    DWORD fromContext;
    _MPTIME_FORMAT to;
    DWORD toContext;
    HRESULT result;
    LONGLONG out;
  } cases[] = {
      {"same format, no document", &withoutDoc, 1234, M, 0, M, 0, S_OK, 1234},
      {"music to reference", &withDoc, 960, M, 0, R, 0, S_OK, 5000000},
      {"reference to music", &withDoc, 10000000, R, 0, M, 0, S_OK, 1920},
      {"context 1", &withDoc, 960, M, 1, R, 0, MPE_UNSUPPORTED_CONTEXT, -1},
      {"context 2", &withDoc, 960, M, 0, R, 2, MPE_UNSUPPORTED_FORMAT, -1},
      {"to samples", &withDoc, 960, M, 0, S, 0, MPE_UNSUPPORTED_FORMAT, -1},
      {"from samples", &withDoc, 960, S, 0, M, 0, MPE_UNSUPPORTED_FORMAT, -1},
      {"no document", &withoutDoc, 960, M, 0, R, 0, E_FAIL, -1},
      {"unknown source format", &withDoc, 960, static_cast<_MPTIME_FORMAT>(8), 0, M, 0,
       MPE_UNSUPPORTED_FORMAT, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set afresh for each row; the failing rows expect -1, which proves that a refused conversion
    // leaves the output alone.
    LONGLONG out = -1;
    EXPECT_EQ(c.manager->MPConvertTime(c.time, c.from, c.fromContext, &out, c.to, c.toContext),
              c.result);
    EXPECT_EQ(out, c.out);
  }
  // A null output is refused even where no conversion would be needed.
  EXPECT_EQ(withDoc.MPConvertTime(0, M, 0, nullptr, M, 0), E_INVALIDARG);
}

TEST(IMPTimeConvert, MeasuresAndResolution) {
  song::CVelmoDoc doc;
  CPluginManager manager(&doc, 0);
  DWORD measure = 0, beat = 0, tick = 0;
  // A 4/4 measure has 3840 ticks, and measures and beats count from 1 but ticks from 0, so 4805 is
  // measure 2, beat 2, tick 5.
  EXPECT_EQ(manager.MPTimeToMeasure(3840 + 960 + 5, M, 0, &measure, &beat, &tick), S_OK);
  EXPECT_EQ((std::vector<DWORD>{measure, beat, tick}), (std::vector<DWORD>{2, 2, 5}));
  // 10,000,000 units are 1920 ticks, two quarters into the first measure, hence beat 3.
  EXPECT_EQ(manager.MPTimeToMeasure(10000000, R, 0, &measure, &beat, &tick), S_OK);
  EXPECT_EQ((std::vector<DWORD>{measure, beat, tick}), (std::vector<DWORD>{1, 3, 0}));
  // Samples are answered here with the context error, where MPConvertTime answers with the format
  // error.
  EXPECT_EQ(manager.MPTimeToMeasure(0, S, 0, &measure, &beat, &tick), MPE_UNSUPPORTED_CONTEXT);
  EXPECT_EQ(manager.MPTimeToMeasure(0, M, 1, &measure, &beat, &tick), MPE_UNSUPPORTED_CONTEXT);
  EXPECT_EQ(manager.MPTimeToMeasure(0, M, 0, nullptr, &beat, &tick), E_INVALIDARG);

  LONGLONG time = -1;
  // Two whole measures come before measure 3: 2 * 3840 = 7680.
  EXPECT_EQ(manager.MPMeasureToTime(3, 1, 0, &time, M, 0), S_OK);
  EXPECT_EQ(time, 7680);
  EXPECT_EQ(manager.MPMeasureToTime(1, 2, 0, &time, R, 0), S_OK);
  EXPECT_EQ(time, 5000000);
  // The reset makes the 0 below meaningful: this call writes the raised position although it
  // returns an error.
  time = -1;
  EXPECT_EQ(manager.MPMeasureToTime(0, 1, 0, &time, M, 0), E_INVALIDARG)
      << "measure 0 is raised to the first measure";
  EXPECT_EQ(time, 0);
  EXPECT_EQ(manager.MPMeasureToTime(1, 1, 0, &time, M, 1), MPE_UNSUPPORTED_CONTEXT);
  CPluginManager withoutDoc;
  // Measure and beat are valid here, so the failure comes from the absent document.
  EXPECT_EQ(withoutDoc.MPMeasureToTime(1, 1, 0, &time, M, 0), E_FAIL);

  DWORD resolution = 0;
  EXPECT_EQ(manager.MPGetResolution(M, &resolution), S_OK);
  EXPECT_EQ(resolution, 960u);
  EXPECT_EQ(manager.MPGetResolution(R, &resolution), MPE_NOT_MUSIC_TIME);

  // Declared after the manager, so it gives up its reference before the manager on the stack is
  // destroyed.
  com::ComPtr<IMPTimeConvert> convert;
  ASSERT_EQ(manager.QueryInterface(IMPTimeConvert::kIid, convert.PutVoid()), S_OK);
  EXPECT_EQ(convert.Get(), static_cast<IMPTimeConvert*>(&manager));
}
