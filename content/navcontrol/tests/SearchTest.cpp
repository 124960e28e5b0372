// The Search page, the Choose Package dialog and the text rules of the control.
#include "content/navcontrol/tests/ControlFixture.h"

#include "content/navcontrol/CChoosePackageDlg.h"
#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/CSearchPage.h"
#include "content/navcontrol/NavigatorText.h"

#include <QTest>

namespace navcontrol::testing {
namespace {

// Follows a search text from the box to the library's query and the matches back into a sorted,
// numbered result list, then tests the dialog and the text functions on their own. The Search
// tests need Connect() first, because the page belongs to the control. Library queries and the
// request log are the evidence of what a search or a chosen entry did. The later tests are tables
// of input and expected output, and need no control.
const QString kGuid1 = QStringLiteral("11111111-0000-0000-0000-000000000001");
const QString kGuid2 = QStringLiteral("22222222-0000-0000-0000-000000000002");
const QString kGuid3 = QStringLiteral("33333333-0000-0000-0000-000000000003");

QString PageUrl(const QString& guid) { return QStringLiteral("x-nerb://package.%1/page.xml").arg(guid); }

class Search : public ControlFixture {
 protected:
  CSearchPage* Page() { return m_control->Tabs()->SearchPage(); }
  // Calls Search() directly and so leaves out the key handling, which has a test of its own.
  void SearchFor(const QString& text) {
    Page()->SearchBox()->setText(text);
    Page()->Search();
  }
};

TEST_F(Search, EqualTitlesAreNumberedAndEachEntryKeepsItsUrl) {
  // Three packages share a title, and the second has an empty URL, which marks it as not
  // installed. "Blues" comes last here to show that the list is sorted.
  m_library->matches = {ResultPackage(kGuid1, "Jazz", PageUrl(kGuid1)), ResultPackage(kGuid2, "Jazz", ""),
                        ResultPackage(kGuid3, "Jazz", PageUrl(kGuid3)), ResultPackage(kGuid1, "Blues", PageUrl(kGuid1))};
  Connect();
  SearchFor("Jazz");
  CExtentListBox* results = Page()->Results();
  // Only titles that occur more than once get a number, counted from 1 in the library's order.
  EXPECT_EQ(ListTexts(results), QStringList({"Blues", "Jazz (1)", "Jazz (2)", "Jazz (3)"}));
  QStringList urls;
  for (int i = 0; i < results->count(); ++i) urls.push_back(results->item(i)->data(Qt::UserRole).toString());
  // The entry that is not installed has no URL to keep, so it stores its GUID with the marker
  // appended. Displaying it must remove the marker again, as the download request below carries
  // the bare GUID.
  EXPECT_EQ(urls, QStringList({PageUrl(kGuid1), PageUrl(kGuid1), kGuid2 + kUninstalledMarker, PageUrl(kGuid3)}));
  EXPECT_FALSE(m_control->IsStatusVisible());

  results->setCurrentRow(2);
  TakeLog();
  Page()->DisplaySelected();
  EXPECT_EQ(TakeLog(), QStringList({"download " + kGuid2}));
  results->setCurrentRow(3);
  Page()->DisplaySelected();
  EXPECT_EQ(TakeLog(), QStringList({"command 256 " + PageUrl(kGuid3)}));
}

TEST_F(Search, EnterInTheSearchBoxSearchesOnceAndAnEmptyTextNotAtAll) {
  m_library->matches = {ResultPackage(kGuid1, "Waltz", PageUrl(kGuid1))};
  Connect();
  Page()->SearchBox()->setText("Waltz");
  QTest::keyClick(Page()->SearchBox(), Qt::Key_Return);
  // Comparing the complete list, not just its last entry, would reveal a second search caused by
  // the same key press.
  EXPECT_EQ(m_library->queries, QStringList({"waltz"}));
  Page()->SearchBox()->clear();
  QTest::keyClick(Page()->SearchBox(), Qt::Key_Return);
  EXPECT_EQ(m_library->queries.size(), 1);
  EXPECT_EQ(ListTexts(Page()->Results()), QStringList({"Waltz"})) << "the previous results stay";
}

TEST_F(Search, TheSearchTextReachesTheLibraryAsLowerCaseWords) {
  const struct {
    const char* text;
    const char* words;
  } cases[] = {
      {"rock'n'roll, live!", "rock|n|roll|live"},
      {"Blue Moon", "blue|moon"},
      {"  spaced   out ", "spaced|out"},
      {"a-b_c+d", "a|b|c|d"},
      {"opus 9\\2", "opus|9|2"},
      {"caf\u00e9 (live)", "caf\u00e9|live"},
  };
  Connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SearchFor(QString::fromUtf8(c.text));
    EXPECT_EQ(m_library->queries.last(), QString::fromUtf8(c.words));
  }
}

TEST(ChoosePackage, UrlsThatDifferBehindTheirHashAreOneEntryAndTitlesAreNumbered) {
  CChoosePackageDlg dialog(nullptr);
  // The first two URLs are equal up to "#", so the second adds nothing and the entry keeps the URL
  // without that part. Four additions therefore leave three entries, numbered 1 to 3.
  dialog.AddItem("Song", "x-nerb://package.A/page.xml#verse");
  dialog.AddItem("Song", "x-nerb://package.A/page.xml#chorus");
  dialog.AddItem("Song", "x-nerb://package.B/page.xml");
  dialog.AddItem("Song", "x-nerb://package.C/page.xml");
  ASSERT_EQ(dialog.Count(), 3);
  EXPECT_EQ(dialog.TitleAt(0), "Song (1)");
  EXPECT_EQ(dialog.URLAt(0), "x-nerb://package.A/page.xml");
  EXPECT_EQ(dialog.TitleAt(1), "Song (2)");
  EXPECT_EQ(dialog.TitleAt(2), "Song (3)");
}

TEST(ChoosePackage, SelectWithoutASelectionChoosesNothing) {
  CChoosePackageDlg dialog(nullptr);
  dialog.AddItem("Beta", "x-nerb://package.B/page.xml");
  dialog.AddItem("Alpha", "x-nerb://package.A/page.xml");
  dialog.show();
  EXPECT_EQ(ListTexts(dialog.List()), QStringList({"Alpha", "Beta"}));
  // Select() must cope with a list that has no current item. Rejected is also a QDialog's initial
  // result, so the empty URL is checked as well.
  dialog.List()->setCurrentItem(nullptr);
  dialog.Select();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.ChosenURL().isEmpty());
  // Rows follow the sorted list and not the order of adding: row 1 is "Beta", although it was
  // added first.
  dialog.List()->setCurrentRow(1);
  dialog.Select();
  EXPECT_EQ(dialog.ChosenURL(), "x-nerb://package.B/page.xml");
}

TEST(NavigatorText, TitleCase) {
  const struct {
    const char* text;
    const char* title;
  } cases[] = {
      {"rock and roll", "Rock and Roll"},
      {"the BEST of the blues", "The Best Of the Blues"},
      {"live at the Apollo", "Live at the Apollo"},
      {"a day in the life", "A Day in the Life"},
      {"c#", "C#"},
      {"double  blank", "Double  Blank"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TitleCase(QString::fromUtf8(c.text)), QString::fromUtf8(c.title)) << c.text;
}

TEST(NavigatorText, KeySemitone) {
  const struct {
    const char* key;
    // Sharps and flats of the same pitch share a value, but Cb gets 12 to sort behind B. 13 stands
    // for anything that is no key, including a small "c", so a keyword must be capitalised before
    // it is passed in. What follows the note is ignored: "Am" is 9.
    int semitone;
  } cases[] = {{"C", 0},  {"C#", 1}, {"Db", 1},  {"D", 2},  {"E", 4}, {"F", 5},  {"G", 7}, {"A", 9},
               {"Bb", 10}, {"B", 11}, {"Cb", 12}, {"H", 13}, {"Hb", 13}, {"c", 13}, {"", 13}, {"Am", 9}};
  for (const auto& c : cases) EXPECT_EQ(KeySemitone(QString::fromUtf8(c.key)), c.semitone) << c.key;
}

TEST(NavigatorText, PackageGuidFromURL) {
  const QString guid = QStringLiteral("0123ABCD-4567-89EF-0123-456789ABCDEF");
  const struct {
    QString url;
    QString guid;
  } cases[] = {
      {"x-nerb://package." + guid + "/page.xml", guid},
      {"x-nerb://package." + guid, guid},
      {"x-nerb://package.{" + guid + "}/page.xml", "{" + guid + "}"},
      {"x-nerb://package.{" + guid + "/page.xml", "{" + guid.left(35)},
      {"x-nerb://package." + guid.left(35), ""},
      {"X-NERB://package." + guid + "/page.xml", ""},
      {"x-nerblib://navigator/page.html", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PackageGuidFromURL(c.url), c.guid) << c.url.toStdString();
}

} // namespace
} // namespace navcontrol::testing
