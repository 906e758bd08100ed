#pragma once
// How hard a level is, measured by the solver, and the one score the level curve is built on.
#include <cstddef>
#include <string>
#include <vector>

#include "levels/Solver.h"

struct LevelConfig;

namespace twl {

struct Difficulty {
    int blocks = 0;          // pieces that must leave (not grey, not covers)
    int drags = 0;           // fewest drags that win
    int aside = 0;           // distinct blocks dragged without leaving in that solution
    size_t states = 0;       // states the shortest search stored
    size_t orders = 0;       // distinct winning exit orders (capped)
    bool ordersCapped = false;
    double dead = 0;         // share of reachable states with no win left
    bool exact = true;       // dead share and orders from the whole state space (else sampled)
    double seconds = 0;      // game time of the solution as its script plays it
    double margin = 0;       // the countdown minus that
    int runTime = 0;
    double score = 0;
};

// What the score is made of, for the tool's help and the README.
extern const char* kScoreHelp;

// Measures a level already solved as `r` (its shortest solution). Explores the whole state space
// when it has at most `analyseCap` states; beyond, samples the dead-end share from random play.
inline constexpr size_t kAnalyseCap = 40'000;
Difficulty Measure(const Level& L, const SolveResult& r, size_t analyseCap = kAnalyseCap, unsigned long long seed = 1);

// The score from the figures (see kScoreHelp).
double Score(const Difficulty& d);

// The names of the mechanics a level file uses, in the order they are introduced.
std::vector<std::string> MechanicsOf(const LevelConfig& cfg);

}  // namespace twl
