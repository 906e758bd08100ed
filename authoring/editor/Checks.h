#pragma once
// The board's checks the status bar shows: pieces on one cell, doors off the frame, blocks with
// no door of their colour, the level file conventions, and whether the records read back.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include <vector>

#include "game/Shape/LevelConfig.h"

namespace authoring {

// One line per fault, empty when the board passes.
std::vector<std::string> BoardChecks(const LevelConfig& config);

// The board position a check's line names, "(x, y)" (the first one; fractions round to the cell
// or ring position), or none.
std::optional<engine::Vec2Int> CheckPlace(const std::string& line);

}  // namespace authoring
