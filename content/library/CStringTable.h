#pragma once
// Distinct texts numbered 0, 1, 2 ... in order of first addition, with a hashed lookup from
// text to number (the texts are long URLs that share their prefix, which an ordered lookup
// would compare again at every step). Stored as U32 n and the n Strings by number.
// [one thread at a time: owners lock around it]

#include "platform/archive/CArchive.h"

#include <unordered_map>
#include <string>
#include <vector>

namespace library {

class CStringTable {
 public:
  /// The number of `text`, appending it when new.
  int Add(const std::u16string& text);
  /// The number of `text`, or -1.
  int Find(const std::u16string& text) const;
  /// The text of number `n`; empty when `n` lies outside 0 to Count()-1.
  std::u16string GetAt(int n) const;
  /// Copies the text of number `n`; false outside 0 to Count()-1.
  bool At(int n, std::u16string& text) const;
  int Count() const { return static_cast<int>(m_texts.size()); }
  const std::vector<std::u16string>& Texts() const { return m_texts; }
  /// Whether number `n` holds a text that is not empty; false outside 0 to Count()-1.
  bool HasTextAt(int n) const { return n >= 0 && n < Count() && !m_texts[static_cast<std::size_t>(n)].empty(); }
  /// Whether a text read from a file was stored twice, so that some numbers are not the
  /// ones their texts are found under.
  bool HasRepeatedTexts() const { return m_repeated; }
  void Clear();

  /// Writes the table, or empties it and reads one. A text stored twice keeps both numbers;
  /// lookups find the later one.
  void Serialize(CArchive& ar);

 private:
  std::unordered_map<std::u16string, int> m_numbers;
  std::vector<std::u16string> m_texts;
  bool m_repeated = false;
};

} // namespace library
