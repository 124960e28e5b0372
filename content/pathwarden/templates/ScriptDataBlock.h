#pragma once
// Page data blocks: one small script element per page section that calls the page's own
// function D with an array of strings, the block name first and then the section's values
// row by row; the page script turns them into HTML. Values are JavaScript string literals in
// which backslashes, both quotes, control characters, the two line separators and "<" are
// escaped, so the page receives exactly the strings written and no value can end the script
// element. [the thread that delivers the page]

#include <string>
#include <string_view>

namespace pathwarden {

class CChunkQueue;

class ScriptDataBlock {
 public:
  /// Binds the writer to `page` and writes the opening and the quoted block `name` (a page
  /// function name, written as it is).
  void Open(CChunkQueue& page, std::u16string_view name);
  /// Writes one value.
  void AppendText(std::u16string_view value);
  /// Writes the closing. Called once for every opened block, early exits included.
  void Close();

  /// `value` as the body of a double-quoted JavaScript string literal. [any thread]
  static std::u16string EscapeValue(std::u16string_view value);

 private:
  void Write(std::u16string_view text);

  CChunkQueue* m_page = nullptr;
};

} // namespace pathwarden
