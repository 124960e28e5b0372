#include "content/catalog/internal/FileNumberLookup.h"

#include <utility>

namespace catalog::internal {

namespace {

/// The slot a probe for `hash` starts from takes the low bits: every bit of the hash is mixed
/// into them first, so that hashes that differ only in their high bits part too.
std::size_t Spread(std::int32_t hash) {
  auto x = static_cast<std::uint32_t>(hash);
  x = (x ^ (x >> 16)) * 0x45D9F3Bu;
  x = (x ^ (x >> 16)) * 0x45D9F3Bu;
  return x ^ (x >> 16);
}

} // namespace

std::size_t FileNumberLookup::SlotOf(std::int32_t hash) const {
  const std::size_t mask = m_slots.size() - 1;
  std::size_t at = Spread(hash) & mask;
  while (m_slots[at].used && m_slots[at].hash != hash) {
    at = (at + 1) & mask;
  }
  return at;
}

std::optional<std::int32_t> FileNumberLookup::Find(std::int32_t hash) const {
  if (m_slots.empty()) {
    return std::nullopt;
  }
  const Slot& slot = m_slots[SlotOf(hash)];
  return slot.used ? std::optional<std::int32_t>(slot.number) : std::nullopt;
}

void FileNumberLookup::Place(std::int32_t hash, std::int32_t number) {
  m_slots[SlotOf(hash)] = Slot{hash, number, true};
}

void FileNumberLookup::Reserve(std::size_t count) {
  std::size_t size = m_slots.empty() ? 16 : m_slots.size();
  while (size < count * 2) {
    size *= 2;
  }
  if (size == m_slots.size()) {
    return;
  }
  const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
  for (const Slot& slot : old) {
    if (slot.used) {
      Place(slot.hash, slot.number);
    }
  }
}

void FileNumberLookup::Set(std::int32_t hash, std::int32_t number) {
  m_map[hash] = number;
  Reserve(m_map.size());
  Place(hash, number);
}

void FileNumberLookup::Assign(LookupMap map) {
  m_map = std::move(map);
  m_slots.clear();
  Reserve(m_map.size());
  for (const auto& [hash, number] : m_map) {
    Place(hash, number);
  }
}

void FileNumberLookup::Clear() {
  m_map.clear();
  m_slots.clear();
}

} // namespace catalog::internal
