/*
 * Finds and makes buttons by their control id, kept as the decimal object name, and turns F1 into
 * OnHelp.
 */
#include "pluginsdk/pages/PageDialog.h"

#include <QKeyEvent>
#include <QPushButton>

namespace pluginpages {

PageDialog::PageDialog(PageHostOptions options, QWidget* parent)
    : QDialog(parent), m_host(new PageHost(std::move(options), this)) {}

QPushButton* PageDialog::Button(int id) const {
  // Direct children only, so a widget inside an embedded page can't be mistaken for a dialog
  // button.
  return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

QPushButton* PageDialog::AddButton(int id, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::number(id));
  button->setAutoDefault(false);
  return button;
}

void PageDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    OnHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}

} // namespace pluginpages
