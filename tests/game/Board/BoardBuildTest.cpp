// Building a board from a level record: camera framing, frame pieces, blocks, covers, locks,
// and pieces whose templates are missing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldText.h"
#include "game/Base/GameScene.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Entity/WallEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/Shape/LevelConfigReader.h"
#include "game/Templates/GameTemplates.h"
#include "game/Templates/ShapeTemplates.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Base/GameEnums.h"
#include "../GameTestEnv.h"

using namespace engine;
using nlohmann::json;

namespace {

json pt(double x, double y) {
    auto s = [](double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    };
    return {{"x", s(x)}, {"y", s(y)}, {"z", "0"}};
}

// One wallDatas entry. The cells fill DoorPoint and stay empty for plain walls. The board looks up
// the template by ObjName, so a test can ask for a missing template through the name alone.
json wall(const std::string& name, int type, double x, double y, int colour = 0, std::vector<std::pair<int, int>> cells = {},
          int lock = 0, int freeze = 0) {
    json doorCells = json::array();
    for (auto [cx, cy] : cells) doorCells.push_back(pt(cx, cy));
    return {{"point", pt(x, y)}, {"ColorID", colour}, {"WallType", type}, {"bOpen", 0}, {"ObjName", name},
            {"DoorPoint", doorCells}, {"bFreeze", freeze}, {"bLock", lock}};
}

// One shapeDatas entry at scale 1. CoverCount is left out; the test that needs it adds it to the
// finished record.
json block(int shape, int colour, double x, double y) {
    return {{"point", pt(x, y)}, {"ColorID", colour}, {"ShapeID", shape}, {"ShapeScale", pt(1, 1)}};
}

// Prepares what a board build relies on: the sprites, the templates, a main camera, GameConfig and
// MapMgr. Tests alter a copy of the base record and pass it to Build.
class BoardBuildTest : public GameTestEnv {
protected:
    MapMgr* map = nullptr;
    Camera* camera = nullptr;

    // The base set-up comes first because NewObject needs its scene. The camera must exist before
    // a build, since without one no pieces are placed.
    void SetUp() override {
        GameTestEnv::SetUp();
        Resources::SetRoot(TW_SOURCE_ASSETS);  // the real sprites
        Screen::SetSize(1080, 1920);
        RegisterGameTemplates();
        camera = NewObject("Main Camera")->AddComponent<Camera>();
        NewObject("GameConfig")->AddComponent<GameConfig>();
        map = NewObject("MapMgr")->AddComponent<MapMgr>();
    }

    // A 4 x 5 board: doors left (y 2), right (y 1..2, locked) and two on top, the rest walls.
    static json baseLevel() {
        // Tests address these pieces by index: the left door is 1, the right door 3, the top doors
        // 6 and 7, and the corner pieces 11 to 14, fifteen in all. A piece inserted before the end
        // shifts those indexes.
        json walls = json::array({
            wall("wall-left_2", 1, -0.82, 0.5), wall("door-left_1", 9, -0.82, 2, 1, {{0, 2}}),
            wall("wall-left_2", 1, -0.82, 3.5), wall("door-right_2", 10, 3.82, 1.5, 2, {{3, 1}, {3, 2}}, 1),
            wall("wall-right_3", 2, 3.82, 3), wall("wall-right_1", 2, 3.82, 0),
            wall("door-up_1", 11, 0, 4.82, 3, {{0, 4}}), wall("door-up_1", 19, 2, 4.82, 4, {{2, 4}}, 2),
            wall("wall-up_1", 3, 1, 4.82), wall("wall-up_1", 3, 3, 4.82), wall("wall-down_4", 4, 1.5, -0.82),
            wall("wall-leftDown", 7, 0, 0), wall("wall-leftUp", 5, 0, 4), wall("wall-RightDown", 8, 3, 0),
            wall("wall-RightUp", 6, 3, 4),
        });
        // MapData has one character per cell, 4 x 5 = 20. The second block sits on halves, so its
        // placement shows how the board rounds.
        return {{"ID", 1},          {"CreameraPoint", pt(1.5, 2.6)}, {"RunTime", 60}, {"Width", 4}, {"Height", 5},
                {"MapData", std::string(20, '1')}, {"wallDatas", walls},
                {"shapeDatas", json::array({block(1, 1, 0, 0), block(4, 2, 2.5, 3.5)})}};
    }

    // `edit` changes the record after loading, for what the loader would refuse.
    LevelsEntity* Build(const json& level, const std::function<void(LevelConfig&)>& edit = {}) {
        // The record passes through the real parser as text, so it must satisfy the loader; edit
        // then works on the parsed form. EXPECT is used because ASSERT cannot return from a
        // function that has a result. Ownership of the record moves to the map, and the result is
        // null when the map holds no board, so callers check it first.
        auto record = ParseLevelConfig(level.dump(), 1);
        EXPECT_NE(record, nullptr);
        if (record && edit) edit(*record);
        map->InitMapFromRecord(std::move(record), 1);
        return map->LevObj ? map->LevObj->GetComponent<LevelsEntity>() : nullptr;
    }
};

// The size is a base chosen by the board's dimensions times a factor for the screen's shape. 1080
// x 1920 and 540 x 960 share the factor 1.4375, so only the aspect counts, not the resolution.
// Level 10 on the same 6 x 9 board adds 2.8 after the multiplication.
TEST(CameraFraming, TheBoardSizeTable) {
    struct Case {
        int w, h, id, screenW, screenH;
        float size;
    };
    const Case cases[] = {
        {6, 9, 1, 1080, 1920, 6.8f * 1.4375f}, {6, 9, 10, 1080, 1920, 6.8f * 1.4375f + 2.8f},
        {7, 7, 1, 1080, 1920, 7.3f * 1.4375f}, {7, 8, 1, 540, 960, 7.3f * 1.4375f},
        {7, 9, 1, 1080, 1920, 7.8f * 1.4375f}, {4, 8, 1, 1080, 1920, 5.6f * 1.4375f},
        {5, 7, 1, 1080, 1920, 6.2f * 1.4375f}, {9, 12, 1, 1080, 1920, 9.3f * 1.4375f},
        {6, 9, 1, 1920, 1080, 6.8f * 0.4375f},  // landscape: r = 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LevelsEntity::CameraSize(c.w, c.h, c.id, c.screenW, c.screenH), c.size, 1e-4) << c.w << "x" << c.h;
    // 6.8 x 1.4375 written out, so that one case rests on a plain number.
    EXPECT_NEAR(LevelsEntity::CameraSize(6, 9, 1, 1080, 1920), 9.775f, 1e-4);
}

TEST_F(BoardBuildTest, FramesTheBoardAndPlacesThePieces) {
    json level = baseLevel();
    level["wallDatas"][1]["point"] = pt(-1.5, 2);  // trunc(-1.5) - 0.82
    LevelsEntity* board = Build(level);
    ASSERT_NE(board, nullptr);
    // x and y come from CreameraPoint and z is set to -30. This 4 x 5 board takes the base 5.6,
    // the same as 4 x 8 in the size table.
    EXPECT_EQ(camera->transform().position(), (Vec3{1.5f, 2.6f, -30}));
    EXPECT_NEAR(camera->orthographicSize, 5.6f * 1.4375f, 1e-4);

    Object* walls = board->Group("Wall");
    ASSERT_NE(walls, nullptr);
    // Children of the Wall group stand in wallDatas order. A side piece keeps the whole part of
    // its coordinate, cut towards zero, and moves 0.82 outwards: -0.82 cuts to 0 and gives -0.82,
    // -1.5 cuts to -1 and gives -1.82, 3.82 cuts to 3 and gives 3.82.
    auto at = [&](int i) { return walls->transform().GetChild(i).localPosition(); };
    EXPECT_NEAR(at(0).x, -0.82f, 1e-5) << "a left wall at -0.82 stays there";
    EXPECT_NEAR(at(1).x, -1.82f, 1e-5);
    EXPECT_NEAR(at(3).x, 3.82f, 1e-5);
    EXPECT_NEAR(at(6).y, 4.82f, 1e-5);
    // Corner pieces move by 0.83 on both axes: the one recorded at (3, 4) lands on (3.83, 4.83).
    const Vec3 corners[] = {{-0.83f, -0.83f, 0}, {-0.83f, 4.83f, 0}, {3.83f, -0.83f, 0}, {3.83f, 4.83f, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(at(11 + i).x, corners[i].x, 1e-5) << i;
        EXPECT_NEAR(at(11 + i).y, corners[i].y, 1e-5) << i;
    }

    // Doors by side in file order; the lock list holds only lockable doors that carry a lock.
    ASSERT_EQ(board->cDoorObject.size(), 3u);
    EXPECT_EQ(board->cDoorObject[1].size(), 2u);
    EXPECT_EQ(board->cDoorObject[1][0]->GetComponent<WallEntity>()->cWall->ColorID, 3);
    EXPECT_EQ(board->cDoorObject[1][1]->GetComponent<WallEntity>()->cWall->ColorID, 4);
    // Key 1 holds the top doors and key 2 would hold the bottom ones. The check uses count because
    // indexing with [] would itself create the entry.
    EXPECT_EQ(board->cDoorObject.count(2), 0u) << "no doors at the bottom: no entry";
    ASSERT_EQ(board->cLockObject.size(), 2u);
    // The right door carries bLock 1 and the second top door bLock 2; the value 1 sets bLockRight
    // and 2 leaves it false.
    EXPECT_TRUE(board->cLockObject[0]->GetComponent<WallEntity>()->bLockRight);
    EXPECT_FALSE(board->cLockObject[1]->GetComponent<WallEntity>()->bLockRight);

    // Blocks: rounded halves to even, in file order; the cells grid.
    ASSERT_EQ(board->cShapeObject.size(), 2u);
    // (2.5, 3.5) becomes (2, 4): each half goes to its even neighbour, where rounding up would
    // give x 3.
    EXPECT_EQ(board->cShapeObject[1]->transform().localPosition(), (Vec3{2, 4, 0}));
    // The last column and the last row of the 4 x 5 board.
    EXPECT_EQ(board->iMapArray[3][4], 0);
    EXPECT_NE(board->Group("Map")->transform().Find("3-0"), nullptr);
    EXPECT_NE(board->transform().Find("Hairdrye"), nullptr);
    EXPECT_FALSE(board->transform().Find("Hairdrye")->gameObject().activeSelf());
}

TEST_F(BoardBuildTest, CoversLinkToEveryBlockTheyOverlap) {
    json level = baseLevel();
    // Blocks 0 and 1 are neighbours at (0, 0) and (1, 0), and block 2 stands apart at (3, 3).
    // Entry 3 is a cover over both neighbours and entry 4 a cover that starts at (1, 0), so block
    // 1 lies under two covers and block 2 under none.
    level["shapeDatas"] = json::array({block(1, 1, 0, 0), block(1, 2, 1, 0), block(1, 3, 3, 3),
                                       block(27, 0, 0, 0), block(24, 0, 1, 0)});
    level["shapeDatas"][3]["CoverCount"] = 2;
    level["shapeDatas"][4]["CoverCount"] = 1;
    LevelsEntity* board = Build(level);
    ASSERT_NE(board, nullptr);
    auto shape = [&](int i) { return board->cShapeObject[static_cast<size_t>(i)]->GetComponent<ShapeEntity>(); };
    // The links run both ways: mCoverList on a cover holds the blocks beneath it, and mCoverParent
    // on a block holds the covers above it.
    EXPECT_EQ(shape(3)->mCoverList.size(), 2u) << "the 2-cell cover lies on both blocks";
    EXPECT_EQ(shape(1)->mCoverParent.size(), 2u) << "the second block lies under both covers";
    EXPECT_EQ(shape(0)->mCoverParent.size(), 1u);
    EXPECT_TRUE(shape(2)->mCoverParent.empty());
    EXPECT_FALSE(shape(1)->spriteRenderer->gameObject().activeSelf()) << "a covered block is hidden";
    EXPECT_TRUE(shape(2)->spriteRenderer->gameObject().activeSelf());
}

TEST_F(BoardBuildTest, MissingTemplatesAreLoggedAndSkipped) {
    json level = baseLevel();
    level["wallDatas"].push_back(wall("wall-odd_3", 1, -0.82, 1));
    level["shapeDatas"].push_back(block(1, 1, 1, 1));
    level["obstacles"] = json::array({{{"ObstacleID", 1}, {"Point", pt(1, 2)}}, {{"ObstacleID", 1}, {"Point", pt(2, 2)}}});
    // Numbers without a template are refused by the loader; the board still skips them.
    LevelsEntity* board = Build(level, [](LevelConfig& r) {
        // The appended block and the first of the two obstacles get numbers without a template.
        // Their neighbours must still be built, which leaves 2 of 3 blocks, 1 of 2 obstacles and
        // 15 of 16 wall pieces.
        r.shapeDatas.back().ShapeID = 99;
        r.obstacles.front().ObstacleID = 20;
    });
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(Log::Contains("load wall path wall/wall-odd_3 fail", Log::Level::Error));
    EXPECT_TRUE(Log::Contains("load wall path shapebf/Shape/99 is null", Log::Level::Error));
    EXPECT_TRUE(Log::Contains("load obs path Obstacl/Obs20 is null", Log::Level::Error));
    EXPECT_EQ(board->cShapeObject.size(), 2u);
    EXPECT_EQ(board->cObstaclesObject.size(), 1u);
    EXPECT_EQ(board->Group("Wall")->transform().childCount(), 15);
}

TEST_F(BoardBuildTest, EmptyListsAndAMissingCameraAreReported) {
    json level = baseLevel();
    level["wallDatas"] = json::array();
    level["shapeDatas"] = json::array();
    LevelsEntity* board = Build(level);
    // Empty lists are reported as errors but do not stop the build.
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(Log::Contains("wallDatas data is null,level id", Log::Level::Error));
    EXPECT_TRUE(Log::Contains("shapeDatas data is null,level id", Log::Level::Error));

    Destroy(&camera->gameObject());
    // The frame lets the destroyed camera go before the next build looks for one. Clearing the log
    // then ties the message found below to that build.
    Frames(1);
    Log::ClearRecent();
    board = Build(baseLevel());
    EXPECT_TRUE(Log::Contains("scene main camera is null !", Log::Level::Error));
    ASSERT_NE(board, nullptr);
    // The board object exists even when the build stopped early, so a board that is not null may
    // still lack its groups.
    EXPECT_EQ(board->Group("Wall"), nullptr) << "nothing is built";
}

TEST_F(BoardBuildTest, ADoorOfTheWallColourAndAFrozenDoorsCount) {
    json level = baseLevel();
    // Entry 1 is the left door, which the board files under side key 3.
    level["wallDatas"][1]["ColorID"] = 14;
    level["wallDatas"][1]["bFreeze"] = 12;
    LevelsEntity* board = Build(level);
    ASSERT_NE(board, nullptr);
    auto* door = board->cDoorObject[3][0]->GetComponent<WallEntity>();
    EXPECT_EQ(door->bFreeze, 12);
    ASSERT_TRUE(door->uishuliang);
    // The count 12 is written digit by digit, one sprite tag for the 1 and one for the 2.
    EXPECT_EQ(door->uishuliang->GetComponent<WorldText>()->text, "<sprite=1><sprite=2>");
    Frames(2);  // it draws without a colour sprite and nothing breaks
}

using BoardSceneTest = GameTestEnv;

// Starts from the plain environment, because BuildBoardScene sets up the scene itself. Comparing
// the whole list also shows that the permission is requested once and that no other is.
TEST_F(BoardSceneTest, AsksForTheVibrationPermissionOnItsFirstFrame) {
    BuildBoardScene(*scene);
    Frames(1);
    EXPECT_EQ(platform->permissionRequests, std::vector<std::string>{"android.permission.VIBRATE"});
}

}  // namespace

// Every kind of block keeps its markers on its own face, apart from one another: enough spots
// for the markers one block can carry (lock, key or scissors, bomb, star, ice count, nested child).
TEST(BadgeSpots, LieInsideTheBlockAndNeverOverlap) {
    constexpr float kHalf = 0.21f;  // half the widest marker
    // Ids without an entry or without cells are skipped, so the range may have gaps.
    for (int id = kFirstBlockShape; id <= kLastShape; ++id) {
        const BlockShapeMapQuib* entry = GameLevelConfigQuib::FindShape(id);
        if (!entry || entry->lisPos.empty()) continue;
        SCOPED_TRACE(id);
        const ShapeArt art = ShapeArtOf(*entry);
        // A cell is a unit square centred on whole coordinates, so a point is on the block when it
        // lies within 0.5 of some cell's centre on both axes. The corners of one marker may rest
        // on different cells.
        auto onBlock = [&](float x, float y) {
            for (engine::Vec2Int c : art.cells)
                if (std::fabs(x - static_cast<float>(c.x)) <= 0.5f && std::fabs(y - static_cast<float>(c.y)) <= 0.5f)
                    return true;
            return false;
        };
        EXPECT_GE(art.badges.size(), 4u);
        for (size_t i = 0; i < art.badges.size(); ++i) {
            const engine::Vec2 p = art.badges[i];
            for (float dx : {-kHalf, kHalf})
                for (float dy : {-kHalf, kHalf}) EXPECT_TRUE(onBlock(p.x + dx, p.y + dy)) << p.x << ", " << p.y;
            // Two squares of side 0.42 are clear of each other once their centres differ by 0.42
            // on either axis, so the larger difference decides: offsets of 0.5 and 0.1 pass, 0.4
            // and 0.4 fail. Starting j below i compares each pair once.
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(std::max(std::fabs(p.x - art.badges[j].x), std::fabs(p.y - art.badges[j].y)), 2 * kHalf);
        }
    }
}
