#pragma once
// The instrument's plug-in object: adapts the host's VST 2 calls to one ToneGeneratorDevice,
// renders in blocks of 128 samples whatever block size the host uses (carrying the rest of a
// block into the next call), derives the 10-ms control tick from the samples rendered, and
// keeps the five device settings as its program chunk.
//
// Thread: process calls on the host's audio thread, the rest on its user-interface thread.
// A chunk set from the user-interface thread reaches the device at the top of the next
// process call (one atomic word), so the two threads never share the device.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/vst2/PluginBase.h"
#include "synth/engine/ToneGeneratorDevice.h"

namespace synth {

/// The one program's record (33 bytes; also the bank chunk).
struct ProgramRecord {
  char name[24];
  char terminator;
  uint8_t unused[3];
  DeviceSettings settings;
};
static_assert(sizeof(ProgramRecord) == 33);

inline constexpr int32_t kSonarchUniqueId = 0x63756137;

class SoftSynthPlugin : public vst2::PluginBase {
 public:
  explicit SoftSynthPlugin(vst2::HostCallback host);
  ~SoftSynthPlugin() override;

  /// Builds the device from the data files in `moduleFolder`; false on failure.
  bool Init(const std::string& moduleFolder);

  void process(float** inputs, float** outputs, int32_t frames) override;
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;
  int32_t processEvents(vst2::VstEvents* events) override;
  void setSampleRate(float rate) override;
  void suspend() override { setSampleRate(static_cast<float>(m_rate)); }
  void resume() override { wantEvents(1); }
  void setProgramName(const char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  bool copyProgram(int32_t destination) override { return destination == 0; }
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t size, bool isPreset) override;
  bool getOutputProperties(int32_t index, vst2::VstPinProperties* properties) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override { return 256; }
  int32_t canDo(const char* text) override;

  ToneGeneratorDevice* Device() { return m_device.get(); }
  int SampleRate() const { return m_rate; }
  int Carry() const { return m_carry; }
  uint32_t TickCount() const { return m_ticks; }
  uint32_t SampleCounter() const { return m_samples; }

 private:
  void Process(float** outputs, int32_t frames, bool replace);
  void Deliver(const vst2::VstEvent* event);
  void TickAfterBlock();
  void ApplyPendingChunk();
  static void Move(float* out, const float* in, int n, bool replace);

  std::unique_ptr<ToneGeneratorDevice> m_device;
  std::unique_ptr<float[]> m_scratch;  ///< 256 floats: left half, right half
  ProgramRecord m_program{};
  int m_rate = 44100;
  uint32_t m_wrap = 1411200;
  bool m_idle = true;
  vst2::VstEvents* m_pending = nullptr;
  uint32_t m_samples = 0, m_msDone = 0, m_ticks = 0;
  int m_carry = 0, m_carryPos = 0;
  std::atomic<uint64_t> m_pendingChunk{0};  ///< bit 63: pending; bits 0-39 the settings
};

/// Samples after which the tick counters wrap for a rate; 0 for an unsupported rate.
uint32_t WrapCount(int rate);

}  // namespace synth
