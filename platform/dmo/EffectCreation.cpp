#include "platform/dmo/EffectCreation.h"

#include "platform/com/ComRuntime.h"
#include "platform/dmo/EffectFactory.h"

namespace dmo {

DWORD FactoryAnswer(DWORD first, DWORD second) {
  if (second != 0) return 0;
  return first == 0xFFFFFFFFu ? 1 : ~first;
}

HRESULT CreateEffect(REFCLSID clsid, bool viaFactory, com::ComPtr<IMediaObject>& effect,
                     bool* usedFactory) {
  effect = nullptr;
  if (usedFactory) *usedFactory = false;
  if (viaFactory) {
    com::ComPtr<IEffectFactory> factory;
    if (SUCCEEDED(com::CreateInstance(clsid, factory, CLSCTX_INPROC)) && factory) {
      if (usedFactory) *usedFactory = true;
      DWORD words[2] = {0, 0};
      HRESULT hr = factory->Negotiate(0, words);
      if (FAILED(hr)) return hr;
      DWORD answer = FactoryAnswer(words[0], words[1]);
      hr = factory->Negotiate(1, &answer);
      if (FAILED(hr)) return hr;
      return factory.As(effect);
    }
  }
  return com::CreateInstance(clsid, effect, CLSCTX_INPROC);
}

} // namespace dmo
