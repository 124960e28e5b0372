// Page data blocks, the package rows' author text, server dates and the banner fragment's
// cleaning.
#include "content/pathwarden/templates/ScriptDataBlock.h"

#include "content/library/PackageTexts.h"
#include "content/pathwarden/CChunkQueue.h"
#include "content/pathwarden/templates/BannerFragment.h"
#include "content/pathwarden/templates/PackageRows.h"
#include "content/pathwarden/templates/ServerAnswer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pathwarden {
namespace {

std::u16string Drain(CChunkQueue& queue) {
  queue.Flush(true);
  std::string bytes(1 << 16, '\0');
  bytes.resize(queue.Read(bytes.data(), bytes.size()));
  return std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
}

TEST(ScriptDataBlock, WritesOneScriptElementCallingD) {
  CChunkQueue page;
  ScriptDataBlock block;
  block.Open(page, u"announcements");
  block.AppendText(u"x-nerb://a");
  block.AppendText(u"Title");
  block.Close();
  block.Open(page, u"showZOLMlogo");
  block.Close();
  EXPECT_EQ(Drain(page),
            u"<script language=\"javascript\"><!--\r\nD([\"announcements\", \"x-nerb://a\", \"Title\"]);\r\n"
            u"//--></script>\r\n"
            u"<script language=\"javascript\"><!--\r\nD([\"showZOLMlogo\"]);\r\n//--></script>\r\n");
}

TEST(ScriptDataBlock, ValuesAreScriptStringLiteralsThatCannotEndTheElement) {
  struct Case {
    std::u16string value;
    std::u16string written;
  };
  const Case cases[] = {
      {u"plain text", u"plain text"},
      {u"say \"hi\"", u"say \\\"hi\\\""},
      {u"it's", u"it\\'s"},
      {u"C:\\path\\", u"C:\\\\path\\\\"},
      {u"</script><script>alert(1)</script>", u"\\u003c/script>\\u003cscript>alert(1)\\u003c/script>"},
      {u"<!--", u"\\u003c!--"},
      {u"line\r\nbreak", u"line\\r\\nbreak"},
      {u"tab\tbell\a", u"tab\\u0009bell\\u0007"},
      {u"sep\u2028par\u2029", u"sep\\u2028par\\u2029"},
      {u"caf\u00e9 \U0001F3B9", u"caf\u00e9 \U0001F3B9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value.begin(), c.value.end()));
    EXPECT_EQ(ScriptDataBlock::EscapeValue(c.value), c.written);
  }
}

TEST(JoinAuthorList, EmptyValuesShowNotAvailable) {
  VARIANT empty;
  VariantInit(&empty);
  EXPECT_EQ(JoinAuthorList(empty), u"N/A");

  VARIANT none = library::MakeStringArray({});
  EXPECT_EQ(JoinAuthorList(none), u"N/A");
  VariantClear(&none);

  VARIANT blank = library::MakeStringArray({u""});
  EXPECT_EQ(JoinAuthorList(blank), u"N/A");
  VariantClear(&blank);

  VARIANT two = library::MakeStringArray({u"Ann Lee", u"Bo Ray"});
  EXPECT_EQ(JoinAuthorList(two), u"Ann Lee,Bo Ray");
  VariantClear(&two);

  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 3;
  EXPECT_EQ(JoinAuthorList(number), u"");
}

TEST(ParseServerDate, MissingFieldsKeepTheirDefaults) {
  setenv("TZ", "UTC", 1);
  tzset();
  struct Case {
    std::u16string text;
    std::time_t time;
  };
  const Case cases[] = {
      {u"2024-03-05T10:20:30-05", 1709634030},
      {u"2024-03-05", 1709596800},  // the day alone counts from midnight
      {u"2024-03-05T10", 1709632800},
      {u"", 0},
      {u"soon", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ParseServerDate(c.text), c.time);
  }
  unsetenv("TZ");
  tzset();
}

TEST(CleanBannerFragment, RemovesWhatCouldRunInThePage) {
  struct Case {
    std::u16string fragment;
    std::u16string cleaned;
  };
  const Case cases[] = {
      {u"<a href=\"https://example.org/x\"><img src=\"x-nerblib://navigator/b.gif\"></a>",
       u"<a href=\"https://example.org/x\"><img src=\"x-nerblib://navigator/b.gif\"></a>"},
      {u"<p>Sale<script>steal()</script></p>", u"<p>Sale</p>"},
      {u"<img src=\"b.gif\" onerror=\"steal()\" OnLoad=\"x()\">", u"<img src=\"b.gif\">"},
      {u"<a href=\"javascript:steal()\">x</a>", u"<a>x</a>"},
      {u"<a href=\" java\tscript:steal()\">x</a>", u"<a>x</a>"},
      {u"<a href=\"JAVASCRIPT:steal()\">x</a>", u"<a>x</a>"},
      {u"<a href=\"x-nerb://package.{G}/p.xml\">x</a>", u"<a href=\"x-nerb://package.%7BG%7D/p.xml\">x</a>"},
      {u"<form action=\"data:text/html,x\"><input></form>", u"<form><input></form>"},
      {u"<iframe srcdoc=\"&lt;script&gt;x()&lt;/script&gt;\"></iframe>", u"<iframe></iframe>"},
      {u"<a href=\"page.html?a=b:c\">x</a>", u"<a href=\"page.html?a=b:c\">x</a>"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fragment.begin(), c.fragment.end()));
    EXPECT_EQ(CleanBannerFragment(c.fragment), c.cleaned);
  }
}

} // namespace
} // namespace pathwarden
