#pragma once
// CLocationDisplay: the song position as a four-digit measure and a beat separated by a
// colon, each a field the user can type into. A typed measure or beat becomes a time through
// the panel's converter, clamped to the song's range, and is reported to the panel.
// [UI thread]

#include "controls/transport/CValueDisplay.h"

#include <cstdint>
#include <functional>
#include <string>

namespace transport {

/// The panel's conversion between song time (ticks) and measure, beat and tick.
class LocationConverter {
 public:
  virtual ~LocationConverter() = default;
  virtual BOOL TimeToMeasureBeat(std::int64_t time, int* measure, int* beat, int* tick) = 0;
  virtual BOOL MeasureBeatToTime(std::int64_t* time, int measure, int beat, int tick) = 0;
};

/// The kind of a location's value-change report: an 8-byte time.
inline constexpr int kValueKindTime = 8;

class CLocationDisplay;

/// One field of the location display; a typed text goes to the display's callback.
class CLocationField : public CValueDisplay {
 public:
  using EnteredCallback = std::function<BOOL(const std::string& text)>;

  /// The background is the area `rect` of `picture` (the whole picture for an empty rect).
  BOOL Create(CLocationDisplay* parent, const QRect& rect, UINT id, COLORREF textColour,
              COLORREF editTextColour, const pictures::CPngImage* picture, const QFont* font,
              const QFont* editFont, EnteredCallback callback);
  BOOL OnTextEntered(const std::string& text) override;

 private:
  EnteredCallback m_callback;
};

class CLocationDisplay : public QWidget {
 public:
  CLocationDisplay();

  /// Becomes a child of `parent` at `rect` and lays out the measure field (65 % of the width),
  /// the separator and the beat field (28 %, ending 6 pixels before the right edge).
  BOOL Create(QWidget* parent, const QRect& rect, UINT id, COLORREF textColour,
              COLORREF editTextColour, const pictures::CPngImage* background, const QFont* font,
              const QFont* editFont, LocationConverter* converter);
  /// Shows the measure and beat of `time` (1 and 1 when it does not convert) and reports the
  /// time to the panel.
  void SetLocation(std::int64_t time, BOOL notify);
  /// The range a typed position is clamped to.
  void SetRange(std::int64_t minimum, std::int64_t maximum);
  void SetValueChangeEntry(ValueChangeEntry entry) { m_valueChange = std::move(entry); }

  void AddToolTip(const char* text);
  void RemoveToolTip();
  void SetToolTipText(const char* text);

  BOOL OnMeasureEntered(const std::string& text);
  BOOL OnBeatEntered(const std::string& text);
  /// A typed number: spaces ignored, a leading '-' negates, any other non-digit gives 0;
  /// saturates at the int range.
  static int ParseLocationNumber(const char* text);

  CLocationField& MeasureField() { return m_measureField; }
  CLocationField& BeatField() { return m_beatField; }
  QRect SeparatorRect() const { return m_rcSeparator; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BOOL Entered(int measure, int beat);

  const QFont* m_pFont = nullptr;
  pictures::CPngImage m_background;
  COLORREF m_crText = RGB(255, 255, 255);
  CLocationField m_measureField;
  CLocationField m_beatField;
  LocationConverter* m_pConverter = nullptr;
  QRect m_rcSeparator;
  int m_nMeasure = 0;
  int m_nBeat = 0;
  std::int64_t m_llMax = 0;
  std::int64_t m_llMin = 0;
  UINT m_id = 0;
  ValueChangeEntry m_valueChange;
};

} // namespace transport
