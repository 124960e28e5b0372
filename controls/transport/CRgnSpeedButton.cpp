/*
 * Paints the speed caption over the state picture. Both fonts are read from the module's string
 * table once, in the constructor, while the caption words are looked up on each call. Draw picks
 * the word font for the same two values, 100 and 50, that Caption turns into words, so the two
 * tests must stay in step.
 */
#include "controls/transport/CRgnSpeedButton.h"

#include "pluginsdk/CPluginModuleApp.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace transport {

namespace {

constexpr UINT kStringHalf = 6033;
constexpr UINT kStringFull = 6034;
constexpr UINT kStringWordHeight = 4025;
constexpr UINT kStringWeight = 4026;
constexpr UINT kStringFace = 4028;
constexpr UINT kStringNumberHeight = 4029;
const QColor kCaptionColour(100, 100, 100);

/// String `id` of the module's table, or `fallback` when it has none.
QString ModuleString(UINT id, const char* fallback) {
  const pluginsdk::CPluginModuleApp* app = pluginsdk::ModuleApp();
  const QString text = app ? app->LoadString(id) : QString();
  return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

/// A caption font from the string table: height in pixels (negative: character height),
/// weight and face.
QFont CaptionFont(UINT heightId) {
  QFont font(ModuleString(kStringFace, "Verdana"));
  font.setStyleHint(QFont::TypeWriter);
  // The sign is dropped, so "-10" gives 10 pixels. Text that is not a number converts to 0 and is
  // raised to 1, because Qt accepts no pixel size below 1.
  font.setPixelSize(std::max(1, std::abs(ModuleString(heightId, "-10").toInt())));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(ModuleString(kStringWeight, "400").toInt(), 1, 1000)));
  return font;
}

} // namespace

CRgnSpeedButton::CRgnSpeedButton()
    : m_wordFont(CaptionFont(kStringWordHeight)), m_numberFont(CaptionFont(kStringNumberHeight)) {}

void CRgnSpeedButton::SetSpeed(int percent) {
  m_nSpeed = percent;
  repaint();
}

QString CRgnSpeedButton::Caption() const {
  if (m_nSpeed == 100) return ModuleString(kStringFull, "Full");
  if (m_nSpeed == 50) return ModuleString(kStringHalf, "Half");
  return QStringLiteral("%1%").arg(m_nSpeed);
}

void CRgnSpeedButton::Draw(int state, pictures::HDC dc) {
  CRgnBtn::Draw(state, dc);
  if (!dc || !dc->painter) return;
  QPainter& painter = *dc->painter;
  painter.save();
  painter.setFont(m_nSpeed == 100 || m_nSpeed == 50 ? m_wordFont : m_numberFont);
  painter.setPen(kCaptionColour);
  // The rectangle reaches 2 pixels beyond the button on each side, which leaves the text centred.
  painter.drawText(rect().adjusted(-2, -2, 2, 2), Qt::AlignCenter | Qt::TextSingleLine, Caption());
  painter.restore();
}

} // namespace transport
