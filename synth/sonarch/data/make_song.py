"""Writes the test song for the instrument host test with mido: GM System On, then piano,
strings and bass each holding one note in turn, and a few drum hits at the start."""
import sys

import mido

song = mido.MidiFile(type=0, ticks_per_beat=480)
track = mido.MidiTrack()
song.tracks.append(track)
track.append(mido.MetaMessage('set_tempo', tempo=500000, time=0))  # one beat = 0.5 s
track.append(mido.Message('sysex', data=[0x7E, 0x7F, 0x09, 0x01], time=0))
track.append(mido.Message('program_change', channel=0, program=0, time=0))
track.append(mido.Message('program_change', channel=1, program=48, time=0))
track.append(mido.Message('program_change', channel=2, program=33, time=0))
# Drum hits: kick, snare, closed hi-hat, in the first 0.4 s.
for key in (36, 38, 42):
    track.append(mido.Message('note_on', channel=9, note=key, velocity=100, time=0))
    track.append(mido.Message('note_off', channel=9, note=key, velocity=0, time=96))
# Held notes, one second each from 0.5 s: A4 piano, A3 strings, A2 bass.
track.append(mido.Message('note_on', channel=0, note=69, velocity=100, time=192))
track.append(mido.Message('note_off', channel=0, note=69, velocity=0, time=960))
track.append(mido.Message('note_on', channel=1, note=57, velocity=100, time=0))
track.append(mido.Message('note_off', channel=1, note=57, velocity=0, time=960))
track.append(mido.Message('note_on', channel=2, note=45, velocity=100, time=0))
track.append(mido.Message('note_off', channel=2, note=45, velocity=0, time=960))
track.append(mido.MetaMessage('end_of_track', time=480))
song.save(sys.argv[1])
