# Prints what a second MIDI file reader sees in the recorded accompaniment: for every track
# that holds notes, its channels, its note count and its lowest and highest note; then, for
# every measure of the given length, the first note of the bass channel as a pitch class.
import sys

import mido

midi = mido.MidiFile(sys.argv[1])
bar = int(sys.argv[2]) * midi.ticks_per_beat // int(sys.argv[3])
bass_channel = int(sys.argv[4])
print("type", midi.type)
first_bass = {}
for track in midi.tracks:
    time = 0
    channels, notes = set(), []
    for message in track:
        time += message.time
        if message.type == "note_on" and message.velocity > 0:
            channels.add(message.channel)
            notes.append(message.note)
            measure = time // bar + 1
            if message.channel == bass_channel and measure not in first_bass:
                first_bass[measure] = message.note % 12
    if notes:
        print("track", ",".join(str(c) for c in sorted(channels)), len(notes), min(notes), max(notes))
for measure in sorted(first_bass):
    print("bass", measure, first_bass[measure])
