// CVersepaneDocument: rebuilding the pages, following the song position, text size and
// window size.
#include "plugins/lyrics/CVersepaneDocument.h"

#include "plugins/lyrics/ProjectValues.h"
#include "pluginsdk/CMPLockScope.h"

#include <algorithm>

namespace lyrics {

namespace {

constexpr DWORD kTrackFilter = 14;
constexpr DWORD kBlockFilter = 31;

} // namespace

// The song is read (under its shared lock) before the rest, which writes the capo to the
// project store: the player refuses writes from a client that holds the song.
bool CVersepaneDocument::Rebuild() {
  const std::int64_t songEnd = ReadSongEnd();
  sys::CriticalSectionLock hold(DocumentLock());
  return RebuildHeld(songEnd);
}

// Expects the document lock to be held and the song end to be read already. The order matters: the
// settings give the display offset, the tick selects the key, the interpreted texts give the fonts
// their languages, and the font metrics must be in place before any page is laid out.
bool CVersepaneDocument::RebuildHeld(std::int64_t songEnd) {
  m_metrics.leftMargin = 30;
  m_metrics.topMargin = 52;
  m_metrics.rightMargin = 32;
  m_metrics.bottomMargin = 11;
  m_metrics.clientWidth = m_clientWidth;
  // Copied now because ReadSettings clears m_stateLoaded, while InterpretSong still needs to know.
  const bool freshlyLoaded = m_stateLoaded;
  ReadSettings();
  m_songEnd = songEnd;
  m_metrics.songEnd = m_songEnd;
  m_displayTick = std::min<std::int64_t>(GetDisplayTime(), m_songEnd);
  bool result = InterpretSong(freshlyLoaded);
  ReadSongTags(m_events, m_texts);
  if (!MakeFonts()) return false;
  UpdateLinesPerPage(m_clientHeight);
  // With no events the old elements and pages are left alone, and the result is what InterpretSong
  // returned.
  if (m_events.GetCount() != 0) {
    if (!m_elements.Build(*this, &m_events) || !LayoutPages()) return false;
  }
  FindCurrentLine();
  return result;
}

// View and text size come from a loaded state, or on the very first rebuild from the install mode
// and the middle size. Later rebuilds, and those for a pending change or reset, keep what is set.
// Colours, song info time and display offset are read afresh each time.
void CVersepaneDocument::ReadSettings() {
  m_songInfoTime = ReadSongInfoTime();
  if (m_stateLoaded) {
    // A saved state holds the user's own choice; bytes outside the known values keep the
    // defaults, since fonts exist for three sizes only.
    m_stateLoaded = false;
    if (m_loadedGuitarView <= 1) m_guitarView = m_loadedGuitarView;
    if (m_loadedTextSize <= 2) m_textSize = m_loadedTextSize;
  } else if (!m_resetPending && !m_changePending && !m_firstRebuildDone) {
    m_guitarView = ReadInstMode() == 1 ? 1 : 0;
    m_textSize = 1;
  }
  m_firstRebuildDone = true;
  // The defaults go in first because ReadColors leaves an entry untouched when its text cannot be
  // parsed.
  m_colours = DefaultColours();
  ReadColors(m_colours);
  m_displayOffsetMs = static_cast<std::int64_t>(ReadDisplayOffset());
}

// The end of the song: the latest block end over every track. (The end rather than the
// length, so that a song whose blocks start late still plays to its last page.)
std::int64_t CVersepaneDocument::ReadSongEnd() {
  pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
  std::int64_t end = 0;
  // A song that cannot be opened has end 0, and the callers' clamping then holds the display tick
  // at 0 or below.
  if (!scope.IsOpen()) return end;
  DWORD trackCursor = 0;
  DWORD track = 0;
  _MPTRACKINFO trackInfo{};
  bool moreTracks = GetFirstTrk(track, trackInfo, &trackCursor, kTrackFilter);
  while (moreTracks && track != 0) {
    DWORD blockCursor = 0;
    DWORD block = 0;
    _MPBLOCKINFO blockInfo{};
    bool moreBlocks = GetFirstBlk(track, block, blockInfo, &blockCursor, kBlockFilter);
    while (moreBlocks && block != 0) {
      // Blocks may overlap or come in any order, so the maximum is kept: blocks at 0 with length
      // 3840 and at 960 with length 1920 give 3840, not 2880.
      end = std::max<std::int64_t>(end, blockInfo.rtStart + blockInfo.rtLength);
      // A cursor of 0 after a read marks the last block, so no further read is tried; the track
      // loop does the same.
      if (blockCursor == 0) break;
      moreBlocks = GetNextBlk(track, block, blockInfo, &blockCursor, kBlockFilter);
    }
    if (trackCursor == 0) break;
    moreTracks = GetNextTrk(track, trackInfo, &trackCursor, kTrackFilter);
  }
  return end;
}

// Derives keys, transposition and capo from the events and the project store. During a reset
// m_highPosition keeps its value. The playing key comes last because it depends on all the others.
// The return value only tells whether InterpretEvents succeeded; the rest is set either way.
bool CVersepaneDocument::InterpretSong(bool freshlyLoaded) {
  const bool haveEvents = InterpretEvents(m_events, m_texts);
  const chords::KeySignature key = m_texts.keys.KeyAt(m_displayTick);
  if (!m_resetPending) {
    bool high = false;
    m_highPosition = SUCCEEDED(lyrics::ReadHighPosition(GetParameters(), high)) && high;
  }
  int transposition = 0;
  m_transposition = SUCCEEDED(lyrics::ReadTranspose(GetParameters(), transposition)) ? transposition : 0;
  m_soundingKey = key;
  chords::TransposeKey(m_soundingKey, m_transposition);
  m_defaultCapo = Modulo12(m_texts.defaultCapo);
  BYTE stored = 0;
  // A state loaded just before a reset still takes the stored capo; only a reset without one falls
  // back to the song's default.
  if (!m_resetPending || freshlyLoaded) {
    if (SUCCEEDED(lyrics::ReadCapo(GetParameters(), stored))) {
      m_capo = Modulo12(stored);
    } else {
      m_capo = m_defaultCapo;
      // The default is written back so that later reads find a capo, and the document counts as
      // modified only if that write succeeds.
      if (SUCCEEDED(StoreCapo(GetParameters(), static_cast<BYTE>(m_capo)))) SetModifiedFlag();
    }
  } else {
    // A host reset brings back the song's own capo.
    m_capo = m_defaultCapo;
    StoreCapo(GetParameters(), static_cast<BYTE>(m_capo));
  }
  RecomputePlayingKey();
  return haveEvents;
}

// Needs m_texts filled in, since the information and lyric languages select the fonts. A false
// result makes RebuildHeld stop before any layout.
bool CVersepaneDocument::MakeFonts() {
  if (!m_enumerator || !m_measure) return false;
  if (!m_fonts.Create(*m_enumerator, *m_measure, m_texts.InformationLanguage(),
                      m_texts.LyricLanguage(), m_textSize))
    return false;
  ApplyFontMetrics();
  return true;
}

// Copies the sizes that layout works with, so it has to follow each font change and precede the
// next layout. It dereferences m_measure; callers check that first.
void CVersepaneDocument::ApplyFontMetrics() {
  const LineGaps gaps = m_fonts.LyricGaps();
  m_metrics.chordHeight = m_fonts.Lyric().chord;
  m_metrics.rubyHeight = m_fonts.Lyric().ruby;
  m_metrics.chordToRubyGap = gaps.chordToRuby;
  m_metrics.rubyToTextGap = gaps.rubyToText;
  m_metrics.lineHeight = m_fonts.LineHeight();
  m_metrics.chordSampleWidth = m_fonts.ChordSampleWidth(*m_measure);
}

// At least one line is kept, so a window too low for a full line still gives a page that can hold
// something.
void CVersepaneDocument::UpdateLinesPerPage(int height) {
  m_metrics.linesPerPage =
      std::max(1, m_fonts.LinesPerPage(height, m_metrics.topMargin, m_metrics.bottomMargin));
}

LayoutContext CVersepaneDocument::Context() const {
  return {&m_elements, &m_metrics, m_measure, m_fonts.LyricCodePage()};
}

// The next page starts where m_page ends, and both line tables are rebuilt here. It must therefore
// follow each new layout of m_page; otherwise FindCurrentLine would search lines of the old one.
bool CVersepaneDocument::LayoutNextPage() {
  const bool laid = m_nextPage.LayoutPage(Context(), m_page.NextElement());
  return laid && m_pageLines.Build(m_page) && m_nextPageLines.Build(m_nextPage);
}

bool CVersepaneDocument::LayoutPages() {
  if (!m_measure) return false;
  return m_page.LayoutPageAt(Context(), 0, m_displayTick) && LayoutNextPage();
}

bool CVersepaneDocument::RelayoutAtCurrentLine() {
  if (!m_measure) return false;
  // RelayoutAtLine works from the line table and current line of the previous layout, so neither
  // may be refreshed before this call. An empty page is skipped.
  if (m_page.GetCount() != 0 &&
      !m_page.RelayoutAtLine(Context(), m_pageLines, m_currentLine, m_twoPage, m_displayTick))
    return false;
  if (!LayoutNextPage()) return false;
  FindCurrentLine();
  return true;
}

void CVersepaneDocument::FindCurrentLine() {
  m_currentLine = m_pageLines.LineAt(m_displayTick);
  // True only on the page's last line: with 8 lines per page LineAt must give 8, and both pages
  // must hold elements.
  m_twoPage = m_currentLine == m_metrics.linesPerPage && m_page.GetCount() != 0 &&
              m_nextPage.GetCount() != 0;
}

// Reference time counts units of 100 ns, so an offset of 200 ms adds 2,000,000 and the display
// runs ahead of the sound. If either call to the player fails, the time is 0.
LONGLONG CVersepaneDocument::GetDisplayTime() {
  LONGLONG reference = 0;
  if (!GetSongPosition(reference, MPTIME_REFERENCE)) return 0;
  LONGLONG music = 0;
  if (!ReferenceToMusic(reference + m_displayOffsetMs * 10000, music)) return 0;
  return music;
}

// The player is asked for the position before the document lock is taken, so that a player
// thread delivering the song time never waits for this one.
int CVersepaneDocument::UpdatePosition() {
  const LONGLONG time = GetDisplayTime();
  sys::CriticalSectionLock hold(DocumentLock());
  if (m_elements.GetCount() == 0) return -1;
  // Compared before m_displayTick is overwritten, so a jump backwards gives 1 even when the page
  // stays. The other results are 0 for no such change, 1 for a new page and -1 for no elements or
  // a failed layout.
  int result = time < m_displayTick ? 1 : 0;
  m_displayTick = std::min<std::int64_t>(time, m_songEnd);
  FindCurrentLine();
  const int where = m_page.TimeOnPage(m_displayTick);
  if (where != 0) {
    // A result of 2 continues from the element after this page; any other nonzero result searches
    // again from element 0. After the last element there is nothing to lay out, and the page
    // stays.
    const int start = where == 2 ? m_page.NextElement() : 0;
    if (start < static_cast<int>(m_elements.GetCount())) {
      if (!m_page.LayoutPageAt(Context(), start, m_displayTick) || !LayoutNextPage()) return -1;
      result = 1;
    }
  }
  // Repeated because a new layout has replaced the line table that the first call searched.
  FindCurrentLine();
  return result;
}

bool CVersepaneDocument::UpdateKeys() {
  const LONGLONG time = GetDisplayTime();
  sys::CriticalSectionLock hold(DocumentLock());
  chords::KeySignature key = m_texts.keys.KeyAt(std::min<std::int64_t>(time, m_songEnd));
  chords::TransposeKey(key, m_transposition);
  // Compared after transposition, as m_soundingKey is stored transposed. True is returned only for
  // a real change of key.
  if (!chords::KeysDiffer(key, m_soundingKey)) return false;
  m_soundingKey = key;
  RecomputePlayingKey();
  return true;
}

bool CVersepaneDocument::SetTextSize(int textSize) {
  sys::CriticalSectionLock hold(DocumentLock());
  if (textSize == m_textSize) return true;
  if (textSize < 0 || textSize > 2 || !m_measure) return false;
  m_textSize = textSize;
  if (!m_fonts.ChangeTextSize(*m_measure, textSize)) return false;
  ApplyFontMetrics();
  UpdateLinesPerPage(m_clientHeight);
  const bool laid = RelayoutAtCurrentLine();
  // Cleared last, since FindCurrentLine inside the relayout may have set it again.
  m_twoPage = false;
  return laid;
}

// The size is recorded even without elements, because RebuildHeld takes its width and height from
// these members.
bool CVersepaneDocument::OnPageMoved(int width, int height) {
  sys::CriticalSectionLock hold(DocumentLock());
  m_clientWidth = width;
  m_clientHeight = height;
  m_metrics.clientWidth = width;
  UpdateLinesPerPage(height);
  bool laid = true;
  if (m_elements.GetCount() != 0) laid = RelayoutAtCurrentLine();
  m_twoPage = false;
  return laid;
}

} // namespace lyrics
