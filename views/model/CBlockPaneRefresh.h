#pragma once
// CBlockPaneRefresh: the block pane's entries and caches and how they follow the song. A song
// notification only queues change records, collects the screen area to repaint and asks for
// one refresh; the refresh applies the queue in arrival order and repaints once, so a burst of
// changes is rebuilt and painted once. [UI thread; the song calls OnSongChanged with its lock
// held]

#include "player/PlayerContract.h"
#include "platform/com/GdiTypes.h"
#include "song/CVelmoDoc.h"
#include "views/model/CEventRef.h"
#include "views/model/CNotifyList.h"

#include <cstdint>
#include <map>

namespace views {

class CTimeLine;
class TrackRows;

/// What the refresh asks of its window.
class IBlockPaneHost {
 public:
  virtual ~IBlockPaneHost() = default;
  /// Posts the refresh message to the pane; false when it could not be posted.
  virtual bool PostRefresh() = 0;
  /// Repaints `area` (client coordinates) now.
  virtual void Repaint(const RECT& area) = 0;
  /// The song's length may have changed: recompute the horizontal scroll range.
  virtual void UpdateHorizontalRange() = 0;
  /// The tool message: select the tool for `code`.
  virtual void SelectTool(DWORD code) = 0;
};

/// The display settings of one track that the pane draws by.
struct TrackDisplay {
  std::uint32_t flags = 0;          ///< 0x40 notes, 0x100 one controller, 0x800 pitch bend
  std::int32_t channel = 0;         ///< the track's channel (-1: display channel filters)
  std::int32_t displayChannel = 0;
  std::uint8_t bytes[4] = {};       ///< the first is the controller shown
  std::int32_t extraWord = 0;       ///< a change repaints the whole pane
};

/// Where the last paint of a block began its walk over the events.
struct DrawStart {
  song::Position event = nullptr;
  std::int32_t y = 0;
};

class CBlockPaneRefresh {
 public:
  CBlockPaneRefresh(song::CVelmoDoc& doc, const TrackRows& rows, const CTimeLine& timeLine,
                    IBlockPaneHost& host)
      : m_doc(doc), m_rows(rows), m_timeLine(timeLine), m_host(host) {}

  /// Builds the entries of every track after the master track. [song lock shared inside]
  void RebuildAll();
  /// The notification handler; always 0.
  int OnSongChanged(const tagMPMSG& message);
  /// The refresh message: applies the queue and repaints the collected area. Without tracks
  /// to read the records wait for the next refresh.
  void ApplyQueue();

  void SetClientSize(std::int32_t width, std::int32_t height) { m_client = {0, 0, width, height}; }
  void SetScrollY(std::int32_t y) { m_scrollY = y; }
  /// The entry's rectangle in client coordinates: its row from x(start) to x(end), one pixel
  /// larger on each side, clamped to the client; empty without a row.
  RECT EntryRect(const CEventRef& entry) const;

  CEventRefList& Entries() { return m_entries; }
  const CNotifyList& Queue() const { return m_queue; }
  const RECT& PendingArea() const { return m_area; }
  const std::map<song::Position, TrackDisplay>& Displays() const { return m_displays; }
  bool RefreshPosted() const { return m_refreshPosted; }

  void SetDrawStart(song::Position block, const DrawStart& start) { m_drawCache[block] = start; }
  const DrawStart* FindDrawStart(song::Position block) const;
  void ClearDrawCache() { m_drawCache.clear(); }

 private:
  // Notification side (CBlockPaneRefresh.cpp).
  using Id = song::CPosObj;
  void OnTrackChanged(const tagMPMSG& m, const Id& src, const Id& dst);
  void OnBlockChanged(const tagMPMSG& m, const Id& src, const Id& dst);
  void OnEventChanged(const tagMPMSG& m, const Id& src, const Id& dst);
  void OnBlockValue(const tagMPMSG& m, const Id& src);
  void Queue(std::int32_t kind, const Id& id, std::int32_t changed);
  void DropTrack(song::Position track);
  void DropBlock(const Id& id);
  void DropAndReinsert(const Id& src, const Id& dst);
  void DropEvent(const Id& id);
  void RemoveEntry(CEventRef* entry);
  void PostIfQueued();
  void AddArea(const RECT& r);
  void RepaintPending();

  // Refresh side (BlockPaneApply.cpp).
  void ApplyRecord(const CNotifyObj& record);
  bool BuildTrack(song::Position track);
  /// The new entry of the block, or null when it has one already or cannot be read.
  CEventRef* BuildBlockEntry(song::Position track, song::Position block);
  void RefreshDisplay(song::Position track, TrackDisplay& display);
  RECT TrackBand(song::Position track) const;
  /// True when the track (and the block, when given) are in the song now.
  bool Exists(song::Position track, song::Position block) const;
  /// Calls `f` with each entry showing the events of the block (its own and its links').
  template <class F>
  void ForEachShowing(song::Position track, song::Position block, F f) {
    for (auto cursor = m_entries.Begin();;) {
      CEventRef* entry = FindEventRef(m_entries, cursor, track, block);
      if (!entry) return;
      f(*entry);
    }
  }

  song::CVelmoDoc& m_doc;
  const TrackRows& m_rows;
  const CTimeLine& m_timeLine;
  IBlockPaneHost& m_host;
  CEventRefList m_entries;
  std::map<song::Position, TrackDisplay> m_displays;
  std::map<song::Position, DrawStart> m_drawCache;
  CNotifyList m_queue;
  RECT m_client{};
  std::int32_t m_scrollY = 0;
  RECT m_area{};
  bool m_changesQueued = false;
  bool m_refreshPosted = false;
};

} // namespace views
