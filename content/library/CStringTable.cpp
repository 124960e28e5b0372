#include "content/library/CStringTable.h"

#include "content/library/SameUnits.h"
#include "content/library/SectionFile.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace library {

std::uint32_t CStringTable::HashOf(std::u16string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::u16string_view>()(text));
}

std::size_t CStringTable::SlotOf(std::u16string_view text, std::uint32_t hash) const {
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = m_slots[at];
    if (slot.number == 0 || (slot.hash == hash && SameUnits(m_texts[slot.number - 1], text))) {
      return at;
    }
  }
}

int CStringTable::NumberOf(std::u16string_view text, std::uint32_t hash) const {
  return m_slots.empty() ? -1 : static_cast<int>(m_slots[SlotOf(text, hash)].number) - 1;
}

void CStringTable::File(std::uint32_t hash, std::size_t n) {
  if (MustGrow(n)) {
    // Twice the size, each number moved by its hash alone.
    const std::vector<Slot> old =
        std::exchange(m_slots, std::vector<Slot>(std::max<std::size_t>(16, m_slots.size() * 2)));
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& moved : old) {
      if (moved.number != 0) {
        std::size_t at = moved.hash & mask;
        while (m_slots[at].number != 0) {
          at = (at + 1) & mask;
        }
        m_slots[at] = moved;
      }
    }
  }
  m_slots[SlotOf(m_texts[n], hash)] = Slot{hash, static_cast<std::uint32_t>(n + 1)};
}

int CStringTable::Add(std::u16string_view text) {
  const std::uint32_t hash = HashOf(text);
  const std::size_t n = m_texts.size();
  if (m_slots.empty() || MustGrow(n)) {
    if (const int found = NumberOf(text, hash); found >= 0) {
      return found;
    }
    m_texts.emplace_back(text);
    File(hash, n);
    return static_cast<int>(n);
  }
  // The empty slot the probe ends on is where the new text goes: one probe, not two.
  Slot& slot = m_slots[SlotOf(text, hash)];
  if (slot.number != 0) {
    return static_cast<int>(slot.number) - 1;
  }
  m_texts.emplace_back(text);
  slot = Slot{hash, static_cast<std::uint32_t>(n + 1)};
  return static_cast<int>(n);
}

int CStringTable::Find(std::u16string_view text) const { return NumberOf(text, HashOf(text)); }

std::u16string CStringTable::GetAt(int n) const {
  std::u16string text;
  At(n, text);
  return text;
}

bool CStringTable::At(int n, std::u16string& text) const {
  if (n < 0 || n >= Count()) {
    return false;
  }
  text = m_texts[static_cast<std::size_t>(n)];
  return true;
}

void CStringTable::Clear() {
  m_slots.clear();
  m_texts.clear();
  m_repeated = false;
}

void CStringTable::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteU32(ar, static_cast<std::uint32_t>(m_texts.size()));
    for (const std::u16string& text : m_texts) {
      WriteString(ar, text);
    }
    return;
  }
  Clear();
  const std::uint32_t count = ReadU32Count(ar, 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    m_texts.push_back(ReadString(ar));
    const std::uint32_t hash = HashOf(m_texts.back());
    m_repeated = m_repeated || NumberOf(m_texts.back(), hash) >= 0;
    File(hash, m_texts.size() - 1);
  }
}

} // namespace library
