#pragma once
// CLyricPageLayout: one page of the lyric view — the elements of a CLyricElementList placed on
// a fixed number of lines, each with a chord row, a ruby row and a text row, wrapped at the
// best break point when too wide — with the song time span the page covers.

#include "plugins/lyrics/CLyricElementList.h"
#include "plugins/lyrics/ITextMeasure.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lyrics {

class CLineIndex;

/// The page geometry the layout places items in (pixels).
struct PageMetrics {
  int leftMargin = 30;
  int rightMargin = 32;
  int topMargin = 52;
  int bottomMargin = 11;
  int clientWidth = 0;        ///< the view's client width
  int linesPerPage = 4;
  int lineHeight = 0;         ///< one lyric line with its gaps
  int chordHeight = 0;
  int rubyHeight = 0;
  int chordToRubyGap = 0;
  int rubyToTextGap = 0;
  int chordSampleWidth = 0;   ///< the widest chord text: lines are never narrower
  std::int64_t songEnd = 0;   ///< ticks

  /// The width a line may fill: the client width less both margins, at least the sample.
  int LineWidthLimit() const;
};

/// What a layout reads: the elements, the geometry, the fonts and the lyric code page.
struct LayoutContext {
  const CLyricElementList* elements = nullptr;
  const PageMetrics* metrics = nullptr;
  const ITextMeasure* measure = nullptr;
  int codePage = 1252;
};

/// One placed piece of an element.
struct LAYOUTITEM {
  const LYRICELEMENT* element = nullptr;  ///< not owned
  int elementIndex = -1;
  int line = 1;              ///< 1-based line on the page
  std::size_t firstChar = 0; ///< the part of the element's text this item shows
  std::size_t charCount = 0;
  int width = 0;
  int x = 0;
  int y = 0;
};

class CLyricPageLayout {
 public:
  /// Lays out one page from element `first` (leading line breaks skipped; the chord in force
  /// from before it placed first). False only when an item cannot be stored (the items placed
  /// so far stay). [UI thread]
  bool LayoutPage(const LayoutContext& context, int first);
  /// Lays out page after page from `first` until a page is empty or does not end before
  /// `time`; that page stays. False for a context without elements, metrics or measure.
  bool LayoutPageAt(const LayoutContext& context, int first, std::int64_t time);
  /// Lays the page out again for a new width or text size, keeping line `currentLine` in
  /// view: unless `twoPage`, first from the page's own start, kept when `displayTick` is on
  /// it; otherwise from the element that began line `currentLine`. False when the layout
  /// holds no items or a layout fails.
  bool RelayoutAtLine(const LayoutContext& context, const CLineIndex& index, int currentLine,
                      bool twoPage, std::int64_t displayTick);

  /// 0 when `time` lies within the page (ends included), 1 before it, 2 after it.
  int TimeOnPage(std::int64_t time) const;
  /// The chord item of exactly `time`, searched back from the last item until an earlier
  /// time; -1 when none.
  int FindChordItem(std::int64_t time) const;

  const LAYOUTITEM* GetAt(std::size_t index) const {
    return index < m_items.size() ? &m_items[index] : nullptr;
  }
  std::size_t GetCount() const { return m_items.size(); }
  int GetLast() const { return static_cast<int>(m_items.size()) - 1; }
  /// The element index of item `index`; -1 for none.
  int ElementIndexOf(std::size_t index) const;
  void RemoveAll();

  std::int64_t StartTime() const { return m_startTime; }
  std::int64_t EndTime() const { return m_endTime; }
  /// The element the page began from (after skipping line breaks).
  int FirstElement() const { return m_firstElement; }
  /// The element after the page's last item: where the next page begins.
  int NextElement() const;
  bool ChordCarried() const { return m_chordCarried; }

 private:
  enum class Step { Placed, PageFull };

  Step PlaceElement(int e, std::size_t firstChar);
  Step PlaceText(int e, std::size_t firstChar);
  Step PlaceRuby(int e);
  Step PlaceChord(int e);
  Step BreakLine(int e, std::size_t firstChar, bool chord);
  Step BreakBefore(std::size_t item, int e, std::size_t firstChar);
  Step MoveToNewLine(int e, std::size_t firstChar);
  Step Cut(int e, std::size_t firstChar);
  void CentreRuby(int e);
  bool NewLine();
  void StoreText(int e, std::size_t firstChar, std::size_t count, int width);
  void Store(int e, std::size_t firstChar, std::size_t count, int width, int x, int y);
  std::size_t LineStart() const;
  bool LineEmpty() const { return LineStart() == m_items.size(); }
  void DropPartialElement(int e);
  void ComputeSpan();
  const LYRICELEMENT& Element(int e) const { return *m_context.elements->GetAt(e); }
  int Width(FontRole role, std::string_view text) const;
  int ChordY() const;
  int RubyY() const;
  int TextY() const;

  LayoutContext m_context;
  std::vector<LAYOUTITEM> m_items;
  int m_firstElement = 0;
  int m_line = 1;
  int m_lineLimit = 1;
  bool m_chordCarried = false;
  bool m_lineHasContent = false;
  int m_xText = 0;
  int m_xRuby = 0;
  int m_xChord = 0;
  std::int64_t m_lastTextTime = -1;
  std::int64_t m_lastRubyTime = -1;
  std::int64_t m_lastChordTime = -1;
  std::int64_t m_startTime = 0;
  std::int64_t m_endTime = 0;
};

} // namespace lyrics
