#pragma once
// Text placed in generated HTML, as element text or a quoted attribute value: the characters
// that could end a tag, an attribute or a character reference are written as references, so
// a text such as "<b>Don't</b>" shows as those characters. [any thread]

#include <string>
#include <string_view>

namespace markup {

/// `text` with & < > " ' written as character references; other bytes pass unchanged.
std::string EscapeHtml(std::string_view text);

} // namespace markup
