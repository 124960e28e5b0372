#pragma once
// The lyric page's fonts over the toolkit: the installed families as the font list (one entry
// per family and writing system: Latin for character set 0, Japanese for 128; scalable
// families count as TrueType), role fonts made at pixel heights, and widths and drawing of a
// role's bytes, converted from the role's code page (932 for the Japanese character set,
// 1252 otherwise). [UI thread]

#include "plugins/lyrics/ITextMeasure.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>

class QPainter;
class QRect;

namespace lyrics {

/// The code page of a font's character set: 932 for 128, else 1252.
int CodePageOfCharSet(std::uint8_t charSet);

/// `bytes` of `codePage` (1252 or 932) as text; bytes that do not convert become U+FFFD.
QString TextFromCodePage(std::string_view bytes, int codePage);

/// A settings colour as the toolkit's.
QColor ColourOf(std::uint32_t colour);

class QtTextSystem final : public IFontEnumerator, public ITextMeasure {
 public:
  bool EnumerateFonts(CFontCandidateList& fonts) override;
  bool CreateRoleFont(FontRole role, const LogFont& font) override;
  int TextHeight(FontRole role) const override;
  int TextWidth(FontRole role, std::string_view bytes) const override;

  /// The role's font (the toolkit's default before CreateRoleFont).
  const QFont& Font(FontRole role) const { return m_roles[Index(role)].font; }
  /// The code page the role's bytes are read in.
  int CodePage(FontRole role) const { return m_roles[Index(role)].codePage; }
  /// Draws the role's `bytes` at the top-left of `box`, clipped to it, in the painter's pen.
  void Draw(QPainter& painter, FontRole role, const QRect& box, std::string_view bytes) const;

 private:
  struct RoleFont {
    QFont font;
    int codePage = 1252;
    bool made = false;
  };
  static std::size_t Index(FontRole role) { return static_cast<std::size_t>(role); }

  std::array<RoleFont, 7> m_roles;
};

} // namespace lyrics
