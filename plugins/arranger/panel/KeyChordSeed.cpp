/*
 * Writes a tonic triad for the song's key at the melody's first note and can find that event again
 * later. The key signature picks the root byte from a table, and the event goes into the master
 * block. The returned seed holds time, root and type, and these three are what the later search
 * compares.
 */
#include "plugins/arranger/panel/KeyChordSeed.h"

#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/editor/ChordEvent.h"

#include <array>

namespace arranger {

namespace {

// Root bytes: the letter C = 1 .. B = 7 in the low four bits, 2 flat, 3 natural, 4 sharp above.
constexpr std::array<std::uint8_t, 15> kMajorTonics{0x21, 0x25, 0x22, 0x26, 0x23, 0x27, 0x34, 0x31,
                                                    0x35, 0x32, 0x36, 0x33, 0x37, 0x44, 0x41};
// Same index as the major table, holding the relative minor: with no sharps or flats (index 7)
// that is 0x31, C, there and 0x36, A, here.
constexpr std::array<std::uint8_t, 15> kMinorTonics{0x26, 0x23, 0x27, 0x34, 0x31, 0x35, 0x32, 0x36,
                                                    0x33, 0x37, 0x44, 0x41, 0x45, 0x42, 0x46};

/// The time of the first note-on of the first selected block; nullopt without one.
std::optional<std::int64_t> FirstMelodyNote(CEditor& editor) {
  const auto& selected = editor.GetSelBlockList();
  if (selected.empty()) return std::nullopt;
  // Held only within this function, so the lock is gone before WriteKeyChordSeed opens its edit.
  SharedSongLock lock(editor.GetSongData());
  _MPBLOCKINFO block{};
  if (!editor.GetBlk(selected.front().trackId, selected.front().blockId, &block)) return std::nullopt;
  std::optional<std::int64_t> first;
  editor.ForEachEvent(selected.front().trackId, selected.front().blockId, MPNOTE_ON,
                      [&](DWORD, const tagMPEVENT& event) {
                        // Event times count from the start of their block: a block at 1920 with a
                        // note at 240 gives 2160. Returning false ends the walk at the first note.
                        first = block.rtStart + event.rtTime;
                        return false;
                      });
  return first;
}

} // namespace

// Negative signatures are flats, positive ones sharps. Two sharps in major give index 9 and 0x32,
// D; beyond seven of either there is no entry.
std::optional<std::uint8_t> TonicRootByte(int signature, bool minor) {
  if (signature < -7 || signature > 7) return std::nullopt;
  return (minor ? kMinorTonics : kMajorTonics)[static_cast<std::size_t>(signature + 7)];
}

std::optional<KeyChordSeed> WriteKeyChordSeed(CAutoAccompDocument& document) {
  CEditor& editor = document.GetEditor();
  const std::optional<std::int64_t> time = FirstMelodyNote(editor);
  const SongKey& key = document.GetSongKey();
  const std::optional<std::uint8_t> root = TonicRootByte(key.sharpsOrFlats, key.minor != 0);
  if (!time || !root) return std::nullopt;
  const KeyChordSeed seed{*time, *root, key.minor ? kMinorTriad : kMajorTriad};
  DWORD track = 0, block = 0;
  _MPBLOCKINFO master{};
  // GetMasterBlock is tried first, so its failure leaves no edit open.
  if (!editor.GetMasterBlock(&track, &block, &master) || !document.BeginEdit(L"Key chord")) return std::nullopt;
  auto data = ChordEventData(seed.root, seed.type);
  DWORD eventId = 0;
  // The master block's start is subtracted because the event is stored relative to it.
  const bool written = editor.InsertEvnt(track, block, &eventId, ChordMetaEvent(seed.time - master.rtStart, data)) != 0;
  // The edit is closed before the result is tested, so a failed insert does not leave it open.
  document.EndEdit();
  if (!written) return std::nullopt;
  return seed;
}

// Returns the id of the first event equal to the seed in time, root and type, or 0 when there is
// none, for instance after the chord was changed.
DWORD FindKeyChordSeed(CEditor& editor, const KeyChordSeed& seed) {
  DWORD track = 0, block = 0, found = 0;
  _MPBLOCKINFO master{};
  if (!editor.GetMasterBlock(&track, &block, &master)) return 0;
  SharedSongLock lock(editor.GetSongData());
  editor.ForEachEvent(track, block, MPEVENT_LONG_MASK, [&](DWORD eventId, const tagMPEVENT& event) {
    // IsChordEventData has to come before the reads of bytes 4 and 5, since it is what checks the
    // data and its size.
    if (event.eStatus == MPMETA && IsChordEventData(event.pData, event.dwSize) &&
        master.rtStart + event.rtTime == seed.time && event.pData[4] == seed.root && event.pData[5] == seed.type)
      found = eventId;
    return found == 0;
  });
  return found;
}

} // namespace arranger
