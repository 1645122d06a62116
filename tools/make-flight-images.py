#!/usr/bin/env python3
"""Writes the flight scene's resource images into resources/flight-scene: five terrains
(DATA-3000.raw .. DATA-3004.raw, 256 x 256) and five cloud layers (DATA-2000.raw ..
DATA-2004.raw, 128 x 128), raw 8-bit grey, rows one after another, no header. Each is
fractal value noise from a seed of its own, so the same files come out on every run.
Run from anywhere: python3 tools/make-flight-images.py [FOLDER]."""
import math
import os
import sys


def lattice(seed, size):
    """A size x size grid of values in [0, 1) from a linear congruential generator."""
    state = seed * 2654435761 % 2**32 or 1
    values = []
    for _ in range(size * size):
        state = (1103515245 * state + 12345) % 2**31
        values.append(state / 2**31)
    return values


def noise(side, seed, octaves, base, tile):
    """Fractal noise on a side x side image: octave k samples a (base * 2^k)-cell lattice
    with smooth interpolation, wrapping at the edges when tile is set."""
    out = [0.0] * (side * side)
    amplitude, total = 1.0, 0.0
    for k in range(octaves):
        cells = base << k
        size = cells + 1
        grid = lattice(seed * 31 + k, size)
        if tile:
            for i in range(size):
                grid[i * size + cells] = grid[i * size]
                grid[cells * size + i] = grid[i]
        for y in range(side):
            fy = y * cells / side
            iy = int(fy)
            ty = fy - iy
            ty = ty * ty * (3 - 2 * ty)
            for x in range(side):
                fx = x * cells / side
                ix = int(fx)
                tx = fx - ix
                tx = tx * tx * (3 - 2 * tx)
                a = grid[iy * size + ix]
                b = grid[iy * size + ix + 1]
                c = grid[(iy + 1) * size + ix]
                d = grid[(iy + 1) * size + ix + 1]
                top = a + (b - a) * tx
                bottom = c + (d - c) * tx
                out[y * side + x] += amplitude * (top + (bottom - top) * ty)
        total += amplitude
        amplitude *= 0.5
    return [v / total for v in out]


def terrain(variant):
    side = 256
    v = noise(side, 1000 + variant, 6, 3, False)
    lo, hi = min(v), max(v)
    pixels = []
    for y in range(side):
        for x in range(side):
            h = (v[y * side + x] - lo) / (hi - lo)
            # Rounded hills over flatter valleys, and a gentle rise towards the edges.
            h = h ** 1.6
            edge = max(abs(x - side / 2), abs(y - side / 2)) / (side / 2)
            h = min(1.0, h * 0.85 + 0.15 * edge ** 3)
            pixels.append(int(round(h * 255)))
    return bytes(pixels)


def clouds(variant):
    side = 128
    v = noise(side, 2000 + variant, 5, 2, True)
    lo, hi = min(v), max(v)
    pixels = []
    for value in v:
        c = (value - lo) / (hi - lo)
        # Patches of cloud with soft edges over clear sky.
        c = max(0.0, min(1.0, (c - 0.45) / 0.35))
        pixels.append(int(round(255 * c * c * (3 - 2 * c))))
    return bytes(pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "flight-scene")
    os.makedirs(folder, exist_ok=True)
    for variant in range(5):
        for name, data in ((f"DATA-{3000 + variant}.raw", terrain(variant)),
                           (f"DATA-{2000 + variant}.raw", clouds(variant))):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
