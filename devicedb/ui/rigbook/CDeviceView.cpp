/*
 * Lists the document's devices in a grid and keeps the selected row and the current device in
 * step. A chosen row is turned into a device by its row number, so the grid must keep the order of
 * Devices() and must not be sorted. In the other direction, a device hint finds the row by name.
 */
#include "devicedb/ui/rigbook/CDeviceView.h"

#include "devicedb/rigbook/CDMDoc.h"
#include "devicedb/ui/DialogLayout.h"
#include "devicedb/ui/rigbook/DeviceGridList.h"
#include "platform/sys/CodePage.h"

#include <QHeaderView>

namespace devicedb::ui {

namespace {

QString LegacyText(const std::string& bytes) {
  return QString::fromStdWString(sys::WideFromLegacy(bytes));
}

} // namespace

CDeviceView::CDeviceView(CDMPropPage& page, QWidget* frame) : PageView(page, frame) {
  const DialogUnits du(font());
  m_list = Place(new DeviceGridList(this), 1000, du, {0, 0, 185, 92});
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnRowChanged(); });
}

CDMDoc& CDeviceView::Doc() const { return static_cast<CDMDoc&>(Document()); }

void CDeviceView::OnInitialUpdate() {
  m_list->setGeometry(rect());
  // Measured after the grid has taken over the whole page; a viewport of 300 pixels gives columns
  // of 200 and 100.
  const int width = m_list->viewport()->width();
  m_list->setHeaderLabels({QStringLiteral("Device"), QStringLiteral("Type")});
  m_list->header()->resizeSection(0, width * 2 / 3);
  m_list->header()->resizeSection(1, width / 3);
  for (const DeviceEntry& device : Doc().Devices()) {
    // The two bits are tested separately, so a custom drum device reads "Module/Drum".
    QString type = (device.kind & DBK_CUSTOM) ? QStringLiteral("Module") : QStringLiteral("INI");
    if (device.kind & DBK_DRUM_DEVICE) type += QStringLiteral("/Drum");
    new QTreeWidgetItem(m_list, {LegacyText(device.name), type});
  }
}

void CDeviceView::OnUpdate(int hint) {
  if (hint != kHintDevice) return;
  const QString name = LegacyText(Doc().GetCurrentDeviceName());
  for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (item->text(0).compare(name, Qt::CaseInsensitive) == 0) {
      // If this moves the selection, itemSelectionChanged fires and OnRowChanged runs as it does
      // for a click.
      m_list->setCurrentItem(item);
      return;
    }
  }
}

void CDeviceView::OnRowChanged() {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  if (selected.isEmpty()) return;
  const auto row = static_cast<std::size_t>(m_list->indexOfTopLevelItem(selected.front()));
  if (row >= Doc().Devices().size()) return;
  Doc().SetCurrentDevice(Doc().Devices()[row].id);
  NotifySiteStatus(kChanged);
}

} // namespace devicedb::ui
