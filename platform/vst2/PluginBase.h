#pragma once
// The plug-in side's base class: owns the effect record, routes the host's dispatcher calls,
// process calls and parameter calls to virtual operations and offers the setters an
// instrument calls while it sets itself up. Opcodes without an operation here answer 0.
//
// Thread: dispatcher calls arrive on the host's user-interface thread, process calls on its
// audio thread; the base itself keeps no state that both touch.

#include "platform/vst2/Vst2Types.h"

namespace vst2 {

class PluginBase {
 public:
  PluginBase(HostCallback host, int32_t numPrograms, int32_t numParams);
  virtual ~PluginBase() = default;
  PluginBase(const PluginBase&) = delete;
  PluginBase& operator=(const PluginBase&) = delete;

  /// The effect record handed to the host.
  AEffect* GetAeffect() { return &m_effect; }
  /// The object behind an effect record made by this class (null for a foreign record).
  static PluginBase* FromEffect(AEffect* effect);

  // Operations the host reaches through the dispatcher; the defaults answer as an effect
  // without programs, chunks or editor would.
  virtual void open() {}
  virtual void close() {}
  virtual void setProgram(int32_t program) { m_curProgram = program; }
  virtual int32_t getProgram() { return m_curProgram; }
  virtual void setProgramName(const char* name) {}
  virtual void getProgramName(char* name) { name[0] = 0; }
  virtual void setSampleRate(float rate) { m_sampleRate = rate; }
  virtual void setBlockSize(int32_t size) { m_blockSize = size; }
  virtual void suspend() {}
  virtual void resume() {}
  virtual int32_t getChunk(void** data, bool isPreset) { return 0; }
  virtual int32_t setChunk(void* data, int32_t size, bool isPreset) { return 0; }
  virtual int32_t processEvents(VstEvents* events) { return 0; }
  virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text) {
    return false;
  }
  virtual bool copyProgram(int32_t destination) { return false; }
  virtual bool getInputProperties(int32_t index, VstPinProperties* properties) { return false; }
  virtual bool getOutputProperties(int32_t index, VstPinProperties* properties) {
    return false;
  }
  virtual int32_t getPlugCategory();
  virtual bool setBlockSizeAndSampleRate(int32_t size, float rate);
  virtual bool getEffectName(char* name) { return false; }
  virtual bool getVendorString(char* text) { return false; }
  virtual bool getProductString(char* text) { return false; }
  virtual int32_t getVendorVersion() { return 0; }
  virtual int32_t canDo(const char* text) { return 0; }
  virtual bool getEditorRect(ERect** rect) { return false; }
  virtual bool openEditor(void* window) { return false; }
  virtual void closeEditor() {}
  virtual void idleEditor() {}

  // Audio: accumulating and replacing forms.
  virtual void process(float** inputs, float** outputs, int32_t frames) {}
  virtual void processReplacing(float** inputs, float** outputs, int32_t frames) {}
  virtual void setParameter(int32_t index, float value) {}
  virtual float getParameter(int32_t index) { return 0.0f; }

  /// Answers one dispatcher call; effClose deletes the object after close().
  intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

 protected:
  void setNumInputs(int32_t n) { m_effect.numInputs = n; }
  void setNumOutputs(int32_t n) { m_effect.numOutputs = n; }
  void setUniqueID(int32_t id) { m_effect.uniqueID = id; }
  void canProcessReplacing(bool on) { SetFlag(effflag::kCanReplacing, on); }
  void programsAreChunks(bool on) { SetFlag(effflag::kProgramChunks, on); }
  void isSynth(bool on) { SetFlag(effflag::kIsSynth, on); }
  /// Asks the host for MIDI events (audioMasterWantMidi).
  void wantEvents(int32_t filter = 1);
  /// The host's interface version (audioMasterVersion); 0 without a host.
  intptr_t hostVersion();
  /// The host callback (may be null).
  HostCallback host() const { return m_host; }

  float m_sampleRate = 44100.0f;
  int32_t m_blockSize = 1024;
  int32_t m_curProgram = 0;

 private:
  void SetFlag(int32_t flag, bool on);

  AEffect m_effect{};
  HostCallback m_host;
};

/// Copies `text` into `out` (`capacity` bytes with the terminator), cut to fit.
void CopyString(char* out, const char* text, int capacity);

}  // namespace vst2
