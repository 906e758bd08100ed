/*
 * Turns a parsed level config into a fixed Level with its starting State and plays moves on that
 * pair. BuildLevel runs first and works out once what play cannot change, above all the anchors at
 * which a piece lines up with a door of its colour. A move then picks a leader that IsPickable
 * accepts, lets Explore flood the cells its group can reach, and gives one of them to Apply, which
 * returns a new State and leaves the old one as it was. Explore and Apply share the same exit
 * test, QualifiersWith, so both agree on where a drag ends.
 */
#include "levels/Model.h"

#include <algorithm>
#include <cmath>

#include "game/Config/GameLevelConfigQuib.h"
#include "game/Shape/LevelConfig.h"

namespace twl {

namespace {

// Wall types 9 to 20 are doors in three runs of four, and each run repeats the same order of
// sides. Sides are 1 for greater y, 2 for smaller y, 3 for smaller x and 4 for greater x; 0 means
// the wall is no door.
int SideOf(int wallType) {
    switch (wallType) {
        case 11: case 15: case 19: return 1;
        case 12: case 16: case 20: return 2;
        case 9: case 13: case 17: return 3;
        case 10: case 14: case 18: return 4;
        default: return 0;
    }
}

bool TopOrBottom(int side) { return side == 1 || side == 2; }

// Under the default rounding mode a half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives
// 4. std::round would give 3 and 4 and could place a block one cell off.
int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// The positional door checks of ShapeEntity::ChackAgreeDoor: line, span and contact.
bool PositionPasses(const PieceDef& p, const DoorDef& d, int X, int Y) {
    // The door must have at least one cell; BuildLevel skips doors without cells before it calls
    // this.
    const Cell ref = d.cells[0];
    const int side = d.side;
    // For side 1 the far edge of the piece has to lie in the door's own row: a piece of height 2
    // and a door at y 7 need Y = 6, since 6 + 2 - 1 = 7. Sides 3 and 4 get only a rough test here
    // and are pinned to one column by the switch at the end.
    const bool onLine = side == 1 ? Y + p.height - 1 == ref.y : side == 2 ? Y == ref.y : side == 3 ? ref.x <= X : ref.x >= X;
    if (!onLine) return false;
    // The door's span along its side, taken as lowest to highest cell so that the order of the
    // cells in the config does not matter.
    int lo = TopOrBottom(side) ? d.cells[0].x : d.cells[0].y, hi = lo;
    for (Cell c : d.cells) {
        const int v = TopOrBottom(side) ? c.x : c.y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    // Each cell of the piece must fall within the span, so a piece that sticks out past the door
    // on one end fails even when the rest of it fits.
    for (Cell o : p.offs) {
        const int x = X + o.x, y = Y + o.y;
        const int v = TopOrBottom(side) ? x : y;
        if (v < lo || v > hi) return false;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    switch (side) {
        case 1: return minY + p.height - 1 == ref.y;
        case 2: return maxY - p.height + 1 == ref.y;
        case 3: return maxX - p.width + 1 == ref.x;
        default: return minX + p.width - 1 == ref.x;
    }
}

// The mask holds 16 by 16 anchors in four words, so x and y must be within 0..15. Anchor (4, 2) is
// bit 66, which is bit 2 of word 1. BuildLevel writes the bits with the same formula.
bool AnchorBit(const std::array<uint64_t, 4>& m, int x, int y) {
    const int i = x * 16 + y;
    return (m[static_cast<size_t>(i >> 6)] >> (i & 63)) & 1u;
}

// True for a piece that stands on the board, whether it leads a group or is linked to a leader.
bool Valid(uint8_t p) { return p != kGone && p != kHidden; }

// Transient per-batch data of the lock walk (WallEntity::oldParent).
struct Batch {
    // For a door that a lock has reached, the door it came from, or -1. One Batch serves all exits
    // of a single drag, written by LockStep and read by LockDisplay.
    std::array<int8_t, kMaxDoors> oldParent;
    Batch() { oldParent.fill(-1); }
};

}  // namespace

// Returns false with the reason in error at the first thing it cannot represent; L is then only
// partly filled and must not be used.
bool BuildLevel(const LevelConfig& cfg, Level& L, std::string& error) {
    L = Level{};
    L.W = cfg.Width;
    L.H = cfg.Height;
    L.runTime = cfg.RunTime;
    L.id = cfg.ID;
    // The occupancy grids and the search queue have a fixed size of 9 * 12 cells, so a larger
    // board would write past their ends.
    if (L.W < 1 || L.W > 9 || L.H < 1 || L.H > 12) {
        error = "board size out of 1..9 x 1..12";
        return false;
    }
    const size_t n = static_cast<size_t>(L.W * L.H);
    L.solid.assign(n, 0);
    L.obstacle.assign(n, 0);
    L.gate.assign(n, 0);
    for (int x = 0; x < L.W; ++x)
        for (int y = 0; y < L.H; ++y) {
            // The map is stored column by column, x * H + y. Cells beyond the end of a short map
            // string count as solid.
            const size_t k = static_cast<size_t>(x * L.H + y);
            if (k >= cfg.MapData.size() || cfg.MapData[k] == '0') L.solid[k] = 1;
        }
    State& s = L.start;
    // Slots without a piece must read as gone, because GroupOf walks all kMaxPieces slots and not
    // just the ones in use.
    s.pos.fill(kGone);
    for (const CWallData& w : cfg.wallDatas) {
        const int side = SideOf(w.WallType);
        if (side == 0) {
            // A wall tile is a solid cell; frame pieces stand outside the board.
            if (w.ObjName == "wall-tile") {
                auto x = w.point.X(), y = w.point.Y();
                if (x && y && L.inBoard(RoundEven(*x), RoundEven(*y))) L.solid[static_cast<size_t>(L.idx(RoundEven(*x), RoundEven(*y)))] = 1;
            }
            continue;
        }
        if (static_cast<int>(L.doors.size()) >= kMaxDoors) {
            error = "more than " + std::to_string(kMaxDoors) + " doors";
            return false;
        }
        DoorDef d;
        d.side = side;
        // The run of four decides the kind: 9 to 12 plain, 13 to 16 mechanical, 17 to 20 star.
        d.kind = w.WallType <= 12 ? DoorKind::Plain : w.WallType <= 16 ? DoorKind::Mechanical : DoorKind::Star;
        d.colour = w.ColorID;
        for (const PointVer3& p : w.DoorPoint) {
            auto x = p.XInt(), y = p.YInt();
            if (!x || !y) {
                error = "door " + w.ObjName + " has a cell that is not a whole number";
                return false;
            }
            d.cells.push_back({*x, *y});
        }
        auto ax = w.point.X(), ay = w.point.Y();
        // The door's coordinate along its side, x for sides 1 and 2 and y for sides 3 and 4.
        // JumpNext orders the doors of a side by it.
        d.along = TopOrBottom(side) ? ax.value_or(0.f) : ay.value_or(0.f);
        const int i = static_cast<int>(L.doors.size());
        const uint32_t bit = 1u << i;
        s.rest.dfrz[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(w.bFreeze, 0, 255));
        if (d.kind == DoorKind::Mechanical && w.bOpen != 0) s.rest.mechOpen |= bit;
        // Any nonzero bLock closes the door, 1 makes its lock walk right and other values left.
        // Only values from 1 up enter the list of walking locks; a negative one merely sets the
        // flags, which LockDisplay clears after the first exit if doors stand on two or more
        // sides.
        if (d.lockable() && w.bLock != 0) {
            s.rest.lockFlag |= bit;
            s.rest.lockShown |= bit;
            if (w.bLock == 1) s.rest.lockRight |= bit;
            if (w.bLock >= 1) s.rest.locks[s.rest.nLocks++] = static_cast<uint8_t>(i);
        }
        L.sideDoors[static_cast<size_t>(side)].push_back(i);
        L.doors.push_back(std::move(d));
    }
    // Locks walk only when at least two sides have doors; LockStep and LockDisplay return at once
    // otherwise.
    for (int side = 1; side <= 4; ++side) L.sidesWithDoors += L.sideDoors[static_cast<size_t>(side)].empty() ? 0 : 1;
    for (const CObstacles& o : cfg.obstacles) {
        const BlockShapeMapQuib* e = GameLevelConfigQuib::FindObs(o.ObstacleID);
        auto x = o.Point.X(), y = o.Point.Y();
        if (!e || !x || !y) {
            error = "obstacle " + std::to_string(o.ObstacleID) + " is not in the catalogue";
            return false;
        }
        // Obstacle positions are rounded down, unlike blocks, which go to the nearest cell. Shape
        // cells that fall outside the board are dropped without an error.
        const int fx = static_cast<int>(std::floor(*x)), fy = static_cast<int>(std::floor(*y));
        for (auto c : e->lisPos)
            if (L.inBoard(fx + c.x, fy + c.y)) L.obstacle[static_cast<size_t>(L.idx(fx + c.x, fy + c.y))] = 1;
    }
    for (const CWalkData& g : cfg.walkDatas) {
        auto x = g.Point.X(), y = g.Point.Y();
        if (!x || !y) continue;
        // The two axes are rounded differently: x to the nearest cell, y by cutting off the
        // fraction, so (2.6, 4.6) becomes cell (3, 4).
        const int gx = RoundEven(*x), gy = static_cast<int>(std::trunc(*y));
        if (L.inBoard(gx, gy)) L.gate[static_cast<size_t>(L.idx(gx, gy))] = static_cast<uint8_t>(g.walkID);
    }

    // Appends a piece and its starting state under the same index, and returns that index or -1
    // with error set. A negative leader makes the piece its own leader; otherwise it joins that
    // leader's group.
    auto addPiece = [&](const CTreeData& t, PieceKind kind, int x, int y, uint8_t pos, int leader) -> int {
        const BlockShapeMapQuib* e = GameLevelConfigQuib::FindShape(t.ShapeID);
        if (!e) {
            error = "shape " + std::to_string(t.ShapeID) + " is not in the catalogue";
            return -1;
        }
        if (static_cast<int>(L.pieces.size()) >= kMaxPieces) {
            error = "more than " + std::to_string(kMaxPieces) + " blocks";
            return -1;
        }
        PieceDef p;
        p.kind = kind;
        p.shapeId = t.ShapeID;
        p.colour = t.ColorID;
        p.width = e->width;
        p.height = e->height;
        for (auto c : e->lisPos) p.offs.push_back({c.x, c.y});
        p.arrow = t.Arrow;
        p.star = t.Starsign != 0;
        p.key = t.Key != 0;
        p.scissors = t.Scissors;
        p.bomb = t.Boom > 0 ? t.Boom : 0;
        const int i = static_cast<int>(L.pieces.size());
        s.pos[static_cast<size_t>(i)] = pos == kHidden ? kHidden : Pack(x, y);
        Rest& r = s.rest;
        r.grp[static_cast<size_t>(i)] = static_cast<uint8_t>(leader < 0 ? i : leader);
        r.frz[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(t.Freeze, 0, 255));
        r.lck[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(t.Lock, 0, 255));
        // Each rope colour is one bit, and IsPickable needs the whole mask to be 0. A block with
        // ropes 2 and 5 therefore stays tied until scissors of both colours have left.
        for (int c : t.eRope)
            if (c >= 1 && c <= 15) r.rope[static_cast<size_t>(i)] |= static_cast<uint16_t>(1u << c);
        r.cov[static_cast<size_t>(i)] = static_cast<int16_t>(kind == PieceKind::Cover ? std::clamp(t.CoverCount, 0, 30000) : 0);
        (void)x;
        (void)y;
        L.pieces.push_back(std::move(p));
        return i;
    };

    std::vector<int> topLevel;
    for (const CTreeData& t : cfg.shapeDatas) {
        auto x = t.point.X(), y = t.point.Y();
        if (!x || !y) {
            error = "a block has no position";
            return false;
        }
        const int bx = RoundEven(*x), by = RoundEven(*y);
        if (!L.inBoard(bx, by)) {
            error = "a block stands outside the board";
            return false;
        }
        // Shape numbers above 23 are covers, which lie over blocks and are never dragged
        // themselves.
        const int i = addPiece(t, t.ShapeID > 23 ? PieceKind::Cover : PieceKind::Block, bx, by, 0, -1);
        if (i < 0) return false;
        topLevel.push_back(i);
        if (t.Embedded == 0 || t.Children.empty()) continue;
        // Children of kind 1 sit hidden inside their carrier with no position of their own. The
        // carrier remembers the first one, which ExitStart sets down where the carrier left.
        if (t.Embedded == 1) {
            for (const CTreeData& c : t.Children) {
                const int k = addPiece(c, PieceKind::Nested, 0, 0, kHidden, -1);
                if (k < 0) return false;
                // Pieces are reached by index here because addPiece can make the vector
                // reallocate, which would leave an earlier reference dangling.
                L.pieces[static_cast<size_t>(k)].carrier = i;
                if (L.pieces[static_cast<size_t>(i)].nestedChild < 0) L.pieces[static_cast<size_t>(i)].nestedChild = k;
            }
        } else {
            // Other children are linked: they stand on the board from the start at their own
            // cells, but move with the parent as leader. Only one level of linking is accepted.
            for (const CTreeData& c : t.Children) {
                if (c.Embedded != 0 && !c.Children.empty()) {
                    error = "a linked child with children of its own";
                    return false;
                }
                auto cx = c.point.X(), cy = c.point.Y();
                if (!cx || !cy || !L.inBoard(RoundEven(*cx), RoundEven(*cy))) {
                    error = "a linked child stands outside the board";
                    return false;
                }
                const int k = addPiece(c, PieceKind::Block, RoundEven(*cx), RoundEven(*cy), 0, i);
                if (k < 0) return false;
                // A linked child's bomb runs only when the parent carries one too, while a
                // top-level block's bomb runs on its own.
                L.pieces[static_cast<size_t>(k)].bombRuns = c.Boom > 0 && t.Boom > 0;
            }
        }
        (void)i;
    }
    for (int i : topLevel) L.pieces[static_cast<size_t>(i)].bombRuns = L.pieces[static_cast<size_t>(i)].bomb > 0;
    // Cover stacks: a top-level block sharing a cell with a cover lies under it.
    for (int b : topLevel) {
        PieceDef& pb = L.pieces[static_cast<size_t>(b)];
        if (pb.kind == PieceKind::Cover) continue;
        for (int c : topLevel) {
            PieceDef& pc = L.pieces[static_cast<size_t>(c)];
            if (pc.kind != PieceKind::Cover) continue;
            // One common cell is enough to count as covered. The pair is recorded on both pieces,
            // and a block under several covers stays covered until the last of them is gone.
            bool share = false;
            const uint8_t a = s.pos[static_cast<size_t>(b)], d = s.pos[static_cast<size_t>(c)];
            for (Cell o : pb.offs)
                for (Cell q : pc.offs)
                    share |= PX(a) + o.x == PX(d) + q.x && PY(a) + o.y == PY(d) + q.y;
            if (share) {
                pb.covers.push_back(c);
                pc.coverOf.push_back(b);
            }
        }
    }
    // Door candidates and the anchors where their positional checks pass.
    for (PieceDef& p : L.pieces) {
        if (p.kind == PieceKind::Cover) continue;
        for (int d = 0; d < static_cast<int>(L.doors.size()); ++d) {
            const DoorDef& door = L.doors[static_cast<size_t>(d)];
            if (door.colour != p.colour || door.cells.empty()) continue;
            // The door needs at least as many cells as the piece is wide across it, so a piece of
            // width 3 never gets a door of two cells on side 1 or 2.
            if (static_cast<int>(door.cells.size()) < (TopOrBottom(door.side) ? p.width : p.height)) continue;
            if (p.star && door.kind != DoorKind::Star) continue;
            // Holds the anchors at which only position decides. Ice, locks, switches and blocked
            // ways change during play and are left to QualifySide; a door without a single fitting
            // anchor is dropped.
            PieceDef::Cand c{d, {0, 0, 0, 0}};
            bool any = false;
            for (int x = 0; x < L.W; ++x)
                for (int y = 0; y < L.H; ++y)
                    if (PositionPasses(p, door, x, y)) {
                        const int bit = x * 16 + y;
                        c.anchors[static_cast<size_t>(bit >> 6)] |= uint64_t{1} << (bit & 63);
                        any = true;
                    }
            if (any) p.cands.push_back(c);
        }
    }
    return true;
}

// Linked members are on the board but not in play, so ice, locks and ropes are counted down only
// for leaders and lone pieces.
bool InPlay(const State& s, int p) {
    return Valid(s.pos[static_cast<size_t>(p)]) && s.rest.grp[static_cast<size_t>(p)] == p;
}

bool IsCovered(const Level& L, const State& s, int p) {
    for (int c : L.pieces[static_cast<size_t>(p)].covers)
        if (s.pos[static_cast<size_t>(c)] != kGone) return true;
    return false;
}

bool IsPickable(const Level& L, const State& s, int p) {
    const size_t i = static_cast<size_t>(p);
    return InPlay(s, p) && L.pieces[i].kind != PieceKind::Cover && !IsCovered(L, s, p) && s.rest.frz[i] == 0 &&
           s.rest.lck[i] == 0 && s.rest.rope[i] == 0;
}

// Grey pieces may stay behind. A hidden child is not counted, but its carrier is unless grey, and
// the child appears in the same step in which the carrier goes.
bool IsWon(const Level& L, const State& s) {
    for (size_t i = 0; i < L.pieces.size(); ++i)
        if (Valid(s.pos[i]) && L.pieces[i].colour != kGrey) return false;
    return true;
}

// The leader comes first and the members follow by rising index. QualifiersWith and Apply rely on
// the leader being at position 0.
std::vector<int> GroupOf(const State& s, int leader) {
    std::vector<int> g{leader};
    for (int m = 0; m < kMaxPieces; ++m)
        if (m != leader && Valid(s.pos[static_cast<size_t>(m)]) && s.rest.grp[static_cast<size_t>(m)] == leader) g.push_back(m);
    return g;
}

namespace {

// Cells of the board's list of blocks (ChackOtherShape) and of every collider that stops a
// drag, as piece index + 1 per cell (0 free).
struct Occupancy {
    // Holds leaders and lone pieces only, so a linked member does not block another piece's way
    // out through a door.
    std::array<int8_t, 9 * 12> list{};
    // Holds linked members too, but leaves out blocks under a cover, so cells of such a block that
    // the cover does not reach do not stop a drag.
    std::array<int8_t, 9 * 12> phys{};
};

void BuildOccupancy(const Level& L, const State& s, Occupancy& o) {
    o.list.fill(0);
    o.phys.fill(0);
    for (size_t i = 0; i < L.pieces.size(); ++i) {
        const uint8_t p = s.pos[i];
        if (!Valid(p)) continue;
        const bool inList = s.rest.grp[i] == i;
        const bool collides = !IsCovered(L, s, static_cast<int>(i));
        for (Cell c : L.pieces[i].offs) {
            const int x = PX(p) + c.x, y = PY(p) + c.y;
            if (!L.inBoard(x, y)) continue;
            const size_t k = static_cast<size_t>(L.idx(x, y));
            if (inList) o.list[k] = static_cast<int8_t>(i + 1);
            if (collides) o.phys[k] = static_cast<int8_t>(i + 1);
        }
    }
}

// Door test of one piece with its anchor at (X, Y); the held leader is not a hindrance.
int QualifySide(const Level& L, const State& s, const Occupancy& o, int piece, int held, int X, int Y) {
    const PieceDef& p = L.pieces[static_cast<size_t>(piece)];
    // Keeps the anchor within the 16 by 16 mask; a linked member can be tried at an anchor off the
    // board.
    if (p.cands.empty() || X < 0 || Y < 0 || X >= 16 || Y >= 16) return 0;
    for (int side = 1; side <= 4; ++side) {
        for (int d : L.sideDoors[static_cast<size_t>(side)]) {
            const PieceDef::Cand* c = nullptr;
            for (const auto& cand : p.cands)
                if (cand.door == d) c = &cand;
            if (!c || !AnchorBit(c->anchors, X, Y)) continue;
            const DoorDef& door = L.doors[static_cast<size_t>(d)];
            if (s.rest.dfrz[static_cast<size_t>(d)] > 0) continue;
            if ((s.rest.lockFlag >> d) & 1u) continue;
            if (!p.star && door.kind == DoorKind::Mechanical && !((s.rest.mechOpen >> d) & 1u)) continue;
            // Clear way: the cells shifted out by 1..size meet no listed block and no obstacle.
            const int steps = TopOrBottom(side) ? p.height : p.width;
            const int sx = side == 3 ? -1 : side == 4 ? 1 : 0, sy = side == 1 ? 1 : side == 2 ? -1 : 0;
            bool clear = true;
            for (int k = 1; k <= steps && clear; ++k)
                for (Cell off : p.offs) {
                    const int x = X + off.x + sx * k, y = Y + off.y + sy * k;
                    if (!L.inBoard(x, y)) continue;
                    const size_t i = static_cast<size_t>(L.idx(x, y));
                    const int who = o.list[i] - 1;
                    // The grid still shows the leader at the cells it was picked up from, so
                    // meeting it there says nothing about the way being blocked.
                    if ((who >= 0 && who != held) || L.obstacle[i]) {
                        clear = false;
                        break;
                    }
                }
            if (clear) return side;  // a later door of the same side would give the same side
        }
    }
    return 0;
}

void QualifiersWith(const Level& L, const State& s, const Occupancy& o, const std::vector<int>& group, int x, int y,
                    std::vector<int>& who, std::vector<int>& sides) {
    // Members are tested before the leader, which makes the leader, if it qualifies, the last
    // entry of who. Apply uses that to see whether the leader leaves. Each piece is tested alone,
    // so one drag can send several pieces out through different doors.
    who.clear();
    sides.clear();
    const int leader = group[0];
    const uint8_t lp = s.pos[static_cast<size_t>(leader)];
    const int dx = x - PX(lp), dy = y - PY(lp);
    for (size_t i = 1; i < group.size(); ++i) {
        const uint8_t mp = s.pos[static_cast<size_t>(group[i])];
        if (int side = QualifySide(L, s, o, group[i], leader, PX(mp) + dx, PY(mp) + dy)) {
            who.push_back(group[i]);
            sides.push_back(side);
        }
    }
    if (int side = QualifySide(L, s, o, leader, leader, x, y)) {
        who.push_back(leader);
        sides.push_back(side);
    }
}

bool Touch(const Level& L, const State& s, int a, int b) {
    const uint8_t pa = s.pos[static_cast<size_t>(a)], pb = s.pos[static_cast<size_t>(b)];
    for (Cell ca : L.pieces[static_cast<size_t>(a)].offs)
        for (Cell cb : L.pieces[static_cast<size_t>(b)].offs) {
            const int dx = std::abs(PX(pa) + ca.x - PX(pb) - cb.x), dy = std::abs(PY(pa) + ca.y - PY(pb) - cb.y);
            // Only cells that share an edge count as touching; a diagonal pair has dx + dy = 2.
            if (dx + dy == 1) return true;
        }
    return false;
}

// The grouping step of ShapeEntity::ReflushChildAdhesionShape / ReflushAdhesionShape.
void Regroup(const Level& L, State& s, std::vector<std::vector<int>> groups, const std::vector<int>& rest) {
    // Each piece joins the first group it touches, and groups are never merged, so the order
    // matters. With A first, then C, then B, where B touches both and A and C do not touch, C
    // opens its own group, B joins A, and C stays apart.
    for (int c : rest) {
        bool placed = false;
        for (auto& g : groups) {
            for (int e : g)
                if (Touch(L, s, e, c)) {
                    g.push_back(c);
                    placed = true;
                    break;
                }
            if (placed) break;
        }
        if (!placed) groups.push_back({c});
    }
    for (auto& g : groups)
        for (int m : g) s.rest.grp[static_cast<size_t>(m)] = static_cast<uint8_t>(g.front());
}

// Finds the lockable door a lock goes to next on side dir, or -1. Without jump that is the nearest
// door ahead of dor; with jump the lock enters from a corner and takes the first door it meets.
int JumpNext(const Level& L, State& s, bool right, int dir, int dor, bool jump) {
    if (dir < 1 || dir > 4) return -1;
    int best = -1;
    float bestKey = 0;
    const float from = dor >= 0 && !jump ? L.doors[static_cast<size_t>(dor)].along : 0;
    for (int d : L.sideDoors[static_cast<size_t>(dir)]) {
        if (d == dor) continue;
        // Passes the walking direction on to every other door of the side, not just the one
        // chosen, and does so before the lockable test.
        if (right) s.rest.lockRight |= 1u << d;
        else s.rest.lockRight &= ~(1u << d);
        if (!L.doors[static_cast<size_t>(d)].lockable()) continue;
        const float pos = L.doors[static_cast<size_t>(d)].along;
        float key;
        if (!jump) {
            // Right means clockwise: rising coordinates on sides 1 and 3, falling on 2 and 4. With
            // doors at 2, 4 and 7 on side 1, a lock at 4 goes right to 7 and left to 2; on side 2
            // it is the other way round.
            const bool increasing = (dir == 1 || dir == 3) == right;
            if (!(increasing ? pos > from : pos < from)) continue;
            key = std::fabs(pos - from);
        } else {
            key = (dir == 1 || dir == 3) == right ? pos : -pos;
        }
        if (best < 0 || key < bestKey) {
            best = d;
            bestKey = key;
        }
    }
    return best;
}

// The side after the corner, in the same turning sense as JumpNext: right goes 1, 4, 2, 3 and back
// to 1.
int NextSide(int dir, bool right) {
    switch (dir) {
        case 1: return right ? 4 : 3;
        case 2: return right ? 3 : 4;
        case 3: return right ? 1 : 2;
        case 4: return right ? 2 : 1;
        default: return dir;
    }
}

// LevelsEntity::ReflushJumpUnLockDoorState: every lock walks one step (flags only).
void LockStep(const Level& L, State& s, Batch& b) {
    Rest& r = s.rest;
    if (L.sidesWithDoors < 2 || r.nLocks == 0) return;
    std::array<uint8_t, kMaxDoors> next{};
    uint8_t n = 0;
    // Locks move in list order, because the walk of an earlier one can rewrite the direction bit
    // that a later one on the same side reads.
    for (uint8_t k = 0; k < r.nLocks; ++k) {
        const int D = r.locks[k];
        int side = L.doors[static_cast<size_t>(D)].side;
        const bool right = (r.lockRight >> D) & 1u;
        int E = JumpNext(L, s, right, side, D, false);
        // Four tries lead round the board and back to the starting side, where doors behind the
        // lock come into reach. If none is found there either, the lock drops out of the list.
        for (int tries = 0; E < 0 && tries < 4; ++tries) {
            side = NextSide(side, right);
            E = JumpNext(L, s, right, side, D, true);
        }
        if (E < 0) continue;
        // The door left behind keeps its flag as well until LockDisplay runs.
        r.lockFlag |= 1u << E;
        b.oldParent[static_cast<size_t>(E)] = static_cast<int8_t>(D);
        next[n++] = static_cast<uint8_t>(E);
    }
    r.locks = next;
    r.nLocks = n;
}

// LevelsEntity::ReflushJumpUnLockDoor: locks drawn where they are, cleared where they left.
void LockDisplay(const Level& L, State& s, Batch& b) {
    Rest& r = s.rest;
    if (L.sidesWithDoors < 2) return;
    auto inList = [&](int d) {
        for (uint8_t k = 0; k < r.nLocks; ++k)
            if (r.locks[k] == d) return true;
        return false;
    };
    auto playJumpAnim = [&](int d) {
        r.lockFlag &= ~(1u << d);
        r.lockShown &= ~(1u << d);
    };
    // Clears doors without a lock now. After two exits in one drag a lock may have gone from D
    // over E to F, leaving flags on D and E, and this loop removes both.
    for (int d = 0; d < static_cast<int>(L.doors.size()); ++d)
        if (!inList(d)) playJumpAnim(d);
    for (uint8_t k = 0; k < r.nLocks; ++k) {
        const int d = r.locks[k];
        const int from = b.oldParent[static_cast<size_t>(d)];
        if (from >= 0 && ((r.lockShown >> from) & 1u)) {
            playJumpAnim(from);
            // Forgets the origin once used, so that the next LockDisplay of the same drag does not
            // clear that door again.
            b.oldParent[static_cast<size_t>(d)] = -1;
        }
        r.lockShown |= 1u << d;
    }
}

// The start of one exit, as ShapeEntity::ChackTakeAway orders it.
void ExitStart(const Level& L, State& s, Batch& b, int p) {
    const PieceDef& def = L.pieces[static_cast<size_t>(p)];
    Rest& r = s.rest;
    // Must come before the carrier is marked gone, since the child takes over the carrier's
    // position. The child is in play from here on, so this very exit already counts against its
    // own ice and lock.
    if (def.nestedChild >= 0 && s.pos[static_cast<size_t>(def.nestedChild)] == kHidden) {
        s.pos[static_cast<size_t>(def.nestedChild)] = s.pos[static_cast<size_t>(p)];
        r.grp[static_cast<size_t>(def.nestedChild)] = static_cast<uint8_t>(def.nestedChild);
    }
    s.pos[static_cast<size_t>(p)] = kGone;
    // RefreshAheadState: thaw, then the key or the scissors.
    for (int q = 0; q < static_cast<int>(L.pieces.size()); ++q)
        if (InPlay(s, q) && r.frz[static_cast<size_t>(q)] > 0 && !IsCovered(L, s, q)) --r.frz[static_cast<size_t>(q)];
    for (size_t d = 0; d < L.doors.size(); ++d)
        if (r.dfrz[d] > 0) --r.dfrz[d];
    // A piece that has both a key and scissors acts as a key only. A key lowers every lock count
    // in play by one, covered blocks included.
    if (def.key) {
        for (int q = 0; q < static_cast<int>(L.pieces.size()); ++q)
            if (InPlay(s, q) && r.lck[static_cast<size_t>(q)] > 0) --r.lck[static_cast<size_t>(q)];
    } else if (def.scissors != 0) {
        for (int q = 0; q < static_cast<int>(L.pieces.size()); ++q)
            if (InPlay(s, q)) r.rope[static_cast<size_t>(q)] &= static_cast<uint16_t>(~(1u << def.scissors));
    }
    LockStep(L, s, b);
}

}  // namespace

// Breadth-first search over the leader's anchor, moving the whole group one cell at a time. dist
// gives the fewest steps, or -1 where the group cannot get, prev leads back to the start, and
// exitAt marks anchors where something leaves. The leader must stand on the board; whether it may
// be picked up is not checked here.
void Explore(const Level& L, const State& s, int leader, Reach& r) {
    const size_t n = static_cast<size_t>(L.W * L.H);
    r.dist.assign(n, -1);
    r.prev.assign(n, -1);
    r.exitAt.assign(n, 0);
    Occupancy o;
    BuildOccupancy(L, s, o);
    const std::vector<int> group = GroupOf(s, leader);
    const uint8_t lp = s.pos[static_cast<size_t>(leader)];
    std::vector<Cell> cells;
    uint16_t colours = 0;
    for (int m : group) {
        const uint8_t mp = s.pos[static_cast<size_t>(m)];
        // Cells are kept relative to the leader's anchor, so one list describes the whole group at
        // any position.
        for (Cell c : L.pieces[static_cast<size_t>(m)].offs) cells.push_back({PX(mp) - PX(lp) + c.x, PY(mp) - PY(lp) + c.y});
        colours |= static_cast<uint16_t>(1u << (L.pieces[static_cast<size_t>(m)].colour & 15));
    }
    auto inGroup = [&](int who) { return std::find(group.begin(), group.end(), who) != group.end(); };
    auto fits = [&](int x, int y) {
        for (Cell c : cells) {
            const int cx = x + c.x, cy = y + c.y;
            if (!L.inBoard(cx, cy)) return false;
            const size_t k = static_cast<size_t>(L.idx(cx, cy));
            if (L.solid[k] || L.obstacle[k]) return false;
            // One matching colour anywhere in the group opens a gate for all of it, even for
            // members of another colour.
            if (L.gate[k] && !((colours >> L.gate[k]) & 1u)) return false;
            const int who = o.phys[k] - 1;
            if (who >= 0 && !inGroup(who)) return false;
        }
        return true;
    };
    const int arrow = L.pieces[static_cast<size_t>(leader)].arrow;
    std::vector<int> who, sides;
    // An anchor gets its distance when it is queued and is never queued twice, so one slot per
    // board cell is enough.
    std::array<int16_t, 9 * 12> queue{};
    int head = 0, tail = 0;
    const int start = L.idx(PX(lp), PY(lp));
    r.dist[static_cast<size_t>(start)] = 0;
    queue[static_cast<size_t>(tail++)] = static_cast<int16_t>(start);
    while (head < tail) {
        const int cur = queue[static_cast<size_t>(head++)];
        const int x = cur / L.H, y = cur % L.H;
        QualifiersWith(L, s, o, group, x, y, who, sides);
        if (!who.empty()) {
            // No path runs on through an exit anchor; cells behind it are reached only by another
            // way. If the start itself qualifies, it is the only anchor found.
            r.exitAt[static_cast<size_t>(cur)] = 1;
            continue;  // the game takes the group out the moment it gets here
        }
        static const int dxs[4] = {1, -1, 0, 0}, dys[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            // Arrow 1 allows moves along x only, arrow 2 along y only. Only the leader's arrow
            // counts for the group.
            if (arrow == 1 && dys[k] != 0) continue;
            if (arrow == 2 && dxs[k] != 0) continue;
            const int nx = x + dxs[k], ny = y + dys[k];
            if (!L.inBoard(nx, ny)) continue;
            const int ni = L.idx(nx, ny);
            if (r.dist[static_cast<size_t>(ni)] >= 0 || !fits(nx, ny)) continue;
            r.dist[static_cast<size_t>(ni)] = static_cast<int16_t>(r.dist[static_cast<size_t>(cur)] + 1);
            r.prev[static_cast<size_t>(ni)] = static_cast<int16_t>(cur);
            queue[static_cast<size_t>(tail++)] = static_cast<int16_t>(ni);
        }
    }
}

void Qualifiers(const Level& L, const State& s, int leader, int x, int y, std::vector<int>& who, std::vector<int>& sides) {
    Occupancy o;
    BuildOccupancy(L, s, o);
    QualifiersWith(L, s, o, GroupOf(s, leader), x, y, who, sides);
}

double SlideSeconds(const Level& L, int piece, int side) {
    const PieceDef& p = L.pieces[static_cast<size_t>(piece)];
    const int size = TopOrBottom(side) ? p.height : p.width;
    // Size is measured in the direction of the slide: height for sides 1 and 2, width for 3 and 4.
    return size == 1 ? 0.5 : size == 2 ? 0.7 : 1.0;
}

// Drops the group with its leader at (x, y) and carries out all that follows. The cell should be
// one that Explore reached, as the path is not checked again.
State Apply(const Level& L, const State& s0, int leader, int x, int y) {
    std::vector<int> who, sides;
    Qualifiers(L, s0, leader, x, y, who, sides);
    const std::vector<int> group = GroupOf(s0, leader);
    State s = s0;
    const uint8_t lp = s0.pos[static_cast<size_t>(leader)];
    const int dx = x - PX(lp), dy = y - PY(lp);
    // Leaving members are moved too, because a nested child appears at the place where its carrier
    // went out.
    for (int m : group) {
        const uint8_t mp = s0.pos[static_cast<size_t>(m)];
        s.pos[static_cast<size_t>(m)] = Pack(PX(mp) + dx, PY(mp) + dy);
    }
    // A move without an exit changes positions only: no ice melts, no lock walks and no door
    // switches.
    if (who.empty()) return s;
    Batch b;
    const bool leaderLeaves = who.back() == leader;
    // ChackTakeAwayAndAdhesion: qualifying members leave first, then the group regroups.
    std::vector<int> remaining;
    for (size_t i = 1; i < group.size(); ++i)
        if (std::find(who.begin(), who.end(), group[i]) == who.end()) remaining.push_back(group[i]);
    for (int m : who) {
        if (m == leader) continue;
        s.rest.grp[static_cast<size_t>(m)] = static_cast<uint8_t>(m);
        ExitStart(L, s, b, m);
    }
    if (leaderLeaves) {
        // The rest is regrouped before the leader's exit, so pieces that now lead a group already
        // count for its thaw, key or scissors. When the leader stays, regrouping follows the
        // exits, and pieces that split off miss them.
        if (!remaining.empty()) {
            std::vector<int> tail(remaining.begin() + 1, remaining.end());
            Regroup(L, s, {{remaining[0]}}, tail);
        }
        ExitStart(L, s, b, leader);
    } else {
        Regroup(L, s, {{leader}}, remaining);
    }
    // Slide ends, shortest first: lock drawing and the mechanical doors' switch.
    std::vector<int> order(who.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int c) {
        return SlideSeconds(L, who[static_cast<size_t>(a)], sides[static_cast<size_t>(a)]) <
               SlideSeconds(L, who[static_cast<size_t>(c)], sides[static_cast<size_t>(c)]);
    });
    for (size_t k = 0; k < order.size(); ++k) {
        // Runs after all exits have started, so locks have taken one step per exit by now.
        LockDisplay(L, s, b);
        // Each exit flips the mechanical doors, so two exits in one drag leave them as they were.
        // A door whose ice reached 0 during this drag already takes part.
        for (size_t d = 0; d < L.doors.size(); ++d)
            if (L.doors[d].kind == DoorKind::Mechanical && s.rest.dfrz[d] == 0) s.rest.mechOpen ^= 1u << d;
    }
    // Covers count down once per exit, 0.06 s later.
    for (int c = 0; c < static_cast<int>(L.pieces.size()); ++c) {
        if (L.pieces[static_cast<size_t>(c)].kind != PieceKind::Cover || !InPlay(s, c)) continue;
        // A cover with count 3 has 1 left after a drag with two exits and goes with the next one.
        // As it goes last, the ice of the block below is not touched by this drag.
        s.rest.cov[static_cast<size_t>(c)] = static_cast<int16_t>(s.rest.cov[static_cast<size_t>(c)] - static_cast<int>(who.size()));
        if (s.rest.cov[static_cast<size_t>(c)] <= 0) s.pos[static_cast<size_t>(c)] = kGone;
    }
    return s;
}

// One frame to press and six for each cell at 60 frames a second: 5 cells take 31 / 60 s, about
// 0.52 s.
double ArriveSeconds(int cells) { return (1.0 + 6.0 * cells) / 60.0; }

double DragSeconds(int cells, bool exits, const std::vector<int>& exitPieces, const std::vector<int>& sides, const Level& L) {
    // Without an exit the pause is 3 frames, so 3 cells take (2 + 18 + 3) / 60 s. If a piece of
    // size 2 leaves, the pause is 0.7 + 0.25 s or 57 frames, which makes 77 / 60 s.
    double wait = 0.05;
    if (exits) {
        double slide = 0;
        // Slides run side by side, so only the longest counts. sides must match exitPieces entry
        // by entry.
        for (size_t i = 0; i < exitPieces.size(); ++i) slide = std::max(slide, SlideSeconds(L, exitPieces[i], sides[i]));
        wait = slide + 0.25;
    }
    // down (1 frame), 6 frames a cell, up (1 frame), then the wait rounded to frames.
    return (2.0 + 6.0 * cells + std::lround(wait * 60.0)) / 60.0;
}

}  // namespace twl
