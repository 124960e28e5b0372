#pragma once
// The resource library's interface and class identifier, for the components that use it.

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

/// The built-in pages, scripts, style sheets and pictures of the content side by name (names
/// are compared exactly, case-sensitively), a string by name and the library's module path.
/// Out flags are 1 or 0. [any thread]
struct IAssetshelf : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{D200D767-5B08-460F-9ECC-EAEE69D6C5F9}");

  /// Whether the name is in the table. S_OK; E_POINTER.
  virtual HRESULT ResourceExists(BSTR szFilename, LONG* pBool) = 0;
  /// Whether the name is a picture; E_FAIL (nothing written) for an unknown name.
  virtual HRESULT IsBinary(BSTR szFilename, LONG* pbIsBinary) = 0;
  /// Whether the name is a page; E_FAIL for an unknown name.
  virtual HRESULT IsHTML(BSTR szFilename, LONG* pbIsHTML) = 0;
  /// Whether the name is a script or style sheet; E_FAIL for an unknown name.
  virtual HRESULT IsText(BSTR szFilename, LONG* pbIsText) = 0;
  /// A copy of the resource's bytes in task memory (CoTaskMemFree) and its size. E_FAIL for an
  /// unknown name, a name without a resource or no memory.
  virtual HRESULT GetRawResourceByName(BSTR szFilename, BYTE** lpBuffer, ULONG* pTotalBytes) = 0;
  /// The resource as UTF-16 text up to its end or first NUL, the leading byte-order mark
  /// dropped unless `bRetainByteOrderMark`. *bstrHTML is freed first and set to null; E_FAIL
  /// for an unknown name, a name without a resource or an empty text.
  virtual HRESULT GetHTMLResourceByName(BSTR szFilename, LONG bRetainByteOrderMark, BSTR* bstrHTML) = 0;
  /// The same as GetHTMLResourceByName.
  virtual HRESULT GetTextResourceByName(BSTR szFilename, LONG bRetainByteOrderMark, BSTR* bstrText) = 0;
  /// The string-table string under the name's identifier (null when there is none: only "Yes"
  /// names a string). E_FAIL for an unknown name.
  virtual HRESULT GetStringResourceByName(BSTR strIn, BSTR* strOut) = 0;
  /// The full path of the library's module file.
  virtual HRESULT GetAssetshelfModulePath(BSTR* strOut) = 0;

protected:
  ~IAssetshelf() = default;
};

inline constexpr IID IID_IAssetshelf = IAssetshelf::kIid;

namespace resources {

/// Class of the resource library, ProgID "Assetshelf.Resources.1".
inline constexpr CLSID kClsidResources = com::GuidLiteral("{8B9F20B7-CAD9-4070-81A9-5B5B439DEF02}");

} // namespace resources
