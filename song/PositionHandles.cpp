/*
 * Maps list slots to 32-bit numbers and back through one mutex-guarded table shared by all lists.
 * HandleOf claims a table entry and writes the number into the node; Resolve accepts a number only
 * while the entry's node and generation still match it. RetireHandle, which PosList calls when an
 * object with a handle leaves its list, clears the entry and queues it for reuse.
 */
#include "song/PositionHandles.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace song {
namespace {

constexpr int kIndexBits = 22;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

struct Slot {
  ListNodeBase* node = nullptr;
  std::uint32_t generation = 0;
};

struct Table {
  std::mutex mutex;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
};

Table& TheTable() {
  static Table table;
  return table;
}

// Index 0 with generation 1 gives 1 | (1 << 22) = 0x400001.
std::uint32_t MakeHandle(std::uint32_t index, std::uint32_t generation) {
  // Slot numbers count from 1 so that no handle is 0.
  return ((index + 1) & kIndexMask) | (generation << kIndexBits);
}

} // namespace

std::uint32_t PositionHandles::HandleOf(Position pos) {
  if (!pos) return 0;
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  if (pos->handle) return pos->handle;
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    // The last index allowed is kIndexMask - 1; one more would make index + 1 wrap to 0 under the
    // mask.
    if (index >= kIndexMask) return 0;  // table full: the item cannot be named
    t.slots.emplace_back();
  }
  t.slots[index].node = pos;
  pos->handle = MakeHandle(index, t.slots[index].generation);
  return pos->handle;
}

Position PositionHandles::Resolve(std::uint32_t handle) {
  if (!handle) return nullptr;
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  const std::uint32_t index = (handle & kIndexMask) - 1;
  // Low bits of 0 make the subtraction wrap to 0xFFFFFFFF, which this test rejects too.
  if (index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[index];
  if (!slot.node || MakeHandle(index, slot.generation) != handle) return nullptr;
  return slot.node;
}

void RetireHandle(ListNodeBase* node) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  const std::uint32_t index = (node->handle & kIndexMask) - 1;
  if (index < t.slots.size() && t.slots[index].node == node) {
    t.slots[index].node = nullptr;
    // Kept to the 10 bits left above the index, so 1023 is followed by 0.
    t.slots[index].generation = (t.slots[index].generation + 1) & ((1u << (32 - kIndexBits)) - 1);
    t.free.push_back(index);
  }
  node->handle = 0;
}

std::uint64_t NextListIdentity() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace song
