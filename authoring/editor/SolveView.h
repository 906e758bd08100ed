#pragma once
// The level solver run on the editor's board: the shortest solution as steps the editor can show
// on the board one by one (an arrow along each drag, and the drag played in the real game), or
// the reason there is none.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Shape/LevelConfig.h"

namespace authoring {

struct SolveStep {
    std::vector<engine::Vec2Int> path;  // the dragged block's anchor cells, start to end
    engine::Vec2Int press;              // the cell the finger presses on
    bool leaves = false;                // the drag ends with blocks leaving
    std::string text;                   // one line: which block, from where to where, who leaves
    std::string script;                 // the drag as tintway-sim script lines
};

struct SolveView {
    bool solved = false;
    bool decided = true;  // false: the search gave up before an answer
    std::string why;      // no solution, or the records the solver cannot read
    size_t states = 0;
    double seconds = 0;   // game time of the solution
    std::vector<SolveStep> steps;
};

// The solver's "colour K" in a step's text as the colour's name ("colour 11" is "grey").
std::string NameColours(const std::string& text);

SolveView SolveLevel(const LevelConfig& config, size_t maxStates = 4'000'000);

}  // namespace authoring
