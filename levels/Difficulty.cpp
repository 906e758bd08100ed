/*
 * Turns solver results into the figures and the single score that rank a level's difficulty.
 * Measure is the main path: Depth counts blocks, drags and board fill from a solved level, a
 * second search supplies the dead-end share and winning orders (or random play samples the share),
 * and Score combines them last. MeasurePlanning is a separate, costlier pass that re-solves the
 * level after its possible first drags. The remaining functions work on the level file rather than
 * the model: they detect, strip and name mechanics, and test whether the gating ones change the
 * solution.
 */
#include "levels/Difficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "game/Shape/LevelConfig.h"

namespace twl {

// The numbers in this text are typed by hand: the weights repeat Score, 40000 repeats kAnalyseCap
// and 12 repeats the sampling loop in Measure. A change to one of those must be made here too.
const char* kScoreHelp =
    "  score = drags + 2 x aside + 2 x extra + 15 x dead + 6 x order x spread + 4 x tight\n"
    "    drags   fewest drags that win\n"
    "    aside   distinct blocks the shortest solution drags without taking them out\n"
    "    extra   drags beyond one per block that must leave\n"
    "    dead    share of the reachable states from which no win remains (the whole state\n"
    "            space when it has at most 40000 states, else 12 states met in random play)\n"
    "    order   1 - log(winning exit orders) / log(1000): 1 when one order wins, 0 at 1000\n"
    "            or more (or when the state space is too large to count them)\n"
    "    spread  min(1, (blocks - 1) / 4): one block has no order to find\n"
    "    tight   1 - margin / (10 + 5 x drags), within 0..1: the countdown left after the\n"
    "            solution, against a player's pace\n";

// Worked example: 12 drags, 10 blocks, 2 aside, dead 0.1, 10 exact orders and a margin of 35 give
// 12 + 4 + 4 + 1.5 + 6 x 0.667 x 1 + 4 x 0.5 = 27.5.
double Score(const Difficulty& d) {
    // Recomputed with a floor of zero instead of reading d.extra, which goes negative when one
    // drag takes out several blocks.
    const int extra = std::max(0, d.drags - d.blocks);
    // Orders not counted (too many states) score as many.
    const double order = !d.exact ? 0.0 : d.orders <= 1 ? 1.0 : std::max(0.0, 1.0 - std::log(static_cast<double>(d.orders)) / std::log(1000.0));
    const double spread = std::min(1.0, std::max(0, d.blocks - 1) / 4.0);
    // The clamp matters at both ends: a negative margin would push the term above 1, and a
    // generous countdown would make it subtract from the score.
    const double tight = std::clamp(1.0 - d.margin / (10.0 + 5.0 * d.drags), 0.0, 1.0);
    return d.drags + 2.0 * d.aside + 2.0 * extra + 15.0 * d.dead + 6.0 * order * spread + 4.0 * tight;
}

namespace {

// One random drag from `s`: a pickable group to any placement it reaches. False when none moves.
bool RandomDrag(const Level& L, State& s, std::mt19937_64& rng, Reach& reach) {
    std::vector<int> leaders;
    for (int p = 0; p < static_cast<int>(L.pieces.size()); ++p)
        if (IsPickable(L, s, p)) leaders.push_back(p);
    std::shuffle(leaders.begin(), leaders.end(), rng);
    for (int l : leaders) {
        Explore(L, s, l, reach);
        std::vector<int> to;
        // Anchors are numbered x * H + y. A negative distance is out of reach, and distance 0 is
        // where the group already stands, which counts as a drag only when it can exit from there.
        for (int a = 0; a < L.W * L.H; ++a)
            if (reach.dist[static_cast<size_t>(a)] > 0 || (reach.dist[static_cast<size_t>(a)] == 0 && reach.exitAt[static_cast<size_t>(a)]))
                to.push_back(a);
        if (to.empty()) continue;
        const int a = to[rng() % to.size()];
        s = Apply(L, s, l, a / L.H, a % L.H);
        return true;
    }
    // Reached only when no pickable group has a target; `s` is then unchanged.
    return false;
}

// The first drags from the start: leader and target anchor, exits first (all of them), then the
// others in a fixed shuffle.
struct FirstDrag {
    int leader, x, y;
    bool exits;
};

// Yields one entry per pickable piece and target, so a piece with nine placements gives nine
// entries. Exits stay in piece order at the front, so a caller that stops after a fixed number of
// entries drops the other drags first.
std::vector<FirstDrag> FirstDrags(const Level& L, std::mt19937_64& rng) {
    std::vector<FirstDrag> exits, rest;
    Reach reach;
    for (int p = 0; p < static_cast<int>(L.pieces.size()); ++p) {
        if (!IsPickable(L, L.start, p)) continue;
        Explore(L, L.start, p, reach);
        for (int a = 0; a < L.W * L.H; ++a) {
            const int dist = reach.dist[static_cast<size_t>(a)];
            const bool ex = reach.exitAt[static_cast<size_t>(a)] != 0;
            if (dist < 0 || (dist == 0 && !ex)) continue;
            (ex ? exits : rest).push_back({p, a / L.H, a % L.H, ex});
        }
    }
    // Without the shuffle a cut list would hold only the placements of the lowest-numbered pieces.
    std::shuffle(rest.begin(), rest.end(), rng);
    exits.insert(exits.end(), rest.begin(), rest.end());
    return exits;
}

// Adds to the counters in `d` without resetting them, so it must run once on a fresh Difficulty,
// as Depth does.
void MeasureBoard(const Level& L, Difficulty& d) {
    // Flags rather than counts, so a cell under two pieces adds only once to the fill.
    std::vector<uint8_t> covered(static_cast<size_t>(L.W * L.H), 0);
    for (size_t i = 0; i < L.pieces.size(); ++i) {
        const PieceDef& p = L.pieces[i];
        const uint8_t at = L.start.pos[i];
        if (p.kind == PieceKind::Cover || at == kGone || at == kHidden) continue;
        const int n = static_cast<int>(p.offs.size());
        ++d.pieces;
        d.biggest = std::max(d.biggest, n);
        d.singles += n == 1;
        d.big4 += n >= 4;
        for (Cell o : p.offs)
            if (L.inBoard(PX(at) + o.x, PY(at) + o.y)) covered[static_cast<size_t>(L.idx(PX(at) + o.x, PY(at) + o.y))] = 1;
    }
    int free = 0, full = 0;
    for (size_t k = 0; k < covered.size(); ++k) {
        d.holes += L.solid[k] != 0;
        if (L.solid[k] || L.obstacle[k]) continue;
        ++free;
        full += covered[k];
    }
    // With 45 free cells of which 27 are covered the fill is 0.60; a board without free cells gets
    // 0 instead of a division by zero.
    d.fill = free ? static_cast<double>(full) / free : 0;
}

}  // namespace

// Needs d.drags to hold the fewest drags already, since each result is compared with it.
// firstDrags counts the whole list even when only maxFirst entries are solved, and firstExact is
// then false.
void MeasurePlanning(const Level& L, Difficulty& d, size_t maxFirst, size_t maxStates) {
    // A fixed seed makes the figures repeatable for the same level and limits.
    std::mt19937_64 rng(7);
    const std::vector<FirstDrag> first = FirstDrags(L, rng);
    d.firstDrags = static_cast<int>(first.size());
    d.firstExact = first.size() <= maxFirst;
    d.firstKeep = d.exitCost = 0;
    SolveOptions quick;
    quick.maxStates = maxStates;
    for (size_t k = 0; k < first.size() && k < maxFirst; ++k) {
        const FirstDrag& f = first[k];
        Level from = L;
        from.start = Apply(L, L.start, f.leader, f.x, f.y);
        const SolveResult q = Solve(from, quick);
        if (!q.decided) {
            d.firstExact = false;
            continue;
        }
        if (!q.solved) continue;  // a dead end: the dead share counts those
        // The first drag itself is the 1. If the fewest is 12, 11 further drags keep it, while an
        // exit followed by 13 totals 14 and costs 2.
        const int total = 1 + static_cast<int>(q.moves.size());
        d.firstKeep += total == d.drags;
        if (f.exits) d.exitCost = std::max(d.exitCost, total - d.drags);
    }
}

Difficulty Depth(const Level& L, const SolveResult& r) {
    Difficulty d;
    for (const PieceDef& p : L.pieces) d.blocks += p.kind != PieceKind::Cover && p.colour != kGrey;
    d.drags = static_cast<int>(r.moves.size());
    d.extra = d.drags - d.blocks;
    d.aside = r.movedAside;
    MeasureBoard(L, d);
    return d;
}

std::string DepthText(const Difficulty& d) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "extra drags: %d\nblocks moved aside: %d\nfill: %.2f\npieces: %d (biggest %d cells, %d single cells, %d of 4+ cells)\n"
                  "holes and wall tiles: %d\nfirst drags keeping the fewest: %d of %d%s\nmost drags a first exit costs: %d\n",
                  d.extra, d.aside, d.fill, d.pieces, d.biggest, d.singles, d.big4, d.holes, d.firstKeep, d.firstDrags,
                  d.firstExact ? "" : " (not all solved)", d.exitCost);
    return buf;
}

// `r` must be a winning solution of `L`: its move count feeds the score and also bounds the length
// of the random walks.
Difficulty Measure(const Level& L, const SolveResult& r, size_t analyseCap, unsigned long long seed, size_t sampleCap) {
    Difficulty d = Depth(L, r);
    d.states = r.states;
    d.seconds = r.seconds;
    d.margin = r.margin;
    d.runTime = L.runTime;
    SolveOptions all;
    all.analyse = true;
    all.maxStates = analyseCap;
    const SolveResult a = Solve(L, all);
    // Both conditions are needed, as the share and the order count are exact only when the search
    // covered the whole state space.
    if (a.complete && a.solved) {
        d.exact = true;
        d.dead = a.deadShare;
        d.orders = a.winningOrders;
        d.ordersCapped = a.ordersCapped;
        d.ordersExact = a.ordersExact();
    } else {
        // Too many states: the orders found so far are a lower bound (the solution's at least).
        d.exact = false;
        d.orders = std::max<size_t>(1, a.winningOrders);
        d.ordersCapped = a.ordersCapped;
        d.ordersExact = false;
        std::mt19937_64 rng(seed);
        Reach reach;
        int sampled = 0, dead = 0;
        SolveOptions quick;
        quick.maxStates = sampleCap;
        for (int k = 0; k < 12; ++k) {
            State s = L.start;
            // Walks take 1 to d.drags steps; the max keeps the modulus from being zero.
            const int steps = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::max(1, d.drags)));
            for (int i = 0; i < steps && !IsWon(L, s); ++i)
                if (!RandomDrag(L, s, rng, reach)) break;
            // Won states are skipped, so fewer than 12 may be sampled. A walk that got stuck is
            // still judged.
            if (IsWon(L, s)) continue;
            Level from = L;
            from.start = s;
            const SolveResult q = Solve(from, quick);
            // A search that gave up says nothing: it is left out of the share.
            if (!q.decided) continue;
            ++sampled;
            dead += !q.solved;
        }
        // If 2 of 12 walks win, 2 searches give up and 2 of the other 8 are dead, the share is
        // 0.25, worth 3.75 points. With nothing sampled it is 0, and deadSampled shows why.
        d.dead = sampled ? static_cast<double>(dead) / sampled : 0;
        d.deadSampled = sampled;
    }
    // Must come last, because Score reads `exact`, `orders`, `dead` and `margin`.
    d.score = Score(d);
    return d;
}

namespace {

// Visits a parent before its children, at any depth. List is deduced as const or not, so the same
// walk serves the reading in HasGating and the clearing in StripGating.
template <class List, class F>
void EachBlock(List& list, F&& f) {
    for (auto& t : list) {
        f(t);
        EachBlock(t.Children, f);
    }
}

}  // namespace

// Linked and nested blocks, covers and large obstacles do not count as gating.
bool HasGating(const LevelConfig& cfg) {
    bool any = !cfg.walkDatas.empty();
    EachBlock(cfg.shapeDatas, [&](const CTreeData& t) {
        any = any || t.Arrow || t.Freeze || t.Starsign || t.Key || t.Lock || t.Scissors || t.Boom || !t.eRope.empty();
    });
    for (const CWallData& w : cfg.wallDatas) any = any || w.bFreeze || w.bLock || (w.WallType >= 13 && w.WallType <= 20);
    return any;
}

// Clears every field HasGating tests, so HasGating is false afterwards. Door types keep their
// side: 15 and 19 both become 11.
void StripGating(LevelConfig& cfg) {
    EachBlock(cfg.shapeDatas, [](CTreeData& t) {
        t.Arrow = t.Freeze = t.Starsign = t.Key = t.Lock = t.Scissors = t.Boom = 0;
        t.eRope.clear();
    });
    for (CWallData& w : cfg.wallDatas) {
        w.bFreeze = w.bLock = 0;
        // Mechanical doors 13..16 and star doors 17..20 as the plain doors 9..12 of their side.
        if (w.WallType >= 13 && w.WallType <= 20) w.WallType -= w.WallType <= 16 ? 4 : 8, w.bOpen = 0;
    }
    cfg.walkDatas.clear();
}

// `drags` must be the fewest for the gated level. With 14, a stripped solution of 11 gives 1 and
// one of 14 gives 0; a stripped level proven to have no win also gives 0.
int GatingMatters(const LevelConfig& cfg, int drags, size_t maxStates) {
    LevelConfig plain = cfg;
    StripGating(plain);
    Level L;
    std::string why;
    if (!BuildLevel(plain, L, why)) return -1;
    SolveOptions o;
    o.maxStates = maxStates;
    const SolveResult r = Solve(L, o);
    if (!r.decided) return -1;
    return r.solved && static_cast<int>(r.moves.size()) < drags ? 1 : 0;
}

std::vector<std::string> MechanicsOf(const LevelConfig& cfg) {
    bool frozen = false, arrow = false, lock = false, rope = false, gate = !cfg.walkDatas.empty(), linked = false,
         bomb = false, star = false, frozenDoor = false, nested = false, mech = false, walking = false, cover = false,
         large = false;
    // A lambda cannot name itself, so it receives itself as `self` to recurse into the children.
    auto visit = [&](auto&& self, const CTreeData& t) -> void {
        frozen |= t.Freeze > 0;
        arrow |= t.Arrow != 0;
        lock |= t.Lock > 0 || t.Key != 0;
        rope |= !t.eRope.empty() || t.Scissors > 0;
        linked |= t.Embedded == 2 && !t.Children.empty();
        nested |= t.Embedded == 1 && !t.Children.empty();
        bomb |= t.Boom > 0;
        star |= t.Starsign != 0;
        // The generator writes a cover as the shape number of its block plus 23, so covers start
        // at 24.
        cover |= t.ShapeID >= 24;
        for (const CTreeData& c : t.Children) self(self, c);
    };
    for (const CTreeData& t : cfg.shapeDatas) visit(visit, t);
    for (const CWallData& w : cfg.wallDatas) {
        frozenDoor |= w.bFreeze > 0;
        walking |= w.bLock > 0;
        mech |= w.WallType >= 13 && w.WallType <= 16;
        star |= w.WallType >= 17 && w.WallType <= 20;
    }
    for (const CObstacles& o : cfg.obstacles) large |= o.ObstacleID >= 8;
    std::vector<std::string> out;
    // The table order is the output order. The names must match those in Introductions, because
    // the generator compares them as strings to check that a board carries its mechanics.
    const std::pair<bool, const char*> all[] = {{frozen, "frozen"},         {arrow, "arrow"},     {lock, "lock"},
                                                {rope, "rope"},             {gate, "gate"},       {linked, "linked"},
                                                {bomb, "bomb"},             {star, "star"},       {frozenDoor, "frozen-door"},
                                                {nested, "nested"},         {mech, "mechanical"}, {walking, "walking-lock"},
                                                {cover, "cover"},           {large, "large-obstacle"}};
    for (const auto& [on, name] : all)
        if (on) out.emplace_back(name);
    return out;
}

}  // namespace twl
