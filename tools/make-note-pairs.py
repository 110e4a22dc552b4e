#!/usr/bin/env python3
"""Writes a Standard MIDI File of PAIRS note pairs (note-on, note-off) for the
MIDI-file benchmark and the test that compares the Linux and the Windows host.
Format 1, 480 ticks per quarter note: a conductor track (tempo 120 bpm, then a
tempo change every 64 bars) and a part of four-note chords on a sixteenth-note
grid, velocities spread over 1..127 (the same file on every run).

    python3 tools/make-note-pairs.py PAIRS OUT.mid
"""
import random
import sys

from midi_bytes import vlq

PPQN = 480
STEP = PPQN // 4  # a sixteenth note


def track(events):
    """events: (absolute tick, bytes), already in order; end of track after the last."""
    body, now = bytearray(), 0
    for tick, data in events:
        body += vlq(tick - now) + data
        now = tick
    body += b"\x00\xff\x2f\x00"
    return b"MTrk" + len(body).to_bytes(4, "big") + bytes(body)


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        sys.exit("usage: make-note-pairs.py PAIRS OUT.mid")
    pairs, out = int(sys.argv[1]), sys.argv[2]
    draw = random.Random(1)
    chords = (pairs + 3) // 4
    conductor = []
    for bar in range(0, chords // 16 + 1, 64):
        bpm = 120 if bar % 128 == 0 else 96
        conductor.append((bar * 16 * STEP, b"\xff\x51\x03" + (60_000_000 // bpm).to_bytes(3, "big")))
    part, left = [], pairs
    for chord in range(chords):
        start = chord * STEP
        keys = [36 + (chord * 5 + k * 7) % 60 for k in range(min(4, left))]
        for key in keys:
            part.append((start, bytes([0x90, key, draw.randint(1, 127)])))
        for key in keys:
            part.append((start + STEP - 10, bytes([0x80, key, 64])))
        left -= len(keys)
    header = b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + (2).to_bytes(2, "big") + PPQN.to_bytes(2, "big")
    with open(out, "wb") as f:
        f.write(header + track(conductor) + track(part))


if __name__ == "__main__":
    main()
