#pragma once
// The interfaces the host object offers beside the player contract and the render interface:
// the property-page list of an object and the page's way to its document.

#include "platform/com/Unknown.h"

/// A counted array of class identifiers in task memory (the caller frees pElems).
struct CAUUID {
  ULONG cElems;
  GUID* pElems;
};

/// An object's property pages.
struct ISpecifyPropertyPages : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B196B28B-BAB4-101A-B69C-00AA00341D07}");
  virtual HRESULT GetPages(CAUUID* pages) = 0;

 protected:
  ~ISpecifyPropertyPages() = default;
};

namespace synthhost {
class CMyDoc;
}

/// The host object's own page reaches the object behind the interfaces (same module only).
struct ISynthDocAccess : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{E037671D-CC0C-448C-B34A-11B063AAA0D0}");
  virtual HRESULT GetDocument(synthhost::CMyDoc** document) = 0;

 protected:
  ~ISynthDocAccess() = default;
};
