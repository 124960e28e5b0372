#pragma once
// What the engine's tests run on: a device core whose audio device only records the calls and
// lets the test call the engine's block callback itself, a mixer plug-in that copies every
// block's channels and buses out, a song document, and small wave files.

#include "engine/audio/CAudioEngine.h"
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audioengine::testing {

/// The core: ICoreMain from the song's fake, ICoreAudio recorded here.
class TestCore : public song::testing::FakeCoreMain, public ICoreAudio {
 public:
  /// Room for the transport calls, so that recording one allocates nothing on the audio thread.
  TestCore() { transportCalls.reserve(64); }
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetSyncState(DWORD* state) override;
  HRESULT SetTransportState(LONG command, LONGLONG argument) override;

  HRESULT GetDeviceCount(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT GetDeviceName(LONG, LONG, char*, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT GetDeviceCaps(std::uintptr_t, LONG, LONG, LONG, void*) override { return E_NOTIMPL; }
  HRESULT SelectDevice(LONG, LONG, LONG) override { return E_NOTIMPL; }
  HRESULT SetDeviceParam(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT GetDeviceParam(LONG, LONG, void*, std::intptr_t) override { return E_NOTIMPL; }
  HRESULT SetClient(IUnknown* client) override;
  HRESULT ReleaseClient() override;
  HRESULT SetSampleRate(LONG rate) override;
  HRESULT GetChannelCounts(LONG*, LONG*) override { return E_NOTIMPL; }
  HRESULT GetChannelInfo(LONG, LONG, core::CoreChannelInfo*, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT GetChannelFormat(LONG, core::CoreChannelFormat*) override { return E_NOTIMPL; }
  HRESULT Open(core::CoreOpenFormat* format) override;
  HRESULT Close() override { return S_OK; }
  HRESULT Start() override { return startResult; }
  HRESULT Stop() override { return S_OK; }
  HRESULT SetInputMonitor(const core::CoreInputMonitor*) override { return E_NOTIMPL; }
  HRESULT GetPerformance(LONG, LONG*, LONG*) override { return E_NOTIMPL; }
  HRESULT OnDeviceChange(DWORD, const core::CoreDeviceBroadcast*, DWORD*) override { return S_OK; }
  HRESULT SetSyncInterval(LONG) override { return S_OK; }
  HRESULT GetSyncInterval(LONG*) override { return E_NOTIMPL; }
  HRESULT SetClockEvent(sys::HANDLE) override { return S_OK; }
  HRESULT GetStreamPosition(core::CoreStreamPosition*) override { return E_FAIL; }
  HRESULT GetEffectCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetEffectInfo(LONG, core::CoreEffectInfo*, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT FreeEffectList() override { return S_OK; }

  ICoreAudioClient* client = nullptr;
  DWORD syncState = 17;
  LONG blockFrames = 512;
  LONG startOffset = 0;
  HRESULT openResult = S_OK;
  HRESULT startResult = S_OK;
  std::vector<std::pair<LONG, LONGLONG>> transportCalls;
};

/// A mixer that keeps what each block brought: its first channel pair, both buses, and the
/// master output it writes (channel pair 0/1 plus both buses) into the device outputs and the
/// wave-record buffers.
class CopyingMixer final : public IAudioMixerProcess {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetVersion(DWORD version[3]) override;
  HRESULT GetInfo(AudioMixerInfo* info) override;
  HRESULT SetInputState(DWORD, DWORD, const DWORD*) override { return S_OK; }
  HRESULT GetInputInfo(DWORD, DWORD info[4]) override;
  HRESULT SetInputValue(DWORD, DWORD) override { return S_OK; }
  HRESULT Activate() override { return S_OK; }
  HRESULT SetFormat(const DWORD* words) override {
    format.assign(words, words + 11);
    return S_OK;
  }
  HRESULT Process(void* block) override;
  HRESULT Start() override { return S_OK; }
  HRESULT Stop() override { return S_OK; }

  /// The eleven words of the last SetFormat.
  std::vector<DWORD> format;
  /// The inputs GetInfo reports; input n records device input n, linked to stereo when set.
  DWORD inputCount = 4;
  bool stereo = false;
  /// A copy of mixdownLeft taken between two blocks, for a test that reads while the device
  /// still plays.
  std::vector<float> MixdownLeftSoFar() const;

  /// Per channel, every block's samples one after the other.
  std::vector<std::vector<float>> channels;
  std::vector<float> clickLeft, mixdownLeft, mixdownRight;
  std::vector<std::uintptr_t> clickLevels;
  std::atomic<int> blocks{0};
  /// Samples per block: the engine's block size.
  std::size_t frames = 512;
  /// False: only the master output is written (nothing is kept, nothing allocated).
  bool keep = true;

 private:
  /// Held while a block is kept.
  mutable std::mutex m_keeping;
};

/// A 16-bit PCM wave file of `channels` interleaved samples.
void WriteWave(const std::filesystem::path& path, int channels, std::uint32_t rate,
               const std::vector<std::int16_t>& samples);
/// A ramp that never repeats within 30000 frames: sample i of channel c.
std::int16_t TestSample(std::size_t frame, int channel);

/// The first 100-ns time that converts to `frame` at `rate`.
std::int64_t TimeOfFrame(std::int64_t frame, std::uint32_t rate);

/// Waits until `done` holds, at most `seconds` (polled every 5 ms).
template <class Done>
bool WaitFor(Done done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

/// The engine over the test core, mixer and document, streaming with 512-frame blocks.
class EngineRig {
 public:
  explicit EngineRig(std::uint32_t inputs = 4, EngineEnvironment environment = {});
  ~EngineRig();
  /// Schedules one window of `seconds` from the song's start (the clips added before it fall
  /// into it).
  void StartPlayback(double seconds);
  /// One block through the core's callback; its result.
  HRESULT Block();
  /// The handle of document track `index`.
  std::uint32_t TrackId(int index);
  /// Every track sounds.
  void AllTracksSound();

  std::filesystem::path folder;
  TestCore core;
  CopyingMixer mixer;
  song::CVelmoDoc doc;
  std::unique_ptr<CAudioEngine> engine;
  std::vector<float> outputs[2];
};

} // namespace audioengine::testing
