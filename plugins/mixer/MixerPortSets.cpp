/*
 * Keeps one header and one availability list for each audio side and brings the mixer's units in
 * line with them. SetPortCount fixes how many channels are listed, Refresh then fills those
 * entries from the host, and ApplyAvailability moves units off channels whose entry is 0. The
 * lookups read only this stored copy and do not ask the host.
 */
#include "plugins/mixer/MixerPortSets.h"

#include "plugins/mixer/CMixer.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"

namespace mixer {

void MixerPortSets::Refresh(IMixerHost* host, PortSide side) {
  if (!host) {
    m_output.available.clear();
    m_input.available.clear();
    return;
  }
  PortSet& set = SideRef(side);
  MPAUDIOPORTSUMMARY summary{};
  const HRESULT hr = side == kOutputSide ? host->GetOutputPorts(&summary) : host->GetInputPorts(&summary);
  // The header fields keep their former values here, but the emptied list makes every index out of
  // range for the lookups.
  if (FAILED(hr)) {
    set.available.clear();
    return;
  }
  set.kind = summary.dwOne;
  set.flags = summary.dwThree;
  set.channelCount = summary.cPorts;
  set.name = summary.pszFirstName ? com::ToUtf8(summary.pszFirstName) : std::string();
  // The name arrives in COM task memory that the caller must free, so it is freed only after the
  // UTF-8 copy is made.
  if (summary.pszFirstName) CoTaskMemFree(summary.pszFirstName);
  for (DWORD i = 0; i < set.available.size(); ++i) {
    DWORD exists = 0;
    const HRESULT asked = side == kOutputSide ? host->HasOutputPort(i, &exists) : host->HasInputPort(i, &exists);
    set.available[i] = SUCCEEDED(asked) ? exists : 0;
  }
}

void MixerPortSets::SetPortCount(PortSide side, DWORD count) { SideRef(side).available.resize(count, 0); }

void MixerPortSets::ApplyAvailability(CMixer& mixer) const {
  LONG lowest = -1;
  bool masterLost = false;
  // Running downwards leaves the lowest available channel in `lowest`: with entries 0,1,1,0 it
  // becomes 2, then 1, while channels 3 and 0 are released.
  for (LONG i = static_cast<LONG>(m_output.available.size()) - 1; i >= 0; --i) {
    if (m_output.available[static_cast<std::size_t>(i)])
      lowest = i;
    else if (mixer.ReleaseOutput(i) == 0)
      masterLost = true;
  }
  // The master is reassigned only after the loop, once `lowest` is final; when no output is
  // available it gets no new one.
  if (masterLost && lowest >= 0) mixer.AssignMasterOutput(lowest);

  lowest = -1;
  for (LONG i = static_cast<LONG>(m_input.available.size()) - 1; i >= 0; --i) {
    if (m_input.available[static_cast<std::size_t>(i)])
      lowest = i;
    else
      mixer.ReleaseInput(i);
  }
  if (lowest >= 0) mixer.AssignFreeInputs(lowest);
}

LONG MixerPortSets::FindPortByName(PortSide side, const std::string& name, LONG index) const {
  const PortSet& set = Side(side);
  // A side has one name for all its channels, so the name only confirms the set and the index
  // passes through: with 8 entries but channelCount 2, index 2 gives -1.
  return set.name == name && InRange(set, index) ? index : -1;
}

LONG MixerPortSets::GetPortName(PortSide side, LONG index, std::string& name) const {
  const PortSet& set = Side(side);
  if (!InRange(set, index)) {
    name.clear();
    return -1;
  }
  name = set.name;
  return index;
}

LONG MixerPortSets::FirstAvailable(PortSide side) const {
  const PortSet& set = Side(side);
  for (std::size_t i = 0; i < set.available.size(); ++i)
    if (set.available[i]) return static_cast<LONG>(i);
  return -1;
}

PortSetInfo MixerPortSets::Info(PortSide side) const {
  const PortSet& set = Side(side);
  // The third value is the length of the list, not the number of channels that are available.
  return {set.name, set.channelCount, static_cast<DWORD>(set.available.size())};
}

}  // namespace mixer
