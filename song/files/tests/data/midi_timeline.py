"""Prints what an independent reader plays from a MIDI file, in seconds (to the millisecond):
notes with their start and end, sequencer-specific meta events and system-exclusive
messages (but the writing program's own, 43 00), sorted, so that a file and its exports can be compared line by line. A note that
never ends prints "open" for its end."""
import sys

import mido

now = 0.0
held = {}
lines = []
for msg in mido.MidiFile(sys.argv[1]):
    now += msg.time
    if msg.type == 'note_on' and msg.velocity > 0:
        held.setdefault((msg.channel, msg.note), []).append(now)
    elif msg.type in ('note_off', 'note_on'):
        starts = held.get((msg.channel, msg.note))
        if starts:
            lines.append(f"note {starts.pop(0):.3f} {now:.3f} ch{msg.channel} {msg.note}")
        else:
            lines.append(f"note-off without a note {now:.3f} ch{msg.channel} {msg.note}")
    elif msg.type == 'sequencer_specific':
        if list(msg.data[:2]) == [0x43, 0x00]:
            continue  # the writing program's own (port selects), not part of the song
        lines.append(f"sequencer-specific {now:.3f} {list(msg.data)}")
    elif msg.type == 'sysex':
        lines.append(f"sysex {now:.3f} {list(msg.data)}")
for (channel, note), starts in held.items():
    for start in starts:
        lines.append(f"note {start:.3f} open ch{channel} {note}")
for line in sorted(lines):
    print(line)
