#!/usr/bin/env python3
"""Writes the interface art under assets/sprites/ui/: panels, buttons, slots, badges, toggles,
the icon set and the background tile. docs/STYLE.md says how they are used.

One SVG px is one canvas unit of the 1080 x 1920 reference canvas. Sliced pictures carry their
border on the root (data-slice="left bottom right top"), so corners keep their radius at any size.
Only what SDL_image's nanosvg draws: rect, circle, ellipse, polygon, path, flat fills and strokes.

    python3 tools/art/make_ui_sprites.py [--out DIR] [--check]
"""
import argparse
import math
import shutil
import sys

sys.dont_write_bytecode = True  # keep the tree free of __pycache__
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from svgkit import (WHITE, Svg, Writer, affine, circle_cmds, poly_cmds, regular_points, rounded_poly_cmds,  # noqa: E402
                    rounded_rect_cmds, shade, star_points, tint, transform)
from symbols import symbol  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]

# ---------------------------------------------------------------- palette (docs/STYLE.md)
# Taken from the board so the screens and the board read as one game.
SKY = (49, 77, 121)          # the camera's clear colour behind the board
SKY_DEEP = (40, 64, 104)
SKY_LIGHT = (58, 88, 136)
NAVY = (40, 44, 62)          # the wall body
NAVY_BAND = (62, 68, 92)
NAVY_EDGE = (86, 95, 124)
SURFACE = (234, 238, 245)    # the floor tile
SURFACE_ALT = (225, 231, 241)
SURFACE_LINE = (205, 212, 226)
INK = (38, 40, 56)
MUTED = (98, 106, 130)
PRIMARY = (44, 141, 64)      # block colour 8
SECONDARY = (32, 138, 212)   # block colour 1
DANGER = (220, 52, 52)       # block colour 12
DISABLED = (128, 134, 150)
GOLD = (255, 196, 42)
GOLD_DARK = (196, 118, 18)
GOLD_LIGHT = (255, 228, 120)
HEART = (232, 62, 84)
STEEL = (172, 181, 196)
STEEL_LIGHT = (222, 228, 236)
STEEL_DARK = (108, 117, 134)
WOOD = (196, 146, 88)
WOOD_DARK = (126, 84, 46)
HAIRDRYER = (250, 122, 140)
HAIRDRYER_DARK = (196, 70, 92)

# ---------------------------------------------------------------- geometry
ICON = 128            # icon grid; content stays inside ICON - 2 * ICON_PAD
ICON_PAD = 8
OUTLINE = 8           # ink outline of object icons
GLYPH = 14            # stroke of glyph icons
RIM = 4               # glyphs' dark rim drawn this far below them

PANEL_R = 48
PANEL_RIM = 6
PANEL_LIP = 12
BUTTON_R = 36
BUTTON_LIP = 12
BUTTON_PRESSED_LIP = 4
BUTTON_LIGHT = 4


class SlicedSvg(Svg):
    """An Svg whose root carries a slicing border (left, bottom, right, top in px)."""

    def __init__(self, w, h, border):
        super().__init__(w, h)
        self.border = border

    def text(self):
        t = super().text()
        slice_attr = " ".join(str(int(v)) for v in self.border)
        return t.replace('viewBox=', f'data-slice="{slice_attr}" viewBox=', 1)



# ---------------------------------------------------------------- panels and buttons


def rrect(x, y, w, h, r):
    return rounded_rect_cmds(x, y, w, h, r)


def make_panels(w):
    # The dialog panel: a floor-coloured face in a navy rim, standing on a darker lip.
    n = 160
    s = SlicedSvg(n, n, (PANEL_R + 8, PANEL_R + PANEL_LIP + 8, PANEL_R + 8, PANEL_R + 8))
    s.path(rrect(0, 0, n, n, PANEL_R), fill=shade(NAVY, 0.8))
    s.path(rrect(0, 0, n, n - PANEL_LIP, PANEL_R), fill=NAVY)
    s.path(rrect(PANEL_RIM, PANEL_RIM, n - 2 * PANEL_RIM, n - PANEL_LIP - 2 * PANEL_RIM, PANEL_R - PANEL_RIM),
           fill=SURFACE)
    w.save("ui/panel.svg", s)

    # A recessed well inside a panel (lists, the settings rows).
    s = SlicedSvg(96, 96, (28, 28, 28, 28))
    s.path(rrect(0, 0, 96, 96, 24), fill=SURFACE_LINE)
    s.path(rrect(0, 4, 96, 92, 24), fill=SURFACE_ALT)
    w.save("ui/well.svg", s)

    # The title ribbon over a panel's top edge, and the dark bar for counters, the toast and HUD rows.
    for name, face, lip in (("title", NAVY_BAND, NAVY), ("bar", NAVY, shade(NAVY, 0.7))):
        h = 96 if name == "title" else 72
        r = 32 if name == "title" else 28
        s = SlicedSvg(h + 32, h, (r + 4, r + 8, r + 4, r + 4))
        s.path(rrect(0, 0, h + 32, h, r), fill=lip)
        s.path(rrect(0, 0, h + 32, h - 6, r), fill=face)
        w.save(f"ui/{name}.svg", s)

    # The backdrop behind a modal: plain; the builder tints it to ink at 60 % opacity.
    s = Svg(32, 32)
    s.rect(0, 0, 32, 32, WHITE)
    w.save("ui/backdrop.svg", s)


def button(face, pressed, size=(192, 128)):
    """A raised key like a block: light top edge, flat face, darker lip; pressed, it sinks."""
    bw, bh = size
    border = (BUTTON_R + 4, BUTTON_R + BUTTON_LIP + 4, BUTTON_R + 4, BUTTON_R + 4)
    s = SlicedSvg(bw, bh, border)
    lip = BUTTON_PRESSED_LIP if pressed else BUTTON_LIP
    top = BUTTON_LIP - lip
    f = shade(face, 0.9) if pressed else face
    s.path(rrect(0, top, bw, bh - top, BUTTON_R), fill=shade(face, 0.62))
    s.path(rrect(0, top, bw, bh - top - lip, BUTTON_R), fill=tint(f, 0.3))
    s.path(rrect(0, top + BUTTON_LIGHT, bw, bh - top - lip - BUTTON_LIGHT, BUTTON_R), fill=f)
    return s


def make_buttons(w):
    for name, face in (("primary", PRIMARY), ("secondary", SECONDARY), ("danger", DANGER)):
        w.save(f"ui/button_{name}.svg", button(face, False))
        w.save(f"ui/button_{name}_pressed.svg", button(face, True))
    w.save("ui/button_disabled.svg", button(DISABLED, False))

    # Booster slots: a light key for an open slot, a dim steel one for a locked slot, a dark cover.
    n = 176
    for name, face in (("slot", SURFACE), ("slot_locked", STEEL)):
        s = SlicedSvg(n, n, (48, 60, 48, 48))
        s.path(rrect(0, 0, n, n, 40), fill=shade(face, 0.62))
        s.path(rrect(0, 0, n, n - BUTTON_LIP, 40), fill=NAVY_EDGE if name == "slot" else STEEL_DARK)
        s.path(rrect(6, 6, n - 12, n - BUTTON_LIP - 12, 34), fill=face)
        w.save(f"ui/{name}.svg", s)
    s = SlicedSvg(n, n, (48, 48, 48, 48))
    s.path(rrect(0, 0, n, n, 40), fill=INK, opacity=0.55)
    w.save("ui/slot_cover.svg", s)

    # The count badge: a red pill ringed in white, wide enough for "99+" when sliced.
    s = SlicedSvg(64, 64, (30, 30, 30, 30))
    s.circle(32, 32, 32, WHITE)
    s.circle(32, 32, 26, DANGER)
    w.save("ui/badge.svg", s)

    # The add marker of an empty booster slot: the badge in green with a white cross.
    s = Svg(64, 64)
    s.circle(32, 32, 32, WHITE)
    s.circle(32, 32, 26, PRIMARY)
    s.path(rrect(28, 16, 8, 32, 4), fill=WHITE)
    s.path(rrect(16, 28, 32, 8, 4), fill=WHITE)
    w.save("ui/add_marker.svg", s)

    # The settings switch: the off track, and the on marker drawn over it.
    tw, th = 152, 80
    s = Svg(tw, th)
    s.path(rrect(0, 0, tw, th, th / 2), fill=STEEL_DARK)
    s.path(rrect(4, 4, tw - 8, th - 8, th / 2 - 4), fill=STEEL)
    s.circle(th / 2, th / 2, th / 2 - 10, shade(STEEL_DARK, 0.8))
    s.circle(th / 2, th / 2 - 3, th / 2 - 10, WHITE)
    w.save("ui/toggle_off.svg", s)
    s = Svg(tw, th)
    s.path(rrect(0, 0, tw, th, th / 2), fill=shade(PRIMARY, 0.62))
    s.path(rrect(4, 4, tw - 8, th - 8, th / 2 - 4), fill=PRIMARY)
    s.circle(tw - th / 2, th / 2, th / 2 - 10, shade(PRIMARY, 0.5))
    s.circle(tw - th / 2, th / 2 - 3, th / 2 - 10, WHITE)
    w.save("ui/toggle_on.svg", s)

# ---------------------------------------------------------------- icons
# Two families on one 128 grid. Object icons (things the player owns or meets: coin, heart,
# boosters, lock, rank, hard mark) are flat colour in an ink outline, as the board's hand and
# hairdryer. Glyph icons (actions on buttons) are white, so a tint colours them, with a dark rim
# below them as the block symbols have.


def icon_svg():
    return Svg(ICON, ICON)


def outlined(s, shapes, width=OUTLINE):
    """Ink outline under every shape of an object icon."""
    for p in shapes:
        s.path(p, fill=INK, stroke=INK, stroke_width=width, stroke_linejoin="round")


def glyph(s, items):
    """items: (kind, data, extra) with kind 'fill' (path commands) or 'stroke' (path commands,
    open or closed). Drawn twice: the rim, then white."""
    for colour, dy, opacity in ((INK, RIM, 0.35), (WHITE, 0, None)):
        m = affine(1, 0, 0, dy)
        for kind, cmds, extra in items:
            c = transform(cmds, m)
            if kind == "fill":
                s.path(c, fill=colour, opacity=opacity, fill_rule=extra.get("rule"))
            else:
                s.path(c, fill="none", stroke=colour, stroke_width=extra.get("width", GLYPH),
                       stroke_linecap="round", stroke_linejoin="round", opacity=opacity)


def line_cmds(*pts):
    return [("M",) + tuple(pts[0])] + [("L",) + tuple(p) for p in pts[1:]]


def arc_cmds(cx, cy, r, a0, a1):
    """An open arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return [("M", x0, y0), ("A", r, large, 1, x1, y1)]


def make_object_icons(w):
    c = ICON / 2

    # gold coin
    s = icon_svg()
    outlined(s, [circle_cmds(c, c, 50)])
    s.circle(c, c, 50, GOLD_DARK)
    s.circle(c, c - 4, 46, GOLD)
    s.circle(c, c - 4, 32, GOLD_DARK)
    s.circle(c, c - 2, 30, GOLD)
    star = rounded_poly_cmds(star_points(c, c - 2, 20, 9), 2)
    s.path(star, fill=GOLD_LIGHT)
    s.path(transform(rrect(-4, -18, 8, 14, 4), affine(1, 40, c - 22, c - 18)), fill=GOLD_LIGHT)
    w.save("ui/icons/coin.svg", s)

    # lives: a heart, the block symbol's outline at icon size
    s = icon_svg()
    heart, _ = symbol("heart")
    big = transform(heart, affine(2.25, 0, c, c + 3))
    outlined(s, [big])
    s.path(big, fill=shade(HEART, 0.78))
    s.path(transform(heart, affine(2.1, 0, c, c - 1)), fill=HEART)
    s.path(transform(rrect(-5, -10, 10, 20, 5), affine(1, -40, c - 26, c - 22)), fill=tint(HEART, 0.55))
    w.save("ui/icons/heart.svg", s)

    # hammer: a steel head on a wooden handle, turned 45 degrees
    s = icon_svg()
    m = affine(1, -45, c + 4, c + 4)
    handle = transform(rrect(-8, -18, 16, 76, 8), m)
    head = transform(rrect(-40, -46, 80, 32, 8), m)
    neck = transform(rrect(-14, -50, 28, 40, 6), m)
    outlined(s, [handle, neck, head])
    s.path(handle, fill=WOOD)
    s.path(transform(rrect(-8, -18, 6, 76, 3), m), fill=tint(WOOD, 0.35))
    s.path(neck, fill=STEEL_DARK)
    s.path(head, fill=STEEL)
    s.path(transform(rrect(-40, -46, 80, 10, 5), m), fill=STEEL_LIGHT)
    s.path(transform(rrect(28, -46, 12, 32, 6), m), fill=STEEL_DARK)
    w.save("ui/icons/hammer.svg", s)

    # hairdryer, after the tutorial's picture
    s = icon_svg()
    handle = transform(rrect(-10, 0, 20, 46, 9), affine(1, 14, 42, 66))
    nozzle = rounded_poly_cmds([(60, 34), (112, 42), (112, 72), (60, 80)], [2, 4, 4, 2])
    back = circle_cmds(46, 56, 32)
    outlined(s, [handle, nozzle, back])
    s.path(handle, fill=HAIRDRYER_DARK)
    s.path(nozzle, fill=HAIRDRYER)
    s.path(rrect(104, 40, 10, 34, 3), fill=NAVY_BAND)
    s.path(back, fill=HAIRDRYER)
    s.rect(66, 41, 38, 5, (255, 214, 222), rx=2.5)
    s.circle(46, 56, 19, HAIRDRYER_DARK)
    s.circle(46, 56, 14, (255, 160, 172))
    s.circle(46, 56, 5, HAIRDRYER_DARK)
    w.save("ui/icons/hairdryer.svg", s)

    # clock: +time
    s = icon_svg()
    ring = circle_cmds(c, c + 4, 48)
    bell_l = transform(rrect(-12, -6, 24, 14, 6), affine(1, -30, c - 34, c - 40))
    bell_r = transform(rrect(-12, -6, 24, 14, 6), affine(1, 30, c + 34, c - 40))
    outlined(s, [bell_l, bell_r, ring])
    s.path(bell_l, fill=DANGER)
    s.path(bell_r, fill=DANGER)
    s.circle(c, c + 4, 48, SECONDARY)
    s.circle(c, c + 4, 37, WHITE)
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 28 if k % 3 == 0 else 31
        s.line(c + r0 * math.cos(a), c + 4 + r0 * math.sin(a), c + 34 * math.cos(a), c + 4 + 34 * math.sin(a),
               MUTED, 4 if k % 3 == 0 else 3, stroke_linecap="round")
    s.path(line_cmds((c, c + 4), (c, c - 18)), fill="none", stroke=INK, stroke_width=7, stroke_linecap="round")
    s.path(line_cmds((c, c + 4), (c + 16, c + 14)), fill="none", stroke=INK, stroke_width=7,
           stroke_linecap="round")
    s.circle(c, c + 4, 6, DANGER)
    w.save("ui/icons/clock.svg", s)

    # lock
    s = icon_svg()
    shackle = arc_cmds(c, 50, 26, 180, 360) + [("L", c + 26, 62)]
    shackle = [("M", c - 26, 62)] + [("L", c - 26, 50)] + shackle[1:]
    body = rrect(20, 56, 88, 60, 14)
    s.path(shackle, fill="none", stroke=INK, stroke_width=16 + OUTLINE, stroke_linecap="round")
    outlined(s, [body])
    s.path(shackle, fill="none", stroke=STEEL, stroke_width=16, stroke_linecap="round")
    s.path(body, fill=GOLD_DARK)
    s.path(rrect(20, 56, 88, 52, 14), fill=GOLD)
    s.circle(c, 80, 9, INK)
    s.path(rrect(c - 4, 80, 8, 18, 4), fill=INK)
    w.save("ui/icons/lock.svg", s)

    # rank: a trophy cup
    s = icon_svg()
    cup = [("M", 32, 18), ("L", 96, 18), ("L", 96, 48), ("C", 96, 70, 82, 82, 64, 82), ("C", 46, 82, 32, 70, 32, 48),
           ("Z",)]
    handles = arc_cmds(32, 42, 16, 90, 270), arc_cmds(96, 42, 16, 270, 90)
    stem = rrect(56, 78, 16, 20, 4)
    base = rrect(34, 94, 60, 18, 6)
    for h in handles:
        s.path(h, fill="none", stroke=INK, stroke_width=10 + OUTLINE, stroke_linecap="round")
    outlined(s, [cup, stem, base])
    for h in handles:
        s.path(h, fill="none", stroke=GOLD_DARK, stroke_width=10, stroke_linecap="round")
    s.path(stem, fill=GOLD_DARK)
    s.path(base, fill=NAVY_BAND)
    s.path(cup, fill=GOLD)
    s.path(rrect(40, 24, 10, 36, 5), fill=GOLD_LIGHT)
    s.path(rounded_poly_cmds(star_points(68, 46, 14, 6.5), 1.5), fill=GOLD_DARK)
    w.save("ui/icons/rank.svg", s)

    # the hard-level mark: a flame
    s = icon_svg()
    flame = [("M", 64, 10), ("C", 72, 34, 104, 48, 104, 80), ("C", 104, 102, 86, 118, 64, 118),
             ("C", 42, 118, 24, 102, 24, 80), ("C", 24, 62, 36, 52, 42, 40), ("C", 46, 54, 50, 60, 56, 62),
             ("C", 54, 42, 58, 26, 64, 10), ("Z",)]
    inner = [("M", 64, 60), ("C", 70, 74, 86, 82, 86, 96), ("C", 86, 108, 76, 116, 64, 116),
             ("C", 52, 116, 42, 108, 42, 96), ("C", 42, 84, 58, 76, 64, 60), ("Z",)]
    outlined(s, [flame])
    s.path(flame, fill=(240, 96, 48))
    s.path(inner, fill=GOLD)
    w.save("ui/icons/hard.svg", s)

    # star (a result's reward), the board's star at icon size
    s = icon_svg()
    st = rounded_poly_cmds(star_points(c, c + 4, 56, 26), 6)
    outlined(s, [st])
    s.path(st, fill=GOLD_DARK)
    s.path(rounded_poly_cmds(star_points(c, c + 1, 52, 23), 5), fill=GOLD)
    w.save("ui/icons/star.svg", s)


def make_glyph_icons(w):
    c = ICON / 2

    # settings: a gear of eight teeth with a hole
    teeth = []
    for k in range(8):
        a0 = k * 45
        for da, r in ((-11, 52), (11, 52), (16, 38), (29, 38)):
            a = math.radians(a0 + da)
            teeth.append((c + r * math.cos(a), c + r * math.sin(a)))
    gear = rounded_poly_cmds(teeth, 4) + circle_cmds(c, c, 17)
    s = icon_svg()
    glyph(s, [("fill", gear, {"rule": "evenodd"})])
    w.save("ui/icons/settings.svg", s)

    s = icon_svg()
    glyph(s, [("fill", rrect(30, 24, 24, 80, 8), {}), ("fill", rrect(74, 24, 24, 80, 8), {})])
    w.save("ui/icons/pause.svg", s)

    s = icon_svg()
    glyph(s, [("fill", rounded_poly_cmds([(38, 20), (106, 64), (38, 108)], 10), {})])
    w.save("ui/icons/play.svg", s)

    s = icon_svg()
    house = rounded_poly_cmds([(64, 14), (116, 60), (100, 60), (100, 112), (28, 112), (28, 60), (12, 60)],
                              [6, 4, 0, 8, 8, 0, 4])
    door = rrect(52, 76, 24, 36, 6)
    glyph(s, [("fill", house + door, {"rule": "evenodd"})])
    w.save("ui/icons/home.svg", s)

    s = icon_svg()
    glyph(s, [("stroke", line_cmds((34, 34), (94, 94)), {"width": 20}),
              ("stroke", line_cmds((94, 34), (34, 94)), {"width": 20})])
    w.save("ui/icons/close.svg", s)

    s = icon_svg()
    glyph(s, [("stroke", line_cmds((72, 24), (32, 64), (72, 104)), {"width": 20}),
              ("stroke", line_cmds((36, 64), (100, 64)), {"width": 20})])
    w.save("ui/icons/back.svg", s)

    s = icon_svg()
    glyph(s, [("stroke", line_cmds((64, 24), (64, 104)), {"width": 22}),
              ("stroke", line_cmds((24, 64), (104, 64)), {"width": 22})])
    w.save("ui/icons/add.svg", s)

    s = icon_svg()
    glyph(s, [("stroke", line_cmds((26, 66), (52, 92), (102, 38)), {"width": 20})])
    w.save("ui/icons/check.svg", s)

    # sound: a speaker with two waves; off: the speaker with a cross
    speaker = rounded_poly_cmds([(16, 48), (38, 48), (66, 22), (66, 106), (38, 80), (16, 80)], [6, 2, 4, 4, 2, 6])
    waves = [("stroke", arc_cmds(66, 64, 22, -50, 50), {"width": 11}),
             ("stroke", arc_cmds(66, 64, 42, -45, 45), {"width": 11})]
    cross = [("stroke", line_cmds((84, 46), (112, 82)), {"width": 12}),
             ("stroke", line_cmds((112, 46), (84, 82)), {"width": 12})]
    for name, extra in (("sound", waves), ("sound_off", cross)):
        s = icon_svg()
        glyph(s, [("fill", speaker, {})] + extra)
        w.save(f"ui/icons/{name}.svg", s)

    # music: two joined notes; off adds a slash
    notes = (circle_cmds(38, 94, 16) + circle_cmds(90, 84, 16) +
             rounded_poly_cmds([(42, 34), (106, 20), (106, 86), (96, 86), (96, 42), (54, 51), (54, 96), (42, 96)],
                               [4, 4, 0, 0, 0, 0, 0, 0]))
    for name in ("music", "music_off"):
        s = icon_svg()
        items = [("fill", notes, {})]
        if name == "music_off":
            items.append(("stroke", line_cmds((18, 18), (110, 110)), {"width": 12}))
        glyph(s, items)
        w.save(f"ui/icons/{name}.svg", s)

    # vibration: a phone between wave marks; off drops the marks and adds a slash
    phone = rrect(40, 16, 48, 96, 12) + rrect(50, 30, 28, 62, 4)
    marks = [("stroke", line_cmds((24, 40), (16, 52), (24, 64), (16, 76), (24, 88)), {"width": 8}),
             ("stroke", line_cmds((104, 40), (112, 52), (104, 64), (112, 76), (104, 88)), {"width": 8})]
    for name in ("vibration", "vibration_off"):
        s = icon_svg()
        items = [("fill", phone, {"rule": "evenodd"})]
        items += marks if name == "vibration" else [("stroke", line_cmds((18, 18), (110, 110)), {"width": 12})]
        glyph(s, items)
        w.save(f"ui/icons/{name}.svg", s)

    # video: a rewarded advert, a television showing a play mark
    s = icon_svg()
    glyph(s, [("stroke", rrect(18, 30, 92, 66, 12), {"width": 12}),
              ("fill", rounded_poly_cmds([(54, 46), (80, 63), (54, 80)], 4), {}),
              ("stroke", line_cmds((44, 112), (84, 112)), {"width": 10}),
              ("stroke", line_cmds((50, 14), (64, 26), (78, 14)), {"width": 8})])
    w.save("ui/icons/video.svg", s)

# ---------------------------------------------------------------- home screen


def make_home_art(w):
    """The level path's nodes and trail dots, the bottom bar, and the other-games glyph."""
    # Path nodes: round keys standing on a darker foot, as the blocks do. The plain node is the
    # floor colour in a navy edge; the current level's is the primary green in a white ring.
    n, foot = 128, 10
    r = (n - foot) / 2
    for name, face, edge in (("path_node", SURFACE, NAVY_EDGE), ("path_node_current", PRIMARY, WHITE)):
        s = Svg(n, n)
        s.circle(n / 2, r + foot, r, shade(face if name != "path_node" else NAVY_EDGE, 0.62))
        s.circle(n / 2, r, r, edge)
        s.circle(n / 2, r, r - 7, tint(face, 0.3))
        s.circle(n / 2, r + 2, r - 9, face)
        w.save(f"ui/{name}.svg", s)

    # A dot of the trail between nodes: plain floor colour on a darker rim.
    s = Svg(32, 32)
    s.circle(16, 17, 15, shade(SKY, 0.7))
    s.circle(16, 15, 13, SURFACE)
    w.save("ui/path_dot.svg", s)

    # The bottom bar: navy, rounded at the top only, a lighter edge along the top.
    bw, bh, br = 192, 160, 40
    s = SlicedSvg(bw, bh, (br + 4, 8, br + 4, br + 8))
    s.path(rrect(0, 0, bw, bh, br), fill=NAVY_EDGE)
    s.rect(0, bh / 2, bw, bh / 2, NAVY_EDGE)
    s.path(rrect(0, 6, bw, bh - 6, br - 4), fill=NAVY)
    s.rect(0, bh / 2, bw, bh / 2, NAVY)
    w.save("ui/tabbar.svg", s)

    # games: four blocks in a square, the fourth turned, for the other-games pop-up
    s = icon_svg()
    glyph(s, [("fill", rrect(20, 20, 38, 38, 9), {}), ("fill", rrect(70, 20, 38, 38, 9), {}),
              ("fill", rrect(20, 70, 38, 38, 9), {}),
              ("fill", transform(rrect(-19, -19, 38, 38, 9), affine(1, 45, 89, 89)), {})])
    w.save("ui/icons/games.svg", s)
# ---------------------------------------------------------------- level screen


def make_level_art(w):
    """The level screen's own pieces: the hard level's red header band (the title ribbon's shape)
    and the replay glyph (a circular arrow)."""
    h, r = 112, 36
    s = SlicedSvg(h + 32, h, (r + 4, r + 10, r + 4, r + 4))
    s.path(rrect(0, 0, h + 32, h, r), fill=shade(DANGER, 0.62))
    s.path(rrect(0, 0, h + 32, h - 8, r), fill=tint(DANGER, 0.25))
    s.path(rrect(0, 4, h + 32, h - 12, r), fill=DANGER)
    w.save("ui/band_hard.svg", s)

    c = ICON / 2
    rad = 36
    a_end = 300  # the arrow's tip, clockwise from the right on screen
    x, y = c + rad * math.cos(math.radians(a_end)), c + rad * math.sin(math.radians(a_end))
    tx, ty = -math.sin(math.radians(a_end)), math.cos(math.radians(a_end))  # direction of travel
    nx, ny = math.cos(math.radians(a_end)), math.sin(math.radians(a_end))   # outwards
    head = [(x + tx * 22, y + ty * 22), (x + nx * 20 - tx * 6, y + ny * 20 - ty * 6),
            (x - nx * 20 - tx * 6, y - ny * 20 - ty * 6)]
    s = icon_svg()
    glyph(s, [("stroke", arc_cmds(c, c, rad, 30, a_end - 8), {"width": 18}),
              ("fill", rounded_poly_cmds(head, 4), {})])
    w.save("ui/icons/replay.svg", s)

# ---------------------------------------------------------------- result and revival screens


def make_result_art(w):
    """The result and revival screens' own pieces: the win title's gold band (the title ribbon's
    shape), the rays behind it (white, tinted and faded by the screen), and the bomb icon."""
    h, r = 176, 56
    s = SlicedSvg(h + 48, h, (r + 4, r + 14, r + 4, r + 4))
    s.path(rrect(0, 0, h + 48, h, r), fill=GOLD_DARK)
    s.path(rrect(0, 0, h + 48, h - 12, r), fill=GOLD_LIGHT)
    s.path(rrect(0, 6, h + 48, h - 20, r - 4), fill=GOLD)
    w.save("ui/band_gold.svg", s)

    # Sixteen wedges from the centre, narrow at the middle so the centre stays calm.
    n = 512
    c = n / 2
    s = Svg(n, n)
    for k in range(16):
        a = math.radians(k * 360 / 16)
        half = math.radians(360 / 16 * 0.28)
        far = c * 1.0
        pts = [(c + 18 * math.cos(a), c + 18 * math.sin(a)),
               (c + far * math.cos(a - half), c + far * math.sin(a - half)),
               (c + far * math.cos(a + half), c + far * math.sin(a + half))]
        s.polygon(pts, WHITE)
    w.save("ui/win_rays.svg", s)

    # bomb: a round ink body with a highlight, a steel cap, a fuse and its spark
    s = icon_svg()
    body = circle_cmds(58, 72, 42)
    cap = transform(rrect(-14, -10, 28, 20, 5), affine(1, 40, 86, 38))
    outlined(s, [body, cap])
    s.path(body, fill=NAVY)
    s.circle(58, 72, 36, NAVY_BAND)
    s.path(transform(rrect(-6, -14, 12, 28, 6), affine(1, 40, 40, 54)), fill=NAVY_EDGE)
    s.path(cap, fill=STEEL)
    s.path([("M", 92, 32), ("C", 98, 22, 106, 22, 110, 16)], fill="none", stroke=WOOD_DARK, stroke_width=6,
           stroke_linecap="round")
    s.path(rounded_poly_cmds(star_points(112, 14, 13, 5, n=6), 1.5), fill=GOLD)
    s.circle(112, 14, 4, WHITE)
    w.save("ui/icons/bomb.svg", s)

# ---------------------------------------------------------------- background


def make_background(w):
    """A square tile for the sides of a wide window: the sky with faint block symbols, seamless."""
    n = 256
    s = Svg(n, n)
    s.rect(0, 0, n, n, SKY)
    placed = [("square", 64, 64, 0), ("circle", 192, 64, 0), ("triangle", 64, 192, 0), ("heart", 192, 192, 0),
              ("plus", 0, 0, 0), ("diamond", 128, 128, 0)]
    for name, x, y, rot in placed:
        cmds, rule = symbol(name)
        # symbols on the tile edge are repeated on the opposite edges so the tile wraps
        for dx in ((0, n) if x == 0 else (0,)):
            for dy in ((0, n) if y == 0 else (0,)):
                s.path(transform(cmds, affine(1.3, rot, x + dx, y + dy)), fill=SKY_LIGHT, fill_rule=rule)
    w.save("ui/bg_tile.svg", s)

# ---------------------------------------------------------------- checks


def check(out, files):
    """The shared SVG subset checks, plus: icons on the common grid, sliced borders that fit."""
    import xml.etree.ElementTree as ET

    import check_svg
    faults = []
    for rel in files:
        p = out / rel
        for f in check_svg.check_file(p, (ICON, ICON) if "/icons/" in rel else None):
            if "attribute data-slice" not in f:  # the engine's slicing border, read from the root
                faults.append(f"{rel}: {f}")
        root = ET.fromstring(p.read_text())
        if root.get("data-slice"):
            l, b, r, t = (float(v) for v in root.get("data-slice").split())
            wpx, hpx = float(root.get("width")[:-2]), float(root.get("height")[:-2])
            if l + r >= wpx or b + t >= hpx:
                faults.append(f"{rel}: slicing border leaves no centre")
    return faults


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=Path, default=ROOT / "assets" / "sprites")
    ap.add_argument("--check", action="store_true", help="check the written files; exit 1 on a fault")
    args = ap.parse_args()
    out = args.out
    if (out / "ui").exists():  # this script owns ui/
        shutil.rmtree(out / "ui")
    w = Writer(out)
    make_panels(w)
    make_buttons(w)
    make_object_icons(w)
    make_glyph_icons(w)
    make_home_art(w)
    make_level_art(w)
    make_result_art(w)
    make_background(w)
    print(f"wrote {len(w.files)} SVG files under {out / 'ui'}")
    if args.check:
        faults = check(out, w.files)
        for f in faults:
            print(f)
        print(f"{len(w.files)} sprites checked, {len(faults)} faults")
        return 1 if faults else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
