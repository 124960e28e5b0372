#pragma once
// CEventListBuilder: turns the structure marks of the master track (repeats with counts,
// endings, segno and dal segno, da capo, to-coda and coda, fine, measure repeats) into a list of
// jump points for playback in play order: reaching `at`, playback continues at `to`. The
// transport reads the list through the cursor; items of kinds 6 and 7 mean that playback stops.

#include <cstdint>
#include <vector>

namespace song {

class CVelmoDoc;

class CEventListBuilder {
 public:
  struct Item {
    std::uint32_t kind = 0;  ///< the mark kind that made it (low byte)
    std::int32_t at = 0;
    std::int32_t to = 0;
  };

  /// Empties the list and builds it for playback from `startTick`; false without a document or
  /// master block (the list is then empty). Takes the song lock shared. [UI or transport]
  bool Build(std::int32_t startTick, CVelmoDoc* doc);
  /// Puts the cursor on the first item whose `at` is not before `startTick`. Always 1.
  int Rewind(std::int32_t startTick);
  /// Moves to the next item; 0 at the end.
  int NextItem();
  /// Copies the current item when its `at` is before `limit`: 2 for kinds 6 and 7, 1 for
  /// others, 0 without one.
  int PeekItem(std::int32_t limit, Item& out) const;
  /// Copies the current item's ticks; 2 (not advancing) for kinds 6 and 7, 1 (advancing) for
  /// others, 0 without one.
  int TakeItem(std::int32_t& at, std::int32_t& to);

  const std::vector<Item>& Items() const { return m_items; }
  std::int32_t SongStart() const { return m_songStart; }

 private:
  struct Mark {
    std::int32_t tick;
    std::uint32_t word;
  };
  void FindStartMeasure(CVelmoDoc& doc);
  bool CollectParamEvents(CVelmoDoc& doc, std::vector<Mark>& marks);
  std::vector<Item> InterpretMarks(CVelmoDoc& doc, const std::vector<Mark>& marks);
  void SnapToMeasures(CVelmoDoc& doc, std::vector<Item>& items) const;
  void MergeLists(const std::vector<Item>& interpreted);

  std::vector<Item> m_items;
  std::size_t m_cursor = 0;
  std::int32_t m_songStart = 0;
};

} // namespace song
