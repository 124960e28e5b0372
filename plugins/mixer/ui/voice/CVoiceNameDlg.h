#pragma once
// CVoiceNameDlg: "Select a Voice name" for a guide part of the mixer. Over the host's voice
// list it offers, without a device database, the standard drum kit alone for a drum voice
// (bank 127/0) and the 128 General MIDI names for a General MIDI voice (bank 0/0); every voice
// and note it plays goes to the part's own port and channel, and a drum part on the soft
// synthesizer also gets the tone generator's part voice messages. [UI thread]

#include "plugins/mixer/CNerbMixerDocument.h"
#include "pluginsdk/pages/CVoiceListDlg.h"

namespace mixerui {

class CVoiceNameDlg final : public pluginpages::CVoiceListDlg {
 public:
  /// `document` must outlive the dialog.
  CVoiceNameDlg(mixer::CNerbMixerDocument& document, QWidget* parent);

  /// The part's port and channel, which every sent event takes; `softSynth` when the parts
  /// play through the soft synthesizer.
  void SetPart(DWORD port, DWORD channel, bool softSynth);
  void OnInitDialog() override;
  /// True when the database's page is in use (the database names the choice).
  bool UsesDatabase() const { return Database() != nullptr; }
  /// Sends `event` on the part's port and channel through the host's output; on the soft
  /// synthesizer a voice for channel 9 is followed by its bank MSB, LSB and program as part
  /// messages. Always true.
  bool SendEvent(tagMPEVENT* event) override;

 private:
  mixer::CNerbMixerDocument& m_document;
  DWORD m_port = 0;
  DWORD m_channel = 0;
  bool m_softSynth = false;
};

} // namespace mixerui
