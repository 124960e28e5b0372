#include "content/windows/ui/CWMAboutBox.h"

#include "content/windows/ui/ModuleVersions.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace windows {

namespace {

// The product pictures are painted here: a keyboard motif in the product's colours.
QPixmap ProductPicture(int width, int height, const QColor& colour) {
  QPixmap picture(width, height);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(2, 2, width - 4, height - 4), 8, 8);
  painter.setBrush(Qt::white);
  const int keys = 7;
  const double keyWidth = (width - 20) / static_cast<double>(keys);
  for (int i = 0; i < keys; ++i)
    painter.drawRect(QRectF(10 + i * keyWidth + 1, height / 2.0, keyWidth - 2, height / 2.0 - 8));
  return picture;
}

QLabel* Named(QLabel* label, const char* id) {
  label->setObjectName(id);
  return label;
}

} // namespace

AboutPresenter& AboutBoxPresenter() {
  static AboutPresenter presenter = [](CWMAboutBox& box) { box.exec(); };
  return presenter;
}

CWMAboutBox::CWMAboutBox(QWidget* parent, const std::string& extra) : QDialog(parent) {
  setObjectName("8036");
  setWindowTitle("About Tunelark");
  setStyleSheet("QDialog { background: white; }");
  ModuleVersionSource& source = *CurrentModuleVersionSource();
  auto* layout = new QGridLayout(this);
  auto* first = Named(new QLabel(this), "8020");
  first->setPixmap(ProductPicture(240, 60, QColor(58, 76, 114)));
  layout->addWidget(first, 0, 0, 1, 2);
  layout->addWidget(Named(new QLabel(QString::fromStdString(VersionLine(source.Read("Zolm"))), this), "8017"), 1, 0, 1, 2);
  auto* second = Named(new QLabel(this), "8019");
  second->setPixmap(ProductPicture(240, 40, QColor(110, 140, 190)));
  layout->addWidget(second, 2, 0, 1, 2);
  layout->addWidget(Named(new QLabel(QString::fromStdString(VersionLine(source.Read("Leafwarden.so"))), this), "8103"),
                    3, 0, 1, 2);
  auto* list = new QPlainTextEdit(this);
  list->setObjectName("8016");
  list->setReadOnly(true);
  m_list = QString::fromStdString(ComponentList(source, extra));
  list->setPlainText(m_list);
  layout->addWidget(list, 4, 0, 1, 2);
  auto* copy = new QPushButton("Copy Version Information to Clipboard", this);
  copy->setObjectName("8018");
  connect(copy, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
  layout->addWidget(copy, 5, 0, 1, 2);
  auto* third = Named(new QLabel(this), "8021");
  third->setPixmap(ProductPicture(60, 40, QColor(194, 198, 210)));
  layout->addWidget(third, 6, 0);
  layout->addWidget(new QLabel("MP3 audio compression: licensed technology.\n"
                               "VST plug-in support: licensed technology.\n"
                               "All other marks belong to their owners.", this), 6, 1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 7, 1, Qt::AlignRight);
}

QString CWMAboutBox::ComponentText() const { return m_list; }

void CWMAboutBox::CopyToClipboard() {
  if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setText(ComponentText());
}

} // namespace windows
