/*
 * Offers three settings as lists of fixed numbers and passes the chosen three on together at OK.
 * One index ties the parts together: kChoices, m_boxes and the context's sysEx must keep the same
 * order, which is also the argument order of applySysEx.
 */
#include "engine/ui/CMidiSysExPropPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <vector>

namespace engineui {
namespace {

struct Choice {
  const char* label;
  const char* name;
  std::vector<std::uint32_t> values;
};

// Each list must ascend, because OnActivate keeps the last value that is not above the stored one.
const Choice kChoices[3] = {
    {"Receive Buffer Size", "RecvBuffer", {8192, 16384, 32768, 65536, 131072, 262144}},
    {"Transmit Buffer Size", "SendBuffer", {512, 1024, 2048, 4096, 8192}},
    {"Transmit Interval (ms)", "SendInterval", {100, 200, 400, 800, 1000, 2000, 4000, 8000}},
};

} // namespace

CMidiSysExPropPage::CMidiSysExPropPage(const MidiSetupContext& context) : m_context(context) {
  setObjectName("SysEx");
  auto* layout = new QGridLayout(this);
  for (int i = 0; i < 3; ++i) {
    m_boxes[i] = new QComboBox;
    m_boxes[i]->setObjectName(kChoices[i].name);
    layout->addWidget(new QLabel(kChoices[i].label), i, 0);
    layout->addWidget(m_boxes[i], i, 1);
  }
}

void CMidiSysExPropPage::OnActivate() {
  for (int i = 0; i < 3; ++i) {
    // A missing or too small value selects the first row; a stored transmit size of 3000 selects
    // 2048.
    const std::uint32_t current = m_context.sysEx[i] ? *m_context.sysEx[i] : 0;
    int chosen = 0;
    for (std::size_t v = 0; v < kChoices[i].values.size(); ++v) {
      m_boxes[i]->addItem(QString::number(kChoices[i].values[v]), kChoices[i].values[v]);
      // A stored value between the choices shows the largest choice not above it.
      if (kChoices[i].values[v] <= current) chosen = int(v);
    }
    m_boxes[i]->setCurrentIndex(chosen);
  }
}

bool CMidiSysExPropPage::OnOK() {
  std::uint32_t values[3];
  for (int i = 0; i < 3; ++i) values[i] = m_boxes[i]->currentData().toUInt();
  // A refusal returns before the values are stored; without a callback they are stored directly.
  if (m_context.applySysEx && !m_context.applySysEx(values[0], values[1], values[2])) return true;
  for (int i = 0; i < 3; ++i)
    if (m_context.sysEx[i]) *m_context.sysEx[i] = values[i];
  return true;
}

} // namespace engineui
