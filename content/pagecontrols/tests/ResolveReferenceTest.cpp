// The ordinary rules of URLs on content addresses, whose hosts keep their braces and case.
#include "content/pagecontrols/internal/ResolveReference.h"

#include <gtest/gtest.h>

namespace pagehost::internal {
namespace {

// Each case resolves against the same page, whose path, query and fragment show which parts of the
// base a reference keeps.
TEST(ResolveReference, ResolvesReferencesAgainstAContentPage) {
  const std::string page = "x-nerb://package.{C0FFEE00-1234-4321-ABCD-0123456789AB}/pages/a/page.html?x=1#top";
  const std::string host = "x-nerb://package.{C0FFEE00-1234-4321-ABCD-0123456789AB}";
  struct Case {
    const char* reference;
    std::string expected;
  };
  // The folder of the base is /pages/a/. "../pics/red.png" climbs to /pages/, while four ".."
  // climb past the root and the surplus is dropped. A query replaces the base's query, a fragment
  // alone keeps it, and the empty reference keeps the query but loses "#top".
  const Case cases[] = {
      {"red.png", host + "/pages/a/red.png"},
      {"../pics/red.png", host + "/pages/pics/red.png"},
      {"../../../../pics/red.png", host + "/pics/red.png"},
      {"./b/./c/../d.png", host + "/pages/a/b/d.png"},
      {"/root.png", host + "/root.png"},
      {"?y=2", host + "/pages/a/page.html?y=2"},
      {"#end", host + "/pages/a/page.html?x=1#end"},
      {"", host + "/pages/a/page.html?x=1"},
      {"//other.host/p.png", "x-nerb://other.host/p.png"},
      {"http://example.com/a/../b.png", "http://example.com/b.png"},
      {"x-nerblib://navigator/Page.html", "x-nerblib://navigator/Page.html"},
      {"pics/", host + "/pages/a/pics/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(ResolveReference(page, c.reference), c.expected);
  }
}

TEST(ResolveReference, NeedsABaseWithAScheme) {
  // Without a scheme there is nothing to resolve against, and the answer is the empty string.
  EXPECT_EQ(ResolveReference("pages/page.html", "red.png"), "");
  // A base with a host but no path counts as standing at the root, so the slash is added.
  EXPECT_EQ(ResolveReference("x-nerb://package", "red.png"), "x-nerb://package/red.png");
}

} // namespace
} // namespace pagehost::internal
