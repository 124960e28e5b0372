/*
 * Drives one instrument through its effect's dispatcher, with the state kept in the entry's
 * VstState. Loading must succeed first; then, for each block, DeliverVstEvents hands over the
 * events and RenderVstInstrument has the instrument turn them into sound. Calls in the other
 * direction arrive at VstHostCallback, which finds the entry through the effect's user field.
 * Tables are sized when loading or changing format, so the per-block functions only refill them.
 */
#include "plugins/synthhost/VstHosting.h"

#include "platform/vst2/PluginBase.h"
#include "player/TaskMemory.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/MidiRecords.h"

#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <new>

namespace synthhost {

namespace {

constexpr BYTE kParamRecordHeader[4] = {0x7F, 0x43, 0x00, 0x05};
constexpr int kHostVersion = 2;

intptr_t Dispatch(vst2::AEffect* effect, std::int32_t opcode, std::int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float opt = 0.0f) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

/// Sizes the tables that depend on the effect's counts and the block size.
void AllocateTables(VstState& vst, DWORD blockSize) {
  // A negative count becomes 0; cast straight to size_t it would ask for an enormous table.
  const auto outputs = static_cast<std::size_t>(vst.effect->numOutputs > 0 ? vst.effect->numOutputs : 0);
  const auto inputs = static_cast<std::size_t>(vst.effect->numInputs > 0 ? vst.effect->numInputs : 0);
  const auto params = static_cast<std::size_t>(vst.effect->numParams > 0 ? vst.effect->numParams : 0);
  vst.scratch.assign(blockSize, 0.0f);
  vst.silence.assign(blockSize, 0.0f);
  vst.outputs.assign(outputs, nullptr);
  // Every input takes the address of the silence buffer, so this must follow the assign above,
  // which may move that buffer.
  vst.inputs.assign(inputs, vst.silence.data());
  std::lock_guard<std::mutex> hold(vst.parameterLock);
  vst.parameterCache.assign(params, 0.0f);
}

// The clock is read in whole milliseconds and scaled, so the result moves in steps of 1,000,000:
// 1234 ms gives 1,234,000,000. The steady clock never runs backwards.
double NanosecondsNow() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<double>(ms.count()) * 1'000'000.0;
}

/// The module-wide record that instruments see before they belong to a list.
vst2::VstTimeInfo& UnattachedTimeInfo() {
  // Static because the callback returns its address to the instrument, which reads it after the
  // call has ended.
  static vst2::VstTimeInfo info = InitialVstTimeInfo();
  return info;
}

} // namespace

VstParamRecord MakeVstParamRecord(std::int32_t index, float value) {
  VstParamRecord record{};
  std::memcpy(record.header, kParamRecordHeader, sizeof(kParamRecordHeader));
  record.index = index;
  record.value = value;
  return record;
}

// The exact size is tested before the header, so memcmp never reads past a short event. The
// reserved bytes are not looked at.
bool IsVstParamRecord(const BYTE* data, DWORD size) {
  return data && size == sizeof(VstParamRecord) && std::memcmp(data, kParamRecordHeader, 4) == 0;
}

vst2::VstTimeInfo InitialVstTimeInfo() {
  vst2::VstTimeInfo info{};
  info.sampleRate = 44100.0;
  info.tempo = 120.0;
  info.timeSigNumerator = 4;
  info.timeSigDenominator = 4;
  info.smpteFrameRate = 2;
  info.flags = 256;  // nanoseconds valid
  return info;
}

bool LoadVstInstrument(CSynthTable& entry, bool registerPort) {
  VstState& vst = entry.Vst();
  if (vst.module) UnloadVstInstrument(entry);
  // RTLD_NOW makes a module with unresolved functions fail here instead of at a later call, and
  // RTLD_LOCAL keeps its symbols from serving modules loaded afterwards.
  void* module = dlopen(entry.Info().dllPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return false;
  auto main = reinterpret_cast<vst2::PluginEntryProc>(dlsym(module, "main"));
  if (!main) main = reinterpret_cast<vst2::PluginEntryProc>(dlsym(module, "VSTPluginMain"));
  vst2::AEffect* effect = main ? main(&VstHostCallback) : nullptr;
  // Nothing is stored in the entry until these checks pass, so UnloadVstInstrument never calls the
  // dispatcher of an effect that failed them. On this path the module is closed directly.
  if (!effect || !effect->dispatcher || effect->magic != vst2::kEffectMagic) {
    dlclose(module);
    return false;
  }
  vst.module = module;
  vst.effect = effect;
  // The category is tested as a bit: 3 & 2 is 2 and passes, while 1 & 2 is 0 and is refused.
  if ((Dispatch(effect, vst2::effGetPlugCategory) & vst2::kPlugCategSynth) == 0) {
    UnloadVstInstrument(entry);
    return false;
  }
  try {
    // The instrument learns its sample rate and block size before it is opened and switched on, so
    // it can set itself up for the right format.
    Dispatch(effect, vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(entry.SampleRate()));
    Dispatch(effect, vst2::effSetBlockSize, 0, static_cast<intptr_t>(entry.BlockSize()));
    Dispatch(effect, vst2::effOpen);
    Dispatch(effect, vst2::effMainsChanged, 0, 1);
    AllocateTables(vst, entry.BlockSize());
    vst.events = std::make_unique<VstEventBlock>();
  } catch (const std::bad_alloc&) {
    UnloadVstInstrument(entry);
    return false;
  }
  if (registerPort) entry.RegisterPort();
  // The callback reaches the entry through this raw pointer, so automation and the entry's own
  // time record work only from here on. The entry must not move while the instrument is loaded.
  effect->user = &entry;
  return true;
}

// Also serves as the cleanup of a load that failed halfway, and may be called with nothing loaded.
// The effect is closed before dlclose because its dispatcher is code inside the module.
void UnloadVstInstrument(CSynthTable& entry) {
  VstState& vst = entry.Vst();
  if (vst.module) {
    if (vst.effect) Dispatch(vst.effect, vst2::effClose);
    dlclose(vst.module);
  }
  // With both pointers null, a second unload skips the closing calls, and rendering returns at
  // once.
  vst.module = nullptr;
  vst.effect = nullptr;
  entry.UnregisterPort();
  vst.events.reset();
  vst.outputs = {};
  vst.inputs = {};
  vst.scratch = {};
  vst.silence = {};
  std::lock_guard<std::mutex> hold(vst.parameterLock);
  vst.parameterCache = {};
}

// Rendering passes BlockSize() as the frame count, so scratch and silence must be resized whenever
// it changes. The parameter cache restarts at zeros; the event block does not depend on the format
// and is kept.
HRESULT SetVstFormat(CSynthTable& entry) {
  VstState& vst = entry.Vst();
  if (!vst.effect || !vst.effect->dispatcher) return E_FAIL;
  Dispatch(vst.effect, vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(entry.SampleRate()));
  Dispatch(vst.effect, vst2::effSetBlockSize, 0, static_cast<intptr_t>(entry.BlockSize()));
  try {
    AllocateTables(vst, entry.BlockSize());
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT DeliverVstEvents(CSynthTable& entry, IMPEventList* list, const void* window) {
  VstState& vst = entry.Vst();
  // Cleared ahead of the checks, so a call that is turned down leaves no events of the previous
  // block behind.
  if (vst.events) vst.events->Clear();
  if (!vst.events || !vst.effect || !list || !(WindowFlags(window) & kWindowAudioBlock)) return E_FAIL;
  DWORD position = 0;
  DWORD cursor = 0;
  tagMPEVENT event{};
  // A failure on the first event counts as a block with nothing to deliver, and the instrument is
  // not called.
  if (FAILED(list->MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK))) return S_OK;
  while (position != 0) {
    if (event.dwPortID == entry.Info().portId) TranslateMPEventToVst(entry, event);
    // Freed for events of every port, not just this entry's. It must follow the translation, which
    // copies the bytes it needs into the arena or a local record.
    if (event.eStatus & MPEVENT_LONG_MASK) player::TaskFree(event.pData);
    if (FAILED(list->MPGetNext(&position, &event, &cursor, MPEVENT_ALL_MASK))) return E_FAIL;
  }
  // A VST 2 instrument may keep these event pointers until it processes the block, which is why
  // the events are cleared at the next delivery and not here.
  Dispatch(vst.effect, vst2::effProcessEvents, 0, 0, vst.events->Events());
  return S_OK;
}

void TranslateMPEventToVst(CSynthTable& entry, const tagMPEVENT& event) {
  VstState& vst = entry.Vst();
  // The event's time within the block: the low 32 bits of its time field.
  const auto delta = static_cast<std::int32_t>(static_cast<std::uint32_t>(event.rtTime));
  switch (event.eStatus) {
    case MPSYS_EX1:
      vst.events->AddSysex(delta, event.pData, event.pData ? event.dwSize : 0);
      return;
    case MPMETA:
      // A parameter record reaches the instrument only for a parameter it has.
      if (IsVstParamRecord(event.pData, event.dwSize)) {
        VstParamRecord record;
        // Copied out because pData is a plain byte pointer with no promise of alignment for the
        // 32-bit fields. The parameter is set at once, ahead of the block's MIDI events, which
        // wait for effProcessEvents.
        std::memcpy(&record, event.pData, sizeof(record));
        if (record.index >= 0 && record.index < vst.effect->numParams && vst.effect->setParameter)
          vst.effect->setParameter(vst.effect, record.index, record.value);
      }
      return;
    default: {
      MidiRecord records[kMaxMidiRecords];
      // One player event can give several MIDI messages; they share one delta and keep the order
      // of the records.
      const int count = ConvertEventToMidiRecords(event, records);
      for (int i = 0; i < count; ++i)
        vst.events->AddMidi(delta, records[i].status, records[i].data1, records[i].data2);
    }
  }
}

void RenderVstInstrument(CSynthTable& entry, const AudioBlockRecord& block, std::uint32_t& runningIndex) {
  VstState& vst = entry.Vst();
  if (!vst.effect) return;
  // Set before processing, since the instrument may ask for the time through the callback while it
  // renders.
  if (entry.TimeInfo()) entry.TimeInfo()->nanoSeconds = NanosecondsNow();
  for (std::size_t i = 0; i < vst.outputs.size(); ++i) {
    // Outputs take consecutive channels across instruments. With instruments of 2 and 4 outputs,
    // the first gets channels 0 and 1 and the second 2 to 5; if the block has 5 channels, the last
    // output goes to scratch.
    const std::size_t k = runningIndex + i;
    float* buffer = block.channels && k < block.channelCount ? block.channels[k].buffer : nullptr;
    // An instrument writes every output it has: one the block cannot take goes to scratch.
    vst.outputs[i] = buffer ? buffer : vst.scratch.data();
  }
  // Advances by all outputs, even those sent to scratch, so the next instrument's channels do not
  // depend on which buffers were present.
  runningIndex += static_cast<std::uint32_t>(vst.outputs.size());
  // The inputs are handed over as writable buffers, so anything an instrument wrote there in an
  // earlier block is wiped.
  if (!vst.silence.empty()) std::memset(vst.silence.data(), 0, vst.silence.size() * sizeof(float));
  float** inputs = vst.inputs.empty() ? nullptr : vst.inputs.data();
  float** outputs = vst.outputs.empty() ? nullptr : vst.outputs.data();
  const auto frames = static_cast<std::int32_t>(entry.BlockSize());
  // By the VST 2 interface, processReplacing overwrites the output buffers, while the older
  // process adds to what they already hold.
  if ((vst.effect->flags & vst2::effflag::kCanReplacing) && vst.effect->processReplacing)
    vst.effect->processReplacing(vst.effect, inputs, outputs, frames);
  else if (vst.effect->process)
    vst.effect->process(vst.effect, inputs, outputs, frames);
}

intptr_t VstHostCallback(vst2::AEffect* effect, std::int32_t opcode, std::int32_t index, intptr_t value,
                         void* ptr, float opt) {
  // The effect can be null here, because an instrument may call back from its entry point before
  // it has returned one.
  auto* entry = effect ? static_cast<CSynthTable*>(effect->user) : nullptr;
  switch (opcode) {
    case vst2::audioMasterAutomate:
      return entry ? entry->OnAutomate(index, opt) : 0;
    case vst2::audioMasterVersion:
      return kHostVersion;
    case vst2::audioMasterIdle:
    case vst2::audioMasterWantMidi:
    case vst2::audioMasterUpdateDisplay:
      return 1;
    case vst2::audioMasterGetTime:
      // An instrument still loading has no entry and gets the shared default record, so the answer
      // is never a null address.
      return reinterpret_cast<intptr_t>(entry && entry->TimeInfo() ? entry->TimeInfo() : &UnattachedTimeInfo());
    case vst2::audioMasterGetVendorString:
      if (!ptr) return 0;
      vst2::CopyString(static_cast<char*>(ptr), "Corvane", vst2::kMaxVendorStrLen);
      return 1;
    case vst2::audioMasterGetProductString:
      if (!ptr) return 0;
      vst2::CopyString(static_cast<char*>(ptr), "Corvane Ressa", vst2::kMaxProductStrLen);
      return 1;
    default:
      return 0;
  }
}

} // namespace synthhost
