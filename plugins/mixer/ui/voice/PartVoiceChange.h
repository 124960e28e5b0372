#pragma once
// Choosing a guide part's voice: the voice dialog over the part's voice and the device
// database that serves its port; OK gives the part the chosen voice (and, for a part made
// only of the user's recording, the voice's name) and keeps the choice in the user's
// settings. Either way the part's stored voice is sent again afterwards, so the sound
// follows it after the previews. [UI thread]

#include <functional>

class QWidget;

namespace mixer {
class CNerbMixerDocument;
}

namespace mixerui {

class CVoiceNameDlg;

/// Runs the initialised dialog (QDialog::exec); tests drive it instead.
using VoiceDialogRunner = std::function<int(CVoiceNameDlg&)>;

/// The selection for guide part `part`. False (no dialog) for an unknown part, a part
/// without voice or a document without the player's devices.
bool ChangeGuidePartVoice(mixer::CNerbMixerDocument& document, int part, QWidget* parent,
                          const VoiceDialogRunner& run);

} // namespace mixerui
