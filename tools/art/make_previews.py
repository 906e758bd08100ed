#!/usr/bin/env python3
"""Contact sheets and a mock board from the generated sprites, for looking at (not shipped).

    python3 tools/art/make_previews.py [--sprites DIR] [--out DIR] [--cell PX] [--nanosvg RENDERER]

Needs rsvg-convert and ImageMagick (convert, montage). With --nanosvg, a program taking
"scale in.svg out.png ..." (for instance a small SDL_image one) rasterises instead, so the
pictures show what the game's loader draws.
"""
import argparse
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


class Raster:
    def __init__(self, sprites, out, renderer):
        self.sprites, self.out, self.renderer = sprites, out, renderer
        (out / "png").mkdir(parents=True, exist_ok=True)

    def png(self, rel, scale):
        src = self.sprites / rel
        dst = self.out / "png" / (rel.replace("/", "__").replace(".svg", f"@{scale:g}.png"))
        if not dst.exists() or dst.stat().st_mtime < src.stat().st_mtime:
            if self.renderer:
                subprocess.run([self.renderer, str(scale), str(src), str(dst)], check=True)
            else:
                subprocess.run(["rsvg-convert", "-z", str(scale), "-o", str(dst), str(src)], check=True)
        return str(dst)


def montage(files, out, tile, geometry, bg="#e9edf3", label=None):
    cmd = ["montage"] + files + ["-tile", tile, "-geometry", geometry, "-background", bg]
    if label:
        cmd += ["-label", label]
    subprocess.run(cmd + [str(out)], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sprites", type=Path, default=ROOT / "assets" / "sprites")
    ap.add_argument("--out", type=Path, default=Path("/work/art-preview"))
    ap.add_argument("--cell", type=int, default=60, help="cell size in px for the small-size sheets")
    ap.add_argument("--nanosvg", default=None)
    a = ap.parse_args()
    r = Raster(a.sprites, a.out, a.nanosvg)
    out = a.out
    small = a.cell / 100.0

    # blocks: every colour of a few shapes, small and large
    for sc, tag in ((small, "small"), (1.0, "large")):
        files = []
        for shape in (1, 7, 10, 2):
            files += [r.png(f"blocks/shape{shape}_c{c}.svg", sc) for c in range(1, 14)]
        montage(files, out / f"blocks_{tag}.png", "13x", "+4+4")
    montage([r.png(f"blocks/shape{s}_c{(s % 13) + 1}.svg", small) for s in range(1, 24)],
            out / "shapes_all.png", "8x", "+6+6")
    montage([r.png(f"covers/cover{s}.svg", small) for s in range(24, 66)], out / "covers.png", "9x", "+6+6")
    # doors
    files = []
    for c in range(1, 14):
        files += [r.png(f"doors/door{n}_c{c}.svg", small) for n in (1, 2, 3)]
    montage(files, out / "doors.png", "3x", "+6+4")
    files = []
    for n in (1, 2, 3):
        files += [r.png(f"doors/{k}{n}.svg", small) for k in ("star", "bar", "ice")]
    montage(files + [r.png("doors/lock_right.svg", 1), r.png("doors/lock_left.svg", 1)],
            out / "door_extras.png", "3x", "+6+4")
    # overlays, gates, effects
    ov = ["arrow_updown", "arrow_leftright", "ice", "star", "lock", "key", "scissors", "rope_h", "bomb",
          "light", "adhesion_h", "adhesion_v"]
    montage([r.png(f"overlays/{o}.svg", 1) for o in ov], out / "overlays.png", "6x", "+8+8", bg="#7a8aa0")
    montage([r.png(f"overlays/child_c{c}.svg", 1.5) for c in range(1, 14)], out / "children.png", "13x", "+4+4")
    montage([r.png(f"gates/gate_c{c}.svg", small) for c in range(1, 11)], out / "gates.png", "10x", "+4+4")
    montage([r.png(p, 1) for p in ("obstacles/stone.svg", "walls/tile.svg", "walls/corner.svg", "effects/burst.svg",
                                   "effects/exit_part.svg", "effects/spark.svg", "guide/hand.svg",
                                   "guide/hairdryer.svg", "board/cell.svg", "board/cell_alt.svg")],
            out / "misc.png", "5x", "+8+8", bg="#7a8aa0")
    mock_board(r, out, small)
    overlays_on_blocks(r, out, small)
    print(f"previews in {out}")


def tinted(png, rgb, out):
    """What the game's colour modulation does to a white sprite."""
    cmd = ["convert", png]
    for ch, v in zip("RGB", rgb):
        cmd += ["-channel", ch, "-evaluate", "multiply", f"{v / 255:.3f}"]
    subprocess.run(cmd + ["+channel", out], check=True)
    return out


def overlays_on_blocks(r, out, s):
    """Each block overlay drawn where the game would put it, on single blocks and a pair."""
    c = round(100 * s)
    tiles = []
    specs = [  # (block colour, overlay, size in cell px, tint)
        (1, "arrow_updown", 100, None), (4, "arrow_leftright", 100, None), (7, "ice", 100, None),
        (5, "star", 60, None), (2, "lock", 70, None), (6, "key", 70, None),
        (10, "scissors", 70, (235, 70, 70)), (12, "rope_h", 100, (120, 200, 255)), (3, "bomb", 80, None),
        (8, "light", 100, (255, 236, 120)), (13, "child_c4", 40, None), (11, "ice", 100, None),
    ]
    for k, (col, ov, size, tint) in enumerate(specs):
        base = r.png(f"blocks/shape1_c{col}.svg", s)
        png = r.png(f"overlays/{ov}.svg", s)
        if tint:
            png = tinted(png, tint, str(out / "png" / f"tint_{ov}.png"))
        off = round((100 - size) / 2 * s)
        y = off if ov != "rope_h" else round(38 * s)
        if ov.startswith("child"):
            off, y = round(58 * s), round(4 * s)
        dst = str(out / "png" / f"onblock_{k}.png")
        subprocess.run(["convert", "-size", f"{c}x{c}", "xc:#e9edf3", base, "-composite", png, "-geometry",
                        f"+{off}+{y}", "-composite", dst], check=True)
        tiles.append(dst)
    # glue between the two cells of a tall and of a wide pair
    tall = r.png("blocks/shape3_c9.svg", s)
    wide = r.png("blocks/shape4_c12.svg", s)
    dst_t = str(out / "png" / "onblock_glue_t.png")
    subprocess.run(["convert", tall, r.png("overlays/adhesion_h.svg", s), "-geometry",
                    f"+{round(30 * s)}+{round(90 * s)}", "-composite", dst_t], check=True)
    dst_w = str(out / "png" / "onblock_glue_w.png")
    subprocess.run(["convert", wide, r.png("overlays/adhesion_v.svg", s), "-geometry",
                    f"+{round(90 * s)}+{round(30 * s)}", "-composite", dst_w], check=True)
    montage(tiles, out / "overlays_on_blocks.png", "12x", "+6+6")
    montage([dst_t, dst_w], out / "glue.png", "2x", "+6+6")


def mock_board(r, out, s):
    """A 6 x 9 board framed by walls with a door on each side and a few blocks on it."""
    cols, rows = 6, 9
    c = round(100 * s)
    t = round(64 * s)
    k = round(66 * s)
    W, H = cols * c + 2 * t, rows * c + 2 * t
    cmd = ["convert", "-size", f"{W}x{H}", "xc:#2b2f40"]

    def put(png, x, y, rot=0):
        nonlocal cmd
        if rot:
            cmd += ["(", png, "-rotate", str(rot), ")"]
        else:
            cmd += [png]
        cmd += ["-geometry", f"+{x}+{y}", "-composite"]

    for j in range(rows):
        for i in range(cols):
            put(r.png("board/cell.svg" if (i + j) % 2 == 0 else "board/cell_alt.svg", s), t + i * c, t + j * c)
    # top: wall 2, door 2 (colour 1), wall 2
    put(r.png("walls/wall_2.svg", s), t, 0)
    put(r.png("doors/door2_c1.svg", s), t + 2 * c, 0)
    put(r.png("walls/wall_2.svg", s), t + 4 * c, 0)
    # bottom: wall 1, door 3 (colour 12), wall 2, turned half round
    put(r.png("walls/wall_1.svg", s), t, t + rows * c)
    put(r.png("doors/door3_c12.svg", s), t + 1 * c, t + rows * c, 180)
    put(r.png("walls/wall_2.svg", s), t + 4 * c, t + rows * c)
    # left: wall 4, door 1 (colour 5), wall 4 (turned a quarter, outside to the left)
    put(r.png("walls/wall_4.svg", s), 0, t, 90)
    put(r.png("doors/door1_c5.svg", s), 0, t + 4 * c, 270)
    put(r.png("walls/wall_4.svg", s), 0, t + 5 * c, 90)
    # right: wall 2, door 2 (colour 3) with ice, wall 5
    put(r.png("walls/wall_2.svg", s), t + cols * c, t, 90)
    put(r.png("doors/door2_c3.svg", s), t + cols * c, t + 2 * c, 90)
    put(r.png("doors/ice2.svg", s), t + cols * c, t + 2 * c, 90)
    put(r.png("walls/wall_5.svg", s), t + cols * c, t + 4 * c, 90)
    # corners centred on the frame's crossings
    off = (k - t) // 2
    for (x, y) in ((0, 0), (t + cols * c, 0), (0, t + rows * c), (t + cols * c, t + rows * c)):
        put(r.png("walls/corner.svg", s), x - off, y - off)

    def cell(i, row):  # board column, row from the bottom
        return t + i * c, t + (rows - 1 - row) * c

    def block(shape, col, ax, ay, lay_top):
        x, y = cell(ax, ay)
        put(r.png(f"blocks/shape{shape}_c{col}.svg", s), x, y - lay_top * c)

    block(7, 1, 0, 5, 2)        # plus shape, anchor (1,5) leftmost col 0
    block(2, 2, 3, 7, 1)
    block(5, 11, 5, 0, 2)
    block(10, 4, 2, 0, 1)
    block(1, 12, 4, 3, 0)
    block(6, 8, 0, 3, 0)
    block(3, 9, 3, 4, 1)
    block(21, 13, 0, 0, 1)
    put(r.png("covers/cover24.svg", s), *cell(4, 3))
    put(r.png("overlays/ice_shape1.svg", s), *cell(0, 3))
    put(r.png("overlays/arrow_leftright.svg", s), *cell(1, 3))
    put(r.png("overlays/lock.svg", s), cell(3, 7)[0] + round(15 * s), cell(3, 7)[1] + round(15 * s))
    put(r.png("overlays/rope_h.svg", s), cell(3, 4)[0], cell(3, 4)[1] + round(38 * s))
    put(r.png("overlays/rope_h.svg", s), cell(3, 5)[0], cell(3, 5)[1] + round(38 * s))
    put(r.png("gates/gate_c5.svg", s), *cell(1, 8))
    put(r.png("gates/gate_c3.svg", s), *cell(5, 6))
    put(r.png("obstacles/stone.svg", s), *cell(5, 8))
    put(r.png("obstacles/stone.svg", s), *cell(5, 7))
    put(r.png("walls/tile.svg", s), *cell(5, 4))
    put(r.png("overlays/child_c6.svg", s), cell(4, 7)[0] + round(55 * s), cell(4, 7)[1] + round(5 * s))
    put(r.png("overlays/bomb.svg", s), cell(2, 6)[0] + round(10 * s), cell(2, 6)[1] + round(10 * s))
    subprocess.run(cmd + [str(out / "mock_board.png")], check=True)


if __name__ == "__main__":
    main()
