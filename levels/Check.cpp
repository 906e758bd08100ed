/*
 * Decides whether a level file can be used and says why not. LoadLevelFile reads and parses the
 * file, optionally runs CheckConventions on the result, then hands the config to BuildLevel. The
 * convention check goes through the walls first, filling a map of the frame and one of the wall
 * tiles, and then tests holes, obstacles, blocks and walk entries against those maps, so the order
 * of the passes matters. The first broken rule ends the check with its reason in `why`.
 */
#include "levels/Check.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/resources/Resources.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Shape/LevelConfigReader.h"

namespace twl {

namespace {

// An absolute tolerance for coordinates that went through decimal text. A NaN compares false, so
// the callers' negated tests refuse it.
bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

std::string At(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

// Expects MapData to hold Width * Height characters, column by column, and the points to have
// their X and Y, as both are read directly. Each failure uses the comma operator: `why` is
// assigned first, then false is returned. On success `why` is left as it was.
bool CheckConventions(const LevelConfig& cfg, std::string& why) {
    const int W = cfg.Width, H = cfg.Height;
    // The bounds are tested before the index is formed, so any position may be asked about;
    // outside the board the answer is false, the same as for a '0' hole.
    auto cell = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && cfg.MapData[static_cast<size_t>(x * H + y)] != '0'; };
    if (cfg.RunTime <= 0) return why = "RunTime must be above 0 seconds", false;
    if (cfg.wallDatas.empty()) return why = "wallDatas is empty", false;
    if (cfg.shapeDatas.empty()) return why = "shapeDatas is empty", false;
    // Ring positions: x -1..W, y -1..H outside the board; each must be covered once.
    std::vector<int> ring(static_cast<size_t>((W + 2) * (H + 2)), 0);
    // Shifts by one so that -1 is a valid index: on a 6 x 8 board the array has 8 x 10 entries,
    // (-1, -1) is entry 0 and (6, 8) is entry 79. Returns false for a position outside that array.
    auto mark = [&](int x, int y) {
        if (x < -1 || y < -1 || x > W || y > H) return false;
        ++ring[static_cast<size_t>((x + 1) * (H + 2) + (y + 1))];
        return true;
    };
    // Positions holding a wall tile. It must be complete before the hole test and before occupy
    // use it, which is why the walls are read first.
    std::vector<uint8_t> tile(static_cast<size_t>(W * H), 0);
    for (size_t i = 0; i < cfg.wallDatas.size(); ++i) {
        const CWallData& w = cfg.wallDatas[i];
        const std::string& n = w.ObjName;
        const std::string where = "wallDatas[" + std::to_string(i) + "] " + n;
        const float x = *w.point.X(), y = *w.point.Y();
        int len = 0;
        std::string kind;
        // The underscore in each prefix keeps the corner names, such as "wall-leftDown", from
        // matching here.
        for (const char* k : {"wall-left_", "wall-right_", "wall-up_", "wall-down_", "door-left_", "door-right_", "door-up_", "door-down_"})
            if (n.rfind(k, 0) == 0) {
                kind = k;
                const char* b = n.data() + kind.size();
                // The whole rest of the name must be the number: "wall-left_3" gives 3, and
                // "wall-left_3x" is reset to 0. With no digits or a number too big for int, len
                // keeps its 0, and the range test below refuses it.
                if (std::from_chars(b, n.data() + n.size(), len).ptr != n.data() + n.size()) len = 0;
            }
        if (!kind.empty()) {
            const bool door = kind[0] == 'd';
            const bool vertical = kind.find("left") != std::string::npos || kind.find("right") != std::string::npos;
            if (len < 1 || len > (door ? 3 : 12)) return why = where + ": length out of range", false;
            // 1 is up, 2 down, 3 left, 4 right; the same number picks the row of door types below,
            // whose row 0 is only a filler.
            const int side = kind.find("up") != std::string::npos ? 1 : kind.find("down") != std::string::npos ? 2 : kind.find("left") != std::string::npos ? 3 : 4;
            if (door) {
                static const int types[5][3] = {{0, 0, 0}, {11, 15, 19}, {12, 16, 20}, {9, 13, 17}, {10, 14, 18}};
                const int t = w.WallType;
                if (t != types[side][0] && t != types[side][1] && t != types[side][2])
                    return why = where + ": WallType " + std::to_string(t) + " is not a door of that side", false;
                if (w.ColorID < 1 || w.ColorID > 13) return why = where + ": door colour must be 1..13", false;
                if (static_cast<int>(w.DoorPoint.size()) != len) return why = where + ": DoorPoint must list " + std::to_string(len) + " cells", false;
            } else if (w.WallType != (vertical ? (side == 3 ? 1 : 2) : (side == 1 ? 3 : 4))) {
                return why = where + ": WallType does not match the name", false;
            }
            const float across = vertical ? x : y;
            // Frame pieces stand 0.82 outside the centres of the border cells: on a board 6 wide
            // the left side is at x = -0.82 and the right side at 5 + 0.82 = 5.82.
            const float want = side == 3 ? -0.82f : side == 4 ? static_cast<float>(W) - 0.18f : side == 1 ? static_cast<float>(H) - 0.18f : -0.82f;
            if (!Near(across, want)) return why = where + ": stands off the frame line", false;
            const float mid = vertical ? y : x;
            // The point is the middle of the span. Length 3 at 4 covers cells 3 to 5 and length 2
            // at 3.5 covers 3 and 4, but length 2 at 4 would start at 3.5 and is refused.
            const float first = mid - static_cast<float>(len - 1) / 2.f;
            if (!Near(first, std::round(first))) return why = where + ": span does not start on a cell", false;
            for (int k = 0; k < len; ++k) {
                const int a = static_cast<int>(std::lround(first)) + k;
                const int cx = vertical ? (side == 3 ? -1 : W) : a, cy = vertical ? a : (side == 1 ? H : -1);
                if (!mark(cx, cy)) return why = where + ": reaches beyond the frame", false;
                if (door) {
                    // The border cell just inside the ring position. DoorPoint must list these
                    // cells in rising coordinate order, one for each unit of the door's length.
                    const int ix = vertical ? (side == 3 ? 0 : W - 1) : a, iy = vertical ? a : (side == 1 ? H - 1 : 0);
                    if (!cell(ix, iy)) return why = where + ": stands in front of " + At(ix, iy) + ", which is not a board cell", false;
                    const auto& p = w.DoorPoint[static_cast<size_t>(k)];
                    if (p.XInt() != ix || p.YInt() != iy) return why = where + ": DoorPoint " + std::to_string(k) + " must be " + At(ix, iy), false;
                }
            }
            continue;
        }
        // cx and cy choose the low or high end of each axis. The piece stands on the board's
        // corner position but closes the ring position diagonally outside it: on a 6 x 8 board
        // "wall-RightUp" is at (5, 7) and marks (6, 8).
        static const struct { const char* name; int type; int cx, cy; } corners[4] = {
            {"wall-leftDown", 7, 0, 0}, {"wall-leftUp", 5, 0, 1}, {"wall-RightDown", 8, 1, 0}, {"wall-RightUp", 6, 1, 1}};
        bool corner = false;
        for (const auto& c : corners)
            if (n == c.name) {
                corner = true;
                const int px = c.cx ? W - 1 : 0, py = c.cy ? H - 1 : 0;
                if (w.WallType != c.type || !Near(x, static_cast<float>(px)) || !Near(y, static_cast<float>(py)))
                    return why = where + ": corner must be WallType " + std::to_string(c.type) + " at " + At(px, py), false;
                mark(c.cx ? W : -1, c.cy ? H : -1);
            }
        if (corner) continue;
        if (n == "wall-tile") {
            const int tx = static_cast<int>(std::lround(x)), ty = static_cast<int>(std::lround(y));
            if (w.WallType != 0 || !Near(x, static_cast<float>(tx)) || !Near(y, static_cast<float>(ty)) || tx < 0 || ty < 0 || tx >= W || ty >= H)
                return why = where + ": a wall tile is WallType 0 on a board position", false;
            // Only the position is recorded, so a repeated tile changes nothing. A tile may also
            // lie on a board cell, and occupy then keeps pieces off it.
            tile[static_cast<size_t>(tx * H + ty)] = 1;
            continue;
        }
        if (w.WallType >= 21 && w.WallType <= 64) {
            // A bend dresses a hole's border: solid in the game, so it may cover no board cell.
            if (n != "bend" + std::to_string(w.WallType)) return why = where + ": a bend of WallType " + std::to_string(w.WallType) + " is named bend" + std::to_string(w.WallType), false;
            const BendExtent e = BendCells(w.WallType);
            // From the centre to the lowest cell, as for the frame spans: an extent 2 wide centred
            // at 3.5 starts at 3. Bends are not entered in either map, so a hole under one still
            // needs its wall tile.
            const float fx = x - static_cast<float>(e.w - 1) / 2.f, fy = y - static_cast<float>(e.h - 1) / 2.f;
            if (!Near(fx, std::round(fx)) || !Near(fy, std::round(fy))) return why = where + ": does not stand on whole cells", false;
            for (int i = 0; i < e.w; ++i)
                for (int j = 0; j < e.h; ++j) {
                    const int cx = static_cast<int>(std::lround(fx)) + i, cy = static_cast<int>(std::lround(fy)) + j;
                    if (cell(cx, cy)) return why = where + ": covers " + At(cx, cy) + ", a board cell", false;
                }
            continue;
        }
        return why = where + ": unknown wall piece", false;
    }
    // Runs after the last wall, since pieces may come in any order. The four diagonal corners are
    // included, so a straight wall reaching into a corner clashes with the corner piece there.
    for (int x = -1; x <= W; ++x)
        for (int y = -1; y <= H; ++y) {
            if (x >= 0 && y >= 0 && x < W && y < H) continue;
            const int c = ring[static_cast<size_t>((x + 1) * (H + 2) + (y + 1))];
            if (c == 0) return why = "the frame is open at " + At(x, y), false;
            if (c > 1) return why = "two frame pieces overlap at " + At(x, y), false;
        }
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (!cell(x, y) && !tile[static_cast<size_t>(x * H + y)]) return why = "the hole at " + At(x, y) + " has no wall tile", false;
    // Cells already taken, shared by obstacles and blocks, so an overlap between the two kinds is
    // found as well.
    std::vector<int> used(static_cast<size_t>(W * H), 0);
    auto occupy = [&](int x, int y, const std::string& what) {
        if (!cell(x, y)) return why = what + " covers " + At(x, y) + ", which is not a board cell", false;
        if (tile[static_cast<size_t>(x * H + y)]) return why = what + " stands on a wall tile at " + At(x, y), false;
        // The count is read before it is raised, so the first piece on a cell passes and the
        // second is reported.
        if (used[static_cast<size_t>(x * H + y)]++) return why = what + " overlaps another piece at " + At(x, y), false;
        return true;
    };
    for (size_t i = 0; i < cfg.obstacles.size(); ++i) {
        const CObstacles& o = cfg.obstacles[i];
        const BlockShapeMapQuib* e = GameLevelConfigQuib::FindObs(o.ObstacleID);
        const std::string what = "obstacles[" + std::to_string(i) + "]";
        if (!e) return why = what + ": ObstacleID " + std::to_string(o.ObstacleID) + " is not in the catalogue", false;
        const float x = *o.Point.X(), y = *o.Point.Y();
        if (!Near(x, std::round(x)) || !Near(y, std::round(y))) return why = what + " does not stand on a whole cell", false;
        // Catalogue cells are offsets from the piece's point: a piece at (2, 3) with offset (1, 0)
        // takes (3, 3).
        for (auto c : e->lisPos)
            if (!occupy(static_cast<int>(std::lround(x)) + c.x, static_cast<int>(std::lround(y)) + c.y, what)) return false;
    }
    // A std::function because the lambda calls itself for the children. `placed` says whether the
    // block's point is a board position; without it only the ID, colour and scale are checked.
    std::function<bool(const CTreeData&, const std::string&, bool)> block = [&](const CTreeData& t, const std::string& what, bool placed) {
        const BlockShapeMapQuib* e = GameLevelConfigQuib::FindShape(t.ShapeID);
        if (!e) return why = what + ": ShapeID " + std::to_string(t.ShapeID) + " is not in the catalogue", false;
        if (t.ColorID < 0 || t.ColorID > 13) return why = what + ": colour must be 0..13", false;
        // Colour 0 passes only for IDs above 23: shape 5 with colour 0 is refused, shape 30 is
        // not.
        if (t.ShapeID <= 23 && t.ColorID < 1) return why = what + ": a block needs a colour 1..13", false;
        // A missing component is refused just like a value other than 1.
        for (auto c : {t.ShapeScale.X(), t.ShapeScale.Y(), t.ShapeScale.Z()})
            if (!c || !Near(*c, 1)) return why = what + ": ShapeScale must be 1, 1, 1", false;
        const float x = *t.point.X(), y = *t.point.Y();
        if (placed) {
            if (!Near(x, std::round(x)) || !Near(y, std::round(y))) return why = what + " does not stand on a whole cell", false;
            // Shapes with IDs above 23 must stand on a whole cell but claim none, so they may
            // share cells with other pieces.
            if (t.ShapeID <= 23)
                for (auto c : e->lisPos)
                    if (!occupy(static_cast<int>(std::lround(x)) + c.x, static_cast<int>(std::lround(y)) + c.y, what)) return false;
        }
        // Children of an Embedded 2 block are tested as board pieces at their own points, with no
        // parent offset added. The growing label leads to the exact entry, as in
        // "shapeDatas[2].Children[0]".
        for (size_t k = 0; k < t.Children.size(); ++k)
            if (!block(t.Children[k], what + ".Children[" + std::to_string(k) + "]", t.Embedded == 2)) return false;
        return true;
    };
    for (size_t i = 0; i < cfg.shapeDatas.size(); ++i)
        if (!block(cfg.shapeDatas[i], "shapeDatas[" + std::to_string(i) + "]", true)) return false;
    for (size_t i = 0; i < cfg.walkDatas.size(); ++i) {
        const CWalkData& g = cfg.walkDatas[i];
        const float x = *g.Point.X(), y = *g.Point.Y();
        // x must be whole, but the fraction of y is dropped: a point at (2, 3.5) belongs to cell
        // (2, 3). These entries claim no cell, so a piece may stand on the same one.
        const int gx = static_cast<int>(std::lround(x)), gy = static_cast<int>(std::trunc(y));
        if (g.walkID < 1 || g.walkID > 10) return why = "walkDatas[" + std::to_string(i) + "]: walkID must be 1..10", false;
        if (!Near(x, static_cast<float>(gx)) || !cell(gx, gy)) return why = "walkDatas[" + std::to_string(i) + "] must stand on a board cell", false;
    }
    return true;
}

// Each stage runs only if the one before it succeeded, and `out` is passed on only to BuildLevel,
// so an earlier failure leaves it untouched. With `conventions` false a file that parses goes
// straight to BuildLevel, whose own result and reason are returned.
bool LoadLevelFile(const std::string& path, Level& out, std::string& why, bool conventions) {
    // Bounded as the game reads: a device or a pipe without end is refused, not read into memory.
    const auto res = engine::Resources::ReadText(path, kLevelFileMaxBytes);
    if (res.status == engine::Resources::TextStatus::TooLarge)
        return why = "larger than " + std::to_string(kLevelFileMaxBytes) + " bytes", false;
    if (res.status != engine::Resources::TextStatus::Ok) return why = "cannot read the file", false;
    auto cfg = ParseLevelConfig(res.text, 0);
    if (!cfg) return why = "not a valid level file (the log line above says where)", false;
    if (conventions && !CheckConventions(*cfg, why)) return false;
    return BuildLevel(*cfg, out, why);
}

}  // namespace twl
