#pragma once
// The model player: simulated players of one fixed policy at a human pace, each run ending won
// or out of time against the level's countdown. Deterministic for a seed (levels/README.md
// describes the policy).
#include <cstdint>
#include <vector>

#include "levels/Model.h"

namespace twl {

struct PlayOptions {
    int runs = 100;
    uint64_t seed = 1;
};

struct PlayRun {
    bool won = false;
    double seconds = 0;  // game time at the win, or when the run was lost
    int drags = 0;
};

struct PlayResult {
    std::vector<PlayRun> runs;
    int wins = 0;
    double passRate = 0;       // wins / runs
    double medianSeconds = 0;  // of the won runs; 0 when none won
};

// One run: `run` picks its own random stream from the seed.
PlayRun PlayOnce(const Level& L, uint64_t seed, int run);
PlayResult Playtest(const Level& L, const PlayOptions& opt = {});

}  // namespace twl
