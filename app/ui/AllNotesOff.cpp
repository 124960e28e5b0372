#include "app/ui/AllNotesOff.h"

#include "app/ui/CommandDispatcher.h"
#include "song/CVelmoDoc.h"

namespace app {

namespace {

constexpr std::uint16_t kSendAllNoteOffCommand = 33459;
constexpr BYTE kControlChange = 0xB0;
constexpr BYTE kAllNotesOff = 123;
constexpr BYTE kChannels = 16;

} // namespace

void SendAllNoteOff(song::CVelmoDoc& doc) {
  // Without a core the messages would wait in the queue and go out with the next flush.
  const song::CMidiPortMap* ports = doc.MidiOutputPorts();
  if (!ports || !doc.Core()) return;
  for (const auto& [id, port] : ports->Ports()) {
    LONG index = 0;
    // Only ports present and open on a device have a core index.
    if (!doc.FindOutputPortIndex(id, index)) continue;
    for (BYTE channel = 0; channel < kChannels; ++channel)
      doc.MidiOutput().QueueShort(index, static_cast<BYTE>(kControlChange | channel), kAllNotesOff, 0);
  }
  doc.FlushMidiOutput();
}

void InstallAllNotesOffCommand(CommandDispatcher& commands, std::function<song::CVelmoDoc*()> song) {
  commands.On(kSendAllNoteOffCommand, [song = std::move(song)](std::uint16_t) {
    if (song::CVelmoDoc* doc = song()) SendAllNoteOff(*doc);
  });
}

} // namespace app
