#include "shared/markup/HtmlEscape.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlEscape, WritesMarkupCharactersAsReferences) {
  struct Case {
    const char* text;
    const char* html;
  };
  const Case cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"<b>Don't</b>", "&lt;b&gt;Don&#39;t&lt;/b&gt;"},
      {"a \"quoted\" & more", "a &quot;quoted&quot; &amp; more"},
      {"&amp;", "&amp;amp;"},  // a reference in the text is shown, not read
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // bytes above 0x7F pass unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(markup::EscapeHtml(c.text), c.html);
  }
}

} // namespace
