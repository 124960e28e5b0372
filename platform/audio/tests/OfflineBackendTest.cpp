// The offline device: its position follows the clock at the rate, and what it plays lands in
// a wave file that appears whole only when the device closes.
#include "platform/audio/OfflineBackend.h"
#include "platform/audio/OfflineCapture.h"
#include "platform/sys/FakeEventLog.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

// 44100 Hz, two channels and two bytes a sample make 4 bytes a frame, on which the byte offsets
// below rest.
constexpr audio::PcmFormat kStereo16{44100, 2, 2};

// A file that cannot be opened gives an empty vector, so the callers' size checks also catch a
// missing file.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(OfflinePlayback, PositionFollowsTheDrivenClockAndWraps) {
  audio::DrivenClock clock;
  audio::OfflinePlayback device(clock, "");
  ASSERT_TRUE(device.Open(kStereo16, 1000 * 4));
  // Starts at a value other than 0, so the check below shows that PlayPosition wrote it.
  std::uint32_t at = 1;
  ASSERT_TRUE(device.PlayPosition(&at));
  EXPECT_EQ(at, 0u) << "nothing plays before Play";
  ASSERT_TRUE(device.Play());
  struct Step {
    std::int64_t frames;
    std::uint32_t offsetBytes;
  };
  // The ring holds 1000 frames. The steps add up to 100, 999, 1000 and 1250 frames, so the offset
  // comes to 400, 3996, 0 exactly at the wrap, and 250 * 4 = 1000.
  for (const Step step : {Step{100, 400}, Step{899, 3996}, Step{1, 0}, Step{250, 1000}}) {
    clock.AdvanceFrames(step.frames, 44100);
    ASSERT_TRUE(device.PlayPosition(&at));
    EXPECT_EQ(at, step.offsetBytes);
  }
  device.Halt();
  // A device still playing would reach frame 1750, which is offset 3000.
  clock.AdvanceFrames(500, 44100);
  ASSERT_TRUE(device.PlayPosition(&at));
  EXPECT_EQ(at, 1000u) << "a halted device stands still";
}

TEST(OfflinePlayback, WritesWhatItPlaysToAWaveFileOnlyWhenClosed) {
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/played.wav";
  audio::DrivenClock clock;
  audio::OfflinePlayback device(clock, path);
  ASSERT_TRUE(device.Open(kStereo16, 64 * 4));
  // 128 samples are 64 stereo frames, which fill the ring exactly once.
  std::vector<std::int16_t> ramp(128);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i * 100 - 3000);
  device.Write(0, ramp.data(), 256);
  ASSERT_TRUE(device.Play());
  // The position comes to frame 48. The write below replaces frames 0 to 31, so the last 16 frames
  // of this lap stay as they were. The second advance plays those 16 and then the 32 new ones.
  clock.AdvanceFrames(48, 44100);
  std::uint32_t at = 0;
  ASSERT_TRUE(device.PlayPosition(&at));
  device.Write(0, ramp.data() + 64, 128);  // behind the position: plays on the next lap
  clock.AdvanceFrames(48, 44100);
  ASSERT_TRUE(device.PlayPosition(&at));
  EXPECT_FALSE(std::filesystem::exists(path)) << "the file appears only when complete";
  device.Close();
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  // The 44 header bytes are followed by 96 frames: 64 of the first lap and 32 of the second.
  ASSERT_EQ(bytes.size(), 44u + 96 * 4);
  std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  // The indexes count samples of both channels: the first 96 are the 48 frames of the first
  // advance, and sample 128 is frame 64, where the second lap starts.
  for (int i = 0; i < 96; ++i) ASSERT_EQ(samples[i], ramp[i]) << i;           // first lap
  for (int i = 0; i < 32; ++i) ASSERT_EQ(samples[128 + i], ramp[64 + i]) << i;  // rewritten
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().filename(), "played.wav") << "no temporary file is left";
}

// A device playing into a wave file on a driven clock, its event log recorded.
class OfflinePlaybackWaits : public ::testing::Test {
 protected:
  // The order of these members matters: sink is built from log, path from folder, and device from
  // clock and path. Destruction runs in reverse, so the device ends while all of them still exist.
  sys::FakeEventLog log;
  sys::ScopedEventLogSink sink{log};
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/played.wav";
  audio::DrivenClock clock;
  audio::OfflinePlayback device{clock, path};
};

// A stream writes each block a lead ahead of the position; here the lead is one block of 16
// frames, and the writer misses its deadline twice: once for one block, once for three clock
// blocks in a row. The device waits each time, so the file holds every block in order.
TEST_F(OfflinePlaybackWaits, ForALateBlockInsteadOfPlayingAHoleAndCountsItInTheEventLog) {
  constexpr std::uint32_t kBlock = 16;
  // The ring holds 8 blocks of 16 mono frames, 256 bytes in all.
  ASSERT_TRUE(device.Open({44100, 1, 2}, 8 * kBlock * 2));
  std::int16_t next = 1;  // the value of the stream's next written sample, never 0
  const auto writeBlock = [&](std::uint32_t index) {
    std::int16_t block[kBlock];
    for (std::int16_t& s : block) s = next++;
    // The block number becomes a byte offset that wraps after 8 blocks: block 9 would go to 1 * 16
    // * 2 = 32.
    device.Write(index % 8 * kBlock * 2, block, sizeof(block));
  };
  std::uint32_t written = 0;
  writeBlock(written++);
  ASSERT_TRUE(device.Play());
  std::uint32_t at = 0;
  // Each step: the clock moves a block on, then the writer (when on time) adds the next one.
  for (const bool onTime : {true, true, false, true, true, false, false, false, true, true}) {
    // Step 3 writes nothing, so step 4 finds 64 frames due but only 48 written, and the device
    // waits. Steps 6 to 8 write nothing either, so steps 7 to 9 find no new block; that is one
    // long wait, not three.
    clock.AdvanceFrames(kBlock, 44100);
    ASSERT_TRUE(device.PlayPosition(&at));
    ASSERT_LE(device.PlayedFrames(), written * kBlock) << "never past what was written";
    if (onTime) writeBlock(written++);
  }
  EXPECT_EQ(device.LateBlocks(), 2u) << "one wait for a block late by one step, one for three";
  clock.AdvanceFrames(kBlock, 44100);
  ASSERT_TRUE(device.PlayPosition(&at));
  EXPECT_EQ(device.PlayedFrames(), written * kBlock) << "what came late plays, from where it waited";
  EXPECT_TRUE(log.Records().empty()) << "counted when the device closes";
  device.Close();

  const std::vector<std::uint8_t> bytes = FileBytes(path);
  // One block went in before Play and six of the ten steps wrote another, so 7 * 32 = 224 bytes of
  // samples follow the header.
  ASSERT_EQ(bytes.size(), 44u + written * kBlock * 2);
  std::vector<std::int16_t> samples(written * kBlock);
  std::memcpy(samples.data(), bytes.data() + 44, bytes.size() - 44);
  // The stream counts up from 1, so a gap, a repeat or a stretch of silence would break the run.
  for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], static_cast<std::int16_t>(i + 1)) << i;
  const std::vector<sys::EventRecord> records = log.Records();
  // Both waits are reported together in a single record at Close.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].type, sys::EVENTLOG_WARNING_TYPE);
  ASSERT_EQ(records[0].strings.size(), 1u);
  EXPECT_NE(records[0].strings[0].find("2 late blocks"), std::string::npos) << records[0].strings[0];
}

// The clock runs ten seconds on at once, far past what the wave file's queue holds: the
// position moves only as far as the queue has room and waits for the file's writer, then goes
// on as the writer empties the queue, so the file holds every frame in order.
TEST_F(OfflinePlaybackWaits, ForTheWaveFilesWriterWhenItIsAWholeQueueBehind) {
  constexpr int kRate = 8000;
  constexpr std::uint32_t kFrames = 10 * kRate;
  // The ring holds all ten seconds, 160000 bytes, so the one Write below covers the whole run and
  // no wait can come from a late block.
  ASSERT_TRUE(device.Open({kRate, 1, 2}, kFrames * 2));
  std::vector<std::int16_t> samples(kFrames);
  // The values outgrow 16 bits and wrap. As the step of 3 is odd, none comes back within 65536
  // frames, so a lost or doubled frame shows up in the comparison.
  for (std::uint32_t i = 0; i < kFrames; ++i) samples[i] = static_cast<std::int16_t>(i * 3 + 1);
  device.Write(0, samples.data(), kFrames * 2);
  ASSERT_TRUE(device.Play());
  clock.AdvanceFrames(kFrames, kRate);
  std::uint32_t at = 0;
  ASSERT_TRUE(device.PlayPosition(&at));
  EXPECT_GT(device.PlayedFrames(), 0u);
  EXPECT_LT(device.PlayedFrames(), kFrames) << "no further than the queue has room";
  EXPECT_EQ(device.FileWaits(), 1u);
  EXPECT_EQ(device.LateBlocks(), 0u) << "every frame was written";
  // Each turn moves the clock on by a tenth of a second and leaves the file's writer a millisecond
  // to empty its queue. The limit on the turns makes a stuck writer fail the assertion below
  // instead of hanging the test.
  for (int i = 0; i < 20000 && device.PlayedFrames() < kFrames; ++i) {
    clock.AdvanceFrames(kRate / 10, kRate);
    ASSERT_TRUE(device.PlayPosition(&at));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(device.PlayedFrames(), kFrames) << "the position went on as the writer caught up";
  device.Close();

  const std::vector<std::uint8_t> bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), 44u + kFrames * 2);
  std::vector<std::int16_t> played(kFrames);
  std::memcpy(played.data(), bytes.data() + 44, kFrames * 2);
  for (std::uint32_t i = 0; i < kFrames; ++i) ASSERT_EQ(played[i], samples[i]) << i;
  bool reported = false;
  // Searches all records, so the result does not depend on how many there are or on their order.
  for (const sys::EventRecord& record : log.Records())
    reported = reported || record.strings.at(0).find("for the wave file to be written") != std::string::npos;
  EXPECT_TRUE(reported) << "the waits are counted in the event log";
}

TEST(OfflinePlayback, SoxReadsTheFileWithItsSamples) {
  if (!std::filesystem::exists("/usr/bin/sox")) GTEST_SKIP() << "sox is not installed";
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/tone.wav";
  audio::DrivenClock clock;
  audio::OfflinePlayback device(clock, path);
  // 2000 bytes are 1000 mono frames, so the advance below plays the ring exactly once.
  ASSERT_TRUE(device.Open({22050, 1, 2}, 2000));
  std::vector<std::int16_t> samples(1000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 37);
  device.Write(0, samples.data(), 2000);
  ASSERT_TRUE(device.Play());
  clock.AdvanceFrames(1000, 22050);
  // Nothing asks for the position after the clock has moved, so the file is whole only if the
  // device catches up with the clock by the time Close returns.
  device.Close();
  const std::string raw = folder.Path() + "/tone.raw";
  const std::string info = "/usr/bin/sox --i -r '" + path + "' > '" + folder.Path() + "/rate.txt'";
  ASSERT_EQ(std::system(info.c_str()), 0);
  EXPECT_EQ(FileBytes(folder.Path() + "/rate.txt").size(), 6u) << "22050 and a newline";
  // Headerless signed 16-bit little-endian output can be compared byte for byte with the samples
  // in memory on a little-endian machine.
  const std::string convert = "/usr/bin/sox '" + path + "' -t raw -e signed -b 16 -L '" + raw + "'";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  const std::vector<std::uint8_t> back = FileBytes(raw);
  ASSERT_EQ(back.size(), 2000u);
  EXPECT_EQ(std::memcmp(back.data(), samples.data(), 2000), 0);
}

TEST(OfflineBackend, ListsOnePlaybackDeviceAndNoCapture) {
  audio::MonotonicStreamClock clock;
  audio::OfflineBackend backend(clock);
  EXPECT_EQ(backend.DeviceNames(audio::PcmDirection::Playback),
            std::vector<std::string>{audio::kOfflineDeviceName});
  EXPECT_TRUE(backend.DeviceNames(audio::PcmDirection::Capture).empty());
  EXPECT_TRUE(backend.Supports(audio::PcmDirection::Playback, audio::kOfflineDeviceName, kStereo16));
  EXPECT_FALSE(backend.Supports(audio::PcmDirection::Playback, "other", kStereo16));
  EXPECT_EQ(backend.CreatePlayback("other"), nullptr);
}

TEST(OfflineBackend, ItsInputPlaysAWaveFileAtTheClocksPace) {
  // The process id keeps test processes that run at the same time from sharing the file.
  const std::string path = ::testing::TempDir() + "offline-input-" + std::to_string(::getpid()) + ".wav";
  {
    // A mono 16-bit file of 100 frames n * 3 - 150.
    std::vector<std::uint8_t> file;
    // Appends the low bytes of v, lowest first, as RIFF stores its numbers: put(200, 4) adds C8 00
    // 00 00.
    auto put = [&](std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    // 36 header bytes follow this field, then 100 samples of 2 bytes.
    put(36 + 200, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // In order: the block's size, the PCM tag, one channel, the rate, 44100 * 2 = 88200 bytes a
    // second, 2 bytes a frame and 16 bits a sample.
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put(200, 4);
    // The cast keeps the low 16 bits of a negative value, so -150 is stored as 6A FF.
    for (int n = 0; n < 100; ++n) put(static_cast<std::uint16_t>(n * 3 - 150), 2);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the backend reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  }
  audio::DrivenClock clock;
  audio::OfflineBackend backend(clock);
  EXPECT_TRUE(backend.DeviceNames(audio::PcmDirection::Capture).empty()) << "no file, no input";
  backend.SetCaptureWavePath(path);
  ASSERT_EQ(backend.DeviceNames(audio::PcmDirection::Capture), std::vector<std::string>{audio::kOfflineInputName});
  auto capture = backend.CreateCapture(audio::kOfflineInputName);
  ASSERT_NE(capture, nullptr);
  constexpr std::uint32_t kFrames = 64;
  std::vector<std::int16_t> memory(2 * kFrames * 2);
  audio::CaptureSlot slots[2];
  for (int i = 0; i < 2; ++i) slots[i].data = reinterpret_cast<std::uint8_t*>(memory.data() + i * kFrames * 2);
  ASSERT_TRUE(capture->Open({44100, 2, 2}, kFrames, slots, 2));
  capture->Queue(0);
  capture->Queue(1);
  ASSERT_TRUE(capture->Start());
  // The two blocks ask for 128 frames and the file holds 100, so the last 28 test what comes after
  // its end.
  clock.AdvanceFrames(2 * kFrames, 44100);
  for (int i = 0; i < 2000 && !slots[1].done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(slots[1].done.load());
  for (std::uint32_t frame = 0; frame < 2 * kFrames; ++frame) {
    const int expected = frame < 100 ? int(frame) * 3 - 150 : 0;  // silence after the file
    ASSERT_EQ(memory[2 * frame], expected) << frame;
    ASSERT_EQ(memory[2 * frame + 1], expected) << "the mono file feeds both channels, frame " << frame;
  }
  capture->Reset();
  capture->Close();

  // Replaces the file under the path the backend already has. The first four bytes still match a
  // wave file, but no valid header follows, and the refusal is expected from Open, not from
  // CreateCapture.
  std::ofstream(path, std::ios::binary) << "RIFF-not-a-wave";
  auto broken = backend.CreateCapture(audio::kOfflineInputName);
  EXPECT_FALSE(broken->Open({44100, 2, 2}, kFrames, slots, 2)) << "a broken file is refused";
  std::remove(path.c_str());
}
