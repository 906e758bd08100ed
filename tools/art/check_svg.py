#!/usr/bin/env python3
"""Checks the generated sprites: only the SVG subset nanosvg draws, the sizes the game places
them by, and shapes.json against the SVG boxes. Exit status 1 on any fault.

    python3 tools/art/check_svg.py [--sprites DIR]
"""
import argparse
import json
import re
import sys

sys.dont_write_bytecode = True  # keep the tree free of __pycache__
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from make_sprites import OWN_DIRS  # noqa: E402
from shapes import BLOCK_SHAPES, COVER_SHAPES  # noqa: E402

NS = "{http://www.w3.org/2000/svg}"
ELEMENTS = {"svg", "g", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line"}
ATTRS = {
    "xmlns", "width", "height", "viewBox", "x", "y", "rx", "ry", "cx", "cy", "r", "d", "points",
    "x1", "y1", "x2", "y2", "fill", "stroke", "stroke-width", "stroke-linejoin", "stroke-linecap",
    "fill-rule", "opacity", "fill-opacity", "stroke-opacity",
}
COLOUR = re.compile(r"^(none|#[0-9a-f]{6})$")
NUMBER = re.compile(r"^-?\d+(\.\d+)?$")
PATH_D = re.compile(r"^[MLCAZ0-9 .\-]+$")


def expected_sizes():
    sizes = {"board/cell.svg": (100, 100), "board/cell_alt.svg": (100, 100), "walls/corner.svg": (64, 64),
             "walls/tile.svg": (100, 100), "doors/lock_right.svg": (70, 70), "doors/lock_left.svg": (70, 70),
             "overlays/arrow_updown.svg": (100, 100), "overlays/arrow_leftright.svg": (100, 100),
             "overlays/star.svg": (60, 60), "overlays/plate.svg": (60, 60), "overlays/lock.svg": (70, 70),
             "overlays/key.svg": (70, 70), "overlays/scissors.svg": (70, 70), "overlays/rope_h.svg": (100, 24),
             "overlays/bomb.svg": (80, 80),
             "overlays/adhesion_h.svg": (40, 20), "overlays/adhesion_v.svg": (20, 40),
             "obstacles/stone.svg": (100, 100), "effects/burst.svg": (120, 120),
             "effects/exit_part.svg": (100, 100), "effects/spark.svg": (40, 40), "guide/hand.svg": (110, 130),
             "guide/hairdryer.svg": (160, 120)}
    # the hammer's blow and its fragments
    sizes.update({f"guide/{n}.svg": wh for n, wh in {'hammer': (90, 150), 'suikuai_chip1': (42, 40), 'suikuai_chip2': (42, 40), 'suikuai_chip3': (42, 40), 'suikuai_dust': (120, 80), 'suikuai_flash': (120, 120)}.items()})
    # the tutorial pictures' marks
    sizes.update({f"guide/{n}.svg": (100, 100)
                  for n in ("arrow_right", "arrow_up", "arrow_left", "arrow_down", "yes", "no")})

    def box(cells):
        xs = [c[0] for c in cells] + [0]
        ys = [c[1] for c in cells] + [0]
        return ((max(xs) - min(xs) + 1) * 100, (max(ys) + 1) * 100)

    for sid, cells in BLOCK_SHAPES.items():
        for c in range(1, 14):
            sizes[f"blocks/shape{sid}_c{c}.svg"] = box(cells)
        sizes[f"overlays/light_shape{sid}.svg"] = box(cells)
        sizes[f"overlays/ice_shape{sid}.svg"] = box(cells)
    for sid, cells in COVER_SHAPES.items():
        sizes[f"covers/cover{sid}.svg"] = box(cells)
        sizes[f"overlays/light_shape{sid}.svg"] = box(cells)
        sizes[f"overlays/ice_shape{sid}.svg"] = box(cells)
    for n in range(1, 13):
        sizes[f"walls/wall_{n}.svg"] = (n * 100, 64)
    for n in range(1, 4):
        for c in range(1, 14):
            sizes[f"doors/door{n}_c{c}.svg"] = (n * 100, 64)
        for k in ("star", "bar", "ice"):
            sizes[f"doors/{k}{n}.svg"] = (n * 100, 64)
    for c in range(1, 14):
        sizes[f"overlays/child_c{c}.svg"] = (40, 40)
    for c in range(1, 11):
        sizes[f"gates/gate_c{c}.svg"] = (100, 100)
    return sizes


def check_file(path, want):
    faults = []
    text = path.read_text()
    if "<!--" in text or "<?" in text or "style" in text:
        faults.append("comment, processing instruction or style found")
    root = ET.fromstring(text)
    if root.tag != NS + "svg":
        return [f"root is {root.tag}"]
    w, h, vb = root.get("width", ""), root.get("height", ""), root.get("viewBox", "")
    if not (w.endswith("px") and h.endswith("px")):
        faults.append(f"width/height not in px: {w} {h}")
    else:
        size = (float(w[:-2]), float(h[:-2]))
        if vb.split() != ["0", "0", w[:-2], h[:-2]]:
            faults.append(f"viewBox {vb!r} does not match {w} x {h}")
        if want and size != want:
            faults.append(f"size {size} but the game expects {want}")
    for el in root.iter():
        tag = el.tag.replace(NS, "")
        if tag not in ELEMENTS:
            faults.append(f"element <{tag}>")
        for k, v in el.attrib.items():
            if k not in ATTRS:
                faults.append(f"attribute {k} on <{tag}>")
            elif k in ("fill", "stroke") and not COLOUR.match(v):
                faults.append(f"colour {v!r}")
            elif k == "d" and not PATH_D.match(v):
                faults.append(f"path data outside M L C A Z: {v[:40]}")
            elif k in ("x", "y", "rx", "cx", "cy", "r", "stroke-width", "opacity", "fill-opacity") and not NUMBER.match(v):
                faults.append(f"{k}={v!r} is not a plain number")
    return faults


def check_meta(sprites):
    faults = []
    meta = json.loads((sprites / "blocks" / "shapes.json").read_text())
    for group, table in (("blocks", BLOCK_SHAPES), ("covers", COVER_SHAPES)):
        got = meta[group]
        if sorted(int(k) for k in got) != sorted(table):
            faults.append(f"shapes.json {group}: keys differ")
            continue
        for sid, cells in table.items():
            m = got[str(sid)]
            if [tuple(c) for c in m["cells"]] != list(cells):
                faults.append(f"shapes.json {group} {sid}: cells differ")
            if m["width"] != (m["maxX"] - m["minX"] + 1) * 100 or m["height"] != (m["maxY"] + 1) * 100:
                faults.append(f"shapes.json {group} {sid}: box does not match its bounds")
            ax, ay = m["anchorCentre"]
            if (ax, ay) != ((0 - m["minX"]) * 100 + 50, m["maxY"] * 100 + 50):
                faults.append(f"shapes.json {group} {sid}: anchor centre")
    return faults


def check_catalogue(root):
    """The game's shape catalogue, when it is there, must list the same cells."""
    src = root / "game" / "Config" / "GameLevelConfigQuib.cpp"
    if not src.exists():
        return []
    faults = []
    table = {**BLOCK_SHAPES, **COVER_SHAPES}
    for m in re.finditer(r'\{(\d+), \{\d+, \d+, "[01]+", \{(.*?)\}\}\},', src.read_text()):
        sid = int(m.group(1))
        cells = [tuple(int(v) for v in p) for p in re.findall(r"\{(-?\d+), (-?\d+)\}", m.group(2))]
        if sid in table and cells != table[sid]:
            faults.append(f"shape {sid}: the game's catalogue has {cells}")
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sprites", type=Path, default=Path(__file__).resolve().parents[2] / "assets" / "sprites")
    a = ap.parse_args()
    want = expected_sizes()
    seen = set()
    faults = []
    for d in OWN_DIRS:
        for p in sorted((a.sprites / d).rglob("*.svg")):
            rel = p.relative_to(a.sprites).as_posix()
            seen.add(rel)
            if rel not in want:
                faults.append(f"{rel}: not an expected sprite")
            faults += [f"{rel}: {f}" for f in check_file(p, want.get(rel))]
    faults += [f"{rel}: missing" for rel in sorted(set(want) - seen)]
    faults += check_meta(a.sprites)
    faults += check_catalogue(Path(__file__).resolve().parents[2])
    for f in faults:
        print(f)
    print(f"{len(seen)} sprites checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
