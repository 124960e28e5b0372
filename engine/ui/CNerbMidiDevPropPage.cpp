/*
 * Lists the MIDI ports in two boxes and, on OK, reopens the devices to match the choice. Each box
 * is filled from a vector in the same order, so a box's row is also the index of its entry, and
 * OnOK relies on that to get from the selection back to the port. The entries borrow their port
 * pointers from the port maps, so the ports must live as long as the page uses them. The open flag
 * lives in the port's own settings, which OnOK clears for the listed ports before Open sets it
 * again.
 */
#include "engine/ui/CNerbMidiDevPropPage.h"

#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace engineui {
namespace {

constexpr UINT kStrFailedToOpen = 4003;

} // namespace

CNerbMidiDevPropPage::CNerbMidiDevPropPage(const MidiSetupContext& context)
    : m_context(context), m_input(new QComboBox), m_output(new QComboBox), m_thru(new QCheckBox("MIDI Thru")) {
  setObjectName("13022");
  m_input->setObjectName("1101");
  m_output->setObjectName("1102");
  m_thru->setObjectName("1103");
  m_thru->setChecked(context.thruEnable && *context.thruEnable == 1);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("MIDI Input"), 0, 0);
  layout->addWidget(m_input, 0, 1);
  layout->addWidget(new QLabel("MIDI Output"), 1, 0);
  layout->addWidget(m_output, 1, 1);
  layout->addWidget(m_thru, 2, 1);
}

// Selects the entry whose id is `selected`, the last one if several have it; without a match row 0
// stays chosen.
void CNerbMidiDevPropPage::Fill(QComboBox& box, const std::vector<Entry>& entries, std::int32_t selected) {
  int chosen = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    box.addItem(entries[i].port ? QString::fromStdString(entries[i].port->GetName()) : QString("---"));
    if (entries[i].port && entries[i].id == selected) chosen = int(i);
  }
  box.setCurrentIndex(chosen);
}

void CNerbMidiDevPropPage::OnActivate() {
  // Each port goes to the front, so the boxes list them in reverse order after "---".
  if (m_context.inputs)
    for (const auto& [id, port] : m_context.inputs->Ports()) m_inputs.insert(m_inputs.begin(), {port.get(), id, false});
  if (m_context.outputs)
    for (const auto& [id, port] : m_context.outputs->Ports()) m_outputs.insert(m_outputs.begin(), {port.get(), id, false});
  // The song's soft-synthesizer ports go in front of the device ports: devices A and B and a soft
  // port S end up as "---", S, B, A.
  const song::CMidiPortMap* songOutputs = m_context.song ? m_context.song->MidiOutputPorts() : nullptr;
  if (songOutputs && m_context.isSoftSynthesizer)
    for (const auto& [id, port] : songOutputs->Ports())
      if (m_context.isSoftSynthesizer(id)) m_outputs.insert(m_outputs.begin(), {port.get(), id, true});
  // Added last so that the portless entry lands at index 0, the row Fill falls back to.
  m_inputs.insert(m_inputs.begin(), Entry{});
  m_outputs.insert(m_outputs.begin(), Entry{});
  Fill(*m_input, m_inputs, m_context.defaultInput);
  Fill(*m_output, m_outputs, m_context.defaultOutput);
}

// Expects the port's open flag to be 0 already, since a failure only shows the message and leaves
// the flag alone. An empty `open` function counts as a failure, but a portless entry returns
// silently.
void CNerbMidiDevPropPage::Open(const Entry& entry, const std::function<HRESULT(LONG)>& open) {
  if (!entry.port) return;
  song::MidiPortSettings& settings = entry.port->Settings();
  if (entry.softSynth) {
    settings.open = 1;
    return;
  }
  if (open && SUCCEEDED(open(settings.deviceIndex))) {
    settings.open = 1;
    return;
  }
  sys::MessageBox(kStrFailedToOpen, "Failed to Open " + settings.name, "Zolm", sys::MB_OK | sys::MB_ICONEXCLAMATION);
}

bool CNerbMidiDevPropPage::OnOK() {
  if (!m_context.song || SongBusy(m_context)) return true;
  // Closing comes before opening, so a port that is chosen again is closed and opened anew.
  for (const Entry& entry : m_inputs) {
    if (!entry.port) continue;
    if (entry.port->Settings().open && m_context.closeInput) m_context.closeInput(entry.port->Settings().deviceIndex);
    entry.port->Settings().open = 0;
  }
  for (const Entry& entry : m_outputs) {
    if (!entry.port) continue;
    if (!entry.softSynth && entry.port->Settings().open && m_context.closeOutput)
      m_context.closeOutput(entry.port->Settings().deviceIndex);
    entry.port->Settings().open = 0;
  }
  // Stands in for a box without a current row; the references below may bind to it, so it must
  // live until the end of the method.
  const Entry none;
  const Entry& input = m_input->currentIndex() >= 0 ? m_inputs[std::size_t(m_input->currentIndex())] : none;
  const Entry& output = m_output->currentIndex() >= 0 ? m_outputs[std::size_t(m_output->currentIndex())] : none;
  Open(input, m_context.openInput);
  Open(output, m_context.openOutput);
  if (m_context.setDefaultPorts) m_context.setDefaultPorts(input.id, output.id);
  const std::uint32_t enable = m_thru->isChecked() ? 1 : 0;
  if (m_context.thruEnable) *m_context.thruEnable = enable;
  if (m_context.thruChannel) *m_context.thruChannel = 0xFFFFFFFFu;
  m_context.song->RefreshPortMaps(m_context.outputs, m_context.inputs);
  song::ThruSettings thru;
  thru.words[0] = enable;
  thru.words[1] = 0xFFFFFFFFu;
  // With "---" chosen the id -1 becomes 0xFFFFFFFF here.
  thru.words[2] = std::uint32_t(output.id);
  m_context.song->SetThruSettings(thru);
  return true;
}

} // namespace engineui
