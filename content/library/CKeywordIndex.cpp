#include "content/library/CKeywordIndex.h"

#include "content/library/KeywordIntersection.h"
#include "content/library/LibraryText.h"
#include "content/library/PackageUrl.h"
#include "content/library/SearchMember.h"
#include "content/library/SectionFile.h"
#include "content/library/SummaryTitle.h"
#include "content/schema/IXmlNode.h"

#include <set>

namespace library {

namespace {

/// The title a place of a search member gets from the package summary: the page part of the
/// URL (after the first '/' behind the package prefix) names the page and, after '#', the
/// element.
std::u16string RepairedTitle(const std::u16string& url, xmlNodePtr summary,
                             const std::u16string& packageTitle) {
  std::u16string page;
  if (url.starts_with(kPackageUrlPrefix)) {
    const std::size_t slash = url.find(u'/', kPackageUrlPrefix.size());
    if (slash != std::u16string::npos) {
      page = url.substr(slash + 1);
    }
  }
  std::u16string element;
  const std::size_t hash = page.find(u'#');
  if (hash != std::u16string::npos) {
    element = page.substr(hash + 1);
    page.resize(hash);
  }
  std::u16string pageTitle;
  try {
    pageTitle = FindSummaryTitle(summary, page, element);
  } catch (...) {
    // A DOM failure (DomError, CNodeException) reads as a summary without that page.
  }
  return CombineTitles(pageTitle, packageTitle);
}

} // namespace

void SerializeKeywordMap(CArchive& ar, KeywordMap& map) {
  if (ar.IsStoring()) {
    WriteU32(ar, static_cast<std::uint32_t>(map.size()));
    for (const auto& [text, keyword] : map) {
      keyword->Record().Write(ar);
    }
    return;
  }
  map.clear();
  const std::uint32_t count = ReadU32Count(ar, 5);
  for (std::uint32_t i = 0; i < count; ++i) {
    com::ComPtr<CKeywordObject> keyword = com::MakeObject<CKeywordObject>();
    keyword->Record().Read(ar);
    const std::u16string text = keyword->Record().Text();
    map[text] = std::move(keyword);
  }
}

CKeywordObject* CKeywordIndex::Find(std::u16string_view text) const {
  const auto found = m_byText.find(text);
  return found == m_byText.end() ? nullptr : found->second;
}

void CKeywordIndex::File(std::u16string_view text, com::ComPtr<CKeywordObject> keyword) {
  const auto filed = m_keywords.emplace(std::u16string(text), std::move(keyword)).first;
  m_byText.emplace(filed->first, filed->second.Get());
}

void CKeywordIndex::IndexTexts() {
  m_byText.clear();
  m_byText.reserve(m_keywords.size());
  for (const auto& [text, keyword] : m_keywords) {
    m_byText.emplace(text, keyword.Get());
  }
}

void CKeywordIndex::FileOrMerge(const std::u16string& text, com::ComPtr<CKeywordObject> keyword,
                                bool fileNew) {
  CKeywordObject* filed = Find(text);
  if (filed == nullptr) {
    if (fileNew) {
      File(text, std::move(keyword));
    }
  } else if (filed != keyword.Get()) {
    // Both records number their places in the one shared table: merged by number.
    filed->Record().MergeRecord(keyword->Record());
  }
}

void CKeywordIndex::Merge(com::ComPtr<CKeywordObject> keyword) {
  if (!keyword) {
    return;
  }
  std::lock_guard lock(m_lock);
  const std::u16string& text = keyword->Record().Text();
  FileOrMerge(text, keyword, IsAllAlphanumeric(text));
  m_changed = true;
}

void CKeywordIndex::Merge(PlaceKeyword& keyword) {
  std::lock_guard lock(m_lock);
  const std::u16string_view text = keyword.Text();
  CKeywordObject* filed = Find(text);
  if (filed == nullptr) {
    if (IsAllAlphanumeric(text)) {
      File(text, keyword.Object());
    }
  } else if (!keyword.IsObject(filed)) {
    filed->Record().MergePlace(keyword.Place());
  }
  m_changed = true;
}

com::ComPtr<CKeywordObject> CKeywordIndex::Lookup(const std::u16string& text) const {
  std::lock_guard lock(m_lock);
  return com::ComPtr<CKeywordObject>(Find(text));
}

std::size_t CKeywordIndex::Count() const {
  std::lock_guard lock(m_lock);
  return m_keywords.size();
}

void CKeywordIndex::Clear() {
  std::lock_guard lock(m_lock);
  m_byText.clear();
  m_keywords.clear();
  m_changed = true;
}

bool CKeywordIndex::IsChanged() const {
  std::lock_guard lock(m_lock);
  return m_changed;
}

std::vector<std::u16string> CKeywordIndex::ListTexts() const {
  std::lock_guard lock(m_lock);
  std::vector<std::u16string> texts;
  for (const auto& [text, keyword] : m_keywords) {
    if (!text.empty()) {
      texts.push_back(text);
    }
  }
  return texts;
}

void CKeywordIndex::MatchAll(std::map<std::u16string, std::u16string>& result) const {
  std::lock_guard lock(m_lock);
  std::vector<const CKeyword*> records;
  for (const auto& [text, keyword] : m_keywords) {
    records.push_back(&keyword->Record());
  }
  IntersectKeywords(records, result);
}

bool CKeywordIndex::MatchTexts(const std::vector<std::u16string>& texts,
                               std::map<std::u16string, std::u16string>& result) const {
  std::lock_guard lock(m_lock);
  const std::set<std::u16string> distinct(texts.begin(), texts.end());
  std::vector<const CKeyword*> records;
  for (const std::u16string& text : distinct) {
    const CKeywordObject* found = Find(text);
    if (found == nullptr) {
      return false;
    }
    records.push_back(&found->Record());
  }
  IntersectKeywords(records, result);
  return true;
}

void CKeywordIndex::MergePackageMember(const std::string& memberPath, schema::IXmlNode* summary,
                                       const std::u16string& packageTitle) {
  // The node's document lock comes before the index lock, as where keywords are extracted
  // from a summary, so that the two orders never meet.
  std::unique_lock<std::recursive_mutex> summaryLock;
  xmlNodePtr summaryNode = nullptr;
  if (summary != nullptr) {
    summaryLock = std::unique_lock(summary->GetLock());
    summaryNode = summary->GetNode();
  }
  std::lock_guard lock(m_lock);
  const bool repair = summaryNode != nullptr && !packageTitle.empty();
  ReadSectionFile(memberPath, [&](CArchive& ar) {
    ReadSearchMember(ar, [&](SearchMemberEntry& entry) {
      com::ComPtr<CKeywordObject> keyword = CKeywordObject::CreateWithText(entry.text);
      for (auto& [url, title] : entry.places) {
        if (repair && (title.empty() || title == url)) {
          title = RepairedTitle(url, summaryNode, packageTitle);
        }
        keyword->Record().AddPackage(url, title);
      }
      const std::u16string text = keyword->Record().Text();
      FileOrMerge(text, std::move(keyword), true);
    });
  });
  m_changed = true;
}

void CKeywordIndex::Load(const std::string& path) {
  std::lock_guard lock(m_lock);
  m_byText.clear();
  m_keywords.clear();
  m_changed = true;
  const SectionRead read =
      ReadSectionFile(path, [this](CArchive& ar) { SerializeKeywordMap(ar, m_keywords); });
  // A read that breaks off keeps the records before the break.
  IndexTexts();
  if (read == SectionRead::Done) {
    m_changed = false;
  }
}

bool CKeywordIndex::Save(const std::string& path) {
  std::lock_guard lock(m_lock);
  return SaveChangedSection(path, m_changed,
                            [this](CArchive& ar) { SerializeKeywordMap(ar, m_keywords); });
}

} // namespace library
