/*
 * Checks the tables of block and obstacle shapes, in which an entry holds a cell mask and a list
 * of offsets from an anchor cell. One test compares chosen entries with cells written out by hand;
 * the other walks both tables and derives the offsets from the mask again.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/Config/GameLevelConfigQuib.h"

using engine::Vec2Int;

namespace {

// Keeps the order of the offset list, so comparing the result also checks the order of the cells.
std::vector<Vec2Int> cellsAt(const BlockShapeMapQuib& e, Vec2Int anchor) {
    std::vector<Vec2Int> out;
    for (auto d : e.lisPos) out.push_back(anchor + d);
    return out;
}

TEST(Catalogue, WorkedExamples) {
    struct Case {
        bool obstacle;
        int key;
        Vec2Int anchor;
        std::vector<Vec2Int> cells;
    };
    // The anchor need not be the centre or the leftmost cell: shape 7 is a plus anchored at its
    // lowest cell, and shape 10 reaches to x - 2.
    const Case cases[] = {
        {false, 7, {4, 2}, {{4, 2}, {3, 3}, {4, 3}, {5, 3}, {4, 4}}},
        {false, 10, {2, 0}, {{2, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {false, 53, {3, 0}, {{3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {true, 8, {0, 0}, {{0, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}},
    };
    for (const Case& c : cases) {
        const auto* e = c.obstacle ? GameLevelConfigQuib::FindObs(c.key) : GameLevelConfigQuib::FindShape(c.key);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(cellsAt(*e, c.anchor), c.cells) << c.key;
    }
    EXPECT_EQ(GameLevelConfigQuib::FindShape(35)->lisPos, GameLevelConfigQuib::FindShape(36)->lisPos);
    EXPECT_EQ(GameLevelConfigQuib::FindObs(8)->width, 4);
    EXPECT_EQ(GameLevelConfigQuib::FindObs(8)->height, 4);
}

TEST(Catalogue, EveryEntryAgreesWithItsMaskAndStartsAtItsAnchor) {
    EXPECT_EQ(GameLevelConfigQuib::ShapeMap().size(), 65u);
    EXPECT_EQ(GameLevelConfigQuib::ObsMap().size(), 14u);
    EXPECT_EQ(GameLevelConfigQuib::FindShape(0), nullptr);
    // Shape numbers run from 1 to 65, so both neighbours of that range must find nothing.
    EXPECT_EQ(GameLevelConfigQuib::FindShape(66), nullptr);
    for (const auto* map : {&GameLevelConfigQuib::ShapeMap(), &GameLevelConfigQuib::ObsMap()}) {
        for (const auto& [key, e] : *map) {
            ASSERT_EQ(e.cellentity.size(), static_cast<size_t>(e.width * e.height)) << key;
            std::set<Vec2Int> fromMask;
            // The anchor is the first '1' met row by row, and -1 means none yet. For a mask "0111"
            // of width 2 it is (1, 0), giving (0, 0), (-1, 1) and (0, 1).
            Vec2Int anchor{-1, -1};
            for (int r = 0; r < e.height; ++r)
                for (int c = 0; c < e.width; ++c)
                    if (e.cellentity[static_cast<size_t>(r * e.width + c)] == '1') {
                        if (anchor.x < 0) anchor = {c, r};
                        fromMask.insert(Vec2Int{c, r} - anchor);
                    }
            EXPECT_EQ(e.lisPos.front(), (Vec2Int{0, 0})) << key;
            // Sets ignore order, which is why the first offset is checked separately above.
            EXPECT_EQ(std::set<Vec2Int>(e.lisPos.begin(), e.lisPos.end()), fromMask) << key;
        }
    }
}

}  // namespace
