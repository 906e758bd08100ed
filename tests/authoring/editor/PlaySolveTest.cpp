// Trying a board in place: the solver's steps played in the editor's game session win the level,
// a board with no way out says why, and records the game refuses fail with a reason, not a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "authoring/editor/PlaySession.h"
#include "authoring/editor/SolveView.h"
#include "game/Shape/LevelConfigReader.h"

using authoring::PlaySession;

namespace {

std::unique_ptr<LevelConfig> Shipped(int lv) {
    std::ifstream in(std::string(TW_SOURCE_ASSETS) + "/Config/level" + std::to_string(lv) + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return ParseLevelConfig(s.str(), lv);
}

void PlayAll(PlaySession& play, const authoring::SolveView& v) {
    for (const auto& step : v.steps) {
        play.QueueScript(step.script);
        for (int f = 0; f < 60 * 30 && play.busy(); ++f) play.Frame();
        ASSERT_FALSE(play.busy()) << step.text;
    }
    for (int f = 0; f < 120 && play.state() == PlaySession::State::Playing; ++f) play.Frame();
}

TEST(PlaySolve, TheSolversStepsPlayedInTheSessionWin) {
    for (int lv : {1, 23, 120}) {
        auto cfg = Shipped(lv);
        ASSERT_TRUE(cfg);
        const authoring::SolveView v = authoring::SolveLevel(*cfg);
        ASSERT_TRUE(v.solved) << lv << ": " << v.why;
        ASSERT_FALSE(v.steps.empty());
        EXPECT_FALSE(v.steps.front().text.empty());
        PlaySession play(*cfg, 540, 960);
        ASSERT_EQ(play.state(), PlaySession::State::Playing) << play.error();
        PlayAll(play, v);
        EXPECT_EQ(play.state(), PlaySession::State::Won) << "level " << lv;
        EXPECT_EQ(play.blocksLeft(), 0);
    }
}

TEST(PlaySolve, NoWayOutAndUnreadableBoardsSayWhy) {
    auto cfg = Shipped(1);
    ASSERT_TRUE(cfg);
    // Every door gets a colour no block has: nothing can ever leave.
    LevelConfig stuck = *cfg;
    for (CWallData& w : stuck.wallDatas)
        if (w.WallType >= 9 && w.WallType <= 20) w.ColorID = 13;
    for (CTreeData& s : stuck.shapeDatas) s.ColorID = s.ColorID == 13 ? 12 : s.ColorID;
    const authoring::SolveView v = authoring::SolveLevel(stuck);
    EXPECT_FALSE(v.solved);
    EXPECT_TRUE(v.decided);
    EXPECT_FALSE(v.why.empty());

    LevelConfig broken = *cfg;
    broken.shapeDatas.front().point.x = "20";  // off the board
    EXPECT_FALSE(authoring::SolveLevel(broken).why.empty());
    PlaySession play(broken, 540, 960);
    EXPECT_EQ(play.state(), PlaySession::State::Failed);
    EXPECT_NE(play.error().find("shapeDatas[0]"), std::string::npos) << play.error();
    play.Frame();  // a failed session stays inert
}

TEST(PlaySolve, TheMouseDragsABlockInTheSession) {
    auto cfg = Shipped(1);
    ASSERT_TRUE(cfg);
    const authoring::SolveView v = authoring::SolveLevel(*cfg);
    ASSERT_TRUE(v.solved);
    PlaySession play(*cfg, 540, 960);
    // The solution's one drag, by hand: the press cell, along the path, release.
    const auto& s = v.steps.front();
    const engine::Vec2Int off = s.press - s.path.front();
    play.PointerDown(play.BoardToPixel({static_cast<float>(s.press.x), static_cast<float>(s.press.y)}));
    play.Frame();
    const engine::Vec2Int end = s.path.back() + off;
    for (int i = 1; i <= 30; ++i) {
        const float t = static_cast<float>(i) / 30.0f;
        const engine::Vec2 b{s.press.x + (end.x - s.press.x) * t, s.press.y + (end.y - s.press.y) * t};
        play.PointerMove(play.BoardToPixel(b));
        play.Frame();
    }
    play.PointerUp(play.BoardToPixel({static_cast<float>(end.x), static_cast<float>(end.y)}));
    for (int f = 0; f < 240 && play.state() == PlaySession::State::Playing; ++f) play.Frame();
    EXPECT_EQ(play.state(), PlaySession::State::Won);
}

}  // namespace
