/*
 * Keeps keyword objects by their text, merges new keywords into them, answers lookups and
 * intersections, and loads and saves the whole as a section file. Each text has a number in
 * m_texts that selects its object in m_objects, while m_order lists the numbers by text and is
 * sorted only on demand. Public operations take the recursive lock, and the private helpers rely
 * on it being held. m_changed tells Save whether there is something to write.
 */
#include "content/library/CKeywordIndex.h"

#include "content/library/KeywordIntersection.h"
#include "content/library/LibraryText.h"
#include "content/library/PackageUrl.h"
#include "content/library/SearchMember.h"
#include "content/library/SectionFile.h"
#include "content/library/SummaryTitle.h"
#include "content/schema/IXmlNode.h"

#include <algorithm>
#include <set>
#include <utility>

namespace library {

namespace {

/// The title a place of a search member gets from the package summary: the page part of the
/// URL (after the first '/' behind the package prefix) names the page and, after '#', the
/// element.
std::u16string RepairedTitle(const std::u16string& url, xmlNodePtr summary,
                             const std::u16string& packageTitle) {
  // A URL without the prefix or the slash leaves page and element empty. The summary is still
  // asked, with empty names.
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
    // The element is copied out before the page is shortened, because resize drops everything from
    // '#' on. For "p1.xml#e2" the hash is at 6, which gives the element "e2" and the page
    // "p1.xml".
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

void ReadKeywordRecords(CArchive& ar, const std::function<void(com::ComPtr<CKeywordObject>)>& file) {
  const std::uint32_t count = ReadU32Count(ar, 5);
  for (std::uint32_t i = 0; i < count; ++i) {
    com::ComPtr<CKeywordObject> keyword = com::MakeObject<CKeywordObject>();
    keyword->Record().Read(ar);
    // Handed over only after its record is read, so when Read throws, the earlier keywords are
    // already filed and the broken one is not.
    file(std::move(keyword));
  }
}

void SerializeKeywordMap(CArchive& ar, KeywordMap& map) {
  if (ar.IsStoring()) {
    WriteU32(ar, static_cast<std::uint32_t>(map.size()));
    // The map's order is the binary order of the texts, which is the order the stored form keeps.
    // Only the record is written; its text serves as the key again on reading.
    for (const auto& [text, keyword] : map) {
      keyword->Record().Write(ar);
    }
    return;
  }
  map.clear();
  ReadKeywordRecords(ar, [&map](com::ComPtr<CKeywordObject> keyword) {
    const std::u16string text = keyword->Record().Text();
    map[text] = std::move(keyword);
  });
}

// The pointer is borrowed from m_objects, so use it only while the lock is held and the entry
// stands. The match is exact, with no lower-casing here.
CKeywordObject* CKeywordIndex::Find(std::u16string_view text) const {
  const int number = m_texts.Find(text);
  return number < 0 ? nullptr : m_objects[static_cast<std::size_t>(number)].Get();
}

void CKeywordIndex::File(std::u16string_view text, com::ComPtr<CKeywordObject> keyword) {
  const auto number = static_cast<std::size_t>(m_texts.Add(text));
  // A number below the object count belongs to a text filed earlier. Its object is replaced, and
  // the order stays as it was because no text was added.
  if (number < m_objects.size()) {
    m_objects[number] = std::move(keyword);
    return;
  }
  // A text after every other keeps the order known, as each text of a file read back is.
  const std::vector<std::u16string>& texts = m_texts.Texts();
  // If "jazz" is last, filing "piano" appends to the order, while filing "guitar" makes it
  // unknown. It then stays unknown, whatever is filed next, until TextOrder sorts.
  m_orderKnown = m_orderKnown && (m_order.empty() || texts[static_cast<std::size_t>(m_order.back())] < texts[number]);
  if (m_orderKnown) {
    m_order.push_back(static_cast<int>(number));
  }
  m_objects.push_back(std::move(keyword));
}

// Although const, this may rewrite m_order, so even readers need the lock. The returned reference
// follows later filings, so do not file while looping over it.
const std::vector<int>& CKeywordIndex::TextOrder() const {
  if (!m_orderKnown) {
    const std::vector<std::u16string>& texts = m_texts.Texts();
    // Each number sorts with the leading units of its text beside it, so that most
    // comparisons read neither the string nor its units; the order is that of the texts.
    std::vector<std::pair<std::uint64_t, int>> keyed(texts.size());
    for (std::size_t n = 0; n < keyed.size(); ++n) {
      keyed[n] = {LeadingUnitsKey(texts[n]), static_cast<int>(n)};
    }
    std::sort(keyed.begin(), keyed.end(), [&texts](const auto& a, const auto& b) {
      // Differing keys settle the order, but equal keys do not prove equal texts, so ties compare
      // the full strings.
      if (a.first != b.first) {
        return a.first < b.first;
      }
      return texts[static_cast<std::size_t>(a.second)] < texts[static_cast<std::size_t>(b.second)];
    });
    m_order.resize(keyed.size());
    for (std::size_t n = 0; n < keyed.size(); ++n) {
      m_order[n] = keyed[n].second;
    }
    // Set last, so that an exception on the way leaves the order unknown and the next call sorts
    // afresh.
    m_orderKnown = true;
  }
  return m_order;
}

// Leaves m_changed alone; Clear and Load set it themselves. An index without texts counts as
// sorted.
void CKeywordIndex::Empty() {
  m_texts.Clear();
  m_objects.clear();
  m_order.clear();
  m_orderKnown = true;
}

void CKeywordIndex::Write(CArchive& ar) const {
  WriteU32(ar, static_cast<std::uint32_t>(m_objects.size()));
  for (const int number : TextOrder()) {
    m_objects[static_cast<std::size_t>(number)]->Record().Write(ar);
  }
}

// A new keyword is filed as the caller's own object, so the same object can come back later. The
// pointer comparison then keeps it from being merged into itself.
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
  // `keyword` is not moved here, because `text` refers into its record and must outlast the call.
  FileOrMerge(text, keyword, IsAllAlphanumeric(text));
  // Set even when the keyword was dropped or the merge added nothing.
  m_changed = true;
}

void CKeywordIndex::Merge(PlaceKeyword& keyword) {
  std::lock_guard lock(m_lock);
  MergeHeld(keyword);
}

// The object is asked for only when a text is filed new; for a known text the place alone is
// merged. A new "c-dur" is dropped for its hyphen, but if MergePackageMember has filed that text
// before, the place is added to it.
void CKeywordIndex::MergeHeld(PlaceKeyword& keyword) {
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

// Returns the filed object itself, so later merges show through it.
com::ComPtr<CKeywordObject> CKeywordIndex::Lookup(const std::u16string& text) const {
  std::lock_guard lock(m_lock);
  return com::ComPtr<CKeywordObject>(Find(text));
}

std::size_t CKeywordIndex::Count() const {
  std::lock_guard lock(m_lock);
  return m_objects.size();
}

void CKeywordIndex::Clear() {
  std::lock_guard lock(m_lock);
  Empty();
  m_changed = true;
}

bool CKeywordIndex::IsChanged() const {
  std::lock_guard lock(m_lock);
  return m_changed;
}

std::vector<std::u16string> CKeywordIndex::ListTexts() const {
  std::lock_guard lock(m_lock);
  std::vector<std::u16string> texts;
  for (const int number : TextOrder()) {
    const std::u16string& text = m_texts.Texts()[static_cast<std::size_t>(number)];
    if (!text.empty()) {
      texts.push_back(text);
    }
  }
  return texts;
}

void CKeywordIndex::MatchAll(std::map<std::u16string, std::u16string>& result) const {
  std::lock_guard lock(m_lock);
  std::vector<const CKeyword*> records;
  // The order matters: IntersectKeywords starts from the places of the first record, and here that
  // is the lowest text.
  for (const int number : TextOrder()) {
    records.push_back(&m_objects[static_cast<std::size_t>(number)]->Record());
  }
  IntersectKeywords(records, result);
}

bool CKeywordIndex::MatchTexts(const std::vector<std::u16string>& texts,
                               std::map<std::u16string, std::u16string>& result) const {
  std::lock_guard lock(m_lock);
  // The set both removes repeats and sorts: "guitar", "blues", "guitar" becomes "blues", "guitar".
  // With no texts at all nothing is missing, and the result is true.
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
  // A repair needs both the summary and the package title; without either one, titles are taken as
  // the member has them.
  const bool repair = summaryNode != nullptr && !packageTitle.empty();
  ReadSectionFile(memberPath, [&](CArchive& ar) {
    ReadSearchMember(ar, [&](SearchMemberEntry& entry) {
      com::ComPtr<CKeywordObject> keyword = CKeywordObject::CreateWithText(entry.text);
      for (auto& [url, title] : entry.places) {
        if (repair && (title.empty() || title == url)) {
          title = RepairedTitle(url, summaryNode, packageTitle);
        }
        // Adding the places by text gives them numbers in the shared table, which FileOrMerge
        // needs to merge records by number.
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
  Empty();
  m_changed = true;
  // A read that breaks off keeps the records before the break.
  const SectionRead read = ReadSectionFile(path, [this](CArchive& ar) {
    ReadKeywordRecords(ar, [this](com::ComPtr<CKeywordObject> keyword) {
      const std::u16string text = keyword->Record().Text();
      // File replaces, so of two records with the same text the later one wins.
      File(text, std::move(keyword));
    });
  });
  // Only a complete read clears the flag set above. After any other outcome the index still counts
  // as changed, and the next Save has work to do.
  if (read == SectionRead::Done) {
    m_changed = false;
  }
}

bool CKeywordIndex::Save(const std::string& path) {
  std::lock_guard lock(m_lock);
  // Write runs under the lock, so the file shows a single state of the index. An order left
  // unknown by earlier filings is sorted at this point.
  return SaveChangedSection(path, m_changed, [this](CArchive& ar) { Write(ar); });
}

} // namespace library
