/*
 * Checks the audio media type helpers against exact bytes and against damaged input. The tests
 * build a type in a TypeHolder, look at or alter its format block through a WAVEFORMATEX copy, and
 * then ask ReadAudioMediaType what it makes of the result. The last test covers ownership, by
 * freeing a source and reading its copy.
 */
#include "platform/dmo/MediaTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Frees the type at the end of the scope, also when an ASSERT leaves the test early.
struct TypeHolder {
  DMO_MEDIA_TYPE type{};
  ~TypeHolder() { MoFreeMediaType(&type); }
  // Copies the header out of the block, so edits reach the type only through SetWave. Both need a
  // block of at least 18 bytes and do not check for it.
  WAVEFORMATEX Wave() const {
    WAVEFORMATEX w;
    std::memcpy(&w, type.pbFormat, sizeof w);
    return w;
  }
  void SetWave(const WAVEFORMATEX& w) { std::memcpy(type.pbFormat, &w, sizeof w); }
};

} // namespace

TEST(AudioMediaType, WritesTheWaveFormatBytesAndReadsThemBack) {
  TypeHolder t;
  ASSERT_EQ(dmo::InitAudioMediaType(&t.type, {dmo::SampleKind::Int16, 2, 44100}), S_OK);
  ASSERT_EQ(t.type.cbFormat, 18u);
  // tag 1, 2 channels, 44100, 176400 bytes/s, align 4, 16 bits, no extra bytes
  const BYTE expected[18] = {0x01, 0x00, 0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1,
                             0x02, 0x00, 0x04, 0x00, 0x10, 0x00, 0x00, 0x00};
  // Fields are little-endian: 44100 is 0xAC44, stored as 44 AC 00 00, and 176400 is 0x2B110,
  // stored as 10 B1 02 00.
  EXPECT_EQ(std::memcmp(t.type.pbFormat, expected, 18), 0);
  EXPECT_EQ(t.type.majortype, MEDIATYPE_Audio);
  EXPECT_EQ(t.type.formattype, FORMAT_WaveFormatEx);
  EXPECT_TRUE(t.type.bFixedSizeSamples);

  const auto read = dmo::ReadAudioMediaType(t.type);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->kind, dmo::SampleKind::Int16);
  EXPECT_EQ(read->channels, 2);
  EXPECT_EQ(read->sampleRate, 44100);

  TypeHolder f;
  ASSERT_EQ(dmo::InitAudioMediaType(&f.type, {dmo::SampleKind::Float32, 1, 48000}), S_OK);
  EXPECT_EQ(f.Wave().wFormatTag, WAVE_FORMAT_IEEE_FLOAT);
  EXPECT_EQ(f.Wave().nBlockAlign, 4);
  // 48000 frames of 4 bytes each, one float channel, make 192000.
  EXPECT_EQ(f.Wave().nAvgBytesPerSec, 192000u);
  EXPECT_EQ(dmo::ReadAudioMediaType(f.type)->kind, dmo::SampleKind::Float32);
}

// Each case starts from a valid 16-bit stereo type and spoils it in one respect, so that a refusal
// can be traced to the check concerned.
TEST(AudioMediaType, RefusesTypesThatDoNotDescribeTheirSamples) {
  struct Case {
    const char* what;
    std::function<void(TypeHolder&)> spoil;
  };
  const Case cases[] = {
      {"not audio", [](TypeHolder& t) { t.type.majortype = GUID_NULL; }},
      {"no wave format block", [](TypeHolder& t) { t.type.formattype = GUID_NULL; }},
      {"format block too short", [](TypeHolder& t) { t.type.cbFormat = 16; }},
      {"block align disagrees with the channels",
       [](TypeHolder& t) {
         auto w = t.Wave();
         // Two channels of 2 bytes need 4.
         w.nBlockAlign = 3;
         t.SetWave(w);
       }},
      {"24-bit integer samples",
       [](TypeHolder& t) {
         auto w = t.Wave();
         w.wBitsPerSample = 24;
         // 3 bytes times 2 channels, so the block align agrees with the new depth and the refusal
         // comes from the depth alone.
         w.nBlockAlign = 6;
         t.SetWave(w);
       }},
      {"no channels",
       [](TypeHolder& t) {
         auto w = t.Wave();
         // Caught by the channel range, which is tested before the block align is compared.
         w.nChannels = 0;
         t.SetWave(w);
       }},
      {"extensible tag without the extensible block",
       [](TypeHolder& t) {
         auto w = t.Wave();
         // The block still has 18 bytes, short of the 40 the extensible form needs, so the reader
         // has to stop before copying the larger record.
         w.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
         t.SetWave(w);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh type per case keeps one case's damage out of the next.
    TypeHolder t;
    ASSERT_EQ(dmo::InitAudioMediaType(&t.type, {dmo::SampleKind::Int16, 2, 44100}), S_OK);
    c.spoil(t);
    EXPECT_FALSE(dmo::ReadAudioMediaType(t.type));
  }
}

TEST(AudioMediaType, ReadsTheExtensibleFloatForm) {
  TypeHolder t;
  // The block is made directly because InitAudioMediaType writes only the 18-byte header form. The
  // subtype stays zero, which the reader does not look at.
  ASSERT_EQ(MoInitMediaType(&t.type, sizeof(WAVEFORMATEXTENSIBLE)), S_OK);
  t.type.majortype = MEDIATYPE_Audio;
  t.type.formattype = FORMAT_WaveFormatEx;
  WAVEFORMATEXTENSIBLE x{};
  // 4 bytes times 2 channels give the block align of 8, and 22 is the count of extra bytes after
  // the header.
  x.Format = {WAVE_FORMAT_EXTENSIBLE, 2, 96000, 96000 * 8, 8, 32, 22};
  x.wValidBitsPerSample = 32;
  x.dwChannelMask = 3;
  x.SubFormat = MEDIASUBTYPE_IEEE_FLOAT;
  std::memcpy(t.type.pbFormat, &x, sizeof x);
  const auto read = dmo::ReadAudioMediaType(t.type);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->kind, dmo::SampleKind::Float32);
  EXPECT_EQ(read->channels, 2);
  EXPECT_EQ(read->sampleRate, 96000);
}

TEST(AudioMediaType, CopyOwnsItsFormatBlock) {
  TypeHolder source;
  ASSERT_EQ(dmo::InitAudioMediaType(&source.type, {dmo::SampleKind::Float32, 2, 44100}), S_OK);
  TypeHolder copy;
  ASSERT_EQ(MoCopyMediaType(&copy.type, &source.type), S_OK);
  ASSERT_NE(copy.type.pbFormat, source.type.pbFormat);
  EXPECT_EQ(std::memcmp(copy.type.pbFormat, source.type.pbFormat, 18), 0);
  // Freed early to show that the copy does not lean on the source's block. The holder frees the
  // type again at scope end, when its fields are already cleared.
  MoFreeMediaType(&source.type);
  EXPECT_EQ(source.type.pbFormat, nullptr);
  EXPECT_EQ(dmo::ReadAudioMediaType(copy.type)->channels, 2);
  EXPECT_EQ(MoCopyMediaType(nullptr, &copy.type), E_POINTER);
}
