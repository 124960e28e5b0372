#pragma once
// The document of the page an HTML view shows, as IPathwarden::GetHtmlDocument hands it out:
// it runs page script and gives its result. [UI thread]

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct IHtmlDocument : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{5B0E2C71-8A4D-4C3E-9F1B-6D2A7E3C9B40}");

  /// Runs `script` in the page and waits (a bounded time) for its value, given as text (JSON
  /// for objects and arrays, empty for undefined). E_FAIL when the page has gone or did not
  /// answer in time.
  virtual HRESULT RunScript(BSTR script, BSTR* result) = 0;
  /// The address of the page.
  virtual HRESULT GetURL(BSTR* url) = 0;

 protected:
  ~IHtmlDocument() = default;
};

inline constexpr IID IID_IHtmlDocument = IHtmlDocument::kIid;
