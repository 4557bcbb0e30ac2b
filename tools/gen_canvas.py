"""Small anti-aliased raster canvas for the art generators (python3 standard library only).

Shapes are signed distance functions in pixel units (negative inside); the coverage of a pixel is
taken from the distance at its centre, which gives smooth one-pixel edges without supersampling
every shape. Colours are (r, g, b, a) floats in 0..1 with straight alpha.
"""
import math
import struct
import zlib


def hexc(text, alpha=1.0):
    """'#rrggbb' or 'rrggbb' -> (r, g, b, a)."""
    t = text.lstrip('#')
    return (int(t[0:2], 16) / 255.0, int(t[2:4], 16) / 255.0, int(t[4:6], 16) / 255.0, alpha)


def mix(c1, c2, t):
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def shade(c, f):
    """f > 0 lightens towards white, f < 0 darkens towards black."""
    if f >= 0:
        return (c[0] + (1 - c[0]) * f, c[1] + (1 - c[1]) * f, c[2] + (1 - c[2]) * f, c[3])
    return (c[0] * (1 + f), c[1] * (1 + f), c[2] * (1 + f), c[3])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# ------------------------------------------------------------------ distance functions

def sd_circle(cx, cy, r):
    def f(x, y):
        return math.hypot(x - cx, y - cy) - r
    f.bbox = (cx - r, cy - r, cx + r, cy + r)
    return f


def sd_ellipse(cx, cy, rx, ry):
    # Approximate distance: good enough for soft highlights and bodies.
    def f(x, y):
        dx = (x - cx) / rx
        dy = (y - cy) / ry
        k = math.hypot(dx, dy)
        if k == 0:
            return -min(rx, ry)
        g = math.hypot(dx / rx, dy / ry)
        return (k - 1) * k / g if g > 0 else 0
    f.bbox = (cx - rx, cy - ry, cx + rx, cy + ry)
    return f


def sd_round_box(cx, cy, w, h, r):
    hw, hh = w / 2.0, h / 2.0
    r = min(r, hw, hh)

    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r
    f.bbox = (cx - hw, cy - hh, cx + hw, cy + hh)
    return f


def sd_segment(ax, ay, bx, by, width):
    hw = width / 2.0
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy

    def f(x, y):
        px, py = x - ax, y - ay
        t = 0.0 if ll == 0 else clamp01((px * dx + py * dy) / ll)
        return math.hypot(px - dx * t, py - dy * t) - hw
    f.bbox = (min(ax, bx) - hw, min(ay, by) - hw, max(ax, bx) + hw, max(ay, by) + hw)
    return f


def sd_polyline(points, width):
    """Union of capsules along a list of points (or a list of such lists)."""
    if points and isinstance(points[0][0], (int, float)):
        lines = [points]
    else:
        lines = points
    segs = []
    for pl in lines:
        if len(pl) == 1:
            segs.append((pl[0][0], pl[0][1], pl[0][0], pl[0][1]))
        for i in range(len(pl) - 1):
            segs.append((pl[i][0], pl[i][1], pl[i + 1][0], pl[i + 1][1]))
    hw = width / 2.0
    pre = [(ax, ay, bx - ax, by - ay, (bx - ax) ** 2 + (by - ay) ** 2) for ax, ay, bx, by in segs]

    def f(x, y):
        best = 1e9
        for ax, ay, dx, dy, ll in pre:
            px, py = x - ax, y - ay
            t = 0.0 if ll == 0 else (px * dx + py * dy) / ll
            t = 0.0 if t < 0 else 1.0 if t > 1 else t
            ex, ey = px - dx * t, py - dy * t
            d = ex * ex + ey * ey
            if d < best:
                best = d
        return math.sqrt(best) - hw
    xs = [p for s in segs for p in (s[0], s[2])]
    ys = [p for s in segs for p in (s[1], s[3])]
    f.bbox = (min(xs) - hw, min(ys) - hw, max(xs) + hw, max(ys) + hw)
    return f


def sd_polygon(pts):
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            ll = ex * ex + ey * ey
            t = 0.0 if ll == 0 else clamp01((wx * ex + wy * ey) / ll)
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    f.bbox = (min(xs), min(ys), max(xs), max(ys))
    return f


def star_points(cx, cy, r_out, r_in, n, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular_points(cx, cy, r, n, rot=-90.0):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def sd_union(*fs):
    def f(x, y):
        return min(g(x, y) for g in fs)
    f.bbox = (min(g.bbox[0] for g in fs), min(g.bbox[1] for g in fs),
              max(g.bbox[2] for g in fs), max(g.bbox[3] for g in fs))
    return f


def sd_subtract(a, b):
    def f(x, y):
        return max(a(x, y), -b(x, y))
    f.bbox = a.bbox
    return f


def sd_intersect(a, b):
    def f(x, y):
        return max(a(x, y), b(x, y))
    f.bbox = (max(a.bbox[0], b.bbox[0]), max(a.bbox[1], b.bbox[1]),
              min(a.bbox[2], b.bbox[2]), min(a.bbox[3], b.bbox[3]))
    return f


def sd_offset(a, d):
    """Grows (d > 0) or shrinks a shape."""
    def f(x, y):
        return a(x, y) - d
    f.bbox = (a.bbox[0] - d, a.bbox[1] - d, a.bbox[2] + d, a.bbox[3] + d)
    return f


def sd_ring(a, width):
    """A band of the given width centred on the outline of a."""
    def f(x, y):
        return abs(a(x, y)) - width / 2.0
    f.bbox = (a.bbox[0] - width, a.bbox[1] - width, a.bbox[2] + width, a.bbox[3] + width)
    return f


def sd_translate(a, dx, dy):
    def f(x, y):
        return a(x - dx, y - dy)
    f.bbox = (a.bbox[0] + dx, a.bbox[1] + dy, a.bbox[2] + dx, a.bbox[3] + dy)
    return f


# ------------------------------------------------------------------ paints

def solid(c):
    return lambda x, y: c


def linear(x0, y0, c0, x1, y1, c1):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1.0

    def p(x, y):
        return mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / ll)
    return p


def linear_stops(x0, y0, x1, y1, stops):
    """stops: list of (t, colour), t ascending."""
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1.0

    def p(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / ll
        if t <= stops[0][0]:
            return stops[0][1]
        for i in range(1, len(stops)):
            if t <= stops[i][0]:
                t0, c0 = stops[i - 1]
                t1, c1 = stops[i]
                return mix(c0, c1, (t - t0) / (t1 - t0))
        return stops[-1][1]
    return p


def radial(cx, cy, r, c0, c1):
    def p(x, y):
        return mix(c0, c1, math.hypot(x - cx, y - cy) / r)
    return p


# ------------------------------------------------------------------ canvas

class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        n = w * h
        self.r = [fill[0]] * n
        self.g = [fill[1]] * n
        self.b = [fill[2]] * n
        self.a = [fill[3]] * n

    def blend(self, i, c, cov):
        sa = c[3] * cov
        if sa <= 0:
            return
        da = self.a[i]
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        k = da * (1 - sa)
        self.r[i] = (c[0] * sa + self.r[i] * k) / oa
        self.g[i] = (c[1] * sa + self.g[i] * k) / oa
        self.b[i] = (c[2] * sa + self.b[i] * k) / oa
        self.a[i] = oa

    def _range(self, bbox, pad):
        x0 = max(0, int(math.floor(bbox[0] - pad)))
        y0 = max(0, int(math.floor(bbox[1] - pad)))
        x1 = min(self.w, int(math.ceil(bbox[2] + pad)) + 1)
        y1 = min(self.h, int(math.ceil(bbox[3] + pad)) + 1)
        return x0, y0, x1, y1

    def fill(self, sdf, paint, soft=0.0, alpha=1.0):
        """Paints the shape; soft > 0 blurs the edge over that many pixels (shadows, glows)."""
        if isinstance(paint, tuple):
            paint = solid(paint)
        x0, y0, x1, y1 = self._range(sdf.bbox, soft + 1)
        for y in range(y0, y1):
            fy = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                d = sdf(x + 0.5, fy)
                if soft > 0:
                    cov = 1.0 - smoothstep(-soft, soft, d)
                else:
                    cov = 0.5 - d
                    cov = 0.0 if cov < 0 else 1.0 if cov > 1 else cov
                if cov > 0:
                    self.blend(row + x, paint(x + 0.5, fy), cov * alpha)

    def fill_rect(self, x0, y0, x1, y1, paint):
        if isinstance(paint, tuple):
            paint = solid(paint)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.blend(y * self.w + x, paint(x + 0.5, y + 0.5), 1.0)

    def glow(self, cx, cy, r, c, power=2.0):
        """A radial glow that fades to nothing at radius r."""
        x0, y0, x1, y1 = self._range((cx - r, cy - r, cx + r, cy + r), 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                if d < 1:
                    self.blend(y * self.w + x, c, (1 - d) ** power)

    def draw(self, other, ox, oy, alpha=1.0):
        """Composites another canvas at integer offset (ox, oy)."""
        for y in range(other.h):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + ox
                if tx < 0 or tx >= self.w:
                    continue
                i = y * other.w + x
                a = other.a[i]
                if a > 0:
                    self.blend(ty * self.w + tx, (other.r[i], other.g[i], other.b[i], a), alpha)

    def map_alpha(self, f):
        for i in range(len(self.a)):
            self.a[i] = f(self.a[i])

    def to_grey(self, amount=1.0, lighten=0.0):
        for i in range(len(self.a)):
            l = 0.3 * self.r[i] + 0.59 * self.g[i] + 0.11 * self.b[i]
            l = l + (1 - l) * lighten
            self.r[i] += (l - self.r[i]) * amount
            self.g[i] += (l - self.g[i]) * amount
            self.b[i] += (l - self.b[i]) * amount

    def adjust(self, f):
        """Applies f(r, g, b) -> (r, g, b) to every pixel."""
        for i in range(len(self.a)):
            self.r[i], self.g[i], self.b[i] = f(self.r[i], self.g[i], self.b[i])

    def copy(self):
        c = Canvas(self.w, self.h)
        c.r, c.g, c.b, c.a = self.r[:], self.g[:], self.b[:], self.a[:]
        return c

    def png_bytes(self):
        rows = bytearray()
        w = self.w
        for y in range(self.h):
            rows.append(0)
            base = y * w
            for x in range(w):
                i = base + x
                a = self.a[i]
                rows += bytes((int(clamp01(self.r[i]) * 255 + 0.5), int(clamp01(self.g[i]) * 255 + 0.5),
                               int(clamp01(self.b[i]) * 255 + 0.5), int(clamp01(a) * 255 + 0.5)))

        def chunk(tag, data):
            c = struct.pack('>I', len(data)) + tag + data
            return c + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
        ihdr = struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
                chunk(b'IDAT', zlib.compress(bytes(rows), 9)) + chunk(b'IEND', b''))

    def save(self, path):
        with open(path, 'wb') as f:
            f.write(self.png_bytes())


# ------------------------------------------------------------------ stroke glyphs
# Each glyph is a list of polylines in a box 0..1 wide (0.6 for narrow) and 0..1 tall, y down.

def _arc(cx, cy, rx, ry, a0, a1, n=10):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


GLYPHS = {
    'A': [[(0.05, 1), (0.5, 0), (0.95, 1)], [(0.25, 0.62), (0.75, 0.62)]],
    'B': [[(0.12, 0), (0.12, 1)], [(0.12, 0)] + _arc(0.55, 0.25, 0.33, 0.25, -90, 90) + [(0.12, 0.5)],
          [(0.12, 0.5)] + _arc(0.58, 0.75, 0.36, 0.25, -90, 90) + [(0.12, 1)]],
    'D': [[(0.12, 0), (0.12, 1)], [(0.12, 0), (0.45, 0)] + _arc(0.45, 0.5, 0.45, 0.5, -90, 90) + [(0.12, 1)]],
    'E': [[(0.88, 0), (0.12, 0), (0.12, 1), (0.88, 1)], [(0.12, 0.5), (0.7, 0.5)]],
    'F': [[(0.88, 0), (0.12, 0), (0.12, 1)], [(0.12, 0.5), (0.7, 0.5)]],
    'I': [[(0.5, 0), (0.5, 1)]],
    'L': [[(0.12, 0), (0.12, 1), (0.85, 1)]],
    'N': [[(0.12, 1), (0.12, 0), (0.88, 1), (0.88, 0)]],
    'O': [_arc(0.5, 0.5, 0.45, 0.5, 0, 360, 24)],
    'Q': [_arc(0.5, 0.5, 0.45, 0.5, 0, 360, 24), [(0.58, 0.7), (0.95, 1.05)]],
    'R': [[(0.12, 1), (0.12, 0)], [(0.12, 0)] + _arc(0.52, 0.27, 0.36, 0.27, -90, 90) + [(0.12, 0.54)],
          [(0.45, 0.54), (0.9, 1)]],
    'X': [[(0.1, 0), (0.9, 1)], [(0.9, 0), (0.1, 1)]],
    '?': [_arc(0.5, 0.28, 0.34, 0.26, 190, 390, 14) + [(0.5, 0.62), (0.5, 0.7)], [(0.5, 0.95)]],
    '#': [[(0.38, 0.05), (0.3, 0.95)], [(0.72, 0.05), (0.64, 0.95)], [(0.1, 0.34), (0.92, 0.34)],
          [(0.08, 0.66), (0.9, 0.66)]],
    '+': [[(0.5, 0.2), (0.5, 0.8)], [(0.2, 0.5), (0.8, 0.5)]],
    '-': [[(0.2, 0.5), (0.8, 0.5)]],
    '1': [[(0.25, 0.22), (0.55, 0), (0.55, 1)]],
    '0': [_arc(0.5, 0.5, 0.38, 0.5, 0, 360, 24)],
}
# 'C' arc: from 45 degrees round through the left side to 315 degrees.
GLYPHS['C'] = [_arc(0.55, 0.5, 0.45, 0.5, 45, 315, 16)]
# 'U': down the left side, round the bottom, up the right side.
GLYPHS['U'] = [[(0.12, 0), (0.12, 0.6)] + _arc(0.5, 0.6, 0.38, 0.4, 180, 0, 12) + [(0.88, 0)]]


def glyph_shape(ch, x, y, w, h, stroke):
    """The stroke glyph ch placed in the box (x, y, w, h), as a distance function."""
    lines = [[(x + px * w, y + py * h) for px, py in pl] for pl in GLYPHS[ch]]
    return sd_polyline(lines, stroke)


def text_shape(text, x, y, h, stroke, advance=0.78, widths=None):
    """A row of stroke glyphs starting at (x, y) with glyph height h."""
    shapes = []
    cx = x
    for ch in text:
        gw = (widths or {}).get(ch, 0.62) * h
        if ch != ' ':
            shapes.append(glyph_shape(ch, cx, y, gw, h, stroke))
        cx += gw + h * (advance - 0.62)
    return sd_union(*shapes), cx - x
