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
    int extra = 0;           // drags minus blocks
    size_t orders = 0;       // distinct winning exit orders: exact, or a lower bound
    bool ordersCapped = false;
    bool ordersExact = false;  // counted over the whole state space, below the cap
    double dead = 0;         // share of reachable states with no win left
    bool exact = true;       // dead share and orders from the whole state space (else sampled)
    int deadSampled = 0;     // sampled: the states whose bounded search decided (the share's base)
    // The board: cells the pieces cover over the free cells (no hole, wall tile or obstacle),
    // the pieces' sizes in cells, the holes and wall tiles.
    double fill = 0;
    int pieces = 0, biggest = 0, singles = 0, big4 = 0, holes = 0;
    // Planning, for boards where nothing is ever lost: of the first drags, how many keep the
    // fewest-drag count (firstKeep of firstDrags; firstExact when all were solved), and the most
    // drags a block taken out first costs over the fewest (exitCost).
    int firstDrags = 0, firstKeep = 0, exitCost = 0;
    bool firstExact = true;
    double seconds = 0;      // game time of the solution as its script plays it
    double margin = 0;       // the countdown minus that
    int runTime = 0;
    double score = 0;
};

// What the score is made of, for the tool's help and the README.
extern const char* kScoreHelp;

// Measures a level already solved as `r` (its shortest solution). Explores the whole state space
// when it has at most `analyseCap` states; beyond, samples the dead-end share from random play,
// each sampled state searched up to `sampleCap` states.
inline constexpr size_t kAnalyseCap = 40'000;
Difficulty Measure(const Level& L, const SolveResult& r, size_t analyseCap = kAnalyseCap, unsigned long long seed = 1,
                   size_t sampleCap = 5'000);

// The figures that need no analysis: blocks, drags, extra, aside and the board's.
Difficulty Depth(const Level& L, const SolveResult& r);
// The depth figures, one a line, as `solve --analyse` prints them.
std::string DepthText(const Difficulty& d);

// The planning figures of `d` (not part of Measure, which the generator runs on every board) (firstDrags, firstKeep, exitCost): solves the level after each of
// up to `maxFirst` first drags (exits first), each search bounded by `maxStates`.
void MeasurePlanning(const Level& L, Difficulty& d, size_t maxFirst = 48, size_t maxStates = 50'000);

// The score from the figures (see kScoreHelp).
double Score(const Difficulty& d);

// Order-gating mechanics: ice, locks and keys, stars, bombs, ropes and scissors, arrows, frozen
// and walking locks on doors, mechanical and star doors, gates.
bool HasGating(const LevelConfig& cfg);
// The level without them (mechanical and star doors made plain, gates taken away).
void StripGating(LevelConfig& cfg);
// Whether they change the solution: 1 when the stripped level needs fewer than `drags` drags,
// 0 when it does not, -1 when its search gave up (or it does not build).
int GatingMatters(const LevelConfig& cfg, int drags, size_t maxStates);

// The names of the mechanics a level file uses, in the order they are introduced.
std::vector<std::string> MechanicsOf(const LevelConfig& cfg);

}  // namespace twl
