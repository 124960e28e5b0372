// The audio export of a selected block: which block's audio is taken (the first selected one
// on an audio track, in song order), the stretch written in the chosen format as sox reads it,
// and the messages of the failures.
#include "engine/ui/AudioBlockExport.h"

#include "engine/audio/tests/EngineRig.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engineui {
namespace {

constexpr std::uint32_t kRate = 44100;
// Clip times count in steps of 100 nanoseconds, so ten million of them make one second.
constexpr std::int64_t kSecond = 10'000'000;

/// A song whose tracks 1 and 2 are audio tracks with one block each, and track 3 a MIDI track
/// with a block; every block's wave event plays `file` from `clipStart` to `clipEnd`.
struct ExportSong {
  song::CVelmoDoc doc;
  std::wstring file;
  song::Position tracks[3] = {};
  song::Position blocks[3] = {};

  ExportSong(const std::filesystem::path& wave, std::int64_t clipStart, std::int64_t clipEnd) : file(wave.wstring()) {
    // Index 0 to 2 stands for tracks 1 to 3, since FindTrackPosition is asked for i + 1.
    for (int i = 0; i < 3; ++i) {
      tracks[i] = doc.FindTrackPosition(i + 1);
      song::SongTrackInfo info = doc.GetTrack(tracks[i])->Info();
      info.kind = i < 2 ? song::kTrackKindAudio : 2;
      EXPECT_NE(doc.SetTrackInfo(tracks[i], info, false), nullptr);
      // The block and its event are inserted between BeginUndo and EndUndo, as one undo step; the
      // track kind is set before it.
      EXPECT_TRUE(doc.BeginUndo("Setup"));
      song::SongBlockInfo block;
      block.end = 3840;
      blocks[i] = doc.InsertBlock(tracks[i], block, true, 0);
      // The start is shifted by i so that a test can tell the blocks apart: with a clipStart of
      // 10,000,000 the second block starts at 10,000,001. The record points into the characters of
      // file, which is why the string is a member and not a temporary.
      song::SongWaveRecord record{const_cast<OLECHAR*>(file.c_str()), clipStart + i, clipEnd};
      song::SongEventData event;
      // The event's data is the raw record, so its size and address are passed and the record has
      // to live until InsertEvent returns.
      event.type = MPWAVE;
      event.longSize = sizeof record;
      event.longData = reinterpret_cast<std::uint8_t*>(&record);
      {
        // The event is inserted under the exclusive song lock. The inner scope releases it before
        // EndUndo is called.
        song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
        EXPECT_TRUE(doc.InsertEvent(tracks[i], blocks[i], event, true, 0));
      }
      doc.EndUndo(true);
    }
  }
};

TEST(SelectedAudioBlock, TheFirstSelectedBlockOfAnAudioTrack) {
  sys::test::TestFolder folder;
  ExportSong song(std::filesystem::path(folder.Path()) / "take.wav", kSecond, 2 * kSecond);
  EXPECT_FALSE(SelectedAudioBlock(song.doc)) << "nothing selected";
  song.doc.SelectBlock(song.tracks[2], song.blocks[2]);
  EXPECT_FALSE(SelectedAudioBlock(song.doc)) << "a MIDI track's block";
  // Track 2 is selected before track 1 on purpose. A result that followed the order of selection
  // would report a start of kSecond + 1 instead of kSecond.
  song.doc.SelectBlock(song.tracks[1], song.blocks[1]);
  song.doc.SelectBlock(song.tracks[0], song.blocks[0]);
  const auto source = SelectedAudioBlock(song.doc);
  // An assertion, because the lines below dereference the result.
  ASSERT_TRUE(source);
  EXPECT_EQ(source->file, std::filesystem::path(song.file));
  EXPECT_EQ(source->clipStart, kSecond) << "track 1's block, however the selection was made";
  EXPECT_EQ(source->clipEnd, 2 * kSecond);
}

TEST(WriteWaveStretch, WritesTheStretchInTheChosenFormat) {
  AUDIOFILES_REQUIRE_TOOL("sox");
  sys::test::TestFolder folder;
  const std::filesystem::path source = std::filesystem::path(folder.Path()) / "take.wav";
  std::vector<std::int16_t> samples;
  // Two seconds of stereo: 88,200 frames of two interleaved samples, more than the stretch needs,
  // so that both its start and its end lie inside the source.
  for (std::size_t i = 0; i < 2 * kRate; ++i)
    samples.insert(samples.end(), {audioengine::testing::TestSample(i, 0), audioengine::testing::TestSample(i, 1)});
  audioengine::testing::WriteWave(source, 2, kRate, samples);
  struct Case {
    const char* what;
    ExportFormat format;
    int channels;
    const char* bits;
    const char* rate;
    const char* channelCount;
    const char* encoding;
  };
  // The third value is the channel choice passed to WriteWaveStretch: 0 comes out as one channel
  // and 1 as two, as the expected counts show. The remaining strings are compared literally with
  // what sox prints.
  const Case cases[] = {
      {"24-bit mono at 48 kHz", {24, false, 48000}, 0, "24", "48000", "1", "Signed Integer PCM"},
      {"32-bit float stereo", {32, true, kRate}, 1, "32", "44100", "2", "Floating Point PCM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path target = std::filesystem::path(folder.Path()) / "export.wav";
    // The stretch runs from 0.5 s to 1 s, so the file lasts half a second whatever its rate:
    // 24,000 frames at 48 kHz or 22,050 at 44.1 kHz. Both cases write to the same target, so the
    // second one also replaces an existing file.
    ASSERT_EQ(WriteWaveStretch({source, kSecond / 2, kSecond}, target, c.format, c.channels), 0);
    const auto info = [&](const char* option) { return audiofiles::testing::SoxInfo(target, option); };
    EXPECT_EQ(info("-b"), c.bits);
    EXPECT_EQ(info("-r"), c.rate);
    EXPECT_EQ(info("-c"), c.channelCount);
    EXPECT_EQ(info("-e"), c.encoding);
    EXPECT_EQ(info("-D"), "0.500000") << "half a second of the source";
  }
}

TEST(WriteWaveStretch, AFailureKeepsTheOldTargetAndIsTold) {
  sys::test::TestFolder folder;
  const std::filesystem::path target = std::filesystem::path(folder.Path()) / "export.wav";
  // The temporary stream closes at the end of the statement, so the old content is on disk before
  // the export starts.
  std::ofstream(target) << "old";
  // The source was never created, so the export fails on reading it; the target must still hold
  // its old bytes afterwards.
  const int result = WriteWaveStretch({std::filesystem::path(folder.Path()) / "gone.wav", 0, kSecond}, target,
                                      {16, false, kRate}, 1);
  EXPECT_EQ(result, -2);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");

  const std::pair<int, UINT> messages[] = {{-1, 61706}, {-2, 4012}, {-3, 4013}, {-4, 61705}};
  for (const auto& [failure, message] : messages) {
    // A fresh service for each failure keeps the recorded ids to one message. It is declared
    // before the scoped installer and therefore outlives it.
    sys::FakeMessageBoxService boxes;
    sys::ScopedMessageBoxService installed(boxes);
    ShowAudioExportFailure(failure);
    EXPECT_EQ(boxes.ShownIds(), std::vector<UINT>{message}) << failure;
  }
}

} // namespace
} // namespace engineui
