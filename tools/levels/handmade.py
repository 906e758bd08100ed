#!/usr/bin/env python3
"""Writes the hand-made levels tests/fixtures/handmade/level1.json .. level10.json, the fixtures
that LevelScriptsTest wins with the scripts beside them.

Each level is described compactly below (board size, holes, doors, blocks, gates, obstacles);
the frame of side walls and corners around the doors, and the wall tiles in holes, follow the
level file conventions, so every level is closed. Run from the repository root:
    python3 tools/levels/handmade.py
"""
import json
import os

SIDES = {"up": 1, "down": 2, "left": 3, "right": 4}
DOOR_TYPE = {  # kind -> side -> WallType
    "plain": {"left": 9, "right": 10, "up": 11, "down": 12},
    "mech": {"left": 13, "right": 14, "up": 15, "down": 16},
    "star": {"left": 17, "right": 18, "up": 19, "down": 20},
}
WALL_TYPE = {"left": 1, "right": 2, "up": 3, "down": 4}


def num(v):
    v = round(float(v), 2)
    return str(int(v)) if v == int(v) else repr(v)


def pt(x, y, z=0):
    return {"x": num(x), "y": num(y), "z": num(z)}


def across(side, w, h):
    return {"left": -0.82, "right": w - 0.18, "up": h - 0.18, "down": -0.82}[side]


def piece_point(side, first, length, w, h):
    mid = first + (length - 1) / 2
    a = across(side, w, h)
    return pt(a, mid) if side in ("left", "right") else pt(mid, a)


def frame(w, h, doors):
    """Side walls in the runs between doors, the doors, and the four corners."""
    out = []
    for side in ("up", "down", "left", "right"):
        n = w if side in ("up", "down") else h
        taken = [None] * n
        for d in doors:
            if d["side"] == side:
                for i in range(d["at"], d["at"] + d["len"]):
                    assert taken[i] is None, (side, i)
                    taken[i] = d
        i = 0
        while i < n:
            if taken[i] is not None:
                d = taken[i]
                cells = [(i + k, h - 1) if side == "up" else (i + k, 0) if side == "down"
                         else (0, i + k) if side == "left" else (w - 1, i + k) for k in range(d["len"])]
                out.append({
                    "point": piece_point(side, i, d["len"], w, h),
                    "ColorID": d["color"],
                    "WallType": DOOR_TYPE[d.get("kind", "plain")][side],
                    "bOpen": d.get("open", 0),
                    "ObjName": "door-%s_%d" % (side, d["len"]),
                    "DoorPoint": [pt(x, y) for x, y in cells],
                    "bFreeze": d.get("freeze", 0),
                    "bLock": d.get("lock", 0),
                })
                i += d["len"]
                continue
            j = i
            while j < n and taken[j] is None:
                j += 1
            out.append({"point": piece_point(side, i, j - i, w, h), "ColorID": 0, "WallType": WALL_TYPE[side],
                        "bOpen": 0, "ObjName": "wall-%s_%d" % (side, j - i), "DoorPoint": [], "bFreeze": 0,
                        "bLock": 0})
            i = j
    for name, wt, x, y in (("wall-leftDown", 7, 0, 0), ("wall-leftUp", 5, 0, h - 1),
                           ("wall-RightDown", 8, w - 1, 0), ("wall-RightUp", 6, w - 1, h - 1)):
        out.append({"point": pt(x, y), "ColorID": 0, "WallType": wt, "bOpen": 0, "ObjName": name,
                    "DoorPoint": [], "bFreeze": 0, "bLock": 0})
    return out


def block(shape, color, x, y, **kw):
    rec = {"point": pt(x, y), "ColorID": color, "ShapeID": shape, "ShapeScale": pt(1, 1, 1),
           "Arrow": kw.get("arrow", 0), "Freeze": kw.get("freeze", 0), "Starsign": kw.get("star", 0),
           "Key": kw.get("key", 0), "Lock": kw.get("lock", 0), "Scissors": kw.get("scissors", 0),
           "eRope": kw.get("ropes", []), "Boom": kw.get("boom", 0), "UpExits": [], "DownExits": [],
           "RightExits": [], "Embedded": kw.get("embedded", 0), "Children": kw.get("children", []),
           "CoverCount": kw.get("cover", 0)}
    return rec


def level(n, w, h, doors, blocks, run_time=150, holes=(), gates=(), obstacles=(), guide=None, cam_y=None):
    cells = ["0" if (x, y) in holes else "1" for x in range(w) for y in range(h)]
    walls = frame(w, h, doors)
    for x, y in holes:
        walls.append({"point": pt(x, y), "ColorID": 0, "WallType": 0, "bOpen": 0, "ObjName": "wall-tile",
                      "DoorPoint": [], "bFreeze": 0, "bLock": 0})
    rec = {
        "ID": n, "CreameraSize": "", "CreameraPoint": pt(0, cam_y if cam_y is not None else (h - 1) / 2 + 0.6, -30),
        "RunTime": run_time, "Width": w, "Height": h, "MapData": "".join(cells), "wallDatas": walls,
        "walkDatas": [{"walkID": c, "Point": pt(x, y)} for c, x, y in gates],
        "shapeDatas": blocks,
        "obstacles": [{"ObstacleID": k, "ColorID": 0, "Point": pt(x, y)} for k, x, y in obstacles],
        "bGuide": 1 if guide else 0,
        "startPoint": pt(*guide[0]) if guide else {},
        "endPoint": pt(*guide[1]) if guide else {},
    }
    return rec


def door(side, at, color, length=1, **kw):
    d = {"side": side, "at": at, "len": length, "color": color}
    d.update(kw)
    return d


LEVELS = [
    # 1: two blocks, two doors, the drag tutorial hand.
    level(1, 4, 5, [door("up", 1, 1, 2), door("down", 0, 3)],
          [block(2, 1, 1, 1), block(3, 3, 0, 2)], run_time=120, guide=((1.5, 1.5), (1.5, 3.5))),
    # 2: arrows: each block moves along one axis only; the long block must go first.
    level(2, 5, 6, [door("right", 2, 2), door("up", 3, 4), door("left", 5, 1), door("down", 0, 5)],
          [block(4, 2, 1, 2, arrow=1), block(3, 4, 3, 0, arrow=2), block(6, 1, 2, 5, arrow=1), block(1, 5, 1, 0)]),
    # 3: a key opens the locked block, the first exit thaws the frozen door and the frozen block.
    level(3, 5, 7, [door("up", 1, 1, 2, freeze=1), door("right", 0, 3), door("down", 4, 4)],
          [block(1, 3, 2, 0, key=1), block(2, 1, 1, 2, lock=1), block(3, 4, 4, 4, freeze=1)]),
    # 4: ropes of two colours: both scissors must leave before the tied block can move.
    level(4, 6, 8, [door("left", 3, 2), door("down", 5, 3), door("right", 7, 6)],
          [block(4, 2, 2, 3, ropes=[3, 6]), block(1, 3, 5, 2, scissors=3), block(6, 6, 0, 7, scissors=6)]),
    # 5: a star block takes the star door; a mechanical door starts open and switches after exits.
    level(5, 6, 8, [door("up", 2, 1, 2, kind="star"), door("left", 4, 3, kind="mech", open=1), door("down", 5, 5)],
          [block(2, 1, 2, 2, star=1), block(1, 3, 3, 4), block(3, 5, 5, 2)]),
    # 6: a carrier releases its hidden block; a bomb counts down.
    level(6, 6, 9, [door("up", 1, 1, 2), door("down", 1, 4), door("left", 4, 5)],
          [block(2, 1, 1, 1, embedded=1, children=[block(1, 4, 0, 0)]), block(1, 5, 4, 4, boom=90)],
          run_time=150),
    # 7: a linked pair of two colours; purple gates that only the purple block crosses.
    level(7, 6, 9, [door("left", 4, 1), door("right", 4, 3), door("right", 7, 2)],
          [block(1, 1, 2, 4, embedded=2, children=[block(1, 3, 3, 4)]), block(1, 2, 0, 7)],
          gates=[(2, 2, 7), (2, 3, 7)]),
    # 8: a crate covers an iced block: the first exit spends the crate, the ice stays (covered
    # blocks keep their ice), the second exit thaws it; stones stand in the way.
    level(8, 7, 9, [door("up", 2, 1, 2), door("right", 0, 3), door("up", 6, 4)],
          [block(2, 1, 2, 3, freeze=1), block(25, 0, 2, 3, cover=1), block(1, 3, 0, 0), block(3, 4, 6, 5)],
          obstacles=[(1, 5, 2), (3, 0, 6)]),
    # 9: holes in the board; a right lock and a left lock walk along the frame as blocks leave.
    level(9, 7, 10, [door("up", 3, 1, lock=1), door("right", 4, 3), door("down", 3, 4), door("left", 4, 5, lock=2)],
          [block(1, 3, 5, 4), block(1, 1, 3, 7), block(1, 5, 2, 4), block(1, 4, 3, 1), block(1, 3, 5, 7)],
          holes={(0, 9), (6, 9), (3, 5)}),
    # 10: a larger board framed wider; grey blocks never need to leave; gates and a stone.
    level(10, 8, 10, [door("up", 1, 2, 2), door("down", 5, 1, 3), door("left", 2, 3, 2), door("right", 6, 4)],
          [block(5, 2, 1, 4), block(6, 1, 4, 0), block(4, 3, 3, 3), block(1, 4, 5, 6), block(2, 11, 6, 8),
           block(1, 11, 0, 9)],
          gates=[(4, 6, 5), (4, 6, 4)], obstacles=[(2, 2, 7)]),
]


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures", "handmade")
    os.makedirs(root, exist_ok=True)
    for rec in LEVELS:
        with open(os.path.join(root, "level%d.json" % rec["ID"]), "w") as f:
            json.dump(rec, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
