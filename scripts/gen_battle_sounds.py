#!/usr/bin/env python3
"""Writes the battle's generated sounds:

    python3 scripts/gen_battle_sounds.py

content/sounds/horn.wav is the war horn the campaign battle blows once both armies
have formed up: a low brass tone that swells, holds with a slight waver and rises a
fourth for its last call, mono 16-bit at 22,050 Hz. The output is committed; the build
never runs this script.
"""

import math
import os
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


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    write("horn.wav", horn())
