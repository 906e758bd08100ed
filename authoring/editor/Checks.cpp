/*
 * Turns a level's records into readable fault lines, and such a line back into a board position.
 * BoardChecks counts the cells pieces cover, measures doors against the frame, looks for a door in
 * each block colour, and last writes the level as JSON and parses it again for the conventions
 * check. CheckPlace reads the first "(x, y)" pair in a line, so fault texts that name a place must
 * keep that form for the editor to find the piece.
 */
#include "authoring/editor/Checks.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "authoring/layout/LevelLayout.h"
#include "engine/core/Log.h"
#include "game/Base/GameEnums.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Shape/LevelConfigReader.h"
#include "levels/Check.h"
#include "levels/Model.h"

namespace authoring {

namespace {

std::string At(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
int Round(float v) { return static_cast<int>(std::nearbyint(v)); }

// Walks the tree depth first; top-level shapes get depth 0 and their children more. The pointers
// put in `out` point into the caller's records, so those must outlive the list and stay unmoved.
void BlockColours(const CTreeData& t, std::vector<std::pair<const CTreeData*, int>>& out, int depth = 0) {
    if (t.ShapeID >= kFirstBlockShape && t.ShapeID <= kLastBlockShape) out.push_back({&t, depth});
    for (const CTreeData& c : t.Children) BlockColours(c, out, depth + 1);
}

}  // namespace

std::vector<std::string> BoardChecks(const LevelConfig& cfg) {
    std::vector<std::string> out;
    const int W = cfg.Width, H = cfg.Height;

    // Two blocks, two obstacles or a block and an obstacle on one cell; covers lie over blocks by
    // design, so they are only checked among themselves.
    std::map<std::pair<int, int>, int> plain, covers;
    // The line is added when a cell's count reaches exactly 2, so a third piece on the same cell
    // adds no second line.
    auto mark = [&](std::map<std::pair<int, int>, int>& m, int x, int y, const std::vector<engine::Vec2Int>& offs) {
        for (engine::Vec2Int d : offs)
            if (++m[{x + d.x, y + d.y}] == 2) out.push_back("overlapping pieces on cell " + At(x + d.x, y + d.y));
    };
    for (const CTreeData& s : cfg.shapeDatas) {
        const BlockShapeMapQuib* e = GameLevelConfigQuib::FindShape(s.ShapeID);
        // A shape the catalogue does not know, or one without readable coordinates, has no cells
        // to count and is passed over here.
        if (!e || !s.point.X() || !s.point.Y()) continue;
        mark(IsCoverShapeId(s.ShapeID) ? covers : plain, Round(*s.point.X()), Round(*s.point.Y()), e->lisPos);
    }
    for (const CObstacles& o : cfg.obstacles) {
        const BlockShapeMapQuib* e = GameLevelConfigQuib::FindObs(o.ObstacleID);
        if (!e || !o.Point.X() || !o.Point.Y()) continue;
        // Obstacles are floored to their cell while blocks are rounded: 2.7 is cell 2 for an
        // obstacle and cell 3 for a block.
        mark(plain, static_cast<int>(std::floor(*o.Point.X())), static_cast<int>(std::floor(*o.Point.Y())), e->lisPos);
    }

    // Doors on the frame: on their side's line, their cells along the board's edge.
    std::set<int> doorColours;
    for (const CWallData& w : cfg.wallDatas) {
        if (!IsDoorType(w.WallType)) continue;
        doorColours.insert(w.ColorID);
        // A missing coordinate becomes 1e9, which lies far from each frame line, so the door fails
        // the test below.
        const float x = w.point.X().value_or(1e9f), y = w.point.Y().value_or(1e9f);
        const ExitShapeDirection side = DoorSideOfType(w.WallType);
        const bool vertical = side == ExitShapeDirection::LeftExit || side == ExitShapeDirection::RightExit;
        const float across = vertical ? x : y;
        // The frame lines lie evenly about the cells: with W = 6 the left one is at -0.82 and the
        // right one at 5.82, both 3.32 from the middle at 2.5.
        const float want = side == ExitShapeDirection::LeftExit    ? -0.82f
                           : side == ExitShapeDirection::RightExit ? static_cast<float>(W) - 0.18f
                           : side == ExitShapeDirection::UpExit    ? static_cast<float>(H) - 0.18f
                                                                   : -0.82f;
        const int n = static_cast<int>(w.DoorPoint.size());
        // A door's point is its middle. Three cells about y = 2 start at 1 and end before 4; two
        // cells about 2.5 start at 2.
        const float first = (vertical ? y : x) - static_cast<float>(n - 1) * 0.5f;
        const int limit = vertical ? H : W;
        if (std::fabs(across - want) > 0.01f || first < -0.01f || first + static_cast<float>(n) > static_cast<float>(limit) + 0.01f)
            out.push_back("door " + w.ObjName + " at (" + *w.point.x + ", " + *w.point.y + ") is not on the frame");
    }

    std::vector<std::pair<const CTreeData*, int>> blocks;
    for (const CTreeData& s : cfg.shapeDatas) BlockColours(s, blocks);
    std::set<int> reported;
    for (auto [b, depth] : blocks) {
        (void)depth;
        // Colours 0 and 14 count as colour 1 here, so such a block asks for a colour 1 door.
        const int c = b->ColorID == 0 || b->ColorID == 14 ? 1 : b->ColorID;
        if (c == twl::kGrey || doorColours.count(c) || !reported.insert(c).second) continue;
        // Where the first such block stands (a nested one: its carrier's place), to find it.
        std::string where;
        if (b->point.X() && b->point.Y() && depth == 0) where = " at " + At(Round(*b->point.X()), Round(*b->point.Y()));
        out.push_back("a color" + std::to_string(c) + " block" + where + " has no door of its colour");
    }

    // The conventions are checked on what the file reads back as: the reader has already refused
    // what the check takes for granted (points present, the map string long enough).
    engine::Log::ClearRecent();
    // The recent log was emptied just above, so the errors gathered below come from this parse.
    auto back = ParseLevelConfig(WriteLevelJson(cfg), cfg.ID);
    if (!back) {
        std::string line = "the records do not read back";
        for (const auto& l : engine::Log::Recent())
            if (l.level == engine::Log::Level::Error) line += ": " + l.text;
        out.push_back(line);
        return out;
    }
    std::string why;
    if (!twl::CheckConventions(*back, why)) out.push_back("conventions: " + why);
    return out;
}

}  // namespace authoring

namespace authoring {

// Fractions go through nearbyint, which by default takes halves to the even number: "(-0.82, 2.5)"
// gives (-1, 2).
std::optional<engine::Vec2Int> CheckPlace(const std::string& line) {
    for (size_t open = line.find('('); open != std::string::npos; open = line.find('(', open + 1)) {
        const char* p = line.c_str() + open + 1;
        char* end = nullptr;
        const double x = std::strtod(p, &end);
        // A bracket that does not hold a number followed by a comma is skipped, and the search
        // goes on at the next one.
        if (end == p || *end != ',') continue;
        p = end + 1;
        const double y = std::strtod(p, &end);
        // strtod also accepts "inf" and "nan"; these and values beyond a million are refused, so
        // the casts to int below stay in range.
        if (end == p || *end != ')' || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6) continue;
        return engine::Vec2Int{static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
    }
    return std::nullopt;
}

}  // namespace authoring
