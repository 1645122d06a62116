#!/usr/bin/env python3
"""Writes the phone companion's resources into resources/phone: its short sounds as CAF
files (mono, 16-bit, 44,100 Hz: "tick", "tock", "Drag", "Drop") and its background image
"bg.png" (320 x 460, a dark blue gradient), the picker rows' badges "A1.png".."A11.png" and the
image screen's 40 flip-book frames "p24cs.png".."p63cs.png", the touch screens' piece frames
(the M, pA, pB and pC families) and transport-bar images, the demonstration screens' segment
and button pictures and their two photos "scene1.jpg" and "scene2.jpg" (a small baseline JPEG
writer below, so nothing beyond Python is needed), the settings slider's track and thumb
pictures, the record-and-play panel's level bar "soundbar_mono.png" and the metronome's body,
arm and weight. All of our own making.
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


def soundbar(x, y):
    # Green at the quiet end, yellow, then red at full scale.
    t = x / 237.0
    r = int(255 * min(1.0, 2 * t))
    g = int(255 * min(1.0, 2 * (1 - t)) * 0.85 + 30)
    shade = 1.0 - 0.3 * abs(y - 17) / 17.0
    return (int(r * shade), int(min(255, g) * shade), int(40 * shade))


def metronome_body(x, y):
    # A wooden case narrowing to the top, its foot at the bottom of the 320 x 460 picture.
    top, bottom = 30, 455
    if y < top or y > bottom:
        return (0, 0, 0, 0)
    t = (y - top) / float(bottom - top)
    half = 40 + 95 * t
    d = abs(x + 0.5 - 150)
    if d > half:
        return (0, 0, 0, 0)
    grain = 0.85 + 0.15 * math.sin(x * 0.35 + math.sin(y * 0.05) * 3)
    edge = 0.7 if half - d < 4 else 1.0
    if d < half - 18 and 60 < y < 440:
        return (int(70 * grain), int(45 * grain), int(30 * grain), 255)  # the darker face behind the arm
    return (int(150 * grain * edge), int(95 * grain * edge), int(55 * grain * edge), 255)


def metronome_arm(x, y):
    # A brass rod up the middle of a 320 x 460 picture, turning about its foot.
    d = abs(x + 0.5 - 160)
    if 40 <= y <= 448 and d <= 2.5:
        return (230, 190, 90, 255)
    if math.hypot(x + 0.5 - 160, y + 0.5 - 448) <= 7:
        return (200, 160, 70, 255)
    return (0, 0, 0, 0)


def metronome_weight(x, y):
    # A silver slider, narrower at the top.
    half = 12 + 10 * (y / 29.0)
    if abs(x + 0.5 - 22) > half:
        return (0, 0, 0, 0)
    shade = 0.75 + 0.25 * math.cos((x - 22) / 22.0)
    return (int(210 * shade), int(215 * shade), int(225 * shade), 255)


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


def png_rgba(path, width, height, pixel):
    """A PNG with an alpha channel: pixel(x, y) gives (r, g, b, a)."""
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


# ---- A baseline JPEG writer (4:4:4, the usual luminance and chrominance tables) ----

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,
          7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
          39, 46, 53, 60, 61, 54, 47, 55, 62, 63]
QUANT_Y = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
           14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
           49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
QUANT_C = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
           47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32
DC_Y = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_C = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_Y = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], bytes.fromhex(
    "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435"
    "363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798"
    "999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4"
    "f5f6f7f8f9fa"))
AC_C = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    "000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a"
    "35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a9293949596"
    "9798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4"
    "f5f6f7f8f9fa"))
COS = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1.0) for x in range(8)]
       for u in range(8)]


def huffman_codes(table):
    bits, values = table
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def jpeg(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b); the picture is padded to whole 8 x 8 blocks at its edges."""
    bw, bh = (width + 7) // 8, (height + 7) // 8
    planes = [[], [], []]
    for y in range(bh * 8):
        rows = [[], [], []]
        for x in range(bw * 8):
            r, g, b = pixel(min(x, width - 1), min(y, height - 1))
            rows[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            rows[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            rows[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
        for c in range(3):
            planes[c].append(rows[c])
    out = bytearray()
    acc, count = 0, 0

    def put(code, length):
        nonlocal acc, count
        acc = (acc << length) | code
        count += length
        while count >= 8:
            byte = (acc >> (count - 8)) & 0xFF
            out.append(byte)
            if byte == 0xFF:
                out.append(0)
            count -= 8
        acc &= (1 << count) - 1

    def magnitude(v):
        n = abs(v).bit_length()
        return n, (v if v >= 0 else v + (1 << n) - 1)

    tables = [(QUANT_Y, huffman_codes(DC_Y), huffman_codes(AC_Y)), (QUANT_C, huffman_codes(DC_C), huffman_codes(AC_C))]
    previous = [0, 0, 0]
    for by in range(bh):
        for bx in range(bw):
            for c in range(3):
                quant, dc, ac = tables[0 if c == 0 else 1]
                block = [planes[c][by * 8 + y][bx * 8:bx * 8 + 8] for y in range(8)]
                rows = [[sum(block[y][x] * COS[u][x] for x in range(8)) for u in range(8)] for y in range(8)]
                coef = [0] * 64
                for v in range(8):
                    for u in range(8):
                        value = 0.25 * sum(rows[y][u] * COS[v][y] for y in range(8))
                        coef[v * 8 + u] = int(round(value / quant[v * 8 + u]))
                diff = coef[0] - previous[c]
                previous[c] = coef[0]
                n, bits = magnitude(diff)
                put(*dc[n])
                if n:
                    put(bits, n)
                run = 0
                for k in range(1, 64):
                    v = coef[ZIGZAG[k]]
                    if v == 0:
                        run += 1
                        continue
                    while run > 15:
                        put(*ac[0xF0])
                        run -= 16
                    n, bits = magnitude(v)
                    put(*ac[(run << 4) | n])
                    put(bits, n)
                    run = 0
                if run:
                    put(*ac[0x00])
    if count:
        put((1 << (8 - count)) - 1, 8 - count)

    def segment(marker, data):
        return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data

    head = b"\xff\xd8" + segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    head += segment(0xDB, b"\x00" + bytes(QUANT_Y[i] for i in ZIGZAG) + b"\x01" + bytes(QUANT_C[i] for i in ZIGZAG))
    head += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + b"\x01\x11\x00\x02\x11\x01\x03\x11\x01")
    for klass_id, (bits, values) in ((0x00, DC_Y), (0x10, AC_Y), (0x01, DC_C), (0x11, AC_C)):
        head += segment(0xC4, bytes([klass_id]) + bytes(bits) + bytes(values))
    head += segment(0xDA, b"\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00")
    with open(path, "wb") as f:
        f.write(head + bytes(out) + b"\xff\xd9")


def scene(day):
    # The transition screen's two photos: hills under a day sky with the sun, and the sea at
    # night under the moon.
    def pixel(x, y):
        hill = 130 + 18 * math.sin(x / 23.0) + 10 * math.sin(x / 9.0 + 1.0)
        if day:
            if y > hill:
                shade = 1.0 - (y - hill) / 140.0
                return (int(40 * shade), int(150 * shade + 30), int(40 * shade))
            if math.hypot(x - 190, y - 50) < 22:
                return (255, 230, 90)
            return (int(90 + 60 * y / 130), int(150 + 60 * y / 130), 240)
        if y > 140:
            wave = 0.5 + 0.5 * math.sin(x / 6.0 + y / 2.0)
            return (int(10 + 20 * wave), int(30 + 30 * wave), int(80 + 60 * wave))
        if math.hypot(x - 70, y - 55) < 18:
            return (235, 235, 210)
        return (int(10 + 20 * y / 140), int(10 + 25 * y / 140), int(40 + 50 * y / 140))
    return pixel


def segment_icon(kind):
    # The segment pictures: a check mark, a magnifier and a spanner, dark on clear.
    def pixel(x, y):
        cx, cy = x + 0.5, y + 0.5
        on = False
        if kind == "check":
            on = (abs(cy - (cx + 6)) < 1.6 and 4 <= cx <= 9) or (abs(cy - (25 - cx)) < 1.6 and 8 <= cx <= 17)
        elif kind == "search":
            d = math.hypot(cx - 8.5, cy - 8.5)
            on = abs(d - 5.5) < 1.4 or (abs((cx - cy)) < 1.8 and 12 <= cx <= 18 and 12 <= cy <= 18)
        else:
            on = (abs(cx - cy) < 1.8 and 6 <= cx <= 17) or abs(math.hypot(cx - 5, cy - 5) - 3.5) < 1.4
        return (40, 40, 40, 255) if on else (0, 0, 0, 0)
    return pixel


def button_face(top, bottom):
    # The gray button's faces: a rounded box with a gradient, 106 x 40.
    def pixel(x, y):
        r = 8
        dx = max(r - x, 0, x - (105 - r))
        dy = max(r - y, 0, y - (39 - r))
        if math.hypot(dx, dy) > r:
            return (0, 0, 0, 0)
        if math.hypot(dx, dy) > r - 1.2 or x in (0, 105) or y in (0, 39):
            return (110, 110, 110, 255)
        t = y / 39.0
        return tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (255,)
    return pixel


def custom_picture(x, y):
    # The image button's picture: a little landscape badge, 60 x 30.
    if math.hypot(x - 45, y - 9) < 5:
        return (250, 220, 80, 255)
    if y > 20 + 4 * math.sin(x / 6.0):
        return (60, 140, 60, 255)
    return (110, 170, 230, 255)


def slider_track(colour):
    # A settings slider's track, 40 x 9: a flat bar with a darker edge, drawn stretched.
    def pixel(x, y):
        edge = y in (0, 8)
        shade = 0.7 if edge else 1.0 - 0.03 * abs(y - 4)
        return tuple(int(c * shade) for c in colour) + (255,)
    return pixel


def slider_ball(x, y):
    # Its thumb: a shaded white ball.
    d = math.hypot(x + 0.5 - 11.5, y + 0.5 - 11.5)
    if d > 11:
        return (0, 0, 0, 0)
    if d > 10:
        return (120, 120, 120, 255)
    shade = 1.0 - 0.25 * math.hypot(x - 8, y - 7) / 14
    return (int(250 * shade), int(250 * shade), int(250 * shade), 255)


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
    png(os.path.join(folder, "soundbar_mono.png"), 238, 35, soundbar)
    png(os.path.join(folder, "metronomeBody.png"), 320, 460, metronome_body, alpha=True)
    png(os.path.join(folder, "metronomeArm.png"), 320, 460, metronome_arm, alpha=True)
    png(os.path.join(folder, "metronomeWeight.png"), 44, 30, metronome_weight, alpha=True)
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
    for kind in ("check", "search", "tools"):
        png_rgba(os.path.join(folder, "segment_%s.png" % kind), 22, 22, segment_icon(kind))
    png_rgba(os.path.join(folder, "whiteButton.png"), 106, 40, button_face((255, 255, 255), (215, 215, 215)))
    png_rgba(os.path.join(folder, "blueButton.png"), 106, 40, button_face((120, 170, 245), (30, 90, 210)))
    png_rgba(os.path.join(folder, "UIButton_custom.png"), 60, 30, custom_picture)
    jpeg(os.path.join(folder, "scene1.jpg"), 250, 200, scene(True))
    jpeg(os.path.join(folder, "scene2.jpg"), 250, 200, scene(False))
    png_rgba(os.path.join(folder, "orangeslide.png"), 40, 9, slider_track((245, 140, 30)))
    png_rgba(os.path.join(folder, "yellowslide.png"), 40, 9, slider_track((245, 215, 60)))
    png_rgba(os.path.join(folder, "slider_ball.png"), 23, 23, slider_ball)


main()
