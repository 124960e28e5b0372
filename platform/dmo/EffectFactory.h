#pragma once
// IEffectFactory: the creation contract of an audio effect class. A host creates the class as
// IEffectFactory, reads two capability words, hands back one value, then asks the factory
// for the effect's IMediaObject.
#include "platform/com/Unknown.h"

struct IEffectFactory : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{23227D6F-CC88-42F7-A2D9-244D15636D1B}");
  /// Operation 0: writes the two capability words into words[0] and words[1]. Operation 1:
  /// takes the host's answer from words[0]. E_POINTER for null words, E_INVALIDARG for other
  /// operations. The words' meaning belongs to the effect; hosts only relay them. [UI thread]
  virtual HRESULT Negotiate(DWORD operation, DWORD* words) = 0;

 protected:
  ~IEffectFactory() = default;
};

inline constexpr IID IID_IEffectFactory = IEffectFactory::kIid;
