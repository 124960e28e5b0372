/*
 * Builds the sound chip, the port and the engine in that order, connects the shared voice tables
 * to them, and afterwards passes calls through. Messages and ticks go to the engine, while
 * rendering goes straight to the chip; both paths share m_meter, which books their time as control
 * or render. Initialize must succeed before messages, ticks or Reset, because m_engine is null
 * until then.
 */
#include "synth/engine/ToneGeneratorDevice.h"

#include <cmath>
#include <cstring>

#include "platform/registry/PrivateProfile.h"
#include "synth/engine/SharedVoiceTables.h"

namespace synth {

namespace {

constexpr const char* kIniFile = "sonarchvst.ini";

// The level in decibels at each index, rising linearly within each segment.
double LevelDb(int index) {
  struct Segment {
    int from, to;
    double fromDb, toDb;
  };
  static constexpr Segment kSegments[] = {{1, 6, -72, -60},  {6, 14, -60, -40}, {14, 24, -40, -30},
                                          {24, 35, -30, -20}, {35, 57, -20, -10}, {57, 101, -10, 0},
                                          {101, 127, 0, 6}};
  for (const Segment& s : kSegments) {
    // Neighbouring segments meet at the same level, so it does not matter that a shared end point
    // is taken by the earlier one. Index 10 falls in 6 to 14: -60 + 20 * 4 / 8 = -50 dB.
    if (index <= s.to) return s.fromDb + (s.toDb - s.fromDb) * (index - s.from) / (s.to - s.from);
  }
  return 6;
}

}  // namespace

float OutputLevelGain(int index) {
  static const auto table = [] {
    std::array<float, 128> t{};
    // Starts at 1 so that entry 0 keeps its zero and is true silence; the first segment extended
    // to 0 would still give -74.4 dB.
    for (int i = 1; i < 128; ++i) t[i] = static_cast<float>(std::pow(10.0, LevelDb(i) / 20.0));
    t[101] = 1.0f;
    return t;
  }();
  // The mask keeps the read inside the table by wrapping, not clamping: 128 reads entry 0 and is
  // silent.
  return table[index & 127];
}

ToneGeneratorDevice::ToneGeneratorDevice() = default;

ToneGeneratorDevice::~ToneGeneratorDevice() {
  // The engine was given a pointer into the shared tables, so it goes before they are released.
  // m_initialised is set only after a successful load, which keeps each release matched to one
  // load.
  m_engine.reset();
  if (m_initialised) ReleaseVoiceTables();
}

bool ToneGeneratorDevice::Initialize(const std::string& moduleFolder) {
  m_error.clear();
  if (m_initialised) return true;
  const bool plain = GetPrivateProfileInt("debug", "process", 0, kIniFile) == 1;
  const UINT lite = GetPrivateProfileInt("debug", "qeltlite", 1, kIniFile);
  const UINT liteV1 = GetPrivateProfileInt("debug", "qeltlitev1", 0, kIniFile);
  // With neither key in the ini file the defaults 1 and 0 select Reduced. Any qeltlite value other
  // than 1 selects Full, whatever qeltlitev1 says.
  const EngineBuildType type = lite != 1 ? EngineBuildType::Full
                               : liteV1 == 1 ? EngineBuildType::ReducedFirst
                                             : EngineBuildType::Reduced;
  char voice[512] = {};
  GetPrivateProfileString("debug", "voice", "sonarchbinp1.tbl", voice, sizeof(voice), kIniFile);
  // The result is dropped; the call makes the gain table get computed here and not at a later
  // level change.
  OutputLevelGain(0);
  if (!m_chip.Create(type, plain)) {
    m_error = "sound chip could not be built";
    return false;
  }
  m_port = std::make_unique<SoundChipPort>(m_chip);
  m_engine = std::make_unique<ToneGeneratorEngine>(*m_port);
  m_engine->SetReducedVoiceMap(type == EngineBuildType::Reduced);
  const int uses = LoadVoiceTables(moduleFolder, voice, m_tables, &m_error);
  if (uses == 0) {
    // Undone in reverse order of building, since the engine refers to the port and the port to the
    // chip. m_initialised is still false, so Initialize can be called again.
    m_engine.reset();
    m_port.reset();
    m_chip.Destroy();
    return false;
  }
  m_chip.SetWaveMemory(m_tables->waves.data(), m_tables->waves.size());
  m_engine->SetWaveData(0);
  m_engine->InstallVoiceTable(&m_tables->view);
  m_initialised = true;
  m_settings = DeviceSettings{};
  m_engine->EnginePowerOn();
  m_engine->SetPolyphonyRequest(m_settings.polyphony);
  m_chip.SetOutputSwitches(OutputLevelGain(m_settings.outputLevel), false);
  return true;
}

void ToneGeneratorDevice::SetSampleRate(int rate) {
  // Other rates are ignored without a report, and the chip keeps the rate it had.
  if (rate == 11025 || rate == 22050 || rate == 44100 || rate == 48000 || rate == 96000) {
    m_chip.SetSampleRate(rate);
  }
}

void ToneGeneratorDevice::PutShortMessage(uint32_t word) {
  m_meter.Start();
  m_engine->PutEngineShortMessage(word);
  m_meter.AddControl();
}

void ToneGeneratorDevice::PutSystemExclusive(const uint8_t* data, size_t count) {
  m_meter.Start();
  m_engine->PutEngineSysExBytes(data, count);
  m_meter.AddControl();
}

void ToneGeneratorDevice::Tick() {
  m_meter.Start();
  m_engine->EngineTick();
  m_meter.AddControl();
}

void ToneGeneratorDevice::Reset() { m_engine->EngineReset(); }

void ToneGeneratorDevice::Render(float* const* pair, bool replace) {
  m_meter.Start();
  if (replace) {
    m_chip.RenderBlockReplacing(pair[0], pair[1]);
  } else {
    m_chip.RenderBlock(pair[0], pair[1]);
  }
  m_meter.AddRender();
}

// Kind 1 reads only whether data is null, never its contents. Kind 0 copies five bytes, so data
// must point to at least that many.
bool ToneGeneratorDevice::SetState(int kind, const void* data) {
  if (kind == 1) {
    m_chip.SetOutputSwitches(OutputLevelGain(m_settings.outputLevel), data != nullptr);
    return true;
  }
  if (kind != 0 || data == nullptr) return false;
  DeviceSettings s;
  std::memcpy(&s, data, sizeof(s));
  // An out-of-range field falls back to its current value, so the comparisons below see no change.
  // With 64 in force, a polyphony of 200 becomes 64 and the other fields still apply.
  if (s.polyphony > 128) s.polyphony = m_settings.polyphony;
  if (s.reverbOn > 1) s.reverbOn = m_settings.reverbOn;
  if (s.chorusOn > 1) s.chorusOn = m_settings.chorusOn;
  if (s.variationOn > 1) s.variationOn = m_settings.variationOn;
  if (s.outputLevel > 127) s.outputLevel = m_settings.outputLevel;
  if (s.polyphony != m_settings.polyphony) m_engine->SetPolyphonyRequest(s.polyphony);
  if (s.reverbOn != m_settings.reverbOn) m_chip.EffectControl(26, s.reverbOn);
  if (s.chorusOn != m_settings.chorusOn) m_chip.EffectControl(27, s.chorusOn);
  if (s.variationOn != m_settings.variationOn) m_chip.EffectControl(28, s.variationOn);
  if (s.outputLevel != m_settings.outputLevel) {
    m_chip.SetOutputSwitches(OutputLevelGain(s.outputLevel), false);
  }
  m_settings = s;
  return true;
}

// The caller must supply enough room, as no size is passed: kinds 0 to 6 write 5, 4, 16, 8, 4, 36
// and 8 bytes.
bool ToneGeneratorDevice::GetState(int kind, void* out) {
  if (out == nullptr) return false;
  switch (kind) {
    case 0: std::memcpy(out, &m_settings, sizeof(m_settings)); return true;
    case 1: {
      const uint32_t compat = m_engine->SystemMode() == 0 ? 1 : 0;
      std::memcpy(out, &compat, sizeof(compat));
      return true;
    }
    case 2: m_engine->PartLevelMeters(static_cast<uint8_t*>(out)); return true;
    case 3: {
      float peaks[2];
      m_chip.ReadMeters(peaks[0], peaks[1]);
      std::memcpy(out, peaks, sizeof(peaks));
      return true;
    }
    case 4: {
      const uint32_t voices = static_cast<uint32_t>(m_chip.ActiveVoices());
      std::memcpy(out, &voices, sizeof(voices));
      return true;
    }
    case 5: {
      const ChipLoad load = m_chip.ProcessingCost();
      const int32_t words[9] = {load.voiceSum, load.control, load.fetch,     load.mix,   load.effects,
                                load.reverb,   load.chorus,  load.variation, load.output};
      std::memcpy(out, words, sizeof(words));
      return true;
    }
    case 6: {
      uint32_t words[2];
      m_meter.Read(words[0], words[1]);
      std::memcpy(out, words, sizeof(words));
      return true;
    }
    default: return false;
  }
}

}  // namespace synth
