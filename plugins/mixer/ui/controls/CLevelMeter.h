#pragma once
// CLevelMeter: the level bar of a unit strip. It shows a value of its range as the lit part
// of a two-frame picture (top half lit, bottom half unlit) and draws only when the lit length
// changes by a pixel or its owner asks. It takes no input. [UI thread]

#include "shared/pictures/CPngImage.h"

#include <QWidget>

namespace mixerui {

/// Fill directions: from the bottom, from the top, from the left edge, from the right edge.
enum MeterDirection : int { kMeterUp = 0, kMeterDown = 1, kMeterRight = 2, kMeterLeft = 3 };

/// The lit length of `value` over minimum..maximum on a bar `length` pixels long, truncated.
int MeterExtent(int value, int minimum, int maximum, int length);

class CLevelMeter final : public QWidget {
 public:
  CLevelMeter();

  BOOL Create(int x, int y, UINT id, QWidget* parent, const char* text = nullptr);
  /// Loads the two-frame picture; the meter takes the size of one frame. FALSE when missing.
  BOOL SetImage(UINT pictureId, int direction);
  BOOL SetRange(int minimum, int maximum);
  /// Stores the value held in the range; draws, when asked, only when the lit length changed.
  BOOL SetValue(int value, BOOL redraw);
  int GetValue() const;
  int Extent() const { return m_extent; }
  void Draw();
  BOOL Destroy();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int ValueToExtent(int value) const;

  pictures::CPngImage m_picture;
  int m_width = 0;
  int m_frameHeight = 0;
  int m_direction = kMeterUp;
  int m_minimum = 0;
  int m_maximum = 127;
  int m_value = 0;
  int m_extent = 0;
};

} // namespace mixerui
