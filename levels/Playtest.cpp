#include "levels/Playtest.h"

#include <algorithm>
#include <random>
#include <set>

namespace twl {

namespace {

// The policy's constants (levels/README.md, "Model player").
constexpr double kSee = 1.5;        // seconds to take in the board before each drag
constexpr double kPerGroup = 0.15;  // and for each group that can be picked up
constexpr double kHesitate = 1.0;   // up to this much more, at random
constexpr double kTakeExit = 0.9;   // an open exit is taken this often
constexpr int kWeighed = 10;        // drags a player weighs when no exit is taken
constexpr double kNoise = 0.8;      // spread of the player's judgement of a drag
constexpr double kRevisit = 1.5;    // how much a board seen before puts the player off
constexpr int kMaxDrags = 5000;

struct Option {
    int leader, x, y, dist;
    bool exits;
};

std::vector<Option> Options(const Level& L, const State& s, Reach& reach, int& groups) {
    std::vector<Option> out;
    groups = 0;
    for (int p = 0; p < static_cast<int>(L.pieces.size()); ++p) {
        if (!IsPickable(L, s, p)) continue;
        ++groups;
        Explore(L, s, p, reach);
        for (int a = 0; a < L.W * L.H; ++a) {
            const int dist = reach.dist[static_cast<size_t>(a)];
            const bool ex = reach.exitAt[static_cast<size_t>(a)] != 0;
            if (dist < 0 || (dist == 0 && !ex)) continue;
            out.push_back({p, a / L.H, a % L.H, dist, ex});
        }
    }
    return out;
}

// Groups that could leave from `s` in one drag: what a player looking one drag ahead sees.
int OpenExits(const Level& L, const State& s, Reach& reach) {
    int n = 0;
    for (int p = 0; p < static_cast<int>(L.pieces.size()); ++p) {
        if (!IsPickable(L, s, p)) continue;
        Explore(L, s, p, reach);
        n += std::find(reach.exitAt.begin(), reach.exitAt.end(), uint8_t{1}) != reach.exitAt.end();
    }
    return n;
}

bool BombOut(const Level& L, const State& s, double t) {
    for (size_t i = 0; i < L.pieces.size(); ++i)
        if (L.pieces[i].bombRuns && s.pos[i] != kGone && s.pos[i] != kHidden && t >= L.pieces[i].bomb) return true;
    return false;
}

}  // namespace

PlayRun PlayOnce(const Level& L, uint64_t seed, int run) {
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(run) * 0xD1B54A32D192ED03ull + 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, kNoise);
    PlayRun out;
    State s = L.start;
    std::set<std::array<uint8_t, kMaxPieces>> seen{s.pos};
    Reach reach;
    double t = 0;
    while (!IsWon(L, s) && out.drags < kMaxDrags) {
        int groups = 0;
        const std::vector<Option> all = Options(L, s, reach, groups);
        if (all.empty()) break;  // stuck: the clock runs out
        std::vector<const Option*> exits;
        for (const Option& o : all)
            if (o.exits) exits.push_back(&o);
        const Option* pick = nullptr;
        if (!exits.empty() && unit(rng) < kTakeExit) {
            pick = exits[static_cast<size_t>(rng() % exits.size())];
        } else {
            // A few drags come to mind; each is judged by what it opens, with some noise.
            double best = -1e9;
            for (int k = 0; k < kWeighed; ++k) {
                const Option& o = all[static_cast<size_t>(rng() % all.size())];
                const State next = Apply(L, s, o.leader, o.x, o.y);
                double v = (o.exits ? 2.0 : 0.0) + OpenExits(L, next, reach) + noise(rng);
                if (seen.count(next.pos)) v -= kRevisit;
                if (v > best) best = v, pick = &o;
            }
        }
        const double think = kSee + kPerGroup * groups + kHesitate * unit(rng);
        std::vector<int> who, sides;
        if (pick->exits) Qualifiers(L, s, pick->leader, pick->x, pick->y, who, sides);
        const State next = Apply(L, s, pick->leader, pick->x, pick->y);
        const bool won = IsWon(L, next);
        const double end = t + think + (won ? ArriveSeconds(pick->dist) : DragSeconds(pick->dist, pick->exits, who, sides, L));
        ++out.drags;
        if (end >= L.runTime || BombOut(L, won ? s : next, end)) {
            out.seconds = std::min<double>(end, L.runTime);
            return out;
        }
        t = end;
        s = next;
        seen.insert(s.pos);
    }
    out.won = IsWon(L, s);
    out.seconds = out.won ? t : L.runTime;
    return out;
}

PlayResult Playtest(const Level& L, const PlayOptions& opt) {
    PlayResult r;
    std::vector<double> times;
    for (int k = 0; k < opt.runs; ++k) {
        r.runs.push_back(PlayOnce(L, opt.seed, k));
        if (r.runs.back().won) {
            ++r.wins;
            times.push_back(r.runs.back().seconds);
        }
    }
    r.passRate = opt.runs > 0 ? static_cast<double>(r.wins) / opt.runs : 0;
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        r.medianSeconds = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }
    return r;
}

}  // namespace twl
