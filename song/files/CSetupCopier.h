#pragma once
// CSetupCopier: moves or copies setup events (tempo events, lyric markers, system-exclusive
// events, the first measure's channel settings) from one track to another. The events land in
// the target's first block, sorted by time; no undo record and no broadcast are made.
// [UI thread, song lock exclusive]

#include "song/CTrack.h"
#include "song/CVelmoDoc.h"

#include <memory>
#include <vector>

namespace songfiles {

class CSetupCopier {
 public:
  explicit CSetupCopier(song::CVelmoDoc& doc) : m_doc(doc) {}
  virtual ~CSetupCopier() = default;

  /// Copies from every block of `source` the events, other than MPSYS_EX1 and MPMETA, whose
  /// block time is within the song's first measure. False when `target` has no block.
  bool CopySetupEvents(const song::CTrack& source, song::CTrack& target);
  /// Deletes the target's system-exclusive events and copies the source's. False when the
  /// target has no block or memory runs out.
  bool ReplaceSysExEvents(const song::CTrack& source, song::CTrack& target);
  /// With bit 0 of `tempoMask`: deletes the target's tempo events and moves the source's.
  bool MoveTempoEvents(song::CTrack& source, song::CTrack& target, std::uint32_t tempoMask);
  /// Takes the first lyric marker out of each source block; when any was taken, deletes the
  /// first lyric marker of each target block and adds the taken ones.
  bool MoveLyricMarkers(song::CTrack& source, song::CTrack& target);
  /// MPMETA of at least 8 bytes: 0x07 then "$Lyrc", or 0x07 then one of "&m", "&f", "&c",
  /// "&s", "&p", "&w", "&x".
  static bool IsLyricMarker(const song::SongEventData& e);
  /// Appends `events` to the target's first block (a link block's target list), sorts it by
  /// time and raises the block's end to its last event. False when the target has no block.
  static bool AppendSorted(song::CTrack& target, std::vector<std::unique_ptr<song::CSongEvent>> events);

 private:
  song::CVelmoDoc& m_doc;
};

/// For each i in first .. first + count - 1 copies the setup events of the track with index i
/// into the track with index destination + (i - first), where both exist. Returns
/// first + count. [UI thread, song lock exclusive]
std::int32_t CopySetupInformation(song::CVelmoDoc& doc, std::int32_t first,
                                  std::int32_t destination, std::int32_t count);

} // namespace songfiles
