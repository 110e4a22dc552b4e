#!/usr/bin/env python3
"""Writes examples/phrase.mid: four bars of a piano part played unevenly, the
file the demo and the README process. Format 1, 480 ticks per quarter note:
a conductor track (name, tempo 96 then 104 bpm, 4/4, a marker) and a piano
track (name, program change, a chord pattern and a melody, sustain pedal).

    python3 tools/make-example-phrase.py
"""
import pathlib
import random

from midi_bytes import vlq

PPQN = 480


def meta(kind, data):
    return bytes([0xFF, kind]) + vlq(len(data)) + data


def tempo(bpm):
    return meta(0x51, (60_000_000 // bpm).to_bytes(3, "big"))


def track(events):
    """events: (absolute tick, bytes); written in tick order, end of track after the last."""
    body, now = b"", 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        body += vlq(tick - now) + data
        now = tick
    body += vlq(0) + meta(0x2F, b"")
    return b"MTrk" + len(body).to_bytes(4, "big") + body


def main():
    rng = random.Random(88)  # the same phrase every time
    conductor = [(0, meta(0x03, b"Phrase")), (0, tempo(96)), (0, meta(0x58, bytes([4, 2, 24, 8]))),
                 (2 * 4 * PPQN, tempo(104)), (2 * 4 * PPQN, meta(0x06, b"Second half"))]
    piano = [(0, meta(0x03, b"Piano")), (0, bytes([0xC0, 0])), (0, bytes([0xB0, 64, 127]))]
    chords = [(48, 55, 60, 64), (45, 52, 57, 60), (41, 48, 53, 57), (43, 50, 55, 59)]
    melody = [72, 71, 69, 67, 69, 71, 72, 74, 76, 74, 72, 71, 72, 67, 64, 67]
    for bar, chord in enumerate(chords):
        start = bar * 4 * PPQN
        for beat in range(4):
            at = start + beat * PPQN + rng.randint(-12, 12) * (beat > 0)
            for note in chord:  # soft, uneven accompaniment
                velocity = max(1, min(127, 38 + rng.randint(-14, 14) + (10 if beat == 0 else 0)))
                piano += [(at, bytes([0x90, note, velocity])), (at + PPQN - 40, bytes([0x80, note, 0]))]
        for step in range(4):
            note = melody[bar * 4 + step]
            at = start + step * PPQN
            velocity = max(1, min(127, 82 + rng.randint(-30, 25)))
            piano += [(at, bytes([0x90, note, velocity])), (at + PPQN - 20, bytes([0x90, note, 0]))]
    piano.append((4 * 4 * PPQN, bytes([0xB0, 64, 0])))
    header = b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + (2).to_bytes(2, "big") + PPQN.to_bytes(2, "big")
    target = pathlib.Path(__file__).resolve().parent.parent / "examples" / "phrase.mid"
    target.write_bytes(header + track(conductor) + track(piano))
    print(f"wrote {target}")


if __name__ == "__main__":
    main()
