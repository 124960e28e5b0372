#pragma once
// The style blocks of a song in start order: each with a unique id, shown or hidden (a block
// whose marker was removed from the song is hidden, not destroyed, so that undo can show it
// again). The list hands out the shown blocks in order, moves, divides and removes them, and
// drives their playback while the song plays.
//
// The UI thread changes the list under its lock, briefly: blocks are loaded before they are
// added, and storage is made and freed outside the lock, so under it only pointers move. The
// playback passes run on the transport thread under the same lock and allocate nothing.

#include "player/PlayerContract.h"
#include "plugins/arranger/editor/CEditor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace arranger {

class CStyleBlk;

/// The n-th value (from 1) of the C runtime's pseudo-random sequence from seed 0:
/// x = x * 214013 + 2531011, value (x >> 16) & 0x7FFF.
std::uint32_t StyleIdSequence(int n);

class StyleBlockList {
 public:
  StyleBlockList();
  ~StyleBlockList();
  StyleBlockList(const StyleBlockList&) = delete;
  StyleBlockList& operator=(const StyleBlockList&) = delete;

  /// Ids that must not be given to new blocks (those the song's markers carry).
  void SetReservedIds(std::function<bool(std::uint32_t)> reserved) { m_reserved = std::move(reserved); }

  /// Destroys every block, hidden ones included, and forgets every id. [UI thread]
  void RemoveStyle();
  /// Puts `blocks` in place of every block, in the order given, each shown and known by its
  /// id (blocks read back from a stored document). [UI thread]
  void Replace(std::vector<std::unique_ptr<CStyleBlk>> blocks);
  /// Inserts `block` (taking it) after the last block that starts at or before `time`, or at
  /// the head (then shown) when none does; with `newId` it receives a fresh id. Its index.
  int AddStyle(DWORD time, std::unique_ptr<CStyleBlk> block, bool newId);
  /// Takes the block at `index` out of the list and gives it to the caller.
  std::unique_ptr<CStyleBlk> RemoveAt(int index);
  /// A fresh id: the first value of the sequence that no block and no marker carries.
  std::uint32_t NewStyleId() const;

  /// Number of shown blocks.
  int GetCountStyle() const;
  /// Every block, shown or not, in list order.
  int Size() const { return static_cast<int>(m_blocks.size()); }
  CStyleBlk* At(int index) const;
  /// Index of `block`; -1 when absent.
  int Find(const CStyleBlk* block) const;
  /// The block with `id`; null when none.
  CStyleBlk* FindById(std::uint32_t id) const;
  /// Calls `visit` for every shown block in order.
  template <class Visit> void ForEachShown(Visit visit) const;
  /// The list's first block, shown or not; null for an empty list.
  const CStyleBlk* FirstBlock() const { return m_blocks.empty() ? nullptr : m_blocks.front().get(); }
  /// Largest end of the shown blocks; 0 for none.
  std::int64_t GetStyleEnd() const;
  /// The shown blocks as spans (start, end, section name), for the analysis.
  std::vector<StyleBlockSpan> Spans() const;

  /// Sets the times of `block` (start below end). [UI thread]
  bool StyleMove(CStyleBlk* block, DWORD start, DWORD end);
  /// Splits `block` at `time`: a copy from the time to its end is added with a new id, the
  /// block is cut back to end at the time. The copy, or null. [UI thread]
  CStyleBlk* DivideStyle(CStyleBlk* block, DWORD time);
  /// Hides or shows the block with `id`; false when none has it.
  bool SetShownById(std::uint32_t id, bool shown);

  /// Starts every shown block that covers `time` and brings it silently to the time; with
  /// `reset` the blocks' controller cache is reset first. [transport thread]
  void StartStyles(DWORD time, IMPEventList* sink, bool sendSetup, bool reset);
  /// Plays the window [from, to] of every shown block. [transport thread]
  void RunStyles(DWORD from, DWORD to, IMPEventList* sink);
  /// Ends the notes of every playing block. [transport thread]
  void StopStyles(IMPEventList* sink);
  /// Sends the state in force at `time` that `state` asks for, through the first block (shown
  /// or not) whose span covers the time; with `reset` the blocks' controller cache is reset
  /// first. A null `sink` sends at once through the block's host. True when a block sent it.
  /// [transport or UI thread]
  bool ChaseStyles(DWORD time, IMPEventList* sink, bool reset, const ResendState& state);

  /// The lock the playback passes and the list's changes take.
  std::mutex& Lock() { return m_lock; }

 private:
  bool IsFirstBlockAt(const CStyleBlk* block, DWORD time) const;

  std::vector<std::unique_ptr<CStyleBlk>> m_blocks;
  std::unordered_map<std::uint32_t, CStyleBlk*> m_ids;
  std::function<bool(std::uint32_t)> m_reserved;
  mutable std::mutex m_lock;
};

} // namespace arranger

#include "plugins/arranger/styles/CStyleBlk.h"

namespace arranger {

template <class Visit> void StyleBlockList::ForEachShown(Visit visit) const {
  for (const auto& block : m_blocks)
    if (block->IsShown()) visit(*block);
}

} // namespace arranger
