/*
 * Shows the plug-in's row height in a spin box and writes it back on Apply, which finds the box
 * again by its object name.
 */
#include "outside/mastertrack/CRowSettingsPage.h"

#include <QFormLayout>
#include <QSpinBox>

namespace mastertrack {

QWidget* CRowSettingsPage::MakeWidget(QWidget* parent) {
  auto* widget = new QWidget(parent);
  auto* height = new QSpinBox(widget);
  height->setObjectName(QStringLiteral("RowHeight"));
  height->setRange(kMinRowHeight, kMaxRowHeight);
  height->setValue(m_plugin ? m_plugin->RowHeight() : kDefaultRowHeight);
  auto* layout = new QFormLayout(widget);
  layout->addRow(QObject::tr("Row height"), height);
  // Connected after setValue, so filling in the current height does not mark the page dirty; only
  // later changes do.
  QObject::connect(height, &QSpinBox::valueChanged, widget, [this] {
    m_dirty = true;
    if (m_site) m_site->OnStatusChange(PROPPAGESTATUS_DIRTY);
  });
  return widget;
}

HRESULT CRowSettingsPage::Apply() {
  if (!m_plugin || !m_widget) return E_UNEXPECTED;
  m_plugin->SetRowHeight(m_widget->findChild<QSpinBox*>(QStringLiteral("RowHeight"))->value());
  m_dirty = false;
  return S_OK;
}

} // namespace mastertrack
