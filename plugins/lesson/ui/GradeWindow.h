#pragma once
// The score window: the score button and the three-digit score. A click arms a take (under
// the lesson lock, which CGrade leaves while it stops and locates the player); the end of a
// take is posted here and the count-up runs on this window's timer: 20 random numbers 120 ms
// apart, then the score. [UI thread]

#include "plugins/lesson/ui/CRgnBtn.h"
#include "plugins/lesson/ui/CommandTarget.h"
#include "plugins/lesson/ui/PictureSession.h"

#include <QTimer>
#include <QWidget>

#include <random>

namespace lesson {

class CEKB_Doc;
class CGrade;

class GradeWindow final : public QWidget {
public:
  GradeWindow(CEKB_Doc& document, CGrade& grade, QWidget* parent);
  ~GradeWindow() override;
  /// Loads the digits and makes the button; FALSE when a picture is missing.
  BOOL Create();
  /// Shows the score window's button state.
  void Sync();
  CRgnPushButton& ScoreButton() { return m_button; }
  CommandTarget& Commands() { return m_commands; }
  /// The digit pictures of `score` (hundreds, tens, ones): 0..9, or -1 for the blank.
  static void DigitsOf(int score, int digits[3]);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void OnCommand(UINT command);
  void CountUpTick();

  CEKB_Doc& m_doc;
  CGrade& m_grade;
  CRgnPushButton m_button;
  PictureSession m_session;
  pictures::CPngImage m_digits[10];
  pictures::CPngImage m_blank;
  CommandTarget m_commands;
  QTimer m_countUp;
  int m_stepsLeft = 0;
  std::minstd_rand m_random;
};

} // namespace lesson
