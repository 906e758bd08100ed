// The shell's ways between screens and its races with the board: the back key on pages without a
// close key, a purchase that must reach the screen that asked for it, boosters that win a level
// at its time-out or under a pause, and the counters every purchase redraws.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/UI/Style/UIStyle.h"
#include "tests/game/UI/ScreenTestEnv.h"

using namespace engine;

namespace {

// Drives the shell's pages mostly by calling their handlers, then checks which views are open,
// what the counters show and what the profile holds. Start comes first, since it builds the scene
// and fills the panel pointers; Play then swaps the home page for a level with a running clock,
// and the block and booster helpers need the board it makes. Much of what a handler sets off shows
// only after frames have run, so immediate checks and timed waits are mixed on purpose. The
// config, map and view systems are shared by all rounds of a looping test, which therefore resets
// counts and closes views between rounds.
class Shell : public ScreenTestEnv {
protected:
    // Borrowed pointers to the scene's panels, null until Start has run.
    GameInitPanel* home = nullptr;
    GameRankQuibPanel* rank = nullptr;
    GamePayPanel* pay = nullptr;
    GameBuyPanel* store = nullptr;
    GameLevelPanel* level = nullptr;

    // Returns void because gtest's fatal assertions may only be used in functions without a
    // result.
    void Start() {
        ASSERT_TRUE(StartGame());
        home = GameInitSystem::Instance().panel<GameInitPanel>();
        rank = GameRankQuibSystem::Instance().panel<GameRankQuibPanel>();
        pay = GamePaySystem::Instance().panel<GamePayPanel>();
        store = GameBuySystem::Instance().panel<GameBuyPanel>();
        level = GameLevelSystem::Instance().panel<GameLevelPanel>();
        ASSERT_TRUE(home && rank && pay && store && level);
    }
    // The frame gives the scene its turn to act on the key before a test looks at the views.
    void Back() {
        Input::KeyPress(Key::Back);
        Frames(1);
    }
    // Hand-made level `from` as level `lv`, opened from the home page, first move made.
    void Play(int lv, int from = 1) {
        // The file and the level number must be in place before the level view opens and loads its
        // board. Play(5) copies handmade level1.json over Config/level5.json, so a loop may call
        // it again.
        CopyLevel(lv, from);
        cfg->GameLevelID = lv;
        GameInitSystem::Instance().CloseView();
        GameLevelSystem::Instance().ShowView();
        Frames(1);
        ASSERT_TRUE(map->LevObj);
        map->StartGame();
        Frames(2);
    }
    // Null while there is no board, so LeaveOneBlock and UseOn need a successful Play before them.
    LevelsEntity* board() const { return map->LevObj ? map->LevObj->GetComponent<LevelsEntity>() : nullptr; }
    // Every block but the last one leaves; that one is returned.
    ShapeEntity* LeaveOneBlock() {
        // A copy of the list, so the indices below hold whatever DestroyShape does to the board's
        // own one.
        auto blocks = board()->cShapeObject;
        // Block 0 is the one spared: with three blocks, 1 and 2 leave and the board is not yet
        // cleared.
        for (size_t i = 1; i < blocks.size(); ++i) {
            // Two steps: Destroy removes the object from the scene, DestroyShape tells the board
            // that it has left. Tests that clear a board by hand need both.
            Destroy(blocks[i].get());
            board()->DestroyShape(blocks[i].get());
        }
        Frames(1);
        return blocks[0]->GetComponent<ShapeEntity>();
    }
    // The booster picked on the level screen, then pressed on `block`.
    void UseOn(UseItemType item, ShapeEntity* block) {
        // UseItem takes no arguments, so the chosen item and the pressed block have to be set
        // before it runs.
        GameLevelSystem::Instance().useItem = item;
        board()->uiTouchShape = block;
        board()->UseItem();
    }
    static std::string text(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    // Answers an advert request as the platform would, by object and method name.
    void reward() { platform->Deliver("Ads", "RewardCallBack", "Success"); }
};

// Two pages lead to the gold page, each by two keys. Back must return to the page that opened it,
// so exactly one of home and rank is expected afterwards.
TEST_F(Shell, BackOnTheGoldPageLandsOnThePageItCameFrom) {
    Start();
    const struct {
        const char* via;
        void (*open)(GameInitPanel&, GameRankQuibPanel&);
        bool toRank;
    } cases[] = {
        {"home's gold tab", [](GameInitPanel& h, GameRankQuibPanel&) { h.OnBtnShop(); }, false},
        {"home's gold key", [](GameInitPanel& h, GameRankQuibPanel&) { h.AddGameGold(); }, false},
        {"rank's gold tab", [](GameInitPanel& h, GameRankQuibPanel& r) { h.OnBtnRank(); r.OnBtnShop(); }, true},
        {"rank's gold key", [](GameInitPanel& h, GameRankQuibPanel& r) { h.OnBtnRank(); r.AddGameGold(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.via);
        c.open(*home, *rank);
        Frames(1);
        ASSERT_TRUE(GamePaySystem::Instance().IsOpen());
        Back();
        EXPECT_FALSE(GamePaySystem::Instance().IsOpen());
        EXPECT_EQ(GameRankQuibSystem::Instance().IsOpen(), c.toRank);
        EXPECT_EQ(GameInitSystem::Instance().IsOpen(), !c.toRank);
        // The rank cases end on the rank page; the next case needs home showing again.
        if (c.toRank) rank->OnBtnHome();
        Frames(1);
    }
}

TEST_F(Shell, BackClosesTheOtherGamesPopUp) {
    Start();
    home->OnBtnOtherGame();
    Seconds(0.5);
    ASSERT_TRUE(home->uOtherGame->activeSelf());
    Back();
    Seconds(0.5);
    EXPECT_FALSE(home->uOtherGame->activeSelf());
    // Back takes away the pop-up alone, not the page beneath it.
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
}

TEST_F(Shell, LifeBoughtThroughTheStoresOwnLivesKeyStillReplays) {
    Start();
    // With a single life the replay leads to the store instead of straight to a fresh board, and
    // 2000 gold lets the purchase there go through.
    cfg->GamelevelHP = 1;
    cfg->GamelevelGold = 2000;
    Play(5);
    level->OnBtnReplayGame();
    GameCostSystem::Instance().panel<GameCosePanel>()->OnBtnReplay();  // the last life
    Frames(1);
    ASSERT_TRUE(GameBuySystem::Instance().IsOpen());
    // Asking for the offer a second time must not forget that a replay is waiting for the life.
    store->AddGameHP();  // the header's lives key, on the life offer already showing
    store->OnBtnGoldBuy();
    Frames(2);
    EXPECT_FALSE(GameCostSystem::Instance().IsOpen()) << "the replay went on";
    EXPECT_FALSE(GameBuySystem::Instance().IsOpen());
    EXPECT_TRUE(GameLevelSystem::Instance().IsOpen());
    EXPECT_NE(map->LevObj.get(), nullptr) << "a fresh board";
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 1);
}

TEST_F(Shell, ALifeForARetryKeepsTheBoosterOfferItOpens) {
    Start();
    // Both ways of paying are run because gold is settled by the button itself, while the advert's
    // life arrives later through the platform's callback.
    for (bool advert : {true, false}) {
        SCOPED_TRACE(advert ? "advert" : "gold");
        // No lives makes the restart ask for one; the gold pays for it in the second round.
        cfg->GamelevelHP = 0;
        cfg->GamelevelGold = 1000;
        cfg->Gamefaillevel = 0;  // the loss below is the level's first
        cfg->GamefaillevelCount = 0;
        Play(20);
        // The state is set before the result view opens, so that it opens on a loss.
        map->gameRunState = GameRunState::Lose;
        GameOverSystem::Instance().ShowView();
        Frames(1);
        GameOverSystem::Instance().panel<GameOverPanel>()->OnBtnRestart();
        ASSERT_TRUE(GameBuySystem::Instance().IsOpen());
        if (advert) {
            store->OnBtnAdsBuy();
            reward();

        } else {
            store->OnBtnGoldBuy();
        }
        Frames(1);
        EXPECT_TRUE(GameUseItemSystem::Instance().IsOpen()) << "the offer after a loss";
        // The offer is closed and the level left so that the next round can open its level from
        // home.
        GameUseItemSystem::Instance().CloseView();
        level->OnBtnBackMain();
        Frames(1);
    }
}

TEST_F(Shell, APurchaseRedrawsEveryCounterOnScreen) {
    Start();
    cfg->GamelevelGold = 5000;
    cfg->GamelevelHP = 3;
    // Lives bought with gold on the three pages that show gold.
    const struct {
        const char* page;
        void (*open)(GameInitPanel&, GameRankQuibPanel&);
        Ref<Text> GameInitPanel::*homeGold;
    } pages[] = {
        {"home", [](GameInitPanel&, GameRankQuibPanel&) {}, &GameInitPanel::uiGold},
        {"rank", [](GameInitPanel& h, GameRankQuibPanel&) { h.OnBtnRank(); }, nullptr},
        {"gold page", [](GameInitPanel& h, GameRankQuibPanel&) { h.OnBtnShop(); }, nullptr},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        p.open(*home, *rank);
        Frames(1);
        // The lives key pressed is the one on whichever page is open, so each page's own route to
        // the store is tried.
        if (GameRankQuibSystem::Instance().IsOpen()) rank->AddGameHP();
        else if (GamePaySystem::Instance().IsOpen()) pay->AddGameHP();
        else home->AddGameHP();
        store->OnBtnGoldBuy();
        Frames(1);
        // Built from the stored gold after the purchase, so the check holds at any price.
        const std::string gold = GameConfig::GetNumberToString(cfg->GamelevelGold);
        if (GameRankQuibSystem::Instance().IsOpen()) EXPECT_EQ(text(rank->uiGold), gold);
        else if (GamePaySystem::Instance().IsOpen()) EXPECT_EQ(text(pay->uiGold), gold);
        else EXPECT_EQ(text(home->uiGold), gold);
        // Both pages are closed whichever was open, so the next opener starts from home.
        GameRankQuibSystem::Instance().CloseView();
        GamePaySystem::Instance().CloseView();
        GameInitSystem::Instance().ShowView();
    }
    // Boosters bought in a level: the level's gold label follows.
    cfg->GameItemDOneLock = 1;
    // Unlocked but with none owned, the hammer key opens the store instead of picking the hammer.
    cfg->GameItemDOne = 0;
    Play(5);
    level->OnBtnHammer();
    ASSERT_TRUE(GameBuySystem::Instance().IsOpen());
    store->OnBtnGoldBuy();
    // No frame has run since the purchase, so the label must be redrawn within the call.
    EXPECT_EQ(text(level->uiGold), GameConfig::GetNumberToString(cfg->GamelevelGold));
}

TEST_F(Shell, ASlotLockOtherThanOneIsLockedForSpendingToo) {
    Start();
    // Three of each booster are owned, so only the lock value can be what stops them.
    cfg->GameItemDOneLock = 2;
    cfg->GameItemDOne = 3;
    cfg->GameItemDThreeLock = 7;
    cfg->GameItemDThree = 3;
    Play(5);
    // No frame runs between this reading and the comparison, so the countdown cannot change it.
    const int time = map->GameRunTime;
    EXPECT_TRUE(level->uThreeLock->activeSelf()) << "drawn locked";
    level->OnBtnAddClock();
    level->OnBtnHammer();
    EXPECT_EQ(map->GameRunTime, time);
    EXPECT_EQ(static_cast<int>(cfg->GameItemDThree), 3);
    EXPECT_EQ(GameLevelSystem::Instance().useItem, UseItemType::None);
}

TEST_F(Shell, APauseOpenedWhileTheLastBlockIsHammeredGivesWayToTheWin) {
    Start();
    cfg->GameItemDOneLock = 1;
    cfg->GameItemDOne = 2;
    Play(5);
    UseOn(UseItemType::Hammer, LeaveOneBlock());
    Frames(1);
    level->OnBtnPause();
    ASSERT_TRUE(GamePauseSystem::Instance().IsOpen()) << "the pause opens while the hammer swings";
    // The hammer must finish under the open pause, or the last block would stay and no win could
    // come.
    Seconds(2);
    EXPECT_FALSE(GamePauseSystem::Instance().IsOpen());
    EXPECT_TRUE(GameOverSystem::Instance().IsOpen());
    EXPECT_EQ(map->gameRunState, GameRunState::Win);
    EXPECT_EQ(static_cast<int>(cfg->GameLevelID), 6);
}

// A booster that clears the board after the clock ran out still wins: no revival over it.
TEST_F(Shell, ABoosterUnderWayAtTheTimeOutWins) {
    Start();
    const struct {
        UseItemType item;
        double before;  // seconds between the booster and the time-out's last second
    } cases[] = {{UseItemType::Hammer, 0.6}, {UseItemType::Hairdrye, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        // Refilled in each round because a round spends a booster; Play likewise sets the level
        // back from 6 to 5.
        cfg->GameItemDOneLock = cfg->GameItemDTwoLock = 1;
        cfg->GameItemDOne = cfg->GameItemDTwo = 2;
        cfg->GamelevelGold = 1000;
        Play(5);
        ShapeEntity* last = LeaveOneBlock();
        // Places the booster within the clock's second: after 0.6 s about 0.4 s remain until the
        // clock drops from 1 to 0, after 0.2 s about 0.8 s. The booster is then still at work at
        // the time-out.
        Seconds(c.before);
        map->GameRunTime = 1;
        UseOn(c.item, last);
        Seconds(4);
        EXPECT_FALSE(GameReviveSystem::Instance().IsOpen());
        EXPECT_TRUE(GameOverSystem::Instance().IsOpen());
        EXPECT_EQ(map->gameRunState, GameRunState::Win);
        EXPECT_EQ(static_cast<int>(cfg->GameLevelID), 6);
        // Closed even though it should not be open, so a failed round does not disturb the next.
        GameReviveSystem::Instance().CloseView();
        GameOverSystem::Instance().CloseView();
        level->OnBtnBackMain();
        Frames(1);
    }
}

TEST_F(Shell, TheHairdryerIsPaidAsItIsUsed) {
    Start();
    cfg->GameItemDTwoLock = 1;
    // Of two owned, one is left a single frame after use: the charge does not wait for the block
    // to go.
    cfg->GameItemDTwo = 2;
    Play(5);
    UseOn(UseItemType::Hairdrye, LeaveOneBlock());
    Frames(1);
    EXPECT_EQ(static_cast<int>(cfg->GameItemDTwo), 1);
    // The board is left before the hairdryer's routine ends: the charge stays, and only one.
    Seconds(1);
    level->OnBtnBackMain();
    Seconds(3);
    EXPECT_EQ(static_cast<int>(cfg->GameItemDTwo), 1);
}

TEST_F(Shell, ATutorialBetweenLevelsOpensUnderTheNextLevelsHeader) {
    Start();
    Play(14);
    // Here every block leaves, which wins level 14 without a booster.
    auto blocks = board()->cShapeObject;
    for (auto& b : blocks) {
        Destroy(b.get());
        board()->DestroyShape(b.get());
    }
    Seconds(1);
    ASSERT_TRUE(GameOverSystem::Instance().IsOpen());
    GameOverSystem::Instance().panel<GameOverPanel>()->OnBtnComplete();
    ASSERT_TRUE(GameGuideSystem::Instance().IsOpen()) << "level 15's tutorial";
    // Checked without a frame in between, so the header must already be right when OnBtnComplete
    // returns.
    EXPECT_EQ(text(level->uiLv), "15");
}

TEST_F(Shell, TheLeaveConfirmationShowsOneWayHome) {
    Start();
    Play(5);
    GamePauseSystem::Instance().ShowView();
    auto* pause = GamePauseSystem::Instance().panel<GamePausePanel>();
    pause->OnBtnBackMain();
    EXPECT_TRUE(pause->uCost->activeSelf());
    EXPECT_FALSE(pause->btnHome->activeSelf());
    EXPECT_TRUE(pause->uContinue->activeSelf()) << "the way back to the level";
    // Closed with the confirmation still showing; the next opening must start from the plain
    // pause.
    GamePauseSystem::Instance().CloseView();
    GamePauseSystem::Instance().ShowView();
    EXPECT_TRUE(pause->btnHome->activeSelf()) << "the pause itself has its home key again";
}

TEST_F(Shell, TheClockTurnsRedAndBeatsUnderTenSeconds) {
    Start();
    Play(5);
    // The first wait takes 11 to 10, still in the normal colour, and the second takes it to 9, so
    // red begins below ten.
    map->GameRunTime = 11;
    Seconds(1.05);
    EXPECT_EQ(level->uiTime->color, UIStyle::kOnDark) << "10 s left";
    Seconds(1);
    EXPECT_EQ(level->uiTime->color, UIStyle::kDanger) << "9 s left";
    Transform* counter = level->uiTime->transform().parent();
    Seconds(0.3);
    EXPECT_GT(counter->localScale().x, 1.02f) << "beating";
    level->OnBtnAddClock();  // none owned: the store opens; time bought in another way
    GameBuySystem::Instance().CloseView();
    // Lifts about 9 seconds to about 29, so after the next tick the warning has to end.
    map->GameRunTime += 20;
    Seconds(1.05);
    EXPECT_EQ(level->uiTime->color, UIStyle::kOnDark);
    Seconds(0.5);
    // The beat must come to rest at the exact size, not wherever it was when the time was added.
    EXPECT_FLOAT_EQ(counter->localScale().x, 1);
}

TEST_F(Shell, AWinUnderAnOpenRevivalClosesItAndStandsAsTheWin) {
    Start();
    cfg->GamelevelGold = 1000;
    Play(5);
    ShapeEntity* last = LeaveOneBlock();
    GameReviveSystem::Instance().showType = 1;  // the time ran out as the last block left
    GameReviveSystem::Instance().ShowView();
    // The last block goes while the revival is already up, so the win has to displace an open
    // view.
    Destroy(&last->gameObject());
    board()->DestroyShape(&last->gameObject());
    Seconds(1);
    EXPECT_FALSE(GameReviveSystem::Instance().IsOpen());
    EXPECT_TRUE(GameOverSystem::Instance().IsOpen());
    EXPECT_EQ(map->gameRunState, GameRunState::Win);
    EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 1000 + GameOverPanel::kWinGold)
        << "the win's gold, stored with the win, and no revival paid";
}

}  // namespace
