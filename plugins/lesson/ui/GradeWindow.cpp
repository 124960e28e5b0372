#include "plugins/lesson/ui/GradeWindow.h"

#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/CGrade.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/ui/GuideWindow.h"

#include <QPainter>

#include <ctime>

namespace lesson {

namespace {

constexpr UINT kFirstDigit = 4010;
constexpr UINT kBlankDigit = 4020;
const QRect kGradeWindowScoreArea(QPoint(59, 0), QPoint(99, 19));  // (59, 0, 100, 20)

} // namespace

GradeWindow::GradeWindow(CEKB_Doc& document, CGrade& grade, QWidget* parent)
    : QWidget(parent), m_doc(document), m_grade(grade),
      m_commands(this, [this](UINT command) { OnCommand(command); }),
      m_random(static_cast<unsigned>(std::time(nullptr))) {
  m_grade.SetWindow(m_commands.Window());
  m_countUp.setInterval(kCountUpStepMs);
  connect(&m_countUp, &QTimer::timeout, this, [this] { CountUpTick(); });
}

GradeWindow::~GradeWindow() {
  sys::CriticalSectionLock hold(m_doc.LessonLock());
  m_grade.SetWindow(nullptr);
}

BOOL GradeWindow::Create() {
  if (!m_blank.LoadFromResource(kLessonModule, kBlankDigit, pictures::kPngResourceType)) return FALSE;
  for (int d = 0; d < 10; ++d)
    if (!m_digits[d].LoadFromResource(kLessonModule, kFirstDigit + d, pictures::kPngResourceType))
      return FALSE;
  if (!m_button.Create(this, "CRgnPushButton")) return FALSE;
  auto click = [this](UINT) {
    m_grade.OnScoreButton(m_button.IsChecked());
    Sync();
    update(kGradeWindowScoreArea);
  };
  if (!m_button.SetShape(0, 0, click, kStripButtonShape, 4, 0, kCmdScoreButton, 4001, kFourLooks, 1))
    return FALSE;
  m_button.ShowButton();
  Sync();
  return TRUE;
}

void GradeWindow::Sync() {
  sys::CriticalSectionLock hold(m_doc.LessonLock());
  ApplyButtonState(m_button, m_grade.Button());
}

void GradeWindow::DigitsOf(int score, int digits[3]) {
  if (score < 0) {
    digits[0] = digits[1] = digits[2] = -1;
    return;
  }
  digits[0] = score / 100 % 10;
  digits[1] = score % 100 / 10;
  digits[2] = score % 10;
  if (digits[0] == 0) {
    digits[0] = -1;
    if (digits[1] == 0) digits[1] = -1;
  }
}

void GradeWindow::OnCommand(UINT command) {
  if (command != kCmdCountUp || m_countUp.isActive()) return;
  m_stepsLeft = kCountUpSteps;
  CountUpTick();
  m_countUp.start();
}

void GradeWindow::CountUpTick() {
  {
    sys::CriticalSectionLock hold(m_doc.LessonLock());
    if (m_stepsLeft > 0) {
      m_grade.CountUpStep(static_cast<int>(m_random() % 1000));
      --m_stepsLeft;
    } else {
      m_countUp.stop();
      m_grade.FinishCountUp();
    }
  }
  Sync();
  update(kGradeWindowScoreArea);
}

void GradeWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(QRect(0, 0, 59, height()), QColor(81, 67, 66));
  painter.fillRect(QRect(0, 0, 49, height()), QColor(93, 101, 118));
  int score = -1;
  {
    sys::CriticalSectionLock hold(m_doc.LessonLock());
    score = m_grade.ShownScore();
  }
  int digits[3];
  DigitsOf(score, digits);
  // The digits are drawn into a picture of the area's size, then shown without their top two
  // rows.
  QImage buffer(kGradeWindowScoreArea.right() + 1, kGradeWindowScoreArea.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
  buffer.fill(Qt::black);
  {
    QPainter into(&buffer);
    pictures::DeviceContext dc;
    dc.painter = &into;
    for (int i = 0; i < 3; ++i) {
      const pictures::CPngImage& picture = digits[i] < 0 ? m_blank : m_digits[digits[i]];
      picture.Draw(&dc, 59 + 14 * i, 0);
    }
  }
  painter.drawImage(QPoint(59, 0), buffer, QRect(59, 2, buffer.width(), buffer.height()));
}

} // namespace lesson
