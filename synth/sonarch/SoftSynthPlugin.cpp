/*
 * Turns the host's calls into device calls. processEvents only stores the event list; the next
 * Process applies a waiting chunk, uses up carried frames, then for each new block delivers the
 * events due, advances the tick clock and renders. Init must have succeeded before any of this,
 * since the other methods use the device unchecked. While `m_idle` is true the sample counters are
 * 0 and nothing is carried; Process ends that state and setSampleRate restores it.
 */
#include "synth/sonarch/SoftSynthPlugin.h"

#include <cstring>

namespace synth {

namespace {
constexpr int kBlock = 128;
// Sets a stored chunk apart from an empty word, even when all five settings are 0.
constexpr uint64_t kPendingBit = uint64_t{1} << 63;

// On a little-endian machine, settings bytes 64, 1, 1, 1, 101 give 0x8000006501010140. Unpack
// reads by shifts, so the pair relies on that byte order and on `polyphony` being the first of
// five adjacent bytes.
uint64_t Pack(const DeviceSettings& s) {
  uint64_t v = 0;
  std::memcpy(&v, &s, sizeof(s));
  return v | kPendingBit;
}
DeviceSettings Unpack(uint64_t v) {
  DeviceSettings s;
  uint8_t* bytes = &s.polyphony;
  for (int i = 0; i < 5; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
  return s;
}
}  // namespace

uint32_t WrapCount(int rate) {
  // Each count must be a multiple of 128, or the equality test in TickAfterBlock would never hit,
  // and must last a whole multiple of 10 ms, or the wrap would shift the ticks. 1411200 samples
  // are 11025 blocks and 32000 ms at 44100 Hz; 48000 samples are 375 blocks and 500 ms at 96000
  // Hz.
  if (rate == 11025 || rate == 22050 || rate == 44100) return 1411200;
  if (rate == 48000 || rate == 96000) return 48000;
  return 0;
}

SoftSynthPlugin::SoftSynthPlugin(vst2::HostCallback host) : PluginBase(host, 1, 0) {}

SoftSynthPlugin::~SoftSynthPlugin() = default;

bool SoftSynthPlugin::Init(const std::string& moduleFolder) {
  m_device = std::make_unique<ToneGeneratorDevice>();
  // On failure the scratch buffer is not yet allocated, so the object is fit only for deletion,
  // which is what CreateInstrument does.
  if (!m_device->Initialize(moduleFolder)) return false;
  m_scratch = std::make_unique<float[]>(2 * kBlock);
  setNumInputs(0);
  setNumOutputs(2);
  canProcessReplacing(true);
  programsAreChunks(true);
  isSynth(true);
  setUniqueID(kSonarchUniqueId);
  m_program = ProgramRecord{};
  m_device->GetState(0, &m_program.settings);
  m_rate = 44100;
  m_wrap = WrapCount(m_rate);
  m_pending = nullptr;
  m_samples = m_msDone = m_ticks = 0;
  m_carry = m_carryPos = 0;
  m_idle = true;
  return true;
}

void SoftSynthPlugin::setSampleRate(float rate) {
  // An unsupported rate leaves the old one in force. suspend() comes here with the current rate,
  // so after playing it resets the device and drops carried frames, and when already idle it does
  // nothing.
  const int whole = static_cast<int>(rate);
  const bool changed = whole != m_rate && WrapCount(whole) != 0;
  if (changed) {
    m_rate = whole;
    m_wrap = WrapCount(whole);
  }
  if (!changed && m_idle) return;
  if (!m_idle) {
    m_device->Reset();
    m_samples = m_msDone = 0;
    m_carry = m_carryPos = 0;
    m_idle = true;
  }
  m_device->SetSampleRate(m_rate);
}

int32_t SoftSynthPlugin::processEvents(vst2::VstEvents* events) {
  // Only the pointer is kept, so the list must stay valid until the next process call, which reads
  // it and clears the pointer.
  m_pending = events;
  return 1;
}

void SoftSynthPlugin::Deliver(const vst2::VstEvent* event) {
  if (event->type == vst2::kMidiType) {
    const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(event);
    uint32_t word = 0;
    // The uint8_t cast keeps a status byte such as 0x90 from being sign-extended over the bytes
    // above it.
    for (int i = 0; i < 4; ++i) word |= uint32_t{static_cast<uint8_t>(midi->midiData[i])} << (8 * i);
    m_device->PutShortMessage(word);
  } else if (event->type == vst2::kSysExType) {
    const auto* sysex = reinterpret_cast<const vst2::VstMidiSysexEvent*>(event);
    if (sysex->sysexDump != nullptr && sysex->dumpBytes > 0) {
      m_device->PutSystemExclusive(reinterpret_cast<const uint8_t*>(sysex->sysexDump),
                                   static_cast<size_t>(sysex->dumpBytes));
    }
  }
}

void SoftSynthPlugin::TickAfterBlock() {
  m_samples += kBlock;
  const uint32_t ms = static_cast<uint32_t>(uint64_t{m_samples} * 1000 / static_cast<uint32_t>(m_rate));
  // At 44100 Hz three blocks make 8 ms and four make 11 ms, so the first tick falls on the fourth
  // block. The loop catches up when a block spans more than one tick: at 11025 Hz a block lasts
  // 11.6 ms, so some blocks bring two.
  while (ms >= m_msDone + 10) {
    m_device->Tick();
    m_msDone += 10;
    ++m_ticks;
  }
  if (m_samples == m_wrap) m_samples = m_msDone = 0;
}

void SoftSynthPlugin::Move(float* out, const float* in, int n, bool replace) {
  if (replace) {
    std::memcpy(out, in, sizeof(float) * static_cast<size_t>(n));
  } else {
    for (int i = 0; i < n; ++i) out[i] += in[i];
  }
}

void SoftSynthPlugin::ApplyPendingChunk() {
  // Taking the word and clearing it in one step applies a chunk once; of several set between two
  // process calls, the last one wins.
  const uint64_t chunk = m_pendingChunk.exchange(0, std::memory_order_acquire);
  if ((chunk & kPendingBit) == 0) return;
  const DeviceSettings s = Unpack(chunk);
  m_device->SetState(0, &s);
}

// `p` is the current block's start within this call and `n` the frames still owed. With no carry,
// a 200-frame call renders 128 frames straight to the host, then a block into scratch, hands out
// 72 and carries 56. The next 200-frame call starts with those 56, so its first new block begins
// at `p` = 56.
void SoftSynthPlugin::Process(float** outputs, int32_t frames, bool replace) {
  ApplyPendingChunk();
  m_idle = false;
  const int count = m_pending != nullptr ? m_pending->numEvents : 0;
  int next = 0;
  float* left = outputs[0];
  float* right = outputs[1];
  float* scratchL = m_scratch.get();
  float* scratchR = m_scratch.get() + kBlock;
  int n = frames < 0 ? 0 : frames;
  int p = 0;
  bool render = true;
  if (m_carry != 0 && n <= m_carry) {
    Move(left, scratchL + m_carryPos, n, replace);
    Move(right, scratchR + m_carryPos, n, replace);
    m_carryPos += n;
    m_carry -= n;
    render = false;
  } else if (m_carry != 0) {
    Move(left, scratchL + m_carryPos, m_carry, replace);
    Move(right, scratchR + m_carryPos, m_carry, replace);
    left += m_carry;
    right += m_carry;
    p = m_carry;
    n -= m_carry;
    m_carry = 0;
  }
  while (render) {
    while (next < count) {
      const vst2::VstEvent* e = m_pending->Slots()[next];
      // An event at frame 128 still goes into the block starting at 0; one at 129 waits. Stopping
      // at the first later event relies on the list being in time order.
      if (e->deltaFrames > p + kBlock) break;
      Deliver(e);
      ++next;
    }
    // Runs before Render, so a tick due within this block already affects its sound.
    TickAfterBlock();
    if (n > kBlock) {
      float* pair[2] = {left, right};
      m_device->Render(pair, replace);
      left += kBlock;
      right += kBlock;
      n -= kBlock;
      p += kBlock;
    } else if (n == kBlock) {
      float* pair[2] = {left, right};
      m_device->Render(pair, replace);
      break;
    } else {
      float* pair[2] = {scratchL, scratchR};
      // Scratch still holds old frames, so the device must overwrite it; the host's choice of
      // adding or replacing is applied by Move.
      m_device->Render(pair, true);
      Move(left, scratchL, n, replace);
      Move(right, scratchR, n, replace);
      m_carryPos = n;
      m_carry = kBlock - n;
      break;
    }
  }
  // Events left over, as when the carry covers the whole call, are delivered now because the list
  // is dropped next.
  for (; next < count; ++next) Deliver(m_pending->Slots()[next]);
  m_pending = nullptr;
}

void SoftSynthPlugin::process(float**, float** outputs, int32_t frames) { Process(outputs, frames, false); }

void SoftSynthPlugin::processReplacing(float**, float** outputs, int32_t frames) {
  Process(outputs, frames, true);
}

void SoftSynthPlugin::setProgramName(const char* name) {
  std::memset(m_program.name, 0, sizeof(m_program.name));
  std::memcpy(m_program.name, name, strnlen(name, sizeof(m_program.name)));
  m_program.terminator = 0;
}

void SoftSynthPlugin::getProgramName(char* name) {
  std::memcpy(name, m_program.name, sizeof(m_program.name));
  // A 24-character name fills the field, so the caller's buffer needs 25 bytes.
  name[sizeof(m_program.name)] = 0;
}

bool SoftSynthPlugin::getProgramNameIndexed(int32_t, int32_t index, char* text) {
  if (index != 0) return false;
  getProgramName(text);
  return true;
}

int32_t SoftSynthPlugin::getChunk(void** data, bool isPreset) {
  const uint64_t pending = m_pendingChunk.load(std::memory_order_acquire);
  // A chunk not yet applied takes precedence, so a host reading back right after setChunk gets
  // what it set. The returned pointer refers to `m_program`, which the plug-in owns and later
  // chunk calls overwrite.
  if ((pending & kPendingBit) != 0) {
    m_program.settings = Unpack(pending);
  } else {
    m_device->GetState(0, &m_program.settings);
  }
  if (isPreset) {
    *data = &m_program.settings;
    return 5;
  }
  *data = &m_program;
  return 33;
}

int32_t SoftSynthPlugin::setChunk(void* data, int32_t size, bool isPreset) {
  if (data == nullptr || size != (isPreset ? 5 : 33)) return 0;
  if (isPreset) {
    std::memcpy(&m_program.settings, data, 5);
  } else {
    std::memcpy(&m_program, data, 33);
    // Forced to 0 whatever the host's data holds, so the name field is always followed by an end
    // mark.
    m_program.terminator = 0;
  }
  m_pendingChunk.store(Pack(m_program.settings), std::memory_order_release);
  return 1;
}

bool SoftSynthPlugin::getOutputProperties(int32_t index, vst2::VstPinProperties* properties) {
  if (index != 0 && index != 1) return false;
  std::memset(properties, 0, sizeof(*properties));
  properties->flags = vst2::kPinIsActive | vst2::kPinIsStereo;
  return true;
}

bool SoftSynthPlugin::getEffectName(char* name) {
  name[0] = 0;
  return true;
}
bool SoftSynthPlugin::getVendorString(char* text) {
  text[0] = 0;
  return true;
}
bool SoftSynthPlugin::getProductString(char* text) {
  text[0] = 0;
  return true;
}

int32_t SoftSynthPlugin::canDo(const char* text) {
  // In VST 2, 1 means yes and -1 a definite no, while 0 would mean "don't know".
  return std::strcmp(text, "receiveVstEvents") == 0 || std::strcmp(text, "receiveVstMidiEvent") == 0 ? 1 : -1;
}

}  // namespace synth
