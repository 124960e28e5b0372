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

#include <cstring>
#include <exception>
#include <mutex>
#include <optional>

namespace library {

namespace {

constexpr std::u16string_view kLegacyId = u"LegacyID";
constexpr std::u16string_view kBookWords[] = {u"Book", u"Books", u"Method", u"Methods", u"Tutorial"};
constexpr std::u16string_view kPublicDomainWords[] = {u"publicdomain", u"pd"};

/// Whether two texts hold the same units, compared as bytes: the URLs of one package share
/// a long beginning, which a unit-by-unit comparison walks every time.
bool SameUnits(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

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
      visit(ElementText(child), *code);
    }
  }
}

} // namespace

const PlaceNumbers& CKeywordExtractor::Place(const std::u16string& url, const std::u16string& title) {
  // The place filed last is asked for most, so the slots are searched from it backwards. A
  // page's places share its URL under several titles: a slot at the URL gives its numbers, so
  // that only the title is looked up.
  std::optional<PlaceNumbers> atUrl;
  for (std::size_t back = 1; back <= m_recentPlaces.size(); ++back) {
    const RecentPlace& recent =
        m_recentPlaces[(m_nextRecent + m_recentPlaces.size() - back) % m_recentPlaces.size()];
    if (!SameUnits(recent.url, url)) {
      continue;
    }
    if (SameUnits(recent.title, title)) {
      return recent.numbers;
    }
    if (!atUrl) {
      atUrl = recent.numbers;
    }
  }
  RecentPlace& slot = m_recentPlaces[m_nextRecent];
  m_nextRecent = (m_nextRecent + 1) % m_recentPlaces.size();
  slot.numbers = atUrl ? FileTitleAtPlace(*atUrl, title) : FilePlaceTexts(url, title);
  slot.url = url;
  slot.title = title;
  return slot.numbers;
}

std::optional<PlaceKeyword> CKeywordExtractor::MakeKeyword(std::u16string_view text,
                                                           const std::u16string& url,
                                                           const std::u16string& title) {
  try {
    return PlaceKeyword(ToLower(text), Place(url, title));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

void CKeywordExtractor::Merge(CKeywordIndex& index, std::optional<PlaceKeyword>& keyword) {
  if (!keyword) {
    return;
  }
  try {
    index.Merge(*keyword);
  } catch (const std::bad_alloc&) {
  }
}

void CKeywordExtractor::AddEntries(const std::u16string& url, const std::u16string& title,
                                   const std::u16string& packageTitle,
                                   const std::u16string& combined) {
  std::optional<PlaceKeyword> keyword = MakeKeyword(title, url, title);
  Merge(m_keywords, keyword);
  keyword = MakeKeyword(packageTitle, url, packageTitle);
  Merge(m_keywords, keyword);
  // The runs of letters and digits of the package title, in both indexes.
  std::size_t start = 0;
  while (start < packageTitle.size()) {
    while (start < packageTitle.size() && !IsLetterOrDigit(packageTitle[start])) {
      ++start;
    }
    std::size_t end = start;
    while (end < packageTitle.size() && IsLetterOrDigit(packageTitle[end])) {
      ++end;
    }
    if (end > start) {
      keyword = MakeKeyword(std::u16string_view(packageTitle).substr(start, end - start), url, combined);
      Merge(m_keywords, keyword);
      Merge(m_search, keyword);
    }
    start = end;
  }
}

void CKeywordExtractor::AddClassifiedEntries(const std::u16string& value, const std::u16string& code,
                                             const std::u16string& url, const std::u16string& combined,
                                             const std::u16string& packageTitle, bool isBook,
                                             bool isPublicDomain) {
  if (std::optional<PlaceKeyword> classified = MakeKeyword(value, url, packageTitle)) {
    try {
      m_classifications.AddKeyword(code, *classified);
    } catch (const std::bad_alloc&) {
    }
    Merge(m_keywords, classified);
  }
  std::vector<std::u16string> words = SplitIntoWords(value);
  if (isBook) {
    words.insert(words.end(), std::begin(kBookWords), std::end(kBookWords));
  }
  if (isPublicDomain) {
    words.insert(words.end(), std::begin(kPublicDomainWords), std::end(kPublicDomainWords));
  }
  for (const std::u16string& word : words) {
    if (!word.empty()) {
      std::optional<PlaceKeyword> keyword = MakeKeyword(word, url, combined);
      Merge(m_search, keyword);
    }
  }
}

void CKeywordExtractor::AddPackageKeywords(xmlNodePtr description, const std::u16string& url,
                                           const std::u16string& combined,
                                           const std::u16string& packageTitle, bool isBook,
                                           bool isPublicDomain) {
  try {
    ForEachClassifiedKeyword(description, [&](const std::u16string& text, const std::u16string& code) {
      AddClassifiedEntries(text, code, url, combined, packageTitle, isBook, isPublicDomain);
    });
  } catch (...) {
  }
}

void CKeywordExtractor::Walk(xmlNodePtr node, xmlNodePtr description,
                             const std::u16string& packageGuid, const std::u16string& packageTitle,
                             std::u16string pageFile, std::u16string elementCode, bool isBook,
                             bool isPublicDomain) {
  const std::u16string title = ChildText(node, "Title");
  if (IsNerbElement(node, "PageSummary")) {
    pageFile = PlainAttributeText(node, "FileName").value_or(std::u16string());
  } else if (IsNerbElement(node, "ElementSummary") && !pageFile.empty()) {
    elementCode = PlainAttributeText(node, "ElementCode").value_or(std::u16string());
  }
  bool handled = false;
  if (!title.empty() && !pageFile.empty()) {
    std::u16string url = u"x-nerb://package." + packageGuid + u"/" + pageFile;
    if (!elementCode.empty()) {
      url += u"#" + elementCode;
    }
    const std::u16string combined = CombineTitles(title, packageTitle);
    AddEntries(url, title, packageTitle, combined);
    ForEachClassifiedKeyword(node, [&](const std::u16string& text, const std::u16string& code) {
      AddClassifiedEntries(text, code, url, combined, packageTitle, isBook, isPublicDomain);
    });
    if (description != nullptr) {
      AddPackageKeywords(description, url, combined, packageTitle, isBook, isPublicDomain);
      handled = true;
    }
  }
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (IsNerbElement(child, "PageSummary") || IsNerbElement(child, "ElementSummary") ||
        IsNerbElement(child, "PackageSummary") || IsNerbElement(child, "PackageLayoutSummary")) {
      Walk(child, handled ? nullptr : description, packageGuid, packageTitle, pageFile,
           elementCode, isBook, isPublicDomain);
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
      descriptionLock = std::unique_lock(description->GetLock());
    }
    Walk(summary->GetNode(), description ? description->GetNode() : nullptr, packageGuid,
         packageTitle, {}, {}, isBook, isPublicDomain);
    return true;
  } catch (...) {
    return false;
  }
}

void CKeywordExtractor::ExtractArtists(schema::IXmlNode* description,
                                       const std::u16string& packageGuid, CArtistIndex& artists) {
  if (description == nullptr) {
    return;
  }
  try {
    std::lock_guard lock(description->GetLock());
    for (xmlNodePtr keyword = description->GetNode()->children; keyword != nullptr;
         keyword = keyword->next) {
      if (IsNerbElement(keyword, "Keyword") && PlainAttributeText(keyword, "ClassificationCode") == u"Artist") {
        artists.Add(packageGuid, ElementText(keyword));
      }
    }
  } catch (...) {
  }
}

} // namespace library
