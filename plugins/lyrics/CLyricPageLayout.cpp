/*
 * Places the elements of one page, from a start element until its lines are used up, as items with
 * a position and a width. LayoutPage resets the state and hands the elements in order to
 * PlaceElement; one that does not fit goes to BreakLine, which may take items off the line and
 * place their elements again on the next. Text, ruby and chords each have their own x pen and last
 * time, where -1 means nothing on this line yet. ComputeSpan then sets the time range that
 * TimeOnPage tests. Items point into the element list, so after a change to that list they must be
 * laid out anew before use.
 */
#include "plugins/lyrics/CLyricPageLayout.h"

#include "plugins/lyrics/CLineIndex.h"
#include "plugins/lyrics/CodePageText.h"

#include <algorithm>
#include <new>

namespace lyrics {

namespace {

FontRole RoleOf(const LYRICELEMENT& e) {
  if (e.type == kElementRuby) return FontRole::Ruby;
  if (e.type == kElementChord) return FontRole::Chord;
  return FontRole::Lyric;
}

// Tests the piece this item shows, which may be just a part of the element's text.
bool IsOpeningBracket(const LAYOUTITEM& item) {
  const std::string_view text =
      std::string_view(item.element->text).substr(item.firstChar, item.charCount);
  return text == "(" || text == "[";
}

// Chords, breaks and wrap marks do not count as content. A break after nothing but chords
// therefore starts no new line.
bool SetsContent(const LYRICELEMENT& e) {
  if (e.type == kElementRuby) return true;
  if (e.type != kElementText) return false;
  return e.controlKind == kControlText || e.controlKind >= kControlTab;
}

} // namespace

// The sample width is a lower bound for narrow windows: with margins of 20 each and a sample of
// 40, a client width of 300 gives 260, and one of 60 gives 40 instead of 20.
int PageMetrics::LineWidthLimit() const {
  return std::max(clientWidth - leftMargin - rightMargin, chordSampleWidth);
}

// The context's pointers must not be null here; LayoutPageAt and RelayoutAtLine test them before
// calling. The context is stored before RemoveAll because the pens are reset to its left margin.
// Line breaks at the start are skipped, so a page does not open with an empty line. False means
// that memory ran out; the items placed until then stay, with a matching time span.
bool CLyricPageLayout::LayoutPage(const LayoutContext& context, int first) {
  m_context = context;
  RemoveAll();
  m_lineLimit = std::max(1, context.metrics->linesPerPage);
  const int count = static_cast<int>(context.elements->GetCount());
  int start = std::max(first, 0);
  while (start < count && Element(start).IsLineBreak()) ++start;
  m_firstElement = start;
  try {
    if (start < count) {
      // The chord in force when the page begins stands at the start of its chord row.
      for (int c = start - 1; c >= 0; --c) {
        if (Element(c).type != kElementChord) continue;
        const int width = Width(FontRole::Chord, Element(c).text);
        // This item's element index lies below m_firstElement, which is how NextElement and
        // DropPartialElement tell it from the page's own elements.
        Store(c, 0, Element(c).text.size(), width, m_xChord, ChordY());
        m_xChord += width;
        m_lastChordTime = Element(c).time;
        m_chordCarried = true;
        break;
      }
      for (int e = start; e < count && m_line <= m_lineLimit; ++e)
        if (PlaceElement(e, 0) == Step::PageFull) break;
    }
    ComputeSpan();
    return true;
  } catch (const std::bad_alloc&) {
    ComputeSpan();
    return false;
  }
}

// Lays out page after page from `first` until one does not end before `time`. It only goes
// forward: a time before the first page leaves that page in place.
bool CLyricPageLayout::LayoutPageAt(const LayoutContext& context, int first, std::int64_t time) {
  if (!context.elements || !context.metrics || !context.measure) return false;
  int start = first;
  for (;;) {
    if (!LayoutPage(context, start)) return false;
    if (m_items.empty() || TimeOnPage(time) != 2) return true;
    const int next = NextElement();
    // A page that placed no new element gives a `next` no greater than `start`; without this test
    // the loop would not end.
    if (next <= start || next >= static_cast<int>(context.elements->GetCount())) return true;
    start = next;
  }
}

bool CLyricPageLayout::RelayoutAtLine(const LayoutContext& context, const CLineIndex& index,
                                      int currentLine, bool twoPage, std::int64_t displayTick) {
  if (!context.elements || !context.metrics || !context.measure || m_items.empty()) return false;
  const int pageStart = m_firstElement;
  int lineStart = pageStart;
  if (currentLine > 1)
    if (const LINEINDEXENTRY* entry = index.GetAt(static_cast<std::size_t>(currentLine - 1)))
      if (const int element = ElementIndexOf(entry->itemIndex); element >= 0) lineStart = element;
  // A single page keeps its start if the displayed time is still on it after the new layout.
  // Otherwise, and with two pages, the page begins at the current line.
  if (!twoPage) {
    if (!LayoutPage(context, pageStart)) return false;
    if (TimeOnPage(displayTick) == 0) return true;
  }
  return LayoutPage(context, lineStart);
}

// Gives 0 for a time on the page, 1 before it and 2 after it. Both ends belong to the page, and an
// empty page gives 0 for every time.
int CLyricPageLayout::TimeOnPage(std::int64_t time) const {
  if (m_items.empty()) return 0;
  if (time < m_startTime) return 1;
  if (time > m_endTime) return 2;
  return 0;
}

int CLyricPageLayout::FindChordItem(std::int64_t time) const {
  for (int i = GetLast(); i >= 0; --i) {
    const LYRICELEMENT& e = *m_items[i].element;
    // Items follow the time order of the elements, so none further to the front can match.
    if (e.time < time) break;
    if (e.type == kElementChord && e.time == time) return i;
  }
  return -1;
}

int CLyricPageLayout::ElementIndexOf(std::size_t index) const {
  return index < m_items.size() ? m_items[index].elementIndex : -1;
}

void CLyricPageLayout::RemoveAll() {
  m_items.clear();
  m_line = 1;
  m_chordCarried = m_lineHasContent = false;
  const int left = m_context.metrics ? m_context.metrics->leftMargin : 0;
  m_xText = m_xRuby = m_xChord = left;
  m_lastTextTime = m_lastRubyTime = m_lastChordTime = -1;
  m_startTime = m_endTime = 0;
}

// Starting from the element before the page keeps a carried chord from counting and gives
// m_firstElement when nothing was placed.
int CLyricPageLayout::NextElement() const {
  int last = m_firstElement - 1;
  for (const LAYOUTITEM& item : m_items) last = std::max(last, item.elementIndex);
  return last + 1;
}

CLyricPageLayout::Step CLyricPageLayout::PlaceElement(int e, std::size_t firstChar) {
  const LYRICELEMENT& element = Element(e);
  // The break itself is not stored. If it fills the page, the next page starts at this break, and
  // LayoutPage skips it.
  if (element.IsLineBreak() && m_lineHasContent) return NewLine() ? Step::Placed : Step::PageFull;
  Step step = Step::Placed;
  if (element.type == kElementRuby) {
    step = PlaceRuby(e);
  } else if (element.type == kElementChord) {
    step = PlaceChord(e);
  } else if (element.IsLineBreak() || element.controlKind == kControlWrapMark) {
    // Stored with zero width: a wrap mark has to be among the items for BreakLine to find it.
    Store(e, 0, 0, 0, m_xText, TextY());
  } else {
    step = PlaceText(e, firstChar);
  }
  // Set after placing, because the element may have moved to a new line, where NewLine clears the
  // flag.
  if (step == Step::Placed && SetsContent(element)) m_lineHasContent = true;
  return step;
}

CLyricPageLayout::Step CLyricPageLayout::PlaceText(int e, std::size_t firstChar) {
  const LYRICELEMENT& element = Element(e);
  const std::string_view text = std::string_view(element.text).substr(firstChar);
  const int width = Width(FontRole::Lyric, text);
  // The first text after a chord of this line starts where that chord ends.
  if (m_lastChordTime != -1 && m_lastTextTime == -1 && element.time > m_lastChordTime)
    m_xText = std::max(m_xText, m_xChord);
  // The pen includes the left margin, the limit does not. With margin 20, pen 200, width 90 and
  // limit 260, 270 exceeds 260 and the line breaks.
  if (m_xText + width - m_context.metrics->leftMargin > m_context.metrics->LineWidthLimit())
    return BreakLine(e, firstChar, false);
  StoreText(e, firstChar, text.size(), width);
  return Step::Placed;
}

// The ruby pen stands at the left edge of the word stored last. Pushing the text pen past the ruby
// keeps the next word from starting beneath it. No width test is made, so a ruby may pass the end
// of the line.
CLyricPageLayout::Step CLyricPageLayout::PlaceRuby(int e) {
  const LYRICELEMENT& element = Element(e);
  const int width = Width(FontRole::Ruby, element.text);
  Store(e, 0, element.text.size(), width, m_xRuby, RubyY());
  m_xRuby += width;
  m_xText = std::max(m_xText, m_xRuby);
  m_lastRubyTime = element.time;
  CentreRuby(e);
  return Step::Placed;
}

// Acts once the word's last ruby is placed, so that the width of the whole reading is known. The
// narrower of the two moves right by half the difference: a word of 20 under rubies of 30 moves by
// 5, and rubies of 20 over a word of 30 move by 5. Nothing moves if the word is not on this line.
void CLyricPageLayout::CentreRuby(int e) {
  const int count = static_cast<int>(m_context.elements->GetCount());
  for (int next = e + 1; next < count; ++next) {
    if (Element(next).type == kElementRuby) return;  // more reading follows for this word
    if (Element(next).type == kElementText) break;
  }
  const int base = Element(e).baseLink;
  const std::size_t lineStart = LineStart();
  int baseItem = -1;
  for (std::size_t i = m_items.size(); i-- > lineStart;)
    if (m_items[i].elementIndex == base) {
      baseItem = static_cast<int>(i);
      break;
    }
  if (baseItem < 0) return;
  std::size_t firstRuby = m_items.size();
  int rubyWidth = 0;
  // Adds up the unbroken run of rubies at the end of the items; a chord between two rubies ends
  // the run.
  while (firstRuby > lineStart && m_items[firstRuby - 1].element->type == kElementRuby)
    rubyWidth += m_items[--firstRuby].width;
  const int baseWidth = m_items[baseItem].width;
  if (baseWidth < rubyWidth) {
    m_items[baseItem].x += (rubyWidth - baseWidth) / 2;
  } else {
    for (std::size_t i = firstRuby; i < m_items.size(); ++i) m_items[i].x += (baseWidth - rubyWidth) / 2;
  }
}

CLyricPageLayout::Step CLyricPageLayout::PlaceChord(int e) {
  const LYRICELEMENT& element = Element(e);
  const int width = Width(FontRole::Chord, element.text);
  // A chord normally stands where the next text will start. Before any text or ruby it follows the
  // chord pen, and after a ruby later than the last text it stands at the end of that ruby.
  int x = m_xText;
  if (m_lastTextTime == -1 && m_lastRubyTime == -1) x = m_xChord;
  else if (m_lastRubyTime > m_lastTextTime) x = m_xRuby;
  // Chords on one line never overlap: a space of the chord font stands between them.
  if (m_lastChordTime != -1 && m_xChord >= x) {
    // With the last chord ending at 120, a wanted x of 100 and a space of 6, the chord moves to
    // 126. The text pen moves along, so the next syllable still starts beneath its chord.
    x = m_xChord + Width(FontRole::Chord, " ");
    m_xText = std::max(m_xText, x);
  }
  const bool fits = std::max(x, m_xText) + width - m_context.metrics->leftMargin <=
                    m_context.metrics->LineWidthLimit();
  // A chord wider than an empty line stays there: a new line would not hold it either.
  if (!fits && !LineEmpty()) return BreakLine(e, 0, true);
  Store(e, 0, element.text.size(), width, x, ChordY());
  m_xChord = x + width;
  m_lastChordTime = element.time;
  return Step::Placed;
}

// Finds where to split the line when element `e` does not fit, from its character `firstChar` on.
// The result is a break between items, a move of `e` alone, or a cut inside its text.
CLyricPageLayout::Step CLyricPageLayout::BreakLine(int e, std::size_t firstChar, bool chord) {
  const std::size_t lineStart = LineStart();
  if (lineStart == m_items.size()) return Cut(e, firstChar);
  const std::size_t last = m_items.size() - 1;
  // The preferred break: after a "%" mark, else a wide space, a space, a single character
  // (before an opening bracket); only the most preferred kind present is tried.
  for (const std::int32_t kind : {kControlWrapMark, kControlWideSpace, kControlSpace, kControlSingleChar}) {
    std::size_t candidate = m_items.size();
    for (std::size_t i = m_items.size(); i-- > lineStart;)
      if (m_items[i].element->type == kElementText && m_items[i].element->controlKind == kind) {
        candidate = i;
        break;
      }
    if (candidate == m_items.size()) continue;
    // Nothing but `e` would follow this break point, so the search below decides. After "la" and
    // "(", it finds "la" and takes the bracket to the new line together with the next word.
    if (candidate == last) break;
    if (kind == kControlSingleChar && IsOpeningBracket(m_items[candidate])) {
      // Breaking before the first item would empty the line and place the same items again on the
      // next, with nothing gained.
      if (candidate == lineStart) break;
      return BreakBefore(candidate, e, firstChar);
    }
    return BreakBefore(candidate + 1, e, firstChar);
  }
  // No break point: after the last earlier word or ruby of the line, or cut the element.
  int after = -1;
  if (chord && m_items[last].element->type == kElementRuby) {
    // A chord between two rubies breaks after the first ruby's word.
    const int base = m_items[last].element->baseLink;
    for (std::size_t i = m_items.size(); i-- > lineStart;)
      if (m_items[i].elementIndex == base) {
        after = static_cast<int>(i);
        break;
      }
  } else {
    for (std::size_t i = m_items.size(); i-- > lineStart;) {
      const LAYOUTITEM& item = m_items[i];
      // Pieces of `e` itself are passed over, and so is an opening bracket, which should not end a
      // line.
      if ((item.element->type == kElementText || item.element->type == kElementRuby) &&
          item.elementIndex < e && !IsOpeningBracket(item)) {
        after = static_cast<int>(i);
        break;
      }
    }
  }
  // With nothing earlier to break after, a chord moves down whole and other elements are cut. The
  // rest of an element already cut is cut again too.
  if (after < 0 || firstChar > 0) return chord ? MoveToNewLine(e, 0) : Cut(e, firstChar);
  if (static_cast<std::size_t>(after) == last) return MoveToNewLine(e, firstChar);
  return BreakBefore(static_cast<std::size_t>(after) + 1, e, firstChar);
}

CLyricPageLayout::Step CLyricPageLayout::BreakBefore(std::size_t item, int e, std::size_t firstChar) {
  // Both values are read before the erase, which destroys the item. The elements from there up to
  // `e` are then placed afresh, the first from the character its item began with, `e` from
  // `firstChar`, those between from 0. If the page is full, the erased elements are left to the
  // next page, because NextElement no longer counts them.
  const int firstElement = m_items[item].elementIndex;
  const std::size_t firstElementChar = m_items[item].firstChar;
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(item), m_items.end());
  if (!NewLine()) return Step::PageFull;
  for (int k = firstElement; k <= e; ++k) {
    const std::size_t from = k == firstElement ? firstElementChar : (k == e ? firstChar : 0);
    if (PlaceElement(k, from) == Step::PageFull) return Step::PageFull;
  }
  return Step::Placed;
}

CLyricPageLayout::Step CLyricPageLayout::MoveToNewLine(int e, std::size_t firstChar) {
  if (!NewLine()) {
    DropPartialElement(e);
    return Step::PageFull;
  }
  return PlaceElement(e, firstChar);
}

CLyricPageLayout::Step CLyricPageLayout::Cut(int e, std::size_t firstChar) {
  const LYRICELEMENT& element = Element(e);
  const std::string_view text = element.text;
  if (element.type == kElementRuby || element.rubyLink >= 0) {
    // A word with its reading stays whole, even past the line's end.
    StoreText(e, firstChar, text.size() - firstChar, Width(RoleOf(element), text.substr(firstChar)));
    return Step::Placed;
  }
  const FontRole role = RoleOf(element);
  // The width left on the line: limit 260, margin 20 and pen 250 leave 30, enough for two
  // characters of 12.
  const int room = m_context.metrics->LineWidthLimit() + m_context.metrics->leftMargin - m_xText;
  std::size_t end = firstChar;
  int width = 0;
  while (end < text.size()) {
    // Stepping by whole characters keeps the two bytes of a character in the same piece.
    const std::size_t length = CharLength(m_context.codePage, text, end);
    const int charWidth = Width(role, text.substr(end, length));
    if (width + charWidth > room) break;
    width += charWidth;
    end += length;
  }
  if (end == firstChar) {
    if (!LineEmpty()) return MoveToNewLine(e, firstChar);
    // Not one character fits an empty line: it stands there alone.
    const std::size_t length = CharLength(m_context.codePage, text, end);
    width = Width(role, text.substr(end, length));
    end += length;
  }
  StoreText(e, firstChar, end - firstChar, width);
  if (end >= text.size()) return Step::Placed;
  if (!NewLine()) {
    DropPartialElement(e);
    return Step::PageFull;
  }
  // The rest goes through PlaceElement again and is cut once more if it is still too wide. Each
  // cut takes at least one character, so this comes to an end.
  return PlaceElement(e, end);
}

// A page that fills up in the middle of a cut element would show the element's beginning
// and the next page, starting after it, would lose the rest: the element moves whole to the
// next page instead, unless it is all this page holds.
void CLyricPageLayout::DropPartialElement(int e) {
  // A carried chord does not count as another element. Dropping `e` from a page that holds just
  // the two would make the next page start at `e` again and fail the same way.
  const bool others = std::any_of(m_items.begin(), m_items.end(), [e, this](const LAYOUTITEM& item) {
    return item.elementIndex != e && item.elementIndex >= m_firstElement;
  });
  if (others) std::erase_if(m_items, [e](const LAYOUTITEM& item) { return item.elementIndex == e; });
}

bool CLyricPageLayout::NewLine() {
  // The number goes up even when the page is full; this is what also ends the loop in LayoutPage.
  // The pens are left alone in that case.
  ++m_line;
  if (m_line > m_lineLimit) return false;
  m_xText = m_xRuby = m_xChord = m_context.metrics->leftMargin;
  m_lastTextTime = m_lastRubyTime = m_lastChordTime = -1;
  m_lineHasContent = false;
  return true;
}

void CLyricPageLayout::StoreText(int e, std::size_t firstChar, std::size_t count, int width) {
  Store(e, firstChar, count, width, m_xText, TextY());
  // Set before the text pen advances, so that a following ruby starts at the word's left edge.
  m_xRuby = m_xText;
  m_xText += width;
  m_lastTextTime = Element(e).time;
}

void CLyricPageLayout::Store(int e, std::size_t firstChar, std::size_t count, int width, int x,
                             int y) {
  LAYOUTITEM item;
  item.element = m_context.elements->GetAt(e);
  item.elementIndex = e;
  item.line = m_line;
  item.firstChar = firstChar;
  item.charCount = count;
  item.width = width;
  item.x = x;
  item.y = y;
  m_items.push_back(item);
}

// The items of the current line lie together at the end; the item count is returned when the line
// has none.
std::size_t CLyricPageLayout::LineStart() const {
  std::size_t start = m_items.size();
  while (start > 0 && m_items[start - 1].line == m_line) --start;
  return start;
}

// Makes the spans of successive pages join without a gap: if the last element before this page
// that is no line break is at 960, the page starts at 961. The first page starts at 0, and a page
// holding just a carried chord starts at that chord's time.
void CLyricPageLayout::ComputeSpan() {
  m_startTime = m_endTime = 0;
  if (m_items.empty()) return;
  if (m_chordCarried && m_items.size() == 1) {
    m_startTime = m_items.front().element->time;
  } else if (m_firstElement > 0) {
    for (int i = m_firstElement - 1; i >= 0; --i)
      if (!Element(i).IsLineBreak()) {
        m_startTime = Element(i).time + 1;
        break;
      }
  }
  const int lastPlaced = m_items.back().elementIndex;
  const int count = static_cast<int>(m_context.elements->GetCount());
  // When nothing but line breaks follows, the page lasts to the end of the song, so the time after
  // the last word still belongs to it. Otherwise it ends with the time of its last item.
  bool onlyBreaksFollow = true;
  for (int i = lastPlaced + 1; i < count && onlyBreaksFollow; ++i)
    onlyBreaksFollow = Element(i).IsLineBreak();
  m_endTime = onlyBreaksFollow ? m_context.metrics->songEnd : m_items.back().element->time;
}

int CLyricPageLayout::Width(FontRole role, std::string_view text) const {
  return text.empty() ? 0 : m_context.measure->TextWidth(role, text);
}

int CLyricPageLayout::ChordY() const {
  return m_context.metrics->topMargin + (m_line - 1) * m_context.metrics->lineHeight;
}

int CLyricPageLayout::RubyY() const {
  return ChordY() + m_context.metrics->chordHeight + m_context.metrics->chordToRubyGap;
}

int CLyricPageLayout::TextY() const {
  return RubyY() + m_context.metrics->rubyHeight + m_context.metrics->rubyToTextGap;
}

} // namespace lyrics
