#!/usr/bin/env python3
"""Writes the program's named sounds into resources/Sounds: short tones of our own, each
an AIFF file (mono, 16-bit, 44,100 Hz) named after the sound ("Tink.aiff" .. "Funk.aiff").
Each has a pitch of its own, so a listener (or a test) tells them apart.
Run from anywhere: python3 tools/make-sounds.py [FOLDER]."""
import math
import os
import struct
import sys

RATE = 44100


def extended(value):
    """An 80-bit IEEE extended number, as AIFF stores its sampling rate."""
    exponent = int(math.floor(math.log2(value)))
    mantissa = int(value * (1 << (63 - exponent)))
    return struct.pack(">HQ", 16383 + exponent, mantissa)


def aiff(path, samples):
    data = b"".join(struct.pack(">h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    comm = struct.pack(">hIh", 1, len(samples), 16) + extended(RATE)
    ssnd = struct.pack(">II", 0, 0) + data
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    with open(path, "wb") as f:
        f.write(b"FORM" + struct.pack(">I", len(body)) + body)


def tone(seconds, partials, attack=0.004, decay=8.0, sweep=None):
    """Partials are (frequency, gain); sweep multiplies every frequency from 1 up to it."""
    n = int(seconds * RATE)
    phases = [0.0] * len(partials)
    out = []
    for i in range(n):
        t = i / RATE
        ramp = 1.0 if sweep is None else 1.0 + (sweep - 1.0) * t / seconds
        value = 0.0
        for k, (frequency, gain) in enumerate(partials):
            phases[k] += 2 * math.pi * frequency * ramp / RATE
            value += gain * math.sin(phases[k])
        envelope = min(1.0, t / attack) * math.exp(-decay * t)
        fade = min(1.0, (seconds - t) / 0.005)  # no click at the end
        out.append(0.5 * value * envelope * fade)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


SOUNDS = {
    "Tink": tone(0.12, [(3136.0, 1.0)], decay=30.0),
    "Morse": tone(0.06, [(1000.0, 1.0)], decay=2.0) + silence(0.04) + tone(0.06, [(1000.0, 1.0)], decay=2.0),
    "Sosumi": tone(0.30, [(523.25, 0.6), (659.25, 0.4)], decay=7.0),
    "Hero": tone(0.40, [(523.25, 0.8), (1046.5, 0.2)], decay=3.0, sweep=2.0),
    "Blow": tone(0.35, [(330.0, 0.7), (660.0, 0.2), (990.0, 0.1)], attack=0.08, decay=5.0),
    "Funk": tone(0.30, [(196.0, 0.6), (392.0, 0.3), (588.0, 0.1)], decay=9.0),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for name, samples in SOUNDS.items():
        aiff(os.path.join(folder, name + ".aiff"), samples)


if __name__ == "__main__":
    main()
