#pragma once
// The board's checks the status bar shows: pieces on one cell, doors off the frame, blocks with
// no door of their colour, the level file conventions, and whether the records read back.
#include <string>
#include <vector>

#include "game/Shape/LevelConfig.h"

namespace authoring {

// One line per fault, empty when the board passes.
std::vector<std::string> BoardChecks(const LevelConfig& config);

}  // namespace authoring
