#!/usr/bin/env python3
"""Writes the game's small generated sounds to assets/sounds/ (16-bit mono WAV).

  music_loop.wav  a four-second loop: a bass line under a kick drum and a soft chord, so the
                  speaker cone has low bands to follow
  horn.wav        a two-tone truck horn, 0.8 s
  tone_100hz.wav  a plain 100 Hz sine, 1 s, for checking the spectrum by ear or in tests

Standard library only; the output is deterministic.
"""
import math
import os
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def write(name, samples):
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-9, max(abs(s) for s in samples))
        gain = min(1.0, 0.9 / peak)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * gain * 32767))) for s in samples))
    print("wrote", os.path.relpath(path))


def music_loop():
    beats = 8  # 120 bpm, two bars
    beat = RATE // 2
    bass_notes = [55.0, 55.0, 82.41, 73.42, 65.41, 65.41, 98.0, 73.42]  # A1 A1 E2 D2 C2 C2 G2 D2
    chord = [220.0, 277.18, 329.63]
    out = []
    for i in range(beats * beat):
        b, t = divmod(i, beat)
        ts = t / RATE
        bass = 0.5 * math.sin(2 * math.pi * bass_notes[b] * i / RATE) * math.exp(-1.5 * ts)
        # Kick: a falling pitch from 120 to 45 Hz, gone within a fifth of a second.
        f = 45 + 75 * math.exp(-25 * ts)
        kick = 0.8 * math.sin(2 * math.pi * f * ts) * math.exp(-12 * ts)
        pad = 0.06 * sum(math.sin(2 * math.pi * c * i / RATE) for c in chord)
        out.append(bass + kick + pad)
    # Ease the seam so the loop does not click.
    fade = RATE // 200
    for k in range(fade):
        g = k / fade
        out[k] *= g
        out[-1 - k] *= g
    return out


def horn():
    n = int(0.8 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.02) * min(1.0, (0.8 - t) / 0.05)
        s = sum(math.sin(2 * math.pi * f * k * t) / k for f in (311.0, 392.0) for k in (1, 2, 3))
        out.append(0.3 * env * s)
    return out


def tone():
    return [0.5 * math.sin(2 * math.pi * 100.0 * i / RATE) for i in range(RATE)]


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("music_loop.wav", music_loop())
    write("horn.wav", horn())
    write("tone_100hz.wav", tone())
