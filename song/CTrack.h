#pragma once
// CTrack: one track of a song: its info record and its blocks in start order.

#include "platform/archive/CObject.h"
#include "song/CBlock.h"
#include "song/PluginManagerFactory.h"
#include "song/PosList.h"
#include "song/SongInfo.h"

#include <memory>

class CArchive;

namespace song {

class CVelmoDoc;

class CTrack : public CObject {
  DECLARE_SERIAL(CTrack)

 public:
  /// A track with default info, bound to `doc` (may be null).
  explicit CTrack(CVelmoDoc* doc = nullptr) : m_doc(doc) {}
  /// A track with `info` (the whole record, extension included), bound to `doc` (may be null).
  CTrack(CVelmoDoc* doc, const SongTrackInfo& info) : m_doc(doc), m_info(info) {}
  CTrack(const CTrack&) = delete;
  CTrack& operator=(const CTrack&) = delete;

  CVelmoDoc* Document() const { return m_doc; }
  /// Binds the track (not its blocks) and its plug-in manager to a document.
  void SetDocument(CVelmoDoc* doc) {
    m_doc = doc;
    BindPluginManager(m_plugins, doc);
  }
  /// The track's plug-in manager (made with the track when a factory is installed), or null.
  pluginhost::CPluginManager* PluginManager() const { return m_plugins.get(); }

  const SongTrackInfo& Info() const { return m_info; }
  /// Copies kind to index and the name; with `withExtension` the whole extension. True.
  bool SetTrackInfo(const SongTrackInfo& info, bool withExtension);
  void SetKind(std::int32_t kind) { m_info.kind = kind; }
  void SetIndex(std::int32_t index) { m_info.index = index; }

  PosList<CBlock>& Blocks() { return m_blocks; }
  const PosList<CBlock>& Blocks() const { return m_blocks; }

  /// A new block bound to the track's document; null when memory runs out.
  std::unique_ptr<CBlock> CreateBlock() const;
  /// Inserts in start order (after the last block whose start is not later), first bringing
  /// the block's playback state to the document's tick. Null when memory runs out.
  Position AddBlock(std::unique_ptr<CBlock> block);
  /// Takes the block out (not deleted).
  std::unique_ptr<CBlock> RemoveBlock(Position pos) { return m_blocks.RemoveAt(pos); }
  void DeleteAllBlocks() { m_blocks.DeleteAll(); }
  /// Deletes this track's blocks and moves all of `other`'s blocks to its end.
  void TakeBlocks(CTrack& other);
  /// Deletes all blocks; with `withMasterDefaults` adds the master track's default content.
  bool Clear(bool withMasterDefaults);
  /// One block holding a 4/4 time signature and a tempo of 500000 at time 0.
  bool AddMasterDefaults();
  /// Every block's playback state at the document's current tick.
  void UpdatePlaybackStates();

  /// Writes or reads the archive form: the track fields and the block list.
  void Serialize(CArchive& ar) override;
  /// Writes or reads the form with a block-list flag: the fields, the flag word, a word 1 and
  /// the block list only when the flag is set. On reading the stored flag decides, and the
  /// track keeps the port it had (the stored port is discarded).
  void SerializeWithBlocks(CArchive& ar, bool withBlocks);

 private:
  std::int32_t StoredPort() const;

  CVelmoDoc* m_doc;
  SongTrackInfo m_info;
  PosList<CBlock> m_blocks;
  PluginManagerPtr m_plugins = CreatePluginManager(m_doc);
};

} // namespace song
