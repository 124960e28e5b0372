/*
 * Shows a song time as measure and beat and turns typed text back into a time. Typed text reaches
 * OnMeasureEntered or OnBeatEntered through a field's callback, is parsed, and is joined in
 * Entered with the other field's last shown number. The resulting time is clamped and goes through
 * SetLocation, the same path the panel uses, which rewrites both fields and reports the time.
 * Create must supply the converter first; without it SetLocation and Entered do nothing.
 */
#include "controls/transport/CLocationDisplay.h"

#include "controls/transport/PanelServices.h"
#include "controls/transport/internal/DigitsFromRight.h"
#include "shared/pictures/PictureText.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace transport {

namespace {

constexpr int kMeasurePercent = 65;
constexpr int kBeatPercent = 28;
constexpr int kBeatRightGap = 6;

} // namespace

// ---- CLocationField ------------------------------------------------------------------------

BOOL CLocationField::Create(CLocationDisplay* parent, const QRect& rect, UINT id,
                            COLORREF textColour, COLORREF editTextColour,
                            const pictures::CPngImage* picture, const QFont* font,
                            const QFont* editFont, EnteredCallback callback) {
  m_callback = std::move(callback);
  pictures::CPngImage background;
  // RECT excludes its right and bottom edges, so they are computed from the width and height;
  // QRect::right() would be one pixel short.
  const RECT area{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
  if (!background.LoadFromImage(picture, rect.isEmpty() ? nullptr : &area)) return FALSE;
  return CValueDisplay::Create(parent, rect, id, textColour, editTextColour, &background, font, editFont);
}

BOOL CLocationField::OnTextEntered(const std::string& text) {
  return parentWidget() && m_callback ? m_callback(text) : FALSE;
}

// ---- CLocationDisplay ----------------------------------------------------------------------

CLocationDisplay::CLocationDisplay() = default;

BOOL CLocationDisplay::Create(QWidget* parent, const QRect& rect, UINT id, COLORREF textColour,
                              COLORREF editTextColour, const pictures::CPngImage* background,
                              const QFont* font, const QFont* editFont,
                              LocationConverter* converter) {
  m_pConverter = converter;
  // Only the pointer is kept and paintEvent reads it, so the font must live as long as the
  // display. The same goes for the converter.
  m_pFont = font;
  m_crText = textColour;
  if (!m_background.LoadFromImage(background, nullptr)) return FALSE;
  m_id = id;
  setParent(parent);
  setGeometry(rect);
  const int w = rect.width();
  const int h = rect.height();
  // For a width of 200, a is 130 and s is 56: the measure field covers 0 to 129, the separator 130
  // to 143 and the beat field 144 to 193. QRect's two-point form includes both corners, hence the
  // -1 terms.
  const int a = w * kMeasurePercent / 100;
  const int s = w * kBeatPercent / 100;
  const QRect measure(0, 0, a, h);
  m_rcSeparator = QRect(QPoint(a, 0), QPoint(w - s - 1, h - 1));
  const QRect beat(QPoint(w - s, 0), QPoint(std::max(0, w - kBeatRightGap) - 1, h - 1));
  if (!m_measureField.Create(this, measure, id, textColour, editTextColour, &m_background, font, editFont,
                             [this](const std::string& text) { return OnMeasureEntered(text); }) ||
      !m_beatField.Create(this, beat, id, textColour, editTextColour, &m_background, font, editFont,
                          [this](const std::string& text) { return OnBeatEntered(text); }))
    return FALSE;
  m_measureField.show();
  m_beatField.show();
  return TRUE;
}

void CLocationDisplay::SetRange(std::int64_t minimum, std::int64_t maximum) {
  m_llMin = minimum;
  m_llMax = maximum;
}

void CLocationDisplay::SetLocation(std::int64_t time, BOOL notify) {
  if (!m_pConverter) return;
  int measure = 1, beat = 1, tick = 0;
  // A failed conversion changes only what is shown; the report below still carries the time as it
  // was passed in.
  if (!m_pConverter->TimeToMeasureBeat(time, &measure, &beat, &tick)) {
    measure = 1;
    beat = 1;
  }
  m_nMeasure = measure;
  m_nBeat = beat;
  char text[32];
  // The sign is written apart from the padding, so -3 shows as "-0003"; "%04d" would count the
  // sign in the width and give "-003".
  if (measure < 0)
    std::snprintf(text, sizeof text, "-%04lld", std::llabs(static_cast<long long>(measure)));
  else
    std::snprintf(text, sizeof text, "%04d", measure);
  m_measureField.SetText(text);
  std::snprintf(text, sizeof text, "%2d", beat);
  m_beatField.SetText(text);
  // Called for FALSE too: `notify` is handed on for the receiver to judge and does not suppress
  // the report.
  if (m_valueChange) m_valueChange(m_id, kValueKindTime, time, notify);
  m_measureField.update();
  m_beatField.update();
}

BOOL CLocationDisplay::Entered(int measure, int beat) {
  if (!m_pConverter) return FALSE;
  std::int64_t time = 0;
  // A measure and beat that do not convert count as time 0, which is then clamped like any other.
  if (!m_pConverter->MeasureBeatToTime(&time, measure, beat, 0)) time = 0;
  // std::clamp needs its lower bound not above the upper one, which the inner max ensures. With a
  // range of 0 to 4000, a typed position at 5000 becomes 4000, and the fields then show the
  // measure and beat of 4000.
  SetLocation(std::clamp(time, m_llMin, std::max(m_llMin, m_llMax)), TRUE);
  return TRUE;
}

BOOL CLocationDisplay::OnMeasureEntered(const std::string& text) {
  return Entered(ParseLocationNumber(text.c_str()), m_nBeat);
}

BOOL CLocationDisplay::OnBeatEntered(const std::string& text) {
  return Entered(m_nMeasure, ParseLocationNumber(text.c_str()));
}

int CLocationDisplay::ParseLocationNumber(const char* text) {
  std::string digits(text ? text : "");
  std::erase(digits, ' ');
  if (digits.empty()) return 0;
  const bool negative = digits.front() == '-';
  // Removes every '-', not just the first: "-1-2" reads as -12, while "1-2" is not negative and
  // gives 0 at its '-'.
  if (negative) std::erase(digits, '-');
  internal::DigitsFromRight number;
  // Digits go in from the last to the first: "-12" adds 2, then 1, and the sign is applied at the
  // end.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it < '0' || *it > '9') return 0;
    number.Add(*it - '0');
  }
  return negative ? -number.Value() : number.Value();
}

void CLocationDisplay::AddToolTip(const char* text) {
  SetToolTipOf(*this, text);
  m_measureField.AddToolTip(text);
  m_beatField.AddToolTip(text);
}

void CLocationDisplay::RemoveToolTip() {
  SetToolTipOf(*this, nullptr);
  m_measureField.RemoveToolTip();
  m_beatField.RemoveToolTip();
}

void CLocationDisplay::SetToolTipText(const char* text) { AddToolTip(text); }

void CLocationDisplay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  m_background.Draw(&dc, 0, 0);
  painter.setFont(m_pFont ? *m_pFont : font());
  painter.setPen(QColor(GetRValue(m_crText), GetGValue(m_crText), GetBValue(m_crText)));
  // Right alignment puts the colon next to the beat field.
  painter.drawText(m_rcSeparator, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral(":"));
}

} // namespace transport
