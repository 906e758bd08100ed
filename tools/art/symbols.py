"""The white symbol of each block colour, so that no colour has to be told apart by hue alone.
Each symbol is drawn around (0, 0) and fits a 50 x 50 box at scale 1 (y grows down)."""
import math

from svgkit import circle_cmds, poly_cmds, regular_points, rounded_poly_cmds

# Colour number -> symbol name. Shapes that differ only by a turn (square / diamond, plus / cross)
# and the round ones (circle, ring, hexagon, pentagon) sit on colours of different families, so
# the pairs that colour-blind eyes confuse most (the two blues, the greens, red / brown / orange)
# always differ by outline.
SYMBOL_OF = {
    1: "square",
    2: "pentagon",
    3: "triangle",
    4: "circle",
    5: "heart",
    6: "diamond",
    7: "cross",
    8: "plus",
    9: "crescent",
    10: "hexagon",
    11: "ring",
    12: "bolt",
    13: "drop",
}


def _crescent():
    # Outer disc minus a disc shifted up and right, sampled as a polygon.
    ro, rc, cx, cy = 22.0, 18.0, 10.5, -7.0
    pts = []
    steps = 72
    for i in range(steps):
        a = 2 * math.pi * i / steps
        x, y = ro * math.cos(a), ro * math.sin(a)
        if math.hypot(x - cx, y - cy) >= rc:
            pts.append((x, y, a))
    # order the kept outer arc, then return along the inner circle
    # find the gap in the outer samples to start just after it
    angles = [p[2] for p in pts]
    gaps = [(angles[(i + 1) % len(angles)] - angles[i]) % (2 * math.pi) for i in range(len(angles))]
    start = (gaps.index(max(gaps)) + 1) % len(pts)
    outer = [(p[0], p[1]) for p in pts[start:] + pts[:start]]
    # intersection points of the two circles
    d = math.hypot(cx, cy)
    a = (ro * ro - rc * rc + d * d) / (2 * d)
    h = math.sqrt(ro * ro - a * a)
    mx, my = a * cx / d, a * cy / d
    i1 = (mx + h * cy / d, my - h * cx / d)
    i2 = (mx - h * cy / d, my + h * cx / d)
    # outer runs from near i_start to near i_end; pick the matching ends
    if math.dist(outer[0], i1) < math.dist(outer[0], i2):
        first, last = i1, i2
    else:
        first, last = i2, i1
    ang_last = math.atan2(last[1] - cy, last[0] - cx)
    ang_first = math.atan2(first[1] - cy, first[0] - cx)
    inner = []
    # walk the cutting circle from last back to first through the part inside the outer disc
    for sgn in (1, -1):
        cand = []
        span = (ang_first - ang_last) * sgn % (2 * math.pi)
        for s in range(1, 40):
            t = ang_last + sgn * span * s / 40
            cand.append((cx + rc * math.cos(t), cy + rc * math.sin(t)))
        mid = cand[len(cand) // 2]
        if math.hypot(*mid) < ro:
            inner = cand
            break
    pts = [first] + outer + [last] + inner
    return poly_cmds(pts), None


def _heart():
    return [("M", 0, 21), ("C", -9, 13.5, -24, 4, -24, -7.5), ("C", -24, -17, -17, -22.5, -11, -22.5),
            ("C", -5, -22.5, -1.5, -18.5, 0, -14.5), ("C", 1.5, -18.5, 5, -22.5, 11, -22.5),
            ("C", 17, -22.5, 24, -17, 24, -7.5), ("C", 24, 4, 9, 13.5, 0, 21), ("Z",)], None


def _plus(half_len=22.0, half_w=7.5, rot=0.0):
    pts = [(-half_w, -half_len), (half_w, -half_len), (half_w, -half_w), (half_len, -half_w),
           (half_len, half_w), (half_w, half_w), (half_w, half_len), (-half_w, half_len),
           (-half_w, half_w), (-half_len, half_w), (-half_len, -half_w), (-half_w, -half_w)]
    if rot:
        a = math.radians(rot)
        pts = [(x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    radii = [3, 3, 0, 3, 3, 0, 3, 3, 0, 3, 3, 0]
    return rounded_poly_cmds(pts, radii), None


def symbol(name):
    """(path commands, fill rule or None) for the named symbol."""
    if name == "circle":
        return circle_cmds(0, 0, 19.5), None
    if name == "ring":
        return circle_cmds(0, 0, 21.5) + circle_cmds(0, 0, 11), "evenodd"
    if name == "square":
        return rounded_poly_cmds([(-18.5, -18.5), (18.5, -18.5), (18.5, 18.5), (-18.5, 18.5)], 4.5), None
    if name == "diamond":
        return rounded_poly_cmds([(0, -24.5), (21, 0), (0, 24.5), (-21, 0)], 3.5), None
    if name == "triangle":
        return rounded_poly_cmds([(0, -23), (23.5, 17), (-23.5, 17)], 4), None
    if name == "pentagon":
        return rounded_poly_cmds(regular_points(0, 2, 23, 5), 3.5), None
    if name == "hexagon":
        return rounded_poly_cmds(regular_points(0, 0, 23, 6, rot=0), 3.5), None
    if name == "plus":
        return _plus()
    if name == "cross":
        return _plus(24.0, 7.5, 45.0)
    if name == "heart":
        return _heart()
    if name == "crescent":
        return _crescent()
    if name == "bolt":
        pts = [(0.5, -25), (-16, 5), (-3.5, 5), (-8.5, 25.5), (16.5, -7), (3.5, -7), (12.5, -25)]
        return rounded_poly_cmds(pts, [1.5, 2, 1, 1.5, 2, 1, 1.5]), None
    if name == "drop":
        return [("M", 0, -24.5), ("C", 5, -16, 17.5, -5, 17.5, 6.5), ("A", 17.5, 0, 1, -17.5, 6.5),
                ("C", -17.5, -5, -5, -16, 0, -24.5), ("Z",)], None
    raise KeyError(name)
