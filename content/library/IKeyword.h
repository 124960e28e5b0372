#pragma once
// The package library's keyword interface and class: a lower-case text and the places (URL
// and title) it leads to. Null out pointers give E_FAIL. [any thread; one iteration at a time
// per object]

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct IKeyword : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{8454D869-EE47-4EAF-BAFA-D37F440DD28C}");

  /// The text as a new BSTR.
  virtual HRESULT GetKeyword(BSTR* keyword) = 0;
  /// Sets the text, lower-cased (null: empty).
  virtual HRESULT SetKeyword(BSTR keyword) = 0;
  /// The number of places (URLs, not packages).
  virtual HRESULT GetPackageCount(LONG* count) = 0;
  /// Starts an iteration over the places.
  virtual HRESULT ResetIterator() = 0;
  /// 1 while the iteration has a place left.
  virtual HRESULT MoreAvailable(LONG* more) = 0;
  /// The next place's URL and title texts; E_FAIL when the iteration is over.
  virtual HRESULT GetNextAssoc(BSTR* url, BSTR* title) = 0;
  /// The next place's numbers into the shared URL and title table; E_FAIL when the iteration
  /// is over or a number is -1.
  virtual HRESULT GetNextAssocIndices(LONG* url, LONG* title) = 0;
  /// Merges the other keyword's places; a URL present here keeps its title.
  virtual HRESULT Add(IKeyword* other) = 0;
  /// Adds one place (a URL with '#' also files the URL up to its last '#').
  virtual HRESULT AddPackage(BSTR url, BSTR title) = 0;
  /// Sets the place of the URL number to the title number.
  virtual HRESULT AddPackageIndices(LONG url, LONG title) = 0;
  /// The title of a URL (exact, then a URL containing it, then the same up to its last '#');
  /// E_FAIL when not found.
  virtual HRESULT FindURL(BSTR url, BSTR* title) = 0;
  /// 1 when the URL, or the URL up to its last '#', is a place of the keyword.
  virtual HRESULT HasUrl(BSTR url, LONG* found) = 0;
  /// Does nothing.
  virtual HRESULT Trace() = 0;

 protected:
  ~IKeyword() = default;
};

inline constexpr IID IID_IKeyword = IKeyword::kIid;

namespace library {
/// The class of keyword objects (made only inside the library).
inline constexpr CLSID kClsidKeyword = com::GuidLiteral("{A97A086E-1D61-4D34-9A7A-BB81B37D42C2}");
} // namespace library
