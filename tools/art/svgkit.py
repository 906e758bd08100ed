"""Small SVG writer limited to what nanosvg (SDL_image) draws: rect, circle, ellipse, polygon,
path, plain fills and strokes with opacity. No filters, masks, clip paths, text or CSS."""
import math

# ---------------------------------------------------------------- numbers and colours

def num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


def hexc(c):
    if isinstance(c, str):
        return c
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(x)))) for x in c)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    """Darker: f = 1 keeps the colour, 0 is black."""
    return mix((0, 0, 0), c, f)


def tint(c, t):
    """Lighter: t = 0 keeps the colour, 1 is white."""
    return mix(c, (255, 255, 255), t)


def luminance(c):
    def ch(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (ch(x) for x in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


WHITE = (255, 255, 255)
BLACK = (0, 0, 0)

# ---------------------------------------------------------------- paths as data
# A path is a list of commands with absolute coordinates:
#   ('M', x, y) ('L', x, y) ('C', x1, y1, x2, y2, x, y) ('A', r, large, sweep, x, y) ('Z',)
# kept as data so symbols can be moved, scaled and turned before they are written.


def affine(s=1.0, rot_deg=0.0, tx=0.0, ty=0.0):
    a = math.radians(rot_deg)
    c, si = math.cos(a) * s, math.sin(a) * s
    return (c, si, -si, c, tx, ty)


def compose(m2, m1):
    """m2 after m1."""
    a1, b1, c1, d1, e1, f1 = m1
    a2, b2, c2, d2, e2, f2 = m2
    return (a2 * a1 + c2 * b1, b2 * a1 + d2 * b1, a2 * c1 + c2 * d1, b2 * c1 + d2 * d1,
            a2 * e1 + c2 * f1 + e2, b2 * e1 + d2 * f1 + f2)


def apply(m, x, y):
    a, b, c, d, e, f = m
    return a * x + c * y + e, b * x + d * y + f


def transform(cmds, m):
    det = m[0] * m[3] - m[1] * m[2]
    k = math.sqrt(abs(det))
    out = []
    for cmd in cmds:
        op = cmd[0]
        if op in ("M", "L"):
            out.append((op,) + apply(m, cmd[1], cmd[2]))
        elif op == "C":
            p1 = apply(m, cmd[1], cmd[2])
            p2 = apply(m, cmd[3], cmd[4])
            p3 = apply(m, cmd[5], cmd[6])
            out.append(("C",) + p1 + p2 + p3)
        elif op == "A":
            sweep = cmd[3] if det > 0 else 1 - cmd[3]
            out.append(("A", cmd[1] * k, cmd[2], sweep) + apply(m, cmd[4], cmd[5]))
        else:
            out.append(cmd)
    return out


def d_of(cmds):
    parts = []
    for cmd in cmds:
        op = cmd[0]
        if op in ("M", "L"):
            parts.append(f"{op}{num(cmd[1])} {num(cmd[2])}")
        elif op == "C":
            parts.append("C" + " ".join(num(v) for v in cmd[1:]))
        elif op == "A":
            r = num(cmd[1])
            parts.append(f"A{r} {r} 0 {cmd[2]} {cmd[3]} {num(cmd[4])} {num(cmd[5])}")
        else:
            parts.append("Z")
    return "".join(parts)


def poly_cmds(points):
    cmds = [("M",) + tuple(points[0])]
    cmds += [("L",) + tuple(p) for p in points[1:]]
    cmds.append(("Z",))
    return cmds


def circle_cmds(cx, cy, r):
    return [("M", cx - r, cy), ("A", r, 1, 0, cx + r, cy), ("A", r, 1, 0, cx - r, cy), ("Z",)]


def rounded_poly_cmds(points, radius):
    """Closed polygon whose corners are rounded; radius is a number or one number per vertex."""
    n = len(points)
    radii = radius if isinstance(radius, (list, tuple)) else [radius] * n
    k = 0.5523  # cubic handle length that makes a quarter circle
    cmds = []
    for i in range(n):
        p0, v, p2 = points[i - 1], points[i], points[(i + 1) % n]
        l1 = math.dist(p0, v)
        l2 = math.dist(v, p2)
        r = min(radii[i], l1 / 2, l2 / 2)
        a = (v[0] + (p0[0] - v[0]) * r / l1, v[1] + (p0[1] - v[1]) * r / l1)
        b = (v[0] + (p2[0] - v[0]) * r / l2, v[1] + (p2[1] - v[1]) * r / l2)
        cmds.append(("M" if i == 0 else "L",) + a)
        if r > 0:
            h1 = (a[0] + (v[0] - a[0]) * k, a[1] + (v[1] - a[1]) * k)
            h2 = (b[0] + (v[0] - b[0]) * k, b[1] + (v[1] - b[1]) * k)
            cmds.append(("C",) + h1 + h2 + b)
    cmds.append(("Z",))
    return cmds


def rounded_rect_cmds(x, y, w, h, r):
    return rounded_poly_cmds([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], r)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular_points(cx, cy, r, n, rot=-90.0):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def clip_convex(poly, clip):
    """Sutherland-Hodgman: poly clipped by the convex polygon clip (clockwise on screen)."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cut(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = list(poly)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        src, out = out, []
        if not src:
            break
        for j in range(len(src)):
            p, q = src[j - 1], src[j]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cut(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cut(p, q, a, b))
    return out


def rounded_rect_outline(x, y, w, h, r, steps=6):
    """A rounded rectangle as a convex point list (for clipping)."""
    pts = []
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)]
    for cx, cy, a0 in corners:
        for s in range(steps + 1):
            a = math.radians(a0 + 90.0 * s / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

# ---------------------------------------------------------------- the document


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.items = []

    def _el(self, tag, attrs):
        parts = [tag]
        for k, v in attrs.items():
            if v is None:
                continue
            name = k.rstrip("_").replace("_", "-")
            if name in ("fill", "stroke"):
                v = "none" if v == "none" else hexc(v)
            elif isinstance(v, float):
                v = num(v)
            parts.append(f'{name}="{v}"')
        self.items.append("<" + " ".join(parts) + "/>")

    def rect(self, x, y, w, h, fill, rx=0, **kw):
        self._el("rect", dict(x=num(x), y=num(y), width=num(w), height=num(h),
                              rx=num(rx) if rx else None, fill=fill, **kw))

    def circle(self, cx, cy, r, fill, **kw):
        self._el("circle", dict(cx=num(cx), cy=num(cy), r=num(r), fill=fill, **kw))

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self._el("ellipse", dict(cx=num(cx), cy=num(cy), rx=num(rx), ry=num(ry), fill=fill, **kw))

    def polygon(self, points, fill, **kw):
        self._el("polygon", dict(points=" ".join(f"{num(x)},{num(y)}" for x, y in points), fill=fill, **kw))

    def path(self, cmds, fill, **kw):
        d = cmds if isinstance(cmds, str) else d_of(cmds)
        self._el("path", dict(d=d, fill=fill, **kw))

    def line(self, x1, y1, x2, y2, stroke, width, **kw):
        self._el("path", dict(d=f"M{num(x1)} {num(y1)}L{num(x2)} {num(y2)}", fill="none", stroke=stroke,
                              stroke_width=num(width), **kw))

    def text(self):
        w, h = num(self.w), num(self.h)
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}px" height="{h}px" '
                f'viewBox="0 0 {w} {h}">')
        return head + "\n" + "\n".join(self.items) + "\n</svg>\n"


# Writes SVGs under one folder and remembers what it wrote (the scripts report and check it).
class Writer:
    def __init__(self, out):
        self.out = out
        self.files = []

    def save(self, rel, svg):
        p = self.out / rel
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(svg.text())
        self.files.append(rel)
