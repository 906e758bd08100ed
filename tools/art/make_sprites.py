#!/usr/bin/env python3
"""Writes every game sprite under assets/sprites/ (except digits/ and engine/, drawn elsewhere).

100 SVG px are one board cell. Everything stays within what SDL_image's nanosvg draws: rect,
circle, ellipse, polygon and path with flat fills, strokes and opacity.

    python3 tools/art/make_sprites.py [--out DIR]
"""
import argparse
import json
import math
import random
import shutil
import sys

sys.dont_write_bytecode = True  # keep the tree free of __pycache__
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from shapes import BLOCK_SHAPES, COVER_SHAPES, Layout, grid_outline  # noqa: E402
from svgkit import (WHITE, Svg, Writer, affine, circle_cmds, clip_convex, compose, luminance,  # noqa: E402
                    poly_cmds, regular_points, rounded_poly_cmds, rounded_rect_cmds, rounded_rect_outline, shade,
                    star_points, tint, transform)
from symbols import SYMBOL_OF, symbol  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
CELL = 100

# The game's tint table; 12 and 13 are ours. Colour 9 is an olive rather than a second green:
# beside green 8 the two must read apart at a glance, before the symbol does.
GAME_COLOURS = {
    1: (32, 138, 212), 2: (148, 94, 191), 3: (121, 216, 71), 4: (235, 219, 80), 5: (227, 138, 188),
    6: (209, 138, 72), 7: (57, 97, 245), 8: (44, 141, 64), 9: (134, 142, 30), 10: (24, 217, 178),
    11: (191, 201, 184), 12: (220, 52, 52), 13: (118, 70, 40),
}
ART_COLOURS = dict(GAME_COLOURS)

# Block cells
INSET = 4        # gap to the cell edge, so neighbouring blocks show the grid between them
LIP = 8          # darker bottom edge
RADIUS = 16      # outer corner rounding
R_CONCAVE = 5    # inner corner rounding
SEAM = 6         # width of the darker joint between cells of one block
FACE_CY = 47     # symbol centre in a cell (the face sits above the lip)
SYMBOL_SCALE = 1.1  # symbols about half a cell wide: still clear on a 60 px cell

# Frame
WALL_T = 64
WALL_BODY = (40, 44, 62)
WALL_BAND = (62, 68, 92)
WALL_EDGE = (86, 95, 124)
WALL_DEEP = (31, 34, 48)

FLOOR = (234, 238, 245)
FLOOR_ALT = (225, 231, 241)
FLOOR_GROUT = (205, 212, 226)

STONE = (104, 121, 148)

WOOD_DARK = (126, 84, 46)
WOOD = (196, 146, 88)
WOOD_LIGHT = (228, 190, 134)
WOOD_GRAIN = (201, 158, 104)

GOLD = (255, 196, 42)
GOLD_DARK = (196, 118, 18)
GOLD_LIGHT = (255, 228, 120)
STEEL = (172, 181, 196)
STEEL_LIGHT = (222, 228, 236)
STEEL_DARK = (108, 117, 134)
ICE = (214, 240, 255)
ICE_LINE = (150, 205, 240)
INK = (38, 40, 56)



# ---------------------------------------------------------------- shared pieces


def loops_cmds(loops):
    cmds = []
    for pts, radii in loops:
        cmds += rounded_poly_cmds(pts, radii)
    return cmds


def outline(grid, top=INSET, right=INSET, bottom=INSET, left=INSET, r=RADIUS, rc=R_CONCAVE, ox=0.0, oy=0.0):
    loops = grid_outline(grid, dict(top=top, right=right, bottom=bottom, left=left), r, rc)
    cmds = loops_cmds(loops)
    return transform(cmds, affine(1, 0, ox, oy)) if (ox or oy) else cmds


def draw_symbol(svg, colour_no, cx, cy, scale, base, outline_alpha=0.75):
    """The colour's white symbol with a dark rim below it so it reads on light colours too."""
    cmds, rule = symbol(SYMBOL_OF[colour_no])
    dark = shade(base, 0.42)
    under = transform(cmds, affine(scale, 0, cx, cy + 2.4 * scale))
    svg.path(under, fill=dark, stroke=dark, stroke_width=6 * scale, stroke_linejoin="round",
             fill_rule=rule, opacity=outline_alpha)
    svg.path(transform(cmds, affine(scale, 0, cx, cy)), fill=WHITE, fill_rule=rule)


def seams(svg, grid, colour, width=SEAM, lip=LIP, inset=INSET):
    """Darker joints between neighbouring cells of one piece."""
    for (i, j) in grid:
        if (i + 1, j) in grid:  # vertical joint
            top = j * CELL if {(i, j - 1), (i + 1, j - 1)} <= grid else j * CELL + inset
            bot = (j + 1) * CELL if {(i, j + 1), (i + 1, j + 1)} <= grid else (j + 1) * CELL - inset - lip
            svg.rect((i + 1) * CELL - width / 2, top, width, bot - top, colour)
        if (i, j + 1) in grid:  # horizontal joint
            lft = i * CELL if {(i - 1, j), (i - 1, j + 1)} <= grid else i * CELL + inset
            rgt = (i + 1) * CELL if {(i + 1, j), (i + 1, j + 1)} <= grid else (i + 1) * CELL - inset
            svg.rect(lft, (j + 1) * CELL - width / 2, rgt - lft, width, colour)


def raised_body(svg, grid, colour, lip_colour, light_colour, light=4, lip=LIP):
    """A piece standing on the floor: darker bottom edge, light top edge, flat face."""
    svg.path(outline(grid), fill=lip_colour)
    svg.path(outline(grid, bottom=INSET + lip), fill=light_colour)
    svg.path(outline(grid, top=INSET + light, bottom=INSET + lip), fill=colour)

# ---------------------------------------------------------------- board


def make_board(w):
    for name, face in (("cell", FLOOR), ("cell_alt", FLOOR_ALT)):
        s = Svg(CELL, CELL)
        s.rect(0, 0, CELL, CELL, FLOOR_GROUT)
        # a recessed tile: the shadow along its top edge says "lower than the blocks"
        s.rect(3, 3, 94, 94, shade(face, 0.93), rx=10)
        s.rect(3, 6.5, 94, 90.5, face, rx=10)
        w.save(f"board/{name}.svg", s)

# ---------------------------------------------------------------- blocks


def stone_texture(svg, grid, seed, base):
    """Flecks and a hairline crack so grey blocks read as stone, kept off the symbol."""
    rnd = random.Random(seed)
    for (i, j) in sorted(grid):
        x0, y0 = i * CELL, j * CELL
        placed = 0
        while placed < 7:
            x, y = x0 + rnd.uniform(14, 86), y0 + rnd.uniform(14, 80)
            if math.hypot(x - x0 - 50, y - y0 - FACE_CY) < 33:
                continue
            r = rnd.uniform(1.8, 3.6)
            col = shade(base, 0.82) if placed % 3 else tint(base, 0.45)
            svg.circle(x, y, r, col)
            placed += 1
        corner = rnd.choice([(1, 1), (-1, 1), (1, -1), (-1, -1)])
        cx, cy = x0 + 50 + corner[0] * 36, y0 + FACE_CY + corner[1] * 32
        pts = [(cx, cy), (cx - corner[0] * 7, cy - corner[1] * 2), (cx - corner[0] * 10, cy - corner[1] * 9)]
        svg.path(poly_cmds(pts)[:-1], fill="none", stroke=shade(base, 0.72), stroke_width=2.2,
                 stroke_linejoin="round", stroke_linecap="round")


def make_blocks(w):
    meta = {}
    for sid, cells in BLOCK_SHAPES.items():
        lay = Layout(cells)
        for c in range(1, 14):
            base = ART_COLOURS[c]
            s = Svg(lay.cols * CELL, lay.rows * CELL)
            if c == 11:
                # no joints between cells: the cells of one block read as one piece
                raised_body(s, lay.grid, base, shade(base, 0.66), tint(base, 0.35), light=3)
                stone_texture(s, lay.grid, f"stone{sid}", base)
            else:
                raised_body(s, lay.grid, base, shade(base, 0.68), tint(base, 0.3))
            # A dark rim round the whole piece: two blocks of one colour side by side read as two.
            s.path(outline(lay.grid, top=INSET + 1.5, right=INSET + 1.5, bottom=INSET + 1.5, left=INSET + 1.5,
                           r=RADIUS - 1.5), fill="none", stroke=shade(base, 0.45), stroke_width=3,
                   stroke_linejoin="round")
            for (i, j) in sorted(lay.grid):
                draw_symbol(s, c, i * CELL + 50, j * CELL + FACE_CY, SYMBOL_SCALE, base)
            w.save(f"blocks/shape{sid}_c{c}.svg", s)
        make_shape_light(w, sid, lay)
        make_shape_ice(w, sid, lay)
        meta[str(sid)] = shape_meta(lay, f"blocks/shape{sid}_c{{C}}.svg")
    return meta


def make_shape_light(w, sid, lay):
    """The glow of a held block: one outline around all its cells (white, tinted by the game)."""
    s = Svg(lay.cols * CELL, lay.rows * CELL)
    for width, op in ((12, 0.14), (8, 0.26), (4.5, 0.5), (2.2, 0.95)):
        s.path(outline(lay.grid), fill="none", stroke=WHITE, stroke_width=width, opacity=op, stroke_linejoin="round")
    w.save(f"overlays/light_shape{sid}.svg", s)


def make_shape_ice(w, sid, lay):
    """Ice over a whole block: a thin frost over the face, a white rim along the outline and glints
    in the cell corners, so the colour symbol in each cell stays in plain sight."""
    s = Svg(lay.cols * CELL, lay.rows * CELL)
    s.path(outline(lay.grid), fill=ICE, opacity=0.34)
    s.path(outline(lay.grid, top=INSET + 2, right=INSET + 2, bottom=INSET + 2, left=INSET + 2, r=RADIUS - 2),
           fill="none", stroke=WHITE, stroke_width=3.5, opacity=0.95)
    for (i, j) in sorted(lay.grid):
        x0, y0 = i * CELL, j * CELL
        # glints in the top-left corner, a streak in the bottom-right one: off the symbol
        s.polygon([(x0 + 10, y0 + 26), (x0 + 26, y0 + 10), (x0 + 34, y0 + 10), (x0 + 10, y0 + 34)], WHITE, opacity=0.6)
        s.polygon([(x0 + 74, y0 + 90), (x0 + 90, y0 + 74), (x0 + 90, y0 + 80), (x0 + 80, y0 + 90)], WHITE, opacity=0.5)
        snowflake(s, x0 + 84, y0 + 15, 6, WHITE, 2)
    w.save(f"overlays/ice_shape{sid}.svg", s)


def shape_meta(lay, file):
    ax, ay = lay.anchor
    return {
        "cells": [list(c) for c in lay.cells],
        "minX": lay.min_x, "maxX": lay.max_x, "maxY": lay.max_y,
        "width": lay.cols * CELL, "height": lay.rows * CELL,
        # centre of cell (0, 0) in SVG px, y down
        "anchorCentre": [ax * CELL + 50, ay * CELL + 50],
        "file": file,
    }

# ---------------------------------------------------------------- covers


def make_covers(w):
    meta = {}
    for sid, cells in COVER_SHAPES.items():
        lay = Layout(cells)
        s = Svg(lay.cols * CELL, lay.rows * CELL)
        g = lay.grid
        raised_body(s, g, WOOD, WOOD_DARK, tint(WOOD, 0.25), light=4, lip=7)
        for (i, j) in sorted(g):
            x0, y0 = i * CELL, j * CELL
            # panel edges reach into the frame of a neighbour of the same crate
            l = x0 + (14 if (i - 1, j) not in g else 8)
            r = x0 + CELL - (14 if (i + 1, j) not in g else 8)
            t = y0 + (14 if (i, j - 1) not in g else 8)
            b = y0 + CELL - (20 if (i, j + 1) not in g else 8)
            s.rect(l, t, r - l, b - t, WOOD_LIGHT, rx=4)
            for k in (1, 2):
                y = t + (b - t) * k / 3
                s.rect(l, y - 1.2, r - l, 2.4, WOOD_GRAIN)
            # diagonal brace, bottom-left to top-right, kept inside the panel
            band = 9
            brace = [(l, b - band), (l, b), (l + band, b), (r, t + band), (r, t), (r - band, t)]
            s.polygon(brace, WOOD)
        for (i, j) in sorted(g):
            x0, y0 = i * CELL, j * CELL
            for (nx, ny) in ((x0 + 9, y0 + 9), (x0 + 91, y0 + 9), (x0 + 9, y0 + 84), (x0 + 91, y0 + 84)):
                s.circle(nx, ny, 2.6, WOOD_DARK)
        seams(s, g, shade(WOOD, 0.8), width=3, lip=7)
        ax, ay = lay.anchor
        cx, cy = ax * CELL + 50, ay * CELL + 50
        s.circle(cx, cy + 2, 28, shade(WOOD, 0.62))
        s.circle(cx, cy, 28, (250, 241, 222))
        s.circle(cx, cy, 26.5, "none", stroke=(168, 120, 70), stroke_width=3)
        w.save(f"covers/cover{sid}.svg", s)
        make_shape_light(w, sid, lay)
        make_shape_ice(w, sid, lay)
        m = shape_meta(lay, f"covers/cover{sid}.svg")
        m["labelCentre"] = [cx, cy]
        m["labelRadius"] = 25
        meta[str(sid)] = m
    return meta

# ---------------------------------------------------------------- walls


def wall_strip(s, x0, length, y0=0.0):
    """The frame's rail between x0 and x0 + length, 64 px thick: the same at every x, so pieces
    laid end to end (and the doors, which carry it too) join without a seam."""
    s.rect(x0, y0, length, WALL_T, WALL_BODY)
    s.rect(x0, y0 + 7, length, 50, WALL_BAND)
    s.rect(x0, y0 + 7, length, 3, WALL_EDGE)
    s.rect(x0, y0 + 54, length, 3, WALL_DEEP)


def make_walls(w):
    for n in range(1, 13):
        s = Svg(n * CELL, WALL_T)
        wall_strip(s, 0, n * CELL)
        # bolts at every cell middle give the frame the board's rhythm
        for k in range(n):
            bolt(s, k * CELL + 50, 32)
        w.save(f"walls/wall_{n}.svg", s)
    # corner: both rails cross under a square cap; as thick as the rails, with their bands on
    # the same lines, so the frame runs on without a step
    c = WALL_T
    s = Svg(c, c)
    s.rect(0, 0, c, c, WALL_BODY)
    s.rect(0, 7, c, 50, WALL_BAND)
    s.rect(7, 0, 50, c, WALL_BAND)
    s.rect(0, 7, c, 3, WALL_EDGE)
    s.rect(0, 54, c, 3, WALL_DEEP)
    s.rect(7, 0, 3, c, WALL_EDGE)
    s.rect(54, 0, 3, c, WALL_DEEP)
    s.rect(5, 5, 54, 54, WALL_DEEP, rx=12)
    s.rect(6, 6, 52, 50, tint(WALL_BAND, 0.12), rx=11)
    s.rect(6, 6, 52, 4, tint(WALL_BAND, 0.28), rx=2)
    bolt(s, 32, 31, 7)
    w.save("walls/corner.svg", s)
    # tile: a wall block standing in a hole of the board
    s = Svg(CELL, CELL)
    s.rect(0, 0, CELL, CELL, WALL_BODY)
    s.rect(5, 5, 90, 90, WALL_DEEP, rx=12)
    s.rect(5, 5, 90, 86, WALL_BAND, rx=12)
    s.rect(5, 5, 90, 4, WALL_EDGE, rx=2)
    s.rect(20, 20, 60, 56, shade(WALL_BAND, 0.86), rx=8)
    s.rect(20, 72, 60, 4, shade(WALL_BAND, 0.72), rx=2)
    for (bx, by) in ((14, 14), (86, 14), (14, 82), (86, 82)):
        bolt(s, bx, by, 4)
    w.save("walls/tile.svg", s)


def bolt(s, x, y, r=5.0):
    s.circle(x, y + 1.2, r, WALL_DEEP)
    s.circle(x, y, r, WALL_EDGE)
    s.circle(x - r * 0.25, y - r * 0.3, r * 0.45, tint(WALL_EDGE, 0.3))

# ---------------------------------------------------------------- doors


def door_segment_box(n, k):
    """Inner panel of segment k of an n-cell door."""
    return k * CELL + 13, 13, 74, 36


def make_doors(w):
    for n in range(1, 4):
        L = n * CELL
        for c in range(1, 14):
            base = ART_COLOURS[c]
            s = Svg(L, WALL_T)
            wall_strip(s, 0, L)
            # the door leaf: the colour, darker on its inner (board) edge
            s.path(rounded_rect_cmds(4, 5, L - 8, 54, 11), fill=shade(base, 0.66))
            s.path(rounded_rect_cmds(4, 5, L - 8, 50, 11), fill=tint(base, 0.45 if luminance(base) > 0.45 else 0.28))
            s.path(rounded_rect_cmds(4, 8, L - 8, 47, 10), fill=base)
            # a light colour darkened turns muddy (yellow reads olive on the dark wall): its panels
            # stay close to the colour itself
            light = luminance(base) > 0.45
            for k in range(n):
                x, y, pw, ph = door_segment_box(n, k)
                s.path(rounded_rect_cmds(x, y, pw, ph, 8), fill=shade(base, 0.9 if light else 0.74))
                s.path(rounded_rect_cmds(x, y, pw, 4, 2), fill=shade(base, 0.72 if light else 0.6))
                cx = k * CELL + 50
                # chevrons point out of the board
                for dx in (-30, 30):
                    chev = [(cx + dx - 6, 35), (cx + dx, 28), (cx + dx + 6, 35)]
                    s.path(poly_cmds(chev)[:-1], fill="none", stroke=WHITE, stroke_width=3.2,
                           stroke_linecap="round", stroke_linejoin="round", opacity=0.7)
                draw_symbol(s, c, cx, 31, 0.64, base)
            w.save(f"doors/door{n}_c{c}.svg", s)
        make_door_star(w, n)
        make_door_bar(w, n)
        make_door_ice(w, n)
    make_door_lock(w, "right")
    make_door_lock(w, "left")


def gold_star(s, cx, cy, r, outline_w=None):
    pts = star_points(cx, cy, r, r * 0.47)
    s.path(rounded_poly_cmds(pts, r * 0.08), fill=GOLD, stroke=GOLD_DARK,
           stroke_width=outline_w if outline_w else r * 0.16, stroke_linejoin="round")
    inner = star_points(cx, cy - r * 0.05, r * 0.5, r * 0.24)
    s.path(rounded_poly_cmds(inner, r * 0.04), fill=GOLD_LIGHT)


def make_door_star(w, n):
    L = n * CELL
    s = Svg(L, WALL_T)
    s.path(rounded_rect_cmds(3.5, 4.5, L - 7, 55, 12), fill="none", stroke=GOLD, stroke_width=5)
    s.path(rounded_rect_cmds(3.5, 4.5, L - 7, 55, 12), fill="none", stroke=GOLD_DARK, stroke_width=1.5,
           opacity=0.8)
    for k in range(n):
        gold_star(s, k * CELL + 84, 14, 11)
    w.save(f"doors/star{n}.svg", s)


def metal_bar(s, x, y, wd, h, r=3):
    s.path(rounded_rect_cmds(x, y, wd, h, r), fill=STEEL_DARK)
    s.path(rounded_rect_cmds(x, y, wd, h - 3, r), fill=STEEL)
    s.rect(x + r, y + 1.5, wd - 2 * r, 2.5, STEEL_LIGHT)


def rivet(s, x, y, r=3.2):
    s.circle(x, y + 0.8, r, STEEL_DARK)
    s.circle(x, y, r, STEEL_LIGHT)


def make_door_bar(w, n):
    """The mechanical door's bars: two rails on posts, the symbol still seen between them."""
    L = n * CELL
    s = Svg(L, WALL_T)
    posts = [4] + [k * CELL - 6 for k in range(1, n)] + [L - 16]
    for x in posts:
        metal_bar(s, x, 3, 12, 58, 4)
    for y in (8, 42):
        metal_bar(s, 2, y, L - 4, 14, 5)
        for x in posts:
            rivet(s, x + 6, y + 6)
    w.save(f"doors/bar{n}.svg", s)


def make_door_ice(w, n):
    L = n * CELL
    s = Svg(L, WALL_T)
    s.path(rounded_rect_cmds(2, 2, L - 4, 60, 12), fill=ICE, opacity=0.42)
    s.path(rounded_rect_cmds(3.5, 3.5, L - 7, 57, 11), fill="none", stroke=WHITE, stroke_width=3, opacity=0.95)
    rnd = random.Random(f"doorice{n}")
    for k in range(n):
        x0 = k * CELL
        # glints
        s.polygon([(x0 + 14, 44), (x0 + 34, 12), (x0 + 42, 12), (x0 + 22, 44)], WHITE, opacity=0.55)
        s.polygon([(x0 + 30, 44), (x0 + 50, 12), (x0 + 54, 12), (x0 + 34, 44)], WHITE, opacity=0.45)
        # a crack from the top edge
        cx = x0 + rnd.uniform(60, 80)
        pts = [(cx, 4), (cx - 5, 18), (cx + 3, 28), (cx - 2, 40)]
        s.path(poly_cmds(pts)[:-1], fill="none", stroke=ICE_LINE, stroke_width=2, stroke_linejoin="round",
               stroke_linecap="round")
        s.path(poly_cmds([(cx + 3, 28), (cx + 11, 33)])[:-1], fill="none", stroke=ICE_LINE, stroke_width=1.6,
               stroke_linecap="round")
        # frost crystals on the corners
        for (fx, fy) in ((x0 + 84, 48), (x0 + 10, 14)):
            snowflake(s, fx, fy, 5, WHITE, 1.8)
    w.save(f"doors/ice{n}.svg", s)


def snowflake(s, x, y, r, col, width, opacity=1.0):
    for a in (0, 60, 120):
        t = math.radians(a)
        dx, dy = r * math.cos(t), r * math.sin(t)
        s.line(x - dx, y - dy, x + dx, y + dy, col, width, stroke_linecap="round", opacity=opacity)


def padlock(s, cx, top, bottom, body_w, shackle_w):
    """A gold padlock from top (shackle) to bottom (body); returns the centre of its face."""
    bh = (bottom - top) * 0.6
    bx, by = cx - body_w / 2, bottom - bh
    r = shackle_w / 2
    sh = [("M", cx - r, by + 4), ("L", cx - r, top + r), ("A", r, 0, 1, cx + r, top + r), ("L", cx + r, by + 4)]
    s.path(sh, fill="none", stroke=STEEL_DARK, stroke_width=body_w * 0.2, stroke_linecap="round")
    s.path(sh, fill="none", stroke=STEEL, stroke_width=body_w * 0.12, stroke_linecap="round")
    s.path(transform(sh[:3], affine(1, 0, -body_w * 0.03, 0)), fill="none", stroke=STEEL_LIGHT,
           stroke_width=body_w * 0.035, stroke_linecap="round")
    s.path(rounded_rect_cmds(bx, by, body_w, bh, 9), fill=GOLD_DARK)
    s.path(rounded_rect_cmds(bx, by, body_w, bh - 5, 9), fill=GOLD)
    s.rect(bx + 8, by + 2.5, body_w - 16, 3, GOLD_LIGHT, rx=1.5)
    return cx, by + (bh - 5) / 2 + 1.5


def circular_arrow(s, cx, cy, r, clockwise, col, width, outline=None):
    """Three quarters of a circle with a head at its end."""
    a0, a1 = (-200.0, 50.0) if clockwise else (20.0, -230.0)

    def at(a):
        t = math.radians(a)
        return cx + r * math.cos(t), cy + r * math.sin(t)

    p0, p1 = at(a0), at(a1)
    large = 1
    sweep = 1 if clockwise else 0
    arc = [("M",) + p0, ("A", r, large, sweep) + p1]
    # head: tangent at the end
    t = math.radians(a1)
    tx, ty = (-math.sin(t), math.cos(t)) if clockwise else (math.sin(t), -math.cos(t))
    nx, ny = math.cos(t), math.sin(t)
    hl, hw = width * 2.1, width * 1.7
    tip = (p1[0] + tx * hl, p1[1] + ty * hl)
    head = [tip, (p1[0] + nx * hw, p1[1] + ny * hw), (p1[0] - nx * hw, p1[1] - ny * hw)]
    if outline:
        s.path(arc, fill="none", stroke=outline, stroke_width=width + 3.5, stroke_linecap="round")
        s.path(rounded_poly_cmds(head, 1.5), fill=outline, stroke=outline, stroke_width=3.5,
               stroke_linejoin="round")
    s.path(arc, fill="none", stroke=col, stroke_width=width, stroke_linecap="butt")
    s.path(rounded_poly_cmds(head, 1), fill=col)


def make_door_lock(w, side):
    s = Svg(70, 70)
    fx, fy = padlock(s, 35, 5, 66, 50, 28)
    circular_arrow(s, fx, fy + 0.5, 10, side == "right", WHITE, 4.5, outline=shade(GOLD_DARK, 0.7))
    w.save(f"doors/lock_{side}.svg", s)

# ---------------------------------------------------------------- overlays on blocks


def outlined(s, cmds, fill, outline_col, width, opacity=1.0, rule=None, oy=0.0):
    """A shape with a rim drawn under it (one piece, no inner lines)."""
    under = transform(cmds, affine(1, 0, 0, oy)) if oy else cmds
    s.path(under, fill=outline_col, stroke=outline_col, stroke_width=width, stroke_linejoin="round",
           opacity=opacity, fill_rule=rule)
    s.path(cmds, fill=fill, fill_rule=rule)


def make_overlays(w):
    rim = (20, 24, 40)
    # movement arrows: two heads by the cell edges, the middle left clear for the colour symbol
    for name, rot in (("arrow_updown", 0), ("arrow_leftright", 90)):
        s = Svg(CELL, CELL)
        for flip in (1, -1):
            # wholly outside the symbol's 60 px box around the middle
            head = [(50, 50 - flip * 46), (65, 50 - flip * 31.5), (35, 50 - flip * 31.5)]
            m = affine(1, rot, 0, 0)
            m = compose(affine(1, 0, 50, 50), compose(m, affine(1, 0, -50, -50)))
            shape = rounded_poly_cmds(head, 3)
            s.path(transform(shape, m), fill=rim, stroke=rim, stroke_width=5, stroke_linejoin="round", opacity=0.5)
            s.path(transform(shape, m), fill=WHITE)
        w.save(f"overlays/{name}.svg", s)


    s = Svg(60, 60)
    gold_star(s, 30, 31.5, 27, 3.5)
    w.save("overlays/star.svg", s)

    # lock with a plate for its count
    s = Svg(70, 70)
    fx, fy = padlock(s, 35, 3, 68, 58, 32)
    s.path(rounded_rect_cmds(fx - 17, fy - 11.5, 34, 23, 7), fill=(255, 246, 222))
    s.path(rounded_rect_cmds(fx - 17, fy - 11.5, 34, 23, 7), fill="none", stroke=GOLD_DARK, stroke_width=1.5)
    w.save("overlays/lock.svg", s)

    # the plate under a key or a pair of scissors: dark, so a marker of any colour reads on a block
    # of any colour, and it marks the marker as one piece
    s = Svg(60, 60)
    s.circle(30, 31.5, 27, (0, 0, 0), opacity=0.3)
    s.circle(30, 30, 27, WHITE)
    s.circle(30, 30, 24.5, INK)
    w.save("overlays/plate.svg", s)

    make_key(w)
    make_scissors(w)
    make_rope(w)
    make_bomb(w)


    # badge of a block hidden inside another
    for c in range(1, 14):
        base = ART_COLOURS[c]
        s = Svg(40, 40)
        s.circle(20, 21, 18.5, shade(base, 0.55))
        s.circle(20, 20, 18.5, WHITE)
        s.circle(20, 20, 16, base)
        draw_symbol(s, c, 20, 19.5, 0.5, base)
        w.save(f"overlays/child_c{c}.svg", s)

    # glue joints
    for name, (gw, gh) in (("adhesion_h", (40, 20)), ("adhesion_v", (20, 40))):
        s = Svg(gw, gh)
        amber, amber_dark = (255, 190, 60), (196, 120, 20)
        if gw > gh:
            blob = rounded_rect_cmds(3, 3, 34, 14, 7)
            drops = [(10, 16.5, 3.2), (29, 16, 2.6)]
            shine = (9, 6, 14, 2.5)
        else:
            blob = rounded_rect_cmds(3, 3, 14, 34, 7)
            drops = [(16.5, 11, 3.2), (16, 29, 2.6)]
            shine = (6, 9, 2.5, 14)
        s.path(blob, fill=amber_dark, stroke=amber_dark, stroke_width=2.5, stroke_linejoin="round")
        s.path(blob, fill=amber, opacity=0.95)
        for (x, y, r) in drops:
            s.circle(x, y, r, amber)
        s.rect(*shine, WHITE, rx=1.2, opacity=0.7)
        w.save(f"overlays/{name}.svg", s)


def make_key(w):
    s = Svg(70, 70)
    # drawn lying flat, then turned to a diagonal
    bow = circle_cmds(-17, 0, 12) + circle_cmds(-17, 0, 5)
    shaft = rounded_rect_cmds(-7, -4.5, 38, 9, 2)
    bit1 = rounded_rect_cmds(17, 3, 5.5, 10, 1.5)
    bit2 = rounded_rect_cmds(25, 3, 5.5, 7, 1.5)
    m = affine(1, -45, 37, 35)
    parts = [transform(p, m) for p in (shaft, bit1, bit2)]
    bowt = transform(bow, m)
    for p in parts:
        s.path(p, fill=GOLD_DARK, stroke=GOLD_DARK, stroke_width=4, stroke_linejoin="round")
    s.path(bowt, fill=GOLD_DARK, stroke=GOLD_DARK, stroke_width=4, stroke_linejoin="round", fill_rule="evenodd")
    for p in parts:
        s.path(p, fill=GOLD)
    s.path(bowt, fill=GOLD, fill_rule="evenodd")
    hl = transform(rounded_rect_cmds(-4, -3, 30, 2.5, 1), m)
    s.path(hl, fill=GOLD_LIGHT)
    s.path(transform(circle_cmds(-21, -4, 3), m), fill=GOLD_LIGHT, opacity=0.9)
    w.save("overlays/key.svg", s)


def make_scissors(w):
    """White, so the game can tint it; only a faint dark rim stays dark."""
    s = Svg(70, 70)
    px, py = 35, 34  # pivot
    parts = []
    for side in (1, -1):
        blade = [(-5, 4), (5.5, -2), (2.2, -30), (-1.8, -30.5)]
        parts.append((transform(rounded_poly_cmds(blade, [3, 3, 2, 2]), affine(1, side * 21, px, py)), None))
    for side in (1, -1):
        mh = affine(1, -side * 30, px, py)
        parts.append((transform(rounded_rect_cmds(-3.2, 0, 6.4, 12, 1.5), mh), None))
        parts.append((transform(circle_cmds(0, 20.5, 10.5) + circle_cmds(0, 20.5, 5.5), mh), "evenodd"))
    for p, rule in parts:
        s.path(p, fill=(0, 0, 0), stroke=(0, 0, 0), stroke_width=4.5, stroke_linejoin="round", opacity=0.3,
               fill_rule=rule)
    for p, rule in parts:
        s.path(p, fill=WHITE, fill_rule=rule)
    s.circle(px, py, 3.2, (190, 190, 190))
    w.save("overlays/scissors.svg", s)


def make_rope(w):
    """A twisted rope, white and light grey so the game's tint gives it light and shade. The
    strands repeat every 100 / 12 px and those crossing an end are drawn on both ends, so pieces
    laid side by side join into one rope."""
    s = Svg(CELL, 24)
    s.rect(0, 5, CELL, 14, (176, 176, 176))
    pitch = CELL / 12
    strand = rounded_rect_cmds(-4.2, -11, 8.4, 22, 4.2)
    for k in range(-2, 14):
        m = affine(1, 42, k * pitch + pitch / 2, 12)
        s.path(transform(strand, m), fill=WHITE, stroke=(168, 168, 168), stroke_width=1.4)
    for k in range(-2, 14):
        shine = transform(rounded_rect_cmds(-1.3, -7, 2.6, 9, 1.3), affine(1, 42, k * pitch + pitch / 2 - 1.2, 10))
        s.path(shine, fill=WHITE)
    w.save("overlays/rope_h.svg", s)


def make_bomb(w):
    """A dark bomb; the game writes its seconds in light figures on the plain middle at (38, 48)."""
    s = Svg(80, 80)
    cx, cy, r = 38, 48, 29
    s.circle(cx, cy + 2, r, (18, 20, 28))
    s.circle(cx, cy, r, (52, 56, 72))
    s.ellipse(cx - 13, cy - 15, 8, 5, WHITE, opacity=0.22)
    # neck
    neck = rounded_rect_cmds(-8, -6, 16, 12, 2.5)
    s.path(transform(neck, affine(1, 40, cx + 19, cy - 21)), fill=(96, 102, 122))
    # fuse
    fuse = [("M", cx + 22, cy - 25), ("C", cx + 28, cy - 33, cx + 30, cy - 37, cx + 36, cy - 38)]
    s.path(fuse, fill="none", stroke=(120, 90, 60), stroke_width=3.5, stroke_linecap="round")
    # spark
    sx, sy = cx + 37, cy - 39
    s.path(rounded_poly_cmds(star_points(sx, sy, 9, 3.6, 8, -90), 0.8), fill=(255, 150, 30))
    s.path(rounded_poly_cmds(star_points(sx, sy, 5, 2.2, 4, -45), 0.5), fill=(255, 236, 130))
    w.save("overlays/bomb.svg", s)

# ---------------------------------------------------------------- gates


def make_gates(w):
    for c in range(1, 11):
        base = ART_COLOURS[c]
        s = Svg(CELL, CELL)
        s.path(rounded_rect_cmds(3, 3, 94, 94, 14), fill=base, opacity=0.28)
        clip = rounded_rect_outline(12, 12, 76, 76, 7)
        for k in range(-6, 7):
            x = 50 + k * 17
            band = [(x - 60, 110), (x - 60 + 8, 110), (x + 60 + 8, -10), (x + 60, -10)]
            piece = clip_convex(band, clip)
            if len(piece) >= 3:
                s.polygon(piece, base, opacity=0.5)
        s.path(rounded_rect_cmds(6, 6, 88, 88, 12), fill="none", stroke=base, stroke_width=6, opacity=0.95)
        s.path(rounded_rect_cmds(6, 6, 88, 88, 12), fill="none", stroke=WHITE, stroke_width=1.5, opacity=0.6)
        s.circle(50, 51.5, 25, shade(base, 0.7))
        s.circle(50, 50, 25, base)
        draw_symbol(s, c, 50, 50, 0.72, base)
        w.save(f"gates/gate_c{c}.svg", s)


# ---------------------------------------------------------------- obstacles


def make_obstacles(w):
    """A riveted steel block with a tread-plate top: fixed, unlike the wooden crates and the
    stone-grey blocks, and lighter than the frame."""
    s = Svg(CELL, CELL)
    g = {(0, 0)}
    raised_body(s, g, STONE, shade(STONE, 0.6), tint(STONE, 0.32), light=4)
    s.path(rounded_rect_cmds(14, 14, 72, 66, 8), fill=shade(STONE, 0.8))
    s.path(rounded_rect_cmds(14, 16.5, 72, 63.5, 8), fill=tint(STONE, 0.1))
    for row in range(4):
        for col in range(4):
            x, y = 23 + col * 18, 26 + row * 15
            rot = 35 if (row + col) % 2 == 0 else -35
            lz = transform(rounded_rect_cmds(-6, -2, 12, 4, 2), affine(1, rot, x, y))
            s.path(transform(lz, affine(1, 0, 0, 1.3)), fill=shade(STONE, 0.72))
            s.path(lz, fill=tint(STONE, 0.38))
    for (x, y) in ((9.5, 10), (90.5, 10), (9.5, 83), (90.5, 83)):
        s.circle(x, y + 1, 3.4, shade(STONE, 0.55))
        s.circle(x, y, 3.4, tint(STONE, 0.5))
    w.save("obstacles/stone.svg", s)


# ---------------------------------------------------------------- effects and guides


def make_effects(w):
    # ice breaking: shards thrown out from the middle
    s = Svg(120, 120)
    rnd = random.Random("burst")
    for k in range(11):
        a = math.radians(k * 360 / 11 + rnd.uniform(-8, 8))
        r0, r1 = rnd.uniform(12, 20), rnd.uniform(44, 57)
        wdt = math.radians(rnd.uniform(7, 12))
        pts = [(60 + r0 * math.cos(a - wdt), 60 + r0 * math.sin(a - wdt)),
               (60 + r1 * math.cos(a), 60 + r1 * math.sin(a)),
               (60 + r0 * math.cos(a + wdt), 60 + r0 * math.sin(a + wdt))]
        s.polygon(pts, ICE if k % 2 else WHITE, opacity=0.9)
        s.polygon(pts[:2] + [(60 + r0 * 1.1 * math.cos(a), 60 + r0 * 1.1 * math.sin(a))], ICE_LINE, opacity=0.5)
    for k in range(9):
        a = math.radians(k * 40 + 20)
        r = rnd.uniform(26, 42)
        x, y = 60 + r * math.cos(a), 60 + r * math.sin(a)
        s.polygon(regular_points(x, y, rnd.uniform(3, 5.5), 3, rnd.uniform(0, 120)), WHITE, opacity=0.85)
    s.circle(60, 60, 16, WHITE, opacity=0.5)
    s.circle(60, 60, 9, WHITE, opacity=0.8)
    w.save("effects/burst.svg", s)

    # a block leaving: a white flash, tinted by the game
    s = Svg(CELL, CELL)
    for r, op in ((48, 0.1), (38, 0.16), (28, 0.26), (18, 0.45), (10, 0.85)):
        s.circle(50, 50, r, WHITE, opacity=op)
    for k in range(8):
        a = math.radians(k * 45)
        ln = 46 if k % 2 == 0 else 34
        tip = (50 + ln * math.cos(a), 50 + ln * math.sin(a))
        side = math.radians(k * 45 + 90)
        wd = 3.5
        s.polygon([(50 + wd * math.cos(side), 50 + wd * math.sin(side)), tip,
                   (50 - wd * math.cos(side), 50 - wd * math.sin(side))], WHITE, opacity=0.7)
    w.save("effects/exit_part.svg", s)

    s = Svg(40, 40)
    s.circle(20, 20, 12, WHITE, opacity=0.25)
    s.path(rounded_poly_cmds(star_points(20, 20, 19, 4.5, 4, -90), 1), fill=WHITE)
    s.path(rounded_poly_cmds(star_points(20, 20, 9, 2.5, 4, -45), 0.5), fill=WHITE, opacity=0.8)
    w.save("effects/spark.svg", s)


def make_guides(w):
    # a hand pointing up; the fingertip is at (42, 5)
    s = Svg(110, 130)
    ink = INK
    finger = rounded_rect_cmds(31, 5, 22, 72, 11)
    fingers = [rounded_rect_cmds(50, 52, 20, 30, 10), rounded_rect_cmds(67, 56, 19, 30, 9.5),
               rounded_rect_cmds(83, 61, 17, 28, 8.5)]
    thumb = transform(rounded_rect_cmds(-9.5, -25, 19, 44, 9.5), affine(1, -50, 27, 88))
    palm = rounded_poly_cmds([(31, 64), (96, 72), (98, 100), (86, 124), (42, 124), (25, 98), (29, 72)],
                             [6, 10, 14, 10, 12, 14, 6])
    cuff = rounded_rect_cmds(40, 112, 48, 16, 4)
    shapes = [palm, finger] + fingers + [thumb]
    for p in shapes + [cuff]:
        s.path(p, fill=ink, stroke=ink, stroke_width=7, stroke_linejoin="round")
    for p in shapes:
        s.path(p, fill=WHITE)
    # the folded fingers' tips, drawn as their own outlines over the palm
    for p in fingers:
        s.path(p, fill="none", stroke=ink, stroke_width=2.6)
    s.path(finger, fill="none", stroke=ink, stroke_width=2.6)
    s.path(rounded_rect_cmds(35, 9, 14, 12, 6), fill=(214, 222, 236))
    s.path(cuff, fill=(120, 170, 235))
    s.rect(40, 112, 48, 4, (160, 198, 245))
    w.save("guide/hand.svg", s)

    # the hairdryer that melts ice
    s = Svg(160, 120)
    body, body_dark, accent = (250, 122, 140), (196, 70, 92), (255, 214, 222)
    handle = transform(rounded_rect_cmds(-11, 0, 22, 54, 10), affine(1, 14, 50, 62))
    nozzle = rounded_poly_cmds([(70, 26), (124, 34), (124, 66), (70, 74)], [2, 4, 4, 2])
    tip = rounded_rect_cmds(120, 30, 14, 40, 4)
    back = circle_cmds(52, 50, 34)
    for p in (handle, nozzle, tip, back):
        s.path(p, fill=INK, stroke=INK, stroke_width=6, stroke_linejoin="round")
    s.path(handle, fill=body_dark)
    s.path(nozzle, fill=body)
    s.path(tip, fill=(90, 96, 120))
    s.path(back, fill=body)
    s.rect(76, 33, 42, 5, accent, rx=2.5)
    s.circle(52, 50, 21, body_dark)
    s.circle(52, 50, 16, (255, 160, 172))
    for k in range(6):
        a = math.radians(k * 60 + 15)
        s.line(52 + 5 * math.cos(a), 50 + 5 * math.sin(a), 52 + 15 * math.cos(a), 50 + 15 * math.sin(a),
               body_dark, 3, stroke_linecap="round")
    s.circle(52, 50, 5, body_dark)
    s.circle(57, 90, 4, (255, 214, 90))
    # warm air
    for k, y in enumerate((36, 50, 64)):
        wave = [("M", 140, y), ("C", 145, y - 5, 150, y + 5, 156, y)]
        s.path(wave, fill="none", stroke=(255, 150, 60), stroke_width=3.5, stroke_linecap="round")
    w.save("guide/hairdryer.svg", s)


def make_hammer(w):
    # the hammer that swings down onto a block: steel head on a wooden handle, drawn upright; the
    # hand holds it at (45, 130), the head's middle is a cell (100 px) above that
    s = Svg(90, 150)
    handle = rounded_rect_cmds(36, 44, 18, 100, 9)
    neck = rounded_rect_cmds(30, 40, 30, 20, 5)
    head = rounded_rect_cmds(5, 8, 80, 44, 10)
    for p in (handle, neck, head):
        s.path(p, fill=INK, stroke=INK, stroke_width=7, stroke_linejoin="round")
    s.path(handle, fill=WOOD)
    s.path(rounded_rect_cmds(36, 44, 7, 100, 3.5), fill=WOOD_LIGHT)
    for y in (104, 116, 128):  # the grip's wrapping
        s.line(37, y, 53, y - 4, WOOD_DARK, 3, stroke_linecap="round")
    s.path(neck, fill=STEEL_DARK)
    s.path(head, fill=STEEL)
    s.path(rounded_rect_cmds(5, 8, 80, 13, 6.5), fill=STEEL_LIGHT)
    s.path(rounded_rect_cmds(5, 8, 14, 44, 7), fill=STEEL_DARK)   # the striking faces
    s.path(rounded_rect_cmds(71, 8, 14, 44, 7), fill=STEEL_DARK)
    s.rect(23, 26, 44, 5, STEEL_LIGHT, rx=2.5, opacity=0.7)
    w.save("guide/hammer.svg", s)


def make_fragments(w):
    # what a hammer blow knocks off: three chips (light steel faces in an ink rim, like the
    # hammer's), a puff of dust and the flash of the blow
    chips = [
        [(6, 14), (26, 4), (38, 20), (22, 36), (8, 30)],
        [(4, 8), (30, 6), (24, 30), (10, 26)],
        [(8, 4), (28, 12), (26, 28), (6, 24)],
    ]
    for k, pts in enumerate(chips, 1):
        s = Svg(42, 40)
        cmds = rounded_poly_cmds(pts, 3)
        s.path(cmds, fill=INK, stroke=INK, stroke_width=5, stroke_linejoin="round")
        s.path(cmds, fill=STEEL_LIGHT)
        cx = sum(x for x, _ in pts) / len(pts)
        cy = sum(y for _, y in pts) / len(pts)
        low = [(x, y) for x, y in pts if y >= cy] + [(cx, cy)]
        s.path(rounded_poly_cmds(sorted(low, key=lambda q: math.atan2(q[1] - cy, q[0] - cx)), 2), fill=STEEL,
               opacity=0.8)
        s.circle(pts[0][0] + 6, pts[0][1] + 2, 2.5, WHITE, opacity=0.9)
        w.save(f"guide/suikuai_chip{k}.svg", s)

    s = Svg(120, 80)
    rnd = random.Random("dust")
    for _ in range(9):
        s.circle(rnd.uniform(26, 94), rnd.uniform(30, 56), rnd.uniform(11, 20), WHITE, opacity=0.55)
    for _ in range(5):
        s.circle(rnd.uniform(30, 90), rnd.uniform(38, 58), rnd.uniform(8, 13), FLOOR_GROUT, opacity=0.5)
    w.save("guide/suikuai_dust.svg", s)

    s = Svg(120, 120)
    s.path(rounded_poly_cmds(star_points(60, 60, 58, 22, 8, -90), 3), fill=GOLD_LIGHT, opacity=0.55)
    s.path(rounded_poly_cmds(star_points(60, 60, 40, 15, 8, -67.5), 2), fill=WHITE, opacity=0.9)
    s.circle(60, 60, 12, WHITE)
    w.save("guide/suikuai_flash.svg", s)
def make_guide_marks(w):
    """The tutorial pictures' own marks, in the hand's look (white in an ink rim): a fat arrow for
    the way a block goes (one file per direction, so nothing needs turning), and the round yes and
    no marks for what is allowed and what is not."""
    ink = INK
    shaft_head = [(8, 38), (58, 38), (58, 18), (92, 50), (58, 82), (58, 62), (8, 62)]
    for name, rot in (("arrow_right", 0), ("arrow_up", -90), ("arrow_left", 180), ("arrow_down", 90)):
        s = Svg(CELL, CELL)
        m = compose(affine(1, 0, 50, 50), compose(affine(1, rot, 0, 0), affine(1, 0, -50, -50)))
        shape = transform(rounded_poly_cmds(shaft_head, [5, 3, 4, 6, 4, 3, 5]), m)
        s.path(transform(shape, affine(1, 0, 0, 3)), fill=ink, stroke=ink, stroke_width=8,
               stroke_linejoin="round", opacity=0.35)
        s.path(shape, fill=ink, stroke=ink, stroke_width=8, stroke_linejoin="round")
        s.path(shape, fill=WHITE)
        w.save(f"guide/{name}.svg", s)

    for name, face in (("yes", (44, 141, 64)), ("no", (220, 52, 52))):
        s = Svg(CELL, CELL)
        s.circle(50, 53, 42, shade(face, 0.55))
        s.circle(50, 50, 42, ink)
        s.circle(50, 50, 37, face)
        s.ellipse(36, 32, 12, 7, WHITE, opacity=0.25)
        if name == "yes":
            s.path([("M", 30, 51), ("L", 44, 65), ("L", 71, 37)], fill="none", stroke=WHITE, stroke_width=11,
                   stroke_linecap="round", stroke_linejoin="round")
        else:
            for a, b, c, d in ((33, 33, 67, 67), (67, 33, 33, 67)):
                s.line(a, b, c, d, WHITE, 11, stroke_linecap="round")
        w.save(f"guide/{name}.svg", s)

# ---------------------------------------------------------------- main


OWN_DIRS = ["board", "blocks", "covers", "walls", "doors", "overlays", "gates", "obstacles", "effects", "guide"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=Path, default=ROOT / "assets" / "sprites")
    args = ap.parse_args()
    out = args.out
    for d in OWN_DIRS:  # only the folders this script owns are cleared
        if (out / d).exists():
            shutil.rmtree(out / d)
    w = Writer(out)
    make_board(w)
    blocks = make_blocks(w)
    covers = make_covers(w)
    make_walls(w)
    make_doors(w)
    make_overlays(w)
    make_gates(w)
    make_obstacles(w)
    make_effects(w)
    make_guides(w)
    make_hammer(w)
    make_fragments(w)
    make_guide_marks(w)
    meta = {
        "cellPx": CELL,
        "note": "cells are (column, row) from the anchor, rows grow up; the SVG box spans columns "
                "minX..maxX and rows 0..maxY, SVG y grows down",
        "blocks": blocks,
        "covers": covers,
    }
    (out / "blocks").mkdir(parents=True, exist_ok=True)
    (out / "blocks" / "shapes.json").write_text(json.dumps(meta, indent=1) + "\n")
    print(f"wrote {len(w.files)} SVG files and blocks/shapes.json under {out}")


if __name__ == "__main__":
    main()
