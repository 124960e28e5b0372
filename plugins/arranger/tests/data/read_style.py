# Prints what a second MIDI file reader sees in a style file's track: the track name, the
# markers in order, and per marker the note-on count behind it, one line each.
import sys

import mido

midi = mido.MidiFile(sys.argv[1])
print("tracks", len(midi.tracks), "type", midi.type)
track = midi.tracks[0]
notes = None
for message in track:
    if message.type == "track_name":
        print("name", message.name)
    elif message.type == "marker":
        if notes is not None:
            print("notes", notes)
        print("marker", message.text)
        notes = 0
    elif message.type == "note_on" and message.velocity > 0 and notes is not None:
        notes += 1
print("notes", notes)
