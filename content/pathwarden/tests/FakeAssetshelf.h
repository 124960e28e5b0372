/*
 * Keeps pages in a map from UTF-8 name to UTF-8 text and answers the resource interface from it,
 * converting names on the way in and text on the way out. A test adds its pages, then hands the
 * object to the protocol module in place of the real library. Queries about an unknown name fail,
 * apart from the existence check.
 */
#pragma once
// A resource library holding the pages a test gives it, all of them HTML, under a fixed
// module path.

#include "content/resources/IAssetshelf.h"
#include "platform/com/ComObject.h"
#include "platform/com/WideText.h"

#include <map>
#include <string>

namespace pathwarden::testing {

inline constexpr char kFakeAssetshelfPath[] = "/opt/zolm/libassetshelf.so";

class FakeAssetshelf final : public com::ComObject<IAssetshelf> {
 public:
  /// Adds a page `name` whose text is `html` (UTF-8; served as UTF-16).
  void AddPage(const std::string& name, const std::string& html) { m_pages[name] = html; }

  // An unknown name is a successful answer of 0 here, whereas the type queries below return E_FAIL
  // for it.
  HRESULT ResourceExists(BSTR name, LONG* exists) override {
    *exists = m_pages.count(Text(name)) ? 1 : 0;
    return S_OK;
  }
  HRESULT IsBinary(BSTR name, LONG* binary) override { return Answer(name, binary, 0); }
  HRESULT IsHTML(BSTR name, LONG* html) override { return Answer(name, html, 1); }
  HRESULT IsText(BSTR name, LONG* text) override { return Answer(name, text, 0); }
  HRESULT GetRawResourceByName(BSTR, BYTE**, ULONG*) override { return E_FAIL; }
  // The text goes out with a leading U+FEFF, which tests must expect at the start of the expanded
  // page. On failure `html` is left untouched.
  HRESULT GetHTMLResourceByName(BSTR name, LONG, BSTR* html) override {
    const auto found = m_pages.find(Text(name));
    if (found == m_pages.end()) return E_FAIL;
    *html = SysAllocString((L"\xFEFF" + com::FromUtf8(found->second)).c_str());
    return S_OK;
  }
  HRESULT GetTextResourceByName(BSTR name, LONG keep, BSTR* text) override {
    return GetHTMLResourceByName(name, keep, text);
  }
  HRESULT GetStringResourceByName(BSTR, BSTR*) override { return E_FAIL; }
  HRESULT GetAssetshelfModulePath(BSTR* path) override {
    *path = SysAllocString(com::FromUtf8(kFakeAssetshelfPath).c_str());
    return S_OK;
  }

 private:
  // SysStringLen gives 0 for a null BSTR, so a null name is looked up as the empty string.
  static std::string Text(BSTR text) { return com::ToUtf8(std::wstring_view(text, SysStringLen(text))); }
  HRESULT Answer(BSTR name, LONG* out, LONG value) {
    if (!m_pages.count(Text(name))) return E_FAIL;
    *out = value;
    return S_OK;
  }
  std::map<std::string, std::string> m_pages;
};

} // namespace pathwarden::testing
