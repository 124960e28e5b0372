#pragma once
// CStatusLine: the 20-pixel line at the bottom of the control: a text on the left share of its
// width and a progress bar filled black over (position - minimum) of (maximum - minimum) on
// the rest; a range that is not positive shows an empty bar. [UI thread]

#include <QString>
#include <QWidget>

namespace navcontrol {

class CStatusLine : public QWidget {
 public:
  explicit CStatusLine(QWidget* parent);

  /// The fixed height of the line in pixels.
  static constexpr int kHeight = 20;

  int m_rangeMax = 100;
  int m_rangeMin = 0;
  int m_position = 0;
  int m_textShare = 75;  ///< percent of the width given to the text
  QString m_text;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace navcontrol
