#pragma once
// Which property pages edit an audio effect: the pages it names itself, else, for an effect
// with numbered parameters (IEffectParameters) and no page of its own, the generic parameter
// page that the page host serves. The effect dialog and the mixer's insert editor both list
// an effect's pages through it. [UI thread]
#include "platform/com/PropertyPage.h"
#include "platform/dmo/EffectParameters.h"

/// The generic page that shows an effect's parameters as sliders.
inline constexpr CLSID CLSID_EffectParametersPage = com::GuidLiteral("{E01F639C-13C9-4940-910D-5B9C7FB55D41}");

/// Fills `pages` (task memory the caller frees) with `own`'s pages when the effect names any,
/// else with the parameter page when it has `parameters`. E_POINTER without `pages`;
/// E_NOINTERFACE, with no pages, when the effect has neither; `own`'s failure otherwise.
inline HRESULT ListEffectPages(ISpecifyPropertyPages* own, IEffectParameters* parameters, CAUUID* pages) {
  if (!pages) return E_POINTER;
  pages->cElems = 0;
  pages->pElems = nullptr;
  if (own) {
    const HRESULT hr = own->GetPages(pages);
    if (FAILED(hr) || pages->cElems > 0 || !parameters) return hr;
    CoTaskMemFree(pages->pElems);
    pages->pElems = nullptr;
  }
  if (parameters) return ListOnePage(pages, CLSID_EffectParametersPage);
  return E_NOINTERFACE;
}
