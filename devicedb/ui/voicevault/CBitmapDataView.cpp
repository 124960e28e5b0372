/*
 * Shows the 16 by 16 dot picture carried in a sysex message and lets the user change it by mouse,
 * by buttons or by typed text. The mouse, the buttons and the text all change m_dots, then
 * WriteBack puts the dots into m_message, hands that to the document and tells the site, and a
 * repaint follows. Changes from the document come the other way, through OnUpdate into m_dots.
 * OnInitialUpdate has to take in a message first: while m_message is empty, OnUpdate and WriteBack
 * do nothing.
 */
#include "devicedb/ui/voicevault/CBitmapDataView.h"

#include "devicedb/ItemValues.h"
#include "devicedb/ui/DialogLayout.h"
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "platform/sys/MessageBox.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace devicedb::ui::voicevault {

namespace {

// 384 / 24 and 192 / 12 both give 16 cells. Right and bottom are the closing lines, outside the
// cells.
constexpr int kLeft = 12, kTop = 24, kRight = 396, kBottom = 216, kCellWidth = 24, kCellHeight = 12;

// Division rounds toward zero, so x = 5 also gives column 0. The result counts only if InGrid
// holds for the point.
QPoint CellAt(const QPoint& p) { return {(p.x() - kLeft) / kCellWidth, (p.y() - kTop) / kCellHeight}; }

bool InGrid(const QPoint& p) {
  return p.x() >= kLeft && p.x() < kRight && p.y() >= kTop && p.y() < kBottom;
}

} // namespace

// Cuts the raw bits into groups and sets a dot where a group has enough zero bits. A row has 32 *
// width bits and a group 2 * width, so each image row gives exactly 16 dots. Rows after the
// sixteenth are ignored, and missing rows stay blank. On failure the dots are left untouched.
SampleResult SampleTextDots(const QImage& image, std::array<std::uint8_t, 48>& dots) {
  if (image.isNull() || image.depth() != 32) return SampleResult::NoBitmap;
  const qsizetype size = static_cast<qsizetype>(image.bytesPerLine()) * image.height();
  if (image.sizeInBytes() != size) return SampleResult::BitsMissing;
  dots.fill(0);
  const int width = image.width();
  const long group = std::max(1L, 32L * width / 16);
  // Black gives 24 zero bits per pixel. At width 64 a group is four pixels and the threshold 40,
  // so two black pixels are needed.
  const long threshold = width / 2 + 8;
  const uchar* bits = image.constBits();
  long inGroup = 0, zeros = 0, dot = 0;
  for (qsizetype i = 0; i < size && dot < 256; ++i) {
    for (int bit = 7; bit >= 0 && dot < 256; --bit) {
      if (!((bits[i] >> bit) & 1)) ++zeros;
      if (++inGroup < group) continue;
      if (zeros >= threshold) {
        const long row = dot / 16, column = dot % 16;
        // Bytes run down the rows in three blocks of seven columns, because a MIDI data byte has
        // only seven bits. Dot 25 is row 1, column 9: byte 17, bit 10 hex.
        dots[static_cast<std::size_t>((column / 7) * 16 + row)] |=
            static_cast<std::uint8_t>(0x40 >> (column % 7));
      }
      ++dot;
      inGroup = zeros = 0;
    }
  }
  return SampleResult::Done;
}

CBitmapDataView::CBitmapDataView(CDMPropPage& page, QWidget* frame) : VoicevaultView(page, frame) {
  struct Button {
    int id;
    const char* text;
    std::uint8_t low, high;
    bool reverse;
  } buttons[] = {{2001, "All Set", 0x7F, 0x60, false},
                 {2002, "All Clear", 0, 0, false},
                 {2003, "All Reverse", 0x7F, 0x60, true}};
  int y = kTop;
  for (const Button& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    button->setObjectName(QString::number(b.id));
    button->setGeometry(410, y, 100, 24);
    // The entry is captured by value, since the table is gone once the constructor returns.
    connect(button, &QPushButton::clicked, this, [this, b] { FillDots(b.low, b.high, b.reverse); });
    y += 32;
  }
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(QStringLiteral("2004"));
  m_edit->setGeometry(410, y, 100, 22);
  connect(m_edit, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

void CBitmapDataView::OnInitialUpdate() {
  const ItemValue& current = Doc().CurrentItemValue();
  const std::string_view bytes = BufferBytes(current);
  // Seven bytes are the least: six of head and the F7. A message of 55 bytes carries 48 dots.
  if (current.flags != DBV_SYSEX || bytes.size() < 7) return;
  m_start = static_cast<std::uint8_t>(bytes[5]);
  m_count = static_cast<int>(bytes.size()) - 7;
  m_message.assign(bytes.begin(), bytes.end());
  OnUpdate(kHintSysex);
}

void CBitmapDataView::CopyCarriedDots() {
  // Starting at 40 with 16 bytes, the copy stops after 8. Dots the message does not carry keep
  // their state.
  for (int i = 0; i < m_count && m_start + i < 48 && 6 + i < static_cast<int>(m_message.size()); ++i)
    m_dots[static_cast<std::size_t>(m_start + i)] = m_message[static_cast<std::size_t>(6 + i)];
}

void CBitmapDataView::OnUpdate(int hint) {
  if (hint != kHintSysex || m_message.empty()) return;
  const std::string_view bytes = BufferBytes(Doc().CurrentItemValue());
  if (!(Doc().CurrentItemValue().flags & DBV_SYSEX) || bytes.empty()) return;
  // The smaller size limits the copy, so a message of another length cannot run past either
  // buffer.
  std::copy_n(bytes.begin(), std::min(bytes.size(), m_message.size()), m_message.begin());
  CopyCarriedDots();
  update();
}

void CBitmapDataView::WriteBack() {
  if (m_message.empty()) return;
  // Only the dot bytes that exist: a message may claim more than the 48.
  for (int i = 0; i < m_count && m_start + i < 48; ++i)
    m_message[static_cast<std::size_t>(6 + i)] = m_dots[static_cast<std::size_t>(m_start + i)];
  ItemValue value = Doc().CurrentItemValue();
  value.length = static_cast<DWORD>(m_message.size());
  value.data.buffer = m_message.data();
  Doc().SetCurrentItemData(value);
  // The site is told last, so a client that reads the value on this status finds the new one.
  NotifySiteStatus(kChanged);
}

void CBitmapDataView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(kLeft, kTop, kRight - kLeft, kBottom - kTop);
  for (int y = kTop + kCellHeight; y <= kBottom; y += kCellHeight) painter.drawLine(kLeft, y, kRight, y);
  for (int x = kLeft + kCellWidth; x <= kRight; x += kCellWidth) painter.drawLine(x, kTop, x, kBottom);
  for (int column = 0; column < 16; ++column) {
    for (int row = 0; row < 16; ++row) {
      const bool set = m_dots[static_cast<std::size_t>((column / 7) * 16 + row)] & (0x40 >> (column % 7));
      // The fill starts one pixel in and is 23 by 11, so the lines drawn before it stay visible.
      painter.fillRect(kLeft + kCellWidth * column + 1, kTop + kCellHeight * row + 1, 23, 11,
                       set ? QColor(192, 192, 192) : QColor(255, 255, 255));
    }
  }
}

void CBitmapDataView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_drawing = true;
  // No cell equals this, so the first cell of the stroke is always toggled. The press itself draws
  // nothing; a plain click is drawn on release.
  m_lastCell = {-1, -1};
}

void CBitmapDataView::mouseMoveEvent(QMouseEvent* event) {
  if (m_drawing) DrawAt(event->position().toPoint());
}

void CBitmapDataView::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_drawing || event->button() != Qt::LeftButton) return;
  m_drawing = false;
  DrawAt(event->position().toPoint());
}

void CBitmapDataView::DrawAt(const QPoint& point) {
  const QPoint cell = CellAt(point);
  // Staying in one cell must not toggle it again, neither on further moves nor on the release.
  if (cell == m_lastCell || !InGrid(point)) return;
  m_lastCell = cell;
  std::uint8_t& byte = m_dots[static_cast<std::size_t>((cell.x() / 7) * 16 + cell.y())];
  byte = static_cast<std::uint8_t>((byte ^ (0x40 >> (cell.x() % 7))) & 0x7F);
  WriteBack();
  update();
}

void CBitmapDataView::FillDots(std::uint8_t low, std::uint8_t high, bool reverse) {
  for (std::size_t i = 0; i < 48; ++i) {
    // Bytes 32 to 47 hold only columns 14 and 15, so they take the narrower mask.
    const std::uint8_t mask = i < 32 ? low : high;
    m_dots[i] = reverse ? static_cast<std::uint8_t>(~m_dots[i] & mask) : mask;
  }
  WriteBack();
  update();
}

void CBitmapDataView::TextChanged() {
  // A blank stands in for empty text, so the image has a width and the picture is cleared.
  const QString text = m_edit->text().isEmpty() ? QStringLiteral(" ") : m_edit->text();
  const QFontMetrics metrics(font());
  const DialogUnits units(font());
  QImage image(static_cast<int>(text.size()) * std::max(1, units.X(4)), metrics.height(),
               QImage::Format_RGB32);
  if (!image.isNull()) {
    // A new QImage has undefined contents, so it must be filled before sampling.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
  }
  // Sampling goes into a local array, so an error leaves the picture and the message as they were.
  std::array<std::uint8_t, 48> dots{};
  switch (SampleTextDots(image, dots)) {
    case SampleResult::NoBitmap: sys::MessageBox(0, "Get Bitmap Error", "", sys::MB_OK); return;
    case SampleResult::BitsMissing: sys::MessageBox(0, "GetBitmapBits Error", "", sys::MB_OK); return;
    case SampleResult::Done: break;
  }
  m_dots = dots;
  WriteBack();
  update();
}

} // namespace devicedb::ui::voicevault
