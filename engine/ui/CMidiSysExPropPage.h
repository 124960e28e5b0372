#pragma once
// CMidiSysExPropPage: the "System Exclusive" page of the "MIDI Setup" sheet: the receive and
// transmit buffer sizes and the pause between transmitted buffers, each from a fixed list.
// OK hands them to the device core (with its ports closed) and stores them in the
// application; a refusal by the core keeps the old values. [UI thread]

#include "engine/ui/MidiSetupContext.h"
#include "engine/ui/SetupSheet.h"

class QComboBox;

namespace engineui {

class CMidiSysExPropPage final : public SetupPage {
 public:
  explicit CMidiSysExPropPage(const MidiSetupContext& context);
  void OnActivate() override;
  bool OnOK() override;

 private:
  const MidiSetupContext& m_context;
  QComboBox* m_boxes[3];
};

} // namespace engineui
