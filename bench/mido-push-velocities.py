#!/usr/bin/env python3
"""The comparison for bench/midi-file-scaling.sh: what `kandrel-host process`
does with Kandrel at Band1 +50 %, written with mido: read IN, push every
note-on's velocity half way to 127 (halves to even), save OUT.

    python3 bench/mido-push-velocities.py IN.mid OUT.mid
"""
import sys

import mido

song = mido.MidiFile(sys.argv[1])
for track in song.tracks:
    for message in track:
        if message.type == "note_on" and message.velocity > 0:
            message.velocity += round((127 - message.velocity) / 2)
song.save(sys.argv[2])
