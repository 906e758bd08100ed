#pragma once
// Reading a level file into the model, and the level file conventions every shipped level keeps.
#include <string>

#include "levels/Model.h"

struct LevelConfig;

namespace twl {

// The conventions of a level file beyond what the loader refuses: the frame closes the board,
// holes are walled, bends ("bend<WallType>") cover holes and the frame only, doors stand in front
// of board cells, blocks stand on free board cells with a unit scale, every key is in the
// catalogue. False with the first fault in `why`.
bool CheckConventions(const LevelConfig& cfg, std::string& why);

// Reads, parses and models a level file; false with the reason in `why`.
bool LoadLevelFile(const std::string& path, Level& out, std::string& why, bool conventions = true);

}  // namespace twl
