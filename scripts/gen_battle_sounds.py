#!/usr/bin/env python3
"""Writes the battle's generated sounds:

    python3 scripts/gen_battle_sounds.py

content/sounds/horn.wav is the war horn the campaign battle blows once both armies
have formed up: a low brass tone that swells, holds with a slight waver and rises a
fourth for its last call, mono 16-bit at 22,050 Hz. content/sounds/gate_hit.wav is a blow
on the castle gate's timber (a dull knock), gate_crash.wav a leaf splintering (a crack and
its crackling tail), each with the sound asset content fields name. The output is committed; the build never runs this script.
"""

import math
import os
import random
import struct
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "sounds")
RATE = 22050

# Relative strengths of the harmonics of a brass tone.
HARMONICS = [1.0, 0.62, 0.45, 0.3, 0.18, 0.1, 0.06]


def note(freq, seconds, attack=0.18, release=0.35):
    """One swelling note, its samples in -1..1."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        waver = 1 + 0.004 * math.sin(2 * math.pi * 5.2 * t)
        phase += 2 * math.pi * freq * waver / RATE
        # The harmonics open up as the note swells, as a horn's do.
        swell = min(1.0, t / attack)
        s = sum(a * (swell ** k) * math.sin((k + 1) * phase) for k, a in enumerate(HARMONICS))
        env = swell * min(1.0, (seconds - t) / release)
        out.append(s * env)
    return out


def horn():
    samples = note(146.8, 1.1) + [0.0] * int(0.08 * RATE) + note(196.0, 0.9)
    peak = max(abs(s) for s in samples) or 1.0
    return [s / peak * 0.8 for s in samples]


def noise(seconds, seed, smooth):
    """Noise low-passed by `smooth` (0..1, higher is duller), in -1..1."""
    r = random.Random(seed)
    out, last = [], 0.0
    for _ in range(int(seconds * RATE)):
        last = smooth * last + (1 - smooth) * r.uniform(-1, 1)
        out.append(last)
    return out


def normalised(samples, level):
    peak = max(abs(s) for s in samples) or 1.0
    return [s / peak * level for s in samples]


def gate_hit():
    # A dull knock: a low body that dies away fast under a short woody noise.
    n = int(0.4 * RATE)
    thud = [math.sin(2 * math.pi * 85 * i / RATE) * math.exp(-i / RATE / 0.09) for i in range(n)]
    wood = noise(0.4, 3, 0.85)
    return normalised([t + 0.6 * w * math.exp(-i / RATE / 0.03) for i, (t, w) in enumerate(zip(thud, wood))], 0.8)


def gate_crash():
    # A crack, then splinters: bursts of bright noise that thin out over a second.
    r = random.Random(7)
    crack = noise(1.3, 11, 0.4)
    out = []
    burst = 1.0
    for i, c in enumerate(crack):
        t = i / RATE
        if r.random() < 0.002:
            burst = 1.0
        burst *= 0.9993
        out.append(c * (math.exp(-t / 0.06) + 0.5 * burst * math.exp(-t / 0.5)))
    return normalised(out, 0.8)


def write(name, samples, asset=False):
    """The wave file; with `asset` also its sound asset, which content fields name."""
    os.makedirs(OUT, exist_ok=True)
    if asset:
        with open(os.path.join(OUT, name[:-4] + ".asset"), "w", encoding="utf-8") as f:
            f.write('{"kind": "Sound", "length": %.3f}\n' % (len(samples) / RATE))
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    write("horn.wav", horn())
    write("gate_hit.wav", gate_hit(), asset=True)
    write("gate_crash.wav", gate_crash(), asset=True)
