#pragma once
// The fonts of the lyric page, chosen by language: a language and code page for each of the
// information, lyric and message roles, an installed TrueType font for it, heights by text
// size, and the measured heights, gaps and line heights that the page layout uses.

#include "plugins/lyrics/CFontCandidateList.h"
#include "plugins/lyrics/DisplaySettings.h"
#include "plugins/lyrics/ITextMeasure.h"

#include <optional>
#include <string>
#include <string_view>

namespace lyrics {

/// "L1" (exactly) gives 1252, "JP" in any case 932, any other name 1252. [any thread]
int CodePageOfLanguage(std::string_view language);

/// The language a role is drawn in: "L1" or "JP" as given (any case for "JP"), "L1" for an
/// empty or unknown name.
std::string KnownLanguage(std::string_view language);

/// The font for `language` from `fonts`: the registry font of the language, the built-in face
/// of the language's character set (or the first TrueType font of that set), a TrueType
/// "Arial" of the ANSI set, or the first "System" font; nothing when none is listed.
/// [UI thread]
std::optional<LogFont> ChooseFont(const CFontCandidateList& fonts, std::string_view language);

/// The gaps inside and after a line for a code page and text size (pixels).
struct LineGaps {
  int chordToRuby = 0;
  int rubyToText = 0;
  int afterLine = 0;
};
LineGaps GapsFor(int codePage, int textSize);

/// Measured heights of one role set (pixels); ruby is 0 for code page 1252.
struct RoleHeights {
  int lyric = 0;
  int ruby = 0;
  int chord = 0;
};

/// The sample text lines are never narrower than, in the chord font.
inline constexpr std::string_view kChordSample = "G#M7(#11)/G#M7(#11) G#M7(#11)/G#M7(#11)";

class LyricFonts {
 public:
  /// Enumerates the fonts, then chooses and creates the message, information and lyric fonts
  /// (languages from the song; empty for none) at the heights of `textSize` and measures them.
  /// False when enumeration fails, no font fits a role or a font cannot be made. [UI thread]
  bool Create(IFontEnumerator& enumerator, ITextMeasure& measure, std::string_view infoLanguage,
              std::string_view lyricLanguage, int textSize);
  /// Makes every font again from its chosen face at the heights of `textSize`. [UI thread]
  bool ChangeTextSize(ITextMeasure& measure, int textSize);

  int LyricCodePage() const { return m_lyricCodePage; }
  int InfoCodePage() const { return m_infoCodePage; }
  const RoleHeights& Lyric() const { return m_lyric; }
  const RoleHeights& Information() const { return m_information; }
  int MessageHeight() const { return m_messageHeight; }
  LineGaps LyricGaps() const { return GapsFor(m_lyricCodePage, m_textSize); }
  /// Lyric height + both gaps + the gap after the line + ruby + chord heights.
  int LineHeight() const;
  /// The same for the information role.
  int InfoLineHeight() const;
  /// Lines of a page `height` pixels tall with margins `top` and `bottom`.
  int LinesPerPage(int height, int top, int bottom) const;
  /// The width of kChordSample in the chord font.
  int ChordSampleWidth(const ITextMeasure& measure) const;
  const CFontCandidateList& Candidates() const { return m_fonts; }

 private:
  bool MakeFonts(ITextMeasure& measure);

  CFontCandidateList m_fonts;
  LogFont m_messageFace;
  LogFont m_infoFace;
  LogFont m_lyricFace;
  int m_infoCodePage = 1252;
  int m_lyricCodePage = 1252;
  int m_textSize = 1;
  RoleHeights m_lyric;
  RoleHeights m_information;
  int m_messageHeight = 0;
};

} // namespace lyrics
