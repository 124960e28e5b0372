#pragma once
// The one table of URL texts and title texts that keywords point into by number, stored as
// UATIndex.idx: String "UATI 1.0 begin", the URL table, the title table, String "UATI 1.0 end".
// Every operation takes the table's lock: the index engine adds texts on its worker thread
// while queries read texts by number. [any thread]

#include "content/library/CStringTable.h"
#include "content/library/PlaceNumbers.h"
#include "content/library/UrlPageLinks.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace library {

class CUrlTitleIndex {
 public:
  virtual ~CUrlTitleIndex() = default;

  /// The number of the text in its table, appending it when new (and only then marking the
  /// tables changed).
  int AddUrl(const std::u16string& text);
  int AddTitle(const std::u16string& text);
  /// Finds or adds the texts of a place, as AddTitle and AddUrl would one after the other,
  /// under one hold of the lock: the title, the URL and, for a URL holding '#', its page
  /// (the URL up to its last '#'), in that order.
  PlaceNumbers AddPlace(const std::u16string& url, const std::u16string& title);
  /// The number of the text, or -1.
  int FindUrl(const std::u16string& text) const;
  int FindTitle(const std::u16string& text) const;
  /// Copies the text of a number; false for a number outside the table.
  bool UrlAt(int index, std::u16string& text) const;
  bool TitleAt(int index, std::u16string& text) const;
  /// Every text in number order.
  std::vector<std::u16string> CopyUrls() const;
  std::vector<std::u16string> CopyTitles() const;
  /// Runs `read(urls, titles, links)` over the tables and the URLs' page links under the
  /// table's lock, for lookups by number that take the lock once.
  template <class Read>
  decltype(auto) ReadTables(Read&& read) const {
    std::lock_guard lock(m_lock);
    return read(m_urls, m_titles, m_links);
  }
  /// Empties both tables (marks them changed).
  void Clear();
  bool IsChanged() const;

  /// Empties the tables and reads the file; an unknown first marker leaves them empty and
  /// saved, a read that fails part-way leaves what was read, marked changed.
  void Load(const std::string& path);
  /// Writes the file when the tables changed since the last load or save; false when that
  /// write failed (the tables stay marked changed).
  bool Save(const std::string& path);

 private:
  void Serialize(CArchive& ar);
  /// AddUrl and AddTitle with the lock held.
  int AddUrlLocked(std::u16string_view text);
  int AddTitleLocked(std::u16string_view text);

  mutable std::recursive_mutex m_lock;
  CStringTable m_urls;
  CStringTable m_titles;
  UrlPageLinks m_links;
  bool m_changed = true;
};

/// Sets or clears (null) the module-wide table that keywords use. [any thread]
void SetSharedUrlTitleTable(CUrlTitleIndex* table);
/// The module-wide table, or null. [any thread]
CUrlTitleIndex* SharedUrlTitleTable();

} // namespace library
