#pragma once
// What an outside reader hears in a Standard MIDI File: the notes as /usr/bin/python3 with mido
// reads them.

#include "platform/com/tests/TestProcess.h"

#include <fstream>
#include <string>

namespace app::testing {

/// The notes of the Standard MIDI File at `path` as mido reads them, one "quarter channel key"
/// line each in time order; empty when mido cannot read it. The script is written to `folder`.
inline std::string MidoNotes(const std::string& folder, const std::string& path) {
  const std::string script = folder + "/notes.py";
  std::ofstream(script) << "import mido, sys\n"
                           "f = mido.MidiFile(sys.argv[1])\n"
                           "notes = []\n"
                           "for track in f.tracks:\n"
                           "    now = 0\n"
                           "    for m in track:\n"
                           "        now += m.time\n"
                           "        if m.type == 'note_on' and m.velocity > 0:\n"
                           "            notes.append((now / f.ticks_per_beat, m.channel, m.note))\n"
                           "for q, c, k in sorted(notes):\n"
                           "    print('%.3f %d %d' % (q, c, k))\n";
  const comtest::CommandResult result = comtest::RunCommand("/usr/bin/python3 '" + script + "' '" + path + "' 2>&1");
  return result.exitCode == 0 ? result.output : std::string();
}

} // namespace app::testing
