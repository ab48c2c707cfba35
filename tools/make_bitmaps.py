#!/usr/bin/env python3
"""Writes the bitmap resources of Korvella into resources/<id>.bmp.

    python3 tools/make_bitmaps.py [OUTPUT_DIR]

Python 3 standard library only; the output is deterministic (fixed seeds, no
clock, no platform dependence), and committed next to this script. Run it again
after changing a picture and commit both.

  105  100x100  8-bit palette  the preview picture: a stylised flower on black
  121  192x96   8-bit palette  the dialog's title: fireworks over the name
  116   64x64  24-bit grey     radial glow, linear to 0 at 32 px
  125  128x128 24-bit grey     radial glow, steep near the centre, 0 at 62 px
  127  128x128 24-bit grey     soft ring between 22 and 56 px, peak at 40
  123   64x64  24-bit grey     ground noise 76..253, mean about 180, tiles
  122   64x64  24-bit          purple-to-black gradient

and resources/korvella.ico, the Windows screen saver's icon: a burst of
sparks at 16, 32 and 48 px, 32-bit with alpha.
"""

import math
import os
import struct
import sys


# ---- BMP files ---------------------------------------------------------------

def _bmp_headers(width, height, bits, palette_entries, image_size):
    offset = 14 + 40 + 4 * palette_entries
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0,
                              image_size, 2835, 2835, palette_entries, 0)
    return file_header + info_header


def write_bmp24(path, width, height, pixels):
    """pixels: rows top first, each a list of (r, g, b) bytes."""
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(pixels):  # BMP rows are stored bottom first
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        body += line
    with open(path, "wb") as f:
        f.write(_bmp_headers(width, height, 24, 0, len(body)) + body)


def write_bmp8(path, width, height, palette, indices):
    """palette: up to 256 (r, g, b); indices: rows top first."""
    stride = (width + 3) & ~3
    table = bytearray()
    for r, g, b in palette:
        table += bytes((b, g, r, 0))
    body = bytearray()
    for row in reversed(indices):
        body += bytes(row) + bytes(stride - width)
    with open(path, "wb") as f:
        f.write(_bmp_headers(width, height, 8, len(palette), len(body)) + table + body)


# ---- Helpers -----------------------------------------------------------------

class Lcg:
    """A small fixed generator, so the pictures never depend on Python's."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state >> 8  # 24 bits

    def uniform(self):
        return self.next() / float(1 << 24)


def clamp_byte(v):
    return max(0, min(255, int(round(v))))


def grey_image(size, value_at):
    """value_at(d) of the distance from the image centre, per pixel centre."""
    c = size / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            v = clamp_byte(value_at(d))
            row.append((v, v, v))
        rows.append(row)
    return rows


def monotone_curve(points):
    """A smooth curve through (x, y) points that never overshoots them
    (monotone cubic Hermite), constant beyond the ends."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    n = len(points)
    slopes = [(ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(n - 1)]
    tangents = [slopes[0]] + [0.0] * (n - 2) + [slopes[-1]]
    for i in range(1, n - 1):
        if slopes[i - 1] * slopes[i] > 0:
            tangents[i] = 2.0 / (1.0 / slopes[i - 1] + 1.0 / slopes[i])
    tangents[-1] = 0.0  # meets the floor flat

    def curve(x):
        if x <= xs[0]:
            return ys[0]
        if x >= xs[-1]:
            return ys[-1]
        i = max(k for k in range(n - 1) if xs[k] <= x)
        h = xs[i + 1] - xs[i]
        t = (x - xs[i]) / h
        h00 = 2 * t ** 3 - 3 * t ** 2 + 1
        h10 = t ** 3 - 2 * t ** 2 + t
        h01 = -2 * t ** 3 + 3 * t ** 2
        h11 = t ** 3 - t ** 2
        return (h00 * ys[i] + h10 * h * tangents[i] + h01 * ys[i + 1] +
                h11 * h * tangents[i + 1])

    return curve


def median_cut(colours, count):
    """A palette of at most count colours for a list of (r, g, b) bytes."""
    unique = {}
    for c in colours:
        unique[c] = unique.get(c, 0) + 1
    boxes = [list(unique.items())]
    while len(boxes) < count:
        # Split the box with the widest channel range (ties: the first).
        best, best_range, best_channel = None, 0, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                values = [c[0][ch] for c in box]
                span = max(values) - min(values)
                if span > best_range:
                    best, best_range, best_channel = i, span, ch
        if best is None:
            break
        box = sorted(boxes[best], key=lambda e: (e[0][best_channel], e[0]))
        total = sum(w for _, w in box)
        half, acc, cut = total / 2.0, 0, 1
        for k, (_, w) in enumerate(box):
            acc += w
            if acc >= half:
                cut = max(1, min(len(box) - 1, k + 1))
                break
        boxes[best:best + 1] = [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(w for _, w in box)
        palette.append(tuple(clamp_byte(sum(c[ch] * w for c, w in box) / total)
                             for ch in range(3)))
    return palette


def quantise(rows, count=256):
    """Palettised copy of an RGB picture: (palette, index rows). Entry 0 is
    black so that the background needs no search."""
    flat = [c for row in rows for c in row]
    palette = median_cut(flat, count - 1)
    palette = [(0, 0, 0)] + [c for c in palette if c != (0, 0, 0)]
    cache = {}

    def nearest(c):
        if c not in cache:
            cache[c] = min(range(len(palette)), key=lambda i: (
                (palette[i][0] - c[0]) ** 2 * 3 + (palette[i][1] - c[1]) ** 2 * 4 +
                (palette[i][2] - c[2]) ** 2 * 2, i))
        return cache[c]

    return palette, [[nearest(c) for c in row] for row in rows]


class Canvas:
    """A float RGB picture drawn with soft, additive shapes."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[[0.0, 0.0, 0.0] for _ in range(width)] for _ in range(height)]

    def add(self, x, y, colour, amount):
        if 0 <= x < self.width and 0 <= y < self.height and amount > 0:
            p = self.px[y][x]
            for ch in range(3):
                p[ch] += colour[ch] * amount

    def put(self, x, y, colour, coverage):
        """Paints colour over what is there, by coverage 0..1."""
        if 0 <= x < self.width and 0 <= y < self.height and coverage > 0:
            p = self.px[y][x]
            for ch in range(3):
                p[ch] = p[ch] * (1 - coverage) + colour[ch] * coverage

    def splat(self, cx, cy, radius, colour, strength=1.0):
        """An additive round spark with a soft edge."""
        r = int(math.ceil(radius + 1))
        for y in range(int(cy) - r, int(cy) + r + 2):
            for x in range(int(cx) - r, int(cx) + r + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d < radius + 1:
                    self.add(x, y, colour, strength * max(0.0, min(1.0, radius + 0.5 - d)) *
                             (1.0 - 0.5 * d / (radius + 1)))

    def fill(self, inside, colour_at, samples=3):
        """Paints colour_at(x, y) wherever inside(x, y) holds, antialiased."""
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hits += 1
                if hits:
                    self.put(x, y, colour_at(x + 0.5, y + 0.5), hits / float(samples * samples))

    def rows(self):
        return [[tuple(clamp_byte(v * 255) for v in p) for p in row] for row in self.px]


# ---- The icon ----------------------------------------------------------------

def write_ico(path, images):
    """images: (size, rows of (r, g, b, a)) each; 32-bit entries with an AND mask."""
    entries, bodies = bytearray(), bytearray()
    offset = 6 + 16 * len(images)
    for size, rows in images:
        mask_stride = ((size + 31) // 32) * 4
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                             size * size * 4 + mask_stride * size, 0, 0, 0, 0)
        pixels = bytearray()
        for row in reversed(rows):  # bottom row first, as in a BMP
            for r, g, b, a in row:
                pixels += bytes((b, g, r, a))
        body = header + pixels + bytes(mask_stride * size)  # alpha decides; the mask shows all
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset)
        bodies += body
        offset += len(body)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + entries + bodies)


def icon_burst(size):
    """Sparks on twelve rays round a white core, on a transparent ground."""
    c = Canvas(size, size)
    centre = size / 2.0
    colours = [(1.0, 0.35, 0.2), (1.0, 0.85, 0.3), (0.4, 0.7, 1.0), (0.9, 0.4, 1.0)]
    for ray in range(12):
        angle = ray * 2 * math.pi / 12
        colour = colours[ray % len(colours)]
        for step in range(1, 5):
            d = centre * (0.22 + 0.19 * step)
            c.splat(centre + d * math.cos(angle), centre + d * math.sin(angle),
                    size / 40.0 + 0.3, colour, 1.4 - 0.2 * step)
    c.splat(centre, centre, size / 9.0, (1.0, 1.0, 0.9), 1.5)
    rows = []
    for row in c.rows():
        rows.append([(r, g, b, max(r, g, b)) for r, g, b in row])
    return rows


# ---- The textures ------------------------------------------------------------

def glow_116():
    # Linear fall-off, reaching 0 at 32 px: the middle of each edge.
    return grey_image(64, lambda d: 255.0 * max(0.0, 1.0 - d / 32.0))


def big_glow_125():
    curve = monotone_curve([(0, 255), (16, 157), (32, 78), (48, 28), (62, 0)])
    return grey_image(128, lambda d: curve(d))


def ring_127():
    def ring(d):
        if d <= 22 or d >= 56:
            return 0.0
        half = 18.0 if d < 40 else 16.0  # the inner flank is a little wider
        t = (d - 40.0) / half
        return 129.0 * math.cos(t * math.pi / 2) ** 2
    return grey_image(128, ring)


def ground_123():
    size = 64
    rng = Lcg(123)
    white = [[rng.uniform() for _ in range(size)] for _ in range(size)]

    def lattice(step):  # value noise on a coarser grid, bilinear, wraps around
        n = size // step
        grid = [[rng.uniform() for _ in range(n)] for _ in range(n)]
        out = [[0.0] * size for _ in range(size)]
        for y in range(size):
            for x in range(size):
                gx, gy = x / step, y / step
                x0, y0 = int(gx), int(gy)
                fx, fy = gx - x0, gy - y0
                a = grid[y0 % n][x0 % n]
                b = grid[y0 % n][(x0 + 1) % n]
                c = grid[(y0 + 1) % n][x0 % n]
                d = grid[(y0 + 1) % n][(x0 + 1) % n]
                out[y][x] = (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy
        return out

    coarse, medium = lattice(16), lattice(4)
    raw = [[0.25 * coarse[y][x] + 0.35 * medium[y][x] + 0.4 * white[y][x]
            for x in range(size)] for y in range(size)]
    # Map by rank onto 76..253 with a bend that puts the mean near 180.
    order = sorted(((raw[y][x], y, x) for y in range(size) for x in range(size)))
    out = [[0] * size for _ in range(size)]
    last = len(order) - 1
    for rank, (_, y, x) in enumerate(order):
        out[y][x] = clamp_byte(76 + 177 * (rank / last) ** 0.7)
    return [[(v, v, v) for v in row] for row in out]


def gradient_122():
    rows = []
    for y in range(64):
        t = 1.0 - y / 63.0  # purple at the top, black at the bottom
        rows.append([(clamp_byte(150 * t), clamp_byte(20 * t * t), clamp_byte(190 * t))
                     for _ in range(64)])
    return rows


# ---- The palettised pictures -------------------------------------------------

def flower_105():
    c = Canvas(100, 100)
    cx, cy = 50.0, 40.0

    # Stem and leaf first, so the petals cover the top of the stem.
    def stem(x, y):
        sx = cx + 6.0 * math.sin((y - cy) / 22.0)
        return cy < y < 97 and abs(x - sx) < 2.0
    c.fill(stem, lambda x, y: (0.15, 0.55 + 0.2 * (y - cy) / 57.0, 0.2))

    def leaf(x, y):
        # An ellipse tilted up to the right, beside the stem.
        u, v = x - 66.0, y - 76.0
        a = math.radians(-35)
        lu = u * math.cos(a) - v * math.sin(a)
        lv = u * math.sin(a) + v * math.cos(a)
        return (lu / 12.0) ** 2 + (lv / 4.5) ** 2 < 1.0
    c.fill(leaf, lambda x, y: (0.2, 0.7, 0.25))

    def leaf2(x, y):
        u, v = x - 40.0, y - 84.0
        a = math.radians(30)
        lu = u * math.cos(a) - v * math.sin(a)
        lv = u * math.sin(a) + v * math.cos(a)
        return (lu / 10.0) ** 2 + (lv / 4.0) ** 2 < 1.0
    c.fill(leaf2, lambda x, y: (0.12, 0.5, 0.2))

    petals = 6
    for k in range(petals):
        phi = k * 2 * math.pi / petals + 0.3
        px, py = cx + 15.0 * math.cos(phi), cy + 15.0 * math.sin(phi)

        def petal(x, y, phi=phi, px=px, py=py):
            u, v = x - px, y - py
            lu = u * math.cos(phi) + v * math.sin(phi)
            lv = -u * math.sin(phi) + v * math.cos(phi)
            return (lu / 15.0) ** 2 + (lv / 8.0) ** 2 < 1.0

        def shade(x, y, phi=phi):
            d = math.hypot(x - cx, y - cy) / 30.0  # lighter towards the tips
            return (0.75 + 0.25 * d, 0.2 + 0.45 * d, 0.55 + 0.35 * d)
        c.fill(petal, shade)

    c.fill(lambda x, y: math.hypot(x - cx, y - cy) < 8.5,
           lambda x, y: (1.0, 0.8 - 0.03 * math.hypot(x - cx, y - cy), 0.15))
    rng = Lcg(105)
    for _ in range(9):  # seeds in the heart
        a, r = rng.uniform() * 2 * math.pi, rng.uniform() * 5.5
        c.splat(cx + r * math.cos(a), cy + r * math.sin(a), 0.7, (-0.3, -0.35, -0.1))
    return c.rows()


FONT = {  # 5x7 capitals, one string per row, '#' is ink
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
}


def title_121():
    w, h = 192, 96
    c = Canvas(w, h)
    horizon = 86
    for y in range(h):  # night sky, a little bluer towards the horizon
        t = min(1.0, y / float(horizon))
        for x in range(w):
            c.px[y][x] = [0.01 + 0.03 * t, 0.01 + 0.04 * t, 0.06 + 0.16 * t]
    rng = Lcg(121)
    for _ in range(40):  # faint stars
        c.add(int(rng.uniform() * w), int(rng.uniform() * 60), (1, 1, 1),
              0.2 + 0.4 * rng.uniform())

    bursts = [  # centre, radius, colour, rays
        (38, 26, 20, (1.0, 0.35, 0.25), 22),
        (150, 20, 17, (0.35, 1.0, 0.45), 20),
        (98, 14, 12, (1.0, 0.85, 0.35), 16),
        (176, 48, 9, (0.5, 0.6, 1.0), 12),
    ]
    for bx, by, radius, colour, rays in bursts:
        # The rocket's path up from the ground, fading towards the top.
        for y in range(horizon, by + radius // 2, -1):
            c.add(bx + int(2 * math.sin(y * 0.3)), y, colour, 0.15 * (y - by) / (horizon - by))
        for k in range(rays):
            a = k * 2 * math.pi / rays + rng.uniform() * 0.2
            steps = 7
            for s in range(1, steps + 1):
                r = radius * s / steps
                drop = 0.012 * r * r  # the stars sag as they fall
                fade = 1.0 - 0.6 * s / steps
                c.splat(bx + r * math.cos(a), by + r * math.sin(a) + drop,
                        0.6 + 0.5 * (s == steps), colour, 1.1 * fade)
        c.splat(bx, by, 2.5, (1, 1, 0.9), 0.8)

    # The ground: a low black hill line.
    for x in range(w):
        top = horizon + 2.0 * math.sin(x / 23.0) + 1.5 * math.sin(x / 7.0 + 1)
        for y in range(int(top), h):
            c.put(x, y, (0.0, 0.0, 0.0), 1.0)

    # The name, 3x scaled, gold with a darker lower half and a soft glow.
    text, scale, gap = "KORVELLA", 3, 3
    width = len(text) * (5 * scale + gap) - gap
    ox, oy = (w - width) // 2, 57
    ink = set()
    for i, ch in enumerate(text):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    for sy in range(scale):
                        for sx in range(scale):
                            ink.add((ox + i * (5 * scale + gap) + col * scale + sx,
                                     oy + row * scale + sy))
    for x, y in ink:  # glow
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                if (x + dx, y + dy) not in ink:
                    c.add(x + dx, y + dy, (0.5, 0.3, 0.05), 0.06 / (1 + dx * dx + dy * dy))
    for x, y in ink:
        t = (y - oy) / (7.0 * scale)
        c.put(x, y, (1.0, 0.92 - 0.35 * t, 0.45 - 0.35 * t), 1.0)
    return c.rows()


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "resources")
    os.makedirs(out, exist_ok=True)
    for name, make, size in (("116", glow_116, 64), ("125", big_glow_125, 128),
                             ("127", ring_127, 128), ("123", ground_123, 64),
                             ("122", gradient_122, 64)):
        write_bmp24(os.path.join(out, name + ".bmp"), size, size, make())
    for name, make, w, h in (("105", flower_105, 100, 100), ("121", title_121, 192, 96)):
        palette, indices = quantise(make())
        write_bmp8(os.path.join(out, name + ".bmp"), w, h, palette, indices)
    write_ico(os.path.join(out, "korvella.ico"), [(n, icon_burst(n)) for n in (16, 32, 48)])


if __name__ == "__main__":
    main()
