/*
 * Runs the level solver on a board and turns its answer into steps that can be shown one by one.
 * SolveLevel builds the solver's level, searches it and replays the moves from the start state, so
 * a step's script is written for the board as it stands by then. NameColours puts colour names
 * into the step texts.
 */
#include "authoring/editor/SolveView.h"

#include <cstdio>
#include <regex>

#include "authoring/editor/GameColours.h"

#include "levels/Model.h"
#include "levels/Solver.h"

namespace authoring {

std::string NameColours(const std::string& text) {
    // "colour 11" reads as the colour a designer sees on the board: "grey".
    static const std::regex number("colour (\\d{1,2})\\b");
    std::string out;
    auto at = text.cbegin();
    // at marks the end of the text already copied. The word boundary in the pattern leaves "colour
    // 123" alone.
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
        out.append(at, (*it)[0].first);
        out += ColourName(std::stoi((*it)[1].str()));
        at = (*it)[0].second;
    }
    out.append(at, text.cend());
    return out;
}

SolveView SolveLevel(const LevelConfig& config, size_t maxStates) {
    SolveView v;
    twl::Level L;
    std::string why;
    if (!twl::BuildLevel(config, L, why)) {
        v.solved = false;
        v.why = "the solver cannot read this board: " + why;
        return v;
    }
    twl::SolveOptions opt;
    opt.maxStates = maxStates;
    const twl::SolveResult r = twl::Solve(L, opt);
    v.solved = r.solved;
    v.decided = r.decided;
    v.states = r.states;
    v.seconds = r.seconds;
    if (!r.solved) {
        v.why = r.decided ? (r.why.empty() ? "no solution: every order of drags ends stuck" : r.why)
                          : "undecided: the search gave up after " + std::to_string(r.states) + " states";
        return v;
    }
    twl::State at = L.start;
    for (const twl::Move& m : r.moves) {
        SolveStep s;
        for (const twl::Cell& c : m.path) s.path.push_back({c.x, c.y});
        s.leaves = !m.exits.empty();
        s.text = NameColours(twl::DescribeMove(L, m));
        s.script = twl::MoveScript(L, at, m);
        // The press cell comes from the script's opening "down X Y"; failing that, the path's
        // first cell is used.
        if (std::sscanf(s.script.c_str(), "down %d %d", &s.press.x, &s.press.y) != 2) s.press = s.path.front();
        v.steps.push_back(std::move(s));
        // Must stay after MoveScript, which is given the board before this drag.
        at = twl::Apply(L, at, m.leader, m.path.back().x, m.path.back().y);
    }
    return v;
}

}  // namespace authoring
