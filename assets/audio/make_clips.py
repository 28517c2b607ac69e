#!/usr/bin/env python3
"""Writes the game's sound clips (small mono 16-bit WAV files) next to this
script. Standard library only; run it again to rebuild them exactly."""
import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SFX_RATE = 22050
MUSIC_RATE = 16000


def write(name, samples, rate):
    with wave.open(os.path.join(HERE, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def envelope(i, n, attack=0.01, release=0.3):
    t = i / n
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (1.0 - t) / release) if release > 0 else 1.0
    return a * r


def tone(freq, seconds, rate=SFX_RATE, volume=0.5, shape="sine", attack=0.01, release=0.3):
    n = int(seconds * rate)
    out = []
    for i in range(n):
        phase = (freq * i / rate) % 1.0
        if shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif shape == "triangle":
            v = 4 * abs(phase - 0.5) - 1
        else:
            v = math.sin(2 * math.pi * phase)
        out.append(v * volume * envelope(i, n, attack, release))
    return out


def sweep(f0, f1, seconds, rate=SFX_RATE, volume=0.5, shape="sine"):
    n = int(seconds * rate)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase = (phase + f / rate) % 1.0
        v = math.sin(2 * math.pi * phase) if shape == "sine" else (1.0 if phase < 0.5 else -1.0)
        out.append(v * volume * envelope(i, n, 0.01, 0.4))
    return out


def notes(sequence, seconds_each, **kw):
    out = []
    for f in sequence:
        out += tone(f, seconds_each, **kw)
    return out


def mix(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0) + (b[i] if i < len(b) else 0) for i in range(n)]


C5, E5, G5, C6 = 523.25, 659.25, 783.99, 1046.5


def main():
    write("sfx_win", notes([C5, E5, G5, C6], 0.12, volume=0.35, shape="square", release=0.5)
          + tone(C6, 0.35, volume=0.35, shape="square", release=0.8), SFX_RATE)
    write("sfx_lose", sweep(440, 110, 0.7, volume=0.45, shape="square"), SFX_RATE)
    write("sfx_addCoins", notes([1318.5, 1975.5], 0.07, volume=0.35, release=0.6), SFX_RATE)
    rng = random.Random(7)
    write("sfx_coinMoveRandom",
          sum((tone(rng.choice([1174.7, 1318.5, 1568.0, 1760.0]), 0.04, volume=0.25, release=0.7) for _ in range(8)), []),
          SFX_RATE)
    write("sfx_FillProgress", sweep(300, 900, 0.6, volume=0.3), SFX_RATE)
    write("Helixjump", sweep(250, 700, 0.18, volume=0.4, shape="square"), SFX_RATE)

    # Eight seconds of a looping tune: a four-bar bass and melody at 120 bpm,
    # ending where it began so the loop has no seam.
    beat = 0.25
    bass = [130.81, 130.81, 196.0, 196.0, 174.61, 174.61, 196.0, 196.0] * 4
    melody = [523.25, 659.25, 783.99, 659.25, 698.46, 880.0, 783.99, 659.25,
              587.33, 698.46, 880.0, 698.46, 783.99, 659.25, 587.33, 523.25] * 2
    low = notes(bass, beat, rate=MUSIC_RATE, volume=0.22, shape="triangle", attack=0.02, release=0.3)
    high = notes(melody, beat, rate=MUSIC_RATE, volume=0.12, shape="square", attack=0.02, release=0.5)
    write("bg_music", mix(low, high), MUSIC_RATE)


if __name__ == "__main__":
    main()
