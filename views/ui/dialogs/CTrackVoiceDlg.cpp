/*
 * Plays a voice event through the song's MIDI output and runs the voice list dialog on top of
 * that. RunTrackVoiceDlg loads the request into the dialog, takes the result from either the `run`
 * callback or the modal loop, and on OK sends the chosen voice before returning it.
 */
#include "views/ui/dialogs/CTrackVoiceDlg.h"

#include "song/CVelmoDoc.h"
#include "song/MPEventArchive.h"

namespace views {

CTrackVoiceDlg::CTrackVoiceDlg(song::CVelmoDoc& doc, QWidget* parent) : CVoiceListDlg(parent), m_doc(doc) {}

bool CTrackVoiceDlg::Audition(const tagMPEVENT& event) {
  LONG device = 0;
  // Nothing is converted or sent until the port id resolves to an output index in `device`.
  if (!m_doc.Core() || !m_doc.FindOutputPortIndex(m_port, device)) return false;
  const std::unique_ptr<song::CSongEvent> converted = song::FromMPEvent(event, 0);
  if (!converted) return false;
  m_doc.MidiOutput().SendEvent(converted->Data(), device, std::uint32_t(m_channel),
                               m_doc.ReadInputSettings()->outputFilter);
  return m_doc.FlushMidiOutput();
}

std::optional<tagMPEVENT> RunTrackVoiceDlg(song::CVelmoDoc& doc, const TrackVoiceRequest& request, QWidget* parent,
                                           const std::function<int(CTrackVoiceDlg&)>& run) {
  CTrackVoiceDlg dialog(doc, parent);
  dialog.SetPort(request.port);
  dialog.SetChannel(request.channel);
  dialog.SetDatabase(request.database, request.toneGenerator);
  dialog.SetVoiceEvent(request.voice);
  int result = 0;
  if (run) {
    // The callback path bypasses RunModal, so the dialog is initialised here first.
    dialog.OnInitDialog();
    result = run(dialog);
  } else {
    result = dialog.RunModal();
  }
  if (result != QDialog::Accepted) return std::nullopt;
  dialog.Audition(dialog.VoiceEvent());
  return dialog.VoiceEvent();
}

} // namespace views
