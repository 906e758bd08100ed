#include "levels/Generator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/Config/GameLevelConfigQuib.h"
#include "game/Shape/LevelConfigReader.h"
#include "game/Shape/LevelConfigWriter.h"
#include "levels/Check.h"
#include "levels/Playtest.h"

namespace twl {

using json = nlohmann::ordered_json;

// Must stay in ascending order: IsHard finds a level here by binary search.
const std::vector<int>& HardLevels() {
    static const std::vector<int> list = {31,  34,  39,  41,  46,  51,  58,  69,  80,  87,  88,  90,  92,  98,  103,
                                          105, 114, 123, 126, 129, 134, 143, 145, 149, 152, 154, 157, 160, 166, 174,
                                          177, 183, 187, 191, 196, 203, 208, 212, 215, 218, 227, 231, 237, 243, 247,
                                          250, 261, 263, 265, 268, 273, 275, 281, 287, 290, 293, 297};
    return list;
}

bool IsHard(int level) { return std::binary_search(HardLevels().begin(), HardLevels().end(), level); }

// The names are keys: MakePlan passes them to Layout as mechanics, and Generate looks for them in
// the output of MechanicsOf. Clock, hammer and hairdryer are handled by name in MakePlan and never
// become a mechanic of a plan.
const std::vector<Intro>& Introductions() {
    static const std::vector<Intro> list = {
        {"frozen", 7},        {"clock", 8},          {"hammer", 12},     {"arrow", 15},       {"hairdryer", 16},
        {"lock", 25},         {"rope", 35},          {"gate", 44},       {"linked", 52},      {"bomb", 61},
        {"star", 70},         {"frozen-door", 85},   {"nested", 120},    {"mechanical", 170}, {"walking-lock", 220},
        {"cover", 270},       {"large-obstacle", 272}};
    return list;
}

const char* TutorialAt(int level) {
    for (const Intro& i : Introductions())
        if (i.level == level) return i.name;
    return nullptr;
}

double CurveTarget(int n) {
    static const double first[7] = {0, 1, 3, 4, 5, 6, 7};
    if (n <= 6) return first[n];
    // A step up at the start of every ten levels, three easier levels after it, then a climb
    // to the next step.
    static const double shape[10] = {1.00, 1.12, 0.86, 0.90, 0.94, 0.98, 1.02, 1.05, 1.08, 1.10};
    const double base = 5 + 27 * std::pow(static_cast<double>(n) / 300.0, 0.9);
    return base * shape[n % 10];
}

namespace {

// A splitmix64 generator. Ranges are computed here too, not by the standard distributions, whose
// results differ between libraries, so one seed gives the same numbers everywhere.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { next(); }
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A range of one or less returns 0 without drawing, so it does not advance the sequence.
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return static_cast<double>(next() >> 11) / 9007199254740992.0 < p; }
};

// The values index the columns of doorType and the names in sideName in ToJson, and `side <= 2` is
// the test for a horizontal side, so they cannot be renumbered freely. Up is the edge at y = H -
// 1.
enum Side { Up = 1, Down = 2, Left = 3, Right = 4 };

// `at` is the first position along the side and `len` the cells covered. `kind` is 0 for a plain
// door, 1 for a mechanical one and 2 for a star door; it picks the row of doorType.
struct DoorSpec {
    int side = Up, at = 0, len = 1, colour = 1, kind = 0, open = 0, freeze = 0, lock = 0;
};

// Zero in a mechanic's field means the block lacks it. A linked child has board coordinates of its
// own, while a nested child keeps the default shape 1 at 0,0.
struct BlockSpec {
    int shape = 1, colour = 1, x = 0, y = 0;
    int arrow = 0, freeze = 0, star = 0, key = 0, lock = 0, scissors = 0, boom = 0, embedded = 0, cover = 0;
    std::vector<int> ropes;
    std::vector<BlockSpec> children;
};

// `hole` marks cells that are not part of the board; `used` marks cells taken by obstacles,
// blocks, linked children or gates. They stay apart because doors only mind holes, while placement
// needs both clear.
struct Board {
    int W = 0, H = 0, runTime = 3000;
    std::vector<uint8_t> hole, used;  // per cell x * H + y
    std::vector<DoorSpec> doors;
    std::vector<BlockSpec> blocks;
    std::vector<std::array<int, 3>> obstacles;  // id, x, y
    std::vector<std::array<int, 3>> gates;      // colour, x, y
    bool guide = false;
    double gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
    int idx(int x, int y) const { return x * H + y; }
    bool free(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && !hole[idx(x, y)] && !used[idx(x, y)]; }
};

const std::vector<engine::Vec2Int>& Cells(int shape) { return GameLevelConfigQuib::FindShape(shape)->lisPos; }

void Extent(int shape, int& w, int& h) {
    const auto* e = GameLevelConfigQuib::FindShape(shape);
    w = e->width;
    h = e->height;
}

bool Fits(const Board& b, int shape, int x, int y) {
    for (auto c : Cells(shape))
        if (!b.free(x + c.x, y + c.y)) return false;
    return true;
}

void Occupy(Board& b, int shape, int x, int y) {
    for (auto c : Cells(shape)) b.used[static_cast<size_t>(b.idx(x + c.x, y + c.y))] = 1;
}

// A door of `colour` that a block of `shape` is narrow enough for.
bool HasDoorFor(const Board& b, int shape, int colour, bool star) {
    int w = 0, h = 0;
    Extent(shape, w, h);
    // Doors at the top and bottom are measured against the block's width, the others against its
    // height: a block 2 wide and 1 high passes a left door of length 1 but needs length 2 at the
    // top.
    for (const DoorSpec& d : b.doors)
        if (d.colour == colour && (d.kind == 2) == star && d.len >= (d.side <= 2 ? w : h)) return true;
    return false;
}

// The cells behind the door may not be holes, and doors on one side keep a gap of one: with a door
// on 2 and 3, a new one may start at 5 but not at 4. Doors on different sides are not compared, so
// a corner cell can have two.
bool DoorFree(const Board& b, int side, int at, int len) {
    const int n = side <= 2 ? b.W : b.H;
    if (at < 0 || at + len > n) return false;
    for (int k = at; k < at + len; ++k) {
        const int x = side == Up || side == Down ? k : side == Left ? 0 : b.W - 1;
        const int y = side == Left || side == Right ? k : side == Up ? b.H - 1 : 0;
        if (b.hole[static_cast<size_t>(b.idx(x, y))]) return false;
    }
    for (const DoorSpec& d : b.doors)
        if (d.side == side && at < d.at + d.len + 1 && d.at < at + len + 1) return false;  // a wall piece between doors
    return true;
}

bool AddDoor(Board& b, Rng& rng, int colour, int maxLen, int kind, int minLen = 1) {
    for (int t = 0; t < 60; ++t) {
        DoorSpec d;
        d.side = rng.range(1, 4);
        d.len = rng.range(minLen, std::max(minLen, maxLen));
        const int n = d.side <= 2 ? b.W : b.H;
        // A door longer than the side gets position 0 here and is then refused by DoorFree.
        d.at = rng.below(n - d.len + 1);
        d.colour = colour;
        d.kind = kind;
        if (!DoorFree(b, d.side, d.at, d.len)) continue;
        b.doors.push_back(d);
        return true;
    }
    return false;
}

// The parameters a level number asks for.
struct Plan {
    int W = 5, H = 6, blocks = 3, doors = 2, colours = 2, maxDoorLen = 2, holes = 0, smallObstacles = 0;
    int maxShape = 4;  // blocks take catalogue shapes 1..maxShape
    std::vector<std::string> mech;
    std::vector<std::string> due;  // mechanics whose turn it is: the board must carry them
    bool tight = false;  // the clock booster's level: little time to spare
    int level = 0;
};

// A mechanic introduced at `intro` is due on the levels 7, 22, 37, ... after it: every window of
// 30 levels holds two, so one board that cannot carry it leaves no gap of 30.
bool Due(int n, int intro) { return n > intro && (n - intro) % 15 == 7; }

Plan MakePlan(int n, double target, Rng& rng, bool withDue) {
    Plan p;
    p.level = n;
    const char* tut = TutorialAt(n);
    if (n == 1) {
        p.W = 3, p.H = 4, p.blocks = 1, p.doors = 1, p.colours = 1, p.maxShape = 2;
        return p;
    }
    if (n == 2) {
        p.W = 4, p.H = 5, p.blocks = 2, p.doors = 2, p.colours = 2, p.maxShape = 4;
        return p;
    }
    if (n <= 6) {
        p.W = 4 + (n >= 5), p.H = 5 + (n >= 4), p.blocks = n - 1 + rng.below(2), p.doors = 2 + (n >= 5), p.colours = p.doors;
        p.maxShape = 6, p.smallObstacles = n >= 3 ? rng.range(0, 1) : 0;
        return p;
    }
    if (tut && n > 30) {
        // A clear board where the new mechanic is the point, about 70 % of its neighbours' size.
        const int W = std::min(9, 5 + n / 60), H = std::min(12, W + 1 + (n > 150));
        p.W = std::max(5, W - 1), p.H = std::max(6, H - 1);
        // The target is 60 % of the curve; ordinary neighbours end with about 0.9 pieces a point.
        p.blocks = std::clamp(static_cast<int>(std::lround(target * 1.05)), 3, std::min(20, p.W * p.H / 3));
        p.doors = std::clamp(2 + n / 45, 3, 7), p.colours = std::min(p.doors, 5), p.maxDoorLen = 3;
        p.maxShape = n > 100 ? 23 : 6;
        p.mech.push_back(tut);
        return p;
    }
    if (tut) {
        // A small board where the new mechanic is the point.
        p.W = 5, p.H = 6 + rng.below(2), p.blocks = 3 + rng.below(2), p.doors = 3, p.colours = 3, p.maxShape = 6;
        if (std::string(tut) == "clock") p.tight = true, p.blocks = 4;
        else if (std::string(tut) != "hammer" && std::string(tut) != "hairdryer") p.mech.push_back(tut);
        if (std::string(tut) == "hairdryer") p.mech.push_back("frozen");
        return p;
    }
    p.W = std::min(9, 5 + n / 60 + rng.below(2));
    p.H = std::min(12, p.W + 1 + rng.below(2) + (n > 150));
    if (n > 200) p.W = std::max(p.W, 7), p.H = std::max(p.H, 9);
    // The number of blocks follows the score wanted: about one drag a point, less the
    // puzzle's own share.
    p.blocks = std::clamp(static_cast<int>(std::lround(target * 0.62)) + rng.range(-2, 2), 3, 30);
    p.blocks = std::min(p.blocks, p.W * p.H / 3);
    p.doors = std::clamp(2 + n / 45 + rng.range(0, 2), 3, 9);
    p.colours = std::clamp(p.doors - rng.range(0, 2), 2, 8);
    p.maxDoorLen = 3;
    p.holes = n > 20 ? rng.range(0, 2 + n / 100) : 0;
    if (n > 100 && rng.chance(0.5)) p.holes += rng.range(1, 3);  // an irregular outline
    p.smallObstacles = rng.range(0, 1 + n / 100);
    p.maxShape = n < 20 ? 6 : 23;
    std::vector<std::string> avail;
    for (const Intro& i : Introductions())
        if (i.level < n && std::string(i.name) != "clock" && std::string(i.name) != "hammer" && std::string(i.name) != "hairdryer")
            avail.push_back(i.name);
    if (withDue)
        for (const Intro& i : Introductions())
            if (std::find(avail.begin(), avail.end(), i.name) != avail.end() && Due(n, i.level)) p.mech.push_back(i.name), p.due.push_back(i.name);
    if (!p.due.empty()) return p;
    const int roll = rng.below(100);
    int k = roll < 20 ? 0 : roll < 65 ? 1 : roll < 90 ? 2 : 3;
    k = std::min<int>(k, static_cast<int>(avail.size()));
    // Recent mechanics recur more often than old ones.
    for (int i = 0; i < k; ++i) {
        std::vector<int> weight;
        int total = 0;
        for (const std::string& a : avail) {
            int intro = 0;
            for (const Intro& t : Introductions())
                if (a == t.name) intro = t.level;
            const int w = std::find(p.mech.begin(), p.mech.end(), a) != p.mech.end() ? 0 : (n - intro <= 40 ? 3 : 1);
            weight.push_back(w);
            total += w;
        }
        if (!total) break;
        int r = rng.below(total);
        for (size_t j = 0; j < avail.size(); ++j) {
            if (r < weight[j]) {
                p.mech.push_back(avail[j]);
                break;
            }
            r -= weight[j];
        }
    }
    return p;
}

bool Has(const Plan& p, const char* m) { return std::find(p.mech.begin(), p.mech.end(), m) != p.mech.end(); }

int PickShape(Rng& rng, int maxShape, int level = 0) {
    // Past 200 most pieces are large: the 2 x 2 square, the L, T and S pieces of four and the
    // cross of five; a single cell now and then.
    if (level > 200 && maxShape > 6 && rng.chance(0.6)) return rng.chance(0.2) ? 2 : rng.chance(0.1) ? 7 : rng.range(8, 19);
    if (level > 100 && maxShape > 6 && rng.chance(0.35)) return rng.range(2, 23);
    // Small pieces most of the time: the board fills with more of them.
    static const int common[] = {1, 1, 2, 3, 3, 4, 4, 5, 6};
    if (maxShape <= 6 || rng.chance(0.75)) {
        int s;
        do s = common[rng.below(9)];
        while (s > maxShape);
        return s;
    }
    return rng.range(7, maxShape);
}

// Lays out a board by the plan. False when the pieces the plan needs do not fit.
bool Layout(const Plan& p, Rng& rng, Board& b) {
    b.W = p.W, b.H = p.H;
    b.hole.assign(static_cast<size_t>(p.W * p.H), 0);
    b.used.assign(static_cast<size_t>(p.W * p.H), 0);
    for (int i = 0; i < p.holes; ++i) {
        // Holes at the corners or along an edge, so the board keeps one piece.
        const int x = rng.chance(0.5) ? (rng.chance(0.5) ? 0 : p.W - 1) : rng.below(p.W);
        const int y = rng.chance(0.5) ? (rng.chance(0.5) ? 0 : p.H - 1) : rng.below(p.H);
        b.hole[static_cast<size_t>(b.idx(x, y))] = 1;
    }
    static const int palette[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13};
    std::vector<int> colours(std::begin(palette), std::end(palette));
    for (size_t i = colours.size(); i > 1; --i) std::swap(colours[i - 1], colours[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
    colours.resize(static_cast<size_t>(p.colours));
    for (int i = 0; i < p.doors; ++i) {
        const int c = i < p.colours ? colours[static_cast<size_t>(i)] : colours[static_cast<size_t>(rng.below(p.colours))];
        if (!AddDoor(b, rng, c, p.maxDoorLen, 0) && i < p.colours) return false;
    }
    // An obstacle of a kind drawn from [lo, hi] at a random place, where all its cells are free.
    auto placeObstacle = [&](int lo, int hi) {
        const int id = rng.range(lo, hi);
        const int x = rng.below(p.W), y = rng.below(p.H);
        const auto& cells = GameLevelConfigQuib::FindObs(id)->lisPos;
        for (auto c : cells)
            if (!b.free(x + c.x, y + c.y)) return false;
        for (auto c : cells) b.used[static_cast<size_t>(b.idx(x + c.x, y + c.y))] = 1;
        b.obstacles.push_back({id, x, y});
        return true;
    };
    if (Has(p, "large-obstacle")) {
        bool placed = false;
        for (int t = 0; t < 80 && !placed; ++t) placed = placeObstacle(8, 14);
        if (!placed) return false;
    }
    for (int i = 0; i < p.smallObstacles; ++i)
        for (int t = 0; t < 30; ++t)
            if (placeObstacle(1, 3)) break;
    std::vector<int> doorColours;
    for (const DoorSpec& d : b.doors) doorColours.push_back(d.colour);
    // Every door colour gets a block first, then the rest at random.
    for (int i = 0; i < p.blocks; ++i) {
        bool placed = false;
        for (int t = 0; t < 80 && !placed; ++t) {
            BlockSpec s;
            s.colour = i < static_cast<int>(doorColours.size()) ? doorColours[static_cast<size_t>(i)] : doorColours[static_cast<size_t>(rng.below(static_cast<int>(doorColours.size())))];
            s.shape = PickShape(rng, p.maxShape, p.level);
            if (!HasDoorFor(b, s.shape, s.colour, false)) continue;
            s.x = rng.below(p.W), s.y = rng.below(p.H);
            if (!Fits(b, s.shape, s.x, s.y)) continue;
            Occupy(b, s.shape, s.x, s.y);
            b.blocks.push_back(s);
            placed = true;
        }
        if (!placed && i < 1) return false;
    }
    const int nb = static_cast<int>(b.blocks.size());
    auto pick = [&](auto&& ok) -> int {
        for (int t = 0; t < 40; ++t) {
            const int i = rng.below(nb);
            if (ok(b.blocks[static_cast<size_t>(i)])) return i;
        }
        return -1;
    };
    auto plain = [](const BlockSpec& s) {
        return !s.arrow && !s.freeze && !s.star && !s.key && !s.lock && !s.scissors && s.ropes.empty() && !s.boom && !s.embedded && !s.cover;
    };
    for (const std::string& m : p.mech) {
        bool done = false;
        if (m == "frozen" && nb >= 2) {
            const int k = rng.range(1, std::min(2, nb - 1));
            for (int j = 0; j < k; ++j)
                if (int i = pick(plain); i >= 0) b.blocks[static_cast<size_t>(i)].freeze = rng.range(1, std::min(3, nb - 1)), done = true;
        } else if (m == "arrow") {
            const int k = rng.range(1, std::min(3, nb));
            for (int j = 0; j < k; ++j)
                if (int i = pick(plain); i >= 0) b.blocks[static_cast<size_t>(i)].arrow = rng.range(1, 2), done = true;
        } else if (m == "lock" && nb >= 2) {
            if (int i = pick(plain); i >= 0) {
                const int k = rng.range(1, std::min(2, nb - 1));
                int keys = 0;
                for (int j = 0; j < 8 * k && keys < k; ++j) {
                    const int q = pick(plain);
                    if (q >= 0 && q != i) b.blocks[static_cast<size_t>(q)].key = 1, ++keys;
                }
                if (keys) b.blocks[static_cast<size_t>(i)].lock = keys, done = true;
            }
        } else if (m == "rope" && nb >= 2) {
            if (int i = pick(plain); i >= 0) {
                const int rc = rng.range(1, 10);
                b.blocks[static_cast<size_t>(i)].ropes = {rc};
                int q = -1;
                for (int j = 0; j < 10 && (q < 0 || q == i); ++j) q = pick(plain);
                if (q >= 0 && q != i) b.blocks[static_cast<size_t>(q)].scissors = rc, done = true;
                else b.blocks[static_cast<size_t>(i)].ropes.clear();
            }
        } else if (m == "gate") {
            const int k = rng.range(1, 3);
            const int colour = b.blocks[static_cast<size_t>(rng.below(nb))].colour;
            if (colour > 10) break;  // gates take colours 1..10
            for (int j = 0, t = 0; j < k && t < 50; ++t) {
                const int x = rng.below(p.W), y = rng.below(p.H);
                if (!b.free(x, y)) continue;
                b.used[static_cast<size_t>(b.idx(x, y))] = 1;  // no block is placed on a gate
                b.gates.push_back({colour, x, y});
                ++j, done = true;
            }
        } else if (m == "linked") {
            for (int t = 0; t < 30 && !done; ++t) {
                const int i = pick(plain);
                if (i < 0) break;
                BlockSpec& s = b.blocks[static_cast<size_t>(i)];
                BlockSpec c;
                c.shape = rng.range(1, 4);
                const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                // A child touching the block along an edge, of another colour with a door.
                for (int a = 0; a < 12 && !done; ++a) {
                    const auto cells = Cells(s.shape);
                    const auto base = cells[static_cast<size_t>(rng.below(static_cast<int>(cells.size())))];
                    const auto* dd = dirs[rng.below(4)];
                    c.x = s.x + base.x + dd[0], c.y = s.y + base.y + dd[1];
                    c.colour = b.doors[static_cast<size_t>(rng.below(static_cast<int>(b.doors.size())))].colour;
                    if (c.colour == s.colour || !HasDoorFor(b, c.shape, c.colour, false) || !Fits(b, c.shape, c.x, c.y)) continue;
                    Occupy(b, c.shape, c.x, c.y);
                    s.embedded = 2;
                    s.children = {c};
                    done = true;
                }
            }
        } else if (m == "bomb") {
            if (int i = pick(plain); i >= 0) b.blocks[static_cast<size_t>(i)].boom = 999, done = true;
        } else if (m == "star") {
            if (int i = pick(plain); i >= 0) {
                BlockSpec& s = b.blocks[static_cast<size_t>(i)];
                int w = 0, h = 0;
                Extent(s.shape, w, h);
                if (AddDoor(b, rng, s.colour, 3, 2, std::min(3, std::max(w, h)))) {
                    s.star = 1;
                    done = HasDoorFor(b, s.shape, s.colour, true);
                    if (!done) s.star = 0;
                }
            }
        } else if (m == "frozen-door" || m == "mechanical" || m == "walking-lock") {
            for (int t = 0; t < 20 && !done; ++t) {
                DoorSpec& d = b.doors[static_cast<size_t>(rng.below(static_cast<int>(b.doors.size())))];
                if (m == "frozen-door" && !d.freeze) d.freeze = rng.range(1, std::min(3, std::max(1, nb - 1))), done = true;
                if (m == "mechanical" && d.kind == 0 && !d.lock) d.kind = 1, d.open = rng.range(0, 1), done = true;
                if (m == "walking-lock" && d.kind != 1 && !d.lock) d.lock = rng.range(1, 2), done = true;
            }
        } else if (m == "nested") {
            if (int i = pick(plain); i >= 0) {
                BlockSpec c;
                c.colour = b.doors[static_cast<size_t>(rng.below(static_cast<int>(b.doors.size())))].colour;
                b.blocks[static_cast<size_t>(i)].embedded = 1;
                b.blocks[static_cast<size_t>(i)].children = {c};
                done = true;
            }
        } else if (m == "cover") {
            if (int i = pick([&](const BlockSpec& s) { return plain(s) && s.shape <= 6; }); i >= 0)
                b.blocks[static_cast<size_t>(i)].cover = rng.range(1, 3), done = true;
        }
        (void)done;
    }
    return true;
}

json Pt(double x, double y, double z = 0) {
    return json{{"x", DecimalText(x)}, {"y", DecimalText(y)}, {"z", DecimalText(z)}};
}

// Shape, colour and cover count are passed apart from the block because a covered block is written
// twice. The cover's entry has its mechanics zeroed and its children left out, so they do not
// appear in the file twice.
json BlockJson(const BlockSpec& s, int shape, int colour, int cover) {
    json j;
    j["point"] = Pt(s.x, s.y);
    j["ColorID"] = colour;
    j["ShapeID"] = shape;
    j["ShapeScale"] = Pt(1, 1, 1);
    const bool isCover = shape >= 24;
    j["Arrow"] = isCover ? 0 : s.arrow;
    j["Freeze"] = isCover ? 0 : s.freeze;
    j["Starsign"] = isCover ? 0 : s.star;
    j["Key"] = isCover ? 0 : s.key;
    j["Lock"] = isCover ? 0 : s.lock;
    j["Scissors"] = isCover ? 0 : s.scissors;
    j["eRope"] = isCover ? std::vector<int>{} : s.ropes;
    j["Boom"] = isCover ? 0 : s.boom;
    j["UpExits"] = json::array();
    j["DownExits"] = json::array();
    j["RightExits"] = json::array();
    j["Embedded"] = isCover ? 0 : s.embedded;
    json kids = json::array();
    if (!isCover)
        for (const BlockSpec& c : s.children) kids.push_back(BlockJson(c, c.shape, c.colour, 0));
    j["Children"] = kids;
    j["CoverCount"] = cover;
    return j;
}

json ToJson(const Board& b, int level) {
    // Rows are door kinds and columns are sides, column 0 being unused: a star door on the left is
    // 17. MechanicsOf recognises the same ranges, 13 to 16 and 17 to 20.
    static const int doorType[3][5] = {{0, 11, 12, 9, 10}, {0, 15, 16, 13, 14}, {0, 19, 20, 17, 18}};
    static const char* sideName[5] = {"", "up", "down", "left", "right"};
    // Walls stand 0.82 outside the coordinates of the outer cells: on a board 5 wide, at -0.82 and
    // at 4 + 0.82 = 4.82.
    auto across = [&](int side) { return side == Left ? -0.82 : side == Right ? b.W - 0.18 : side == Up ? b.H - 0.18 : -0.82; };
    auto piecePoint = [&](int side, int first, int len) {
        const double mid = first + (len - 1) / 2.0;
        return side == Left || side == Right ? Pt(across(side), mid) : Pt(mid, across(side));
    };
    json walls = json::array();
    auto wall = [](json point, int colour, int type, int open, const std::string& name, json cells, int freeze, int lock) {
        return json{{"point", point}, {"ColorID", colour}, {"WallType", type}, {"bOpen", open}, {"ObjName", name},
                    {"DoorPoint", cells}, {"bFreeze", freeze}, {"bLock", lock}};
    };
    for (int side : {Up, Down, Left, Right}) {
        const int n = side <= 2 ? b.W : b.H;
        // `taken` holds the index of the door at each position, or -1. The loop below emits a
        // whole door or the longest free run as a wall, so no gap remains: a side of 6 with a door
        // on 2 and 3 becomes wall, door, wall, each 2 long.
        std::vector<int> taken(static_cast<size_t>(n), -1);
        for (size_t i = 0; i < b.doors.size(); ++i)
            if (b.doors[i].side == side)
                for (int k = b.doors[i].at; k < b.doors[i].at + b.doors[i].len; ++k) taken[static_cast<size_t>(k)] = static_cast<int>(i);
        for (int i = 0; i < n;) {
            if (taken[static_cast<size_t>(i)] >= 0) {
                const DoorSpec& d = b.doors[static_cast<size_t>(taken[static_cast<size_t>(i)])];
                json cells = json::array();
                for (int k = 0; k < d.len; ++k) {
                    const int a = i + k;
                    const int x = side == Up || side == Down ? a : side == Left ? 0 : b.W - 1;
                    const int y = side == Left || side == Right ? a : side == Up ? b.H - 1 : 0;
                    cells.push_back(Pt(x, y));
                }
                walls.push_back(wall(piecePoint(side, i, d.len), d.colour, doorType[d.kind][side], d.open,
                                     std::string("door-") + sideName[side] + "_" + std::to_string(d.len), cells, d.freeze, d.lock));
                i += d.len;
                continue;
            }
            int j = i;
            while (j < n && taken[static_cast<size_t>(j)] < 0) ++j;
            walls.push_back(wall(piecePoint(side, i, j - i), 0, side == Left ? 1 : side == Right ? 2 : side == Up ? 3 : 4, 0,
                                 std::string("wall-") + sideName[side] + "_" + std::to_string(j - i), json::array(), 0, 0));
            i = j;
        }
    }
    const struct { const char* name; int type, x, y; } corners[4] = {
        {"wall-leftDown", 7, 0, 0}, {"wall-leftUp", 5, 0, b.H - 1}, {"wall-RightDown", 8, b.W - 1, 0}, {"wall-RightUp", 6, b.W - 1, b.H - 1}};
    for (const auto& c : corners) walls.push_back(wall(Pt(c.x, c.y), 0, c.type, 0, c.name, json::array(), 0, 0));
    std::string map;
    // The map runs column by column, in the order of Board::idx: on a board 4 high, cell 1,2 is
    // character 6, counted from 0.
    for (int x = 0; x < b.W; ++x)
        for (int y = 0; y < b.H; ++y) {
            const bool h = b.hole[static_cast<size_t>(b.idx(x, y))];
            map += h ? '0' : '1';
            if (h) walls.push_back(wall(Pt(x, y), 0, 0, 0, "wall-tile", json::array(), 0, 0));
        }
    json shapes = json::array();
    for (const BlockSpec& s : b.blocks) {
        shapes.push_back(BlockJson(s, s.shape, s.colour, 0));
        if (s.cover) shapes.push_back(BlockJson(s, s.shape + 23, 0, s.cover));
    }
    json gates = json::array(), obs = json::array();
    for (const auto& g : b.gates) gates.push_back(json{{"walkID", g[0]}, {"Point", Pt(g[1], g[2])}});
    for (const auto& o : b.obstacles) obs.push_back(json{{"ObstacleID", o[0]}, {"ColorID", 0}, {"Point", Pt(o[1], o[2])}});
    json j;
    j["ID"] = level;
    j["CreameraSize"] = "";
    j["CreameraPoint"] = Pt(0, (b.H - 1) / 2.0 + 0.6, -30);
    j["RunTime"] = b.runTime;
    j["Width"] = b.W;
    j["Height"] = b.H;
    j["MapData"] = map;
    j["wallDatas"] = walls;
    j["walkDatas"] = gates;
    j["shapeDatas"] = shapes;
    j["obstacles"] = obs;
    j["bGuide"] = b.guide ? 1 : 0;
    j["startPoint"] = b.guide ? Pt(b.gx0, b.gy0) : json::object();
    j["endPoint"] = b.guide ? Pt(b.gx1, b.gy1) : json::object();
    return j;
}

bool Model(const std::string& text, Level& L, std::string& why) {
    auto cfg = ParseLevelConfig(text, 0);
    if (!cfg) return why = "the generated file does not parse", false;
    if (!CheckConventions(*cfg, why)) return why = "the generated file breaks the conventions: " + why, false;
    return BuildLevel(*cfg, L, why);
}

// The seconds into the solution at which each piece leaves.
std::vector<double> ExitTimes(const Level& L, const std::vector<Move>& moves) {
    // A piece that does not leave keeps -1. A path includes its starting cell, hence the minus
    // one. Exits are timed at the arrival, before the whole drag is added to the clock.
    std::vector<double> at(L.pieces.size(), -1);
    double t = 0;
    for (const Move& m : moves) {
        const int cells = static_cast<int>(m.path.size()) - 1;
        for (int w : m.exits) at[static_cast<size_t>(w)] = t + ArriveSeconds(cells);
        t += DragSeconds(cells, !m.exits.empty(), m.exits, m.sides, L);
    }
    return at;
}

// --- The depth search: a proven board mutated toward more extra drags and blocks aside ---

bool Movable(const BlockSpec& s) { return !s.embedded && !s.cover && s.children.empty(); }

// The cells taken, from the pieces: after a mutation.
void Rebuild(Board& b) {
    std::fill(b.used.begin(), b.used.end(), 0);
    for (const auto& o : b.obstacles)
        for (auto c : GameLevelConfigQuib::FindObs(o[0])->lisPos) b.used[static_cast<size_t>(b.idx(o[1] + c.x, o[2] + c.y))] = 1;
    for (const auto& g : b.gates) b.used[static_cast<size_t>(b.idx(g[1], g[2]))] = 1;
    for (const BlockSpec& s : b.blocks) {
        Occupy(b, s.shape, s.x, s.y);
        if (s.embedded == 2)
            for (const BlockSpec& c : s.children) Occupy(b, c.shape, c.x, c.y);
    }
}

// The board's cells (holes aside) form one piece.
bool Connected(const Board& b) {
    const int n = b.W * b.H;
    std::vector<uint8_t> seen(static_cast<size_t>(n), 0);
    std::vector<int> q;
    int cells = 0;
    for (int k = 0; k < n; ++k) cells += !b.hole[static_cast<size_t>(k)];
    for (int k = 0; k < n && q.empty(); ++k)
        if (!b.hole[static_cast<size_t>(k)]) q.push_back(k), seen[static_cast<size_t>(k)] = 1;
    for (size_t i = 0; i < q.size(); ++i) {
        const int x = q[i] / b.H, y = q[i] % b.H;
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& c : next) {
            if (c[0] < 0 || c[1] < 0 || c[0] >= b.W || c[1] >= b.H) continue;
            const int k = b.idx(c[0], c[1]);
            if (b.hole[static_cast<size_t>(k)] || seen[static_cast<size_t>(k)]) continue;
            seen[static_cast<size_t>(k)] = 1;
            q.push_back(k);
        }
    }
    return static_cast<int>(q.size()) == cells;
}

bool DoorCell(const Board& b, int x, int y) {
    for (const DoorSpec& d : b.doors)
        for (int k = d.at; k < d.at + d.len; ++k) {
            const int dx = d.side == Up || d.side == Down ? k : d.side == Left ? 0 : b.W - 1;
            const int dy = d.side == Left || d.side == Right ? k : d.side == Up ? b.H - 1 : 0;
            if (dx == x && dy == y) return true;
        }
    return false;
}

// Places `s` at a random free anchor.
bool PlaceSomewhere(Board& b, Rng& rng, BlockSpec& s) {
    for (int t = 0; t < 40; ++t) {
        const int x = rng.below(b.W), y = rng.below(b.H);
        if (!Fits(b, s.shape, x, y)) continue;
        s.x = x, s.y = y;
        return true;
    }
    return false;
}

// One random change of the board: a block moved, reshaped (mostly larger), added or taken away,
// or a wall tile set on a free cell. False when the change found no room.
bool Mutate(Board& b, Rng& rng, const Plan& p, int maxBlocks, int maxHoles) {
    std::vector<int> movable;
    for (size_t i = 0; i < b.blocks.size(); ++i)
        if (Movable(b.blocks[i])) movable.push_back(static_cast<int>(i));
    const int kind = rng.below(100);
    if (kind < 25) {
        // A block in a door's way: a grey one (it never leaves, so it has to be moved aside) or
        // one of another colour, on the cells in front of the door.
        const DoorSpec& d = b.doors[static_cast<size_t>(rng.below(static_cast<int>(b.doors.size())))];
        const int k = d.at + rng.below(d.len), depth = rng.below(3);
        const int x = d.side == Up || d.side == Down ? k : d.side == Left ? depth : b.W - 1 - depth;
        const int y = d.side == Left || d.side == Right ? k : d.side == Up ? b.H - 1 - depth : depth;
        BlockSpec s;
        s.colour = rng.chance(0.5) ? kGrey : b.doors[static_cast<size_t>(rng.below(static_cast<int>(b.doors.size())))].colour;
        s.shape = PickShape(rng, p.maxShape, p.level);
        if (s.colour != kGrey && (s.colour == d.colour || !HasDoorFor(b, s.shape, s.colour, false))) return false;
        if (static_cast<int>(b.blocks.size()) >= maxBlocks) return false;
        // Any anchor that puts one of its cells on (x, y).
        const auto& cells = Cells(s.shape);
        const auto c = cells[static_cast<size_t>(rng.below(static_cast<int>(cells.size())))];
        s.x = x - c.x, s.y = y - c.y;
        if (!Fits(b, s.shape, s.x, s.y)) return false;
        b.blocks.push_back(s);
        Rebuild(b);
        return true;
    }
    if (kind < 60 && !movable.empty()) {
        const size_t i = static_cast<size_t>(movable[static_cast<size_t>(rng.below(static_cast<int>(movable.size())))]);
        BlockSpec s = b.blocks[i];
        b.blocks.erase(b.blocks.begin() + static_cast<long>(i));
        Rebuild(b);
        if (kind >= 35) {
            const int shape = PickShape(rng, p.maxShape, std::max(p.level, 201));
            if (!HasDoorFor(b, shape, s.colour, s.star != 0)) return false;
            s.shape = shape;
            if (!Fits(b, s.shape, s.x, s.y) && !PlaceSomewhere(b, rng, s)) return false;
        } else if (!PlaceSomewhere(b, rng, s)) {
            return false;
        }
        b.blocks.insert(b.blocks.begin() + static_cast<long>(i), s);
        Rebuild(b);
        return true;
    }
    if (kind < 88 && static_cast<int>(b.blocks.size()) < maxBlocks) {
        BlockSpec s;
        s.colour = b.doors[static_cast<size_t>(rng.below(static_cast<int>(b.doors.size())))].colour;
        s.shape = PickShape(rng, p.maxShape, p.level);
        if (!HasDoorFor(b, s.shape, s.colour, false) || !PlaceSomewhere(b, rng, s)) return false;
        b.blocks.push_back(s);
        Rebuild(b);
        return true;
    }
    if (kind < 93 && movable.size() > 3) {
        b.blocks.erase(b.blocks.begin() + movable[static_cast<size_t>(rng.below(static_cast<int>(movable.size())))]);
        Rebuild(b);
        return true;
    }
    int holes = 0;
    for (uint8_t h : b.hole) holes += h;
    if (holes >= maxHoles) return false;
    const int x = rng.below(b.W), y = rng.below(b.H);
    if (!b.free(x, y) || DoorCell(b, x, y)) return false;
    b.hole[static_cast<size_t>(b.idx(x, y))] = 1;
    if (!Connected(b)) return b.hole[static_cast<size_t>(b.idx(x, y))] = 0, false;
    return true;
}

struct Depthed {
    bool ok = false;
    double value = 0;
    int drags = 0;
    bool matters = false;
};

// What order-gating mechanics that change the solution add to a board's worth.
constexpr double kMattersBonus = 16.0;

// What the search climbs: extra drags and blocks aside first, the board's fill, larger pieces
// past 200, and (for a board with order-gating mechanics) that they change the solution.
Depthed Judge(const Board& b, int n, size_t maxStates, int maxDrags, double floorValue,
              const std::vector<std::string>& must) {
    Depthed out;
    Level L;
    std::string why;
    const std::string text = ToJson(b, n).dump(1);
    if (!Model(text, L, why)) return out;
    std::unique_ptr<LevelConfig> cfg;
    if (!must.empty()) {
        // A mechanic the board must carry is never climbed away.
        cfg = ParseLevelConfig(text, 0);
        if (!cfg) return out;
        const auto m = MechanicsOf(*cfg);
        for (const std::string& want : must)
            if (std::find(m.begin(), m.end(), want) == m.end()) return out;
    }
    SolveOptions so;
    so.maxStates = maxStates;
    const SolveResult r = Solve(L, so);
    if (!r.solved || static_cast<int>(r.moves.size()) > maxDrags) return out;
    const Difficulty d = Depth(L, r);
    out.ok = true;
    out.drags = d.drags;
    const double fillGoal = n > 100 ? 0.68 : 0.5;
    // A hard level is about the drags a plan needs and the blocks that must make way.
    const bool hard = IsHard(n);
    out.value = (hard ? 6.0 : 4.0) * d.extra + (hard ? 4.0 : 2.5) * d.aside + 25.0 * std::min(d.fill, fillGoal);
    if (n > 200 && d.pieces) {
        out.value -= 4.0 * std::max(0.0, static_cast<double>(d.singles) / d.pieces - 0.15);
        out.value += 4.0 * std::min(0.35, static_cast<double>(d.big4) / d.pieces);
    }
    // Whether the mechanics matter only where it can decide the step.
    if (out.value + kMattersBonus >= floorValue) {
        if (!cfg) cfg = ParseLevelConfig(text, 0);
        if (cfg && HasGating(*cfg)) {
            out.matters = GatingMatters(*cfg, static_cast<int>(r.moves.size()), maxStates) == 1;
            out.value += out.matters ? kMattersBonus : 0.0;
        }
    }
    return out;
}

// Hill climbing from a proven board: each step one mutation, kept when it judges at least as
// well (ties wander), the best board kept.
Board Deepen(const Board& start, const Plan& p, int n, uint64_t seed, int steps, size_t maxStates,
             const std::vector<std::string>& must) {
    Rng rng(seed * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(n) * 131ull + 17);
    const int maxBlocks = std::min(40, static_cast<int>(start.blocks.size()) + 8);
    const int maxHoles = 2 + p.W * p.H / 12;
    const int maxDrags = static_cast<int>(start.blocks.size()) + 14;
    Board cur = start;
    Depthed curJ = Judge(cur, n, maxStates, maxDrags, -1e9, must);
    if (!curJ.ok) return start;
    Board best = cur;
    Depthed bestJ = curJ;
    for (int i = 0; i < steps; ++i) {
        Board next = cur;
        if (!Mutate(next, rng, p, maxBlocks, maxHoles)) continue;
        const Depthed j = Judge(next, n, maxStates, maxDrags, curJ.value, must);
        if (!j.ok || j.value < curJ.value) continue;
        cur = std::move(next);
        curJ = j;
        if (curJ.value > bestJ.value) best = cur, bestJ = curJ;
    }
    return best;
}

// Each bomb its exit time in the solution `r` plus 10 s and 4 s a drag (60 s when it never leaves
// in it); on levels 1 and 2 the hand shows the solution's first drag.
void BombsAndHand(Board& b, const Level& L, const SolveResult& r, int n) {
    const std::vector<double> exits = ExitTimes(L, r.moves);
    auto pieceOf = [&](const BlockSpec& s) {
        for (size_t p = 0; p < L.pieces.size(); ++p)
            if (L.pieces[p].kind == PieceKind::Block && L.start.pos[p] == Pack(s.x, s.y) && L.pieces[p].shapeId == s.shape) return static_cast<int>(p);
        return -1;
    };
    for (BlockSpec& s : b.blocks)
        if (s.boom) {
            const int p = pieceOf(s);
            int drag = 0;
            for (size_t i = 0; i < r.moves.size(); ++i)
                for (int w : r.moves[i].exits)
                    if (w == p) drag = static_cast<int>(i) + 1;
            s.boom = p >= 0 && exits[static_cast<size_t>(p)] >= 0 ? static_cast<int>(std::ceil(exits[static_cast<size_t>(p)] + 10 + 4 * drag)) : 60;
        }
    b.guide = false;
    if (n <= 2) {
        const Move& m = r.moves.front();
        const PieceDef& pd = L.pieces[static_cast<size_t>(m.leader)];
        int minX = 0, maxX = 0, maxY = 0;
        for (const Cell& c : pd.offs) minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y);
        const double cx = (minX + maxX) / 2.0, cy = maxY / 2.0;
        b.guide = true;
        b.gx0 = m.path.front().x + cx, b.gy0 = m.path.front().y + cy;
        b.gx1 = m.path.back().x + cx, b.gy1 = m.path.back().y + cy;
    }
}

// Hill-climbing steps a level gets: none for the first 30 levels and the tutorials (gentle and
// clear), more later, about three times as many for hard levels, which must stand out.
int DeepenSteps(int n, bool on) {
    if (!on || n <= 30 || TutorialAt(n)) return 0;
    if (IsHard(n)) return n <= 100 ? 150 : n <= 200 ? 210 : 450;
    return n <= 100 ? 50 : n <= 200 ? 45 : 110;
}

// The share of model players the countdown should let through.
double PassGoal(int n) {
    if (n <= 30) return 0.97;
    if (TutorialAt(n)) return 0.95;
    if (IsHard(n)) return n <= 60 ? 0.7 : 0.45;
    if (n > 200) return 0.78;
    return 0.95 - 0.1 * (n - 30) / 170.0;
}

// The times of a proven board: each bomb its exit time in the solution plus 10 s and 4 s a drag;
// the countdown the time within which the model player wins PassGoal of its runs, never below a
// thoughtful pace (3 s a drag plus 15 s) nor the solution's own time plus 5 s (level 1: 120 s;
// the clock tutorial: 3 s and 2.5 s a drag over the solution). The hand on levels 1 and 2 shows
// the first drag. Solved again with its times: false when that fails.
bool Finish(Board& b, const Plan& plan, int n, const SolveOptions& so, Level& L, SolveResult& r, std::string& text) {
    std::string why;
    text = ToJson(b, n).dump(1);
    if (!Model(text, L, why)) return false;
    r = Solve(L, so);
    if (!r.solved) return false;
    BombsAndHand(b, L, r, n);
    text = ToJson(b, n).dump(1);
    if (!Model(text, L, why)) return false;
    r = Solve(L, so);
    if (!r.solved) return false;
    const int drags = static_cast<int>(r.moves.size());
    if (n == 1) {
        b.runTime = 120;  // the first level: all the time a new player wants
    } else if (plan.tight) {
        b.runTime = static_cast<int>(std::ceil(r.seconds + 3 + 2.5 * drags));
    } else {
        int floor = static_cast<int>(std::ceil(std::max(3.0 * drags + 15, r.seconds + 5)));
        if (n <= 30) floor = std::max(floor, static_cast<int>(std::ceil(r.seconds + 40 + 7 * drags)));
        L.runTime = std::max(4 * floor, 240);
        // Its own stream of players, not the one `playtest` reports by default.
        const PlayResult p = Playtest(L, {100, 1000003ull + static_cast<uint64_t>(n)});
        std::vector<double> t;
        for (const PlayRun& run : p.runs) t.push_back(run.won ? run.seconds : 1e9);
        std::sort(t.begin(), t.end());
        const double want = t[static_cast<size_t>(std::clamp(static_cast<int>(std::ceil(PassGoal(n) * 100)) - 1, 0, 99))];
        const double limit = std::min<double>(want + 1, L.runTime);
        b.runTime = static_cast<int>(std::ceil(std::max<double>(floor, limit) / 5) * 5);
    }
    text = ToJson(b, n).dump(1);
    if (!Model(text, L, why)) return false;
    r = Solve(L, so);
    return r.solved;
}

}  // namespace

// Boards that differ only in the erased fields share a key. Bomb times stay in, so they still tell
// boards apart, and text that does not parse serves as its own key.
std::string BoardKey(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return text;
    for (const char* k : {"ID", "RunTime", "CreameraPoint", "bGuide", "startPoint", "endPoint"}) j.erase(k);
    return j.dump();
}

// Boards deepened in all when their mechanics do not change the solution (one more when they fall
// short of GenOptions::minExtra).
constexpr int kShortBoards = 3;

Generated Generate(const GenOptions& opt) {
    Generated g;
    const int n = opt.level;
    const char* tut = TutorialAt(n);
    // A tutorial (from level 7) is a small board, at most the curve: the mechanic is the point.
    const bool smallTutorial = tut && n > 6 && opt.target < 0;
    const double target = opt.target >= 0 ? opt.target : CurveTarget(n) * (smallTutorial ? 0.6 : IsHard(n) ? 1.35 : 1.0);
    const double below = opt.below >= 0 ? opt.below : smallTutorial ? target : std::max(1.0, target * 0.15);
    const double above = opt.above >= 0 ? opt.above : smallTutorial ? CurveTarget(n) * 0.4 : std::max(1.0, target * 0.15);
    const double lo = target - below, hi = target + above;
    double closest = -1;
    int noLayout = 0, noWin = 0, undecided = 0, outside = 0;
    Generated shortest;  // the best board so far that fell short (see below)
    int shortestWorth = 0, shortBoards = 0;
    for (int a = 0; a < opt.attempts; ++a) {
        g.attempts = a + 1;
        Rng rng(opt.seed * 1000003ull + static_cast<uint64_t>(n) * 7919ull + static_cast<uint64_t>(a) * 104729ull);
        // A mechanic whose turn it is must be on the board; after half the tries the plan may
        // go without.
        const Plan plan = MakePlan(n, target, rng, a < opt.attempts / 2);
        Board b;
        if (!Layout(plan, rng, b)) {
            ++noLayout;
            continue;
        }
        std::string text = ToJson(b, n).dump(1);
        Level L;
        std::string why;
        if (!Model(text, L, why)) {
            g.why = why;
            continue;
        }
        // A tutorial's mechanic must be on its board, and so must the mechanics that are due.
        std::vector<std::string> must = plan.due;
        if (tut && !plan.mech.empty()) must.push_back(plan.mech.front());
        if (!must.empty()) {
            auto cfg = ParseLevelConfig(text, 0);
            const auto m = MechanicsOf(*cfg);
            bool all = true;
            for (const std::string& want : must) all = all && std::find(m.begin(), m.end(), want) != m.end();
            if (!all) continue;
        }
        SolveOptions so;
        so.maxStates = opt.maxStates;
        SolveResult r = Solve(L, so);
        if (!r.solved) {
            ++(r.decided ? noWin : undecided);
            continue;
        }
        const int drags = static_cast<int>(r.moves.size());
        // Give the countdown and the bombs a player's pace over the solution's own time.
        if (n == 1) b.runTime = 120;  // the first level: all the time a new player wants
        else if (plan.tight) b.runTime = static_cast<int>(std::ceil(r.seconds + 3 + 2.5 * drags));
        else b.runTime = static_cast<int>(std::ceil((r.seconds + 40 + 7 * drags) / 10) * 10);
        BombsAndHand(b, L, r, n);
        text = ToJson(b, n).dump(1);
        if (!Model(text, L, why)) {
            g.why = why;
            continue;
        }
        r = Solve(L, so);
        if (!r.solved) continue;
        // The cheap part of the score first: the rest only adds to it, at most 25.
        Difficulty quick;
        quick.blocks = 0;
        for (const PieceDef& p : L.pieces) quick.blocks += p.kind != PieceKind::Cover && p.colour != kGrey;
        const double floor = static_cast<double>(r.moves.size()) + 2.0 * r.movedAside +
                             2.0 * std::max(0, static_cast<int>(r.moves.size()) - quick.blocks);
        if (floor > hi || floor + 25 < lo) {
            ++outside;
            if (closest < 0 || std::fabs(floor - target) < std::fabs(closest - target)) closest = floor;
            continue;
        }
        const Difficulty d = Measure(L, r, kAnalyseCap, opt.seed + static_cast<uint64_t>(a));
        if (closest < 0 || std::fabs(d.score - target) < std::fabs(closest - target)) closest = d.score;
        if (d.score < lo || d.score > hi) {
            ++outside;
            continue;
        }
        // The board is in the band: now deepen it and give it the model player's countdown.
        Board work = b;
        work.runTime = 3000;
        for (BlockSpec& s : work.blocks)
            if (s.boom) s.boom = 999;
        const int steps = DeepenSteps(n, opt.deepen);
        // Hard levels climb further: a larger search proves deeper boards.
        const size_t deepenStates = IsHard(n) ? opt.deepenStates * 4 / 3 : opt.deepenStates;
        if (steps > 0)
            work = Deepen(work, plan, n, opt.seed + static_cast<uint64_t>(a), steps, deepenStates, must);
        Level F;
        SolveResult fr;
        std::string ftext;
        SolveOptions fo = so;
        fo.maxStates = std::max(opt.maxStates, deepenStates);
        if (!Finish(work, plan, n, fo, F, fr, ftext)) {
            g.why = "the deepened board lost its solution";
            continue;
        }
        Generated made;
        made.ok = true;
        made.json = ftext + "\n";
        made.baseScore = d.score;
        made.diff = Measure(F, fr, kAnalyseCap, opt.seed + static_cast<uint64_t>(a));
        made.solution = std::move(fr);
        made.key = BoardKey(ftext);
        made.attempts = a + 1;
        // A level must reach the extra drags asked of it or else, past 100, have order-gating
        // mechanics that change the solution (if it has any): short of that, a few more boards,
        // the best kept (the depth asked for first, then mechanics that matter, then depth).
        const auto cfg = ParseLevelConfig(ftext, 0);
        const bool gated = n > 100 && cfg && HasGating(*cfg);
        const bool matters = !gated || GatingMatters(*cfg, static_cast<int>(made.solution.moves.size()), fo.maxStates) == 1;
        const bool deep = made.diff.extra >= opt.minExtra;
        const int madeWorth = (deep ? 2000 : 0) + (matters ? 1000 : 0) + made.diff.extra;
        const bool better = !shortest.ok || madeWorth > shortestWorth;
        if ((opt.minExtra > 0 ? deep : matters) || ++shortBoards >= (opt.minExtra > 0 ? kShortBoards + 1 : kShortBoards))
            return better ? made : shortest;
        if (better) shortest = std::move(made), shortestWorth = madeWorth;
    }
    if (shortest.ok) return shortest;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "no board of level %d in the band %.1f..%.1f after %d boards (closest score %.1f; %d did not fit, %d had no "
                  "win, %d were undecided, %d scored outside)",
                  n, lo, hi, opt.attempts, closest, noLayout, noWin, undecided, outside);
    g.why = buf;
    return g;
}

}  // namespace twl
