// The entry's input checks, its status texts and the release of the result.

#include "analysis/Kadra.h"
#include "analysis/internal/Analysis.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <functional>
#include <string>

namespace analysis::testing {
namespace {

// The code page 932 bytes of a UTF-8 text, converted by the C library (not by our tables).
std::string ToCodePage932(const std::string& utf8) {
  // iconv_open names the target encoding first and the source second; swapped arguments would read
  // the UTF-8 text as code page 932.
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv has no CP932";
  std::string in = utf8;
  // A character takes at least one byte in UTF-8 and at most two in code page 932, so twice the
  // input size is always enough room and the conversion cannot stop for lack of space.
  std::string out(in.size() * 2 + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  // iconv moves both pointers and lowers both counts as it goes, so outLeft ends as the unused
  // room. The five full-width letters of the title are 15 bytes of UTF-8: out starts with 34
  // bytes, 10 are written, 24 are left, and the resize below keeps 34 - 24 = 10.
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // The descriptor is closed before the result is examined, so the failure return below releases
  // it as well.
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return "conversion failed";
  out.resize(out.size() - outLeft);
  return out;
}

// Four sounding notes that pass the input checks. The cases below spoil notes by index up to 2, so
// the melody needs at least three.
Melody ShortMelody() {
  Melody melody;
  melody.Notes({kC4, kE4, kG4, kC4}, kTicksPerBeat);
  return melody;
}

TEST(KadraforAA, StatusTextsAreTheCodePage932Bytes) {
  const struct {
    const char* bytes;
    const char* utf8;
  } texts[] = {
      {kTitleKadra, "Ｋａｄｒａ"},
      {kTextNoError, "エラーはありません"},
      {kTitleInputError, "入力データエラー"},
      {kTextNoNotes, "１つ以上の音符を指定してください"},
      {kTextOnlyRests, "休符以外の音符を最低でも１つ指定してください"},
      {kTextBadNoteData, "音符データに誤りがあります"},
      {kTextBadSectionTicks, "区間全体のデルタタイムに誤りがあります"},
      {kTextBadBeatsPerMeasure, "拍の分子に誤りがあります"},
      {kTextBadTicksPerBeat, "拍のデルタタイムに誤りがあります"},
      {kTextBadMainSectionCount, "スタイルのメインセクション保有数に誤りがあります"},
      {kTextNoValidNotes, "１つ以上の有効な音符のある区間を指定してください"},
      {kTitleOutOfMemory, "Ｋａｄｒａ：メモリ不足"},
      {kTextOutOfMemory, "メロディを短くするか、メモリを増やしてください。"},
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.utf8);
    // Wrapping the table text in std::string makes this a comparison of contents. Two char
    // pointers would compare by address.
    EXPECT_EQ(std::string(text.bytes), ToCodePage932(text.utf8));
  }
}

// Each case starts from input that is accepted and spoils it, so the text names the check that
// refused it. The case with both the count and the ticks at 0 fixes the order: the note count is
// checked before the section ticks.
TEST(KadraforAA, RefusesBadInputWithTheFirstFailingCheck) {
  const struct {
    const char* what;
    // The melody is spoiled after Input() was taken, so these cases rely on the input referring to
    // the melody's own notes. Change notes in place only; an edit that moved their storage would
    // leave the input pointing at the old one.
    std::function<void(Melody&, KadraInput&)> spoil;
    const char* text;
  } cases[] = {
      {"no notes", [](Melody&, KadraInput& in) { in.noteCount = 0; }, kTextNoNotes},
      {"negative count", [](Melody&, KadraInput& in) { in.noteCount = -3; }, kTextNoNotes},
      {"count 0 wins over ticks 0",
       [](Melody&, KadraInput& in) { in.noteCount = 0; in.sectionTicks = 0; }, kTextNoNotes},
      {"null note pointer", [](Melody&, KadraInput& in) { in.notes = nullptr; }, kTextNoNotes},
      {"rests only",
       [](Melody& m, KadraInput&) { for (auto& n : m.notes) n.pitch = KADRA_REST_PITCH; },
       kTextOnlyRests},
      {"pitch above 128", [](Melody& m, KadraInput&) { m.notes[1].pitch = 129; }, kTextBadNoteData},
      {"negative pitch", [](Melody& m, KadraInput&) { m.notes[1].pitch = -1; }, kTextBadNoteData},
      {"negative length", [](Melody& m, KadraInput&) { m.notes[2].length = -5; }, kTextBadNoteData},
      {"section ticks 0", [](Melody&, KadraInput& in) { in.sectionTicks = 0; }, kTextBadSectionTicks},
      {"section too long",
       [](Melody&, KadraInput& in) { in.sectionTicks = (1 << 28) + 1; }, kTextBadSectionTicks},
      {"melody too long",
       [](Melody& m, KadraInput&) { m.notes[0].length = 1 << 28; }, kTextBadSectionTicks},
      {"beats 0", [](Melody&, KadraInput& in) { in.beatsPerMeasure = 0; }, kTextBadBeatsPerMeasure},
      {"beats 256", [](Melody&, KadraInput& in) { in.beatsPerMeasure = 256; }, kTextBadBeatsPerMeasure},
      {"ticks per beat 0", [](Melody&, KadraInput& in) { in.ticksPerBeat = 0; }, kTextBadTicksPerBeat},
      {"ticks per beat 15: no grid cell",
       [](Melody&, KadraInput& in) { in.ticksPerBeat = 15; }, kTextBadTicksPerBeat},
      {"main sections 0",
       [](Melody&, KadraInput& in) { in.mainSectionCount = 0; }, kTextBadMainSectionCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Melody and input are built anew for each case, so one case's damage cannot carry over into
    // the next.
    Melody melody = ShortMelody();
    KadraInput input = melody.Input();
    c.spoil(melody, input);
    KadraResult result{};
    KadraStatus status{};
    EXPECT_EQ(Analyse(&input, &result, &status), 0);
    EXPECT_EQ(status.ok, 0);
    EXPECT_STREQ(status.title, kTitleInputError);
    EXPECT_STREQ(status.text, c.text);
    // A refused call hands out no handles, so nothing has to be released on this path.
    EXPECT_EQ(result.scenesHandle, 0u);
    EXPECT_EQ(result.keysHandle, 0u);
  }
}

TEST(KadraforAA, NullRecordsAreRefused) {
  Melody melody = ShortMelody();
  const KadraInput input = melody.Input();
  KadraResult result{};
  KadraStatus status{};
  // Without a status record the return value is the only sign of the refusal.
  EXPECT_EQ(Analyse(&input, &result, nullptr), 0);
  // A null input is reported with the same text as an input without notes.
  EXPECT_EQ(Analyse(nullptr, &result, &status), 0);
  EXPECT_STREQ(status.text, kTextNoNotes);
  EXPECT_EQ(Analyse(&input, nullptr, &status), 0);
  EXPECT_EQ(status.ok, 0);
}

TEST(KadraforAA, SuccessLeavesTheNoErrorStatus) {
  Melody melody = ShortMelody();
  const KadraInput input = melody.Input();
  KadraResult result{};
  KadraStatus status{};
  ASSERT_EQ(Analyse(&input, &result, &status), 1);
  EXPECT_EQ(status.ok, 1);
  EXPECT_STREQ(status.title, kTitleKadra);
  EXPECT_STREQ(status.text, kTextNoError);
  FreeResult(&result);
}

TEST(KadraforAA, UnreadFieldsDoNotChangeTheResult) {
  Melody melody = EightBarChorus();
  KadraInput plain = melody.Input();
  KadraInput noisy = plain;
  noisy.notesHandle = 0x1234;
  noisy.noteCapacity = -7;
  noisy.extraHandle = 99;
  // The unread pointer is given a non-null value, here the record itself, so a stage that began to
  // read it would see something other than in the plain input.
  noisy.extra = &noisy;
  noisy.extraCount = 5;
  noisy.extraCapacity = 1;
  noisy.reserved = 42;
  KadraResult a{};
  KadraResult b{};
  KadraStatus status{};
  ASSERT_EQ(Analyse(&plain, &a, &status), 1);
  ASSERT_EQ(Analyse(&noisy, &b, &status), 1);
  // The counts must match before the memcmp calls, because those take their lengths from the first
  // result. With a shorter second result they would read past its end.
  ASSERT_EQ(a.sceneCount, b.sceneCount);
  ASSERT_EQ(a.keyCount, b.keyCount);
  // memcmp compares raw bytes, so padding inside an entry, if there is any, has to be equal too.
  EXPECT_EQ(std::memcmp(a.scenes, b.scenes, sizeof(KadraSceneEntry) * a.sceneCount), 0);
  EXPECT_EQ(std::memcmp(a.keys, b.keys, sizeof(KadraKeyEntry) * a.keyCount), 0);
  FreeResult(&a);
  FreeResult(&b);
}

TEST(KadraforAAFree, ClearsHandlesAndIsHarmlessTwice) {
  KadraResult empty{};
  // A zeroed record and a null pointer are both accepted, so a caller can release a result that
  // was never filled.
  FreeResult(&empty);
  FreeResult(nullptr);
  EXPECT_EQ(empty.keysHandle, 0u);

  Melody melody = ShortMelody();
  const KadraInput input = melody.Input();
  KadraResult result{};
  KadraStatus status{};
  ASSERT_EQ(Analyse(&input, &result, &status), 1);
  ASSERT_NE(result.keysHandle, 0u);
  ASSERT_NE(result.scenesHandle, 0u);
  // The pointer is saved only to be compared later. After the release it must not be dereferenced.
  const KadraKeyEntry* keys = result.keys;
  FreeResult(&result);
  EXPECT_EQ(result.keysHandle, 0u);
  EXPECT_EQ(result.scenesHandle, 0u);
  // Release zeroes the handles but leaves the data pointers as they were, so a caller has to judge
  // by the handles whether a result is still live.
  EXPECT_EQ(result.keys, keys);
  // This second call meets zero handles beside a pointer that is still set. If release went by the
  // pointer, the memory would be freed twice.
  FreeResult(&result);
}

// The suffix matters for a float result: 0.15f and the double 0.15 are different values, and
// EXPECT_EQ allows no tolerance.
TEST(GetVersionKadra, IsZeroPointOneFive) { EXPECT_EQ(Version(), 0.15f); }

} // namespace
} // namespace analysis::testing
