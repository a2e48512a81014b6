#!/usr/bin/env python3
"""Draws the few UI icons the menus use (toggle on/off marks) and the red/green lamp faces as PNG files.

Run from the repository root: python3 tools/gen_icons.py
Standard library only; the output is deterministic.
"""
import math
import struct
import zlib
from pathlib import Path

SIZE = 128
OUT = Path("Game/Data/Sprites")


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw(segments, width, colour):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = min(segment_distance(x + 0.5, y + 0.5, *s) for s in segments)
            a = max(0.0, min(1.0, width / 2 - d + 0.5))  # one pixel of anti-aliasing
            row += [colour[0], colour[1], colour[2], int(255 * a)]
        rows.append(row)
    return rows


def lamp(colour, rim=(34, 34, 59)):
    # A filled lamp face with a dark rim, so it reads against the dark sky and the light's glow.
    rows = []
    c = SIZE / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            a = max(0.0, min(1.0, c - 2 - d + 0.5))
            col = colour if d < c - 12 else rim
            row += [col[0], col[1], col[2], int(255 * a)]
        rows.append(row)
    return rows


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    white = (255, 255, 255)
    png(OUT / "toggle_on.png", draw([(22, 68, 52, 98), (52, 98, 106, 32)], 20, white))
    png(OUT / "toggle_off.png", draw([(30, 30, 98, 98), (98, 30, 30, 98)], 20, white))
    png(OUT / "pause.png", draw([(44, 28, 44, 100), (84, 28, 84, 100)], 22, white))
    png(OUT / "interact.png", draw([(40, 64, 88, 64), (64, 40, 64, 88)], 18, white))
    # The red/green light's three faces: unlit, go, stop.
    png(OUT / "lamp_off.png", lamp((74, 78, 105)))
    png(OUT / "lamp_green.png", lamp((46, 204, 64)))
    png(OUT / "lamp_red.png", lamp((230, 57, 70)))


if __name__ == "__main__":
    main()
