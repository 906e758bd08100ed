/*
 * Drives MapMgr through loading a level, counting down, shaking the board and tearing it down, and
 * checks its state after each stage. The fixture builds a small scene per test; StartLevel then
 * writes a level file and loads it, which has to come before StartGame starts the countdown. Time
 * moves only when a test calls Frames or Seconds, so the expected values depend on how much time
 * each test has stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "../GameTestEnv.h"

using namespace engine;

namespace {

class MapMgrTest : public GameTestEnv {
protected:
    GameConfig* cfg = nullptr;
    MapMgr* map = nullptr;
    Object* revive = nullptr;
    Object* pause = nullptr;

    // The base set-up runs first because the objects below are created in the environment it
    // prepares. The two screens are bound here so the countdown tests can open them or see them
    // opened.
    void SetUp() override {
        GameTestEnv::SetUp();
        NewObject("Main Camera");
        cfg = NewObject("GameConfig")->AddComponent<GameConfig>();
        map = NewObject("MapMgr")->AddComponent<MapMgr>();
        revive = BindScreen<GameReviveSystem, GameRevivePanel>("GameRevivePanel");
        pause = BindScreen<GamePauseSystem, GamePausePanel>("GamePausePanel");
    }

    // The stored level and the file number are separate so a test can ask for a level that has no
    // file of its own. The file must be in place before InitMap reads it.
    void StartLevel(int stored, int fileNumber) {
        CopyFixtureLevel(fileNumber, "small.json");
        cfg->GameLevelID = stored;
        map->InitMap();
    }
};

TEST_F(MapMgrTest, StoredLevelAboveTheLastPlaysAsTheLast) {
    // Only level300.json is written, so asking for 301 yields a board only if the number is
    // brought down to 300.
    StartLevel(301, 300);
    ASSERT_TRUE(map->LevObj);
    EXPECT_EQ(map->LevObj->name(), "level300");
    EXPECT_EQ(&map->LevObj->transform().parent()->gameObject(), &map->gameObject());
    auto* board = map->LevObj->GetComponent<LevelsEntity>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->levelCfg, nullptr);
    EXPECT_EQ(board->levelCfg->RunTime, 90);
    EXPECT_EQ(map->GameRunTime, 90);
    EXPECT_EQ(map->gameTime, 90);
    EXPECT_TRUE(map->bStart);
    EXPECT_FALSE(map->bPlay);
    EXPECT_FALSE(map->countdownRunning()) << "the countdown waits for the first touch";
}

TEST_F(MapMgrTest, UnreadableLevelFilesBuildNoBoard) {
    // Both "missing" and "wrong type" carry a null text; the loop tells the latter by its name,
    // since its text is built at run time from the fixture.
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, "Failed to load level 7 !"},
        {"not json", "{\"Width\": 4,", "level 7"},
        {"wrong type", nullptr, "RunTime"},
    };
    std::string fixture;
    {
        std::ifstream in(std::filesystem::path(TW_FIXTURES) / "levels" / "small.json");
        fixture.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The 13 characters replaced are exactly "RunTime": 90 with its quotes, so the number becomes
    // a string and the rest stays valid JSON. The fixture must keep that spelling, or find returns
    // npos and replace throws.
    const std::string wrongType = fixture.replace(fixture.find("\"RunTime\": 90"), 13, "\"RunTime\": \"90\"");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reuses level 7, so the file left by the previous case has to go first.
        std::filesystem::remove(assets / "Config" / "level7.json");
        if (c.text) WriteLevel(7, c.text);
        if (std::string(c.name) == "wrong type") WriteLevel(7, wrongType);
        // Without this, an error logged by an earlier case would satisfy the checks below.
        Log::ClearRecent();
        cfg->GameLevelID = 7;
        map->InitMap();
        EXPECT_FALSE(map->LevObj);
        EXPECT_FALSE(map->bStart);
        EXPECT_TRUE(Log::Contains(c.logged, Log::Level::Error));
        EXPECT_TRUE(Log::Contains("Failed to load level 7 !", Log::Level::Error));
    }
}

TEST_F(MapMgrTest, CountdownToZeroOpensTheRevivalForTime) {
    StartLevel(1, 1);
    map->GameRunTime = 3;
    map->StartGame();
    map->StartGame();  // a second start while counting does nothing
    Frames(1);
    EXPECT_TRUE(map->bStart);
    Seconds(3);
    EXPECT_EQ(map->GameRunTime, 0);
    EXPECT_FALSE(GameReviveSystem::Instance().IsOpen()) << "0.1 s passes before time is up";
    Frames(7);
    EXPECT_TRUE(GameReviveSystem::Instance().IsOpen());
    EXPECT_EQ(GameReviveSystem::Instance().showType, 1);
    EXPECT_FALSE(map->bStart);
    EXPECT_FALSE(map->countdownRunning());
}

TEST_F(MapMgrTest, AWinEndsTheCountdownWithoutTheRevival) {
    StartLevel(1, 1);
    map->GameRunTime = 2;
    map->StartGame();
    // One second has been counted and the next is half over, so the win lands in the middle of a
    // step: 2, 1, then 0.
    Seconds(1.5);
    map->bStart = false;  // what the board's win check does
    map->gameRunState = GameRunState::Win;
    Seconds(2);
    EXPECT_FALSE(GameReviveSystem::Instance().IsOpen());
    EXPECT_FALSE(map->countdownRunning());
    EXPECT_EQ(map->GameRunTime, 0) << "the second already under way still counts";
}

TEST_F(MapMgrTest, ListedScreensHoldTheCountdownBySampling) {
    StartLevel(1, 1);
    map->GameRunTime = 10;
    map->StartGame();
    Frames(1);
    GamePauseSystem::Instance().ShowView();
    Seconds(3);
    EXPECT_EQ(map->GameRunTime, 10);
    GamePauseSystem::Instance().CloseView();
    // Half a second closed plus 0.6 open passes the one-second mark with the screen open, so that
    // second is not counted and 10 stays.
    Seconds(0.5);
    GamePauseSystem::Instance().ShowView();  // open when the second ends: skipped
    Seconds(0.6);
    EXPECT_EQ(map->GameRunTime, 10);
    GamePauseSystem::Instance().CloseView();
    Seconds(1);
    EXPECT_EQ(map->GameRunTime, 9);
}

TEST_F(MapMgrTest, RevivalRestartReplacesTheCountdown) {
    StartLevel(1, 1);
    map->GameRunTime = 1;
    map->StartGame();
    Seconds(1.2);
    ASSERT_TRUE(GameReviveSystem::Instance().IsOpen());
    GameReviveSystem::Instance().CloseView();  // what the revival does
    // The count stood at 0, so it restarts from 20 and two seconds leave 18; an old countdown
    // still running would take off more.
    map->GameRunTime += 20;
    map->bPlay = false;
    map->StartGame();
    Frames(1);
    EXPECT_TRUE(map->bStart);
    Seconds(2);
    EXPECT_EQ(map->GameRunTime, 18);
}

TEST_F(MapMgrTest, ShakeRunsThirtySixStepsAndComesHome) {
    StartLevel(1, 1);
    map->transform().setLocalPosition({0, 0, 0});
    map->ShakePane();
    int moved = 0;
    // The limit of 60 frames makes an endless shake fail the check below instead of hanging the
    // test.
    for (int i = 0; i < 60 && map->shaking(); ++i) {
        Frames(1);
        if (map->transform().localPosition() != Vec3{0, 0, 0}) ++moved;
    }
    EXPECT_FALSE(map->shaking());
    EXPECT_EQ(moved, 36) << "one displaced frame per step";
    EXPECT_EQ(map->transform().localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(MapMgrTest, StoppingAShakeMidwayPutsTheBoardBack) {
    StartLevel(1, 1);
    map->ShakePane();
    Frames(5);
    // Starting again while the board is displaced must not make the displaced position its new
    // home.
    map->ShakePane();  // a second bomb during the shake
    Frames(5);
    map->DestroyMap();
    EXPECT_EQ(map->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(map->shaking());
}

TEST_F(MapMgrTest, DestroyAndClearAreSafeWithoutABoardAndEndTheLevel) {
    map->DestroyMap();
    map->ClearMap();
    StartLevel(1, 1);
    Ref<Object> board = map->LevObj;
    map->StartGame();
    map->gameRunState = GameRunState::Lose;
    map->ClearMap();
    EXPECT_FALSE(map->bStart);
    EXPECT_FALSE(map->countdownRunning());
    EXPECT_EQ(map->gameRunState, GameRunState::Lose) << "ClearMap leaves the outcome";
    // The held reference is checked a frame later, once the destroyed board is gone.
    Frames(1);
    EXPECT_FALSE(board);
    StartLevel(1, 1);
    // Unlike ClearMap above, DestroyMap also resets the outcome, here from Win to None.
    map->gameRunState = GameRunState::Win;
    map->DestroyMap();
    EXPECT_EQ(map->gameRunState, GameRunState::None);
}

}  // namespace
