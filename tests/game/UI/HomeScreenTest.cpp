// The home page and the rank page in the start-up scene: the level path, the start control, gold
// and lives with the recovery countdown, the bottom bar and the other controls, pressed as the
// player would. The render test writes both pages in both languages to <build>/screens/, and to
// TW_SCREENS_OUT when set (the pictures in docs/screens come from
//   TW_SCREENS_OUT=$PWD/docs/screens ./build/test_game_UI --gtest_filter='HomeScreenTest.Pages*').
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ads/Ads.h"
#include "game/Base/GameScene.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/Style/UIStyle.h"
#include "tests/game/UI/ScreenTestEnv.h"

using namespace engine;

namespace {

Object* findIn(Object& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (int i = 0; i < root.transform().childCount(); ++i)
        if (Object* o = findIn(root.transform().GetChild(i).gameObject(), name)) return o;
    return nullptr;
}

class HomeScreenTest : public ScreenTestEnv {
protected:
    GameInitPanel* home = nullptr;
    GameRankQuibPanel* rank = nullptr;

    void SetUp() override {
        ScreenTestEnv::SetUp();
        Resources::SetRoot(TW_SOURCE_ASSETS);  // the real art and levels
    }

    void Start() {
        ASSERT_TRUE(StartGame());
        home = GameInitSystem::Instance().panel<GameInitPanel>();
        rank = GameRankQuibSystem::Instance().panel<GameRankQuibPanel>();
        ASSERT_TRUE(home && rank);
    }

    // Presses the control `name` on a page, as a tap would.
    void press(UIBase* page, const std::string& name) {
        Object* o = findIn(page->gameObject(), name);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->Click()) << name << " took the press";
    }
    std::string text(UIBase* page, const std::string& name) {
        Object* o = findIn(page->gameObject(), name);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<no label " + name + ">";
    }
    static std::string hpTime(const Ref<Object>& o) {
        Transform* t = o ? o->transform().Find("Text") : nullptr;
        return t ? t->gameObject().GetComponent<Text>()->text : "<none>";
    }
    void showHome() {
        GameRankQuibSystem::Instance().CloseView();
        GameInitSystem::Instance().ShowView();
    }
};

TEST_F(HomeScreenTest, PathShowsTheCurrentLevelAndTheSixAfterItWithTheirHardMarks) {
    Start();
    struct Case {
        int stored;
        int first;              // what the path starts at
        std::vector<int> hard;  // the path's hard levels
    };
    const Case cases[] = {
        {1, 1, {}},
        {0, 1, {}},           // a level number below 1 is stored back as 1
        {29, 29, {31, 34}},
        {31, 31, {31, 34}},   // the current one hard: the start key carries the mark too
        {296, 296, {297}},
        {298, 298, {}},       // near the end: the numbers go on past the last level
        {300, 300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        cfg->GameLevelID = c.stored;
        showHome();
        EXPECT_EQ(static_cast<int>(cfg->GameLevelID), c.first);
        EXPECT_EQ(home->uiLevel1->text, "开始游戏");
        EXPECT_EQ(home->uiStartLevel->text, "关卡 " + std::to_string(c.first));
        for (int k = 0; k <= 6; ++k) {
            const int n = c.first + k;
            EXPECT_EQ(home->levelLabel(k + 2)->text, std::to_string(n));
            const bool hard = std::find(c.hard.begin(), c.hard.end(), n) != c.hard.end();
            EXPECT_EQ(home->hardMark(k + 2)->activeSelf(), hard) << n;
        }
        EXPECT_EQ(home->uKun1->activeSelf(), home->uKun2->activeSelf()) << "the key's mark is the current level's";
    }

    // With no hard list, nothing is marked.
    cfg->lvKnuID.clear();
    cfg->GameLevelID = 31;
    showHome();
    for (int k = 1; k <= 8; ++k) EXPECT_FALSE(home->hardMark(k)->activeSelf()) << k;
}

TEST_F(HomeScreenTest, LivesCountdownFollowsTheProfileEverySecondAndFullLivesSayFull) {
    Start();
    EXPECT_EQ(home->uiHp->text, "5");
    EXPECT_EQ(hpTime(home->uiHPTime), "已满");
    EXPECT_FALSE(home->countdownRunning());

    // A life lost: the profile starts its 30 minutes and tells the open page.
    cfg->GamelevelHP = 4;
    cfg->ChackHuiFuTime();
    EXPECT_EQ(home->uiHp->text, "4");
    EXPECT_EQ(hpTime(home->uiHPTime), GameConfig::GetSecondsToTimeFormat(1800));
    EXPECT_EQ(hpTime(home->uiHPTime), "30:00");
    Seconds(1.05);
    EXPECT_EQ(hpTime(home->uiHPTime), "29:59");
    Seconds(2);
    EXPECT_EQ(hpTime(home->uiHPTime), "29:57") << "redrawn as the profile counts";

    // Longer than an hour switches to hours.
    cfg->huifuHpTime = 3661;
    Seconds(0.15);
    EXPECT_EQ(hpTime(home->uiHPTime), "01:01:01");

    // Back to five lives: full, and the display stops.
    cfg->GamelevelHP = 5;
    cfg->ChackHuiFuTime();
    EXPECT_EQ(home->uiHp->text, "5");
    EXPECT_EQ(hpTime(home->uiHPTime), "已满");
    EXPECT_FALSE(home->countdownRunning());

    // Out-of-range lives are put back into 0..5 in the profile.
    cfg->GamelevelHP = 7;
    GameInitSystem::Instance().ReflushHP();
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 5);
    EXPECT_EQ(home->uiHp->text, "5");
    EXPECT_EQ(hpTime(home->uiHPTime), "已满");
    cfg->GamelevelHP = -1;
    GameInitSystem::Instance().ReflushHP();
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 0);
    EXPECT_EQ(home->uiHp->text, "0");

    // A change of language while the page shows (the settings screen over it) reaches every text.
    cfg->GamelevelHP = 5;
    GameInitSystem::Instance().ReflushHP();
    mgr->SetLanguage(LanguageEnum::En);
    Frames(1);
    EXPECT_EQ(hpTime(home->uiHPTime), "Full");
    EXPECT_EQ(home->uiLevel1->text, "PLAY");
    EXPECT_EQ(home->uiStartLevel->text, "LEVEL 1");
}

TEST_F(HomeScreenTest, CountdownAtZeroShowsZeroAndLooksAgainUntilTheProfileMovesOn) {
    Start();
    // Lives below five with nothing left on the clock (the profile's routine not running).
    cfg->GamelevelHP = 3;
    cfg->huifuHpTime = 0;
    GameInitSystem::Instance().ReflushHP();
    Seconds(0.15);
    EXPECT_EQ(hpTime(home->uiHPTime), "00:00");
    Seconds(1);
    EXPECT_EQ(hpTime(home->uiHPTime), "00:00");
    EXPECT_TRUE(home->countdownRunning()) << "it keeps looking every 0.1 s";
    cfg->huifuHpTime = 600;
    Seconds(0.15);
    EXPECT_EQ(hpTime(home->uiHPTime), "10:00");

    // One display per page, and none on a hidden page.
    GameInitSystem::Instance().ReflushHP();
    GameInitSystem::Instance().ReflushHP();
    EXPECT_TRUE(home->countdownRunning());
    GameInitSystem::Instance().CloseView();
    EXPECT_FALSE(home->countdownRunning());
    GameInitSystem::Instance().ReflushHP();
    EXPECT_FALSE(home->countdownRunning()) << "a hidden page's display does not run";

    // The rank page has its own.
    GameRankQuibSystem::Instance().ShowView();
    EXPECT_TRUE(rank->countdownRunning());
    Seconds(0.15);
    EXPECT_EQ(hpTime(rank->uiHPTime), "10:00");
    EXPECT_EQ(rank->uiHp->text, "3");
    GameRankQuibSystem::Instance().CloseView();
    EXPECT_FALSE(rank->countdownRunning());
}

TEST_F(HomeScreenTest, StartControlOpensTheLevelScreenWithTheBoardOrTheLivesStoreWithoutLives) {
    Start();
    cfg->GameLevelID = 2;
    showHome();
    press(home, "OnBtnStartLevel");
    EXPECT_TRUE(GameLevelSystem::Instance().IsOpen());
    EXPECT_FALSE(GameInitSystem::Instance().IsOpen());
    MapMgr* map = MapMgr::Instance();
    ASSERT_TRUE(map->LevObj) << "the board of the stored level";
    EXPECT_EQ(map->LevObj->name(), "level2");
    EXPECT_TRUE(map->bStart);
    EXPECT_FALSE(map->bPlay);
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 5) << "starting costs nothing";
    EXPECT_FALSE(home->countdownRunning());
    EXPECT_EQ(home->TweenAnim->transform().localScale().x, 1) << "the pulse stops with the page";

    // Without lives the key opens the lives store instead, and the store's purchase redraws the page.
    GameLevelSystem::Instance().CloseView();
    map->DestroyMap();
    cfg->GamelevelHP = -1;
    showHome();
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 0);
    press(home, "OnBtnStartLevel");
    EXPECT_FALSE(GameLevelSystem::Instance().IsOpen());
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
    GameBuySystem& store = GameBuySystem::Instance();
    ASSERT_TRUE(store.IsOpen());
    EXPECT_EQ(store.mBuyType, BuyType::HP);
    ASSERT_TRUE(store.mCallBack);
    cfg->GamelevelHP = 1;
    cfg->GamelevelGold = 2000;
    store.mCallBack();
    EXPECT_EQ(home->uiHp->text, "1");
    EXPECT_EQ(home->uiGold->text, "0") << "a lives purchase redraws only the lives";
    store.mBuyType = BuyType::Gold;
    store.mCallBack();
    EXPECT_EQ(home->uiGold->text, "2K");
    store.mBuyType = BuyType::Time;
    cfg->GamelevelGold = 5000;
    store.mCallBack();
    EXPECT_EQ(home->uiGold->text, "2K") << "other kinds change nothing here";
    store.mBuyType = BuyType::None;
    store.mCallBack();
    EXPECT_EQ(home->uiGold->text, "5K");
}

TEST_F(HomeScreenTest, LivesControlWithFullLivesOnlySaysSo) {
    Start();
    press(home, "AddGameHP");
    EXPECT_FALSE(GameBuySystem::Instance().IsOpen());
    EXPECT_TRUE(mgr->uErrorlog->activeSelf());
    EXPECT_EQ(mgr->txtErrorlog->text, "当前体力已满");

    cfg->GamelevelHP = 4;
    GameRankQuibSystem::Instance().ShowView();
    GameInitSystem::Instance().CloseView();
    press(rank, "AddGameHP");
    ASSERT_TRUE(GameBuySystem::Instance().IsOpen());
    EXPECT_EQ(GameBuySystem::Instance().mBuyType, BuyType::HP);
    cfg->GamelevelHP = 5;
    GameBuySystem::Instance().mCallBack();
    EXPECT_EQ(rank->uiHp->text, "5") << "the rank page's own callback";
}

TEST_F(HomeScreenTest, FirstGameStartsByItselfOnceSignedInWithConsent) {
    Start();
    ASSERT_NE(Ads::instance(), nullptr);
    struct Case {
        const char* name;
        int ysxy, firstgame;
        bool signedIn, starts;
    };
    const Case cases[] = {
        {"not signed in", 1, 0, false, false},
        {"no consent", 0, 0, true, false},
        {"played before", 1, 1, true, false},
        {"first game", 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameLevelSystem::Instance().CloseView();
        MapMgr::Instance()->DestroyMap();
        Prefs::Current().SetInt(GameConfig::kConsentKey, c.ysxy);
        cfg->Gamefirstgame = c.firstgame;
        Ads::instance()->bLogin = c.signedIn;
        showHome();
        EXPECT_EQ(GameLevelSystem::Instance().IsOpen(), c.starts);
        EXPECT_EQ(GameInitSystem::Instance().IsOpen(), !c.starts);
        EXPECT_EQ(static_cast<int>(cfg->Gamefirstgame), c.starts ? 1 : c.firstgame);
    }
    EXPECT_EQ(MapMgr::Instance()->LevObj->name(), "level1");
}

TEST_F(HomeScreenTest, BottomBarAndTheOtherControlsSwitchPages) {
    Start();
    cfg->GamelevelGold = 12345;
    cfg->GameLevelID = 12;
    showHome();
    EXPECT_EQ(home->uiGold->text, "12.34K");

    press(home, "OnBtnHome");
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen()) << "the home tab on the home page does nothing";

    press(home, "OnBtnRank");
    EXPECT_TRUE(GameRankQuibSystem::Instance().IsOpen());
    EXPECT_FALSE(GameInitSystem::Instance().IsOpen());
    EXPECT_EQ(rank->uiGold->text, "12.34K");
    EXPECT_EQ(rank->uiRankLevel->text, "12");
    press(rank, "OnBtnRank");
    EXPECT_TRUE(GameRankQuibSystem::Instance().IsOpen());
    press(rank, "OnBtnHome");
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
    EXPECT_FALSE(GameRankQuibSystem::Instance().IsOpen());

    // The gold tab replaces the home page; the gold counter's add key opens the gold screen over it.
    press(home, "OnBtnShop");
    EXPECT_TRUE(GamePaySystem::Instance().IsOpen());
    EXPECT_FALSE(GameInitSystem::Instance().IsOpen());
    GamePaySystem::Instance().CloseView();
    showHome();
    press(home, "AddGameGold");
    EXPECT_TRUE(GamePaySystem::Instance().IsOpen());
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
    GamePaySystem::Instance().CloseView();

    // From the rank page both gold controls replace the page.
    for (const char* control : {"OnBtnShop", "AddGameGold"}) {
        SCOPED_TRACE(control);
        GameInitSystem::Instance().CloseView();
        GameRankQuibSystem::Instance().ShowView();
        press(rank, control);
        EXPECT_TRUE(GamePaySystem::Instance().IsOpen());
        EXPECT_FALSE(GameRankQuibSystem::Instance().IsOpen());
        GamePaySystem::Instance().CloseView();
    }

    showHome();
    press(home, "OnBtnSetting");
    EXPECT_TRUE(GamePauseSystem::Instance().IsOpen());
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen()) << "settings open over the home page";
    GamePauseSystem::Instance().CloseView();

    // The other-games pop-up: shown and hidden by its two controls, hidden whenever the page shows.
    EXPECT_FALSE(home->uOtherGame->activeSelf());
    press(home, "OnBtnOtherGame");
    EXPECT_TRUE(home->uOtherGame->activeSelf());
    Seconds(0.3);
    press(home, "OnBtnCloseOtherGame");
    Seconds(0.3);
    EXPECT_FALSE(home->uOtherGame->activeSelf());
    press(home, "OnBtnOtherGame");
    showHome();
    EXPECT_FALSE(home->uOtherGame->activeSelf());
}

TEST_F(HomeScreenTest, StartKeyPulsesWhileThePageShows) {
    Start();
    Object* pulse = home->TweenAnim.get();
    ASSERT_NE(pulse, nullptr);
    Seconds(0.2);
    const float mid = pulse->transform().localScale().x;
    EXPECT_GT(mid, 1.01f);
    Seconds(0.3);
    EXPECT_GT(pulse->transform().localScale().x, mid) << "growing to its top";
    Seconds(0.5);
    EXPECT_LT(pulse->transform().localScale().x, 1.02f) << "and back";
    Seconds(0.5);
    EXPECT_GT(pulse->transform().localScale().x, 1.01f) << "again, without end";

    // Over a whole breath, frame by frame, the key takes a few whole steps between its two ends
    // (so most frames look like the last), and rests exactly at each end.
    std::vector<float> scales;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        const float x = pulse->transform().localScale().x;
        if (std::find(scales.begin(), scales.end(), x) == scales.end()) scales.push_back(x);
    }
    std::sort(scales.begin(), scales.end());
    EXPECT_EQ(scales.size(), 7u);  // six steps each way
    EXPECT_EQ(scales.front(), 1.0f);
    EXPECT_EQ(scales.back(), 1.08f);
    GameInitSystem::Instance().CloseView();
    EXPECT_EQ(pulse->transform().localScale().x, 1);
    GameInitSystem::Instance().ShowView();
    Seconds(0.2);
    EXPECT_GT(pulse->transform().localScale().x, 1.01f) << "shown again, it pulses again";
}

// Both pages in both languages, at the reference size and at half of it. Every label fits its box
// and stays at the minimum size or above.
TEST_F(HomeScreenTest, PagesRenderInBothLanguages) {
    namespace fs = std::filesystem;
    Start();
    const std::vector<fs::path> outs = ScreenDirs();
    cfg->GameLevelID = 29;
    cfg->GamelevelGold = 12500;
    cfg->GamelevelHP = 3;
    cfg->ChackHuiFuTime();
    Seconds(61);  // 29:00 on the countdown
    for (auto [lang, tag] : {std::pair{LanguageEnum::Zw, "zh"}, std::pair{LanguageEnum::En, "en"}}) {
        mgr->SetLanguage(lang);
        for (const char* page : {"home", "rank"}) {
            SCOPED_TRACE(std::string(page) + "-" + tag);
            GameRankQuibSystem::Instance().CloseView();
            GameInitSystem::Instance().CloseView();
            UIBase* panel = std::string(page) == "home" ? static_cast<UIBase*>(home) : rank;
            if (panel == home) GameInitSystem::Instance().ShowView();
            else GameRankQuibSystem::Instance().ShowView();
            Frames(1);
            if (panel == home) home->TweenAnim->transform().setLocalScale({1, 1, 1});  // at rest, for the picture

            for (Text* t : panel->gameObject().GetComponentsInChildren<Text>()) {
                EXPECT_GE(t->fontSize, UIStyle::kTypeMin) << t->text;
                if (t->wrap || t->shrinkToFit || t->text.empty()) continue;  // a shrinking figure fits as drawn
                const float w = UIStyle::TextWidth(t->text, t->fontSize, t->bold);
                EXPECT_LE(w, t->rectTransform()->rect().width) << t->gameObject().name() << ": " << t->text;
            }
            EXPECT_EQ(text(panel, "uiHp"), "3");
            SaveScreens(outs, std::string(page) + "-" + tag, true);
        }
    }
}

}  // namespace
