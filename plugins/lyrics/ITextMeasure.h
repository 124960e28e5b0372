#pragma once
// The seams between the lyric page's logic and the platform's fonts: the font enumeration and
// the measuring of text in the fonts the document chose. The window part implements both over
// the toolkit's fonts; tests use fakes. Texts are handed over as the song's bytes in the
// role's code page: the implementation converts them for measuring.

#include <cstdint>
#include <string>
#include <string_view>

namespace lyrics {

class CFontCandidateList;

/// The fonts the document creates, one per role.
enum class FontRole {
  Message,           ///< the no-data message
  Information,       ///< the song-information page (lyric height)
  InformationRuby,   ///< the information font at the ruby height
  InformationChord,  ///< the information font at the chord height
  Lyric,             ///< syllables
  Ruby,              ///< reading aids above syllables
  Chord,             ///< chord names
};

/// A font as enumeration reports it and creation takes it. `height` negative asks for a
/// character height in pixels.
struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t weight = 400;
  std::uint8_t charSet = 0;
  std::uint8_t pitchAndFamily = 0;
  std::uint8_t quality = 0;
  std::string faceName;  ///< bytes of the face name (at most 31)
};

/// Font type of a TrueType font in the enumeration.
inline constexpr std::uint32_t kTrueTypeFontType = 4;

/// Lists the installed fonts.
class IFontEnumerator {
 public:
  virtual ~IFontEnumerator() = default;
  /// Appends every installed face once per character set, in the system's order; false when
  /// there is nothing to enumerate for (no view or device). [UI thread]
  virtual bool EnumerateFonts(CFontCandidateList& fonts) = 0;
};

/// Creates the role fonts and measures text in them.
class ITextMeasure {
 public:
  virtual ~ITextMeasure() = default;
  /// Creates (or replaces) the font of `role`; false when it cannot be made. [UI thread]
  virtual bool CreateRoleFont(FontRole role, const LogFont& font) = 0;
  /// The full height (ascent plus descent) of the role's font, pixels; 0 without a font.
  virtual int TextHeight(FontRole role) const = 0;
  /// The width of `bytes` in the role's font, pixels; 0 for empty text.
  virtual int TextWidth(FontRole role, std::string_view bytes) const = 0;
};

} // namespace lyrics
