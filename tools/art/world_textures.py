#!/usr/bin/env python3
"""Draws the world's textures: asphalt, the grounds (grass, sand, snow, heather), kerbs and barriers.

    python3 tools/art/world_textures.py [OUT_DIR]          (default: assets/textures/world)
    python3 tools/art/world_textures.py --check DIR        (fails when DIR differs from a fresh run)

Every picture is made from seeded value noise, so running it again gives the same bytes. The
pictures are pale, mostly grey detail: the track's theme colours the surfaces through their vertex
colours, and a texture only adds grain, wear and pattern on top. Each one tiles in both directions.
"""

import math
import os
import random
import struct
import sys
import zlib


def png_bytes(width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b in row:
            raw += bytes((clamp8(r), clamp8(g), clamp8(b), 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    return png + chunk(b"IEND", b"")


def clamp8(v):
    return max(0, min(255, int(round(v * 255))))


class Noise:
    """Value noise on a lattice that wraps every `period` cells, so that pictures tile."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.values = [rng.random() for _ in range(period * period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

        def v(i, j):
            return self.values[(j % p) * p + (i % p)]

        a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx
        b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx
        return a + (b - a) * sy


def field(seed, size_x, size_y, base, octaves):
    """Fractal noise 0..1 over a whole picture, rows from the top; `base` cells across at first."""
    layers = [(Noise(seed + o, base << o), base << o, 0.5**o) for o in range(octaves)]
    norm = sum(w for _, _, w in layers)
    out = []
    for y in range(size_y):
        row = []
        for x in range(size_x):
            u, v = x / size_x, y / size_y
            row.append(sum(n.at(u * c, v * c) * w for n, c, w in layers) / norm)
        out.append(row)
    return out


def speckles(rng, size_x, size_y, count, radius):
    """A sparse map of small round spots: {(x, y): strength}, wrapping at the edges."""
    spots = {}
    for _ in range(count):
        cx, cy = rng.randrange(size_x), rng.randrange(size_y)
        r = rng.uniform(0.5, radius)
        s = rng.uniform(-1, 1)
        ri = int(math.ceil(r))
        for dy in range(-ri, ri + 1):
            for dx in range(-ri, ri + 1):
                if dx * dx + dy * dy <= r * r:
                    spots[((cx + dx) % size_x, (cy + dy) % size_y)] = s
    return spots


def asphalt(size=256):
    """x across the road (its edges at both sides), y along 10 m of it."""
    rng = random.Random(11)
    grain = field(12, size, size, 16, 4)
    fine = field(13, size, size, 64, 2)
    stones = speckles(rng, size, size, 1400, 1.6)
    cracks = field(14, size, size, 8, 3)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u = (x + 0.5) / size
            g = 0.86 + (grain[y][x] - 0.5) * 0.26 + (fine[y][x] - 0.5) * 0.22
            g += stones.get((x, y), 0) * 0.16
            # Two darker tyre lines worn into each lane, and paler, broken asphalt at the edges.
            for lane in (0.22, 0.36, 0.64, 0.78):
                g -= 0.08 * math.exp(-(((u - lane) / 0.045) ** 2))
            edge = max(0.0, 1 - min(u, 1 - u) / 0.09)
            if edge > 0:
                g += edge * (0.10 + (cracks[y][x] - 0.5) * 0.5)
                if abs(cracks[y][x] - 0.5) < 0.02 * edge:
                    g -= 0.25
            row.append((g, g, g * 1.02))
        rows.append(row)
    return rows


def ground(kind, size=256):
    """x and y over a square of ground (the track file says how many metres)."""
    rng = random.Random({"grass": 21, "sand": 31, "snow": 41, "heather": 51}[kind])
    seed = rng.randrange(1000)
    big = field(seed, size, size, 4, 3)
    mid = field(seed + 10, size, size, 16, 3)
    fine = field(seed + 20, size, size, 64, 2)
    rows = []
    if kind == "grass":
        blades = speckles(rng, size, size, 5000, 1.2)
        for y in range(size):
            row = []
            for x in range(size):
                g = 0.88 + (big[y][x] - 0.5) * 0.24 + (mid[y][x] - 0.5) * 0.16 + (fine[y][x] - 0.5) * 0.12
                g += blades.get((x, y), 0) * 0.08
                dry = max(0.0, big[y][x] - 0.58) * 1.2  # yellowed patches
                row.append((g * (1 + dry * 0.5), g * (1 + dry * 0.15), g * (1 - dry * 0.6)))
            rows.append(row)
    elif kind == "sand":
        grains = speckles(rng, size, size, 3000, 1.0)
        for y in range(size):
            row = []
            for x in range(size):
                v = y / size
                ripple = math.sin((v * 12 + big[y][x] * 2.5) * 2 * math.pi) * 0.05
                g = 0.90 + ripple + (mid[y][x] - 0.5) * 0.14 + (fine[y][x] - 0.5) * 0.08
                g += grains.get((x, y), 0) * 0.06
                rock = max(0.0, big[y][x] - 0.62) * 2.0  # redder rock showing through
                row.append((g * (1 + rock * 0.06), g * (1 - rock * 0.12), g * (1 - rock * 0.2)))
            rows.append(row)
    elif kind == "snow":
        sparkle = speckles(rng, size, size, 500, 0.8)
        for y in range(size):
            row = []
            for x in range(size):
                g = 0.95 + (big[y][x] - 0.5) * 0.10 + (mid[y][x] - 0.5) * 0.08 + (fine[y][x] - 0.5) * 0.04
                g += max(0.0, sparkle.get((x, y), 0)) * 0.08
                shade = max(0.0, 0.5 - mid[y][x]) * 0.25  # blue hollows between drifts
                row.append((g * (1 - shade), g * (1 - shade * 0.6), g))
            rows.append(row)
    else:  # heather
        clumps = field(seed + 30, size, size, 32, 2)
        flowers = speckles(rng, size, size, 1800, 1.3)
        for y in range(size):
            row = []
            for x in range(size):
                g = 0.86 + (big[y][x] - 0.5) * 0.20 + (clumps[y][x] - 0.5) * 0.26 + (fine[y][x] - 0.5) * 0.1
                bloom = max(0.0, flowers.get((x, y), 0)) * max(0.0, clumps[y][x] - 0.45) * 2
                row.append((g * (1 + bloom * 0.35), g * (1 - bloom * 0.3), g * (1 + bloom * 0.25)))
            rows.append(row)
    return rows


def kerb(width=32, height=256):
    """x across the kerb, y along 10 m of it: raised ribs every half metre."""
    grain = field(61, width, height, 4, 3)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            phase = (y / height * 20) % 1.0
            rib = 0.93 if phase < 0.7 else 0.70 + (phase - 0.7) * 0.6
            if phase < 0.12:
                rib = 1.0  # the lit front of the rib
            g = rib + (grain[y][x] - 0.5) * 0.10
            outer = x / width
            g -= 0.12 * max(0.0, outer - 0.85) / 0.15  # the outer lip in shade
            row.append((g, g, g))
        rows.append(row)
    return rows


def barrier(width=64, height=256):
    """x up the face, y along 10 m of wall: two steel rails, posts every 2.5 m."""
    grain = field(71, width, height, 8, 3)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            h = x / width
            post = (y / height * 4) % 1.0
            g = 0.90 + (grain[y][x] - 0.5) * 0.10
            # Corrugated rails: bright ridges and dark grooves, with a shadowed gap between.
            for centre in (0.30, 0.70):
                d = abs(h - centre)
                if d < 0.15:
                    g += 0.10 * math.cos(d / 0.15 * math.pi * 1.5)
            if 0.46 < h < 0.54:
                g -= 0.18
            if post < 0.035:
                g = 0.62 + (grain[y][x] - 0.5) * 0.1  # a post between panels
            elif post < 0.05:
                g -= 0.08
            if h < 0.06:
                g -= 0.15 * (1 - h / 0.06)  # dirt at the foot
            row.append((g, g, g))
        rows.append(row)
    return rows


def main():
    args = sys.argv[1:]
    check = bool(args) and args[0] == "--check"
    if check:
        args = args[1:]
    out = args[0] if args else os.path.join("assets", "textures", "world")
    pictures = {
        "asphalt.png": asphalt(),
        "grass.png": ground("grass"),
        "sand.png": ground("sand"),
        "snow.png": ground("snow"),
        "heather.png": ground("heather"),
        "kerb.png": kerb(),
        "barrier.png": barrier(),
    }
    stale = []
    if not check:
        os.makedirs(out, exist_ok=True)
    for name, rows in pictures.items():
        data = png_bytes(len(rows[0]), len(rows), rows)
        path = os.path.join(out, name)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print(f"{out} differs from what tools/art/world_textures.py draws now: {', '.join(stale)}. "
              "Run it again and commit the pictures.")
        return 1
    print(f"{len(pictures)} textures {'match' if check else 'written to'} {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
