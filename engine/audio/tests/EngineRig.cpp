/*
 * Lets a test drive the audio engine block by block without a sound device. The rig connects the
 * engine to a fake core, which keeps the engine's callback pointer, and Block calls that callback
 * on the test's own thread. The engine then hands its channels and buses to the copying mixer,
 * which stores them for checking and writes their sum to the outputs. The helpers for waves and
 * times produce input whose samples and positions a test can compute again.
 */
#include "engine/audio/tests/EngineRig.h"

#include "platform/com/TaskMemory.h"
#include "song/PositionHandles.h"

#include <cmath>
#include <fstream>
#include <random>

namespace audioengine::testing {

// The two interfaces are separate bases, so each needs its own cast to give the right pointer.
// IUnknown is answered through ICoreMain each time, which keeps the object's identity the same. No
// reference is added because the count is fixed.
HRESULT TestCore::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_ICoreAudio) {
    *object = static_cast<ICoreAudio*>(this);
    return S_OK;
  }
  if (iid == IID_ICoreMain || iid == IID_IUnknown) {
    *object = static_cast<ICoreMain*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT TestCore::GetSyncState(DWORD* state) {
  *state = syncState;
  return S_OK;
}

HRESULT TestCore::SetTransportState(LONG command, LONGLONG argument) {
  transportCalls.emplace_back(command, argument);
  return S_OK;
}

HRESULT TestCore::SetClient(IUnknown* unknown) {
  return unknown->QueryInterface(IID_ICoreAudioClient, reinterpret_cast<void**>(&client));
}

HRESULT TestCore::ReleaseClient() {
  // Without a client this fails, so a second release in a row is reported to the caller.
  if (!client) return E_FAIL;
  client = nullptr;
  return S_OK;
}

HRESULT TestCore::SetSampleRate(LONG rate) { return rate == 44100 || rate == 48000 ? S_OK : E_INVALIDARG; }

HRESULT TestCore::Open(core::CoreOpenFormat* format) {
  // On a set failure the format is left untouched.
  if (FAILED(openResult)) return openResult;
  format->inputLatencyFrames = 0;
  format->outputLatencyFrames = startOffset;
  format->blockFrames = blockFrames;
  return S_OK;
}

HRESULT CopyingMixer::GetVersion(DWORD version[3]) {
  version[0] = 0x1000000;
  version[1] = 0xFFFFFFFF;
  version[2] = 0;
  return S_OK;
}

HRESULT CopyingMixer::GetInfo(AudioMixerInfo* info) {
  info->kind = 1;
  info->name = nullptr;
  info->format = 3;
  info->inputCount = inputCount;
  return S_OK;
}

HRESULT CopyingMixer::GetInputInfo(DWORD input, DWORD info[4]) {
  info[0] = input;
  info[1] = 1;
  info[2] = 1;
  info[3] = stereo ? 1 : 0;
  return S_OK;
}

std::vector<float> CopyingMixer::MixdownLeftSoFar() const {
  // Process may be appending on the device's thread, and growth can move the vector's storage, so
  // the copy is taken under the same lock.
  const std::lock_guard<std::mutex> keeping(m_keeping);
  return mixdownLeft;
}

HRESULT CopyingMixer::Process(void* record) {
  auto* block = static_cast<AudioBlockRecord*>(record);
  const AudioBusRecord& click = block->buses[kClickBus];
  const AudioBusRecord& mixdown = block->buses[kMixdownBus];
  if (keep) {
    const std::lock_guard<std::mutex> keeping(m_keeping);
    channels.resize(block->channelCount);
    for (std::size_t c = 0; c < block->channelCount; ++c)
      channels[c].insert(channels[c].end(), block->channels[c].buffer, block->channels[c].buffer + frames);
    clickLevels.push_back(click.level);
    for (std::size_t i = 0; i < frames; ++i) {
      // A missing bus side is stored as zeros, so that index n means the same frame in all three
      // vectors.
      clickLeft.push_back(click.left ? click.left[i] : 0.0f);
      mixdownLeft.push_back(mixdown.left ? mixdown.left[i] : 0.0f);
      mixdownRight.push_back(mixdown.right ? mixdown.right[i] : 0.0f);
    }
  }
  // The master output: channel pair 0/1 plus the buses.
  for (std::size_t side = 0; side < 2 && side < block->outputCount; ++side) {
    float* out = block->outputs[side];
    // The click is mixed only at a non-zero level, though its samples were kept above whatever the
    // level. The mixdown bus has no such condition.
    const float* clickSide = click.level != 0 ? (side == 0 ? click.left : click.right) : nullptr;
    const float* mixdownSide = side == 0 ? mixdown.left : mixdown.right;
    for (std::size_t i = 0; i < frames; ++i) {
      float sum = side < block->channelCount ? block->channels[side].buffer[i] : 0.0f;
      if (clickSide) sum += clickSide[i];
      if (mixdownSide) sum += mixdownSide[i];
      out[i] = sum;
      // The record buffers may be null; when present they get the same sum as the output.
      float* copy = side == 0 ? block->recordLeft : block->recordRight;
      if (copy) copy[i] = sum;
    }
  }
  // Counted last, so a test that waits for a number of blocks finds them fully processed.
  ++blocks;
  return S_OK;
}

std::int16_t TestSample(std::size_t frame, int channel) {
  // Frame 0 gives 3 - 10005 = -10002 on channel 0 and -9989 on channel 1. The offset of 13 exposes
  // swapped channels, and the largest value, 10018, fits 16 bits.
  return static_cast<std::int16_t>(((frame * 7 + 3) % 20011) - 10005 + channel * 13);
}

void WriteWave(const std::filesystem::path& path, int channels, std::uint32_t rate,
               const std::vector<std::int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  // The bytes go out in the machine's own order, which has to be little-endian for a RIFF file.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(rate);
  u32(rate * channels * 2);
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(data);
  out.write(reinterpret_cast<const char*>(samples.data()), data);
}

std::int64_t TimeOfFrame(std::int64_t frame, std::uint32_t rate) {
  // Rounded up, because converting back truncates: frame 1 at 44100 lies at 226.76, and 226 would
  // fall into frame 0 while 227 gives frame 1.
  return (frame * 10'000'000 + rate - 1) / rate;
}

EngineRig::EngineRig(std::uint32_t inputs, EngineEnvironment environment) {
  folder = std::filesystem::temp_directory_path() /
           ("zolm-audioengine-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  // The order matters: the engine needs the core before it can open the device, and streaming
  // starts last, once format and mixer are set.
  doc.BuildTrackIndexMap();
  engine = std::make_unique<CAudioEngine>(&doc, 44100, 64, environment);
  engine->ConnectCore(&core);
  engine->OpenDevice();
  engine->SetBlockFormat(32, 64, 0);
  engine->SetInputBuffers(&mixer, inputs);
  engine->StartStreaming();
  for (auto& out : outputs) out.assign(512, 0.0f);
}

EngineRig::~EngineRig() {
  if (engine) {
    // The engine is stopped, disconnected and destroyed while the core, mixer and document it
    // points to still exist, and before its folder is deleted.
    engine->StopStreaming();
    engine->DisconnectCore();
    engine.reset();
  }
  // The overload with an error code does not throw when the deletion fails, which a destructor
  // must not do.
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

void EngineRig::StartPlayback(double seconds) {
  // Seconds become 100-ns units: 0.5 gives 5,000,000.
  engine->ScheduleWindow(0, static_cast<std::int64_t>(seconds * 1e7), false);
}

HRESULT EngineRig::Block() {
  float* out[2] = {outputs[0].data(), outputs[1].data()};
  // Needs the client that ConnectCore registered. No input buffers are passed, and the two outputs
  // hold 512 samples each, the core's default block.
  return core.client->ProcessBlock(0, 0, nullptr, nullptr, 2, out, 1000000, 0);
}

std::uint32_t EngineRig::TrackId(int index) {
  return song::PositionHandles::HandleOf(doc.FindTrackPosition(index));
}

void EngineRig::AllTracksSound() {
  // One zero word per track lets it sound. The count is taken now, so tracks added later need
  // another call.
  const std::vector<std::uint32_t> words(doc.GetTrackCount(), 0);
  engine->SetTrackStates(static_cast<std::uint32_t>(words.size()), words.data());
}

} // namespace audioengine::testing
