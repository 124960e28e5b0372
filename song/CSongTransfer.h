#pragma once
// Clipboard and drag-and-drop transfer of song data. A copy writes into a root storage (a
// memory compound file, CreateMemoryStorage):
//   "VelmoBlock Transform File"  whole blocks (CSongTransfer): "VelmoBlockHeader" and, per
//                                block i, "VelmoBlockEvent<i>", "VelmoBlockInfo<i>",
//                                "VelmoBlockExt<i>" (empty);
//   "Velmo Event Transform"      events of one block (CEventTransfer), stream "Velmo Event";
//   "Velmo MstrTrk Transform"    events of the master track (CSelectionTransfer).
// Times are ticks. Readers refuse missing or short streams; what they read is held by the
// transfer object and placed into a song by its caller.
//
// A transfer reads and edits the song only through a connected player client document
// (COMPSDoc): items are the player's handles and events are player events.

#include "player/PlayerContract.h"
#include "player/client/COMPSDoc.h"

#include <cstdint>
#include <string>
#include <vector>

class CArchive;

namespace song {

using pluginclients::COMPSDoc;

/// A list of player events that owns their long data and wave paths.
class MPEventList {
 public:
  MPEventList() = default;
  MPEventList(MPEventList&& other) noexcept : m_events(std::move(other.m_events)) {}
  MPEventList& operator=(MPEventList&& other) noexcept;
  ~MPEventList() { Clear(); }
  void Clear();
  /// Takes ownership of the event's data.
  void Add(const tagMPEVENT& event) { m_events.push_back(event); }
  const std::vector<tagMPEVENT>& Events() const { return m_events; }

 private:
  std::vector<tagMPEVENT> m_events;
};

/// One block read from the clipboard.
struct CBlockClip {
  std::int32_t relativeStart = 0;  ///< block start - transfer start tick
  std::int32_t length = 0;         ///< end - start
  std::int32_t trackOffset = 0;    ///< track index - base track index
  std::int64_t clipLength = -1;    ///< length of the first wave clip, -1 when none
  std::string name;
  std::uint32_t eventCount = 0;
  MPEventList events;              ///< times from the block start
};

/// What every transfer holds: start tick, length and the song it works on.
class CClipItem {
 public:
  explicit CClipItem(COMPSDoc* doc, std::int32_t startTick) : m_doc(doc), m_startTick(startTick) {}
  virtual ~CClipItem() = default;
  std::int32_t StartTick() const { return m_startTick; }
  void SetStartTick(std::int32_t tick) { m_startTick = tick; }
  std::int32_t Length() const { return m_length; }
  void SetLength(std::int32_t length) { m_length = length; }

 protected:
  COMPSDoc* m_doc;
  std::int32_t m_startTick;
  std::int32_t m_length = 0;
};

/// Whole blocks: the song's selected blocks out, CBlockClip items in.
class CSongTransfer : public CClipItem {
 public:
  explicit CSongTransfer(COMPSDoc* doc) : CClipItem(doc, -1) {}
  /// Base track index (0: the first copied block's track).
  void SetBaseTrackIndex(std::int32_t index) { m_baseTrack = index; }
  std::int32_t BaseTrackIndex() const { return m_baseTrack; }

  /// Writes the selected blocks, ordered by start, into `root`; false without a selection or
  /// on any stream failure. Holds the song shared through the document. [UI thread]
  bool SaveBlocks(IStorage* root);
  /// Reads the blocks of `root`: flag bit 0 tests presence only, bit 1 skips the events.
  /// False when the storage or a stream is missing or short; the clips read so far are then
  /// dropped.
  bool LoadBlocks(IStorage* root, std::uint32_t flags);
  const std::vector<CBlockClip>& Clips() const { return m_clips; }

 protected:
  /// The extension stream "VelmoBlockExt<index>" of block `index`. Storing, `extData` is the
  /// block's extension data (may be null); loading, it is null and the stream may be empty.
  /// Nothing here: the song's own transfer leaves the stream empty.
  virtual void SerializeExtData(CArchive& ar, std::size_t index, IUnknown* extData) {}

 private:
  std::int32_t m_baseTrack = 0;
  std::vector<CBlockClip> m_clips;
};

/// The events of one block.
class CEventTransfer : public CClipItem {
 public:
  /// Works on the block with handles `track`/`block` of `doc` (0: none).
  CEventTransfer(COMPSDoc* doc, DWORD track, DWORD block)
      : CClipItem(doc, 0), m_track(track), m_block(block) {}
  virtual const wchar_t* GetTransferName() const { return L"Velmo Event Transform"; }

  /// With flag bit 0 collects the selected events of the transfer's block (song times), else
  /// writes the transfer's own list; then writes "Velmo Event". False without a document, a
  /// block or events. Holds the song shared through the document. [UI thread]
  bool CopyEvents(IStorage* root, std::uint32_t flags);
  /// Reads "Velmo Event" into the transfer's list; flag bit 0 tests presence only.
  bool Load(IStorage* root, std::uint32_t flags);
  /// Reads the events and inserts them into the transfer's block at `pasteTick` + their time
  /// in the selection (clamped to the block start). Needs an open undo step and the
  /// caller's exclusive hold. [UI thread]
  bool PasteEvents(IStorage* root, std::int32_t pasteTick);
  /// The loaded events, times relative to the copied selection (reduced by the base time).
  std::vector<tagMPEVENT> EventsFromSelection() const;
  std::int32_t BaseTime() const { return m_baseTime; }
  const MPEventList& Events() const { return m_events; }

 protected:
  DWORD m_track;
  DWORD m_block;
  std::int32_t m_reserved = 0;
  std::int32_t m_baseTime = 0;
  MPEventList m_events;
};

/// The events of the master track's first block.
class CSelectionTransfer : public CEventTransfer {
 public:
  explicit CSelectionTransfer(COMPSDoc* doc);
  const wchar_t* GetTransferName() const override { return L"Velmo MstrTrk Transform"; }
};

} // namespace song
