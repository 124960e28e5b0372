// Wave lengths: the two length functions, and a zws song whose embedded waves import with clip
// ends at their files' lengths.
#include "audiofiles/WaveDuration.h"

#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/files/CFileManager.h"
#include "song/files/tests/TestBytes.h"

#include <gtest/gtest.h>

namespace audiofiles {
namespace {

namespace fs = std::filesystem;
using songfiles::testing::Append;
using songfiles::testing::ByteVec;
using songfiles::testing::Chunk;
using songfiles::testing::Text;

void Be32(ByteVec& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

TEST(WaveDuration, LengthsOfReadableAndUnreadableFiles) {
  const sys::test::TestFolder scratch;
  const fs::path folder = scratch.Path();
  struct Case {
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
    std::size_t frames;
    std::int64_t length;
  } cases[] = {{2, 44100, 16, 22050, 5'000'000}, {1, 11025, 8, 11025, 10'000'000}, {2, 96000, 24, 960, 100'000},
               {1, 48000, 32, 4800, 1'000'000}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bits);
    const auto path = folder / "w.wav";
    testing::WriteTestWave(path, MakeWaveFormat(1, k.channels, k.rate, k.bits), std::vector<float>(k.frames * k.channels, 0.1f));
    EXPECT_EQ(GetWaveDuration(path), k.length);
    EXPECT_EQ(GetAudioFileLength(path), k.length);
  }
  EXPECT_EQ(GetWaveDuration(folder / "missing.wav"), 0);
  EXPECT_EQ(GetAudioFileLength(folder / "missing.wav"), -1);
}

TEST(WaveDuration, ZwsSongWithEmbeddedWavesImportsWithClipEndsFromTheWave) {
  const sys::test::TestFolder scratch;
  const fs::path folder = scratch.Path();
  // The embedded wave: 0.75 s of 22050 Hz mono 16-bit.
  testing::WriteTestWave(folder / "src.wav", MakeWaveFormat(1, 1, 22050, 16), std::vector<float>(16537, 0.2f));
  const ByteVec wave = testing::ReadBytes(folder / "src.wav");
  // Header, a pool block holding the wave event, an audio track playing it, the wave chunk.
  ByteVec header = {4, 0, 0, 1};
  Be32(header, 1);
  ByteVec pool = {0x00, 0x40, 0, 0, 0, 0};
  const std::string name = "..\\take.wav";
  pool.push_back(static_cast<std::uint8_t>(name.size()));
  Append(pool, Text(name));
  ByteVec track = {2, 0, 8, 0, 0, 0, 1, 0, 0, 0, 0};
  Append(track, ByteVec(21, 0));
  track.push_back(5);
  Append(track, Text("Audio"));
  track.push_back(1);
  track.push_back(0);
  Be32(track, 0);
  Be32(track, 960);
  Be32(track, 0);
  Append(track, ByteVec(18, 0));
  track.push_back(1);
  Append(track, Text("w"));
  ByteVec waves = {1, 0, 0, 0, 0, 1};
  Be32(waves, static_cast<std::uint32_t>(name.size()));
  Append(waves, Text(name));
  Be32(waves, static_cast<std::uint32_t>(wave.size()));
  Append(waves, wave);
  ByteVec file = Chunk("S4WH", header);
  Append(file, Chunk("S4WB", pool));
  Append(file, Chunk("S4WT", track));
  Append(file, Chunk("S4WV", waves));

  song::CVelmoDoc doc;
  songfiles::CFileManager manager(&doc);
  manager.SetTempFolder(folder / "atemp");
  manager.SetWaveDuration([](const std::string& path) { return GetWaveDuration(path); });
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  ASSERT_TRUE(manager.ImportSong(file, type, smpte, sub)) << manager.LastError();
  ASSERT_EQ(manager.ExtractedFiles().size(), 1u);
  const song::CTrack* audio = doc.GetTrack(doc.FindTrackPosition(0));
  ASSERT_NE(audio, nullptr);
  const song::CBlock* block = audio->Blocks().GetAt(audio->Blocks().GetHeadPosition());
  // The track also gets its level and pan as controllers; find the wave event.
  const song::CSongEvent* event = nullptr;
  for (song::Position p = block->Events().GetHeadPosition(); p && !event; p = p->next)
    if (block->Events().GetAt(p)->Wave()) event = block->Events().GetAt(p);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(std::wstring(event->Wave()->path), manager.ExtractedFiles()[0].wstring());
  EXPECT_EQ(event->Wave()->clipStart, 0);
  EXPECT_EQ(event->Wave()->clipEnd, 16537LL * 10'000'000 / 22050);
}

} // namespace
} // namespace audiofiles
