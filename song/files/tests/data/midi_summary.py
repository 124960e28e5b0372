"""Prints what an independent reader sees in a MIDI file, with times at 960 ticks per quarter:
notes (with their ends), controller-type messages, meta events and track names, sorted, so
that files of different formats and divisions can be compared line by line."""
import sys

import mido

midi = mido.MidiFile(sys.argv[1])
lines = []
names = []
for track in midi.tracks:
    tick = 0
    held = {}
    for msg in track:
        tick += msg.time
        at = tick * 960 // midi.ticks_per_beat
        if msg.type == 'note_on' and msg.velocity > 0:
            held.setdefault((msg.channel, msg.note), []).append((at, msg.velocity))
        elif msg.type in ('note_off', 'note_on'):
            start, velocity = held[(msg.channel, msg.note)].pop(0)
            lines.append(f"note {start} {at} ch{msg.channel} {msg.note} v{velocity}")
        elif msg.type == 'track_name':
            names.append(msg.name)
        elif msg.type in ('end_of_track', 'sequencer_specific'):
            continue
        elif msg.is_meta:
            lines.append(f"meta {at} {msg!r}".replace(f"time={msg.time}", ""))
        else:
            lines.append(f"msg {at} {msg.copy(time=0)}")
for line in sorted(lines):
    print(line)
print("names", sorted(names))
