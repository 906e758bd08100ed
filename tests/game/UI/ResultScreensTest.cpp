// The result, revival and life-cost screens over real boards in the start-up scene: what a win and
// a loss change and when, the two revivals and their prices, the advert's failure, the replay's
// life; and their screenshots (<build>/screens/; with TW_SCREENS_OUT set, also there:
//   TW_SCREENS_OUT=$PWD/docs/screens ./build/test_game_UI --gtest_filter='ResultScreens.*Screenshots').
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Base/GameScene.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/Style/UIStyle.h"
#include "tests/game/UI/ScreenTestEnv.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Plays real boards to a win, a loss, a revival or a replay and checks what each step changes in
// the stored config, the map and the set of open screens. Start brings up the scene and fetches
// the three panels, Play builds a board and makes the first move, and Win, TimeOut or a bomb
// counter set to 1 then brings on the ending as simulated time passes. The tests press keys by
// name and read the results from cfg and map, which the helpers share. Start has to run first
// because the panel pointers are null until then, and Win, TimeOut and bomb need a board already
// built by Play.
class ResultScreens : public ScreenTestEnv {
protected:
    // Borrowed from the screen systems and null until Start has run. The tests read the panels'
    // parts and press their keys through these pointers, but never delete them.
    GameOverPanel* over = nullptr;
    GameRevivePanel* revive = nullptr;
    GameCosePanel* cost = nullptr;

    // The ASSERT macros need a function that returns void, so the panels are handed over through
    // the fields. A fatal failure here ends this helper, not the test that called it.
    void Start() {
        ASSERT_TRUE(StartGame());
        over = GameOverSystem::Instance().panel<GameOverPanel>();
        revive = GameReviveSystem::Instance().panel<GameRevivePanel>();
        cost = GameCostSystem::Instance().panel<GameCosePanel>();
        ASSERT_TRUE(over && revive && cost);
        // Levels are opened straight through the level screen here. With the home page closed
        // first, a later check that it is open proves that a key led back to it.
        GameInitSystem::Instance().CloseView();
    }
    // Level `lv` from shipped level `from`'s file, opened through the level screen, first move made.
    void Play(int lv, int from) {
        // The file and the level number both have to be in place before ShowView, which builds the
        // board from them. Number and layout are independent: Play(300, 2) shows level 300 with
        // the blocks of level 2.
        CopyLevel(lv, from);
        cfg->GameLevelID = lv;
        GameLevelSystem::Instance().ShowView();
        Frames(1);
        ASSERT_TRUE(map->LevObj) << lv;
        map->StartGame();
        // Started by hand next to StartGame; the bomb tests rely on the counters running from here
        // on.
        board()->StartBoomTime();
        Frames(2);
    }
    // Null while no board is built. Win and bomb use the result unchecked, so they may be called
    // only after Play has succeeded.
    LevelsEntity* board() const { return map->LevObj ? map->LevObj->GetComponent<LevelsEntity>() : nullptr; }
    // Every block leaves: the last removal wins, the result screen follows 0.9 s later.
    void Win() {
        // A copy of the list, so that the loop does not depend on what DestroyShape does to the
        // board's own list while blocks are being removed.
        auto blocks = board()->cShapeObject;
        for (auto& b : blocks) {
            Destroy(b.get());
            board()->DestroyShape(b.get());
        }
        // One second covers the 0.9 s delay with a little to spare, so the result screen has been
        // open for only about 0.1 s when this returns. Tests that need the collect key wait
        // longer.
        Seconds(1);
    }
    // The level clock runs out: the revival screen opens for the time.
    void TimeOut() {
        // Cuts the wait to a single tick whatever time the level allows: the clock goes from 1 to
        // 0 within the 1.2 s that follow, and the remaining 0.2 s lets the screen open.
        map->GameRunTime = 1;
        Seconds(1.2);
    }
    // Finds the first block whose counter is still above 0. A bomb that has gone off stands at 0
    // and is no longer found, so tests take the pointer before they let the counter run out.
    ShapeEntity* bomb() const {
        for (auto& o : board()->cShapeObject)
            if (auto* s = o->GetComponent<ShapeEntity>(); s && s->bBoom > 0) return s;
        return nullptr;
    }

    // Looks a key up by object name under one panel and takes the first match, so equal names on
    // different panels do not clash. It returns a value, which rules out ASSERT; a missing key is
    // recorded as a failure and gives null.
    Button* key(UIBase* panel, const char* name) const {
        for (Button* b : panel->gameObject().GetComponentsInChildren<Button>(true))
            if (b->gameObject().name() == name) return b;
        ADD_FAILURE() << "no key " << name;
        return nullptr;
    }
    // Shown means active along with all its parents. An empty reference counts as not shown.
    static bool on(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    // A real tap on a key, through the pointer and the canvas's hit test.
    void tap(Button* b) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        Vec2 c[4];
        b->GetComponent<RectTransform>()->GetScreenCorners(c);
        const Vec2 at = (c[0] + c[2]) * 0.5f;
        Input::PointerDown(at);
        // Press and release fall in separate frames, so the input is seen going down before it
        // comes up; the effect of the tap can be checked once the second frame has run.
        Frames(1);
        Input::PointerUp(at);
        Frames(1);
    }
    // Reached through the result panel. A win switches this canvas to the camera mode and
    // collecting switches it back, which is why several tests check its mode.
    Canvas* canvas() const { return over->uCanvas->GetComponent<Canvas>(); }
};

// Each pass starts with 100 gold and a failure count of 2, so the win has something visible to
// change: 140 gold and both failure values at 0, all before the collect key is touched.
TEST_F(ResultScreens, WinAdvancesAndPaysAtOnceAndCollectingOnlyShowsIt) {
    Start();
    // The last level stays the last: collecting plays it again.
    const struct {
        int level, next;
    } cases[] = {{1, 2}, {300, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        cfg->GamelevelGold = 100;
        cfg->Gamefaillevel = c.level;
        cfg->GamefaillevelCount = 2;
        // Collecting opens the next level at once, so its file must exist before the win. For
        // level 300 this is the same file that Play copies again.
        CopyLevel(c.next, 2);
        Play(c.level, 2);
        Win();
        ASSERT_TRUE(GameOverSystem::Instance().IsOpen());
        EXPECT_EQ(cfg->GameLevelID, c.next) << "advanced as the screen opens";
        EXPECT_EQ(cfg->GamelevelGold, 140) << "the reward is stored with the win";
        EXPECT_EQ(cfg->Gamefaillevel, 0);
        EXPECT_EQ(cfg->GamefaillevelCount, 0);
        EXPECT_FALSE(map->bPlay);
        EXPECT_TRUE(on(over->uWin) && on(over->uEffect));
        EXPECT_FALSE(on(over->uLost));
        EXPECT_EQ(over->uiTxt->text, "40");
        EXPECT_EQ(over->uWinLevel->text, "关卡 " + std::to_string(c.level));
        EXPECT_TRUE(on(over->uScaleImgzw));
        EXPECT_FALSE(on(over->uScaleImg));
        EXPECT_EQ(canvas()->renderMode, RenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas()->planeDistance, 1);
        EXPECT_FALSE(on(over->uiWinBtn)) << "the collect key waits for the title";
        // Together with the tenth of a second left over from Win, this puts the check about 1.15 s
        // after the screen opened, by which time the key must be showing.
        Seconds(1.05);
        ASSERT_TRUE(on(over->uiWinBtn));

        tap(key(over, "OnBtnComplete"));  // the pointer still reaches the canvas in the camera pass
        EXPECT_EQ(cfg->GamelevelGold, 140) << "collecting pays nothing more";
        EXPECT_FALSE(GameOverSystem::Instance().IsOpen());
        EXPECT_EQ(canvas()->renderMode, RenderMode::ScreenSpaceOverlay);
        EXPECT_FALSE(on(over->uEffect));
        ASSERT_TRUE(map->LevObj);
        EXPECT_EQ(map->LevObj->name(), "level" + std::to_string(c.next));
        EXPECT_TRUE(map->bStart);
        // Closed so that Play opens the level screen anew for the next case.
        GameLevelSystem::Instance().CloseView();
    }
}

TEST_F(ResultScreens, CollectingBeforeABetweenLevelTutorialPaysNothingMore) {
    Start();
    auto& guide = GameGuideSystem::Instance();
    // Level 25's tutorial opens on the way out of level 24, once.
    for (int seen : {5, 6}) {
        SCOPED_TRACE(seen);
        cfg->GameGuideID = seen;
        cfg->GamelevelGold = 0;
        CopyLevel(25, 3);
        Play(24, 3);
        Win();
        Seconds(1.05);
        key(over, "OnBtnComplete")->Click();
        Frames(1);
        if (seen == 6) {
            EXPECT_FALSE(guide.IsOpen());
            EXPECT_EQ(cfg->GamelevelGold, 40);
            EXPECT_EQ(map->LevObj->name(), "level25");
            // This is the last pass, so nothing has to be closed for another one.
            continue;
        }
        ASSERT_TRUE(guide.IsOpen());
        EXPECT_EQ(guide.guideType, GuideType::TwentyFiveGuide);
        EXPECT_FALSE(over->gameObject().activeSelf()) << "out of sight under the tutorial";
        EXPECT_EQ(cfg->GamelevelGold, 40);
        EXPECT_EQ(map->LevObj->name(), "level24") << "the won board stays until the tutorial closes";
        // Closing the tutorial finishes what the collect key began: level 25 replaces the won
        // board and the canvas returns to its overlay mode, with no second payment.
        guide.CloseView();
        Frames(1);
        EXPECT_EQ(cfg->GamelevelGold, 40);
        EXPECT_EQ(map->LevObj->name(), "level25");
        EXPECT_EQ(canvas()->renderMode, RenderMode::ScreenSpaceOverlay);
        GameLevelSystem::Instance().CloseView();
    }
}

// Follows the lives through two losses, 5 to 4 to 3. The life goes when the offer is turned down,
// not when the clock reaches 0, and neither retry nor home takes another.
TEST_F(ResultScreens, TimeOutGivenUpLosesExactlyOneLife) {
    Start();
    cfg->GamelevelHP = 5;
    Play(3, 3);
    TimeOut();
    auto& rs = GameReviveSystem::Instance();
    ASSERT_TRUE(rs.IsOpen());
    // The type is 1 when the clock ran out and 2 when a bomb did; giving up sets it back to 0.
    EXPECT_EQ(rs.showType, 1);
    EXPECT_TRUE(on(revive->uTime));
    EXPECT_FALSE(on(revive->uBoom));
    EXPECT_EQ(revive->uTimeLevel->text, "关卡 3");
    EXPECT_EQ(cfg->GamelevelHP, 5) << "the revival offer costs nothing";

    key(revive, "OnBtnClose")->Click();
    Frames(1);
    EXPECT_FALSE(rs.IsOpen());
    ASSERT_TRUE(GameOverSystem::Instance().IsOpen());
    EXPECT_EQ(map->gameRunState, GameRunState::Lose);
    EXPECT_FALSE(map->bStart);
    EXPECT_EQ(rs.showType, 0);
    EXPECT_TRUE(on(over->uLost));
    EXPECT_FALSE(on(over->uWin) || on(over->uEffect));
    EXPECT_EQ(over->uLevel->text, "关卡 3");
    EXPECT_EQ(cfg->GamelevelHP, 4);
    EXPECT_TRUE(cfg->HuiFuRunning()) << "the first lost life starts its recovery";
    EXPECT_EQ(cfg->Gamefaillevel, 3);
    EXPECT_EQ(canvas()->renderMode, RenderMode::ScreenSpaceOverlay) << "a loss leaves the canvas alone";
    for (auto& b : board()->cShapeObject) EXPECT_FALSE(b) << "the blocks are gone";

    // Retry builds the same level again for free; home leaves for free.
    key(over, "OnBtnRestart")->Click();
    Frames(1);
    EXPECT_FALSE(GameOverSystem::Instance().IsOpen());
    ASSERT_TRUE(map->LevObj);
    EXPECT_EQ(map->LevObj->name(), "level3");
    EXPECT_EQ(cfg->GamelevelHP, 4);
    EXPECT_EQ(cfg->GameLevelID, 3);

    // The retry key has already built the board, so Play is not used again; only the first move is
    // made before the clock is run out a second time.
    map->StartGame();
    Frames(2);
    TimeOut();
    revive->OnBtnClose();
    Frames(1);
    EXPECT_EQ(cfg->GamelevelHP, 3);
    key(over, "OnBtnBackMain")->Click();
    Frames(1);
    EXPECT_EQ(cfg->GamelevelHP, 3);
    EXPECT_FALSE(map->LevObj);
    EXPECT_FALSE(GameOverSystem::Instance().IsOpen() || GameLevelSystem::Instance().IsOpen());
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
}

// Starting with one life, the loss leaves 0, and the retry key then opens the store instead of the
// level. No sale is made: the test sets the lives itself and runs the stored callback in the
// store's place.
TEST_F(ResultScreens, RetryWithoutLivesGoesThroughTheLifeStore) {
    Start();
    auto& buy = GameBuySystem::Instance();
    // The store's callback after a sale: with a life the level opens again, without one the way home.
    for (int livesAfterStore : {1, 0}) {
        SCOPED_TRACE(livesAfterStore);
        cfg->GamelevelHP = 1;
        Play(2, 2);
        TimeOut();
        revive->OnBtnClose();
        Frames(1);
        ASSERT_EQ(cfg->GamelevelHP, 0);
        key(over, "OnBtnRestart")->Click();
        ASSERT_TRUE(buy.IsOpen());
        EXPECT_EQ(buy.mBuyType, BuyType::HP);
        EXPECT_TRUE(GameOverSystem::Instance().IsOpen()) << "under the store";
        ASSERT_TRUE(buy.mCallBack);
        // Set before the callback runs, because the callback chooses by the lives held at that
        // moment: 1 builds the level again, 0 leads to the home page.
        cfg->GamelevelHP = livesAfterStore;
        buy.mCallBack();
        buy.CloseView();
        Frames(1);
        EXPECT_FALSE(GameOverSystem::Instance().IsOpen());
        EXPECT_EQ(GameLevelSystem::Instance().IsOpen(), livesAfterStore == 1);
        EXPECT_EQ(GameInitSystem::Instance().IsOpen(), livesAfterStore == 0);
        EXPECT_EQ(static_cast<bool>(map->LevObj), livesAfterStore == 1);
        GameInitSystem::Instance().CloseView();
    }
}

// Checks both sides of the price. With 899 gold the key opens the gold screen and leaves gold,
// clock and offer as they were; with 900 it takes everything and play resumes with 20 seconds.
TEST_F(ResultScreens, GoldRevivalNeedsNineHundredAndResumesWithTwentySeconds) {
    Start();
    cfg->GamelevelGold = 899;
    Play(3, 3);
    TimeOut();
    auto& rs = GameReviveSystem::Instance();
    ASSERT_TRUE(rs.IsOpen());
    key(revive, "OnBtnGoldRevive")->Click();
    EXPECT_TRUE(GamePaySystem::Instance().IsOpen()) << "the gold screen over it";
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_EQ(cfg->GamelevelGold, 899);
    EXPECT_EQ(map->GameRunTime, 0);
    GamePaySystem::Instance().CloseView();

    cfg->GamelevelGold = 900;
    key(revive, "OnBtnGoldRevive")->Click();
    EXPECT_EQ(cfg->GamelevelGold, 0);
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(map->GameRunTime, 20);
    EXPECT_TRUE(map->bStart && map->bPlay);
    EXPECT_EQ(map->gameRunState, GameRunState::None);
    // Just over one second lets a single tick through, from 20 to 19, which shows that the clock
    // is running and not merely set.
    Seconds(1.05);
    EXPECT_EQ(map->GameRunTime, 19) << "the clock counts again";
    auto* level = GameLevelSystem::Instance().panel<GameLevelPanel>();
    EXPECT_TRUE(level->clockShowing());
    EXPECT_EQ(level->uiTime->text, "00:19");
    EXPECT_EQ(cfg->GamelevelHP, 5) << "a revival is no loss";
}

// Both ways of paying must give the same bomb: back to 21 and visible. Only the gold differs, 1000
// less 900 leaving 100, while the advert leaves all 1000.
TEST_F(ResultScreens, BombRevivalGivesTheBombTwentyOneSeconds) {
    Start();
    auto& rs = GameReviveSystem::Instance();
    // Gold pays for the bomb that went off; an advert refills every bomb, a spent one to 21 too.
    for (bool advert : {false, true}) {
        SCOPED_TRACE(advert);
        cfg->GamelevelGold = 1000;
        Play(6, 6);
        ShapeEntity* b = bomb();
        ASSERT_NE(b, nullptr);
        // One tick from going off, so the 1.1 s below bring the counter to 0 and open the offer
        // without waiting out the level's own value.
        b->bBoom = 1;
        Seconds(1.1);
        ASSERT_TRUE(rs.IsOpen());
        // Neither Frames nor Seconds is called between this reading and the comparison below, so
        // equal values mean that the revival itself added nothing to the level clock.
        const int clock = map->GameRunTime;
        EXPECT_EQ(rs.showType, 2);
        EXPECT_EQ(rs.shapeEntity.get(), b);
        EXPECT_TRUE(on(revive->uBoom));
        EXPECT_FALSE(on(revive->uTime));
        EXPECT_EQ(b->bBoom, 0);
        if (advert) {
            key(revive, "OnBtnAdsRevive")->Click();
            EXPECT_TRUE(rs.IsOpen()) << "until the advert reports";
            ASSERT_TRUE(platform->Deliver("Ads", "RewardCallBack", "Success"));
        } else {
            key(revive, "OnBtnGoldRevive")->Click();
        }
        EXPECT_FALSE(rs.IsOpen());
        EXPECT_FALSE(rs.shapeEntity);
        EXPECT_EQ(cfg->GamelevelGold, advert ? 1000 : 100);
        EXPECT_EQ(b->bBoom, 21);
        EXPECT_TRUE(b->uBoom->activeSelf());
        EXPECT_EQ(map->GameRunTime, clock) << "the level clock is not the bomb's";
        Seconds(1.05);
        EXPECT_EQ(b->bBoom, 20) << "counting again";
        GameLevelSystem::Instance().CloseView();
        // The next pass needs a fresh board, and the bomb pointer ends with this one; that is why
        // it is looked up again inside the loop.
        map->DestroyMap();
    }
}

// Unlike a clock that runs out, a bomb loses in two steps: the state becomes Lose with the key
// press, while the result screen and the lost life come only after the wait.
TEST_F(ResultScreens, BombGivenUpExplodesAndThenLoses) {
    Start();
    Play(6, 6);
    ShapeEntity* b = bomb();
    ASSERT_NE(b, nullptr);
    b->bBoom = 1;
    Seconds(1.1);
    ASSERT_TRUE(GameReviveSystem::Instance().IsOpen());
    key(revive, "OnBtnClose")->Click();
    EXPECT_FALSE(GameReviveSystem::Instance().IsOpen());
    EXPECT_EQ(map->gameRunState, GameRunState::Lose);
    EXPECT_FALSE(GameOverSystem::Instance().IsOpen()) << "not before the explosion has played";
    EXPECT_EQ(cfg->GamelevelHP, 5);
    Seconds(1.3);
    ASSERT_TRUE(GameOverSystem::Instance().IsOpen());
    EXPECT_TRUE(on(over->uLost));
    EXPECT_EQ(cfg->GamelevelHP, 4);
}

// Sends three advert reports to one level: a failure, a success, and a success that comes too
// late. Only the second may start the clock again.
TEST_F(ResultScreens, FailedAdvertGrantsNothingAndSaysSo) {
    Start();
    cfg->GamelevelGold = 50;
    Play(3, 3);
    TimeOut();
    auto& rs = GameReviveSystem::Instance();
    key(revive, "OnBtnAdsRevive")->Click();
    ASSERT_TRUE(platform->Deliver("Ads", "RewardCallBack", "Failed"));
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_EQ(map->GameRunTime, 0);
    EXPECT_FALSE(map->bStart);
    auto* mgr = GameMgr::Instance();
    EXPECT_TRUE(mgr->uErrorlog->activeSelf());
    EXPECT_EQ(mgr->txtErrorlog->text, "广告加载中...");

    // The next advert that plays revives without taking gold.
    key(revive, "OnBtnAdsRevive")->Click();
    ASSERT_TRUE(platform->Deliver("Ads", "RewardCallBack", "Success"));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(map->GameRunTime, 20);
    EXPECT_TRUE(map->bStart);
    EXPECT_EQ(cfg->GamelevelGold, 50);

    // An advert that reports after the player gave up revives nothing.
    TimeOut();
    key(revive, "OnBtnAdsRevive")->Click();
    revive->OnBtnClose();
    platform->Deliver("Ads", "RewardCallBack", "Success");
    // A revival would have left the clock at 20 and bStart true, so these three values together
    // show that the late report was ignored.
    EXPECT_EQ(map->gameRunState, GameRunState::Lose);
    EXPECT_FALSE(map->bStart);
    EXPECT_EQ(map->GameRunTime, 0);
}

// Takes the lives from 2 to 1 to 0. Confirming with a life to spare rebuilds the board; confirming
// with the last one removes the board and opens the store, leaving the confirmation open beneath
// it.
TEST_F(ResultScreens, ReplayCostsALifeAndWithTheLastOneOpensTheLifeStore) {
    Start();
    cfg->GamelevelHP = 2;
    Play(2, 2);
    auto& cs = GameCostSystem::Instance();
    auto& buy = GameBuySystem::Instance();
    auto* level = GameLevelSystem::Instance().panel<GameLevelPanel>();

    // Cancel: nothing changes, the level goes on.
    level->OnBtnReplayGame();
    ASSERT_TRUE(cs.IsOpen());
    EXPECT_EQ(cost->uLv->text, "关卡 2");
    // Kept only to tell by its address whether the board is still the same one; it is never
    // dereferenced, as the replay below destroys that board.
    const Object* before = map->LevObj.get();
    key(cost, "OnBtnClose")->Click();
    EXPECT_FALSE(cs.IsOpen());
    EXPECT_EQ(map->LevObj.get(), before);
    EXPECT_EQ(cfg->GamelevelHP, 2);

    level->OnBtnReplayGame();
    key(cost, "OnBtnReplay")->Click();
    Frames(1);
    EXPECT_EQ(cfg->GamelevelHP, 1);
    EXPECT_FALSE(cs.IsOpen());
    ASSERT_TRUE(map->LevObj);
    EXPECT_NE(map->LevObj.get(), before) << "built again";
    EXPECT_FALSE(buy.IsOpen());

    // The last life: the board goes, the store opens over the confirmation.
    map->StartGame();
    Frames(2);
    level->OnBtnReplayGame();
    key(cost, "OnBtnReplay")->Click();
    Frames(1);
    EXPECT_EQ(cfg->GamelevelHP, 0);
    EXPECT_FALSE(map->LevObj);
    EXPECT_TRUE(cs.IsOpen());
    ASSERT_TRUE(buy.IsOpen());
    EXPECT_EQ(buy.mBuyType, BuyType::HP);
    ASSERT_TRUE(buy.mCallBack);
    // The test plays the sale itself. The callback must close the confirmation and rebuild the
    // level without charging for it, so the life granted here is still there at the end.
    cfg->GamelevelHP = 1;
    buy.mCallBack();
    Frames(1);
    EXPECT_FALSE(cs.IsOpen());
    EXPECT_TRUE(map->LevObj) << "the same level once more";
    EXPECT_EQ(cfg->GamelevelHP, 1);
}

// ---- screenshots ----

TEST_F(ResultScreens, ResultAndReviveScreenshots) {
    const std::vector<fs::path> outs = ScreenDirs();
    Start();
    cfg->GamelevelGold = 2400;
    enum class Kind { Win, Loss, ReviveTime, ReviveBomb, Cost };
    // Five screens in two languages make ten pictures, named like result-win-zh. The level is the
    // number shown and from is the layout used; the bomb picture takes layout 6, as the bomb tests
    // do, because bomb() must find a bomb on the board.
    const struct {
        const char* name;
        Kind kind;
        int level, from;
    } shots[] = {{"result-win", Kind::Win, 12, 5},        {"result-loss", Kind::Loss, 13, 4},
                 {"revive-time", Kind::ReviveTime, 14, 7}, {"revive-bomb", Kind::ReviveBomb, 15, 6},
                 {"lifecost", Kind::Cost, 17, 9}};
    for (const auto& shot : shots) {
        for (LanguageEnum lang : {LanguageEnum::Zw, LanguageEnum::En}) {
            SCOPED_TRACE(std::string(shot.name) + (lang == LanguageEnum::Zw ? " zh" : " en"));
            // Chosen before the level and the pictured screen open, so both are drawn in this
            // language from the start.
            GameMgr::Instance()->SetLanguage(lang);
            Screen::SetSize(1080, 1920);
            // Refilled on each pass, since the loss pictures take a life every time.
            cfg->GamelevelHP = 5;
            cfg->GameGuideID = 20;  // no tutorial in the way
            Play(shot.level, shot.from);
            UIBase* shown = nullptr;
            switch (shot.kind) {
                case Kind::Win:
                    Win();
                    // Added to the second inside Win, this puts the picture about 1.2 s after the
                    // result screen opened, so the collect key is already in it.
                    Seconds(1.1);
                    shown = over;
                    break;
                case Kind::Loss:
                    TimeOut();
                    revive->OnBtnClose();
                    Seconds(0.5);
                    shown = over;
                    break;
                case Kind::ReviveTime:
                    TimeOut();
                    Seconds(0.5);
                    shown = revive;
                    break;
                case Kind::ReviveBomb:
                    bomb()->bBoom = 1;
                    // The bomb goes off after about one second; the rest gives the offer roughly
                    // the same half second to settle as the other screens get.
                    Seconds(1.6);
                    shown = revive;
                    break;
                case Kind::Cost:
                    Seconds(3);
                    GameLevelSystem::Instance().panel<GameLevelPanel>()->OnBtnReplayGame();
                    Seconds(0.5);
                    shown = cost;
                    break;
            }
            ASSERT_TRUE(shown->gameObject().activeSelf());
            // Every one-line label that shows fits its box (at the reference size a unit is a pixel).
            for (Text* t : shown->gameObject().GetComponentsInChildren<Text>()) {
                // An empty label has nothing to measure, and a wrapping one may be wider than its
                // box when laid out as a single line.
                if (t->text.empty() || t->wrap) continue;
                Vec2 c[4];
                t->rectTransform()->GetScreenCorners(c);
                // Corners 2 and 0 give the width of the box, and one unit is allowed for rounding:
                // a box from x = 100 to 300 accepts text up to 201 wide.
                EXPECT_LE(UIStyle::TextWidth(t->text, t->fontSize, t->bold), c[2].x - c[0].x + 1)
                    << t->gameObject().name() << ": " << t->text;
            }
            const std::string suffix = lang == LanguageEnum::Zw ? "-zh" : "-en";
            SaveScreens(outs, std::string(shot.name) + suffix);
            // Back to a running level screen for the next picture.
            GameOverSystem::Instance().CloseView();
            // Each kind of picture leaves different screens open, so all of them are closed here
            // whichever one was taken, and the board is removed before Play builds the next.
            GameReviveSystem::Instance().CloseView();
            GameCostSystem::Instance().CloseView();
            GameBuySystem::Instance().CloseView();
            GameLevelSystem::Instance().CloseView();
            map->DestroyMap();
            Frames(1);
        }
    }
}

}  // namespace
