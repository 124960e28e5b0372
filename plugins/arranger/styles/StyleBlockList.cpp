/*
 * Owns the song's style blocks in order of start time and drives them during playback. Edits build
 * or free storage outside the lock and hold it just while block pointers or block state change, so
 * playback waits as briefly as possible. A separate map finds blocks by id. StartStyles enters the
 * blocks under the start position, RunStyles then carries them through successive tick ranges,
 * starting and stopping blocks at their borders, and StopStyles ends what still plays.
 */
#include "plugins/arranger/styles/StyleBlockList.h"

#include <algorithm>
#include <iterator>

namespace arranger {

// Value number `n` of a linear congruential sequence started from 0: 1 gives 38, 2 gives 7719, and
// 0 or less gives 0. NewStyleId walks the same sequence, so the constants must stay equal in both.
std::uint32_t StyleIdSequence(int n) {
  std::uint32_t x = 0;
  std::uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    x = x * 214013u + 2531011u;
    value = (x >> 16) & 0x7FFF;
  }
  return value;
}

StyleBlockList::StyleBlockList() = default;

StyleBlockList::~StyleBlockList() { RemoveStyle(); }

void StyleBlockList::RemoveStyle() {
  std::vector<std::unique_ptr<CStyleBlk>> old;
  {
    std::lock_guard guard(m_lock);
    old.swap(m_blocks);
  }
  // The map holds bare pointers, so it is emptied before `old` goes out of scope and destroys the
  // blocks.
  m_ids.clear();
  // The blocks are destroyed outside the lock: playback never waits for their lists to be freed.
}

// Starts from the beginning on each call and returns the first id that is neither in the map nor
// reserved: 38 with nothing taken, 7719 when 38 is in use.
std::uint32_t StyleBlockList::NewStyleId() const {
  std::uint32_t x = 0;
  // 32768 values cycle within 2^32 steps; every id taken leaves the loop bounded by the ids in use.
  for (std::uint64_t step = 0; step < (std::uint64_t{1} << 32); ++step) {
    x = x * 214013u + 2531011u;
    const std::uint32_t id = (x >> 16) & 0x7FFF;
    if (!m_ids.contains(id) && !(m_reserved && m_reserved(id))) return id;
  }
  return 0;
}

// Takes over the blocks in the order given, so they must be sorted by start time and contain no
// null pointer. If two share an id, the later one is found by it.
void StyleBlockList::Replace(std::vector<std::unique_ptr<CStyleBlk>> blocks) {
  std::unordered_map<std::uint32_t, CStyleBlk*> ids;
  for (const auto& block : blocks) {
    block->SetShown(true);
    ids[block->GetBlockId()] = block.get();
  }
  {
    std::lock_guard guard(m_lock);
    m_blocks.swap(blocks);
  }
  m_ids.swap(ids);
  // The old blocks, now in `blocks`, are destroyed outside the lock.
}

// Inserts the block behind the last one that starts at or before `time`: with starts 0, 1920 and
// 3840, a block for 1920 lands at index 2. `time` should equal the block's own start, since later
// searches compare that. Returns the index, or -1 for a null block. Without `newId` the block
// keeps its id and the map is not touched.
int StyleBlockList::AddStyle(DWORD time, std::unique_ptr<CStyleBlk> block, bool newId) {
  if (!block) return -1;
  if (newId) block->SetBlockId(NewStyleId());
  CStyleBlk* raw = block.get();
  // Only this thread changes the list, so it reads it and allocates outside the lock; under the
  // lock the block pointers only move, into storage made beforehand when the list is full.
  int at = Size() - 1;
  while (at >= 0 && m_blocks[at]->GetTimeTop() > time) --at;
  // A block that becomes the head of the list is always shown. It is not in the list yet, so
  // playback cannot see the change.
  if (at < 0) raw->SetShown(true);
  if (newId) m_ids[raw->GetBlockId()] = raw;
  std::vector<std::unique_ptr<CStyleBlk>> storage;
  // Room is made only when the insert would otherwise have to grow the list: 4 blocks in a full
  // list of 4 get space for 12.
  if (m_blocks.size() == m_blocks.capacity()) storage.reserve(m_blocks.size() * 2 + 4);
  {
    std::lock_guard guard(m_lock);
    if (storage.capacity() > 0) {
      std::move(m_blocks.begin(), m_blocks.end(), std::back_inserter(storage));
      m_blocks.swap(storage);
    }
    m_blocks.insert(m_blocks.begin() + (at + 1), std::move(block));
  }
  // `storage` holds the old, emptied storage now and frees it here, outside the lock.
  return at + 1;
}

// Passes ownership to the caller, who thereby also decides when the block is destroyed. An index
// out of range gives null.
std::unique_ptr<CStyleBlk> StyleBlockList::RemoveAt(int index) {
  if (index < 0 || index >= Size()) return nullptr;
  std::unique_ptr<CStyleBlk> block;
  std::vector<std::unique_ptr<CStyleBlk>> emptied;
  {
    std::lock_guard guard(m_lock);
    block = std::move(m_blocks[index]);
    m_blocks.erase(m_blocks.begin() + index);
    if (m_blocks.empty()) m_blocks.swap(emptied);
  }
  // The storage of a list left empty is freed here, outside the lock.
  return block;
}

int StyleBlockList::GetCountStyle() const {
  int count = 0;
  ForEachShown([&](const CStyleBlk&) { ++count; });
  return count;
}

CStyleBlk* StyleBlockList::At(int index) const { return index >= 0 && index < Size() ? m_blocks[index].get() : nullptr; }

int StyleBlockList::Find(const CStyleBlk* block) const {
  for (int i = 0; i < Size(); ++i)
    if (m_blocks[i].get() == block) return i;
  return -1;
}

CStyleBlk* StyleBlockList::FindById(std::uint32_t id) const {
  const auto it = m_ids.find(id);
  return it == m_ids.end() ? nullptr : it->second;
}

// The latest end among the shown blocks, which need not belong to the last one; 0 when there is
// none.
std::int64_t StyleBlockList::GetStyleEnd() const {
  std::int64_t end = 0;
  ForEachShown([&](const CStyleBlk& block) { end = std::max<std::int64_t>(end, block.GetTimeEnd()); });
  return end;
}

// Returns copies of times and names, so the result stays valid when the list changes afterwards.
std::vector<StyleBlockSpan> StyleBlockList::Spans() const {
  std::vector<StyleBlockSpan> spans;
  ForEachShown([&](const CStyleBlk& block) {
    spans.push_back({static_cast<std::int64_t>(block.GetTimeTop()), static_cast<std::int64_t>(block.GetTimeEnd()),
                     block.GetSectionName()});
  });
  return spans;
}

// Refuses an empty or reversed range. The block keeps its index, so its new start must stay
// between those of its neighbours for the search in AddStyle to work.
bool StyleBlockList::StyleMove(CStyleBlk* block, DWORD start, DWORD end) {
  if (!block || start >= end) return false;
  std::lock_guard guard(m_lock);
  block->SetTime(start, end);
  return true;
}

// Splits a block at a time strictly inside it: 0 to 7680 cut at 3840 leaves 0 to 3840 and adds
// 3840 to 7680 under a new id. The copy is made first because it needs the old end, which
// StyleMove then cuts back.
CStyleBlk* StyleBlockList::DivideStyle(CStyleBlk* block, DWORD time) {
  if (Find(block) < 0 || time <= block->GetTimeTop() || time >= block->GetTimeEnd()) return nullptr;
  auto copy = std::make_unique<CStyleBlk>(block->GetHost());
  copy->CopyFrom(block, time, static_cast<DWORD>(block->GetTimeEnd()));
  copy->SetShown(true);
  CStyleBlk* raw = copy.get();
  AddStyle(time, std::move(copy), true);
  StyleMove(block, static_cast<DWORD>(block->GetTimeTop()), time);
  return raw;
}

bool StyleBlockList::SetShownById(std::uint32_t id, bool shown) {
  CStyleBlk* block = FindById(id);
  if (!block) return false;
  std::lock_guard guard(m_lock);
  block->SetShown(shown);
  return true;
}

bool StyleBlockList::IsFirstBlockAt(const CStyleBlk* block, DWORD time) const {
  return block == FirstBlock() && time < block->GetTimeEnd();
}

// Enters blocks whose range holds `time`, the end excluded. RunStyles starts a block only when its
// top lies in the range being run, so blocks already under way must be entered here.
void StyleBlockList::StartStyles(DWORD time, IMPEventList* sink, bool sendSetup, bool reset) {
  std::lock_guard guard(m_lock);
  if (reset) CStyleBlk::ResetControllerCache();
  for (const auto& block : m_blocks) {
    if (!block->IsShown() || time < block->GetTimeTop() || time >= block->GetTimeEnd()) continue;
    block->Play(time, sink, sendSetup ? TRUE : FALSE, IsFirstBlockAt(block.get(), time) ? TRUE : FALSE);
    // Runs silently from the top to the tick before `time`, so pattern position and chord are
    // right for the first audible tick. `time` is above the top here, so `time - 1` cannot wrap.
    if (time > block->GetTimeTop()) block->Render(static_cast<DWORD>(block->GetTimeTop()), time - 1, sink, FALSE);
    block->SetPlaying(true);
  }
}

// Both ends of the range are played, so the next call should begin at `to + 1`. Blocks are handled
// in list order, so one that ends in the range is stopped before a later one starts.
void StyleBlockList::RunStyles(DWORD from, DWORD to, IMPEventList* sink) {
  std::lock_guard guard(m_lock);
  for (const auto& block : m_blocks) {
    if (!block->IsShown()) continue;
    const auto top = static_cast<DWORD>(block->GetTimeTop());
    const auto end = static_cast<DWORD>(block->GetTimeEnd());
    if (block->IsPlaying()) {
      // A block's end is exclusive: with end 3840 and range 3800 to 3900, it renders up to 3839
      // and stops there. If an edit has moved the end to `from` or earlier, just the stop remains.
      if (to >= end) {
        if (from < end) block->Render(from, end - 1, sink, TRUE);
        block->Stop(end - 1, sink);
        block->SetPlaying(false);
      } else {
        block->Render(from, to, sink, TRUE);
      }
    } else if (from <= top && top <= to) {
      block->Play(top, sink, TRUE, IsFirstBlockAt(block.get(), from) ? TRUE : FALSE);
      // A block that starts and ends within one range is finished here and never marked as
      // playing.
      if (to >= end) {
        block->Render(top, end - 1, sink, TRUE);
        block->Stop(end - 1, sink);
      } else {
        block->Render(top, to, sink, TRUE);
        block->SetPlaying(true);
      }
    }
  }
}

// Hands the chase to the first block in list order whose range holds `time`, with the end tick
// included, and returns that block's result; false when no block matches.
bool StyleBlockList::ChaseStyles(DWORD time, IMPEventList* sink, bool reset, const ResendState& state) {
  std::lock_guard guard(m_lock);
  if (reset) CStyleBlk::ResetControllerCache();
  for (const auto& block : m_blocks) {
    if (time < block->GetTimeTop() || time > block->GetTimeEnd()) continue;
    return block->Chase(time, sink, state.channels.data(), state.kinds, state.controllers.data()) != FALSE;
  }
  return false;
}

// Clearing the playing flag keeps the next RunStyles from continuing a stopped block; it takes
// StartStyles, or a range that reaches the block's top, to play it again.
void StyleBlockList::StopStyles(IMPEventList* sink) {
  std::lock_guard guard(m_lock);
  for (const auto& block : m_blocks) {
    if (!block->IsShown() || !block->IsPlaying()) continue;
    block->Stop(static_cast<DWORD>(block->GetTimeEnd()), sink);
    block->SetPlaying(false);
  }
}

} // namespace arranger
