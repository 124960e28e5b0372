/*
 * Lets the user assign tone generators to MIDI channels on copies of the port settings, held in
 * m_working by device index. Each channel item carries its device and channel packed into one
 * number, which the handlers unpack to find the copy. Selecting channels reads the copies,
 * clicking a generator writes them, and both ask for a repaint because paintEvent draws the lines
 * from the current selections. The ports themselves change only in accept.
 */
#include "engine/ui/CToneGeneratorDlg.h"

#include "widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <optional>

namespace engineui {
namespace {

/// The item data of a channel item: the device index, the channel in bits 24-27.
constexpr int kDataRole = Qt::UserRole;
// Device 2 with channel 9 gives 0x09000002. Only device indices from 0 to 65535 come back
// unchanged from DeviceOf.
std::uint32_t ChannelData(std::int32_t device, std::uint32_t channel) {
  return (std::uint32_t(device) & 0xFFFF) | (channel << 24);
}
std::int32_t DeviceOf(std::uint32_t data) { return std::int32_t(data & 0xFFFF); }
std::uint32_t ChannelOf(std::uint32_t data) { return (data >> 24) & 0xF; }

} // namespace

CToneGeneratorDlg::CToneGeneratorDlg(ToneGeneratorContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)) {
  setObjectName("143");
  setWindowTitle("Tone Generator Setting");
  auto* layout = new QGridLayout(this);
  m_channels = new QListWidget;
  m_channels->setObjectName("1003");
  m_channels->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_generators = new QListWidget;
  m_generators->setObjectName("1004");
  m_generators->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(new QLabel("Device / Ch"), 0, 0);
  layout->addWidget(new QLabel("Tone Generator"), 0, 2);
  layout->addWidget(m_channels, 1, 0);
  layout->setColumnMinimumWidth(1, 40);  // the strip the lines run through
  layout->addWidget(m_generators, 1, 2);
  auto* buttons = OkCancelButtons(*this);
  layout->addWidget(buttons, 2, 0, 1, 3);

  if (m_context.outputs) {
    for (const auto& [id, port] : m_context.outputs->Ports()) {
      if (!port || !(port->Settings().type & song::kPortTypeDevice)) continue;
      const song::MidiPortSettings& settings = port->Settings();
      // emplace refuses a device index that is already there, so two ports on one device give 16
      // items, not 32, with the settings of the first.
      if (!m_working.emplace(settings.deviceIndex, settings).second) continue;
      for (std::uint32_t ch = 0; ch < 16; ++ch) {
        // Channels are shown as 1 to 16 but stored as 0 to 15.
        auto* item = new QListWidgetItem(QString("%1 : Ch %2").arg(QString::fromStdString(settings.name)).arg(ch + 1));
        item->setData(kDataRole, ChannelData(settings.deviceIndex, ch));
        m_channels->addItem(item);
      }
    }
  }
  for (const ToneGeneratorChoice& generator : m_context.generators) m_generators->addItem(generator.name);

  QObject::connect(m_channels, &QListWidget::itemSelectionChanged, this, [this] { OnChannelsSelected(); });
  // Follows clicks, not selection changes: OnChannelsSelected also selects a generator, and that
  // must not be written back as a choice.
  QObject::connect(m_generators, &QListWidget::itemClicked, this, [this] { OnGeneratorChosen(); });
  // The lines belong to the dialog, not to the lists, so scrolling a list has to repaint the
  // dialog too.
  for (QListWidget* list : {m_channels, m_generators})
    QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

// The pointer leads into m_working and is invalid once accept has erased the entry.
const song::MidiPortSettings* CToneGeneratorDlg::WorkingPort(std::int32_t deviceIndex) const {
  const auto found = m_working.find(deviceIndex);
  return found == m_working.end() ? nullptr : &found->second;
}

void CToneGeneratorDlg::OnChannelsSelected() {
  std::optional<GUID> common;
  bool same = true;
  for (const QListWidgetItem* item : m_channels->selectedItems()) {
    const std::uint32_t data = item->data(kDataRole).toUInt();
    const song::MidiPortSettings* port = WorkingPort(DeviceOf(data));
    if (!port) continue;
    // Read from the port's own tone map, so a choice made earlier shows again.
    const GUID clsid = hostmidi::ChannelToneGenerator(*port, ChannelOf(data));
    // One difference settles it: for generators A, B, B the last comparison is equal, but `same`
    // stays false.
    if (common && !(*common == clsid)) same = false;
    common = clsid;
  }
  // Cleared first, so that channels with different generators, or with one that is not offered,
  // show none as chosen.
  m_generators->clearSelection();
  if (common && same) {
    for (std::size_t i = 0; i < m_context.generators.size(); ++i) {
      if (m_context.generators[i].clsid == *common) {
        m_generators->setCurrentRow(int(i));
        break;
      }
    }
  }
  update();
}

void CToneGeneratorDlg::OnGeneratorChosen() {
  const int row = m_generators->currentRow();
  // The list was filled in the order of the vector, so the row is also the index into it.
  if (row < 0 || row >= int(m_context.generators.size())) return;
  const GUID clsid = m_context.generators[std::size_t(row)].clsid;
  // A channel entry takes the class id as four 32-bit words; the 16 bytes are copied as they lie
  // in memory.
  std::uint32_t words[4];
  static_assert(sizeof(words) == sizeof(GUID));
  std::memcpy(words, &clsid, sizeof(words));
  for (const QListWidgetItem* item : m_channels->selectedItems()) {
    const std::uint32_t data = item->data(kDataRole).toUInt();
    const auto found = m_working.find(DeviceOf(data));
    if (found != m_working.end()) found->second.SetChannelEntry(ChannelOf(data), words);
  }
  update();
}

void CToneGeneratorDlg::accept() {
  if (m_context.outputs) {
    for (const auto& [id, port] : m_context.outputs->Ports()) {
      if (!port || !(port->Settings().type & song::kPortTypeDevice)) continue;
      const auto found = m_working.find(port->Settings().deviceIndex);
      if (found == m_working.end()) continue;
      port->Settings() = found->second;
      // Erased once used, so a second port with the same device index finds no copy and keeps its
      // own settings.
      m_working.erase(found);
      if (m_context.toneMaps) hostmidi::StoreToneMap(*m_context.toneMaps, port->Settings(), true);
    }
  }
  // Runs after the loop, when the ports already hold their new settings.
  if (m_context.refreshSongs) m_context.refreshSongs();
  QDialog::accept();
}

void CToneGeneratorDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  const QList<QListWidgetItem*> selected = m_channels->selectedItems();
  QListWidgetItem* generator = m_generators->currentItem();
  // clearSelection leaves the current item in place, so the generator must also be checked for
  // being selected.
  if (selected.isEmpty() || !generator || !generator->isSelected()) return;
  QPainter painter(this);
  painter.setPen(QPen(Qt::black, 2));
  const QRect channels = m_channels->geometry();
  const QRect generators = m_generators->geometry();
  const int middle = (channels.right() + generators.left()) / 2;
  // visualItemRect counts from the list's viewport, while the painter draws in dialog coordinates.
  const QRect target = m_generators->visualItemRect(generator).translated(m_generators->viewport()->mapTo(this, QPoint()));
  const int targetY = std::clamp(target.center().y(), generators.top(), generators.bottom());
  for (const QListWidgetItem* item : selected) {
    const QRect at = m_channels->visualItemRect(item).translated(m_channels->viewport()->mapTo(this, QPoint()));
    // An item scrolled out of sight starts from the list's edge.
    const int y = std::clamp(at.center().y(), channels.top(), channels.bottom());
    // Across, down or up, and across again: with the channel list ending at 200, the generators
    // starting at 241, y 50 and targetY 90, the points are (201,50), (220,50), (220,90), (240,90).
    painter.drawPolyline(QPolygon({QPoint(channels.right() + 1, y), QPoint(middle, y), QPoint(middle, targetY),
                                   QPoint(generators.left() - 1, targetY)}));
  }
}

} // namespace engineui
