#pragma once
// The package library's list of strings with one read cursor, for GUIDs, keywords, artists
// and group names passed across its interfaces. Null out pointers give E_FAIL.
// [any thread; no lock]

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct IStringList : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{80F69BD5-D502-437A-8B5D-A06F0C43C8FA}");

  /// Puts the cursor on the first string.
  virtual HRESULT Reset() = 0;
  /// 1 while the cursor is on a string, 0 at the end.
  virtual HRESULT MoreAvailable(LONG* moreAvailable) = 0;
  /// A copy of the string under the cursor (embedded null characters included); E_FAIL at
  /// the end.
  virtual HRESULT CurrentItem(BSTR* item) = 0;
  /// Advances the cursor; E_FAIL at the end.
  virtual HRESULT Next() = 0;
  /// 1 when the list holds no string.
  virtual HRESULT IsEmpty(LONG* empty) = 0;
  /// Appends the string up to its first null character (null: an empty entry) and puts the
  /// cursor on the first string.
  virtual HRESULT Add(BSTR item) = 0;
  /// Appends each word of the text (SplitIntoWords) and puts the cursor on the first string.
  virtual HRESULT AddSentence(BSTR sentence) = 0;

 protected:
  ~IStringList() = default;
};

inline constexpr IID IID_IStringList = IStringList::kIid;

namespace library {
/// The class of string lists (made only inside the library, not registered for creation).
inline constexpr CLSID kClsidStringList = com::GuidLiteral("{19959C26-46B1-4AF0-95ED-1C78F5E8AC5C}");
} // namespace library
