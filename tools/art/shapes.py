"""Cell offsets (column, row; rows grow up) of every block shape (1..23) and cover shape (24..65),
and the outline of a set of grid cells as an inset, rounded path."""


def _full(w, h):
    return [(x, y) for y in range(h) for x in range(w)]


BLOCK_SHAPES = {
    1: [(0, 0)],
    2: [(0, 0), (0, 1), (1, 0), (1, 1)],
    3: [(0, 0), (0, 1)],
    4: [(0, 0), (1, 0)],
    5: [(0, 0), (0, 1), (0, 2)],
    6: [(0, 0), (1, 0), (2, 0)],
    7: [(0, 0), (-1, 1), (0, 1), (1, 1), (0, 2)],
    8: [(0, 0), (1, 0), (2, 0), (0, 1)],
    9: [(0, 0), (1, 0), (1, 1), (1, 2)],
    10: [(0, 0), (0, 1), (-1, 1), (-2, 1)],
    11: [(0, 0), (0, 1), (0, 2), (1, 2)],
    12: [(0, 0), (1, 0), (2, 0), (2, 1)],
    13: [(0, 0), (1, 0), (0, 1), (0, 2)],
    14: [(0, 0), (0, 1), (1, 1), (2, 1)],
    15: [(0, 0), (0, 1), (0, 2), (-1, 2)],
    16: [(0, 0), (1, 0), (2, 0), (1, 1)],
    17: [(0, 0), (0, 1), (1, 1), (0, 2)],
    18: [(0, 0), (-1, 1), (0, 1), (0, 2)],
    19: [(0, 0), (-1, 1), (0, 1), (1, 1)],
    20: [(0, 0), (0, 1), (1, 1)],
    21: [(0, 0), (1, 0), (0, 1)],
    22: [(0, 0), (0, 1), (-1, 1)],
    23: [(0, 0), (1, 0), (1, 1)],
}

COVER_SHAPES = {
    24: [(0, 0)],
    25: [(0, 0), (0, 1), (1, 0), (1, 1)],
    26: [(0, 0), (0, 1)],
    27: [(0, 0), (1, 0)],
    28: [(0, 0), (0, 1), (0, 2)],
    29: [(0, 0), (1, 0), (2, 0)],
    30: [(0, 0), (-1, 1), (0, 1), (1, 1), (0, 2)],
    31: [(0, 0), (1, 0), (2, 0), (0, 1)],
    32: [(0, 0), (0, 1), (0, 2), (1, 2)],
    33: [(0, 0), (0, 1), (-1, 1), (-2, 1)],
    34: [(0, 0), (1, 0), (1, 1), (1, 2)],
    35: [(0, 0), (0, 1), (1, 1), (2, 1)],
    36: [(0, 0), (0, 1), (1, 1), (2, 1)],
    37: [(0, 0), (1, 0), (2, 0), (2, 1)],
    38: [(0, 0), (0, 1), (0, 2), (-1, 2)],
    39: [(0, 0), (1, 0), (2, 0), (1, 1)],
    40: [(0, 0), (0, 1), (1, 1), (0, 2)],
    41: [(0, 0), (-1, 1), (0, 1), (1, 1)],
    42: [(0, 0), (-1, 1), (0, 1), (0, 2)],
    43: [(0, 0), (0, 1), (1, 1)],
    44: [(0, 0), (1, 0), (0, 1)],
    45: [(0, 0), (1, 0), (1, 1)],
    46: [(0, 0), (0, 1), (-1, 1)],
    47: _full(3, 2),
    48: _full(2, 3),
    49: _full(3, 3),
    50: [(0, 0), (1, 0), (2, 0), (3, 0), (0, 1)],
    51: [(0, 0), (0, 1), (0, 2), (0, 3), (1, 3)],
    52: [(0, 0), (1, 0), (1, 1), (1, 2), (1, 3)],
    53: [(0, 0), (0, 1), (-1, 1), (-2, 1), (-3, 1)],
    54: [(0, 0), (1, 0), (2, 0), (3, 0), (3, 1)],
    55: [(0, 0), (0, 1), (1, 1), (2, 1), (3, 1)],
    56: [(0, 0), (1, 0), (0, 1), (0, 2), (0, 3)],
    57: [(0, 0), (0, 1), (0, 2), (0, 3), (-1, 3)],
    58: _full(2, 4),
    59: _full(4, 2),
    60: _full(3, 4),
    61: _full(4, 3),
    62: [(0, 0), (0, 1), (1, 1), (2, 1), (0, 2)],
    63: [(0, 0), (1, 0), (2, 0), (1, 1), (1, 2)],
    64: [(0, 0), (0, 1), (-1, 2), (0, 2), (1, 2)],
    65: [(0, 0), (0, 1), (-2, 1), (-1, 1), (0, 2)],
}


class Layout:
    """Where the cells of a shape fall in its SVG: the box runs from the smallest to the largest
    column and from row 0 to the top row; SVG y grows down, so row r sits at (maxY - r)."""

    def __init__(self, cells):
        self.cells = list(cells)
        self.min_x = min(0, min(c[0] for c in cells))
        self.max_x = max(0, max(c[0] for c in cells))
        self.max_y = max(0, max(c[1] for c in cells))
        self.cols = self.max_x - self.min_x + 1
        self.rows = self.max_y + 1
        self.grid = {(c[0] - self.min_x, self.max_y - c[1]) for c in cells}

    def svg_cell(self, cell):
        return (cell[0] - self.min_x, self.max_y - cell[1])

    @property
    def anchor(self):
        return self.svg_cell((0, 0))


def grid_outline(cells, inset, r_convex, r_concave, unit=100.0):
    """Closed loops around the union of grid cells (svg grid coordinates), each edge pulled in by
    inset[side] for side in 'top', 'right', 'bottom', 'left' (edges facing that way), with
    rounded corners. Returns a list of point lists with per-vertex radii."""
    cells = set(cells)
    edges = {}

    def put(p, q, side):
        # shapes touching only at a corner would need a rule for the shared vertex
        assert p not in edges, "cells meeting only at a corner"
        edges[p] = (q, side)

    for (i, j) in sorted(cells):
        if (i, j - 1) not in cells:
            put((i, j), (i + 1, j), "top")
        if (i + 1, j) not in cells:
            put((i + 1, j), (i + 1, j + 1), "right")
        if (i, j + 1) not in cells:
            put((i + 1, j + 1), (i, j + 1), "bottom")
        if (i - 1, j) not in cells:
            put((i, j + 1), (i, j), "left")
    loops = []
    while edges:
        start = next(iter(edges))
        loop = []
        p = start
        while True:
            q, side = edges.pop(p)
            loop.append((p, q, side))
            p = q
            if p == start:
                break
        # merge straight runs
        merged = []
        for e in loop:
            if merged and merged[-1][2] == e[2]:
                merged[-1] = (merged[-1][0], e[1], e[2])
            else:
                merged.append(e)
        if len(merged) > 1 and merged[0][2] == merged[-1][2]:
            merged[0] = (merged[-1][0], merged[0][1], merged[0][2])
            merged.pop()
        # offset lines: horizontal edges carry y, vertical edges carry x
        def line_of(e):
            (x0, y0), _, side = e
            if side == "top":
                return ("y", y0 * unit + inset["top"])
            if side == "bottom":
                return ("y", y0 * unit - inset["bottom"])
            if side == "right":
                return ("x", x0 * unit - inset["right"])
            return ("x", x0 * unit + inset["left"])
        pts, radii = [], []
        n = len(merged)
        for k in range(n):
            e_in, e_out = merged[k - 1], merged[k]
            l1, l2 = line_of(e_in), line_of(e_out)
            x = l1[1] if l1[0] == "x" else l2[1]
            y = l1[1] if l1[0] == "y" else l2[1]
            d1 = (e_in[1][0] - e_in[0][0], e_in[1][1] - e_in[0][1])
            d2 = (e_out[1][0] - e_out[0][0], e_out[1][1] - e_out[0][1])
            cross = d1[0] * d2[1] - d1[1] * d2[0]
            pts.append((x, y))
            radii.append(r_convex if cross > 0 else r_concave)
        loops.append((pts, radii))
    return loops
