/*
 * Guards MIDI setup changes against a running song; without a song nothing counts as busy and no
 * message appears.
 */
#include "engine/ui/MidiSetupContext.h"

#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"

namespace engineui {

bool SongBusy(const MidiSetupContext& context) {
  if (!context.song || !(context.song->TransportBits() & (song::kPlaying | song::kRecording))) return false;
  sys::MessageBox(kStrBusy, kBusyText, "Zolm", sys::MB_OK | sys::MB_ICONEXCLAMATION);
  return true;
}

} // namespace engineui
