#pragma once
// IEffectParameters: the numbered, float-valued parameters of an audio effect, for the
// effect editors and tests. Values are in the parameter's own unit and range.
#include "platform/com/Unknown.h"

/// One parameter's description.
struct EffectParamInfo {
  char name[64];       ///< NUL-terminated display name
  float minimum;
  float maximum;
  float defaultValue;
};

struct IEffectParameters : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{6A1F3C52-7D0B-4E5A-9B8C-2E4F61D0A7B3}");
  /// The number of parameters; E_POINTER for null. [any thread]
  virtual HRESULT GetParamCount(DWORD* count) = 0;
  /// The description of parameter `index`; E_INVALIDARG beyond the count. [any thread]
  virtual HRESULT GetParamInfo(DWORD index, EffectParamInfo* info) = 0;
  /// The current value; E_INVALIDARG beyond the count. [any thread]
  virtual HRESULT GetParam(DWORD index, float* value) = 0;
  /// Sets a value (clamped to the range); it takes effect at the next processed block.
  /// E_INVALIDARG beyond the count or for a value that is not a number. [any thread]
  virtual HRESULT SetParam(DWORD index, float value) = 0;

 protected:
  ~IEffectParameters() = default;
};

inline constexpr IID IID_IEffectParameters = IEffectParameters::kIid;
