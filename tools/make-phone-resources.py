#!/usr/bin/env python3
"""Writes the phone companion's resources into resources/phone: its short sounds as CAF
files (mono, 16-bit, 44,100 Hz: "tick", "tock", "Drag", "Drop") and its background image
"bg.png" (320 x 460, a dark blue gradient), the picker rows' badges "A1.png".."A11.png" and the
image screen's 40 flip-book frames "p24cs.png".."p63cs.png", and the touch screens' piece frames
(the M, pA, pB and pC families) and transport-bar images. All of our own making.
Run from anywhere: python3 tools/make-phone-resources.py [FOLDER]."""
import math
import os
import struct
import sys
import zlib

RATE = 44100


def caf(path, samples):
    """A Core Audio Format file of big-endian 16-bit linear PCM."""
    data = b"".join(struct.pack(">h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    desc = struct.pack(">d4sIIIII", float(RATE), b"lpcm", 0, 2, 1, 1, 16)
    body = b"caff" + struct.pack(">HH", 1, 0)
    body += b"desc" + struct.pack(">q", len(desc)) + desc
    body += b"data" + struct.pack(">q", 4 + len(data)) + struct.pack(">I", 0) + data
    with open(path, "wb") as f:
        f.write(body)


def tone(seconds, frequency, decay, sweep=1.0, noise=0.0):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    seed = 12345
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * frequency * (1.0 + (sweep - 1.0) * t / seconds) / RATE
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        value = math.sin(phase) + noise * (seed / 0x3FFFFFFF - 1.0)
        envelope = min(1.0, t / 0.002) * math.exp(-decay * t)
        fade = min(1.0, (seconds - t) / 0.004)
        out.append(0.5 * value * envelope * fade)
    return out


SOUNDS = {
    "tick": tone(0.05, 2000.0, 60.0),
    "tock": tone(0.05, 1200.0, 60.0),
    "Drag": tone(0.12, 600.0, 25.0, sweep=1.6, noise=0.15),
    "Drop": tone(0.15, 900.0, 20.0, sweep=0.5, noise=0.1),
}


def png(path, width, height, pixel, alpha=False):
    """pixel(x, y) gives (r, g, b), or (r, g, b, a) when alpha is set."""
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def background(x, y):
    t = y / 459.0
    glow = max(0.0, 1.0 - math.hypot(x - 160, y - 120) / 260.0)
    return (int(10 + 30 * glow), int(20 + 40 * (1 - t) + 40 * glow), int(60 + 80 * (1 - t) + 60 * glow))


def picker_icon(index):
    # A round badge of its own hue for each picker row's image.
    hue = index / 11.0
    r, g, b = (int(255 * (0.5 + 0.5 * math.cos(2 * math.pi * (hue + k / 3.0)))) for k in range(3))

    def pixel(x, y):
        d = math.hypot(x - 15.5, y - 15.5)
        if d > 14:
            return (255, 255, 255)
        shade = 1.0 - 0.4 * d / 14
        return (int(r * shade), int(g * shade), int(b * shade))
    return pixel


def flip_frame(index):
    # One frame of the image screen's flip book: a bright ring turning once over the 40 frames.
    angle = 2 * math.pi * index / 40.0
    cx, cy = 70 + 40 * math.cos(angle), 55 + 30 * math.sin(angle)

    def pixel(x, y):
        d = math.hypot(x - cx, y - cy)
        ring = max(0.0, 1.0 - abs(d - 18) / 6.0)
        return (int(20 + 200 * ring), int(30 + 120 * ring * (1 + math.cos(angle)) / 2), int(70 + 150 * ring))
    return pixel


# The main screen's board pieces and tiles and the toolbar's button images: flat discs and
# squares of one colour each, so every piece is told apart on the screen.
PIECES = {
    # name: (size, colour, shape)
    "Y1": (100, (220, 120, 40), "disc"), "Y2": (100, (60, 170, 220), "disc"), "Z1": (100, (120, 200, 80), "disc"),
    "pA9": (100, (200, 60, 160), "disc"), "pA19": (100, (230, 200, 60), "disc"), "pA26": (100, (90, 110, 230), "disc"),
    "X1": (100, (40, 90, 160), "square"), "X2": (100, (160, 40, 60), "square"),
    "M64": (80, (70, 150, 110), "square"), "S1": (80, (150, 150, 150), "square"),
    "pC47": (80, (180, 110, 50), "square"), "pC45": (80, (110, 60, 170), "square"),
}
BUTTONS = ["M3s", "pC2s", "pC3s", "pC7s", "pC33s", "M81s", "pB15s",
           "pC16s", "pB17s", "pA25s", "pA39s", "pA37s", "pB26s", "pC11s", "pB23s", "pB27s"]

# The touch screens' piece frames: one shape per family, its hue and a bright mark turning
# with the frame's number, so a piece's flip book is seen to move.
FAMILIES = {
    "M": (list(range(1, 10)) + list(range(21, 29)) + list(range(31, 42)) + list(range(61, 68)) + [71, 81, 101, 102],
          "disc", 0.05),
    "pA": (list(range(1, 40)), "ring", 0.55),
    "pB": (list(range(1, 28)), "square", 0.3),
    "pC": (list(range(1, 50)), "diamond", 0.8),
}


def piece_frame(kind, base_hue, n):
    size = 64
    hue = (base_hue + n / 60.0) % 1.0
    colour = tuple(int(255 * (0.55 + 0.45 * math.cos(2 * math.pi * (hue + k / 3.0)))) for k in range(3))
    angle = 2 * math.pi * n / 12.0
    mx, my = 32 + 12 * math.cos(angle), 32 + 12 * math.sin(angle)

    def pixel(x, y):
        dx, dy = x + 0.5 - 32, y + 0.5 - 32
        d = math.hypot(dx, dy)
        # Clear around the shape, so a label under a piece still reads.
        if kind == "disc":
            inside = d <= 22
        elif kind == "ring":
            inside = 11 <= d <= 22
        elif kind == "square":
            inside = abs(dx) <= 19 and abs(dy) <= 19
        else:
            inside = abs(dx) + abs(dy) <= 23
        if not inside:
            return (0, 0, 0, 0)
        if math.hypot(x + 0.5 - mx, y + 0.5 - my) <= 5:
            return (255, 255, 255, 255)
        shade = 1.0 - 0.4 * min(1.0, d / 24)
        return tuple(int(c * shade) for c in colour) + (255,)
    return size, pixel


def shape(size, colour, kind):
    def pixel(x, y):
        r = size / 2.0
        d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
        inside = d <= 0.95 if kind == "disc" else (3 <= x < size - 3 and 3 <= y < size - 3)
        if not inside:
            return (0, 0, 0)
        shade = 1.0 - 0.35 * min(1.0, d)
        return tuple(int(c * shade) for c in colour)
    return pixel


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "phone")
    os.makedirs(folder, exist_ok=True)
    for name, samples in SOUNDS.items():
        caf(os.path.join(folder, name + ".caf"), samples)
    png(os.path.join(folder, "bg.png"), 320, 460, background)
    for n in (1, 2, 3, 4, 8, 9, 10, 11):
        png(os.path.join(folder, "A%d.png" % n), 32, 32, picker_icon(n))
    for n in range(24, 64):
        png(os.path.join(folder, "p%dcs.png" % n), 140, 110, flip_frame(n - 24))
    for name, (size, colour, kind) in PIECES.items():
        png(os.path.join(folder, name + ".png"), size, size, shape(size, colour, kind))
    for i, name in enumerate(BUTTONS):
        colour = (min(255, 90 + 12 * i), 200 - 10 * i, min(255, 120 + 9 * i))
        png(os.path.join(folder, name + ".png"), 30, 30, shape(30, colour, "disc"))
    for prefix, (numbers, kind, hue) in FAMILIES.items():
        for n in numbers:
            name = "%s%d" % (prefix, n)
            if name in PIECES:
                continue  # the main screen's board piece of that name stays as it is
            size, pixel = piece_frame(kind, hue, n)
            png(os.path.join(folder, name + ".png"), size, size, pixel, alpha=True)


main()
