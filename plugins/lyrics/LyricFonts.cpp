/*
 * Turns two language names and a text size into the seven role fonts and the heights the page
 * layout works with. Create lists the installed fonts, picks a face per language through
 * ChooseFont and keeps faces, code pages and size in members. MakeFonts builds and measures the
 * fonts from those members alone, so ChangeTextSize can repeat that step without a new
 * enumeration, but only after a successful Create. The line-height methods add up the stored
 * heights and gaps without measuring again.
 */
#include "plugins/lyrics/LyricFonts.h"

#include "plugins/lyrics/CodePageText.h"

#include <cctype>

namespace lyrics {

namespace {

// Language names compare without case.
bool SameLanguage(std::string_view a, std::string_view b) {
  // Equal lengths keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsJapaneseName(std::string_view language) { return SameLanguage(language, "JP"); }

struct BuiltInFont {
  const char* language;
  std::uint8_t charSet;
  std::string_view face;
};

// The Japanese face is stored in code page 932, as the font list reports it.
constexpr BuiltInFont kBuiltInFonts[] = {
    {"L1", 0, "Arial"},
    {"JP", 128, "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"},  // ＭＳ Ｐゴシック
};

// The fallback face of the string table: ANSI "Arial".
constexpr std::uint8_t kFallbackCharSet = 0;
constexpr std::string_view kFallbackFace = "Arial";
// The language of the no-data message.
constexpr std::string_view kMessageLanguage = "L1";

// Keeps the face name and character set of the listed font but replaces its size and weight: a
// height of 20 becomes -20, which asks for 20-pixel characters rather than a 20-pixel cell.
LogFont AtHeight(LogFont face, int height) {
  face.height = -height;
  face.width = 0;
  face.weight = 400;
  return face;
}

int Measured(const ITextMeasure& measure, FontRole role) { return measure.TextHeight(role); }

int Sum(const RoleHeights& h, const LineGaps& g) {
  return h.lyric + g.chordToRuby + g.rubyToText + g.afterLine + h.ruby + h.chord;
}

} // namespace

int CodePageOfLanguage(std::string_view language) {
  if (language == "L1") return kCodePageWestern;
  return IsJapaneseName(language) ? kCodePageJapanese : kCodePageWestern;
}

// The spelling is returned as given, which matters later: ReadFontTable knows only the exact "JP",
// so "jp" is looked up under another key, while the built-in table still matches it.
std::string KnownLanguage(std::string_view language) {
  if (SameLanguage(language, "L1") || IsJapaneseName(language)) return std::string(language);
  return "L1";
}

std::optional<LogFont> ChooseFont(const CFontCandidateList& fonts, std::string_view language) {
  int charSet = 0;
  std::string face;
  if (ReadFontTable(language, charSet, face)) {
    const std::string_view prefix = face;
    // A registry face that is not installed as TrueType is no failure; the search goes on with the
    // built-in fonts.
    if (auto font = fonts.FindTrueType(static_cast<std::uint8_t>(charSet), &prefix)) return font;
  }
  for (const BuiltInFont& builtIn : kBuiltInFonts) {
    if (!SameLanguage(builtIn.language, language)) continue;
    if (auto font = fonts.FindTrueType(builtIn.charSet, &builtIn.face)) return font;
    if (auto font = fonts.FindTrueType(builtIn.charSet, nullptr)) return font;
  }
  // Reached for a language without a row in the table, and also when its character set has no
  // TrueType font installed.
  if (auto font = fonts.FindTrueType(kFallbackCharSet, &kFallbackFace)) return font;
  return fonts.FindAnyType("System");
}

// A text size outside 0..2 uses the middle row, as DefaultFontSizes does, so heights and gaps stay
// matched.
LineGaps GapsFor(int codePage, int textSize) {
  if (codePage != kCodePageJapanese) return {0, 0, 12};
  static constexpr LineGaps kJapanese[3] = {{2, 4, 26}, {3, 6, 28}, {4, 3, 24}};
  return kJapanese[textSize >= 0 && textSize <= 2 ? textSize : 1];
}

bool LyricFonts::Create(IFontEnumerator& enumerator, ITextMeasure& measure,
                        std::string_view infoLanguage, std::string_view lyricLanguage,
                        int textSize) {
  // The enumerator appends, so a second Create without this would list each font twice.
  m_fonts.RemoveAll();
  if (!enumerator.EnumerateFonts(m_fonts)) return false;
  const std::string info = KnownLanguage(infoLanguage);
  const std::string lyric = KnownLanguage(lyricLanguage);
  const auto message = ChooseFont(m_fonts, kMessageLanguage);
  const auto infoFace = ChooseFont(m_fonts, info);
  const auto lyricFace = ChooseFont(m_fonts, lyric);
  // Tested before any face or code page is assigned: a failure here leaves the earlier choice in
  // place.
  if (!message || !infoFace || !lyricFace) return false;
  m_messageFace = *message;
  m_infoFace = *infoFace;
  m_lyricFace = *lyricFace;
  m_infoCodePage = CodePageOfLanguage(info);
  m_lyricCodePage = CodePageOfLanguage(lyric);
  m_textSize = textSize;
  return MakeFonts(measure);
}

bool LyricFonts::ChangeTextSize(ITextMeasure& measure, int textSize) {
  // Stored first because MakeFonts and LyricGaps take the size from the member.
  m_textSize = textSize;
  return MakeFonts(measure);
}

bool LyricFonts::MakeFonts(ITextMeasure& measure) {
  FontSizes message = DefaultFontSizes(kCodePageWestern, m_textSize);
  ReadFontSizes(kCodePageWestern, m_textSize, message);
  FontSizes info = DefaultFontSizes(m_infoCodePage, m_textSize);
  ReadFontSizes(m_infoCodePage, m_textSize, info);
  FontSizes lyric = DefaultFontSizes(m_lyricCodePage, m_textSize);
  ReadFontSizes(m_lyricCodePage, m_textSize, lyric);
  // The chain stops at the first font that cannot be made. Roles before it then already have their
  // new font, while the stored heights are still the old ones.
  const bool made = measure.CreateRoleFont(FontRole::Message, AtHeight(m_messageFace, message.lyric)) &&
                    measure.CreateRoleFont(FontRole::Information, AtHeight(m_infoFace, info.lyric)) &&
                    measure.CreateRoleFont(FontRole::InformationRuby, AtHeight(m_infoFace, info.ruby)) &&
                    measure.CreateRoleFont(FontRole::InformationChord, AtHeight(m_infoFace, info.chord)) &&
                    measure.CreateRoleFont(FontRole::Lyric, AtHeight(m_lyricFace, lyric.lyric)) &&
                    measure.CreateRoleFont(FontRole::Ruby, AtHeight(m_lyricFace, lyric.ruby)) &&
                    measure.CreateRoleFont(FontRole::Chord, AtHeight(m_lyricFace, lyric.chord));
  if (!made) return false;
  // The ruby fonts are created for code page 1252 too, but their height counts as 0 so that lines
  // reserve no room for them.
  const bool lyricRuby = m_lyricCodePage != kCodePageWestern;
  const bool infoRuby = m_infoCodePage != kCodePageWestern;
  m_messageHeight = Measured(measure, FontRole::Message);
  m_lyric = {Measured(measure, FontRole::Lyric), lyricRuby ? Measured(measure, FontRole::Ruby) : 0,
             Measured(measure, FontRole::Chord)};
  m_information = {Measured(measure, FontRole::Information),
                   infoRuby ? Measured(measure, FontRole::InformationRuby) : 0,
                   Measured(measure, FontRole::InformationChord)};
  return true;
}

int LyricFonts::LineHeight() const { return Sum(m_lyric, LyricGaps()); }

int LyricFonts::InfoLineHeight() const { return Sum(m_information, GapsFor(m_infoCodePage, m_textSize)); }

// The last line needs no gap after it, so one gap is added to the page before dividing. With a
// 93-pixel line, a gap of 28, height 480 and margins of 20, 468 / 93 gives 5 lines; without the
// gap 440 / 93 would give 4. A page shorter than a line gives 0.
int LyricFonts::LinesPerPage(int height, int top, int bottom) const {
  const int line = LineHeight();
  if (line <= 0) return 1;
  return (LyricGaps().afterLine + height - top - bottom) / line;
}

int LyricFonts::ChordSampleWidth(const ITextMeasure& measure) const {
  return measure.TextWidth(FontRole::Chord, kChordSample);
}

} // namespace lyrics
