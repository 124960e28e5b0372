// Package objects, their texts and orders, and the package and group result lists.

#include "content/library/GroupResultList.h"
#include "content/library/LibraryPackage.h"
#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/library/PackageOrders.h"
#include "content/library/PackageResultList.h"
#include "content/library/PackageTexts.h"
#include "content/library/tests/LibraryFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace library::testing {
namespace {

using catalog::testing::GuidOf;

/// Records what the package asks; keyword properties are filled with empty arrays.
class RecordingPopulator final : public com::ComObject<ILibraryPackagePopulator> {
 public:
  // Succeeds without setting anything, so a getter finds only what the test itself put into the
  // package.
  HRESULT PopulatePurchasedStatus(ILibraryPackage*) override { return S_OK; }
  HRESULT PopulateBookInfo(ILibraryPackage*) override { return S_OK; }
  // Counts the requests, so a test can tell that Initialise asks once and RefreshPropertyCache
  // asks again.
  HRESULT PopulatePackageInfo(ILibraryPackage*) override {
    ++m_packageInfo;
    return S_OK;
  }
  // Answers any key with an empty array. The package then holds a property that matched nothing,
  // which its getters treat differently from one that was never set.
  HRESULT PopulateNerbProperty(ILibraryPackage* package, BSTR key) override {
    VARIANT empty = MakeStringArray({});
    package->SetNerbProperty(key, empty);
    // The array belongs to this function, so it is freed here once the package has been given it.
    VariantClear(&empty);
    return S_OK;
  }
  // Hands the price over through SetProperty, where the package's getter then finds it. The
  // counter shows how often the getter came here.
  HRESULT PopulatePrice(ILibraryPackage* package) override {
    ++m_price;
    return package->SetProperty(kPropertyPrice, Bstr("9.99"));
  }
  int m_packageInfo = 0;
  int m_price = 0;
};

/// A package with the GUID and the numbered properties given (nullopt: left absent).
com::ComPtr<ILibraryPackage> PackageWith(const std::string& guid,
                                         std::vector<std::pair<INT, std::optional<std::string>>> properties) {
  com::ComPtr<ILibraryPackage> package(com::MakeObject<LibraryPackage>().Get());
  package->Initialise(com::MakeObject<RecordingPopulator>().Get(), Bstr(guid));
  // Runs after Initialise, so the values given here come last. An empty string is still set, which
  // keeps "present but empty" and "absent" apart as two cases.
  for (const auto& [key, value] : properties) {
    if (value) {
      package->SetProperty(key, Bstr(*value));
    }
  }
  return package;
}

// Folds the result code and the text into one value, so a single comparison checks both: a failed
// call gives nullopt, a successful one with no text gives "". The text is taken by reference
// because callers fill it in the call that makes the other argument. A copy could be taken before
// it is filled.
std::optional<std::string> Out(HRESULT hr, const OwnedBstr& text) {
  return SUCCEEDED(hr) ? std::optional<std::string>(Utf8(text.Text())) : std::nullopt;
}

TEST(LibraryPackage, GettersOverPresentAbsentAndOddProperties) {
  // A title that is present but empty counts as missing. The getter fails, yet still hands back an
  // allocated empty string and not a null pointer.
  com::ComPtr<ILibraryPackage> empty = PackageWith("{G}", {{kPropertyTitle, ""}, {kPropertyBook, "1"}});
  OwnedBstr text;
  EXPECT_EQ(empty->GetPackageTitle(text.Put()), E_FAIL);
  EXPECT_EQ(text.Text(), u"");
  EXPECT_NE(text.Get(), nullptr);
  EXPECT_EQ(empty->GetPackageTitleAppendFormat(text.Put()), E_FAIL);

  // A song without a list title is answered the other way round from the untitled book above: the
  // call succeeds and the text stays null.
  com::ComPtr<ILibraryPackage> song = PackageWith("{S}", {{kPropertyBook, "0"}});
  EXPECT_EQ(song->GetPackageTitleAppendFormat(text.Put()), S_OK);
  EXPECT_EQ(text.Get(), nullptr);

  struct Flag {
    const char* value;
    LONG expected;
  };
  // Only the exact text "1" counts as set. "true", " 1" and "01" all read as 0, so whoever writes
  // a flag must use that one spelling.
  for (const Flag& flag : {Flag{"1", 1}, Flag{"true", 0}, Flag{" 1", 0}, Flag{"01", 0}, Flag{"0", 0}}) {
    SCOPED_TRACE(flag.value);
    com::ComPtr<ILibraryPackage> package = PackageWith("{F}", {{kPropertyPublicDomain, flag.value}});
    LONG read = -1;
    ASSERT_EQ(package->IsPublicDomain(&read), S_OK);
    EXPECT_EQ(read, flag.expected);
  }

  com::ComPtr<ILibraryPackage> bare = PackageWith("{B}", {});
  // The -1 shows that the getter writes its result in either outcome. An absent purchase flag
  // succeeds with 0, while an absent book flag fails but still sets 0.
  LONG read = -1;
  EXPECT_EQ(bare->IsPurchased(&read), S_OK);
  EXPECT_EQ(read, 0);
  read = -1;
  EXPECT_EQ(bare->IsSong(&read), E_FAIL);
  EXPECT_EQ(read, 0);

  // Pages count only once their list is marked filled; a page needs both texts.
  ASSERT_EQ(bare->AddPageInfo(Bstr("Verse"), Bstr("p1.xml")), S_OK);
  // A page without a file name is accepted with S_OK but not kept, which is why the count below is
  // 1 and not 2.
  ASSERT_EQ(bare->AddPageInfo(Bstr("Lost"), nullptr), S_OK);
  INT count = -1;
  EXPECT_EQ(bare->GetPageCount(&count), E_FAIL);
  ASSERT_EQ(bare->SetProperty(kPropertyPagesFilled, Bstr("true")), S_OK);
  ASSERT_EQ(bare->GetPageCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Out(bare->GetPageFilename(0, text.Put()), text), "p1.xml");
  // With one page only index 0 is valid. One past the end and a negative index both fail.
  EXPECT_EQ(bare->GetPageTitle(1, text.Put()), E_FAIL);
  EXPECT_EQ(bare->GetPageTitle(-1, text.Put()), E_FAIL);

  ASSERT_EQ(bare->SetProperty(kPropertyTitle, nullptr), S_OK);
  EXPECT_EQ(bare->GetPackageTitle(text.Put()), E_FAIL);
  // Null is handled differently by property: the null title above makes its getter fail, whereas a
  // null first page URL reads as an empty text with success.
  ASSERT_EQ(bare->SetProperty(kPropertyFirstPageUrl, nullptr), S_OK);
  EXPECT_EQ(Out(bare->GetFirstPageURL(text.Put()), text), "");

  struct Chapter {
    const char* text;
    INT expected;
  };
  // The chapter is the number the text begins with. "12abc" gives 12, " -3" gives -3 with the
  // blank skipped, and text with no leading number gives 0, so 0 may also mean that nothing could
  // be read.
  for (const Chapter& chapter : {Chapter{"12abc", 12}, Chapter{"x1", 0}, Chapter{"", 0}, Chapter{" -3", -3}}) {
    SCOPED_TRACE(chapter.text);
    com::ComPtr<ILibraryPackage> book =
        PackageWith("{K}", {{kPropertyBookName, "Real Book"}, {kPropertyChapter, chapter.text}});
    INT number = 99;
    ASSERT_EQ(book->GetBookInfo(text.Put(), &number), S_OK);
    EXPECT_EQ(number, chapter.expected);
  }
  // This package has no book name, so the whole call fails and not just the name.
  INT number = 0;
  EXPECT_EQ(bare->GetBookInfo(text.Put(), &number), E_FAIL);
}

TEST(LibraryPackage, KeywordPropertiesPriceAndRefresh) {
  com::ComPtr<RecordingPopulator> populator = com::MakeObject<RecordingPopulator>();
  com::ComPtr<ILibraryPackage> package(com::MakeObject<LibraryPackage>().Get());
  // A null populator is refused, and the refusal leaves the object usable: the same package is
  // initialised properly on the next line.
  EXPECT_EQ(package->Initialise(nullptr, Bstr("{P}")), E_FAIL);
  ASSERT_EQ(package->Initialise(populator.Get(), Bstr("{P}")), S_OK);
  EXPECT_EQ(populator->m_packageInfo, 1);

  // A property that matched nothing is an empty array: the getter succeeds, the sortable
  // name is left unwritten.
  VARIANT author{};
  ASSERT_EQ(package->GetAuthor(&author), S_OK);
  EXPECT_EQ(author.vt, VT_ARRAY | VT_BSTR);
  VariantClear(&author);
  OwnedBstr text;
  EXPECT_EQ(package->GetSortableFirstAuthorName(text.Put()), S_OK);
  EXPECT_EQ(text.Get(), nullptr);

  // The sortable name uses only the first artist and moves the last word to the front, so "Mary
  // Lou Williams" becomes "Williams Mary Lou" and Count Basie plays no part.
  VARIANT artists = MakeStringArray({u"Mary Lou Williams", u"Count Basie"});
  ASSERT_EQ(package->SetNerbProperty(Bstr(Utf8(kArtistKey)), artists), S_OK);
  VariantClear(&artists);
  ASSERT_EQ(package->GetSortableFirstArtistName(text.Put()), S_OK);
  EXPECT_EQ(text.Text(), u"Williams Mary Lou");

  // Called twice on purpose. The counter then stands at 2, so the price is asked of the populator
  // each time and the stored one is not reused.
  ASSERT_EQ(package->GetPriceFromServer(text.Put()), S_OK);
  ASSERT_EQ(package->GetPriceFromServer(text.Put()), S_OK);
  EXPECT_EQ(text.Text(), u"9.99");
  EXPECT_EQ(populator->m_price, 2);

  ASSERT_EQ(package->RefreshPropertyCache(), S_OK);
  EXPECT_EQ(populator->m_packageInfo, 2);
  EXPECT_EQ(package->GetSortableFirstArtistName(text.Put()), S_OK);

  // Never initialised, so it has no populator. Refreshing is then a harmless success, while
  // reading a property that was never set fails.
  com::ComPtr<ILibraryPackage> loose(com::MakeObject<LibraryPackage>().Get());
  EXPECT_EQ(loose->RefreshPropertyCache(), S_OK);
  EXPECT_EQ(loose->GetPackageCode(text.Put()), E_FAIL);
}

TEST(PackageTexts, SortableNamesBookKeysAndArrays) {
  struct Case {
    std::u16string in;
    std::u16string out;
  };
  // What follows the last space goes to the front. In "Ann Lee " that part is empty, so the result
  // begins with a blank: " Ann Lee". Extra blanks inside the rest are dropped, as " Ann  Lee"
  // gives "Lee Ann". A single word stays as it is.
  for (const Case& c : {Case{u"", u""}, Case{u"Prince", u"Prince"}, Case{u"John Paul Jones", u"Jones John Paul"},
                        Case{u"Ann Lee ", u" Ann Lee"}, Case{u" Ann  Lee", u"Lee Ann"}}) {
    EXPECT_EQ(MakeSortableName(c.in), c.out) << Utf8(c.in);
  }
  // The key is the text between the first and the second underscore. "AB_CD_1" gives "CD", but
  // "AB_CD" gives nothing because the second underscore is missing, and "A__B" gives nothing
  // because the two are adjacent.
  for (const Case& c : {Case{u"AB_CD_1", u"CD"}, Case{u"ABC", u""}, Case{u"AB_", u""}, Case{u"AB_CD", u""},
                        Case{u"A__B", u""}}) {
    EXPECT_EQ(BookKeyFromPackageCode(c.in), c.out) << Utf8(c.in);
  }
  VARIANT array = MakeStringArray({u"Piano", u"Bass"});
  EXPECT_EQ(JoinStringArray(array, u","), u"Piano,Bass");
  VariantClear(&array);
  // A variant that is no array reads as an empty list, without an error.
  VARIANT number{};
  number.vt = VT_I4;
  EXPECT_TRUE(ReadStringArray(number).empty());

  // A variant array is read where it lies: an element that holds no text reads as the empty
  // text, text beyond the basic plane comes back whole, and the array is left unlocked.
  VARIANT mixed = MakeStringArray({u"Piano", u"", u"\U0001D11E clef"});
  // The elements are reached directly through pvData, without taking a lock, so any lock counted
  // below would have been left by ReadVariantTexts.
  auto* elements = static_cast<VARIANT*>(mixed.parray->pvData);
  // The element still owns a string here. Clearing it before the type is changed frees that
  // string, which a number in its place would otherwise leak.
  VariantClear(&elements[1]);
  elements[1].vt = VT_I4;
  elements[1].lVal = 7;
  EXPECT_EQ(ReadVariantTexts(mixed.parray), (std::vector<std::u16string>{u"Piano", u"", u"\U0001D11E clef"}));
  EXPECT_EQ(mixed.parray->cLocks, 0u);
  // VariantClear refuses a locked array, so S_OK confirms again that the read released its lock.
  EXPECT_EQ(VariantClear(&mixed), S_OK);
}

TEST(PackageOrders, ComparisonsOfTheSortOrders) {
  // Songs are compared by their list title and books by their own title, so the two helpers put
  // the title in different properties. The book flag tells the comparison which one to take.
  auto song = [](const std::string& guid, const std::string& title, const std::string& code) {
    return PackageWith(guid, {{kPropertyListTitle, title}, {kPropertyBook, "0"}, {kPropertyPackageCode, code}});
  };
  auto book = [](const std::string& guid, const std::string& title, const std::string& code) {
    return PackageWith(guid, {{kPropertyTitle, title}, {kPropertyBook, "1"}, {kPropertyPackageCode, code}});
  };
  const auto a = song("{1}", "Same", "A1");
  const auto b = song("{2}", "Same", "B1");
  // The GUIDs ({9} and {8}) and the titles (Zeta and Alpha) would both put the second chapter
  // first. Only the package code orders them as 1, 2, so the chapter cases cannot pass through
  // another criterion.
  const auto chapter1 = book("{9}", "Zeta", "RB_BOOK_1");
  const auto chapter2 = book("{8}", "Alpha", "RB_BOOK_2");
  // Its list title is absent, while emptyBook below has a title that is present but empty. The two
  // are ordered differently: the song goes before "Same", the book neither before nor after it.
  const auto untitledSong = PackageWith("{3}", {{kPropertyBook, "0"}, {kPropertyPackageCode, "C1"}});
  const auto emptyBook = book("{4}", "", "EB_X_1");
  struct Case {
    const char* name;
    ILibraryPackage* first;
    ILibraryPackage* second;
    PackageOrder order;
    bool ascending;
    bool before;
  };
  // The table holds plain pointers, so the packages above must outlive it. The direction is given
  // twice, to OrderFor and again to the comparison, and both must agree in each row.
  const Case cases[] = {
      {"equal titles by GUID", a.Get(), b.Get(), OrderFor(1, true), true, true},
      {"equal titles by GUID, descending", a.Get(), b.Get(), OrderFor(1, false), false, false},
      {"chapters by code even descending", chapter1.Get(), chapter2.Get(), OrderFor(1, false), false, true},
      {"default descending is ascending", a.Get(), b.Get(), OrderFor(0, false), false, true},
      {"unknown order is the default", b.Get(), a.Get(), OrderFor(9, true), true, false},
      {"a song without list title compares empty", untitledSong.Get(), a.Get(), OrderFor(1, true), true, true},
      {"a book without title is never before", emptyBook.Get(), a.Get(), OrderFor(1, true), true, false},
      {"nor after", a.Get(), emptyBook.Get(), OrderFor(1, true), true, false},
      {"person: books first ascending", chapter1.Get(), a.Get(), OrderFor(4, true), true, true},
      {"person: songs first descending", a.Get(), chapter1.Get(), OrderFor(4, false), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.order(c.first, c.second, c.ascending), c.before);
  }
}

class ResultListTest : public LibraryFixture {
 protected:
  // The fixture data is chosen for contrasts: "bob ray" and "Bob Ray" differ only in case, the
  // third song has no artist, and the lost book is catalogued but stands nowhere in the tree.
  ResultListTest() {
    Catalogue(kSong1, "S1_S1", "One", "s", Artist("Ann Lee") + Artist("bob ray"));
    Catalogue(kSong2, "S2_S2", "Two", "s", Artist("Ann Lee"));
    Catalogue(kSong3, "S3_S3", "Three", "s");
    Catalogue(kSong4, "S4_S4", "Four", "s", Artist("Bob Ray"));
    const std::string pages = "<Nerb:PackageLayoutSummary><Nerb:PageSummary FileName=\"1\"/>"
                              "<Nerb:PageSummary FileName=\"2\"/><Nerb:PageSummary FileName=\"3\"/>"
                              "</Nerb:PackageLayoutSummary>";
    Catalogue(kBook, "BK_B1_1", "Book chapter", "b", "", pages);
    Catalogue(kLostBook, "LB_B2_1", "Lost chapter", "b", "", pages);
    Catalogue(kDeep11, "D11_X", "Deep", "d");
    Catalogue(kDeep12, "D12_X", "Deeper", "d");
    std::string deep11 = "<Nerb:PackageNode PackageCode=\"D11_X\"><Nerb:Title>Deep</Nerb:Title></Nerb:PackageNode>";
    std::string deep12 = "<Nerb:PackageNode PackageCode=\"D12_X\"><Nerb:Title>Deeper</Nerb:Title></Nerb:PackageNode>";
    // Each pass wraps another group around the outside, so "Level 1" is the group nearest to the
    // package and the highest number is the outermost. The first package ends up under 11 groups,
    // the second under 12.
    for (int depth = 1; depth <= 12; ++depth) {
      const std::string title = "<Nerb:Title>Level " + std::to_string(depth) + "</Nerb:Title>";
      if (depth <= 11) {
        deep11 = "<Nerb:PackageGroupNode>" + title + deep11 + "</Nerb:PackageGroupNode>";
      }
      deep12 = "<Nerb:PackageGroupNode>" + title + deep12 + "</Nerb:PackageGroupNode>";
    }
    WriteCatalogNode("<Nerb:PackageTree><Nerb:PackageGroupNode><Nerb:Title>Big Book</Nerb:Title>"
                     "<Nerb:PackageNode PackageCode=\"XX\"/>"
                     "<Nerb:PackageNode PackageCode=\"BK_B1_1\"><Nerb:Title>Intro</Nerb:Title></Nerb:PackageNode>"
                     "</Nerb:PackageGroupNode>" +
                     deep11 + deep12 + "</Nerb:PackageTree>");
    // The XML reader turns &amp; into a plain & before the template is filled, so the resulting
    // URL holds "&n=".
    Write("ServerConfiguration.xml",
          "<Nerb:ServerConfiguration" + std::string(navigation::testing::kNerb) +
              " ModificationTime=\"2024-05-01T10:00:00.000\"><Nerb:ServerURLList>"
              "<Nerb:ServerURL ServerURLCode=\"AddToCart\" URL=\"http://shop/cart?c=%s&amp;n=%d%n\"/>"
              "<Nerb:ServerURL ServerURLCode=\"DownloadPackage\" URL=\"http://shop/get/%s/%%\"/>"
              "</Nerb:ServerURLList></Nerb:ServerConfiguration>");
    // Comes after all the data is written. The library learns of later catalogue entries only when
    // told, so a package written after the update would be unknown to it.
    MakeLibrary();
    // EXPECT is used because ASSERT returns from the enclosing function with a value and does not
    // compile in a constructor.
    EXPECT_EQ(m_library->UpdateSynchronous(), S_OK);
  }

  static std::string Artist(const std::string& name) {
    return "<Nerb:Keyword ClassificationCode=\"Artist\">" + name + "</Nerb:Keyword>";
  }

  // ASSERT cannot be used in a function that returns a value, so on failure the test goes on with
  // whatever pointer the call left.
  com::ComPtr<ILibraryPackage> Package(const std::string& guid) {
    com::ComPtr<ILibraryPackage> package;
    EXPECT_EQ(m_library->GetLibraryPackage(Bstr(guid), package.Put()), S_OK);
    return package;
  }

  std::optional<std::string> Key(ILibraryPackage* package, INT key) {
    // Reads a numbered property through the getter that answers it.
    OwnedBstr text;
    // A key without a case keeps this E_FAIL and comes back as nullopt, just like a getter that
    // failed. To read another property, add its case below.
    HRESULT hr = E_FAIL;
    switch (key) {
      case kPropertyTitle: hr = package->GetPackageTitle(text.Put()); break;
      case kPropertyFirstPageUrl: hr = package->GetFirstPageURL(text.Put()); break;
      case kPropertyPurchaseUrl: hr = package->GetPurchaseURL(text.Put()); break;
      case kPropertyWebsiteUrl: hr = package->GetWebsiteURL(text.Put()); break;
      case kPropertyListTitle: hr = package->GetPackageTitleAppendFormat(text.Put()); break;
      case kPropertyPackageCode: hr = package->GetPackageCode(text.Put()); break;
      default: break;
    }
    return Out(hr, text);
  }

  // These are initialised before the constructor body runs, which already uses them. The numbers 1
  // to 8 are taken, so tests that need an unknown package use others, such as 50 and 77.
  const std::string kSong1 = GuidOf(1), kSong2 = GuidOf(2), kSong3 = GuidOf(3), kSong4 = GuidOf(4);
  const std::string kBook = GuidOf(5), kLostBook = GuidOf(6), kDeep11 = GuidOf(7), kDeep12 = GuidOf(8);
};

TEST_F(ResultListTest, PopulatorFillsTheNumberedAndKeywordProperties) {
  com::ComPtr<ILibraryPackage> song = Package(kSong1);
  EXPECT_EQ(Key(song.Get(), kPropertyTitle), "One");
  EXPECT_EQ(Key(song.Get(), kPropertyPackageCode), "S1_S1");
  // Not installed: no layout, so the first page is the empty value; no book, so an empty book
  // name and chapter 0, and the tree title alone as the list title (none in this tree).
  EXPECT_EQ(Key(song.Get(), kPropertyFirstPageUrl), "");
  EXPECT_EQ(Key(song.Get(), kPropertyListTitle), "");
  {
    OwnedBstr bookName;
    INT chapter = -1;
    ASSERT_EQ(song->GetBookInfo(bookName.Put(), &chapter), S_OK);
    EXPECT_EQ(bookName.Text(), u"");
    EXPECT_EQ(chapter, 0);
  }
  // The server templates are filled by plain substitution: only %s and %% mean anything.
  EXPECT_EQ(Key(song.Get(), kPropertyPurchaseUrl), "http://shop/cart?c=S1_S1&n=%d%n");
  EXPECT_EQ(Key(song.Get(), kPropertyWebsiteUrl), "http://shop/get/S1_S1/%");
  LONG flag = -1;
  ASSERT_EQ(song->IsSong(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(song->IsBook(&flag), S_OK);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(song->IsPublicDomain(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(song->IsPurchased(&flag), S_OK);
  EXPECT_EQ(flag, 1);  // public domain counts as purchased
  INT pages = -1;
  EXPECT_EQ(song->GetPageCount(&pages), E_FAIL);  // no layout summary: no pages, no marker
  VARIANT artists{};
  ASSERT_EQ(song->GetArtist(&artists), S_OK);
  EXPECT_EQ(artists.vt, VT_ARRAY | VT_BSTR);
  // Both keywords come back in the order they were written and with their own spelling. Letter
  // case is not evened out.
  EXPECT_EQ(ReadStringArray(artists), (std::vector<std::u16string>{u"Ann Lee", u"bob ray"}));
  VariantClear(&artists);

  com::ComPtr<ILibraryPackage> book = Package(kBook);
  ASSERT_EQ(book->GetPageCount(&pages), S_OK);
  EXPECT_EQ(pages, 3);
  OwnedBstr name;
  INT chapter = -1;
  ASSERT_EQ(book->GetBookInfo(name.Put(), &chapter), S_OK);
  // The book name is the title of the group around the node, not the node's own "Intro" nor the
  // catalogue's "Book chapter".
  EXPECT_EQ(name.Text(), u"Big Book");
  EXPECT_EQ(chapter, 1);
  // A book's list title is its own title.
  EXPECT_EQ(Key(book.Get(), kPropertyListTitle), "Book chapter");
  // The same object for every caller.
  EXPECT_EQ(Package(kBook).Get(), book.Get());
}

TEST_F(ResultListTest, BookInformationReachesElevenGroupLevels) {
  OwnedBstr title;
  OwnedBstr chapter;
  ASSERT_EQ(m_library->GetBookInfo(Bstr(kDeep11), title.Put(), chapter.Put()), S_OK);
  // The title comes from the nearest group and not from the outermost, which would be "Level 11".
  EXPECT_EQ(title.Text(), u"Level 1");
  EXPECT_EQ(chapter.Text(), u"0");
  // One more level of nesting is out of reach, and the call then fails instead of giving a partial
  // answer.
  EXPECT_EQ(m_library->GetBookInfo(Bstr(kDeep12), title.Put(), chapter.Put()), E_FAIL);
  EXPECT_EQ(m_library->GetBookInfo(Bstr(kDeep11), nullptr, chapter.Put()), E_POINTER);
  ASSERT_EQ(m_library->GetBookTitle(Bstr(kBook), title.Put()), S_OK);
  EXPECT_EQ(title.Text(), u"Big Book");
}

TEST_F(ResultListTest, UnknownPackagesStayUnknownUntilAddedToTheCatalogue) {
  const std::string late = GuidOf(50);
  com::ComPtr<ILibraryPackage> package;
  EXPECT_EQ(m_library->GetLibraryPackage(Bstr(late), package.Put()), E_FAIL);
  Catalogue(late, "LT_S1", "Late", "l");
  // Being in the catalogue is not enough. The library keeps to what it knew at its update until
  // NotifyPackageAddedToCatalog names the new GUID.
  EXPECT_EQ(m_library->GetLibraryPackage(Bstr(late), package.Put()), E_FAIL);
  ASSERT_EQ(m_library->NotifyPackageAddedToCatalog(Bstr(late)), S_OK);
  ASSERT_EQ(m_library->GetLibraryPackage(Bstr(late), package.Put()), S_OK);
  EXPECT_EQ(Key(package.Get(), kPropertyTitle), "Late");
  // A null output pointer gives E_FAIL here, unlike GetBookInfo, which answers E_POINTER.
  EXPECT_EQ(m_library->GetLibraryPackage(Bstr(late), nullptr), E_FAIL);
}

TEST_F(ResultListTest, PackageListGuidsPackagesAndEmpty) {
  com::ComPtr<IPackageResultList> list = CreatePackageResultList(1, true);
  ASSERT_EQ(list->AddPackage(Bstr(GuidOf(77))), S_OK);
  // Adding a GUID again succeeds but does not add a second entry, so the count stays 1.
  ASSERT_EQ(list->AddPackage(Bstr(GuidOf(77))), S_OK);
  INT count = 0;
  ASSERT_EQ(list->GetCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  LONG flag = -1;
  ASSERT_EQ(list->IsEmpty(&flag), S_OK);
  // The list counts GUIDs, not packages the library can supply. It is therefore not empty,
  // although there is nothing to fetch from it.
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(list->MoreAvailable(&flag), S_OK);
  EXPECT_EQ(flag, 0);  // the library knows no such package
  com::ComPtr<ILibraryPackage> package;
  EXPECT_EQ(list->GetPackageAt(0, package.Put()), E_FAIL);

  // Adding after a read fetches again.
  ASSERT_EQ(list->AddPackage(Bstr(kSong2)), S_OK);
  ASSERT_EQ(list->AddPackage(Bstr(kSong1)), S_OK);
  // Neither song stands in the tree, so both list titles are empty and the GUIDs decide: "One"
  // comes first although it was added last. The unknown GUID takes up no position, so index 2
  // fails although three GUIDs were added.
  ASSERT_EQ(list->GetPackageAt(1, package.Put()), S_OK);
  EXPECT_EQ(Key(package.Get(), kPropertyTitle), "Two");
  EXPECT_EQ(list->GetPackageAt(2, package.Put()), E_FAIL);

  ASSERT_EQ(list->SetName(Bstr("n")), S_OK);
  ASSERT_EQ(list->SetSortableName(Bstr("s")), S_OK);
  ASSERT_EQ(list->SetOrdinal(4), S_OK);
  // Any number other than 0 marks a book group. The 7 reads back as 1.
  ASSERT_EQ(list->SetBookGroup(7), S_OK);
  ASSERT_EQ(list->IsBookGroup(&flag), S_OK);
  EXPECT_EQ(flag, 1);
  // Empty resets the whole list and not just its GUIDs: both names become null, and the ordinal
  // and the book mark become 0.
  ASSERT_EQ(list->Empty(), S_OK);
  OwnedBstr name;
  ASSERT_EQ(list->GetName(name.Put()), S_OK);
  EXPECT_EQ(name.Get(), nullptr);
  ASSERT_EQ(list->GetSortableName(name.Put()), S_OK);
  EXPECT_EQ(name.Get(), nullptr);
  INT ordinal = -1;
  ASSERT_EQ(list->GetOrdinal(&ordinal), S_OK);
  EXPECT_EQ(ordinal, 0);
  ASSERT_EQ(list->IsBookGroup(&flag), S_OK);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(list->GetCount(&count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(ResultListTest, GroupsByBookTitleAndArtist) {
  com::ComPtr<GroupResultList> groups = com::MakeObject<GroupResultList>();
  // The value 2 in the last argument is refused. The rejected package leaves no trace, since the
  // groups below are made only by the loop.
  EXPECT_EQ(groups->AddPackage(Bstr(kSong1), 1, TRUE, 2), E_INVALIDARG);
  for (const std::string& guid : {kSong1, kSong2, kSong3, kSong4, kBook}) {
    ASSERT_EQ(groups->AddPackage(Bstr(guid), 1, FALSE, 1), S_OK);
  }
  struct Group {
    std::string name;
    INT count;
  };
  std::vector<Group> seen;
  INT count = 0;
  ASSERT_EQ(groups->GetCount(&count), S_OK);
  for (INT i = 0; i < count; ++i) {
    com::ComPtr<IPackageResultList> group;
    ASSERT_EQ(groups->GetGroupAt(i, group.Put()), S_OK);
    OwnedBstr name;
    group->GetName(name.Put());
    INT members = 0;
    group->GetCount(&members);
    seen.push_back({Utf8(name.Text()), members});
  }
  // The book group first; the two spellings of one artist next to each other, the one made
  // first before the other; the direction orders only the packages inside.
  const std::vector<std::pair<std::string, INT>> expected = {
      {"Big Book", 1}, {"Ann Lee", 2}, {"bob ray", 1}, {"Bob Ray", 1}, {"Unknown artist", 1}};
  // Must stop the test on a mismatch, because the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].name, expected[i].first);
    EXPECT_EQ(seen[i].count, expected[i].second);
  }
  // The group sizes above add up to 1 + 2 + 1 + 1 + 1 = 6, because the first song stands under
  // both of its artists. The total is one less.
  INT total = 0;
  ASSERT_EQ(groups->GetTotalPackages(&total), S_OK);
  EXPECT_EQ(total, 5);  // the second song by Ann Lee joined a group that was counted before
  com::ComPtr<IPackageResultList> none;
  // The count is one past the last index, so it is the first one that must fail.
  EXPECT_EQ(groups->GetGroupAt(count, none.Put()), E_FAIL);

  com::ComPtr<GroupResultList> bySheet = com::MakeObject<GroupResultList>();
  // This book stands in no tree group, so it has no book title to be grouped by and goes to
  // "Unknown group". The song added next goes to "Sheet Music", which follows it.
  ASSERT_EQ(bySheet->AddPackage(Bstr(kLostBook), 0, TRUE, 0), S_OK);
  ASSERT_EQ(bySheet->AddPackage(Bstr(kSong3), 0, TRUE, 0), S_OK);
  com::ComPtr<IPackageResultList> first;
  ASSERT_EQ(bySheet->GetGroupAt(0, first.Put()), S_OK);
  OwnedBstr name;
  first->GetName(name.Put());
  EXPECT_EQ(name.Text(), u"Unknown group");
  ASSERT_EQ(bySheet->GetGroupAt(1, first.Put()), S_OK);
  first->GetName(name.Put());
  EXPECT_EQ(name.Text(), u"Sheet Music");
}

} // namespace
} // namespace library::testing
