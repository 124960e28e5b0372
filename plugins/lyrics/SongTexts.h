#pragma once
// What the lyrics document takes from the song's meta events: which events it collects, the
// header texts of the song format (song header "Kvhd", lyric information "Kvln", the lyric cue
// "$"), the title and credit tags written into lyric events, the keys and the default capo, and
// the song information built from them.

#include "plugins/lyrics/ChordDisplay.h"
#include "plugins/lyrics/CSongEventList.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lyrics {

/// The kinds of event the document collects; Ignored for every other event.
enum class EventKind {
  Ignored,
  SongHeader,    ///< text beginning "Kvhd"
  LyricInfo,     ///< text beginning "Kvln"
  Text,          ///< any other text
  TrackName,
  Lyric,
  LyricCue,      ///< cue point beginning "$"
  VoiceCue,      ///< cue point beginning "&"
  KeySignature,  ///< key signature with its two data bytes
  Chord,         ///< chord event with its four chord bytes
  GuitarInfo,    ///< guitar information with the capo byte
};

/// The kind of a player event; events whose data is too short for their kind (a chord, key or
/// guitar event cut short) are Ignored, so readers never look past an event's data.
/// [any thread]
EventKind ClassifyEvent(const tagMPEVENT& event);
/// The same for an item of the event list.
EventKind ClassifyItem(const SONGEVENTITEM& item);

/// The first `count` fields of `text` split at ":" (field 0 is the prefix itself); missing
/// fields are empty. [any thread]
std::vector<std::string> SplitFields(std::string_view text, std::size_t count);

/// The lyric channel a cue names: its second field cut at the first ",", as a number 1..32,
/// less one; -1 for any other text. [any thread]
int LyricChannelOfCue(std::string_view cueText);

/// Indexes of the song tags.
enum SongTag { kTagLanguage, kTagTitle, kTagComposer, kTagLyricist, kTagPerformer, kTagCount };

/// The header texts, keys and capo of a song, as InterpretEvents finds them.
struct SongTexts {
  std::vector<std::string> songHeader;  ///< 13 fields once a "Kvhd" text was seen
  std::vector<std::string> lyricInfo;   ///< 8 fields once a "Kvln" text was seen
  std::vector<std::string> lyricCue;    ///< 4 fields once a "$" cue was seen
  std::string firstTrackName;
  bool haveTrackName = false;
  std::array<std::string, kTagCount> tags;  ///< all empty until a tag is seen
  bool haveTags = false;
  KeyList keys;
  bool guitarInfoSeen = false;  ///< a guitar-information event was read (stays set)
  int defaultCapo = 0;          ///< 0..11

  /// The information language: the lyric-information language field, else the tag language
  /// when tags were seen, else "".
  std::string InformationLanguage() const;
  /// The lyric language: the lyric cue's language field, or "" without a cue.
  std::string LyricLanguage() const;
};

/// Fills the header texts, the key list and the default capo from the event list (a later
/// text of a kind overwrites the fields it has; a guitar event sets the capo; a key at time 0
/// not preceded by a guitar event takes the capo from the key table). The tags, the track
/// name and `guitarInfoSeen` are kept. False when the list is empty. [UI thread]
bool InterpretEvents(const CSongEventList& events, SongTexts& texts);

/// Empties the tags, then reads them from the tag events before the first lyric that is not
/// a tag: "{@" gives the language ("Latin" in any case becomes "L1"), "{#title=",
/// "{#composer=", "{#lyrics=", "{#artist=" the others; prefixes compared without case, the
/// value without its closing brace. [UI thread]
void ReadSongTags(const CSongEventList& events, SongTexts& texts);

/// The four items of the song information page; lyricist and composer carry their label
/// ("Lyricist: "/"Composer: " for code page 1252, the Japanese labels in code page 932 for
/// 932, none for others) even when the name is empty.
struct SongInformation {
  std::string title;
  std::string performer;
  std::string lyricist;
  std::string composer;
};

/// The song information: the lyric-information text first, then the tags, then the song
/// header (the track name for the title); a later source only when no text of the earlier
/// kind occurred at all. `infoCodePage` picks the labels. [UI thread]
SongInformation BuildSongInformation(const SongTexts& texts, int infoCodePage);

} // namespace lyrics
