/*
 * Sorts a meta event into a kind by its type byte and, for sequencer data, by a three-byte prefix,
 * and checks the length before it reads any field. Key and chord bodies are returned as pointers
 * into the caller's data, so they last no longer than that data; capo and form values are copied.
 */
#include "plugins/chordform/ChordEvents.h"

#include <algorithm>

namespace chordform {

namespace {

constexpr std::uint8_t kKeySignatureMeta = 0x59;
constexpr std::uint8_t kSequencerMeta = 0x7F;
constexpr std::uint8_t kChordPrefix[] = {0x43, 0x7B, 0x01};
constexpr std::uint8_t kCapoInfoPrefix[] = {0x43, 0x7B, 0x10};
constexpr std::uint8_t kSongFormPrefix[] = {0x43, 0x7B, 0x12};
constexpr std::size_t kChordBody = 7;
constexpr std::size_t kCapoInfoBody = 12;
constexpr std::size_t kSongFormBody = 16;

bool HasPrefix(const std::uint8_t* body, std::size_t size, const std::uint8_t (&prefix)[3]) {
  return size >= 3 && std::equal(prefix, prefix + 3, body);
}

} // namespace

ChordEvent ReadChordEvent(const std::uint8_t* data, std::size_t size) {
  ChordEvent event;
  if (!data || size < 1) return event;
  const std::uint8_t* body = data + 1;
  const std::size_t bodySize = size - 1;
  if (data[0] == kKeySignatureMeta) {
    if (bodySize < chords::kKeyEventBytes) return event;
    event.kind = ChordEventKind::Key;
    event.body = body;
    event.bodySize = bodySize;
  } else if (data[0] != kSequencerMeta) {
    return event;
  } else if (HasPrefix(body, bodySize, kChordPrefix)) {
    // The seven bytes include the prefix, so a body of exactly 7 leaves 4 chord bytes for the
    // decoder.
    if (bodySize < kChordBody) return event;
    event.kind = ChordEventKind::Chord;
    event.body = body + 3;
    event.bodySize = bodySize - 3;
  } else if (HasPrefix(body, bodySize, kCapoInfoPrefix)) {
    if (bodySize < kCapoInfoBody || body[4] != 0) return event;
    event.kind = ChordEventKind::CapoInfo;
    // A byte of 0x25 gives infoValue 5 and infoFlag true.
    event.infoValue = body[3] & 0x1F;
    event.infoFlag = (body[3] & 0x20) != 0;
    event.songCapo = body[5];
  } else if (HasPrefix(body, bodySize, kSongFormPrefix)) {
    if (bodySize < kSongFormBody) return event;
    event.kind = ChordEventKind::SongForm;
    std::copy(body + 4, body + 4 + kSongFormPairBytes, event.formPairs);
  }
  return event;
}

} // namespace chordform
