#pragma once
// CNerbMidiDevPropPage: the "Select MIDI Input and Output" page (13022) of the "MIDI Setup"
// sheet. It chooses the input device (1101), the output (1102: a device port or a
// soft-synthesizer port of the song) and MIDI thru (1103). OK closes the device ports, opens
// the chosen ones (a soft-synthesizer port opens no device), makes them the default ports and
// hands the thru record (on, no thru-off channel, the output) to the song. Nothing changes
// without a song or while it plays. [UI thread]

#include "engine/ui/MidiSetupContext.h"
#include "engine/ui/SetupSheet.h"

#include <vector>

class QCheckBox;
class QComboBox;

namespace engineui {

class CNerbMidiDevPropPage final : public SetupPage {
 public:
  explicit CNerbMidiDevPropPage(const MidiSetupContext& context);

  void OnActivate() override;
  bool OnOK() override;

 private:
  /// A line of a box: a port and its id, or none ("---").
  struct Entry {
    song::CMidiPort* port = nullptr;
    std::int32_t id = -1;
    bool softSynth = false;
  };
  static void Fill(QComboBox& box, const std::vector<Entry>& entries, std::int32_t selected);
  /// Opens `entry`'s device (or only marks a soft-synthesizer port); tells of a failure.
  void Open(const Entry& entry, const std::function<HRESULT(LONG)>& open);

  const MidiSetupContext& m_context;
  QComboBox* m_input;
  QComboBox* m_output;
  QCheckBox* m_thru;
  std::vector<Entry> m_inputs;
  std::vector<Entry> m_outputs;
};

} // namespace engineui
