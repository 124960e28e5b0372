#pragma once
// Distinct texts numbered 0, 1, 2 ... in order of first addition, with a hashed lookup from
// text to number (the texts are long URLs that share their prefix, which an ordered lookup
// would compare again at every step). The lookup is an open-addressed table of numbers, each
// beside its text's hash, over the one copy of each text: a text added costs no node and no
// second copy, and a probe compares texts only where the hashes agree. Stored as U32 n and
// the n Strings by number.
// [one thread at a time: owners lock around it]

#include "platform/archive/CArchive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace library {

class CStringTable {
 public:
  /// The number of `text`, appending it when new.
  int Add(std::u16string_view text);
  /// The number of `text`, or -1.
  int Find(std::u16string_view text) const;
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
  /// A slot of the lookup: the number of a text plus one (0: empty) and the text's hash, whose
  /// low bits give the slot a probe starts from.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t number = 0;
  };

  static std::uint32_t HashOf(std::u16string_view text);
  /// The position of the slot that holds `text`, or of the empty one where it would go (the
  /// lookup must have slots).
  std::size_t SlotOf(std::u16string_view text, std::uint32_t hash) const;
  /// The number `text` is filed under, or -1.
  int NumberOf(std::u16string_view text, std::uint32_t hash) const;
  /// Whether filing text number `n` would fill more than half of the lookup.
  bool MustGrow(std::size_t n) const { return (n + 1) * 2 > m_slots.size(); }
  /// Files text number `n` (whose hash is `hash`) in the lookup, growing it first when
  /// MustGrow; a text already filed then answers with number `n`.
  void File(std::uint32_t hash, std::size_t n);

  std::vector<std::u16string> m_texts;
  std::vector<Slot> m_slots;
  bool m_repeated = false;
};

} // namespace library
