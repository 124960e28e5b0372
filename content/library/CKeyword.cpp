/*
 * Records the places of one keyword as pairs of numbers, URL to title, whose texts live in a table
 * shared by the records. Adding a place by text goes through that table first to get its numbers,
 * and text searches turn numbers back into texts. The add methods overwrite the title of a URL
 * already present, whereas the merge methods keep it. The order of insertion matters, because it
 * influences the walking order in which pairs are searched and stored.
 */
#include "content/library/CKeyword.h"

#include "content/library/CUrlTitleIndex.h"
#include "content/library/LibraryText.h"
#include "content/library/SectionFile.h"

namespace library {

namespace {

int FindOrAddTitle(const std::u16string& text) {
  CUrlTitleIndex* table = SharedUrlTitleTable();
  return table ? table->AddTitle(text) : -1;
}

int FindUrlNumber(const std::u16string& text) {
  CUrlTitleIndex* table = SharedUrlTitleTable();
  return table ? table->FindUrl(text) : -1;
}

int FindTitleNumber(const std::u16string& text) {
  CUrlTitleIndex* table = SharedUrlTitleTable();
  return table ? table->FindTitle(text) : -1;
}

std::u16string UrlText(int number) {
  std::u16string text;
  if (CUrlTitleIndex* table = SharedUrlTitleTable()) {
    table->UrlAt(number, text);
  }
  return text;
}

std::u16string TitleText(int number) {
  std::u16string text;
  if (CUrlTitleIndex* table = SharedUrlTitleTable()) {
    table->TitleAt(number, text);
  }
  return text;
}

} // namespace

// Cuts at the last '#': "a.html#x#y" gives "a.html#x". The flag is needed because "#x" also gives
// an empty string, yet did hold a '#'.
std::u16string PageUrlOf(const std::u16string& url, bool& hadHash) {
  const std::size_t hash = url.rfind(u'#');
  hadHash = hash != std::u16string::npos;
  return hadHash ? url.substr(0, hash) : std::u16string();
}

void CKeyword::SetText(std::u16string_view text) { m_text = ToLower(text); }

std::vector<std::pair<std::int32_t, std::int32_t>> CKeyword::Associations() const {
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  m_associations.ForEachInOrder([&pairs](std::int32_t url, std::int32_t title) { pairs.emplace_back(url, title); });
  return pairs;
}

void CKeyword::SetAssociation(std::int32_t url, std::int32_t title) {
  m_associations.Set(url, title);
}

PlaceNumbers FilePlaceTexts(const std::u16string& url, const std::u16string& title) {
  if (CUrlTitleIndex* table = SharedUrlTitleTable()) {
    return table->AddPlace(url, title);
  }
  PlaceNumbers place;
  // Without a table only the page flag is worked out; the numbers keep their defaults.
  PageUrlOf(url, place.hasPage);
  return place;
}

PlaceNumbers FileTitleAtPlace(const PlaceNumbers& filed, const std::u16string& title) {
  // The copy carries over the URL number, the page number and the page flag, so only the title
  // differs.
  PlaceNumbers place = filed;
  place.title = FindOrAddTitle(title);
  return place;
}

void CKeyword::AddPackage(const std::u16string& url, const std::u16string& title) {
  AddPlace(FilePlaceTexts(url, title));
}

void CKeyword::AddPlace(const PlaceNumbers& place) {
  m_associations.Set(place.url, place.title);
  if (place.hasPage) {
    m_associations.Set(place.page, place.title);
  }
}

void CKeyword::MergePlace(const std::u16string& url, const std::u16string& title) {
  const int urlNumber = FindUrlNumber(url);
  if (!m_associations.Contains(urlNumber)) {
    m_associations.Set(urlNumber, FindTitleNumber(title));
  }
}

void CKeyword::MergePlace(const PlaceNumbers& place) {
  const auto mergeUrl = [&](std::int32_t url) { m_associations.Insert(url, place.title); };
  // A page with the same number as its URL is one entry, so a single insertion is enough.
  if (!place.hasPage || place.page == place.url) {
    mergeUrl(place.url);
    return;
  }
  // A record of the place files the URL, then the page: the page walks first unless its
  // bucket comes after the URL's.
  if (BucketOf(place.page) <= BucketOf(place.url)) {
    // With the URL in bucket 5, a page in bucket 3 or 5 is merged first, and a page in bucket 9
    // second. This matches what MergeRecord would do with a record of that one place.
    mergeUrl(place.page);
    mergeUrl(place.url);
  } else {
    mergeUrl(place.url);
    mergeUrl(place.page);
  }
}

void CKeyword::MergeRecord(const CKeyword& other) {
  const auto mergePlace = [this](std::int32_t url, std::int32_t title) { m_associations.Insert(url, title); };
  // A record of one place, as the extraction makes them, needs no walking order.
  if (other.Count() == 1) {
    other.ForEachAssociation(mergePlace);
    return;
  }
  // With several places the walking order of the other record decides the order of insertion here,
  // so the unordered visit used above would not do.
  other.m_associations.ForEachInOrder(mergePlace);
}

bool CKeyword::FindExactOrContained(const std::u16string& url, std::u16string& title) const {
  // The exact match costs one lookup by number; only when it fails are the texts of the stored
  // URLs fetched and compared one by one.
  if (const std::int32_t* exact = m_associations.Find(FindUrlNumber(url))) {
    title = TitleText(*exact);
    return true;
  }
  for (const auto& [urlNumber, titleNumber] : m_associations.InOrder()) {
    // The stored URL must contain the one asked for, not the reverse: "b.html" finds "a/b.html",
    // but "a/b.html" does not find "b.html". The first hit in walking order wins.
    if (UrlText(*urlNumber).find(url) != std::u16string::npos) {
      title = TitleText(*titleNumber);
      return true;
    }
  }
  return false;
}

bool CKeyword::FindURL(const std::u16string& url, std::u16string& title) const {
  if (FindExactOrContained(url, title)) {
    return true;
  }
  bool hadHash = false;
  const std::u16string page = PageUrlOf(url, hadHash);
  // Asked for "b.html#s2" with only "a/b.html" stored, the first pass fails and this one finds it
  // through "b.html".
  return hadHash && FindExactOrContained(page, title);
}

bool CKeyword::HasUrl(const std::u16string& url) const {
  if (m_associations.Contains(FindUrlNumber(url))) {
    return true;
  }
  bool hadHash = false;
  const std::u16string page = PageUrlOf(url, hadHash);
  return hadHash && m_associations.Contains(FindUrlNumber(page));
}

void CKeyword::Write(CArchive& ar) const {
  WriteString(ar, m_text);
  // A record's places run to tens of thousands: their numbers go a bufferful at a time.
  U32Writer numbers(ar);
  numbers.Add(static_cast<std::uint32_t>(m_associations.Size()));
  m_associations.ForEachInOrder([&numbers](std::int32_t url, std::int32_t title) {
    // The cast keeps the bits, so -1 is stored as 4294967295 and Read turns it back into -1.
    numbers.Add(static_cast<std::uint32_t>(url));
    numbers.Add(static_cast<std::uint32_t>(title));
  });
  // Numbers still held in the buffer must reach the archive before anything else is written to it.
  numbers.Flush();
}

void CKeyword::Read(CArchive& ar) {
  SetText(ReadString(ar));
  // One pair is two U32 numbers, 8 bytes.
  const std::uint32_t count = ReadU32Count(ar, 8);
  for (std::uint32_t i = 0; i < count; ++i) {
    // URL and title are read in separate statements because the order of evaluation of function
    // arguments is not fixed, and the two could be swapped.
    const auto url = static_cast<std::int32_t>(ReadU32(ar));
    const auto title = static_cast<std::int32_t>(ReadU32(ar));
    // If a URL number occurs twice, the later title replaces the earlier one.
    m_associations.Set(url, title);
  }
}

} // namespace library
