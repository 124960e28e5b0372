#!/usr/bin/python3
"""Writes the lesson's end-to-end song, a format 0 Standard MIDI file, to argv[1].

At 60 beats per minute and 480 ticks a beat: the guide-track mark (right hand on channel 4,
left hand on channel 3, counted from 1) and a lyric cue naming channel 1 at the start, a
program on each part's channel, then the right hand's eight notes one a beat from beat 1
(channel index 3), the left hand's four on every other beat (index 2) and the melody's four
in between (index 0). The song ends on beat 10.
"""
import sys

import mido

BEAT = 480
RIGHT_HAND = [60, 62, 64, 65, 67, 69, 71, 72]

timed = [
    (0, mido.MetaMessage('sequencer_specific', data=[0x43, 0x7B, 0x0C, 4, 3])),
    (0, mido.MetaMessage('cue_marker', text='$Lyrc:1')),
    (0, mido.MetaMessage('set_tempo', tempo=1000000)),
]
for channel, program in ((0, 0), (2, 1), (3, 2)):
    timed.append((0, mido.Message('program_change', channel=channel, program=program)))


def note(channel, key, start, length):
    timed.append((start, mido.Message('note_on', channel=channel, note=key, velocity=100)))
    timed.append((start + length, mido.Message('note_off', channel=channel, note=key, velocity=0)))


for index, key in enumerate(RIGHT_HAND):
    note(3, key, (index + 1) * BEAT, BEAT // 2)
for index in range(4):
    note(2, 48 + index, (2 * index + 1) * BEAT, BEAT)
    note(0, 76 + index, (2 * index + 2) * BEAT, BEAT // 2)

track = mido.MidiTrack()
now = 0
for at, message in sorted(timed, key=lambda pair: (pair[0], pair[1].type != 'note_off')):
    track.append(message.copy(time=at - now))
    now = at
track.append(mido.MetaMessage('end_of_track', time=10 * BEAT - now))
song = mido.MidiFile(type=0, ticks_per_beat=BEAT)
song.tracks.append(track)
song.save(sys.argv[1])
