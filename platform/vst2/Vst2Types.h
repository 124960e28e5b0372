#pragma once
// The VST 2 binary interface between an instrument module and its host, in the published
// x86-64 layout: the effect record, the event list and its MIDI and system-exclusive events,
// the time info, pin properties, the editor rectangle, the dispatcher and callback types and
// the opcodes both sides use. Written from the layout the interface fixes; sizes and offsets
// are checked below and by the layout test.

#include <cstddef>
#include <cstdint>

namespace vst2 {

struct AEffect;

/// The host's callback: (effect, opcode, index, value, pointer, option).
using HostCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                  void* ptr, float opt);
/// The plug-in's dispatcher, same shape.
using DispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index,
                                    intptr_t value, void* ptr, float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                   int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);
/// The module's entry point ("main" / "VSTPluginMain").
using PluginEntryProc = AEffect* (*)(HostCallback host);

/// 'VstP', the effect record's magic number.
inline constexpr int32_t kEffectMagic = ('V' << 24) | ('s' << 16) | ('t' << 8) | 'P';

/// The effect record that the module hands the host.
struct AEffect {
  int32_t magic;
  DispatcherProc dispatcher;
  ProcessProc process;  ///< accumulating process
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  int32_t numPrograms;
  int32_t numParams;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t flags;
  intptr_t reserved1;
  intptr_t reserved2;
  int32_t initialDelay;
  int32_t realQualities;
  int32_t offQualities;
  float ioRatio;
  void* object;  ///< the plug-in object
  void* user;    ///< free for the host
  int32_t uniqueID;
  int32_t version;
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing;
  char future[56];
};

/// Effect record flags.
namespace effflag {
inline constexpr int32_t kHasEditor = 1 << 0;
inline constexpr int32_t kCanReplacing = 1 << 4;
inline constexpr int32_t kProgramChunks = 1 << 5;
inline constexpr int32_t kIsSynth = 1 << 8;
}  // namespace effflag

/// Event kinds.
inline constexpr int32_t kMidiType = 1;
inline constexpr int32_t kSysExType = 6;

/// The common head of every event.
struct VstEvent {
  int32_t type;
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  char data[16];
};

/// A MIDI event (32 bytes).
struct VstMidiEvent {
  int32_t type;  ///< kMidiType
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  int32_t noteLength;
  int32_t noteOffset;
  char midiData[4];
  char detune;
  char noteOffVelocity;
  char reserved1;
  char reserved2;
};

/// A system-exclusive event (48 bytes).
struct VstMidiSysexEvent {
  int32_t type;  ///< kSysExType
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  int32_t dumpBytes;
  intptr_t resvd1;
  char* sysexDump;
  intptr_t resvd2;
};

/// The event list handed to processEvents; `events` continues past its two declared slots.
struct VstEvents {
  int32_t numEvents;
  intptr_t reserved;
  VstEvent* events[2];

  /// The slots, `numEvents` of them, as a plain pointer to the first: indexing the declared
  /// two-slot array past its end is undefined (and a bounds check stops it).
  VstEvent** Slots() { return events; }
  VstEvent* const* Slots() const { return events; }
};

/// The host's time information (audioMasterGetTime).
struct VstTimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  int32_t smpteOffset;
  int32_t smpteFrameRate;
  int32_t samplesToNextClock;
  int32_t flags;
};

/// Pin property flags.
inline constexpr int32_t kPinIsActive = 1 << 0;
inline constexpr int32_t kPinIsStereo = 1 << 1;

/// An input or output pin's description.
struct VstPinProperties {
  char label[64];
  int32_t flags;
  int32_t arrangementType;
  char shortLabel[8];
  char future[48];
};

/// The editor window's rectangle.
struct ERect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

/// Opcodes the host sends to the plug-in's dispatcher.
enum EffectOpcode : int32_t {
  effOpen = 0,
  effClose = 1,
  effSetProgram = 2,
  effGetProgram = 3,
  effSetProgramName = 4,
  effGetProgramName = 5,
  effSetSampleRate = 10,
  effSetBlockSize = 11,
  effMainsChanged = 12,
  effEditGetRect = 13,
  effEditOpen = 14,
  effEditClose = 15,
  effEditIdle = 19,
  effEditTop = 20,
  effGetChunk = 23,
  effSetChunk = 24,
  effProcessEvents = 25,
  effGetProgramNameIndexed = 29,
  effCopyProgram = 30,
  effGetInputProperties = 33,
  effGetOutputProperties = 34,
  effGetPlugCategory = 35,
  effSetBlockSizeAndSampleRate = 43,
  effGetEffectName = 45,
  effGetVendorString = 47,
  effGetProductString = 48,
  effGetVendorVersion = 49,
  effCanDo = 51,
};

/// Opcodes the plug-in sends to the host's callback.
enum HostOpcode : int32_t {
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterIdle = 3,
  audioMasterWantMidi = 6,
  audioMasterGetTime = 7,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterUpdateDisplay = 42,
};

/// Plug-in categories (effGetPlugCategory).
inline constexpr int32_t kPlugCategUnknown = 0;
inline constexpr int32_t kPlugCategEffect = 1;
inline constexpr int32_t kPlugCategSynth = 2;

/// Longest strings the interface allows (with their terminating zero).
inline constexpr int kMaxProgNameLen = 24;
inline constexpr int kMaxVendorStrLen = 64;
inline constexpr int kMaxProductStrLen = 64;
inline constexpr int kMaxEffectNameLen = 32;

static_assert(sizeof(void*) == 8, "the layout below is the x86-64 one");
static_assert(sizeof(AEffect) == 192 && offsetof(AEffect, dispatcher) == 8 &&
              offsetof(AEffect, numPrograms) == 40 && offsetof(AEffect, flags) == 56 &&
              offsetof(AEffect, object) == 96 && offsetof(AEffect, uniqueID) == 112 &&
              offsetof(AEffect, processReplacing) == 120 && offsetof(AEffect, future) == 136);
static_assert(sizeof(VstMidiEvent) == 32 && offsetof(VstMidiEvent, midiData) == 24);
static_assert(sizeof(VstMidiSysexEvent) == 48 && offsetof(VstMidiSysexEvent, sysexDump) == 32);
static_assert(sizeof(VstEvent) == 32);
static_assert(offsetof(VstEvents, events) == 16);
static_assert(sizeof(VstTimeInfo) == 88);
static_assert(sizeof(VstPinProperties) == 128 && offsetof(VstPinProperties, shortLabel) == 72);
static_assert(sizeof(ERect) == 8);

}  // namespace vst2
