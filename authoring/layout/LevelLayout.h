#pragma once
// Between the layout scene and the level file: loading a level's records into the layout scene
// (every piece placed from its template and dressed through its component), and writing the
// scene's values out as the records the game, the solver and `tintway-levels check` read, in
// the level file conventions (docs/levels and ARCHITECTURE: side walls, corners, doors with
// their cells, hole tiles, blocks with their nested or glued children).
#include <string>
#include <vector>

#include "authoring/layout/LayoutScene.h"
#include "game/Shape/LevelConfig.h"

namespace authoring {

// Values of a level file that no layout component holds; kept so a level opened and saved
// unchanged keeps them.
struct LevelExtras {
    int ID = 0;
    std::string CreameraSize;
    PointVer3 CreameraPoint;  // empty: worked out from the board's height on export
    PointVer3 startPoint, endPoint;
};

// Clears the layout (pieces, ring, corners) and lays out `config`: board size and map string,
// walls, doors and bends, blocks with their children, obstacles, gates, the guide marker.
// Returns what the layout could not hold (each also an error in the log): pieces without a
// layout template, a block's second debuff (a layout block holds one), a block's exit lists.
std::vector<std::string> LoadLevel(LayoutScene& layout, const LevelConfig& config, LevelExtras& extras);
// The records of the scene as it stands.
LevelConfig ExportLevel(const LayoutScene& layout, const LevelExtras& extras);

// The level file's JSON text (one space indent, members in the records' order).
std::string WriteLevelJson(const LevelConfig& config);

}  // namespace authoring
