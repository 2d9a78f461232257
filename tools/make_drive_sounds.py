#!/usr/bin/env python3
"""Writes the driving sounds and the radio's song to assets/sounds/ (16-bit mono WAV, 22050 Hz).

  engine_loop.wav  a one-second diesel idle loop (the game raises its pitch and volume with
                   speed and throttle); whole firing cycles, so the loop has no seam
  tyre_skid.wav    tyres sliding on asphalt, 1.5 s, loopable
  brake.wav        an air-brake hiss with a short squeal, 1.2 s
  radio_song.wav   a 16-bar song with a heavy bass line and a kick on every beat, for the
                   speaker truck; written as a MIDI file and rendered with fluidsynth and the
                   FluidR3 General MIDI sound font (fluid-soundfont-gm, MIT licence), so the
                   tool needs `apt-get install fluidsynth fluid-soundfont-gm`

The synthesised sounds use the standard library only and are deterministic; everything here
is the project's own work, under the project's licence. `--without-song` writes only those
(scripts/check-assets.sh: the song depends on the synthesiser's version).
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def write(name, samples):
    path = os.path.join(OUT, name)
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.9 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * gain * 32767))) for s in samples))
    print("wrote", os.path.relpath(path))


def engine_loop():
    # Six cylinders at 700 rpm fire 35 times a second; 35 whole cycles make one second.
    firing = 35.0
    rng = random.Random(7)
    out = []
    noise = 0.0
    for i in range(RATE):
        t = i / RATE
        phase = (t * firing) % 1.0
        pulse = math.exp(-phase * 9.0)  # each firing is a knock that dies away
        body = sum(math.sin(2 * math.pi * firing * k * t) / k for k in (1, 2, 3, 4, 6))
        noise = 0.8 * noise + 0.2 * (rng.random() * 2 - 1)
        out.append(0.45 * body * (0.5 + 0.5 * pulse) + 0.25 * noise * pulse)
    return out


def filtered_noise(seconds, seed, smooth):
    rng = random.Random(seed)
    value, out = 0.0, []
    for _ in range(int(seconds * RATE)):
        value = smooth * value + (1 - smooth) * (rng.random() * 2 - 1)
        out.append(value)
    return out


def tyre_skid():
    n = int(1.5 * RATE)
    hiss = filtered_noise(1.5, 11, 0.35)
    out = []
    for i in range(n):
        t = i / RATE
        f = 900 + 120 * math.sin(2 * math.pi * 3.1 * t) + 60 * math.sin(2 * math.pi * 7.3 * t)
        squeal = math.sin(2 * math.pi * f * t) + 0.4 * math.sin(4 * math.pi * f * t)
        out.append(0.35 * squeal + 0.6 * hiss[i])
    fade = RATE // 100  # ease the seam
    for k in range(fade):
        out[k] *= k / fade
        out[-1 - k] *= k / fade
    return out


def brake():
    n = int(1.2 * RATE)
    hiss = filtered_noise(1.2, 23, 0.1)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.01) * math.exp(-2.5 * t)
        squeal = math.sin(2 * math.pi * 2400 * t) * math.exp(-6 * t) * 0.3
        out.append(env * (0.8 * hiss[i] + squeal))
    return out


# ------------------------------------------------------------------------- the song

def midi_file(tracks, ticks_per_beat=480):
    def var(n):
        out = [n & 0x7F]
        n >>= 7
        while n:
            out.append(0x80 | (n & 0x7F))
            n >>= 7
        return bytes(reversed(out))

    body = b""
    for events in tracks:
        events = sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80))
        data, now = b"", 0
        for tick, message in events:
            data += var(tick - now) + message
            now = tick
        data += b"\x00\xff\x2f\x00"
        body += b"MTrk" + struct.pack(">I", len(data)) + data
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), ticks_per_beat) + body


def song():
    beat = 480
    tempo = 60_000_000 // 104  # 104 bpm
    meta = [(0, b"\xff\x51\x03" + tempo.to_bytes(3, "big"))]
    bass, drums, keys = [], [], []
    # A minor: Am F C G, two bars each, played twice.
    roots = [45, 41, 48, 43] * 2  # A2 F2 C3 G2
    chords = {45: (57, 60, 64), 41: (53, 57, 60), 48: (55, 60, 64), 43: (55, 59, 62)}

    def note(track, channel, tick, length, pitch, velocity):
        track.append((tick, bytes([0x90 | channel, pitch, velocity])))
        track.append((tick + length, bytes([0x80 | channel, pitch, 0])))

    bass.append((0, bytes([0xC0, 38])))  # synth bass 1
    keys.append((0, bytes([0xC1, 89])))  # warm pad
    pattern = [(0, 0, 240), (240, 12, 120), (480, 0, 240), (840, 7, 120), (960, 0, 240),
               (1200, 10, 120), (1440, 12, 240), (1680, 7, 240)]  # a bar of eighths
    for bar in range(16):
        root = roots[bar // 2]
        start = bar * 4 * beat
        for offset, step, length in pattern:
            note(bass, 0, start + offset, length - 20, root - 12 + step, 118)
        for b in range(4):
            note(drums, 9, start + b * beat, 120, 36, 127)  # kick on every beat
            if b % 2:
                note(drums, 9, start + b * beat, 120, 38, 96)  # snare on two and four
            for half in (0, beat // 2):
                note(drums, 9, start + b * beat + half, 60, 42, 70)  # closed hi-hat
        if bar % 2 == 0:
            for p in chords[root]:
                note(keys, 1, start, 8 * beat - 40, p, 64)
    return midi_file([meta + bass, drums, keys])


def radio_song():
    if not shutil.which("fluidsynth") or not os.path.exists(SOUND_FONT):
        sys.exit("radio_song.wav needs: apt-get install fluidsynth fluid-soundfont-gm")
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav = os.path.join(tmp, "song.mid"), os.path.join(tmp, "song.wav")
        with open(mid, "wb") as f:
            f.write(song())
        subprocess.run(["fluidsynth", "-ni", "-g", "0.8", "-r", str(RATE), "-F", wav,
                        SOUND_FONT, mid], check=True, stdout=subprocess.DEVNULL)
        with wave.open(wav, "rb") as w:
            channels, width = w.getnchannels(), w.getsampwidth()
            frames = w.readframes(w.getnframes())
    assert width == 2
    values = struct.unpack("<%dh" % (len(frames) // 2), frames)
    mono = [sum(values[i:i + channels]) / (channels * 32768.0)
            for i in range(0, len(values), channels)]
    # Exactly sixteen bars, so the song loops on the beat (the synth's tail is cut).
    length = int(round(16 * 4 * 60 / 104 * RATE))
    mono = (mono + [0.0] * length)[:length]
    fade = RATE // 200
    for k in range(fade):
        mono[-1 - k] *= k / fade
    return mono


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("engine_loop.wav", engine_loop())
    write("tyre_skid.wav", tyre_skid())
    write("brake.wav", brake())
    if "--without-song" not in sys.argv[1:]:
        write("radio_song.wav", radio_song())
