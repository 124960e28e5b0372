#pragma once
// The tone generator's front object: builds the engine and its sound chip, loads the shared
// voice tables, and hands messages, ticks and render calls to them. Its settings are the five
// device settings bytes (polyphony, the three effect units, output level).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "synth/chip/SoundChip.h"
#include "synth/engine/ChipPort.h"
#include "synth/engine/LoadMeter.h"
#include "synth/engine/ToneGeneratorEngine.h"

namespace synth {

struct LoadedVoiceTables;

/// The device settings bytes.
struct DeviceSettings {
  uint8_t polyphony = 64;
  uint8_t reverbOn = 1;
  uint8_t chorusOn = 1;
  uint8_t variationOn = 1;
  uint8_t outputLevel = 101;
};
static_assert(sizeof(DeviceSettings) == 5);

/// The output gain by level index (0 silence, 101 unity, 127 +6 dB).
float OutputLevelGain(int index);

class ToneGeneratorDevice {
 public:
  ToneGeneratorDevice();
  virtual ~ToneGeneratorDevice();
  ToneGeneratorDevice(const ToneGeneratorDevice&) = delete;
  ToneGeneratorDevice& operator=(const ToneGeneratorDevice&) = delete;

  /// Builds the engine; `moduleFolder` is the folder of the library (the data files sit
  /// there). False on failure. [control thread]
  virtual bool Initialize(const std::string& moduleFolder);
  virtual void SetSampleRate(int rate);
  virtual void PutShortMessage(uint32_t word);
  virtual void PutSystemExclusive(const uint8_t* data, size_t count);
  virtual void Tick();
  virtual void Reset();
  /// Renders one block of 128 frames into `pair` (left, right), replacing or adding.
  virtual void Render(float* const* pair, bool replace);
  virtual bool SetState(int kind, const void* data);
  virtual bool GetState(int kind, void* out);

  /// Why the last Initialize failed (empty when it succeeded).
  const std::string& InitError() const { return m_error; }
  ToneGeneratorEngine* Engine() { return m_engine.get(); }
  SoundChip& Chip() { return m_chip; }

 private:
  SoundChip m_chip;
  std::unique_ptr<SoundChipPort> m_port;
  std::unique_ptr<ToneGeneratorEngine> m_engine;
  const LoadedVoiceTables* m_tables = nullptr;
  DeviceSettings m_settings;
  bool m_initialised = false;
  LoadMeter m_meter;
  std::string m_error;
};

}  // namespace synth
