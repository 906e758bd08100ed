#pragma once
// The fixed catalogue of block and obstacle shapes: which cells each kind covers, relative to
// its anchor cell (the lowest row's leftmost covered cell). Built once on first use.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct BlockShapeMapQuib {
    int width = 0;
    int height = 0;
    // `height` rows of `width` characters, bottom row first: "1" covered, "0" empty.
    std::string cellentity;
    // Covered cells as (column, row) from the anchor; the first is always (0, 0).
    std::vector<engine::Vec2Int> lisPos;
};

// One text of the table in both languages.
struct LanguageTxt {
    std::string ZW;  // Chinese
    std::string EN;  // English
};

class GameLevelConfigQuib {
public:
    // The text table: every text the screens show, by key.
    static const std::map<std::string, LanguageTxt>& language();
    // The text of `stxt` in the language in force (GameMgr's): Chinese for Zw, English for any
    // other; "" for a key not in the table. Defined with GameMgr, whose language it reads.
    static std::string Getlanguage(const std::string& stxt);
    // The same for a given language (1 Chinese, anything else English).
    static std::string Getlanguage(const std::string& stxt, int languageEnum);

    // Blocks 1..23, cover shapes 24..65.
    static const std::map<int, BlockShapeMapQuib>& ShapeMap();
    // Obstacles 1..14.
    static const std::map<int, BlockShapeMapQuib>& ObsMap();

    // The entry of a key, or nullptr when the key is not in the table.
    static const BlockShapeMapQuib* FindShape(int shapeID);
    static const BlockShapeMapQuib* FindObs(int obstacleID);
};
