#pragma once
// CLyricElementList: the flat, time-ordered list of what the lyric page shows — words, ruby
// (reading aid) texts linked to their words, chord names, spaces, tabs and breaks — parsed
// from the lyric markup inside the song's lyric events (CSongEventList).

#include "plugins/lyrics/CSongEventList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lyrics {

/// Element rows.
enum ElementType : std::uint8_t { kElementText = 0, kElementRuby = 1, kElementChord = 2 };

/// Control kinds of an element.
enum ControlKind : std::int32_t {
  kControlText = 0,         ///< a word or syllable
  kControlBreak = 1,        ///< line break
  kControlWrapMark = 2,     ///< "%": preferred wrap point that does not end the line
  kControlBreak2 = 3,       ///< a second kind of line break, treated as 1 (never parsed)
  kControlTab = 4,
  kControlSpace = 5,
  kControlWideSpace = 6,
  kControlSingleChar = 7,   ///< a punctuation mark or bracket on its own
};

/// Voice part of elements without one (breaks, marks, unmarked text).
inline constexpr std::int32_t kNoVoicePart = 7;

/// One display element.
struct LYRICELEMENT {
  std::int64_t time = 0;  ///< ticks of the song event it came from
  std::uint8_t type = kElementText;
  std::int32_t controlKind = kControlText;
  std::string text;       ///< bytes in the song's code page
  std::int32_t voicePart = kNoVoicePart;  ///< 1..6, 7 none, 0 for chords
  std::string data;       ///< the chord event's bytes (chords only)
  int rubyLink = -1;      ///< word: index of its ruby element
  int baseLink = -1;      ///< ruby: index of its word

  bool IsLineBreak() const {
    return type == kElementText && (controlKind == kControlBreak || controlKind == kControlBreak2);
  }
};

/// What the element list asks of the document.
class ILyricElementSource {
 public:
  virtual ~ILyricElementSource() = default;
  /// The code page of the lyric text (1252 or 932).
  virtual int LyricCodePage() const = 0;
  /// The name shown for the chord event `data` (meta type first) at `time` with the current
  /// transposition and capo; empty when it cannot be decoded.
  virtual std::string ChordNameAt(std::int64_t time, std::string_view data) const = 0;
};

class CLyricElementList {
 public:
  /// Parses the whole event list into elements. False at once, the old elements kept, for a
  /// null list or an empty one; false too when an element cannot be stored (the elements
  /// made so far stay) or the song gives neither a text nor a chord element. The ruby, escape
  /// and tab states carry over from one build to the next. [UI thread]
  bool Build(const ILyricElementSource& source, const CSongEventList* events);

  /// Renames every chord element for the current transposition and capo. [UI thread]
  void RespellChords(const ILyricElementSource& source);

  void RemoveAll();
  /// The element at `index`, null outside the list.
  const LYRICELEMENT* GetAt(std::size_t index) const {
    return index < m_elements.size() ? &m_elements[index] : nullptr;
  }
  std::size_t GetCount() const { return m_elements.size(); }
  /// Count minus one (-1 when empty).
  int GetLast() const { return static_cast<int>(m_elements.size()) - 1; }
  /// Elements of control kind 1 or 3.
  std::size_t LineCount() const;
  /// True when any element is a chord.
  bool HasChords() const;

 private:
  void ParseLyric(const SONGEVENTITEM& item);
  void ParseChar(std::string_view text, std::size_t& at, std::int64_t time);
  void ApplyVoiceCues(std::int64_t time);
  void AddBreak(char mark, std::int64_t time);
  void AddSpace(std::int64_t time);
  void AddTabOrSpace(std::int64_t time);
  void AddSingleChar(char c, std::int64_t time);
  void OpenRuby(char bracket, std::int64_t time);
  void EndPending(std::int64_t time);
  bool RubyEndsInSpaceMark() const;
  /// Inserts after every element of an earlier or equal time; the index it took.
  std::size_t InsertSorted(LYRICELEMENT element);
  /// Inserts at `index`, moving the links that point at or behind it.
  void InsertAt(std::size_t index, LYRICELEMENT element);
  LYRICELEMENT Make(std::int64_t time, std::int32_t kind, std::string text, std::int32_t part) const;
  int LastOfType(std::uint8_t type) const;
  bool LastIsBlank() const;
  int FirstChordAt(std::int64_t time) const;

  std::vector<LYRICELEMENT> m_elements;
  const CSongEventList* m_events = nullptr;
  int m_codePage = 1252;

  // Parse state. The first four carry over between builds.
  bool m_tabsIgnored = false;
  bool m_insideRuby = false;
  bool m_escapePending = false;
  char m_rubyBracket = 0;
  bool m_textAdded = false;
  bool m_chordAdded = false;
  int m_rubyBase = -1;
  std::string m_word;
  std::string m_ruby;
  int m_nextVoiceCue = -1;
  std::int32_t m_voicePart = kNoVoicePart;
  std::int32_t m_previousVoicePart = kNoVoicePart;
};

} // namespace lyrics
