#pragma once
// CBitmapDataView: the 16 x 16 dot picture of a display bitmap message, drawn with the mouse,
// set, cleared or reversed with the buttons, or sampled from typed text. Each change writes
// the dot bytes the message carries back into the document's value. [UI thread]

#include "devicedb/ui/voicevault/VoicevaultViews.h"

#include <QImage>

#include <array>

namespace devicedb::ui::voicevault {

/// Results of sampling a text picture into dots.
enum class SampleResult { Done, NoBitmap, BitsMissing };

/// Samples `image` (32 bits a pixel, white ground) into the 48 dot bytes: after every group of
/// 2 x width bits (walked byte by byte, high bit first) one dot is decided, set when the
/// group holds at least width / 2 + 8 zero bits; dots go row by row, 16 to a row.
SampleResult SampleTextDots(const QImage& image, std::array<std::uint8_t, 48>& dots);

class CBitmapDataView final : public VoicevaultView {
 public:
  CBitmapDataView(CDMPropPage& page, QWidget* frame);
  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

  /// The dot bytes: column c, row r is bit 0x40 >> (c % 7) of byte (c / 7) * 16 + r.
  const std::array<std::uint8_t, 48>& Dots() const { return m_dots; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void DrawAt(const QPoint& point);
  void FillDots(std::uint8_t low, std::uint8_t high, bool reverse);
  void TextChanged();
  void CopyCarriedDots();
  void WriteBack();

  std::array<std::uint8_t, 48> m_dots{};
  int m_start = 0;
  int m_count = 48;
  std::vector<BYTE> m_message;  ///< the private copy; empty: nothing is written back
  bool m_drawing = false;
  QPoint m_lastCell{-1, -1};
  QLineEdit* m_edit;
};

} // namespace devicedb::ui::voicevault
