#pragma once
// Builds levels: a board for a level number and seed with the mechanics that number allows,
// proven winnable by the solver and measured, kept when its score lands in the target band, then
// deepened (more extra drags, blocks aside, fill) and timed by the model player.
#include <cstdint>
#include <string>
#include <vector>

#include "levels/Difficulty.h"

namespace twl {

// The profile's hard levels (GameConfig's lvKnuID; a test keeps the two equal).
const std::vector<int>& HardLevels();
bool IsHard(int level);

// The level at which each mechanic first appears (its tutorial), in the names of MechanicsOf,
// plus the boosters "clock" 8, "hammer" 12 and "hairdryer" 16.
struct Intro {
    const char* name;
    int level;
};
const std::vector<Intro>& Introductions();
// The mechanic whose tutorial is `level`, or nullptr.
const char* TutorialAt(int level);

// The score the curve asks of an ordinary level: rising along the numbers in steps of ten
// levels, each step up followed by easier levels (the rest).
double CurveTarget(int level);

struct GenOptions {
    int level = 1;
    uint64_t seed = 1;
    double target = -1;   // below 0: CurveTarget(level)
    double below = -1;    // the band: [target - below, target + above]; below 0 picks a default
    double above = -1;
    int attempts = 3000;  // boards tried before giving up
    size_t maxStates = 150'000;
    size_t deepenStates = 150'000;  // the bound while deepening (and so on the check of a level); 4/3 of it on hard levels
    bool deepen = true;   // after the band: climb toward more extra drags and blocks aside
    int minExtra = -1;    // the extra drags to climb to (longer, and on a few boards) when above 0
};

struct Generated {
    bool ok = false;
    std::string json;  // the level file
    Difficulty diff;       // of the level as made
    double baseScore = 0;  // the score of the board that landed in the band, before deepening
    SolveResult solution;
    int attempts = 0;
    std::string why;   // when not ok
    std::string key;   // the board without its number: equal keys are the same board
};

Generated Generate(const GenOptions& opt);

// The board of a level file, for telling two levels apart.
std::string BoardKey(const std::string& json);

}  // namespace twl
