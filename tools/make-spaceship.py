#!/usr/bin/env python3
"""Writes resources/Models/spaceship.3DS, the model the 3D spectrum window shows: a small
ship (body, two wings, a fin) as one triangle mesh in the .3DS chunk format, with planar
texture coordinates. Run from anywhere: python3 tools/make-spaceship.py [OUTPUT]."""
import os
import struct
import sys


def chunk(chunk_id, payload=b"", children=()):
    body = payload + b"".join(children)
    return struct.pack("<HI", chunk_id, 6 + len(body)) + body


def ship():
    vertices = [(50.0, 0.0, 0.0)]                                                   # 0 nose
    vertices += [(10.0, 0.0, 8.0), (10.0, 8.0, 0.0), (10.0, 0.0, -8.0), (10.0, -8.0, 0.0)]    # 1-4
    vertices += [(-30.0, 0.0, 6.0), (-30.0, 6.0, 0.0), (-30.0, 0.0, -6.0), (-30.0, -6.0, 0.0)]  # 5-8
    vertices += [(-36.0, 0.0, 0.0)]                                                 # 9 tail
    vertices += [(5.0, 6.0, 0.0), (-25.0, 5.0, 0.0), (-22.0, 40.0, 0.0)]            # 10-12 left wing
    vertices += [(5.0, -6.0, 0.0), (-25.0, -5.0, 0.0), (-22.0, -40.0, 0.0)]         # 13-15 right wing
    vertices += [(-12.0, 0.0, 6.0), (-30.0, 0.0, 6.0), (-33.0, 0.0, 22.0)]          # 16-18 fin
    faces = []
    for i in range(4):  # nose cone, body, tail cone
        a, b = 1 + i, 1 + (i + 1) % 4
        faces.append((0, a, b))
        faces += [(a, a + 4, b + 4), (a, b + 4, b)]
        faces.append((9, b + 4, a + 4))
    for a, b, c in ((10, 11, 12), (13, 15, 14), (16, 17, 18)):  # both sides of the flat parts
        faces += [(a, b, c), (a, c, b)]
    return vertices, faces


def model():
    vertices, faces = ship()
    points = struct.pack("<H", len(vertices)) + b"".join(struct.pack("<3f", *v) for v in vertices)
    mapping = struct.pack("<H", len(vertices)) + b"".join(
        struct.pack("<2f", (x + 36.0) / 86.0, (y + 40.0) / 80.0) for x, y, _ in vertices)
    triangles = struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", a, b, c, 7) for a, b, c in faces)
    mesh = chunk(0x4100, children=(chunk(0x4110, points), chunk(0x4140, mapping), chunk(0x4120, triangles)))
    obj = chunk(0x4000, b"Spaceship\0", (mesh,))
    editor = chunk(0x3D3D, children=(chunk(0x3D3E, struct.pack("<I", 3)), obj))
    return chunk(0x4D4D, children=(chunk(0x0002, struct.pack("<I", 3)), editor))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Models", "spaceship.3DS")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(model())


if __name__ == "__main__":
    main()
