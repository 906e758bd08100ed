// The level screen over a real board in the start-up scene: the headers, the clock display, the
// booster bar's states and its picking, the clock booster, pause, replay and home; and its
// screenshots (<build>/screens/; with TW_SCREENS_OUT set, also there:
//   TW_SCREENS_OUT=$PWD/docs/screens ./build/test_game_UI --gtest_filter="LevelScreen*Screenshots").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/Base/GameScene.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/Style/UIStyle.h"
#include "tests/game/UI/ScreenTestEnv.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Tests call Start() first, then Boosters() where the slots matter, then Open(), because the bar
// is drawn from the profile when the level opens. FirstMove() comes last and starts the clock.
class LevelScreenTest : public ScreenTestEnv {
protected:
    // Null until Start() has run; find() and key() go through it.
    GameLevelPanel* panel = nullptr;

    // The start-up scene past its first frame, with nothing over the level screen.
    void Start() {
        ASSERT_TRUE(StartGame());
        panel = GameLevelSystem::Instance().panel<GameLevelPanel>();
        ASSERT_TRUE(panel);
        GameInitSystem::Instance().CloseView();
    }
    // Level `lv` from a hand-made level's file, opened through the level screen.
    void Open(int lv, int from = 1) {
        // `lv` is the number the game sees and `from` the file that supplies the board, so
        // Open(31) plays level 1's board as level 31.
        CopyLevel(lv, from);
        cfg->GameLevelID = lv;
        // The screen builds the board of the stored level, so the file and the number must be in
        // place before this.
        GameLevelSystem::Instance().ShowView();
        Frames(1);
        ASSERT_TRUE(map->LevObj) << "level " << lv;
    }
    // For each lock, 1 means the slot is open and 0 that it is locked; the counts are stored even
    // for a locked slot.
    void Boosters(int hammerLock, int hammers, int dryerLock, int dryers, int clockLock, int clocks) {
        cfg->GameItemDOneLock = hammerLock;
        cfg->GameItemDOne = hammers;
        cfg->GameItemDTwoLock = dryerLock;
        cfg->GameItemDTwo = dryers;
        cfg->GameItemDThreeLock = clockLock;
        cfg->GameItemDThree = clocks;
    }
    // The first move: the board starts the countdown, which starts the clock display a frame later.
    void FirstMove() {
        map->StartGame();
        Frames(2);
    }

    // Paths are relative to the panel; a path that leads nowhere gives null.
    Object* find(const char* path) const {
        Transform* t = panel->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Click() on the result runs the key's action directly, without a pointer or a frame. tap()
    // goes through the input instead, so it also shows whether the board takes the touch.
    Button* key(const char* path) const {
        Object* o = find(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    // Corners 0 and 2 are opposite each other, so their mean is the centre in screen pixels, the
    // unit that Input takes.
    static Vec2 centreOf(const Object& o) {
        Vec2 c[4];
        o.GetComponent<RectTransform>()->GetScreenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    // A real tap: press, a frame, release, a frame.
    void tap(Vec2 p) {
        // The frame between press and release lets the game see them as two separate events.
        Input::PointerDown(p);
        Frames(1);
        Input::PointerUp(p);
        Frames(1);
    }
    void tap(const char* path) {
        Object* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        tap(centreOf(*o));
    }
    // Asks for activity in the hierarchy, so an active part under a hidden parent counts as off,
    // and so does an empty reference.
    static bool on(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    UseItemType picked() const { return GameLevelSystem::Instance().useItem; }
    std::string text(const Ref<Object>& o) const { return o->GetComponent<Text>()->text; }
};

// The hard mark comes from the number's place in the configured list, so a board file cannot make
// its level hard.
TEST_F(LevelScreenTest, HeaderFollowsTheHardListNotTheFile) {
    Start();
    // 1999 shows as 1.99K: the figure is cut after two decimals, where rounding would give 2.00K.
    cfg->GamelevelGold = 1999;
    // The same file under every number: only the number decides.
    const std::tuple<int, bool> cases[] = {{31, true}, {32, false}, {297, true}, {1, false}};
    for (auto [lv, hard] : cases) {
        Open(lv);
        EXPECT_EQ(on(panel->uiKunNan), hard) << lv;
        EXPECT_EQ(on(panel->uiPuTongNan), !hard) << lv;
        // Both headers carry the number, also the one that is hidden.
        EXPECT_EQ(panel->uiKNLv->text, std::to_string(lv));
        EXPECT_EQ(panel->uiLv->text, std::to_string(lv));
    }
    EXPECT_EQ(panel->uiTime->text, "02:00") << "level 1's 120 seconds";
    EXPECT_EQ(panel->uiGold->text, "1.99K");
    EXPECT_EQ(panel->uiPuTongNan->transform().Find("Title")->gameObject().GetComponent<Text>()->text, "关卡");
    // The title must change on the open screen, without the level being opened again.
    GameMgr::Instance()->SetLanguage(LanguageEnum::En);
    EXPECT_EQ(panel->uiPuTongNan->transform().Find("Title")->gameObject().GetComponent<Text>()->text, "LEVEL");
    // Back to a hard level, so the other header is the one in view when its title is read.
    Open(31);
    EXPECT_EQ(panel->uiKunNan->transform().Find("Title")->gameObject().GetComponent<Text>()->text, "HARD");
}

TEST_F(LevelScreenTest, SlotsShowLockCountOrAddAndTheCoverUntilTheClockStarts) {
    Start();
    // One slot in each state: hammer locked with 5, hairdryer open with 0, clock open with 12.
    Boosters(0, 5, 1, 0, 1, 12);
    Open(32);
    // hammer: locked in spite of its count
    EXPECT_EQ(panel->uOnepropertyBj->sprite, panel->uLockImg);
    EXPECT_TRUE(on(panel->uOneLock));
    // A locked slot shows the lock alone; even its cover is off before the first move.
    for (auto* part : {&panel->uOneIcon, &panel->uOnepropertyNumRoot, &panel->uOnepropertyAdd, &panel->uMeng1})
        EXPECT_FALSE(on(*part));
    // hairdryer: open and empty
    EXPECT_EQ(panel->uTwopropertyBj->sprite, panel->uULockImg);
    EXPECT_TRUE(on(panel->uTwoIcon) && on(panel->uTwopropertyAdd));
    EXPECT_FALSE(on(panel->uTwopropertyNumRoot) || on(panel->uTwoLock));
    // clock: open with a two-digit count on a badge wide enough for it
    EXPECT_TRUE(on(panel->uThreepropertyNumRoot));
    EXPECT_FALSE(on(panel->uThreepropertyAdd));
    EXPECT_EQ(text(panel->uThreeNum), "12");
    const Text* num = panel->uThreeNum->GetComponent<Text>();
    // The number must leave at least 16 units of the badge's width free.
    EXPECT_LE(UIStyle::TextWidth("12", num->fontSize, num->bold),
              panel->uThreepropertyNumRoot->GetComponent<RectTransform>()->sizeDelta.x - 16);

    // Only the two open slots are checked here, the locked hammer having no cover to lift.
    EXPECT_TRUE(on(panel->uMeng2) && on(panel->uMeng3)) << "covered before the first move";
    EXPECT_FALSE(panel->clockShowing());
    FirstMove();
    EXPECT_FALSE(on(panel->uMeng2) || on(panel->uMeng3)) << "the clock's start lifts the covers";
    EXPECT_TRUE(panel->clockShowing());

    // The booster tutorials' levels never show the covers.
    for (int lv : {8, 12, 16}) {
        Open(lv);
        GameGuideSystem::Instance().CloseView();
        // The clock has not started, so the missing covers come from the level number and not from
        // a running game.
        EXPECT_FALSE(map->bPlay);
        EXPECT_FALSE(on(panel->uMeng2) || on(panel->uMeng3)) << lv;
    }
    // An ordinary level opened afterwards has its cover back, so the exception does not stick.
    Open(9);
    EXPECT_TRUE(on(panel->uMeng3));
}

TEST_F(LevelScreenTest, LockedSlotsIgnoreTapsWhateverTheirCount) {
    Start();
    // Three of each but all locked, so a slot that looked only at its count would act.
    Boosters(0, 3, 0, 3, 0, 3);
    Open(2);
    FirstMove();
    // The three taps below take six frames, too short for the countdown to lose a second, so a
    // changed time could only come from the clock booster.
    const int left = map->GameRunTime;
    for (const char* slot : {"uItemBar/OnBtnHammer", "uItemBar/OnBtnHairdryer", "uItemBar/OnBtnAddClock"}) tap(slot);
    EXPECT_EQ(picked(), UseItemType::None);
    EXPECT_FALSE(GameBuySystem::Instance().IsOpen());
    EXPECT_EQ(map->GameRunTime, left);
    EXPECT_EQ(cfg->GameItemDThree, 3);
    EXPECT_TRUE(on(panel->URootLv));
}

TEST_F(LevelScreenTest, EmptySlotOpensTheStoreForItsBoosterAfterTheFirstMove) {
    // Member pointers let one loop check three slots: each row ties a key to its store kind, its
    // count in the profile, and its badge, add sign and cover on the panel.
    struct Case {
        const char* slot;
        BuyType kind;
        PrefInt GameConfig::*count;
        Ref<Object> GameLevelPanel::*badge;
        Ref<Object> GameLevelPanel::*add;
        Ref<Object> GameLevelPanel::*cover;
    };
    const Case cases[] = {
        {"uItemBar/OnBtnHammer", BuyType::ChuiZi, &GameConfig::GameItemDOne, &GameLevelPanel::uOnepropertyNumRoot,
         &GameLevelPanel::uOnepropertyAdd, &GameLevelPanel::uMeng1},
        {"uItemBar/OnBtnHairdryer", BuyType::Chui, &GameConfig::GameItemDTwo, &GameLevelPanel::uTwopropertyNumRoot,
         &GameLevelPanel::uTwopropertyAdd, &GameLevelPanel::uMeng2},
        {"uItemBar/OnBtnAddClock", BuyType::Time, &GameConfig::GameItemDThree,
         &GameLevelPanel::uThreepropertyNumRoot, &GameLevelPanel::uThreepropertyAdd, &GameLevelPanel::uMeng3},
    };
    Start();
    Boosters(1, 0, 1, 0, 1, 0);
    Open(2);
    auto& buy = GameBuySystem::Instance();
    // Clicking all three before FirstMove() shows that the refusal depends on the clock and not on
    // the slot.
    for (const Case& c : cases) {
        key(c.slot)->Click();
        EXPECT_FALSE(buy.IsOpen()) << c.slot << ": no store before the first move";
    }
    FirstMove();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Closes the store opened for the slot before, so IsOpen() below speaks for this tap
        // alone.
        buy.CloseView();
        tap(c.slot);
        ASSERT_TRUE(buy.IsOpen());
        EXPECT_EQ(buy.mBuyType, c.kind);
        // An empty slot leads to the store and must not leave its booster picked as well.
        EXPECT_EQ(picked(), UseItemType::None);
        ASSERT_TRUE(buy.mCallBack);
        // The store bought three and redraws the slot through the callback; the cover stays as it is.
        (cfg->*c.count) = 3;
        (panel->*c.cover)->SetActive(true);
        // The cover was put on by hand while the clock runs. A redraw that worked out the covers
        // anew would take it off, so finding it still on shows that the callback touches only the
        // count and the add sign.
        buy.mCallBack();
        EXPECT_TRUE(on(panel->*c.badge));
        EXPECT_FALSE(on(panel->*c.add));
        EXPECT_TRUE((panel->*c.cover)->activeSelf());
        (panel->*c.cover)->SetActive(false);
    }
}

// At most one booster is picked at a time: the same key or the hint's cancel drops it, and the
// other booster's key is refused until then.
TEST_F(LevelScreenTest, PickingHammerAndHairdryer) {
    Start();
    Boosters(1, 2, 1, 2, 1, 2);
    Open(3);
    key("uItemBar/OnBtnHammer")->Click();
    EXPECT_EQ(picked(), UseItemType::None) << "no pick before the first move";
    FirstMove();

    // Kept in a variable because the world position checked below must belong to the very point
    // that was tapped.
    const Vec2 at = centreOf(*find("uItemBar/OnBtnHammer"));
    tap(at);
    ASSERT_EQ(picked(), UseItemType::Hammer);
    EXPECT_FALSE(on(panel->URootLv));
    EXPECT_TRUE(on(panel->uItemRoot) && on(panel->uItemHammer));
    EXPECT_FALSE(on(panel->uItemHairdryer));
    // The hammer's starting point is the tap turned into world space. Only x and y are compared,
    // as the depth passed in is just 0.
    const Vec3 w = Camera::main()->ScreenToWorldPoint({at.x, at.y, 0});
    EXPECT_NEAR(map->vecHeammerInitPoint.x, w.x, 1e-3);
    EXPECT_NEAR(map->vecHeammerInitPoint.y, w.y, 1e-3);
    // The count goes down when the booster is used on the board, so dropping a pick needs no
    // refund.
    EXPECT_EQ(cfg->GameItemDOne, 2) << "picking spends nothing";

    tap("uItemBar/OnBtnHairdryer");
    EXPECT_EQ(picked(), UseItemType::Hammer) << "the hairdryer is refused while the hammer is picked";
    EXPECT_TRUE(on(panel->uItemHammer));
    EXPECT_FALSE(on(panel->uItemHairdryer));

    tap("uItemBar/OnBtnHammer");
    EXPECT_EQ(picked(), UseItemType::None) << "a second tap drops it";
    EXPECT_TRUE(on(panel->URootLv));
    EXPECT_FALSE(on(panel->uItemRoot));

    tap("uItemBar/OnBtnHairdryer");
    ASSERT_EQ(picked(), UseItemType::Hairdrye);
    EXPECT_TRUE(on(panel->uItemHairdryer));
    EXPECT_FALSE(on(panel->uItemHammer));
    tap("uItemBar/OnBtnHammer");
    EXPECT_EQ(picked(), UseItemType::Hairdrye) << "and the hammer while the hairdryer is";
    tap("uItemRoot/OnBtnTipNoSure");
    EXPECT_EQ(picked(), UseItemType::None) << "the hint's cancel drops the pick";
    EXPECT_TRUE(on(panel->URootLv));

    // A booster tutorial's hand on the board keeps the pick through a cancel.
    tap("uItemBar/OnBtnHammer");
    auto* board = map->LevObj->GetComponent<LevelsEntity>();
    // Any object in this field will do for the test; while it is set, the cancel leaves the pick
    // and the hint as they are.
    board->uHandGudie = NewObject("hand", &board->transform());
    // Called directly, so the refusal is the handler's own and not due to something lying over the
    // key.
    panel->OnBtnTipNoSure();
    EXPECT_EQ(picked(), UseItemType::Hammer);
    EXPECT_TRUE(on(panel->uItemHammer));
}

TEST_F(LevelScreenTest, SpendingAClockAddsTwentySecondsAtOnce) {
    Start();
    // The hairdryer stays locked; the single clock lets the slot fall to its empty state when it
    // is spent.
    Boosters(1, 2, 0, 0, 1, 1);
    Open(2);
    FirstMove();
    map->GameRunTime = 5;
    // Just over one second, so the countdown goes from 5 to 4 and the display has had time to
    // follow.
    Seconds(1.1);
    EXPECT_EQ(panel->uiTime->text, "00:04");

    key("uItemBar/OnBtnHammer")->Click();
    ASSERT_EQ(picked(), UseItemType::Hammer);
    tap("uItemBar/OnBtnAddClock");
    // 4 seconds left plus 20 make 24, and the text below must already agree.
    EXPECT_EQ(map->GameRunTime, 24) << "a picked hammer does not block the clock";
    EXPECT_EQ(panel->uiTime->text, "00:24");
    EXPECT_EQ(cfg->GameItemDThree, 0);
    EXPECT_TRUE(on(panel->uThreepropertyAdd)) << "the bar is redrawn";
    EXPECT_FALSE(on(panel->uThreepropertyNumRoot));
    EXPECT_EQ(picked(), UseItemType::None) << "and the redraw ends the pick";
    // One more second takes 24 to 23, so the display counts on from the raised time and not from
    // the old one.
    Seconds(1);
    EXPECT_EQ(panel->uiTime->text, "00:23") << "the display goes on from the new time";

    // With 5 seconds left, exactly the case of the bar: 00:25 before the next second ends.
    cfg->GameItemDThree = 1;
    map->GameRunTime = 5;
    // No frame passes between the call and the check, so the handler must write the text itself: 5
    // + 20 = 25.
    panel->OnBtnAddClock();
    EXPECT_EQ(panel->uiTime->text, "00:25");
}

TEST_F(LevelScreenTest, ClockDisplayFollowsTheCountdownAndStopsWithIt) {
    Start();
    Open(1);
    FirstMove();
    EXPECT_EQ(panel->uiTime->text, "02:00");
    // 120 - 3 = 117 seconds, shown as 01:57. The extra 0.05 keeps the check clear of the moment
    // the second changes.
    Seconds(3.05);
    EXPECT_EQ(panel->uiTime->text, "01:57");
    map->GameRunTime = 2;
    // Two seconds bring the time to zero, and the third leaves room for the display to end and the
    // revive screen to open.
    Seconds(3);
    EXPECT_EQ(panel->uiTime->text, "00:00");
    EXPECT_FALSE(panel->clockShowing()) << "ends once the time is up";
    EXPECT_TRUE(GameReviveSystem::Instance().IsOpen());

    // Closing the screen stops the display; reopening builds the level afresh.
    GameReviveSystem::Instance().CloseView();
    // The last run ended with its time used up, so the display needs a newly built level before it
    // can run again.
    Open(1);
    FirstMove();
    ASSERT_TRUE(panel->clockShowing());
    GameLevelSystem::Instance().CloseView();
    EXPECT_FALSE(panel->clockShowing());
}

TEST_F(LevelScreenTest, PauseAndReplayRefuseAtTheWrongMoments) {
    Start();
    // The hammer is the one open slot, which is enough to have a booster in hand when pause is
    // pressed.
    Boosters(1, 1, 0, 0, 0, 0);
    Open(2);
    auto& pause = GamePauseSystem::Instance();
    auto& cost = GameCostSystem::Instance();

    tap("OnBtnReplayGame");
    EXPECT_FALSE(cost.IsOpen()) << "replay before the first move";
    EXPECT_FALSE(map->bPlay) << "and the tap on it is no first move";
    // A real tap on pause does not count as the first move, and pauses.
    tap("OnBtnPause");
    // Pausing is allowed before the first move although replaying is not.
    EXPECT_TRUE(pause.IsOpen());
    EXPECT_FALSE(map->bPlay);
    pause.CloseView();

    FirstMove();
    // From here on the keys are clicked directly, since the rules of the handlers are under test
    // and not the touches.
    key("uItemBar/OnBtnHammer")->Click();
    key("OnBtnPause")->Click();
    EXPECT_FALSE(pause.IsOpen()) << "pause while the hammer is picked";
    // Dropping the hammer is all that changes between the refused pause and the accepted one.
    key("uItemBar/OnBtnHammer")->Click();
    key("OnBtnPause")->Click();
    EXPECT_TRUE(pause.IsOpen());
    pause.CloseView();

    key("OnBtnReplayGame")->Click();
    EXPECT_TRUE(cost.IsOpen());
    cost.CloseView();

    for (GameRunState end : {GameRunState::Win, GameRunState::Lose}) {
        // The end is set by hand, without the board being won or lost, so no result screen can be
        // what keeps the two keys from acting.
        map->gameRunState = end;
        map->bStart = false;
        key("OnBtnPause")->Click();
        EXPECT_FALSE(pause.IsOpen()) << "pause after the end";
        key("OnBtnReplayGame")->Click();
        EXPECT_FALSE(cost.IsOpen()) << "replay after the end";
    }
}

TEST_F(LevelScreenTest, KeysNeverStartTheLevelButTheBoardDoes) {
    Start();
    // Open but empty slots, which after the first move would lead to the store.
    Boosters(1, 0, 1, 0, 1, 0);
    Open(2);
    for (const char* k : {"uItemBar/OnBtnHammer", "uItemBar/OnBtnHairdryer", "uItemBar/OnBtnAddClock",
                          "uiGold/OnBtnBuyGold"}) {
        // Only a real tap can reach the board behind a key, so Click() would prove nothing here.
        tap(k);
        EXPECT_FALSE(map->bPlay) << k;
        // The gold key does open its screen; closed here, it cannot catch the touch on the board
        // that follows.
        GamePaySystem::Instance().CloseView();
    }
    // A point near the middle of the 1080 by 1920 screen, away from the keys.
    tap(Vec2{540, 900});
    EXPECT_TRUE(map->bPlay) << "a touch on the board starts the clock";
    EXPECT_TRUE(panel->clockShowing());
}

TEST_F(LevelScreenTest, GoldOpensTheGoldScreenAndHomeCostsNoLife) {
    Start();
    // One below full, so a life taken would show as 3 and a life given as 5.
    cfg->GamelevelHP = 4;
    Open(2);
    FirstMove();
    key("uiGold/OnBtnBuyGold")->Click();
    EXPECT_TRUE(GamePaySystem::Instance().IsOpen());
    EXPECT_TRUE(GameLevelSystem::Instance().IsOpen()) << "over the level screen";
    GamePaySystem::Instance().CloseView();

    panel->OnBtnBackMain();
    // A frame for the board's removal before the map is looked at.
    Frames(1);
    EXPECT_FALSE(map->LevObj);
    EXPECT_FALSE(map->bStart);
    EXPECT_FALSE(map->countdownRunning());
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
    EXPECT_FALSE(GameLevelSystem::Instance().IsOpen());
    EXPECT_EQ(cfg->GamelevelHP, 4);
}

TEST_F(LevelScreenTest, TutorialLetsTheSlotsActBeforeTheFirstMove) {
    Start();
    Boosters(1, 2, 1, 2, 1, 2);
    Open(2);
    // With the first move not made the countdown stands still, so the whole difference is the
    // booster's 20 seconds.
    const int left = map->GameRunTime;
    // An open tutorial lifts the rule that slots wait for the first move.
    GameGuideSystem::Instance().ShowView();
    panel->OnBtnAddClock();
    EXPECT_EQ(map->GameRunTime, left + 20);
    panel->OnBtnHammer();
    EXPECT_EQ(picked(), UseItemType::Hammer);
    // Using the slots this way still does not start the clock.
    EXPECT_FALSE(map->bPlay);
}

// ---- screenshots ----

TEST_F(LevelScreenTest, Screenshots) {
    const std::vector<fs::path> outs = ScreenDirs();
    Start();
    cfg->GamelevelGold = 12500;
    // The hammer shows a count, the clock a lock, and the hairdryer depends on the picture.
    Boosters(1, 2, 1, 0, 0, 0);
    struct Shot {
        const char* name;
        int level;
        const char* pick;
        int dryers;
    };
    // Level 31 is on the hard list and gives the hard header; the other three numbers show the
    // normal one. A null `pick` means a picture without a booster in hand.
    for (const Shot& shot : {Shot{"level", 32, nullptr, 0}, Shot{"level-hard", 31, nullptr, 0},
                             Shot{"level-hammer", 33, "uItemBar/OnBtnHammer", 0},
                             Shot{"level-hairdryer", 35, "uItemBar/OnBtnHairdryer", 1}}) {
        // Set before Open(), which draws the bar. The hairdryer needs a count of 1 to be picked;
        // with 0 its slot shows the add sign.
        cfg->GameItemDTwo = shot.dryers;
        for (LanguageEnum lang : {LanguageEnum::Zw, LanguageEnum::En}) {
            GameMgr::Instance()->SetLanguage(lang);
            // Without this the labels would be measured in half-size pixels against text widths in
            // canvas units.
            Screen::SetSize(1080, 1920);  // the last render left it at half size
            // All pictures use level 10's board, opened anew for each language so the second one
            // does not inherit the first one's pick or clock.
            Open(shot.level, 10);
            FirstMove();
            Seconds(2.05);
            // Must come after FirstMove(), as a slot refuses to be picked before the clock runs.
            if (shot.pick) key(shot.pick)->Click();
            // Every one-line label fits its box, in both languages (at the reference size a canvas
            // unit is a pixel).
            for (Text* t : panel->gameObject().GetComponentsInChildren<Text>()) {
                if (t->text.empty() || t->wrap || t->shrinkToFit) continue;  // a shrinking figure fits as drawn
                Vec2 c[4];
                t->rectTransform()->GetScreenCorners(c);
                // Corner 2 minus corner 0 is the box's drawn width; the extra pixel allows for
                // rounding.
                EXPECT_LE(UIStyle::TextWidth(t->text, t->fontSize, t->bold), c[2].x - c[0].x + 1)
                    << t->gameObject().name() << ": " << t->text;
            }
            const std::string suffix = lang == LanguageEnum::Zw ? "-zh" : "-en";
            SaveScreens(outs, std::string(shot.name) + suffix);
        }
    }
}

}  // namespace
