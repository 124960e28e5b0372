#pragma once
// The audio interfaces that connected plug-ins may answer beside the player contract: the
// software instruments' render interface and the audio mixer's processing interface. The host
// queries them when it connects a plug-in and keeps them in the plug-in's entry.

#include "platform/com/Unknown.h"

/// The format record of ISynthRender::SetFormat: 13 words, word 1 the sample rate in Hz,
/// word 3 the block size in frames, the others 0.
struct SynthFormat {
  DWORD words[13];
};
static_assert(sizeof(SynthFormat) == 52);

/// A software instrument host's rendering, on the audio thread after the block's events.
struct ISynthRender : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{AE00B641-F3DA-11D5-92D4-00B0D0D2CEA4}");
  /// Stores the sample rate and block size for every instrument. E_POINTER without a record.
  /// [UI thread]
  virtual HRESULT SetFormat(const SynthFormat* format) = 0;
  /// Renders every active instrument into the engine's block record. [audio thread]
  virtual HRESULT Render(void* block) = 0;

 protected:
  ~ISynthRender() = default;
};

/// What IAudioMixerProcess::GetInfo answers: 1, the mixer's name (task memory, the caller
/// frees it), 3, the number of audio inputs.
struct AudioMixerInfo {
  DWORD kind;
  OLECHAR* name;
  DWORD format;
  DWORD inputCount;
};

/// The audio mixer plug-in's processing interface (slot order fixed).
struct IAudioMixerProcess : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{5C316360-3E3F-11D5-9162-00E0297591A6}");
  /// {0x1000000, -1, 0}.
  virtual HRESULT GetVersion(DWORD version[3]) = 0;
  virtual HRESULT GetInfo(AudioMixerInfo* info) = 0;
  /// Selector bits: 1 the value (record word 0, word 1 == 1), 2 on/off, 4 stereo link; bit 31
  /// also updates the mixer's view. E_POINTER without a record, E_INVALIDARG for a bad index.
  virtual HRESULT SetInputState(DWORD input, DWORD selector, const DWORD record[2]) = 0;
  /// Assignment value, 1 or 2, on flag, stereo-link flag.
  virtual HRESULT GetInputInfo(DWORD input, DWORD info[4]) = 0;
  /// A per-input setter the host does not call.
  virtual HRESULT SetInputValue(DWORD input, DWORD value) = 0;
  virtual HRESULT Activate() = 0;
  /// An eleven-word format record; words 5 and 7 are the input and output port counts.
  virtual HRESULT SetFormat(const DWORD format[11]) = 0;
  /// Mixes one engine block. [audio thread]
  virtual HRESULT Process(void* block) = 0;
  /// A start method the host does not call.
  virtual HRESULT Start() = 0;
  virtual HRESULT Stop() = 0;

 protected:
  ~IAudioMixerProcess() = default;
};
