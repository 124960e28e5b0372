// A VST 2 instrument module for the host's tests, built in variants: its entry point name
// (TEST_ENTRY, none when undefined), the magic it answers (TEST_MAGIC), its category
// (TEST_CATEGORY) and its output count (TEST_OUTPUTS). Output i of every block holds
// TEST_OUTPUTS * 10 + i; the events of the last block and the parameter calls are logged.
// Each call of the entry point adds a line to the file that ZOLM_TEST_INSTRUMENT_LOADS names,
// so a test counts the loads of the module across its unloads. With TEST_CRASH the entry point
// aborts the process after counting its call, as a module that crashes while it loads, and with
// TEST_HANG it never returns, as a module that hangs. With
// TEST_STATE every output holds the instrument's level instead, which parameter 0 sets and
// which is its whole state, kept as a bank chunk of one float.
#include "platform/vst2/Vst2Types.h"
#include "plugins/synthhost/tests/TestInstrumentLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

using synthhost::test::TestInstrumentLog;

// The log comes first: the effect's object pointer is also the log's address.
struct Instrument {
  TestInstrumentLog log;
  vst2::AEffect effect{};
  float level = 0.25f;
};

intptr_t Dispatcher(vst2::AEffect* effect, int32_t opcode, int32_t, intptr_t value, void* ptr, float opt) {
  auto* self = static_cast<Instrument*>(effect->object);
  switch (opcode) {
    case vst2::effClose:
      delete self;
      return 0;
    case vst2::effSetSampleRate:
      self->log.sampleRate = opt;
      return 0;
    case vst2::effSetBlockSize:
      self->log.blockSize = static_cast<int32_t>(value);
      return 0;
    case vst2::effGetPlugCategory:
      return TEST_CATEGORY;
#ifdef TEST_STATE
    case vst2::effGetChunk:
      *static_cast<void**>(ptr) = &self->level;
      return sizeof(self->level);
    case vst2::effSetChunk:
      if (value == sizeof(self->level)) std::memcpy(&self->level, ptr, sizeof(self->level));
      return 0;
#endif
    case vst2::effEditGetRect:
    case vst2::effEditOpen:
    case vst2::effEditClose:
    case vst2::effEditIdle:
    case vst2::effEditTop: {
      TestInstrumentLog& log = self->log;
      if (opcode == vst2::effEditIdle && log.idleCalls++ > 0) return 0;
      if (log.editorCallCount < TestInstrumentLog::kMaxEditorCalls)
        log.editorCalls[log.editorCallCount++] = opcode;
      if (opcode == vst2::effEditOpen) log.editorParent = ptr;
      if (opcode == vst2::effEditGetRect) {
        static vst2::ERect rect{0, 0, 120, 300};
        *static_cast<vst2::ERect**>(ptr) = &rect;
        return 1;
      }
      return 0;
    }
    case vst2::effProcessEvents: {
      const auto* list = static_cast<const vst2::VstEvents*>(ptr);
      self->log.eventCount = 0;
      for (int i = 0; i < list->numEvents && i < TestInstrumentLog::kMaxEvents; ++i) {
        const vst2::VstEvent* e = list->Slots()[i];
        TestInstrumentLog::Event& out = self->log.events[self->log.eventCount++];
        std::memset(&out, 0, sizeof(out));
        out.type = e->type;
        out.deltaFrames = e->deltaFrames;
        if (e->type == vst2::kMidiType) {
          std::memcpy(out.bytes, reinterpret_cast<const vst2::VstMidiEvent*>(e)->midiData, 3);
          out.length = 3;
        } else {
          const auto* sysex = reinterpret_cast<const vst2::VstMidiSysexEvent*>(e);
          out.length = sysex->dumpBytes;
          std::memcpy(out.bytes, sysex->sysexDump, sysex->dumpBytes < 8 ? sysex->dumpBytes : 8);
        }
      }
      return 1;
    }
    default:
      return 0;
  }
}

void ProcessReplacing(vst2::AEffect* effect, float**, float** outputs, int32_t frames) {
  auto* self = static_cast<Instrument*>(effect->object);
  ++self->log.processCalls;
  for (int i = 0; i < effect->numOutputs; ++i) {
#ifdef TEST_STATE
    const float value = self->level;
#else
    const float value = static_cast<float>(TEST_OUTPUTS * 10 + i);
#endif
    for (int f = 0; f < frames; ++f) outputs[i][f] = value;
  }
}

void SetParameter(vst2::AEffect* effect, int32_t index, float value) {
  auto* self = static_cast<Instrument*>(effect->object);
  ++self->log.parameterCalls;
  self->log.lastParameter = index;
  self->log.lastValue = value;
#ifdef TEST_STATE
  if (index == 0) self->level = value;
#endif
}

void CountLoad() {
  const char* path = std::getenv("ZOLM_TEST_INSTRUMENT_LOADS");
  if (!path) return;
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fputs("load\n", file);
    std::fclose(file);
  }
}

[[maybe_unused]] vst2::AEffect* Create(vst2::HostCallback) {
  CountLoad();
#ifdef TEST_CRASH
  std::abort();
#endif
#ifdef TEST_HANG
  for (;;) ::pause();
#endif
  // A host never closes an effect without the magic, so that one is not allocated.
  static Instrument refused;
  auto* self = TEST_MAGIC == vst2::kEffectMagic ? new Instrument : &refused;
  vst2::AEffect& e = self->effect;
  e.magic = TEST_MAGIC;
  e.dispatcher = &Dispatcher;
  e.processReplacing = &ProcessReplacing;
  e.setParameter = &SetParameter;
  e.numParams = 8;
  e.numOutputs = TEST_OUTPUTS;
  e.numInputs = 2;
  e.flags = vst2::effflag::kCanReplacing | vst2::effflag::kIsSynth;
#ifdef TEST_STATE
  e.flags |= vst2::effflag::kProgramChunks;
#endif
  e.object = self;
  return &e;
}

} // namespace

// The entry point under its exported name (an assembler label: "main" cannot name it in C++).
#ifdef TEST_ENTRY
extern "C" __attribute__((visibility("default"))) vst2::AEffect* TestEntry(vst2::HostCallback host) __asm__(TEST_ENTRY);
vst2::AEffect* TestEntry(vst2::HostCallback host) { return Create(host); }
#endif
