// The gold screen in the start-up scene: free gold for adverts with the daily limit, a failed
// advert, the two layouts by where it opens, lives with the countdown and the life through the
// store. The render test writes both layouts in both languages to <build>/screens/, and to
// TW_SCREENS_OUT when set (the pictures in docs/screens come from
//   TW_SCREENS_OUT=$PWD/docs/screens ./build/test_game_UI --gtest_filter='GoldScreenTest.Screenshots').
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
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

class GoldScreenTest : public ScreenTestEnv {
protected:
    GamePayPanel* pay = nullptr;

    void SetUp() override {
        ScreenTestEnv::SetUp();
        Resources::SetRoot(TW_SOURCE_ASSETS);  // the real art and levels
    }

    // The start-up scene past its first frame, the home page showing.
    void Start() {
        ASSERT_TRUE(StartGame());
        pay = GamePaySystem::Instance().panel<GamePayPanel>();
        ASSERT_TRUE(pay);
    }
    // The app closed and started again on the same store.
    void Restart() {
        scene->Clear();
        Start();
    }

    static bool press(Object* root, const std::string& name) {
        Object* o = root ? findIn(*root, name) : nullptr;
        auto* b = o ? o->GetComponent<Button>() : nullptr;
        EXPECT_NE(b, nullptr) << name;
        return b && b->Click();
    }
    bool pressFree() { return press(pay->uScrollView1.get(), "OnBtnBuyProduct"); }
    bool reply(const char* text) { return platform->Deliver("Ads", "RewardCallBack", text); }
    static bool pressable(const Ref<Object>& o) { return o->GetComponent<Button>()->interactable; }
    static std::string hpTime(const Ref<Object>& o) {
        return o->transform().Find("Text")->gameObject().GetComponent<Text>()->text;
    }
    static bool on(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    void openPage() {
        GameInitSystem::Instance().ShowView();
        ASSERT_TRUE(press(GameInitSystem::Instance().uiView.get(), "AddGameGold"));
        ASSERT_TRUE(GamePaySystem::Instance().IsOpen());
    }
};

TEST_F(GoldScreenTest, EachAdvertPays300UpToThreeADayAndTheFourthIsRefused) {
    Start();
    cfg->GamelevelGold = 100;
    openPage();
    auto* home = GameInitSystem::Instance().panel<GameInitPanel>();
    EXPECT_EQ(pay->uCount->text, "(0/3)");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(pressFree());
        EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 100 + 300 * (n - 1)) << "nothing before the reply";
        ASSERT_TRUE(reply("Success"));
        EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 100 + 300 * n);
        EXPECT_EQ(static_cast<int>(cfg->GameADGoldNum), n);
        EXPECT_EQ(cfg->GameADGoldDay.get(), Clock::TodayLocal());
        const std::string count = "(" + std::to_string(n) + "/3)";
        EXPECT_EQ(pay->uCount->text, count);
        EXPECT_EQ(pay->uCount_1->text, count) << "the window's count too";
        EXPECT_EQ(pay->uiGold->text, GameConfig::GetNumberToString(100 + 300 * n));
        EXPECT_EQ(home->uiGold->text, pay->uiGold->text) << "the home page under it is redrawn";
        EXPECT_EQ(pressable(pay->uBuy3), n < 3);
        EXPECT_EQ(pressable(pay->uBuy3_1), n < 3);
    }
    EXPECT_EQ(home->uiGold->text, "1K");

    // The fourth: the grey key takes no press, and the handler itself asks for no advert.
    const size_t asked = platform->count("ShowReward");
    EXPECT_FALSE(pressFree());
    pay->OnBtnBuyProduct(3);
    EXPECT_EQ(platform->count("ShowReward"), asked);
    reply("Success");  // no advert pending: nothing to reward
    EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 1000);
    EXPECT_EQ(static_cast<int>(cfg->GameADGoldNum), 3);

    // A count raised behind a screen still drawn as pressable: the press greys the page's key only.
    cfg->GameADGoldNum = 0;
    pay->InitUI();
    cfg->GameADGoldNum = 3;
    ASSERT_TRUE(pressFree());
    EXPECT_EQ(platform->count("ShowReward"), asked);
    EXPECT_FALSE(pressable(pay->uBuy3));
    EXPECT_TRUE(pressable(pay->uBuy3_1));
}

TEST_F(GoldScreenTest, DailyCountStartsAgainOnlyWhenTheAppStartsOnALaterDate) {
    Prefs::Current().SetInt("hw_gamelevel", 3);
    Prefs::Current().SetInt("hw_levelHP", 5);
    Prefs::Current().SetString("hw_ADGoldDay", Clock::TodayLocal());
    Prefs::Current().SetInt("hw_ADGoldNum", 3);
    Start();
    openPage();
    EXPECT_EQ(pay->uCount->text, "(3/3)");
    EXPECT_FALSE(pressable(pay->uBuy3));

    Restart();  // the same day
    openPage();
    EXPECT_EQ(pay->uCount->text, "(3/3)");

    Clock::Advance(86400);
    Restart();
    openPage();
    EXPECT_EQ(pay->uCount->text, "(0/3)");
    EXPECT_TRUE(pressable(pay->uBuy3));
    EXPECT_TRUE(pressable(pay->uBuy3_1));
    ASSERT_TRUE(pressFree());
    ASSERT_TRUE(reply("Success"));
    EXPECT_EQ(cfg->GameADGoldDay.get(), Clock::TodayLocal());
    EXPECT_EQ(pay->uCount->text, "(1/3)");

    // A date that changes while the app runs is seen at the next start, not before.
    Clock::Advance(86400);
    GamePaySystem::Instance().ShowView();
    EXPECT_EQ(pay->uCount->text, "(1/3)");
    Restart();
    openPage();
    EXPECT_EQ(pay->uCount->text, "(0/3)");
}

TEST_F(GoldScreenTest, FailedAdvertGrantsNothingAndSaysTheAdIsLoading) {
    Start();
    cfg->GamelevelGold = 50;
    openPage();
    for (const char* text : {"Failed", ""}) {
        SCOPED_TRACE(text);
        Seconds(1.1);  // the last notice has gone
        ASSERT_TRUE(pressFree());
        ASSERT_TRUE(reply(text));
        EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 50);
        EXPECT_EQ(static_cast<int>(cfg->GameADGoldNum), 0);
        EXPECT_EQ(cfg->GameADGoldDay.get(), "");
        EXPECT_EQ(pay->uCount->text, "(0/3)");
        EXPECT_TRUE(mgr->uErrorlog->activeSelf());
        EXPECT_EQ(mgr->txtErrorlog->text, "广告加载中...");
        EXPECT_TRUE(GamePaySystem::Instance().IsOpen());
    }
}

TEST_F(GoldScreenTest, PageFromTheHomeBarWindowFromTheLevelScreen) {
    Start();
    cfg->GamelevelGold = 20;
    auto page = [&](bool window) {
        EXPECT_EQ(on(pay->uClose), window);
        EXPECT_EQ(on(pay->uScrollView2), window);
        EXPECT_EQ(on(pay->uDiBan), !window);
        EXPECT_EQ(on(pay->uScrollView1), !window);
        EXPECT_TRUE(on(pay->uHud));
        EXPECT_EQ(pay->uHud->transform().parent() == &pay->uWindow->transform(), window)
            << "the gold and lives row stands in the window over the level screen";
    };
    Object* home = GameInitSystem::Instance().uiView.get();
    Object* rank = GameRankQuibSystem::Instance().uiView.get();
    Object* payRoot = &pay->gameObject();

    // The home bar's gold tab replaces the home page; this page's own tabs lead back.
    ASSERT_TRUE(press(home, "OnBtnShop"));
    ASSERT_TRUE(GamePaySystem::Instance().IsOpen());
    EXPECT_FALSE(GameInitSystem::Instance().IsOpen());
    page(false);
    EXPECT_EQ(pay->uiGold->text, "20");
    for (const char* idle : {"OnBtnShop", "AddGameGold"}) {
        ASSERT_TRUE(press(payRoot, idle));
        EXPECT_TRUE(GamePaySystem::Instance().IsOpen()) << idle << " does nothing here";
    }
    ASSERT_TRUE(press(pay->uDiBan.get(), "OnBtnRank"));
    EXPECT_TRUE(GameRankQuibSystem::Instance().IsOpen());
    EXPECT_FALSE(GamePaySystem::Instance().IsOpen());
    ASSERT_TRUE(press(rank, "OnBtnShop"));
    page(false);
    ASSERT_TRUE(press(pay->uDiBan.get(), "OnBtnHome"));
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
    EXPECT_FALSE(GamePaySystem::Instance().IsOpen());

    // The level screen's gold key: a window over it, closed by its own key.
    ASSERT_TRUE(press(home, "OnBtnStartLevel"));
    ASSERT_TRUE(GameLevelSystem::Instance().IsOpen());
    auto* level = GameLevelSystem::Instance().panel<GameLevelPanel>();
    ASSERT_TRUE(press(&level->gameObject(), "OnBtnBuyGold"));
    ASSERT_TRUE(GamePaySystem::Instance().IsOpen());
    EXPECT_TRUE(GameLevelSystem::Instance().IsOpen());
    page(true);
    Seconds(0.3);
    EXPECT_EQ(pay->uWindow->transform().localScale().x, 1) << "opened";
    ASSERT_TRUE(press(pay->uScrollView2.get(), "OnBtnBuyProduct"));
    ASSERT_TRUE(reply("Success"));
    EXPECT_EQ(pay->uiGold->text, "320");
    EXPECT_EQ(level->uiGold->text, "320") << "the level screen's gold under the window";
    ASSERT_TRUE(press(pay->uScrollView2.get(), "OnBtnClose"));
    EXPECT_FALSE(GamePaySystem::Instance().IsOpen());
    EXPECT_TRUE(GameLevelSystem::Instance().IsOpen());

    // Back on the home page, the page layout again, with the row back on the page.
    GameLevelSystem::Instance().CloseView();
    MapMgr::Instance()->DestroyMap();
    openPage();
    page(false);
    EXPECT_EQ(pay->uHud->transform().parent(), &pay->transform());
}

TEST_F(GoldScreenTest, LivesFullOrCountingDownAndALifeComesFromTheStore) {
    Start();
    openPage();
    EXPECT_EQ(pay->uiHp->text, "5");
    EXPECT_EQ(hpTime(pay->uiHPTime), "已满");
    EXPECT_FALSE(pay->countdownRunning());
    // Full lives: both lives keys only say so.
    for (Object* where : {pay->uHud.get(), pay->uScrollView1.get()}) {
        Seconds(1.1);
        ASSERT_TRUE(press(where, "AddGameHP"));
        EXPECT_FALSE(GameBuySystem::Instance().IsOpen());
        EXPECT_TRUE(mgr->uErrorlog->activeSelf());
        EXPECT_EQ(mgr->txtErrorlog->text, "当前体力已满");
    }
    cfg->GamelevelHP = 7;
    GamePaySystem::Instance().ShowView();
    EXPECT_EQ(static_cast<int>(cfg->GamelevelHP), 5);
    EXPECT_EQ(pay->uiHp->text, "5");

    // A life lost: the profile's timer redraws the open screen, which counts down with it.
    cfg->GamelevelHP = 3;
    cfg->ChackHuiFuTime();
    EXPECT_EQ(pay->uiHp->text, "3");
    EXPECT_EQ(hpTime(pay->uiHPTime), "30:00");
    Seconds(1.05);
    EXPECT_EQ(hpTime(pay->uiHPTime), "29:59");

    // The lives key opens the store for a life, drawn over this screen, with this screen's callback.
    ASSERT_TRUE(press(pay->uScrollView1.get(), "AddGameHP"));
    GameBuySystem& store = GameBuySystem::Instance();
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(GamePaySystem::Instance().IsOpen());
    EXPECT_EQ(store.mBuyType, BuyType::HP);
    EXPECT_GT(store.uiView->transform().GetSiblingIndex(), pay->transform().GetSiblingIndex());
    ASSERT_TRUE(store.mCallBack);
    cfg->GamelevelGold = 4000;
    cfg->GamelevelHP = 4;
    store.mCallBack();
    EXPECT_EQ(pay->uiHp->text, "4");
    EXPECT_EQ(pay->uiGold->text, "0") << "a life redraws the lives only";
    EXPECT_TRUE(pay->countdownRunning());
    cfg->GamelevelHP = 5;
    store.mCallBack();
    EXPECT_EQ(hpTime(pay->uiHPTime), "已满");
    EXPECT_FALSE(pay->countdownRunning());
    store.mBuyType = BuyType::Gold;
    store.mCallBack();
    EXPECT_EQ(pay->uiGold->text, "4K");
    store.CloseView();

    // Opened from the store, this screen draws over it in turn; closing stops the countdown.
    GamePaySystem::Instance().CloseView();
    store.ShowView();
    cfg->GamelevelHP = 2;
    GamePaySystem::Instance().ShowView();
    EXPECT_GT(pay->transform().GetSiblingIndex(), store.uiView->transform().GetSiblingIndex());
    EXPECT_TRUE(pay->countdownRunning());
    GamePaySystem::Instance().CloseView();
    EXPECT_FALSE(pay->countdownRunning());
}

// Both layouts in both languages, at the reference size and at half of it. Every one-line label
// fits its box and nothing is below the minimum size.
TEST_F(GoldScreenTest, Screenshots) {
    namespace fs = std::filesystem;
    const std::vector<fs::path> outs = ScreenDirs();
    Start();
    cfg->GamelevelGold = 12500;
    cfg->GameADGoldNum = 1;
    cfg->GamelevelHP = 3;
    cfg->ChackHuiFuTime();
    Seconds(61);  // 29:00 on the countdown
    for (auto [lang, tag] : {std::pair{LanguageEnum::Zw, "zh"}, std::pair{LanguageEnum::En, "en"}}) {
        mgr->SetLanguage(lang);
        for (bool window : {false, true}) {
            const std::string name = std::string(window ? "gold-window-" : "gold-") + tag;
            SCOPED_TRACE(name);
            Screen::SetSize(1080, 1920);
            GamePaySystem::Instance().CloseView();
            if (window) {
                GameInitSystem::Instance().CloseView();
                GameLevelSystem::Instance().ShowView();
                ASSERT_TRUE(MapMgr::Instance()->LevObj) << "the board under the window";
            } else {
                GameLevelSystem::Instance().CloseView();
                MapMgr::Instance()->DestroyMap();
                GameInitSystem::Instance().CloseView();
            }
            GamePaySystem::Instance().ShowView();
            Seconds(0.3);
            ASSERT_EQ(pay->windowLayout(), window);
            for (Text* t : pay->gameObject().GetComponentsInChildren<Text>()) {
                EXPECT_GE(t->fontSize, UIStyle::kTypeMin) << t->text;
                if (t->wrap || t->shrinkToFit || t->text.empty()) continue;  // a shrinking figure fits as drawn
                const float w = UIStyle::TextWidth(t->text, t->fontSize, t->bold);
                EXPECT_LE(w, t->rectTransform()->rect().width) << t->gameObject().name() << ": " << t->text;
            }
            EXPECT_EQ(pay->uCount->text, "(1/3)");
            SaveScreens(outs, name, true);
        }
    }
}

}  // namespace
