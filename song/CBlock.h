#pragma once
// CBlock: one block of a track: its info record, its events in time order and the playback
// state that the transport and audio code read for its wave clip.

#include "platform/archive/CObject.h"
#include "song/CSongEvent.h"
#include "song/PosList.h"
#include "song/SongInfo.h"

#include <cstdint>
#include <memory>
#include <string>

class CArchive;

namespace song {

class CVelmoDoc;

/// Where a block's playback stands at the tick last asked for.
struct BlockPlaybackState {
  Position playCursor = nullptr;  ///< first non-wave event at or after the tick
  Position waveEvent = nullptr;   ///< the block's wave event (MPWAVE at time 0)
  std::wstring wavePath;
  std::int64_t clipStart = 0;     ///< reference time
  std::int64_t clipEnd = 0;
  std::int64_t filePosition = 0;  ///< clip start + time from the block start to the tick
};

class CBlock : public CObject {
  DECLARE_SERIAL(CBlock)

 public:
  /// A normal block with default info, bound to `doc` (may be null).
  explicit CBlock(CVelmoDoc* doc = nullptr) : m_doc(doc) {}
  CBlock(const CBlock&) = delete;
  CBlock& operator=(const CBlock&) = delete;

  CVelmoDoc* Document() const { return m_doc; }
  void SetDocument(CVelmoDoc* doc) { m_doc = doc; }

  const SongBlockInfo& Info() const { return m_info; }
  /// Copies kind, start, end, mute, link track, link block and name; the colour only with
  /// `withColour`. Always true.
  bool SetInfo(const SongBlockInfo& info, bool withColour);
  void SetEnd(std::int32_t end) { m_info.end = end; }
  void SetMute(std::uint32_t mute) { m_info.mute = mute; }
  bool IsLink() const { return m_info.kind == kBlockKindLink; }

  PosList<CSongEvent>& Events() { return m_events; }
  const PosList<CSongEvent>& Events() const { return m_events; }

  /// Inserts in time order and refreshes the playback state; null for a link block or when
  /// memory runs out (the event is then deleted).
  Position InsertEvent(std::unique_ptr<CSongEvent> event);
  /// Inserts after the last event whose time is not later; null when memory runs out.
  Position InsertEventSorted(std::unique_ptr<CSongEvent> event);
  /// Takes the event out (it is not deleted) and refreshes the playback state.
  std::unique_ptr<CSongEvent> RemoveEvent(Position pos);
  void DeleteAllEvents() { m_events.DeleteAll(); }

  /// The largest event time or event end over the block's own events; 0 when empty.
  std::int32_t GetEndTime() const;

  /// Brings the playback state to song tick `tick` (nothing without a document or for a link
  /// block). [UI thread, song lock exclusive]
  void UpdatePlaybackState(std::int32_t tick);
  /// The playback state. [any thread, song lock shared]
  const BlockPlaybackState& PlaybackState() const { return m_playback; }

  /// Link target as read from an archive: track index and block index (the loader turns them
  /// into positions).
  std::int32_t LoadedLinkTrack() const { return m_loadedLinkTrack; }
  std::int32_t LoadedLinkBlock() const { return m_loadedLinkBlock; }

  /// Writes or reads the archive form. On write a link block stores its target's indices
  /// (found through the document); on read the indices are kept for the loader.
  void Serialize(CArchive& ar) override;

 private:
  CVelmoDoc* m_doc;
  SongBlockInfo m_info;
  PosList<CSongEvent> m_events;
  BlockPlaybackState m_playback;
  std::int32_t m_loadedLinkTrack = 0;
  std::int32_t m_loadedLinkBlock = 0;
};

} // namespace song
