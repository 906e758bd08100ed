#pragma once
// A* over drags (breadth first when analysing): the fewest drags that win a level, or the proof that none
// does, with the figures the difficulty measure uses.
#include <cstddef>
#include <string>
#include <vector>

#include "levels/Model.h"

namespace twl {

struct SolveOptions {
    size_t maxStates = 4'000'000;  // give up (undecided) beyond this many states searched
    size_t maxBytes = size_t{2} << 30;  // ... or beyond about this much memory (states, moves kept)
    bool analyse = false;          // explore every reachable state: dead ends, winning orders
    size_t orderCap = 1000;        // stop counting winning orders here
    bool plainBound = false;       // only one drag per group that must leave: a check on the full bound
};

struct SolveResult {
    bool solved = false;
    bool decided = true;  // false: the state cap was reached before an answer
    bool complete = false;  // with analyse: every reachable state was explored
    std::vector<Move> moves;
    size_t states = 0;    // states searched: stored, or judged and left for later (again when met again)
    size_t expanded = 0;  // states whose drags were generated
    double seconds = 0;  // game time the solution takes as its script plays it
    double margin = 0;   // the level's countdown minus that
    int movedAside = 0;  // distinct blocks dragged without leaving in the solution
    std::string why;     // why there is no solution, when there is none
    // With analyse; when not complete, over the states stored: deadShare counts only the states
    // proven dead (nothing unexplored below them), deadShareMax also those not proven alive, and
    // winningOrders is a lower bound.
    size_t reachable = 0;
    double deadShare = 0;        // share of reachable states from which no win remains
    double deadShareMax = 0;
    size_t winningOrders = 0;    // distinct orders of exits that win, up to orderCap
    bool ordersCapped = false;
    bool ordersExact() const { return complete && !ordersCapped; }
};

SolveResult Solve(const Level& L, const SolveOptions& opt = {});

// An admissible bound on the drags still needed from `s` (the search is A* on it).
int LowerBound(const Level& L, const State& s);

// One line per drag: which block, from where to where, who leaves.
std::string DescribeMove(const Level& L, const Move& m);
// The solution as a tintway-sim script: press on a cell of the block, straight segments along
// the path, release, wait for the exit to end.
std::string ToScript(const Level& L, const std::vector<Move>& moves);
// One drag of that script, from the state `before` it.
std::string MoveScript(const Level& L, const State& before, const Move& m);

}  // namespace twl
