#!/usr/bin/env python3
"""Writes the pictures the front windows draw behind their traces into resources/Images:
"Xeloa1", "Xeloc", "Xelod", "Xeloe" (one per kind of drawing, shown at window alpha 0.5..0.7)
and "pentagram" (shown below 0.5), each 570 x 237 with a transparent surround.
Run from anywhere: python3 tools/make-front-images.py [FOLDER]."""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 570, 237


def png(path, pixel):
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)
        for x in range(WIDTH):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x + 0.5, y + 0.5)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))


def disc(colour_in, colour_out, rings):
    """A soft disc in the middle: colour_in at the centre fading to colour_out at the rim,
    with `rings` faint rings; transparent outside."""
    cx, cy, r = WIDTH / 2, HEIGHT / 2, HEIGHT / 2 - 4

    def pixel(x, y):
        d = math.hypot(x - cx, y - cy) / r
        if d >= 1:
            return (0, 0, 0, 0)
        t = d ** 1.5
        c = [a + (b - a) * t for a, b in zip(colour_in, colour_out)]
        ring = 0.5 + 0.5 * math.cos(d * rings * 2 * math.pi)
        alpha = 255 * (1 - d ** 6) * (0.75 + 0.25 * ring)
        return (c[0], c[1], c[2], alpha)

    return pixel


def bars(colour, mirrored):
    """Soft vertical bars across the width, from the bottom (or from the middle, mirrored)."""

    def pixel(x, y):
        slot = int(x // 19)
        height = 0.25 + 0.7 * abs(math.sin(slot * 0.9 + 0.4))
        edge = (x % 19) / 19
        if edge > 0.8:
            return (0, 0, 0, 0)
        h = HEIGHT - y
        if mirrored:
            reach = abs(h - HEIGHT / 2) / (HEIGHT / 2)
        else:
            reach = h / HEIGHT
        if reach > height:
            return (0, 0, 0, 0)
        fade = 1 - reach / height
        return (colour[0], colour[1], colour[2], 90 + 130 * fade)

    return pixel


def pentagram():
    cx, cy, r = WIDTH / 2, HEIGHT / 2, HEIGHT / 2 - 6
    points = [(cx + r * math.sin(2 * math.pi * k * 2 / 5), cy - r * math.cos(2 * math.pi * k * 2 / 5))
              for k in range(5)]
    segments = [(points[k], points[(k + 1) % 5]) for k in range(5)]

    def distance(p, a, b):
        ax, ay = a
        bx, by = b
        px, py = p
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy)

    def pixel(x, y):
        d = min(distance((x, y), a, b) for a, b in segments)
        circle = abs(math.hypot(x - cx, y - cy) - r)
        d = min(d, circle)
        if d > 3:
            return (0, 0, 0, 0)
        return (235, 215, 140, 255 * (1 - d / 3))

    return pixel


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Images")
    folder = sys.argv[1] if len(sys.argv) > 1 else root
    os.makedirs(folder, exist_ok=True)
    pictures = {
        "Xeloa1": disc((120, 200, 255), (20, 40, 140), 3),
        "Xeloc": disc((170, 255, 170), (20, 110, 60), 5),
        "Xelod": bars((255, 170, 60), False),
        "Xeloe": bars((200, 120, 255), True),
        "pentagram": pentagram(),
    }
    for name, pixel in pictures.items():
        png(os.path.join(folder, name + ".png"), pixel)


if __name__ == "__main__":
    main()
