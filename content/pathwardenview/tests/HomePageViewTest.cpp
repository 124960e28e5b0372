// The home page's script in the browser engine: data blocks written by the page data block
// writer reach D with every value unchanged, the page functions build the sections from them,
// and a value cannot end the script element.
#include "content/pathwardenview/tests/ViewFixture.h"

#include "content/pathwarden/CChunkQueue.h"
#include "content/pathwarden/templates/ScriptDataBlock.h"
#include "content/resources/Resources.h"
#include "platform/com/WideText.h"

#include <gtest/gtest.h>

namespace pathwardenview {
namespace {

/// The built-in home page script.
QString HomeScript() {
  const auto resources = com::MakeObject<resources::Resources>();
  BSTR name = SysAllocString(L"home/home.js");
  BSTR text = nullptr;
  EXPECT_EQ(resources->GetTextResourceByName(name, FALSE, &text), S_OK);
  const QString script = QString::fromStdWString(std::wstring(text, SysStringLen(text)));
  SysFreeString(name);
  SysFreeString(text);
  return script;
}

/// The page bytes of one block.
QString BlockHtml(const std::u16string& name, const std::vector<std::u16string>& values) {
  pathwarden::CChunkQueue page;
  pathwarden::ScriptDataBlock block;
  block.Open(page, name);
  for (const std::u16string& value : values) block.AppendText(value);
  block.Close();
  page.Flush(true);
  std::string bytes(1 << 16, '\0');
  bytes.resize(page.Read(bytes.data(), bytes.size()));
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2));
}

class HomePageViewTest : public testing::ViewFixture {
 protected:
  HomePageViewTest() : ViewFixture({}) {}
};

TEST_F(HomePageViewTest, ValuesReachThePageUnchanged) {
  const std::u16string tricky = u"say \"hi\" it's C:\\dir\\ </script><script>window.broken=1</script>\r\nnext \u2028 end";
  const QString html =
      "<html><head><script>" + HomeScript() +
      "</script><script>var seen = []; var show = D; D = function (b) { seen.push(b); show(b); };</script></head><body>"
      "<ul id=\"announcements\"></ul>" +
      BlockHtml(u"announcements", {u"http://example.org/a", u"Title", tricky, u"javascript:steal()", u"Bad", u"x"}) +
      "<ul id=\"top_ten_songs\"></ul>" + BlockHtml(u"top_ten_songs", {}) +
      "<img id=\"offline_logo\" class=\"hidden\">" + BlockHtml(u"showZOLMlogo", {}) +
      "<p id=\"after\">after</p></body></html>";
  ASSERT_TRUE(LoadHtml(html, QUrl("x-nerblib://navigator/home/Test.html")));
  std::string units;
  for (const char16_t unit : tricky) units += (units.empty() ? "" : ",") + std::to_string(unit);
  EXPECT_EQ(Run("Array.prototype.map.call(seen[0][3], function (c, i) { return seen[0][3].charCodeAt(i); }).join()"),
            "\"" + units + "\"");
  EXPECT_EQ(Run("seen.map(function (b) { return b.length; }).join()"), "\"7,1,1\"");
  EXPECT_EQ(Run("typeof window.broken"), "\"undefined\"");
  EXPECT_EQ(Run("document.getElementById('after').textContent"), "\"after\"");
  // The section: a link per row; a link of another scheme keeps its text, not its target.
  EXPECT_EQ(Run("Array.prototype.map.call(document.querySelectorAll('#announcements a'),"
                " function (a) { return a.getAttribute('href') + '|' + a.textContent; }).join()"),
            "\"http://example.org/a|Title,null|Bad\"");
  EXPECT_EQ(Run("document.querySelector('#announcements .detail').textContent === seen[0][3]"), "true");
  EXPECT_EQ(Run("document.getElementById('top_ten_songs').textContent"), "\"The list of top songs is not available.\"");
  EXPECT_EQ(Run("document.getElementById('offline_logo').className"), "\"\"");
}

} // namespace
} // namespace pathwardenview
