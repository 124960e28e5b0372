/*
 * Connects the C function table that a VST2 host calls to the methods of a C++ plugin object. The
 * constructor fills the table in m_effect and stores the object's own address there. A call from
 * the host enters through one of the free functions, which finds the object with FromEffect and
 * passes the call on; opcodes go through Dispatch. Calls to the host take the other direction
 * through m_host, which may be null. The object lives until the host sends effClose.
 */
#include "platform/vst2/PluginBase.h"

#include <algorithm>
#include <cstring>

namespace vst2 {

namespace {

intptr_t DispatchProc(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt) {
  PluginBase* plugin = PluginBase::FromEffect(e);
  // An effect that FromEffect does not recognise gets 0, the same answer as an unknown opcode.
  return plugin != nullptr ? plugin->Dispatch(opcode, index, value, ptr, opt) : 0;
}

// In VST2 this entry adds to what the output buffers already hold, while the replacing one
// overwrites them.
void ProcessAdding(AEffect* e, float** inputs, float** outputs, int32_t frames) {
  if (PluginBase* plugin = PluginBase::FromEffect(e)) plugin->process(inputs, outputs, frames);
}

void ProcessReplacing(AEffect* e, float** inputs, float** outputs, int32_t frames) {
  if (PluginBase* plugin = PluginBase::FromEffect(e)) {
    plugin->processReplacing(inputs, outputs, frames);
  }
}

void SetParameterTrampoline(AEffect* e, int32_t index, float value) {
  if (PluginBase* plugin = PluginBase::FromEffect(e)) plugin->setParameter(index, value);
}

float GetParameterTrampoline(AEffect* e, int32_t index) {
  PluginBase* plugin = PluginBase::FromEffect(e);
  return plugin != nullptr ? plugin->getParameter(index) : 0.0f;
}

}  // namespace

PluginBase::PluginBase(HostCallback host, int32_t numPrograms, int32_t numParams)
    : m_host(host) {
  m_effect.magic = kEffectMagic;
  m_effect.dispatcher = DispatchProc;
  m_effect.process = ProcessAdding;
  m_effect.processReplacing = ProcessReplacing;
  m_effect.setParameter = SetParameterTrampoline;
  m_effect.getParameter = GetParameterTrampoline;
  m_effect.numPrograms = numPrograms;
  m_effect.numParams = numParams;
  m_effect.numInputs = 1;
  m_effect.numOutputs = 2;
  m_effect.ioRatio = 1.0f;
  // Stored as a PluginBase pointer, which is the type FromEffect casts back to. Storing a derived
  // pointer could give a wrong address under multiple inheritance.
  m_effect.object = this;
  m_effect.version = 1;
}

PluginBase* PluginBase::FromEffect(AEffect* effect) {
  // The object field is an untyped pointer, so it is used only when the magic number fits and the
  // dispatcher is the one set by this constructor. An effect built by other code has another
  // dispatcher and yields null.
  if (effect == nullptr || effect->magic != kEffectMagic ||
      effect->dispatcher != DispatchProc) {
    return nullptr;
  }
  return static_cast<PluginBase*>(effect->object);
}

int32_t PluginBase::getPlugCategory() {
  // The answer follows the flags at the time of the call, so the synth flag has to be set before
  // the host asks.
  return (m_effect.flags & effflag::kIsSynth) != 0 ? kPlugCategSynth : kPlugCategUnknown;
}

bool PluginBase::setBlockSizeAndSampleRate(int32_t size, float rate) {
  setBlockSize(size);
  setSampleRate(rate);
  return true;
}

void PluginBase::wantEvents(int32_t filter) {
  // The filter travels in the value argument. Without a host the request is dropped.
  if (m_host != nullptr) m_host(&m_effect, audioMasterWantMidi, 0, filter, nullptr, 0.0f);
}

intptr_t PluginBase::hostVersion() {
  return m_host != nullptr ? m_host(&m_effect, audioMasterVersion, 0, 0, nullptr, 0.0f) : 0;
}

void PluginBase::SetFlag(int32_t flag, bool on) {
  if (on) {
    m_effect.flags |= flag;
  } else {
    // Clears only the given bits: flags 5 with flag 4 switched off leaves 1.
    m_effect.flags &= ~flag;
  }
}

// Each opcode gives index, value, ptr and opt its own meaning, so the casts here must match what
// the host sends. Methods that return bool are turned into 1 or 0.
intptr_t PluginBase::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                              float opt) {
  switch (opcode) {
    case effOpen: open(); return 0;
    case effClose:
      close();
      // The object must have been created with new. The AEffect is a member and goes with it, so
      // neither the host nor this function may touch either afterwards; the result is a constant
      // for that reason.
      delete this;
      return 1;
    case effSetProgram: setProgram(static_cast<int32_t>(value)); return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName: setProgramName(static_cast<const char*>(ptr)); return 0;
    case effGetProgramName: getProgramName(static_cast<char*>(ptr)); return 0;
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(static_cast<int32_t>(value)); return 0;
    case effMainsChanged:
      if (value != 0) {
        resume();
      } else {
        suspend();
      }
      return 0;
    case effEditGetRect: return getEditorRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen: return openEditor(ptr) ? 1 : 0;
    case effEditClose: closeEditor(); return 0;
    case effEditIdle: idleEditor(); return 0;
    case effEditTop: return 0;
    // In VST2 a nonzero index means the current program alone and zero the whole bank. The result
    // is the chunk's size in bytes, and its address is written through ptr.
    case effGetChunk: return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk: return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    case effProcessEvents: return processEvents(static_cast<VstEvents*>(ptr));
    case effGetProgramNameIndexed:
      // The order is swapped on purpose: value carries the category and index the program.
      return getProgramNameIndexed(static_cast<int32_t>(value), index,
                                   static_cast<char*>(ptr)) ? 1 : 0;
    case effCopyProgram: return copyProgram(index) ? 1 : 0;
    case effGetInputProperties:
      return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
      return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory: return getPlugCategory();
    case effSetBlockSizeAndSampleRate:
      return setBlockSizeAndSampleRate(static_cast<int32_t>(value), opt) ? 1 : 0;
    case effGetEffectName: return getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString: return getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString: return getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion: return getVendorVersion();
    // The host's text is checked here, so canDo never gets a null pointer from this path.
    case effCanDo: return ptr != nullptr ? canDo(static_cast<const char*>(ptr)) : 0;
    default: return 0;
  }
}

// The capacity includes the closing zero. With capacity 4 the text "Reverb" gives n = min(6, 3) =
// 3, so out holds "Rev" and a zero. A capacity of zero or less writes nothing, not even the
// terminator. The text must not be null, and a cut can fall inside a multibyte character.
void CopyString(char* out, const char* text, int capacity) {
  if (capacity <= 0) return;
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(capacity - 1));
  std::memcpy(out, text, n);
  out[n] = 0;
}

}  // namespace vst2
