/*
 * Streams a call of the page function D straight into the page, so Open, the values and Close must
 * come in that order. Values are escaped on the way, the block name is not. The page is held by
 * plain pointer and must outlive the block.
 */
#include "content/pathwarden/templates/ScriptDataBlock.h"

#include "content/pathwarden/CChunkQueue.h"

#include <cassert>

namespace pathwarden {

namespace {

// The comment marks hide the script from browsers that do not know the element; "//" keeps the
// closing mark out of the JavaScript.
constexpr std::u16string_view kOpening = u"<script language=\"javascript\"><!--\r\nD([";
constexpr std::u16string_view kClosing = u"]);\r\n//--></script>\r\n";

void AppendUnicodeEscape(std::u16string& out, char16_t unit) {
  constexpr char16_t kHex[] = u"0123456789abcdef";
  out += u"\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
}

} // namespace

void ScriptDataBlock::Open(CChunkQueue& page, std::u16string_view name) {
  m_page = &page;
  Write(kOpening);
  Write(u"\"");
  Write(name);
  Write(u"\"");
}

void ScriptDataBlock::AppendText(std::u16string_view value) {
  // The name is already the first element, so each value brings its own leading comma and none is
  // left over at the end.
  Write(u", \"");
  Write(EscapeValue(value));
  Write(u"\"");
}

void ScriptDataBlock::Close() {
  Write(kClosing);
  m_page = nullptr;
}

std::u16string ScriptDataBlock::EscapeValue(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size() + 8);
  for (const char16_t unit : value) {
    switch (unit) {
      case u'\\': out += u"\\\\"; break;
      case u'"': out += u"\\\""; break;
      case u'\'': out += u"\\'"; break;
      case u'\r': out += u"\\r"; break;
      case u'\n': out += u"\\n"; break;
      // "<" would let a value close the script element ("</script>") or open a comment.
      case u'<':
      case u'\u2028':
      case u'\u2029': AppendUnicodeEscape(out, unit); break;
      default:
        if (unit < 0x20) {
          AppendUnicodeEscape(out, unit);
        } else {
          out.push_back(unit);
        }
    }
  }
  return out;
}

void ScriptDataBlock::Write(std::u16string_view text) {
  assert(m_page != nullptr);
  // Where assert is compiled out, text written outside Open and Close is dropped.
  if (m_page) m_page->Append(text.data(), text.size() * sizeof(char16_t));
}

} // namespace pathwarden
