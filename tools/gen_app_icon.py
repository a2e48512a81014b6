#!/usr/bin/env python3
"""Draws the desktop icon: the hero standing on a patch of ground under the level sky.

The hero's body, eyes and hat (shapes, sizes, positions, colours) are read from the player
template, the sky from the level camera and the hill from the backdrop, so the icon is the
character the player sees. Shapes are covered the way the engine covers them (rounded corners
at a fifth of the short side, one pixel of anti-aliasing).

Run from the repository root: python3 tools/gen_app_icon.py
Writes packaging/icons/<N>x<N>/fakeout.png for each size below. Standard library only; the
output is deterministic.
"""
import json
import math
import struct
import zlib
from pathlib import Path

SIZES = (64, 128, 256)
OUT = Path("packaging/icons")
TEMPLATES = Path("Game/Scenes/Templates")

# The ground of the first level (Game/Scenes/L1.json): earth with a strip of grass.
EARTH = "#8d6e63"
GRASS = "#6ab04c"


def colour(text):
    text = text.lstrip("#")
    rgba = [int(text[i : i + 2], 16) for i in range(0, len(text), 2)]
    return tuple(rgba[:3]) + ((rgba[3] if len(rgba) > 3 else 255),)


def load(name):
    return json.loads((TEMPLATES / name).read_text(encoding="utf-8"))


def sprite_of(obj):
    for c in obj.get("components", []):
        if c.get("type") == "SpriteRenderer":
            return c
    raise SystemExit(f"{obj.get('name')}: no SpriteRenderer")


def child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    raise SystemExit(f"{TEMPLATES}/Player.json: no child named {name}")


# Signed distances, in world units, negative inside.
def rounded(px, py, cx, cy, w, h):
    r = 0.2 * min(w, h)
    qx = abs(px - cx) - (w / 2 - r)
    qy = abs(py - cy) - (h / 2 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def rect(px, py, cx, cy, w, h):
    qx = abs(px - cx) - w / 2
    qy = abs(py - cy) - h / 2
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)


def ellipse(px, py, cx, cy, w, h):
    rx, ry = w / 2, h / 2
    return (math.hypot((px - cx) / rx, (py - cy) / ry) - 1) * min(rx, ry)


def triangle(px, py, cx, cy, w, h):
    # Apex at the top middle, base along the bottom edge; y grows upwards here.
    pts = [(cx, cy + h / 2), (cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2)]  # anticlockwise
    d = -math.inf
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        ex, ey = bx - ax, by - ay
        d = max(d, ((px - ax) * ey - (py - ay) * ex) / math.hypot(ex, ey))  # along the outward normal
    return d


SHAPES = {"shape:rounded": rounded, "shape:rect": rect, "shape:circle": ellipse, "shape:triangle": triangle}


def scene_layers():
    """The icon's layers back to front: (distance function, centre, size, colour)."""
    player = load("Player.json")
    camera = load("LevelCamera.json")
    backdrop = load("Backdrop.json")
    sky = next(c["backgroundColor"] for o in [camera] + camera.get("children", [])
               for c in o.get("components", []) if c.get("type") == "Camera")
    hill = sprite_of(child(backdrop, "Hill1"))["color"]

    body_obj = child(player, "PlayerSprite")
    body = sprite_of(body_obj)
    hat_obj = child(player, "Hat")
    hat = sprite_of(hat_obj)
    bw, bh = body["size"]
    feet = -bh / 2

    layers = [
        # A hill behind the hero, as in every level's backdrop.
        (ellipse, (0.55, feet - 0.2), (2.2, 1.6), colour(hill)),
        (rect, (0, feet - 0.5), (4, 1.0), colour(EARTH)),
        (rect, (0, feet - 0.04), (4, 0.08), colour(GRASS)),
        (SHAPES[body["sprite"]], (0, 0), (bw, bh), colour(body.get("color", "#ffffff"))),
    ]
    for eye_name in ("EyeBack", "EyeFront"):
        eye_obj = child(body_obj, eye_name)
        eye = sprite_of(eye_obj)
        layers.append((SHAPES[eye["sprite"]], tuple(eye_obj["position"]), tuple(eye["size"]), colour(eye["color"])))
    layers.append((SHAPES[hat["sprite"]], tuple(hat_obj["position"]), tuple(hat["size"]), colour(hat["color"])))
    return colour(sky), layers


def render(size, sky, layers):
    # The figure (body bottom to hat tip) fills 62% of the icon's height, a little below centre.
    top = max(c[1] + s[1] / 2 for _, c, s, _ in layers[3:])
    bottom = layers[3][1][1] - layers[3][2][1] / 2
    scale = size * 0.62 / (top - bottom)  # pixels per world unit
    mid_y = (top + bottom) / 2 - 0.06 * size / scale
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            # The tile itself: a rounded square, as the engine draws one.
            tile = min(1.0, max(0.0, 0.5 - rounded(x + 0.5, y + 0.5, size / 2, size / 2, size - 2, size - 2)))
            wx = (x + 0.5 - size / 2) / scale
            wy = mid_y - (y + 0.5 - size / 2) / scale
            r, g, b = sky[:3]
            for fn, (cx, cy), (w, h), c in layers:
                a = min(1.0, max(0.0, 0.5 - fn(wx, wy, cx, cy, w, h) * scale)) * c[3] / 255
                r, g, b = (round(r + (c[0] - r) * a), round(g + (c[1] - g) * a), round(b + (c[2] - b) * a))
            row += bytes((r, g, b, round(255 * tile)))
        rows.append(bytes(row))
    return rows


def png(path, size, rows):
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    sky, layers = scene_layers()
    for size in SIZES:
        png(OUT / f"{size}x{size}" / "fakeout.png", size, render(size, sky, layers))


if __name__ == "__main__":
    main()
