/*
 * Keeps two numbered text tables, URLs and titles, with page links derived from the URL table, and
 * moves the tables to and from one archive section. Public methods take the recursive lock and
 * then use the tables directly or through the Locked helpers. A new text raises the changed flag,
 * and a new URL is also passed to the links. Loading rebuilds the links from the URLs read, and
 * saving is governed by the flag.
 */
#include "content/library/CUrlTitleIndex.h"

#include "content/library/SectionFile.h"

#include <atomic>

namespace library {

namespace {
// A plain pointer that owns nothing: whoever publishes a table has to withdraw it before the table
// is destroyed.
std::atomic<CUrlTitleIndex*> g_sharedTable{nullptr};
constexpr std::u16string_view kUrlTitleIndexBegin = u"UATI 1.0 begin";
constexpr std::u16string_view kUrlTitleIndexEnd = u"UATI 1.0 end";
} // namespace

void SetSharedUrlTitleTable(CUrlTitleIndex* table) { g_sharedTable.store(table); }

CUrlTitleIndex* SharedUrlTitleTable() { return g_sharedTable.load(); }

int CUrlTitleIndex::AddUrlLocked(std::u16string_view text) {
  const int count = m_urls.Count();
  const int number = m_urls.Add(text);
  // An appended text gets the old count as its number, a known one a smaller number: with 5 URLs
  // stored, 5 means new and 2 means found.
  if (number == count) {
    m_changed = true;
    // The links must learn of a new URL at once, because AddPlace asks for its page by number
    // straight afterwards.
    m_links.Added(m_urls, number);
  }
  return number;
}

int CUrlTitleIndex::AddTitleLocked(std::u16string_view text) {
  const int count = m_titles.Count();
  const int number = m_titles.Add(text);
  if (number == count) {
    m_changed = true;
  }
  return number;
}

int CUrlTitleIndex::AddUrl(const std::u16string& text) {
  std::lock_guard lock(m_lock);
  return AddUrlLocked(text);
}

int CUrlTitleIndex::AddTitle(const std::u16string& text) {
  std::lock_guard lock(m_lock);
  return AddTitleLocked(text);
}

PlaceNumbers CUrlTitleIndex::AddPlace(const std::u16string& url, const std::u16string& title) {
  std::lock_guard lock(m_lock);
  PlaceNumbers place;
  place.title = AddTitleLocked(title);
  place.url = AddUrlLocked(url);
  // The page links know already whether the URL holds '#': its text is searched again only
  // when it does, for the page's text.
  place.hasPage = m_links.PageOf(place.url) != UrlPageLinks::kNoPage;
  if (place.hasPage) {
    // For "a#b#c" the last '#' is at 3, so the page is "a#b".
    place.page = AddUrlLocked(std::u16string_view(url).substr(0, url.rfind(u'#')));
  }
  return place;
}

int CUrlTitleIndex::FindUrl(const std::u16string& text) const {
  std::lock_guard lock(m_lock);
  return m_urls.Find(text);
}

int CUrlTitleIndex::FindTitle(const std::u16string& text) const {
  std::lock_guard lock(m_lock);
  return m_titles.Find(text);
}

bool CUrlTitleIndex::UrlAt(int index, std::u16string& text) const {
  std::lock_guard lock(m_lock);
  return m_urls.At(index, text);
}

bool CUrlTitleIndex::TitleAt(int index, std::u16string& text) const {
  std::lock_guard lock(m_lock);
  return m_titles.At(index, text);
}

std::vector<std::u16string> CUrlTitleIndex::CopyUrls() const {
  std::lock_guard lock(m_lock);
  return m_urls.Texts();
}

std::vector<std::u16string> CUrlTitleIndex::CopyTitles() const {
  std::lock_guard lock(m_lock);
  return m_titles.Texts();
}

void CUrlTitleIndex::Clear() {
  std::lock_guard lock(m_lock);
  m_urls.Clear();
  m_titles.Clear();
  // The links refer to URLs by number, so they have to go together with the URL table.
  m_links.Clear();
  m_changed = true;
}

bool CUrlTitleIndex::IsChanged() const {
  std::lock_guard lock(m_lock);
  return m_changed;
}

// Takes no lock itself; Load and Save hold it. Both directions must keep the same order of markers
// and tables.
void CUrlTitleIndex::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteString(ar, kUrlTitleIndexBegin);
    m_urls.Serialize(ar);
    m_titles.Serialize(ar);
    WriteString(ar, kUrlTitleIndexEnd);
    return;
  }
  if (ReadString(ar) != kUrlTitleIndexBegin) {
    return;
  }
  m_urls.Serialize(ar);
  m_titles.Serialize(ar);
  ReadString(ar);
}

void CUrlTitleIndex::Load(const std::string& path) {
  std::lock_guard lock(m_lock);
  m_urls.Clear();
  m_titles.Clear();
  // Raised before reading, so that only a completed read can lower it again.
  m_changed = true;
  const SectionRead read = ReadSectionFile(path, [this](CArchive& ar) { Serialize(ar); });
  // The links are not part of the file, so they are derived again even when only some of the URLs
  // were read.
  m_links.Rebuild(m_urls);
  if (read == SectionRead::Done) {
    m_changed = false;
  }
}

bool CUrlTitleIndex::Save(const std::string& path) {
  std::lock_guard lock(m_lock);
  return SaveChangedSection(path, m_changed, [this](CArchive& ar) { Serialize(ar); });
}

} // namespace library
