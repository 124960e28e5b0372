#pragma once
// Creating an audio effect by class id, through its IEffectFactory when the host asks for that.
#include "platform/com/ComPtr.h"
#include "platform/dmo/MediaObject.h"

namespace dmo {

/// The value a host hands back to an effect factory for its two capability words: 0 when the
/// second is non-zero, 1 when the first is all ones, else the complement of the first.
DWORD FactoryAnswer(DWORD first, DWORD second);

/// Creates the effect of `clsid` in process. With `viaFactory` the class is first created as
/// IEffectFactory; when that works the factory's capability words are read, the answer handed
/// back and IMediaObject queried from the factory: a failure of these calls is the result, and
/// *usedFactory (may be null) becomes true. When the factory cannot be created, or without
/// `viaFactory`, the class is created directly as IMediaObject. [UI thread]
HRESULT CreateEffect(REFCLSID clsid, bool viaFactory, com::ComPtr<IMediaObject>& effect,
                     bool* usedFactory = nullptr);

} // namespace dmo
