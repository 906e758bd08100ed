#!/usr/bin/env python3
"""Sums up `tintway-levels report --json` against the level set's goals: extra drags per hundred,
hard levels' blocks aside and extra over their neighbours, fill and pieces, outlines, mechanics
that change the solution and recur, the model player's pass rates, tutorial sizes.

    build/tintway-levels report --json > /tmp/report.json
    python3 tools/levels/figures.py /tmp/report.json
"""
import json
import statistics
import sys

INTROS = {"frozen": 7, "arrow": 15, "lock": 25, "rope": 35, "gate": 44, "linked": 52, "bomb": 61, "star": 70,
          "frozen-door": 85, "nested": 120, "mechanical": 170, "walking-lock": 220, "cover": 270,
          "large-obstacle": 272}


def mean(xs):
    return statistics.mean(xs) if xs else float("nan")


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def main(path):
    rows = {r["level"]: r for r in map(json.loads, open(path)) if "error" not in r}
    ordinary = lambda r: not r["hard"] and not r["tutorial"]
    out = []

    def line(name, value, goal, met):
        out.append("%-58s %10s   %-14s %s" % (name, value, goal, "met" if met else "NOT MET"))

    for lo, hi, goal in ((1, 100, None), (101, 200, 2.5), (201, 300, 4.0)):
        v = mean([r["extra"] for n, r in rows.items() if lo <= n <= hi and not r["tutorial"]])
        if goal is None:
            out.append("%-58s %10.2f" % ("mean extra, levels %d-%d (tutorials aside)" % (lo, hi), v))
        else:
            line("mean extra, levels %d-%d (tutorials aside)" % (lo, hi), "%.2f" % v, ">= %.1f" % goal, v >= goal)
    hard = [n for n, r in rows.items() if r["hard"] and n > 100]
    line("hard levels past 100: median aside", "%.1f" % median([rows[n]["aside"] for n in hard]), ">= 5",
         median([rows[n]["aside"] for n in hard]) >= 5)
    above = 0
    for n in hard:
        near = [rows[k]["extra"] for k in range(n - 5, n + 6) if k in rows and ordinary(rows[k])]
        above += bool(near) and rows[n]["extra"] >= mean(near) + 2
    share = above / len(hard) if hard else 0
    line("hard past 100 with extra >= neighbours' mean + 2", "%.0f %%" % (100 * share), ">= 80 %", share >= 0.8)
    fill = mean([r["fill"] for n, r in rows.items() if 101 <= n <= 300])
    line("mean fill, levels 101-300", "%.2f" % fill, ">= 0.60", fill >= 0.6)
    late = [r for n, r in rows.items() if n > 200]
    pieces = sum(r["pieces"] for r in late)
    singles = sum(r["singles"] for r in late) / pieces
    big4 = sum(r["big4"] for r in late) / pieces
    line("levels 201-300: single-cell pieces", "%.0f %%" % (100 * singles), "<= 20 %", singles <= 0.2)
    line("levels 201-300: pieces of 4+ cells", "%.0f %%" % (100 * big4), ">= 25 %", big4 >= 0.25)
    outline = mean([1.0 if r["holes"] > 0 else 0.0 for n, r in rows.items() if 101 <= n <= 300])
    line("levels 101-300 with holes or wall tiles", "%.0f %%" % (100 * outline), ">= 40 %", outline >= 0.4)
    mech = [r for n, r in rows.items() if n > 100 and r["gating"]]
    matters = mean([1.0 if r["matters"] else 0.0 for r in mech])
    line("gating levels past 100 needing fewer drags stripped", "%.0f %%" % (100 * matters), ">= 50 %", matters >= 0.5)
    gaps = []
    for name, intro in INTROS.items():
        seen = [n for n, r in rows.items() if name in r["mechanics"]]
        last = intro
        for n in sorted(seen) + [301]:
            if n > intro:
                if n - last > 30:
                    gaps.append("%s %d-%d" % (name, last, n))
                last = n
    line("mechanics absent for more than 30 levels after their tutorial", str(len(gaps)), "0", not gaps)
    for g in gaps:
        out.append("    " + g)
    plain = [n for n, r in rows.items() if not r["mechanics"] and n > 6]
    out.append("%-58s %10d   (hard among them: %d)" % ("plain levels past 6", len(plain),
                                                       sum(rows[n]["hard"] for n in plain)))
    p30 = min(rows[n]["pass"] for n in range(1, 31) if n in rows and n != 8)
    p10 = min(rows[n]["pass"] for n in range(1, 11) if n in rows)
    line("model player, levels 1-10: lowest pass rate", "%.0f %%" % (100 * p10), ">= 95 %", p10 >= 0.95)
    line("model player, levels 1-30 (8 aside): lowest pass rate", "%.0f %%" % (100 * p30), ">= 90 %", p30 >= 0.9)
    o200 = median([r["pass"] for n, r in rows.items() if n > 200 and ordinary(r)])
    line("model player, ordinary past 200: median pass", "%.0f %%" % (100 * o200), "<= 85 %", o200 <= 0.85)
    h60 = median([r["pass"] for n, r in rows.items() if n > 60 and r["hard"]])
    line("model player, hard past 60: median pass", "%.0f %%" % (100 * h60), "<= 50 %", h60 <= 0.5)
    pace = [n for n, r in rows.items() if n != 8 and r["runTime"] < 3 * r["moves"] + 15]
    line("levels where 3 s a drag + 15 s does not fit (8 aside)", str(len(pace)), "0", not pace)
    for lo, hi in ((1, 100), (101, 200), (201, 300)):
        out.append("%-58s %10s" % ("model player pass rate, mean %d-%d" % (lo, hi),
                                   "%.0f %%" % (100 * mean([r["pass"] for n, r in rows.items() if lo <= n <= hi]))))
    sizes = []
    for n, r in rows.items():
        if r["tutorial"] and n > 6:
            near = [rows[k]["pieces"] for k in range(n - 5, n + 6) if k in rows and ordinary(rows[k])]
            if near:
                sizes.append("%d: %.0f %%" % (n, 100 * r["pieces"] / mean(near)))
    out.append("tutorial pieces against their ordinary neighbours (goal 60-80 %):")
    out.append("    " + ", ".join(sizes))
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/dev/stdin")
