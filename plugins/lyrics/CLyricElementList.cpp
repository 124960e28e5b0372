/*
 * Turns a song's events into one time-ordered vector of display elements. Build walks the events
 * once: lyric texts go through ParseLyric character by character, chord events become elements
 * named by the source, and voice-part cues are consumed as the time reaches them. Characters
 * collect in m_word or m_ruby until EndPending makes elements of them, so the code for spaces,
 * breaks and brackets ends the pending text first. Words and rubies refer to each other by index,
 * which is why insertions go through InsertAt, where those indices are corrected.
 */
#include "plugins/lyrics/CLyricElementList.h"

#include "plugins/lyrics/CodePageText.h"
#include "plugins/lyrics/SongTexts.h"

#include <algorithm>
#include <new>

namespace lyrics {

namespace {

constexpr std::string_view kWideSpace = "\x81\x40";  // the full-width space of code page 932

// The first character is not looked at: "&m" gives 1. A text shorter than two characters, or one
// with another letter, gives 7.
std::int32_t VoicePartOfCue(std::string_view text) {
  if (text.size() < 2) return kNoVoicePart;
  switch (text[1]) {
    case 'm': return 1;
    case 'f': return 2;
    case 'c': return 3;
    case 's': return 4;
    case 'p': return 5;
    case 'w': return 6;
    default: return kNoVoicePart;
  }
}

// The index of the next voice-part cue at or after `from`, -1 when none.
int FindVoiceCue(const CSongEventList& events, std::size_t from) {
  for (std::size_t i = from; i < events.GetCount(); ++i)
    if (ClassifyItem(*events.GetAt(i)) == EventKind::VoiceCue) return static_cast<int>(i);
  return -1;
}

// substr stops at the end of a shorter text, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

} // namespace

bool CLyricElementList::Build(const ILyricElementSource& source, const CSongEventList* events) {
  if (!events || events->GetCount() == 0) return false;
  try {
    m_elements.clear();
    // Kept for ApplyVoiceCues, which looks up the cues during the walk; the list is not owned.
    m_events = events;
    m_codePage = source.LyricCodePage();
    m_textAdded = m_chordAdded = false;
    // Pending texts and the ruby's word index refer to the old elements: start them afresh
    // (the ruby, escape and tab flags carry over).
    m_word.clear();
    m_ruby.clear();
    m_rubyBase = -1;
    m_voicePart = kNoVoicePart;
    // The search starts at item 1, so item 0 is not taken as a cue. The part of the first cue
    // found holds from the start of the song, even for lyrics earlier than that cue, and the
    // cursor moves on to the one after it.
    m_nextVoiceCue = FindVoiceCue(*events, 1);
    if (m_nextVoiceCue >= 0) {
      m_voicePart = VoicePartOfCue(events->GetAt(m_nextVoiceCue)->Text());
      m_nextVoiceCue = FindVoiceCue(*events, m_nextVoiceCue + 1);
    }
    m_previousVoicePart = m_voicePart;
    for (std::size_t i = 0; i < events->GetCount(); ++i) {
      const SONGEVENTITEM& item = *events->GetAt(i);
      switch (item.MetaType()) {
        case 0x07: {
          const std::string_view text = item.Text();
          // A text starting with "&x" or "&w" makes the tab marks of later lyrics vanish; another
          // text of this type, even an empty one, turns them on again.
          m_tabsIgnored = text.size() >= 2 && text[0] == '&' && (text[1] == 'x' || text[1] == 'w');
          break;
        }
        case 0x05:
          // Texts with these openings are skipped until the first word has been stored; after that
          // they are parsed like other lyrics.
          if (!m_textAdded && (StartsWith(item.Text(), "{#") || StartsWith(item.Text(), "{@")))
            break;
          ParseLyric(item);
          break;
        case 0x7F:
          if (item.Data().size() >= 4 && item.Data()[3] == 0x01) {
            ApplyVoiceCues(item.time);
            const std::string name = source.ChordNameAt(item.time, item.Data());
            if (!name.empty()) {
              LYRICELEMENT chord = Make(item.time, kControlText, name, 0);
              chord.type = kElementChord;
              // The event's bytes stay with the element so that RespellChords can ask for the name
              // again without the event list.
              chord.data = std::string(item.Data());
              // The chord goes behind the elements already stored at its time; AddBreak looks for
              // it there when a break of the same time follows.
              InsertSorted(std::move(chord));
              m_chordAdded = true;
            }
          }
          break;
        default: break;
      }
    }
    return m_textAdded || m_chordAdded;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Replaces the texts only: count, order and links stay as they are. Positions measured from the
// old names no longer fit afterwards, so the page has to be laid out again.
void CLyricElementList::RespellChords(const ILyricElementSource& source) {
  for (LYRICELEMENT& e : m_elements)
    if (e.type == kElementChord) e.text = source.ChordNameAt(e.time, e.data);
}

void CLyricElementList::RemoveAll() {
  m_elements.clear();
  // The index would otherwise point at whatever is stored in that place next.
  m_rubyBase = -1;
}

std::size_t CLyricElementList::LineCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_elements.begin(), m_elements.end(), [](const auto& e) { return e.IsLineBreak(); }));
}

bool CLyricElementList::HasChords() const {
  return std::any_of(m_elements.begin(), m_elements.end(),
                     [](const auto& e) { return e.type == kElementChord; });
}

// Consumes the cues due at `time`; when several are due, the last one wins. With cues at 480 and
// 960, a lyric at 500 gets the part of the first. The cursor only moves forward, so calls must
// come in rising time order.
void CLyricElementList::ApplyVoiceCues(std::int64_t time) {
  while (m_nextVoiceCue >= 0) {
    const SONGEVENTITEM& cue = *m_events->GetAt(m_nextVoiceCue);
    if (time < cue.time) break;
    m_voicePart = VoicePartOfCue(cue.Text());
    m_nextVoiceCue = FindVoiceCue(*m_events, m_nextVoiceCue + 1);
  }
}

void CLyricElementList::ParseLyric(const SONGEVENTITEM& item) {
  const std::int64_t time = item.time;
  ApplyVoiceCues(time);
  // A change between unmarked text and a voice part starts a new line.
  if (m_textAdded && (m_voicePart == kNoVoicePart) != (m_previousVoicePart == kNoVoicePart)) {
    // Going from part 7 to 1 is such a change, from 1 to 2 is not. A break that is already the
    // last text element is enough; otherwise the new one goes in front of the first chord of this
    // time, so that the chord moves to the new line too.
    const int lastText = LastOfType(kElementText);
    if (lastText < 0 || !m_elements[lastText].IsLineBreak()) {
      LYRICELEMENT brk = Make(time, kControlBreak, {}, kNoVoicePart);
      const int chord = FirstChordAt(time);
      if (chord >= 0) InsertAt(static_cast<std::size_t>(chord), std::move(brk));
      else InsertAt(m_elements.size(), std::move(brk));
    }
  }
  const std::string_view text = item.Text();
  for (std::size_t at = 0; at < text.size();) ParseChar(text, at, time);
  // A word ends with its event because the element carries the event's time. Inside an open ruby
  // the piece read so far is stored, and the next event adds a further piece to the same word.
  EndPending(time);
  m_previousVoicePart = m_voicePart;
}

// Handles one character and moves `at` behind it. Two-byte characters are taken first, because in
// code page 932 the second byte can be 0x5C or 0x5B, the values of the backslash and '['; read
// alone it would start an escape or a ruby.
void CLyricElementList::ParseChar(std::string_view text, std::size_t& at, std::int64_t time) {
  std::string& target = m_insideRuby ? m_ruby : m_word;
  if (CharLength(m_codePage, text, at) == 2) {
    const std::string_view pair = text.substr(at, 2);
    at += 2;
    if (pair == kWideSpace) {
      if (m_insideRuby) {
        if (!RubyEndsInSpaceMark()) m_ruby.append(pair);
      } else {
        EndPending(time);
        if (!LastIsBlank()) InsertSorted(Make(time, kControlWideSpace, "  ", m_voicePart));
      }
      return;
    }
    target.append(pair);
    return;
  }
  const char c = text[at++];
  // An escaped character loses its markup meaning and joins the word or ruby, so an escaped '[' is
  // shown as a bracket. The letters t, r and n stand for a tab and for breaks instead.
  if (m_escapePending) {
    m_escapePending = false;
    if (c == 't') AddTabOrSpace(time);
    else if (c == 'r' || c == 'n') AddBreak(c, time);
    else target.push_back(c);
    return;
  }
  switch (c) {
    case '\\': m_escapePending = true; return;
    case '^':
    case ' ': AddSpace(time); return;
    case '>':
    case '\t': AddTabOrSpace(time); return;
    case '/':
    case '<':
    case '%':
    case '\r':
    case '\n': AddBreak(c, time); return;
    case '[':
    case '(':
      if (m_codePage == kCodePageJapanese) OpenRuby(c, time);
      else AddSingleChar(c, time);
      return;
    case ']':
    case ')':
      // In Japanese text the ruby ends at the bracket matching its opening one; another closing
      // bracket is dropped, so "(a]b)" gives the ruby "ab".
      if (m_codePage != kCodePageJapanese) {
        AddSingleChar(c, time);
      } else if (m_insideRuby && ((c == ']' && m_rubyBracket == '[') || (c == ')' && m_rubyBracket == '('))) {
        // Must run while m_rubyBase still names the word, since EndPending drops a ruby without
        // one.
        EndPending(time);
        m_rubyBase = -1;
        m_insideRuby = false;
        m_rubyBracket = 0;
      }
      return;
    default: break;
  }
  // Outside a ruby a punctuation mark becomes an element of its own, which gives the page layout a
  // place to break the line.
  if (IsSingleBytePunct(m_codePage, static_cast<std::uint8_t>(c))) {
    if (m_insideRuby) m_ruby.push_back(c);
    else AddSingleChar(c, time);
    return;
  }
  target.push_back(c);
}

void CLyricElementList::AddSpace(std::int64_t time) {
  if (m_insideRuby) {
    if (!RubyEndsInSpaceMark()) m_ruby.push_back(' ');
    return;
  }
  EndPending(time);
  if (!LastIsBlank()) InsertSorted(Make(time, kControlSpace, " ", m_voicePart));
}

void CLyricElementList::AddTabOrSpace(std::int64_t time) {
  // Returns before EndPending, so the word goes on across the mark: "a>b" gives the single word
  // "ab".
  if (m_tabsIgnored) return;
  if (m_insideRuby) {
    AddSpace(time);
    return;
  }
  if (!m_word.empty()) {
    EndPending(time);
    InsertSorted(Make(time, kControlSpace, " ", m_voicePart));
    return;
  }
  EndPending(time);
  // A tab four spaces wide appears at the start of the list or straight after a line break.
  // Elsewhere it shrinks to one space, and after another blank to nothing.
  if (m_elements.empty() || m_elements.back().IsLineBreak())
    InsertSorted(Make(time, kControlTab, "    ", m_voicePart));
  else if (!LastIsBlank())
    InsertSorted(Make(time, kControlSpace, " ", m_voicePart));
}

void CLyricElementList::AddBreak(char mark, std::int64_t time) {
  if (m_insideRuby) return;
  EndPending(time);
  const int lastText = LastOfType(kElementText);
  // A second break in a row is dropped, so a carriage return with its line feed, or "//", gives
  // one. Chords and rubies in between do not count as text.
  if (lastText >= 0 && m_elements[lastText].IsLineBreak()) return;
  LYRICELEMENT brk = Make(time, mark == '%' ? kControlWrapMark : kControlBreak, {}, kNoVoicePart);
  bool textAtTime = false;
  // Text already stored at this time belongs to the old line, so the break goes behind it. With
  // just a chord at 480 and a break at 480, the break is put in front and the chord heads the new
  // line.
  for (int i = GetLast(); i >= 0 && m_elements[i].time >= time && !textAtTime; --i)
    textAtTime = m_elements[i].type == kElementText && m_elements[i].time == time;
  const int chord = FirstChordAt(time);
  if (textAtTime || chord < 0) {
    InsertAt(m_elements.size(), std::move(brk));
    return;
  }
  // A break at a chord's time with no text of that time begins the line with that chord.
  if (chord == 0) return;
  const LYRICELEMENT& before = m_elements[chord - 1];
  if (before.type == kElementText &&
      (before.controlKind == kControlBreak || before.controlKind == kControlWrapMark))
    return;
  InsertAt(static_cast<std::size_t>(chord), std::move(brk));
}

void CLyricElementList::AddSingleChar(char c, std::int64_t time) {
  EndPending(time);
  InsertSorted(Make(time, kControlSingleChar, std::string(1, c), m_voicePart));
}

// The word before the bracket is stored first so that the search can find it as the base. The
// search passes over chords but stops at an earlier ruby: in "A(b)(c)" the second ruby finds no
// word and its text is dropped. An opening bracket inside an open ruby is ignored.
void CLyricElementList::OpenRuby(char bracket, std::int64_t time) {
  if (m_insideRuby) return;
  EndPending(time);
  m_rubyBase = -1;
  for (int i = GetLast(); i >= 0; --i) {
    if (m_elements[i].type == kElementRuby) break;
    if (m_elements[i].type == kElementText) {
      m_rubyBase = i;
      break;
    }
  }
  m_insideRuby = true;
  m_rubyBracket = bracket;
}

void CLyricElementList::EndPending(std::int64_t time) {
  if (!m_word.empty()) {
    InsertSorted(Make(time, kControlText, std::move(m_word), m_voicePart));
    // A moved-from string has no defined content; the clear makes it empty for the next word.
    m_word.clear();
    m_textAdded = true;
  }
  // With the word at index 4 as the last element, the ruby lands at 5: its baseLink is 4 and the
  // word's rubyLink becomes 5. When a ruby comes in several pieces, each links to the word, while
  // the word names the latest piece.
  if (!m_ruby.empty() && m_rubyBase >= 0 && m_rubyBase < static_cast<int>(m_elements.size())) {
    LYRICELEMENT ruby = Make(time, kControlText, std::move(m_ruby), m_voicePart);
    ruby.type = kElementRuby;
    ruby.baseLink = m_rubyBase;
    const std::size_t index = InsertSorted(std::move(ruby));
    // The insertion may have moved the word; its index is kept up to date by InsertAt.
    m_elements[m_elements[index].baseLink].rubyLink = static_cast<int>(index);
  }
  m_ruby.clear();
}

// Keeps runs of blanks out of a ruby. With no text pending it looks at the ruby stored last, which
// covers a ruby running on over several events. The walk goes forward by whole characters, since a
// final byte 0x5E may be the second half of a two-byte character and not '^'. A text of one
// character gives false, because `last` stays 0.
bool CLyricElementList::RubyEndsInSpaceMark() const {
  std::string_view text = m_ruby;
  if (text.empty() && !m_elements.empty() && m_elements.back().type == kElementRuby)
    text = m_elements.back().text;
  std::size_t last = 0;
  for (std::size_t at = 0; at < text.size(); at += CharLength(m_codePage, text, at)) last = at;
  if (text.empty() || last == 0) return false;
  const std::string_view ch = text.substr(last);
  if (ch == kWideSpace) return true;
  if (ch.size() != 1) return false;
  const char c = ch[0];
  if (m_escapePending) return c == 't';
  return c == '^' || c == ' ' || c == '>' || c == '\t';
}

// Among times 0, 480, 480 and 960 a new 480 gets index 3, behind its equals, so elements of one
// tick keep the order in which they were parsed.
std::size_t CLyricElementList::InsertSorted(LYRICELEMENT element) {
  const auto at = std::upper_bound(m_elements.begin(), m_elements.end(), element.time,
                                   [](std::int64_t t, const LYRICELEMENT& e) { return t < e.time; });
  const auto index = static_cast<std::size_t>(at - m_elements.begin());
  InsertAt(index, std::move(element));
  return index;
}

// Links are corrected before the insertion, while they still count by the old positions. Inserting
// at 3 turns a link of 3 into 4 and leaves 2 and the empty value -1 alone. An append has nothing
// behind it, so the pass over the list is skipped. The new element's own links and m_rubyBase are
// old positions too and follow the same rule.
void CLyricElementList::InsertAt(std::size_t index, LYRICELEMENT element) {
  const int moved = static_cast<int>(index);
  auto shift = [moved](int& link) {
    if (link >= moved) ++link;
  };
  if (index < m_elements.size()) {
    for (LYRICELEMENT& e : m_elements) {
      shift(e.rubyLink);
      shift(e.baseLink);
    }
  }
  shift(element.baseLink);
  shift(element.rubyLink);
  shift(m_rubyBase);
  m_elements.insert(m_elements.begin() + moved, std::move(element));
}

// The type stays kElementText until the caller changes it for a ruby or chord, and breaks and wrap
// marks get no voice part whatever is passed.
LYRICELEMENT CLyricElementList::Make(std::int64_t time, std::int32_t kind, std::string text,
                                     std::int32_t part) const {
  LYRICELEMENT e;
  e.time = time;
  e.controlKind = kind;
  e.text = std::move(text);
  e.voicePart = kind == kControlBreak || kind == kControlWrapMark ? kNoVoicePart : part;
  return e;
}

int CLyricElementList::LastOfType(std::uint8_t type) const {
  for (int i = GetLast(); i >= 0; --i)
    if (m_elements[i].type == type) return i;
  return -1;
}

// Callers use this to store one blank for a run of them. A chord or ruby at the end of the list
// gives false, so a space after it is stored even if another stands before it.
bool CLyricElementList::LastIsBlank() const {
  if (m_elements.empty()) return false;
  const std::int32_t kind = m_elements.back().controlKind;
  return m_elements.back().type == kElementText &&
         (kind == kControlTab || kind == kControlSpace || kind == kControlWideSpace);
}

int CLyricElementList::FirstChordAt(std::int64_t time) const {
  // Elements are in time order: only the tail can hold this time.
  int first = -1;
  // Walking backwards and overwriting `first` leaves the lowest index: chords of this time at 6
  // and 7 give 6.
  for (int i = GetLast(); i >= 0 && m_elements[i].time >= time; --i)
    if (m_elements[i].type == kElementChord && m_elements[i].time == time) first = i;
  return first;
}

} // namespace lyrics
