// The tutorials over a real board in the start-up scene: which level opens which guide and only
// once, the booster guides' second step, the between-level pages and their follow-up, the board's
// moving hand; and the screenshots of every page (<build>/screens/; with TW_SCREENS_OUT set, also
// there: TW_SCREENS_OUT=$PWD/docs/screens ./build/test_game_UI --gtest_filter="GuideTest.GuidePagesScreenshots").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Base/GameScene.h"
#include "game/Entity/LevelGuide.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/Style/UIStyle.h"
#include "tests/game/UI/ScreenTestEnv.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Drives the guide screen, the level screen and the board together, and checks both what is shown
// and what the profile stores. Start fetches the two panels, so it comes before Open or any use of
// `guide` and `level`. Open writes a level file, stores its number and shows the level screen,
// which may then open a guide by itself; tests open other guides by setting guideType and calling
// ShowView. The guide system and the profile `cfg` outlive a single case, so the loops put the
// stored id, counts and open screens back before the next row relies on them.
class GuideTest : public ScreenTestEnv {
protected:
    // Both panels are borrowed from their systems and stay null until Start has run.
    GameGuidePanel* guide = nullptr;
    GameLevelPanel* level = nullptr;

    // Returns void because the ASSERT macros leave the function with a plain return. The home page
    // is closed at the end, so that levels do not open beside it.
    void Start() {
        ASSERT_TRUE(StartGame());
        guide = GameGuideSystem::Instance().panel<GameGuidePanel>();
        level = GameLevelSystem::Instance().panel<GameLevelPanel>();
        ASSERT_TRUE(guide && level);
        GameInitSystem::Instance().CloseView();
    }
    // Level `lv` (a shipped level's file under that number), opened through the level screen.
    void Open(int lv, int from = 2) {
        // The file and the stored number must both be in place before ShowView, which loads the
        // board of the stored level. Open(8) plays the layout of level 2 under number 8, so the
        // guide that appears depends on the number and not on the blocks.
        CopyLevel(lv, from);
        cfg->GameLevelID = lv;
        GameLevelSystem::Instance().ShowView();
        Frames(1);
        ASSERT_TRUE(map->LevObj) << "level " << lv;
    }
    // Looked up on each call and not kept, since opening a level again can replace LevObj. Null
    // while there is no board.
    LevelsEntity* board() const { return map->LevObj ? map->LevObj->GetComponent<LevelsEntity>() : nullptr; }
    bool guideOpen() const { return GameGuideSystem::Instance().IsOpen(); }
    // A null reference counts as off, and so does an object that is active itself but sits under a
    // hidden parent.
    static bool on(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    // The pages showing now, by name.
    std::vector<std::string> shownPages() const {
        std::vector<std::string> out;
        // Pages() hands out pointers to references, hence the double dereference; on() rules out a
        // null page before its name is read.
        for (const auto* p : guide->Pages())
            if (on(*p)) out.push_back((*p)->name());
        return out;
    }
    // The path is relative to `root`. The result is null when the path or its Button is missing,
    // and callers click it directly, so the path has to match the panel's tree.
    Button* key(const Ref<Object>& root, const char* path) const {
        Transform* t = root->transform().Find(path);
        return t ? t->gameObject().GetComponent<Button>() : nullptr;
    }
    // Press and release fall in separate frames, so the UI sees the pointer down for one frame
    // before it lifts.
    void tap(Vec2 p) {
        Input::PointerDown(p);
        Frames(1);
        Input::PointerUp(p);
        Frames(1);
    }
    // Projects the block's own origin through the main camera and drops the depth, which gives a
    // point that tap can use.
    Vec2 screenOf(const Object& block) const {
        const Vec3 s = Camera::main()->WorldToScreenPoint(block.transform().position());
        return {s.x, s.y};
    }
};

// ---- the booster guides ----

TEST_F(GuideTest, BoosterGuidesUnlockGrantTwoAndWalkThroughTheirSlot) {
    // The pointers to members let one loop body serve three boosters: `cfg->*c.count` reads
    // whichever counter the row names.
    struct Case {
        int level;
        GuideType type;
        const char* page;
        Ref<Object> GameGuidePanel::*pointer;
        const char* slot;
        PrefInt GameConfig::*lock;
        PrefInt GameConfig::*count;
        Ref<Object> GameLevelPanel::*icon;
    };
    const Case cases[] = {
        {8, GuideType::TimeGuide, "uiguide2", &GameGuidePanel::uiguideTime, "uItemBar/OnBtnAddClock",
         &GameConfig::GameItemDThreeLock, &GameConfig::GameItemDThree, &GameLevelPanel::uThreeIcon},
        {12, GuideType::HammerGuide, "uiguide3", &GameGuidePanel::uiguideHammer, "uItemBar/OnBtnHammer",
         &GameConfig::GameItemDOneLock, &GameConfig::GameItemDOne, &GameLevelPanel::uOneIcon},
        {16, GuideType::HairdryeGuide, "uiguide5", &GameGuidePanel::uiguideHairdrye, "uItemBar/OnBtnHairdryer",
         &GameConfig::GameItemDTwoLock, &GameConfig::GameItemDTwo, &GameLevelPanel::uTwoIcon},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // One below the type is the highest stored id at which the guide still opens: type 2 opens
        // at 1.
        cfg->GameGuideID = static_cast<int>(c.type) - 1;
        cfg->*c.lock = 0;
        // Starting from 1 and not 0 tells adding two (3) apart from setting the count to two.
        cfg->*c.count = 1;
        Open(c.level);
        ASSERT_TRUE(guideOpen());
        EXPECT_EQ(GameGuideSystem::Instance().guideType, c.type);
        EXPECT_EQ(shownPages(), std::vector<std::string>{c.page});
        // Unlocked and granted before the player does anything, and the bar already shows it.
        EXPECT_EQ(cfg->*c.lock, 1);
        EXPECT_EQ(cfg->*c.count, 3);
        EXPECT_EQ(cfg->GameGuideID, static_cast<int>(c.type));
        EXPECT_TRUE(on(level->*c.icon));
        EXPECT_FALSE(GameGuideSystem::Instance().CallBack) << "ran when the booster was granted";

        // The page's key leads to the step for this booster only, over the level screen's slot.
        Object* page = guide->PageOf(c.type);
        key(Ref<Object>(page), "Panel/OnBtnHideClose")->Click();
        EXPECT_TRUE(guideOpen());
        EXPECT_TRUE(shownPages().empty());
        ASSERT_TRUE(on(guide->uiguideItem));
        // Two pointers to members are equal only if they name the same field, so the row's own
        // pointer must be on and the other two off.
        for (auto p : {&GameGuidePanel::uiguideTime, &GameGuidePanel::uiguideHammer, &GameGuidePanel::uiguideHairdrye})
            EXPECT_EQ(on(guide->*p), p == c.pointer);
        const Ref<Object>& pointer = guide->*c.pointer;
        // World positions are compared, because the slot and the pointer belong to different
        // panels and their local positions have different origins.
        const Vec3 slotAt = level->transform().Find(c.slot)->position();
        EXPECT_NEAR(pointer->transform().position().x, slotAt.x, 0.01);
        EXPECT_NEAR(pointer->transform().position().y, slotAt.y, 0.01);
        EXPECT_EQ(pointer->transform().Find("OnBtnUseItem/Badge/Text")->gameObject().GetComponent<Text>()->text, "3");
        Frames(40);  // the hand nods
        EXPECT_NE(pointer->transform().Find("Hand")->localPosition().y, GameGuidePanel::kHandAt.y);

        const int left = map->GameRunTime;
        // A real tap on the pointer's slot, before the first move.
        Vec2 corners[4];
        // Corners 0 and 2 are opposite each other, so their average is the centre of the slot.
        pointer->transform().Find("OnBtnUseItem")->gameObject().GetComponent<RectTransform>()->GetScreenCorners(corners);
        tap((corners[0] + corners[2]) * 0.5f);
        EXPECT_FALSE(guideOpen());
        EXPECT_FALSE(map->bPlay) << "using the booster from the guide is no first move";
        // The clock works at once: 20 is added to the time, the count falls from 3 to 2 and
        // nothing stays picked. The other two boosters need a target, so they stay picked in
        // useItem and a hand points at a block.
        if (c.type == GuideType::TimeGuide) {
            EXPECT_EQ(map->GameRunTime, left + 20);
            EXPECT_EQ(cfg->*c.count, 2) << "1 above what it was";
            EXPECT_EQ(GameLevelSystem::Instance().useItem, UseItemType::None);
        } else {
            EXPECT_EQ(GameLevelSystem::Instance().useItem,
                      c.type == GuideType::HammerGuide ? UseItemType::Hammer : UseItemType::Hairdrye);
            ASSERT_TRUE(board()->uHandGudie) << "the pointing hand on a block";
            const Vec3 hand = board()->uHandGudie->transform().localPosition();
            bool onABlock = false;
            // The hand belongs half a unit right of and half a unit below a block's position: a
            // block at (2, 3) puts it at (2.5, 2.5). Any block will do, as the choice of block is
            // not fixed here.
            for (const auto& b : board()->cShapeObject) {
                const Vec3 p = b->transform().localPosition();
                onABlock |= std::abs(hand.x - (p.x + 0.5f)) < 1e-4f && std::abs(hand.y - (p.y - 0.5f)) < 1e-4f;
            }
            EXPECT_TRUE(onABlock);
            // The booster stays picked until a block is touched; that touch removes the hand.
            level->OnBtnTipNoSure();
            EXPECT_NE(GameLevelSystem::Instance().useItem, UseItemType::None);
            tap(screenOf(*board()->cShapeObject.front()));
            EXPECT_FALSE(board()->uHandGudie);
        }

        // Replaying the level shows no guide and grants nothing more.
        const int count = cfg->*c.count;
        // Cleared by hand, so that a booster still picked does not carry over into the replay or
        // the next row.
        GameLevelSystem::Instance().useItem = UseItemType::None;
        // The stored id now equals the guide's type and is no longer below it, which is what keeps
        // the guide shut this time.
        Open(c.level);
        EXPECT_FALSE(guideOpen());
        EXPECT_EQ(cfg->*c.count, count);
    }
}

TEST_F(GuideTest, ALevelOpensItsGuideOnlyWhileTheStoredIdIsBelowItsType) {
    Start();
    struct Case {
        int level;
        int storedId;
        int opens;  // the guide type that opens, 0 for none
    };
    // Levels 8, 12 and 16 have guide types 2, 3 and 5. With level 8, an id of 1 is below 2, so the
    // guide opens and 2 is stored; an id of 2 keeps it shut, and 9 is left at 9.
    const Case cases[] = {
        {8, 0, 2}, {8, 1, 2}, {8, 2, 0}, {8, 9, 0}, {12, 2, 3}, {12, 3, 0}, {16, 4, 5}, {16, 5, 0},
        // Between-level guides never open as their own level starts.
        {7, 0, 0}, {25, 0, 0},
        // Not a guide level.
        {9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " id " << c.storedId);
        cfg->GameGuideID = c.storedId;
        Open(c.level);
        EXPECT_EQ(guideOpen(), c.opens != 0);
        // The type is compared only where a guide should open; on the other rows guideType may
        // still hold the value of an earlier row.
        if (c.opens) {
            EXPECT_EQ(static_cast<int>(GameGuideSystem::Instance().guideType), c.opens);
        }
        EXPECT_EQ(cfg->GameGuideID, c.opens ? c.opens : c.storedId) << "stored once shown, never lowered";
        // Without this, a guide left open by one row would count as opened by the next.
        GameGuideSystem::Instance().CloseView();
    }
}

// ---- the pages shown between levels ----

TEST_F(GuideTest, BetweenLevelPagesShowTheirPageAndCarryOnWhenClosed) {
    struct Case {
        GuideType type;
        const char* page;
    };
    const Case cases[] = {
        {GuideType::SevenGuide, "uiguide1"},        {GuideType::FifteenGuide, "uiguide4"},
        {GuideType::TwentyFiveGuide, "uiguide6"},   {GuideType::ThreetyFiveGuide, "uiguide35"},
        {GuideType::FortyFourGuide, "uiguide44"},   {GuideType::CompositeBlockGuide, "uiguide52"},
        {GuideType::FiftyOneGuide, "uiguide51"},    {GuideType::SixtyGuide, "uiguide60"},
        {GuideType::SeventyFiveGuide, "uiguide75"}, {GuideType::OneHundredAndTenGuide, "uiguide110"},
        {GuideType::OneHundredAndSixtyGuide, "uiguide160"}, {GuideType::JumpDoorGuide, "uiguide210"},
        {GuideType::WoodBoxGuid, "uiguide270"},     {GuideType::ObstacleBoxGuid, "uiguide272"},
    };
    Start();
    // Puts a board under the pages; the last part of the test taps one of its blocks.
    Open(6);
    auto& sys = GameGuideSystem::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Types count from 1 and guideLevelOver from 0, so type t is found at t - 1. A
        // between-level type holds a 1 there.
        const int i = static_cast<int>(c.type) - 1;
        EXPECT_EQ(sys.guideLevelOver[static_cast<size_t>(i)], 1);
        // Emptied for each row, so that a booster granted by mistake would show as a count above
        // 0.
        cfg->GameItemDOne = 0;
        cfg->GameItemDOneLock = 0;
        // As the result screen opens it: the type, the follow-up, then the screen.
        int carriedOn = 0;
        sys.guideType = c.type;
        // The lambda refers to this round's counter and must not outlive the round; the check
        // below that CallBack is empty after closing covers that.
        sys.CallBack = [&carriedOn] { ++carriedOn; };
        sys.ShowView();
        EXPECT_EQ(shownPages(), std::vector<std::string>{c.page});
        EXPECT_FALSE(on(guide->uiguideItem));
        EXPECT_EQ(cfg->GameGuideID, i + 1);
        EXPECT_EQ(carriedOn, 0) << "only once the page is closed";
        // Every line of the page comes from the text table, in both languages.
        for (LanguageEnum lang : {LanguageEnum::Zw, LanguageEnum::En}) {
            // The language changes while the page is open, so the labels are checked as redrawn
            // and not as first built.
            GameMgr::Instance()->SetLanguage(lang);
            for (Text* t : guide->PageOf(c.type)->GetComponentsInChildren<Text>())
                EXPECT_FALSE(t->text.empty()) << t->gameObject().name();
        }
        key(Ref<Object>(guide->PageOf(c.type)), "Panel/OnBtnHideClose")->Click();
        EXPECT_FALSE(guideOpen());
        EXPECT_EQ(carriedOn, 1);
        EXPECT_FALSE(sys.CallBack);
        EXPECT_EQ(cfg->GameItemDOne, 0) << "no booster with a page that is not a booster's";
        // Closing a second time must not run the follow-up again.
        sys.CloseView();
        EXPECT_EQ(carriedOn, 1) << "the follow-up runs once";
    }
    // A board under an open guide takes no touch.
    sys.guideType = GuideType::SevenGuide;
    sys.ShowView();
    // On an uncovered board a touch on a block could begin play, so bPlay staying false shows that
    // the guide held the tap back.
    tap(screenOf(*board()->cShapeObject.front()));
    EXPECT_FALSE(map->bPlay);
}

TEST_F(GuideTest, AGuideWithoutAPageShowsNothingAndKeepsTheProfile) {
    Start();
    auto& sys = GameGuideSystem::Instance();
    // 4 lies between the two types tried below, so storing either of them would change it, whether
    // by lowering it to 0 or raising it to 18.
    cfg->GameGuideID = 4;
    cfg->GameItemDOne = 0;
    for (int type : {0, 18}) {
        sys.guideType = static_cast<GuideType>(type);
        sys.ShowView();
        EXPECT_TRUE(shownPages().empty()) << type;
        EXPECT_FALSE(on(guide->uiguideItem));
        EXPECT_EQ(cfg->GameGuideID, 4);
        EXPECT_EQ(cfg->GameItemDOne, 0);
        sys.CloseView();
    }
}

TEST_F(GuideTest, HammerGuideOnABoardWithoutBlocksPlacesNoHand) {
    Start();
    std::ifstream in(fs::path(TW_FIXTURES) / "handmade" / "level2.json");
    nlohmann::json j = nlohmann::json::parse(in);
    // Takes a valid level and empties only its block list, so the board still loads but offers the
    // hand nothing to point at.
    j["shapeDatas"] = nlohmann::json::array();
    // The level is written as number 12 and the id is 2, one below the hammer guide's type 3, so
    // the guide opens by itself.
    cfg->GameGuideID = 2;
    cfg->GameLevelID = 12;
    WriteLevel(12, j.dump());
    GameLevelSystem::Instance().ShowView();
    Frames(1);
    ASSERT_TRUE(map->LevObj);
    ASSERT_TRUE(guideOpen());
    // The handlers are called directly, in the player's order: the first leads from the page to
    // the pointer step, the second picks the hammer and closes the guide.
    guide->OnBtnHideClose();
    guide->OnBtnUseItem();
    EXPECT_FALSE(guideOpen());
    EXPECT_FALSE(board()->uHandGudie);
    EXPECT_EQ(cfg->GameItemDOne, 2);
}

// ---- the board's moving hand ----

TEST_F(GuideTest, MovingHandSlidesJumpsBackPausesAndStopsAtTheFirstTouch) {
    Start();
    Open(1, 1);  // level 1 asks for the hand from (1.5, 1.5) to (1.5, 3.5)
    ASSERT_TRUE(board()->uiHand);
    auto* lg = board()->uiHand->GetComponent<LevelGuide>();
    ASSERT_TRUE(lg && lg->uiHand);
    Transform& hand = lg->uiHand->transform();
    // The hand is drawn 0.8 right of and 0.8 below the point asked for, so (1.5, 1.5) becomes
    // (2.3, 0.7).
    EXPECT_NEAR(lg->uiInitPos.x, 1.5f + 0.8f, 1e-4);
    EXPECT_NEAR(lg->uiInitPos.y, 1.5f - 0.8f, 1e-4);
    EXPECT_TRUE(lg->uiHand->activeInHierarchy());

    // Frames until `done` holds (at most 5 s).
    auto until = [&](auto done) {
        int n = 0;
        // The limit turns a condition that never holds into a count of 300, which fails the timing
        // checks instead of hanging the test.
        while (!done() && n < 300) {
            Frames(1);
            ++n;
        }
        return n;
    };
    for (int loop = 0; loop < 3; ++loop) {
        SCOPED_TRACE(loop);
        // 12 frames are 0.2 s, well inside the 0.45 s slide, so the hand must be clear of both
        // ends.
        Frames(12);
        EXPECT_GT(hand.position().y, lg->uiInitPos.y + 0.1f) << "on its way";
        EXPECT_LT(hand.position().y, lg->uiEndPos.y - 0.1f);
        // bStartTime turns true when the slide ends and the pause begins. The 12 frames already
        // run are added back: 12 + 15 = 27 frames, or 0.45 s, with 2.5 frames of tolerance.
        const int slide = 12 + until([&] { return lg->bStartTime; });
        EXPECT_NEAR(slide * kFrame, 0.45, 2.5 * kFrame);
        EXPECT_NEAR(hand.position().y, lg->uiInitPos.y, 1e-4) << "jumped back";
        // Counts from the start of the pause until the flag falls again, about 30 frames for 0.5
        // s.
        const int pause = until([&] { return !lg->bStartTime; });
        EXPECT_NEAR(pause * kFrame, 0.5, 2.5 * kFrame);
        EXPECT_NEAR(hand.position().y, lg->uiInitPos.y, 1e-4) << "still there through the pause";
    }
    tap(screenOf(*board()->cShapeObject.front()));
    Frames(1);
    EXPECT_FALSE(board()->uiHand->activeSelf()) << "gone at the first touch of a block";
    EXPECT_TRUE(board()->OverHand);
}

// ---- screenshots ----

TEST_F(GuideTest, GuidePagesScreenshots) {
    const std::vector<fs::path> outs = ScreenDirs();
    Start();
    auto& sys = GameGuideSystem::Instance();
    const auto& levels = sys.guideLevel;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto type = static_cast<GuideType>(i + 1);
        const bool booster = type == GuideType::TimeGuide || type == GuideType::HammerGuide ||
                             type == GuideType::HairdryeGuide;
        for (LanguageEnum lang : {LanguageEnum::Zw, LanguageEnum::En}) {
            SCOPED_TRACE(testing::Message() << levels[i] << (lang == LanguageEnum::Zw ? " zh" : " en"));
            GameMgr::Instance()->SetLanguage(lang);
            // Set before the level opens, so that the label boxes measured below are laid out at
            // this size.
            Screen::SetSize(1080, 1920);
            // Index i holds type i + 1, so storing i leaves the id one below the type. At index 1
            // that is level 8, type 2, stored id 1.
            cfg->GameGuideID = static_cast<int>(i);
            Open(levels[i], 10);
            // Only the booster guides open with their level; the between-level pages are opened
            // here by hand.
            if (!guideOpen()) {
                sys.guideType = type;
                sys.ShowView();
            }
            Seconds(0.3);
            ASSERT_TRUE(guideOpen());
            Object* page = guide->PageOf(type);
            // Every label fits: one-line ones their box, wrapped ones two lines of it.
            for (Text* t : page->GetComponentsInChildren<Text>()) {
                if (t->text.empty()) continue;
                Vec2 c[4];
                t->rectTransform()->GetScreenCorners(c);
                // The extra 1 allows for rounding. A box 400 wide takes a single line of up to
                // 401, or wrapped text of up to 802 in total.
                EXPECT_LE(UIStyle::TextWidth(t->text, t->fontSize, t->bold), (c[2].x - c[0].x + 1) * (t->wrap ? 2 : 1))
                    << t->gameObject().name() << ": " << t->text;
            }
            const std::string suffix = lang == LanguageEnum::Zw ? "-zh" : "-en";
            auto shoot = [&](const std::string& name) {
                SaveScreens(outs, name + suffix);
            };
            shoot("guide-" + std::to_string(levels[i]));
            // A booster guide has a second step, reached by closing its page, so it gets a second
            // picture, such as guide-8-item-zh.
            if (booster) {
                guide->OnBtnHideClose();
                Frames(1);
                shoot("guide-" + std::to_string(levels[i]) + "-item");
            }
            // Closed before the next round, or guideOpen() would report this page and the new one
            // would not be opened.
            sys.CloseView();
        }
    }
}

}  // namespace
