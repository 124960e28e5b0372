/*
 * Lists the installed font families as candidates, then measures and draws text in fonts kept one
 * per role. CreateRoleFont fills a role's slot with a font and a code page; TextHeight, TextWidth
 * and Draw read that slot, so it has to run first for the role's own font to count. Widths and
 * drawing convert the bytes through the same code page, which keeps measured and painted text in
 * step.
 */
#include "plugins/lyrics/ui/QtTextSystem.h"

#include "plugins/lyrics/CFontCandidateList.h"
#include "plugins/lyrics/CodePageText.h"
#include "platform/sys/CodePage.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace lyrics {

namespace {

constexpr std::uint8_t kAnsiCharSet = 0;
constexpr std::uint8_t kShiftJisCharSet = 128;
constexpr std::size_t kLongestFaceName = 31;

std::string IconvName(int codePage) { return codePage == kCodePageJapanese ? "CP932" : "CP1252"; }

} // namespace

int CodePageOfCharSet(std::uint8_t charSet) {
  return charSet == kShiftJisCharSet ? kCodePageJapanese : kCodePageWestern;
}

QString TextFromCodePage(std::string_view bytes, int codePage) {
  return QString::fromStdWString(sys::WideFromCodePage(bytes, IconvName(codePage)));
}

// 0x00FF8000 gives red 0, green 128 and blue 255; the top byte is ignored.
QColor ColourOf(std::uint32_t colour) {
  // The layout of COLORREF: red in the low byte, then green and blue.
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// A family that supports both writing systems is offered twice, once per character set. False
// means that no family is installed or that AddFont refused an entry, which ends the loop early.
bool QtTextSystem::EnumerateFonts(CFontCandidateList& fonts) {
  const QStringList families = QFontDatabase::families();
  if (families.isEmpty()) return false;
  for (const QString& family : families) {
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    const std::uint32_t type = QFontDatabase::isScalable(family) ? kTrueTypeFontType : 0;
    for (auto [system, charSet] : {std::pair{QFontDatabase::Latin, kAnsiCharSet},
                                   std::pair{QFontDatabase::Japanese, kShiftJisCharSet}}) {
      if (!systems.contains(system)) continue;
      LogFont font;
      font.charSet = charSet;
      font.faceName = sys::CodePageFromWide(family.toStdWString(), IconvName(CodePageOfCharSet(charSet)));
      // The limit counts bytes, not characters: 16 kanji take 32 bytes in code page 932, so that
      // entry is skipped.
      if (font.faceName.empty() || font.faceName.size() > kLongestFaceName) continue;
      if (!fonts.AddFont(font, type)) return false;
    }
  }
  return true;
}

bool QtTextSystem::CreateRoleFont(FontRole role, const LogFont& font) {
  RoleFont& slot = m_roles[Index(role)];
  slot.codePage = CodePageOfCharSet(font.charSet);
  QFont made(TextFromCodePage(font.faceName, slot.codePage));
  // A negative height asks for the character height, a positive one for the cell height:
  // both are taken as the pixel size here.
  made.setPixelSize(font.height == 0 ? 16 : std::abs(font.height));
  // Weight 0 keeps the toolkit's default; 1 to 1000 is the range QFont accepts.
  if (font.weight > 0) made.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  slot.font = made;
  slot.made = true;
  return true;
}

int QtTextSystem::TextHeight(FontRole role) const {
  const RoleFont& slot = m_roles[Index(role)];
  // Zero until CreateRoleFont has filled the slot.
  return slot.made ? QFontMetrics(slot.font).height() : 0;
}

int QtTextSystem::TextWidth(FontRole role, std::string_view bytes) const {
  if (bytes.empty()) return 0;
  const RoleFont& slot = m_roles[Index(role)];
  return QFontMetrics(slot.font).horizontalAdvance(TextFromCodePage(bytes, slot.codePage));
}

void QtTextSystem::Draw(QPainter& painter, FontRole role, const QRect& box, std::string_view bytes) const {
  if (bytes.empty() || box.isEmpty()) return;
  const RoleFont& slot = m_roles[Index(role)];
  painter.save();
  // Intersecting keeps any clip the caller has already set.
  painter.setClipRect(box, Qt::IntersectClip);
  painter.setFont(slot.font);
  const QFontMetrics metrics(slot.font);
  // drawText takes the baseline, so the ascent is added: top 10 with ascent 12 draws at y 22.
  painter.drawText(box.left(), box.top() + metrics.ascent(), TextFromCodePage(bytes, slot.codePage));
  painter.restore();
}

} // namespace lyrics
