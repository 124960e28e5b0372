/*
 * Walks a package's summary tree and turns the titles and classified keywords it meets into
 * keyword entries. ExtractFromSummary takes the node locks, opens one merge run for each of the
 * two indexes and publishes them through m_runs. Walk then recurses, builds a place for each
 * titled page or element and hands it to AddEntries first and AddClassifiedEntries after. Both go
 * through WithKeyword and Merge, so they work only while m_runs is set. ExtractArtists stands
 * apart from that state and files directly into the artist index.
 */
#include "content/library/CKeywordExtractor.h"

#include "content/library/CArtistIndex.h"
#include "content/library/CClassificationIndex.h"
#include "content/library/CKeywordIndex.h"
#include "content/library/LibraryText.h"
#include "content/library/NerbElements.h"
#include "content/library/NodeTexts.h"
#include "content/library/SplitIntoWords.h"
#include "content/library/SummaryTitle.h"
#include "content/schema/IXmlNode.h"

#include <exception>
#include <mutex>
#include <new>
#include <optional>

namespace library {

namespace {

constexpr std::u16string_view kLegacyId = u"LegacyID";
// The capitals do not reach the index: WithKeyword lower-cases each word, so "Book" is filed as
// "book".
constexpr std::u16string_view kBookWords[] = {u"Book", u"Books", u"Method", u"Methods", u"Tutorial"};
constexpr std::u16string_view kPublicDomainWords[] = {u"publicdomain", u"pd"};

/// Runs `visit(text, code)` for each Nerb:Keyword child of `node` whose ClassificationCode is
/// present and not LegacyID, in document order.
template <class F>
void ForEachClassifiedKeyword(xmlNodePtr node, F&& visit) {
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (!IsNerbElement(child, "Keyword")) {
      continue;
    }
    const std::optional<std::u16string> code = PlainAttributeText(child, "ClassificationCode");
    if (code && *code != kLegacyId) {
      // The text is only sure to live until `visit` returns, so a callback may take views into it
      // but must not keep them.
      visit(ElementText(child), *code);
    }
  }
}

} // namespace

// Every call reuses m_lowered, so treat the keyword as good only inside `file`, and do not call
// WithKeyword again from there.
template <class File>
void CKeywordExtractor::WithKeyword(std::u16string_view text, PagePlace& place, PagePlace::Title title,
                                    File&& file) {
  // The optional lets the keyword be built inside the try and used after it. A bad_alloc thrown by
  // `file` is therefore not swallowed here; callbacks deal with their own.
  std::optional<PlaceKeyword> keyword;
  try {
    const std::u16string_view lowered = LowerInto(text, m_lowered);
    keyword.emplace(lowered, place.Numbers(title));
  } catch (const std::bad_alloc&) {
    return;
  }
  file(*keyword);
}

// Only bad_alloc stops here. Any other exception passes to the caller and can end the walk.
void CKeywordExtractor::Merge(CKeywordIndex::MergeRun& run, PlaceKeyword& keyword) {
  try {
    run.Merge(keyword);
  } catch (const std::bad_alloc&) {
  }
}

// For a page "Intro" in the package "Jazz Guitar", the keyword index is offered "intro", "jazz
// guitar", "jazz" and "guitar", the search index "jazz" and "guitar". Because of its space, "jazz
// guitar" is merged only where that text is already filed; the index does not file it new.
void CKeywordExtractor::AddEntries(PagePlace& place) {
  using Title = PagePlace::Title;
  const auto intoKeywords = [this](PlaceKeyword& keyword) { Merge(m_runs->keywords, keyword); };
  WithKeyword(place.TitleText(Title::Own), place, Title::Own, intoKeywords);
  WithKeyword(place.TitleText(Title::Package), place, Title::Package, intoKeywords);
  // The runs of letters and digits of the package title, in both indexes.
  ForEachRun(place.TitleText(Title::Package), IsLetterOrDigit, [&](std::u16string_view word) {
    WithKeyword(word, place, Title::Combined, [this](PlaceKeyword& keyword) {
      Merge(m_runs->keywords, keyword);
      Merge(m_runs->search, keyword);
    });
  });
}

void CKeywordExtractor::AddClassifiedEntries(std::u16string_view value, const std::u16string& code,
                                             PagePlace& place, const Package& package) {
  using Title = PagePlace::Title;
  WithKeyword(value, place, Title::Package, [&](PlaceKeyword& classified) {
    // The inner catch keeps a classification that ran out of memory from costing the keyword index
    // its entry.
    try {
      m_classifications.AddKeyword(code, classified);
    } catch (const std::bad_alloc&) {
    }
    Merge(m_runs->keywords, classified);
  });
  const auto intoSearch = [&](std::u16string_view word) {
    WithKeyword(word, place, Title::Combined, [this](PlaceKeyword& keyword) { Merge(m_runs->search, keyword); });
  };
  ForEachWord(value, intoSearch);
  // These words depend on the package and not on `value`, so once for each place is enough. A
  // place without any classified keyword never gets them.
  if (place.KindWordsFiled()) {
    return;
  }
  if (package.isBook) {
    for (const std::u16string_view word : kBookWords) {
      intoSearch(word);
    }
  }
  if (package.isPublicDomain) {
    for (const std::u16string_view word : kPublicDomainWords) {
      intoSearch(word);
    }
  }
}

// A failure here drops the rest of the description's keywords but lets the walk go on. Walk counts
// the description as handled either way and does not try it again below this place.
void CKeywordExtractor::AddPackageKeywords(xmlNodePtr description, PagePlace& place,
                                           const Package& package) {
  try {
    ForEachClassifiedKeyword(description, [&](const std::u16string& text, const std::u16string& code) {
      AddClassifiedEntries(text, code, place, package);
    });
  } catch (...) {
  }
}

void CKeywordExtractor::Walk(xmlNodePtr node, xmlNodePtr description, const Package& package,
                             const std::u16string& pageFile, const std::u16string& elementCode) {
  const std::u16string title = ChildText(node, "Title");
  // A page summary names the page of the nodes below it, an element summary on a page their
  // element; the others pass on what they were given.
  std::u16string ownName;
  // Both point either at the caller's strings or at ownName, which lives in this frame until the
  // children are walked, so the references passed down stay valid.
  const std::u16string* page = &pageFile;
  const std::u16string* element = &elementCode;
  if (IsNerbElement(node, "PageSummary")) {
    // Without a FileName the page is empty, and neither this node nor those below it get a place
    // until a nested PageSummary names one.
    ownName = PlainAttributeText(node, "FileName").value_or(std::u16string());
    page = &ownName;
  } else if (IsNerbElement(node, "ElementSummary") && !pageFile.empty()) {
    // Without an ElementCode the element's title is filed under the bare page URL.
    ownName = PlainAttributeText(node, "ElementCode").value_or(std::u16string());
    element = &ownName;
  }
  bool handled = false;
  if (!title.empty() && !page->empty()) {
    std::u16string url = u"x-nerb://package." + package.guid + u"/" + *page;
    if (!element->empty()) {
      url += u"#" + *element;
    }
    PagePlace place(std::move(url), title, package.title);
    AddEntries(place);
    ForEachClassifiedKeyword(node, [&](const std::u16string& text, const std::u16string& code) {
      AddClassifiedEntries(text, code, place, package);
    });
    // The description's keywords go to the topmost place of each branch. With a root that has no
    // page above pages A and B, both A and B receive them, while the elements under A do not.
    if (description != nullptr) {
      AddPackageKeywords(description, place, package);
      handled = true;
    }
  }
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (IsNerbElement(child, "PageSummary") || IsNerbElement(child, "ElementSummary") ||
        IsNerbElement(child, "PackageSummary") || IsNerbElement(child, "PackageLayoutSummary")) {
      Walk(child, handled ? nullptr : description, package, *page, *element);
    }
  }
}

bool CKeywordExtractor::ExtractFromSummary(schema::IXmlNode* summary,
                                           schema::IXmlNode* description,
                                           const std::u16string& packageGuid,
                                           const std::u16string& packageTitle, bool isBook,
                                           bool isPublicDomain) {
  if (summary == nullptr) {
    return true;
  }
  try {
    std::lock_guard summaryLock(summary->GetLock());
    std::unique_lock<std::recursive_mutex> descriptionLock;
    if (description != nullptr) {
      // The mutex is recursive, so this also works when both nodes share one lock.
      descriptionLock = std::unique_lock(description->GetLock());
    }
    // After the nodes' locks, as every other path that holds a node and an index takes them.
    MergeRuns runs{CKeywordIndex::MergeRun(m_keywords), CKeywordIndex::MergeRun(m_search)};
    // The merge callbacks use this pointer without a test, and it refers to a local, so it must be
    // set before Walk and cleared on each way out.
    m_runs = &runs;
    const Package package{packageGuid, packageTitle, isBook, isPublicDomain};
    const std::u16string none;
    Walk(summary->GetNode(), description ? description->GetNode() : nullptr, package, none, none);
    m_runs = nullptr;
    return true;
  } catch (...) {
    // `runs` is already destroyed at this point, and its index locks are released with it.
    m_runs = nullptr;
    return false;
  }
}

void CKeywordExtractor::ExtractArtists(schema::IXmlNode* description,
                                       const std::u16string& packageGuid, CArtistIndex& artists) {
  if (description == nullptr) {
    return;
  }
  // An exception ends the loop without word to the caller; artists added before it stay.
  try {
    std::lock_guard lock(description->GetLock());
    for (xmlNodePtr keyword = description->GetNode()->children; keyword != nullptr;
         keyword = keyword->next) {
      if (IsNerbElement(keyword, "Keyword") && PlainAttributeIs(keyword, "ClassificationCode", u"Artist")) {
        artists.Add(packageGuid, ElementText(keyword));
      }
    }
  } catch (...) {
  }
}

} // namespace library
