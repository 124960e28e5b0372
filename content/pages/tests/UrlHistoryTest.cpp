// The visited pages and the titles they have in the history list.
#include "content/pages/UrlHistory.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

// Positions count from 1, while Items() is indexed from 0; a position outside the list gives an
// empty address. Addresses are compared without regard to case.
TEST(UrlHistory, PagesAreAddedOnceAndAJumpBackDropsTheNewerOnesWhenTheNextPageComes) {
  CUrlHistory history;
  history.AddUrl("x-nerb://a/1.html", "A");
  history.AddUrl("X-NERB://A/1.HTML", "A again");
  history.AddUrl("x-nerb://a/2.html", "B");
  history.AddUrl("x-nerb://a/3.html", "C");
  ASSERT_EQ(history.Items().size(), 3u) << "the same page twice is one entry";
  EXPECT_TRUE(history.IsCurrent(3)) << "the newest is marked";
  EXPECT_EQ(history.GoTo(0), "");
  EXPECT_EQ(history.GoTo(4), "");
  EXPECT_EQ(history.GoTo(-1), "") << "a dismissed list";
  EXPECT_EQ(history.GoTo(1), "x-nerb://a/1.html");
  EXPECT_TRUE(history.IsCurrent(1));
  EXPECT_EQ(history.Items().size(), 3u) << "the entries behind stay until the next page";
  // With entry 1 of 3 current, the new page replaces entries 2 and 3, leaving two entries, and
  // becomes current itself.
  history.AddUrl("x-nerb://a/4.html", "D");
  ASSERT_EQ(history.Items().size(), 2u);
  EXPECT_EQ(history.Items()[1].title, "D");
  EXPECT_TRUE(history.IsCurrent(2));
}

// Lengths of 20 and 18 (38 together) stay whole; 20 and 19 (39) are cut. Then a part longer than
// 19 keeps its first 19 characters and gets two dots, while a shorter one, like the page of 12,
// stays as it is.
TEST(UrlHistory, LongTitlesAreCutWhenBothTogetherAreLong) {
  const struct {
    std::string package, page, title;
  } cases[] = {
      {std::string(28, 'p'), std::string(12, 'g'), std::string(19, 'p') + ".. - " + std::string(12, 'g')},
      {std::string(20, 'p'), std::string(18, 'g'), std::string(20, 'p') + " - " + std::string(18, 'g')},
      {std::string(20, 'p'), std::string(19, 'g'), std::string(19, 'p') + ".. - " + std::string(19, 'g')},
      {std::string(25, 'p'), std::string(25, 'g'), std::string(19, 'p') + ".. - " + std::string(19, 'g') + ".."},
  };
  for (const auto& c : cases) EXPECT_EQ(HistoryTitle(c.package, c.page), c.title) << c.package.size() << "+" << c.page.size();
}

} // namespace
} // namespace pages
